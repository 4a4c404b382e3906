/*
 * Fills the fixed drop-down lists of the record dialogs with rows that are compiled in. The three
 * public functions share one private helper, which hands the rows to the field in the order they
 * are written. Nothing is kept between calls, and the functions neither clear the field nor select
 * a row. A dialog therefore calls each one once for a newly made field, and sets the stored value
 * separately.
 */
#include "dialogs/records/record_lists.h"

#include <initializer_list>

namespace partora {

namespace {

// The field's type is left open so that one helper serves both ChoiceField and ComboField; it
// needs no more than an Append that works through a const reference. The rows need their explicit
// list type, because a braced list cannot be deduced for an auto parameter.
void AppendAll(const auto& field, std::initializer_list<const char*> rows)
{
    // Rows already in the field stay ahead of the new ones, and a second call on the same field
    // appends the whole list again. An empty list leaves the field as it was.
    for (const char* row : rows)
        field.Append(row);
}

}  // namespace

// Takes the field by const reference although it gains rows: the field object is a handle, and the
// rows go to the control behind it.
void FillLanguageChoice(const ChoiceField& choice)
{
    // These codes are texts of their own, not the codes of the country list: Greek is "GR" here
    // while Greece is "EL" there. One list cannot be used to look up a row of the other.
    AppendAll(choice, {"ENG", "ITA", "FR", "GR", "FIN", "DK", "AU", "SP", "CH", "POR", "RUS"});
}

// clang-format off
void FillCountryChoice(const ChoiceField& choice)
{
    // The first fifteen rows, from "B Belgium" to "UK United Kingdom", stand apart; from "AD
    // Andorra" on, the rows are sorted by code. The code ends at the first space and has one to
    // three letters, so it cannot be cut out at a fixed width. The accented letters are octal
    // escapes for single bytes, such as \364 for the o in "C\364te", which is 0xF4 in Latin-1.
    // They are not UTF-8, and saving this source in another encoding leaves them unchanged.
    AppendAll(choice, {
        "B Belgium", "DK Denmark", "D Germany", "EL Greece", "E Spain", "F France", "IRL Ireland", "I Italy",
        "L Luxembourg", "NL Netherlands", "A Austria", "P Portugal", "FIN Finland", "S Sweden", "UK United Kingdom",
        "AD Andorra", "AE United Arab Emirates", "AF Afghanistan", "AG Antigua and Barbuda", "AL Albania",
        "AM Armenia", "AO Angola", "AR Argentina", "AU Australia", "AZ Azerbaijan", "BA Bosnia and Herzegovina",
        "BB Barbados", "BD Bangladesh", "BF Burkina Faso", "BG Bulgaria", "BH Bahrain", "BI Burundi", "BJ Benin",
        "BN Brunei", "BO Bolivia", "BR Brazil", "BS The Bahamas", "BT Bhutan", "BW Botswana", "BY Belarus",
        "BZ Belize", "CA Canada", "CD Democratic Republic of the Congo", "CF Central African Republic", "CG Congo",
        "CH Switzerland", "CI C\364te d'Ivoire", "CL Chile", "CM Cameroon", "CN China", "CO Colombia", "CR Costa Rica",
        "CU Cuba", "CV Cape Verde", "CY Cyprus", "CZ Czech Republic", "DJ Djibouti", "DM Dominica",
        "DO Dominican Republic", "DZ Algeria", "EC Ecuador", "EE Estonia", "EG Egypt", "ER Eritrea", "ET Ethiopia",
        "FJ Fiji Islands", "FM Micronesia", "GA Gabon", "GD Grenada", "GE Georgia", "GH Ghana", "GM The Gambia",
        "GN Guinea", "GQ Equatorial Guinea", "GT Guatemala", "GW Guinea-Bissau", "GY Guyana", "HN Honduras",
        "HR Croatia", "HT Haiti", "HU Hungary", "ID Indonesia", "IL Israel", "IN India", "IQ Iraq", "IR Iran",
        "IS Iceland", "JM Jamaica", "JO Jordan", "JP Japan", "KE Kenya", "KG Kyrgyzstan", "KH Cambodia", "KI Kiribati",
        "KM The Comoros", "KN Saint Kitts and Nevis", "KP North Korea", "KR South Korea", "KW Kuwait", "KZ Kazakhstan",
        "LA Laos", "LB Lebanon", "LC Saint Lucia", "LI Liechtenstein", "LK Sri Lanka", "LR Liberia", "LS Lesotho",
        "LT Lithuania", "LV Latvia", "LY Libya", "MA Morocco", "MC Monaco", "MD Moldova", "MG Madagascar",
        "MH Marshall Islands", "MK Former Yugoslav Republic of Macedonia", "ML Mali", "MM Myanmar", "MN Mongolia",
        "MR Mauritania", "MT Malta", "MU Mauritius", "MV Maldives", "MW Malawi", "MX Mexico", "MY Malaysia",
        "MZ Mozambique", "NA Namibia", "NE Niger", "NG Nigeria", "NI Nicaragua", "NO Norway", "NP Nepal", "NR Nauru",
        "NZ New Zealand", "OM Oman", "PA Panama", "PE Peru", "PG Papua New Guinea", "PH Philippines", "PK Pakistan",
        "PL Poland", "PS West Bank and Gaza Strip", "PW Palau", "PY Paraguay", "QA Qatar", "RO Romania", "RU Russia",
        "RW Rwanda", "SA Saudi Arabia", "SB Solomon Islands", "SC Seychelles", "SD Sudan", "SG Singapore",
        "SI Slovenia", "SK Slovakia", "SL Sierra Leone", "SM San Marino", "SN Senegal", "SO Somalia", "SR Suriname",
        "ST S\343o Tom\351 and Pr\355ncipe", "SV El Salvador", "SY Syria", "SZ Swaziland", "TD Chad", "TG Togo",
        "TH Thailand", "TJ Tajikistan", "TM Turkmenistan", "TN Tunisia", "TO Tonga", "TR Turkey",
        "TT Trinidad and Tobago", "TV Tuvalu", "TW Taiwan", "TZ Tanzania", "UA Ukraine", "UG Uganda",
        "US United States", "UY Uruguay", "UZ Uzbekistan", "VA Vatican City", "VC Saint Vincent and the Grenadines",
        "VE Venezuela", "VN Vietnam", "VU Vanuatu", "WS Samoa", "YE Yemen", "YU Yugoslavia", "ZA South Africa",
        "ZM Zambia", "ZW Zimbabwe",
    });
}

// Differs from the other two in taking a ComboField, so a record may hold an ensemble that matches
// none of these rows.
void FillEnsembleChoice(const ComboField& combo)
{
    // Commas inside the quotes belong to the row: "vl, vla, vlc" is one ensemble, not three.
    // Spelling and spacing are part of the value too, so "fl, pf" and a spaceless "fl,pf" would be
    // two different texts.
    AppendAll(combo, {
        "pf", "org", "vl", "vla", "vlc", "gt", "fl", "ob", "cl", "tr", "hrn", "sax", "hrc", "hp", "fis", "vce pf",
        "pf four hands", "2 pf", "vl pf", "vlc pf", "vl, vla, vlc", "vl, vlc, pf", "S, cl, bass cl",
        "S, E flat cl, gt", "vocal quartett  (B, T, A, S)", "string quartett (2 vl, vla, vlc)", "S, vl, cl, bass cl",
        "vl, cl, tenor sx, pf", "woodwind quartett (fl, ob, cl, bn]", "S, cl, bass cl, vl, vlc", "2 vl, vla, vlc, pf",
        "fl, ob, cl, bn, hrn", "S, fl, cl/b-cl, tr, hp, vla/vl", "MS, cl/bass cl, hrn, tr, cel, hp, vl, vla, vlc",
        "fl, ob, cl, hrn, tr, pos, vl, vla, pf", "vce and chamber orch.", "choir, cel, gt, vl, cl, bass cl", "choir",
        "vce gt", "soloists and string orch.", "choir and string orch.", "choir and chamber orch.",
        "choir and large orch.", "string orch", "large orch.", "chamber orch.", "soloists and large orch.",
        "soloists and chamber orch.", "vce and large orch.", "soloists, choir and large orch.",
        "soloists, choir and chamber orch.", "soloists, choir and string orch.", "vce and string orch.",
        "2 vcl and string orch.", "pf and large orch.", "fl,ob,cl,bass cl,bn,2hrn,tr,2vl,vla,vlc,cb",
        "2 vl, vla, vlc, vce", "gt and large orch.", "speaker, pf, perc.", "cl, hrn, bn, pf, vl, vla, vlc",
        "vla, string orch. and perc.", "MS, 11 instruments", "2 or more instruments", "pf and string quartet",
        "one or more pianos", "s", "vlc, cb", "recit, pf, fl/ picc, cl/ b-cl, vl/ vla, vlc",
        "fl, cl, b-cl, vl, vla, vlc", "fl, ob, cl, vl, vla, vlc, pf, hrc", "fl, cl, vl, vlc, pf", "fl, pf",
        "pf, recit",
    });
}
// clang-format on

}  // namespace partora
