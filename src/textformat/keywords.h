/// The words of the score text.
#pragma once

#include "base/name_table.h"
#include "core/score/battuta.h"
#include "symbols/line_spanner.h"
#include "symbols/value_signs.h"

#include <unordered_set>

namespace partora::vds {

/// The names of the keywords, each its own token: those of the tables below and the words of the statements.
const std::unordered_set<std::string_view>& KeywordTable();
/// A word that is none is skipped; one that is must fit the grammar.
bool IsKeyword(std::string_view word);

// clang-format off
constexpr Named<Kind> kNoteValues[] = {
    {Kind::NBreve, "NW2"}, {Kind::NSemibreve, "NW"}, {Kind::NMinima, "N2"}, {Kind::NSemiminima, "N4"},
    {Kind::NCroma, "N8"}, {Kind::NSemicroma, "N16"}, {Kind::NBiscroma, "N32"}, {Kind::NSemibiscroma, "N64"},
    {Kind::NFusa, "N128"},
};

/// Stored files have the words for the rests of two and of four measures the wrong way round.
constexpr Named<Kind> kRestValues[] = {
    {Kind::PSemibreve, "RW"}, {Kind::PMinima, "R2"}, {Kind::PSemiminima, "R4"}, {Kind::PCroma, "R8"},
    {Kind::PSemicroma, "R16"}, {Kind::PBiscroma, "R32"}, {Kind::PSemibiscroma, "R64"}, {Kind::PFusa, "R128"},
    {Kind::PQuattroBattute, "R2M"}, {Kind::PDueBattute, "R4M"}, {Kind::PGenerica, "GR"},
};

constexpr Named<Kind> kRepeatSigns[] = {{Kind::RipTempo, "RB"}, {Kind::RipMezzaBattuta, "R2B"}, {Kind::RipBattuta, "RP2M"}};

/// By `HeadKind`. The round triangle has no word of its own.
constexpr const char* kHeads[kHeadKinds] = {
    "CLASSIC", "ALPHANUM", "ALPHANUMSQUARE", "ALPHANUMREVERSE", "CIRCLEX", "CLUSTER", "XHEAD", "CROIX", "DDIESIS",
    "DIAMOND", "TRIANG", "TRIANGUP", "TRIANGDOWN", "TRIANGLEFT", "TRIANGRIGHT", "TRIANGDOWN", "MOON", "PLUSHEAD",
    "RHYTHMIC", "SQUARE",
};

constexpr Named<Kind> kClefs[] = {
    {Kind::CViolino, "TRB"}, {Kind::CViolino8, "TR8B"}, {Kind::CViolino8Sopra, "TR8A"}, {Kind::CBasso, "BAS"},
    {Kind::CBasso8, "B8B"}, {Kind::CBasso8Sopra, "B8A"}, {Kind::CBassoOld, "CCO"}, {Kind::CBaritono, "BSL"},
    {Kind::CTenore, "TENOR"}, {Kind::CTenore8, "TNR8"}, {Kind::CContralto, "CC"}, {Kind::CMezzoSoprano, "CCL"},
    {Kind::CSoprano, "CCLL"}, {Kind::CTab, "TABL"}, {Kind::CPercusBox, "PBX"}, {Kind::CPercus2Lines, "PTL"},
    {Kind::CVuota, "EMP"},
};

constexpr const char* kKeys[kKeyCount] = {
    "DOM", "SOLM", "REM", "LAM", "MIM", "SIM", "FAdM", "DOdM", "FAM", "SIbM", "MIbM", "LAbM", "REbM", "SOLbM", "DObM",
    "LAm", "MIm", "SIdm", "FAdm", "DOdm", "SOLdm", "REdm", "LAdm", "REm", "SOLm", "DOm", "FAm", "SIbm", "MIbm", "LAbm",
};

/// With the text of the meter.
constexpr Named<std::string_view> kMeterSymbols[] = {{"c", "C"}, {"C", "CB"}, {"c", "CREVERSE"}, {"C", "CREVERSESLASH"}};

constexpr Named<Kind> kBarLines[] = {
    {Kind::BSingola, "SGL"}, {Kind::BDoppia, "DOU"}, {Kind::BFinale, "FNL"}, {Kind::BFinale, "REVERSEFINAL"},
    {Kind::BInizioRit, "STR"}, {Kind::BFineRit, "FNLR"}, {Kind::BInizioFine, "STF"}, {Kind::BInvisibile, "BHD"},
};

constexpr Named<Kind> kBrackets[] = {{Kind::ParQuadra, "SQ"}, {Kind::ParGraffa, "BRK"}};
constexpr Named<JustificationType> kJustifications[] = {{JustificationType::Linear, "LIN"}, {JustificationType::Logarithmic, "LOG"}};
constexpr Named<bool> kTruths[] = {{true, "TR"}, {false, "FL"}};
/// Whether it is above.
constexpr Named<bool> kSides[] = {{true, "UP"}, {false, "DWN"}, {true, "AUT"}};
/// Whether it is small.
constexpr Named<bool> kClefSizes[] = {{true, "SML"}, {false, "NRM"}};

/// In these tables a word for `Kind::None` is read and makes nothing.
constexpr Named<Kind> kAccidentals[] = {
    {Kind::DoppioDiesis, "DSH"}, {Kind::DoppioBemolle, "DFL"}, {Kind::Diesis, "SH"}, {Kind::Diesis1Q, "SH1Q"},
    {Kind::Diesis3Q, "SH3Q"}, {Kind::Bemolle, "FLT"}, {Kind::Bemolle1Q, "FL1Q"}, {Kind::Bemolle3Q, "FL3Q"},
    {Kind::Bequadro, "NAT"}, {Kind::Bequadro1Q, "NAT1Q"}, {Kind::Bequadro3Q, "NAT3Q"},
    {Kind::None, "NATURALDOWN"}, {Kind::None, "NATURALUP"},
};

/// Some words stand for two articulations.
constexpr Named<std::array<Kind, 2>> kArticulations[] = {
    {{Kind::Staccato}, "STA"}, {{Kind::Staccato}, "PSPR"}, {{Kind::Tenuto}, "TEN"}, {{Kind::Tenuto}, "POR"},
    {{Kind::Martellato}, "MAR"}, {{Kind::Accento}, "AC"}, {{Kind::Accento}, "ACF"}, {{Kind::Sforzato}, "SFO"},
    {{Kind::MartDolce}, "MD"}, {{Kind::PuntoAllung}, "PALL"},
    {{Kind::Tenuto, Kind::Staccato}, "PORS"}, {{Kind::Accento, Kind::Staccato}, "ACCSTAC"},
    {{Kind::Sforzato, Kind::Staccato}, "SFORSTAC"}, {{Kind::Tenuto, Kind::Accento}, "ACCTEN"},
    {{}, "CSTEM"}, {{}, "DTONGUE"}, {{}, "STIMME"}, {{}, "SMEAR"}, {{}, "HTIMME"}, {{}, "NTIMME"}, {{}, "FLIP"},
    {{}, "NAILPIZZ"}, {{}, "RIP"},
};

/// The arrow of an arpeggio, after its length. Stored files name none, or a side that stands for none.
constexpr Named<ArpeggioDirection> kArpeggioArrows[] = {
    {ArpeggioDirection::Up, "UP"}, {ArpeggioDirection::Down, "DWN"}, {ArpeggioDirection::None, "AUT"},
};

/// With whether it is double or wavy.
constexpr Named<std::pair<Kind, bool>> kOrnaments[] = {
    {{Kind::Trillo, false}, "TRIL"}, {{Kind::Tremolo, false}, "TRM"},
    {{Kind::GInferiore, false}, "TB"}, {{Kind::GSuperiore, false}, "T"},
    {{Kind::GSlash, false}, "GSL"}, {{Kind::GUp, false}, "GUP"},
    {{Kind::MInferiore, false}, "MOR"}, {{Kind::MInferiore, true}, "DMI"},
    {{Kind::MSuperiore, false}, "MS"}, {{Kind::MSuperiore, true}, "DMS"},
    {{Kind::Glissato, false}, "GL"}, {{Kind::Glissato, true}, "GLISSONDA"},
};

constexpr Named<Kind> kMutes[] = {
    {Kind::ConSordStrings, "ON"}, {Kind::ConSordBrass, "PLS"}, {Kind::ConSordText, "IN"},
    {Kind::ViaSordStrings, "OFF"}, {Kind::ViaSordBrass, "MIN"}, {Kind::ViaSordText, "VIA"},
};

constexpr Named<Kind> kHarmonics[] = {{Kind::ArmoniciStrings, "HA"}, {Kind::ArmoniciBrass, "HF"}};
constexpr Named<Kind> kPedals[] = {{Kind::PedalDown, "PDLD"}, {Kind::PedalUp, "PDLU"}};
constexpr Named<Kind> kTags[] = {{Kind::TGenerico, "TAGOG"}, {Kind::Annotazione, "TNT"}};

/// The positions, the parts and the directions of the bow, in the order in which they follow each other.
constexpr Named<Kind> kBowings[][2] = {
    {{Kind::Ponticello, "BRG"}, {Kind::Tastiera, "KEY"}},
    {{Kind::Punta, "PUN"}, {Kind::Tallone, "TAL"}},
    {{Kind::ArcoSu, "BWUP"}, {Kind::ArcoGiu, "BWDN"}},
};

/// The change of tuning of the timpani. Alone it makes nothing; with a string after it, it makes the sign.
constexpr const char* kTimpaniWord = "CAMBIOREGISTRO";

/// Techniques that are read and make nothing, with whether a text follows.
constexpr Named<bool> kOtherTechniques[] = {
    {false, "CAMBIOREGISTRO"}, {false, "METAL"}, {false, "THARD"}, {false, "RUBBER"}, {false, "SOFT"}, {false, "WIRE"},
    {false, "HIHAT"}, {false, "PEDALMID"}, {false, "HELL"}, {false, "TOE"},
    {true, "ARPAPEDAL"}, {true, "PIANOPEDAL"}, {true, "ORGANOPEDAL"},
};

/// In the order of `GetDynamics`.
constexpr const char* kDynamics[] = {
    "TD6P", "TD5P", "TD4P", "TD3P", "TD2P", "TDP", "TDMP", "TDMF", "TDF", "TD2F", "TD3F", "TD4F", "TD5F", "TD6F",
    "TDFPP", "TDFFP", "TDFFPP", "TDSP", "TDSF", "TDSFF", "TDSFFF", "TDSFFP", "TDSFFZ", "TDSFP", "TDSFPP", "TDSFZ",
    "TDFZ", "TDFP", "TDRF", "TDRFZ",
};

struct SpannerType {
    Kind kind;
    int variant = 0;
    LineStyle style = LineStyle::Solid;

    bool operator==(const SpannerType&) const = default;
};

constexpr Named<SpannerType> kSpanners[] = {
    {{Kind::Onda}, "WV"}, {{Kind::Freccia}, "ARR"}, {{Kind::Legatura}, "SLR"}, {{Kind::LegaturaValore}, "TIE"},
    {{Kind::ModifOttava}, "OVA"}, {{Kind::Forcella, LineSpanner::kCrescendo}, "CRE"},
    {{Kind::Forcella, LineSpanner::kDiminuendo}, "DIM"}, {{Kind::CambioRit}, "CHREF"}, {{Kind::LegatQuadra}, "SQSL"},
    {{Kind::PedaleFinoA}, "PDLTO"}, {{Kind::Bend}, "BND"}, {{Kind::TrilloOnda}, "TRLO"}, {{Kind::TrilloOnda}, "TRIL"},
    {{Kind::ModifOttava, 1}, "MODIFICAOTTBA"}, {{Kind::ModifOttava, 2}, "MODIFICAQUINDMA"},
    {{Kind::ModifOttava, 3}, "MODIFICAQUINDBA"}, {{Kind::Legatura, 0, LineStyle::Dotted}, "LEGATURAPUNTINI"},
    {{Kind::Legatura, 0, LineStyle::Dashed}, "LEGATURATRATTEGG"}, {{Kind::None}, "LEGAQUADRATRATT"},
};

constexpr const char* kFormatNames[] = {"VELTA", "TINYVELTA", "SCO2VELTA"};
constexpr const char* kSizes[] = {"SCAL", "DIMS", "DIMF"};
constexpr const char* kMargins[] = {"TPMG", "LTMG", "BMG"};
constexpr const char* kCredits[] = {
    "AUTORE", "TITOLO", "ATTO", "NUMMOV", "VERSIONE", "DATA", "REVISIONOF", "UNANOTA", "PUBLISHER", "RIGHTS",
    "CODENUMBER", "NUMCATALOGO",
};
// clang-format on

/// Of a meter such as "3@2/8".
constexpr int kMostMeterTerms = 3;

constexpr bool HasLineStyle(Kind spanner)
{
    return spanner == Kind::Legatura || spanner == Kind::Forcella || spanner == Kind::Bend;
}

}  // namespace partora::vds
