/*
 * Holds the vocabulary of the rule language and translates between its words, its tokens and the
 * Kind values of the score. RuskaKeywords drives three lookups: FindKeyword goes from a spelling
 * to its row, GetWord from a token back to a spelling, and AddToken from a token to the Kind
 * number that a priority list stores. A second table, kKeys, serves RuskaKeyOfKind, which leads
 * from a Kind to its token. Both tables are constant, and the order of their rows matters, as a
 * search ends at the first row that fits.
 */
#include "textformat/ruska/keywords.h"

#include "base/text.h"
#include "symbols/formatting_rules.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace partora::ruska {
namespace {

using enum Token;

// A context word has two uses: behind a subject or as a condition by itself. Among the tests in
// conditions.cpp, InChord goes with the subject None, while InSingleLayer is paired with Note and
// with Notes.
constexpr unsigned kContext = kProperty | kStandsAlone;
// These signs can be the target of a rule and can also be ranked in a priority list. Their rows
// usually end with the Kind that AddToken stores; Bowing and Fermata name none and so take the
// default of `Keyword::priority`.
constexpr unsigned kStacked = kTarget | kPriority;

// clang-format off
constexpr Keyword RuskaKeywords[] = {
    {0, Then,          "THEN"},
    {0, ImmIf,         "immIF insIF"},
    {0, PosIf,         "posIF"},
    {0, Not,           "NOT"},
    {0, RulePos,       "RULEPOS"},
    {0, RuleImm,       "RULEIMM RULEINS"},
    {0, RulePri,       "RULEPRI"},
    {0, DefGroup,      "DEFGROUP"},
    {0, DefSym,        "DEFSYM"},
    {0, Group,         "GROUP"},
    {0, Code,          "CODE"},
    {0, Dim,           "DIM"},
    {0, Scale,         "SCALE"},
    {0, Angle,         "ANGLE"},
    {0, Dx,            "DX"},
    {0, Dy,            "DY"},
    {0, Var,           "VAR"},
    {0, Length,        "LENGTH LENGHT"},
    {0, StemHeight,    "STEMHEIGHT"},
    {0, Nbeat,         "NBEAT"},
    {0, Couples,       "COPPIE COUPLES"},
    {0, TupletsInBeat, "GTinBEAT"},
    {0, Off,           "OFF"},
    {0, On,            "ON"},
    {0, NoteWith,      "NOTAWITH NOTEWITH"},
    {0, Time,          "TIME"},
    {0, With,          "WITH"},
    {0, Preceed,       "PRECEED"},
    {0, OpenRange,     "["},
    {0, CloseRange,    "]"},
    {0, Comma,         ","},
    {0, Semicolon,     ";"},
    {0, Plus,          "+ PLUS"},
    {0, Minus,         "- MIN"},
    {0, OpenParen,     "("},
    {0, CloseParen,    ")"},

    {kVariant,    Default,     "DEFAULT"},
    {kVariant,    Alternative, "ALTERNATIVE"},
    {kRelation,   RelNote,     "RELNOTA RELNOTE"},
    {kRelation,   RelRest,     "RELPAUSA RELREST"},
    {kRelation,   RelStaff,    "RELSTAFF"},
    {kRelation,   RelNotes,    "RELNOTES"},
    {kDirection,  Downwards,   "DOWNWARDS"},
    {kDirection,  Upwards,     "UPWARDS"},
    {kConnective, And,         "AND"},
    {kConnective, Or,          "OR"},
    {kConnective, Xor,         "XOR"},

    {kTarget,  Stem,           "STEM"},
    {kTarget,  Head,           "HEAD"},
    {kTarget,  StemStart,      "STEMSTART"},
    {kTarget,  Beam,           "BEAM"},
    {kTarget,  Measure,        "BATTUTA MEASURE"},
    {kStacked, Slur,           "LEG SLUR",                 Kind::Legatura},
    {kStacked, Staccato,       "STAC STACCATO",            Kind::Staccato},
    {kStacked, Tenuto,         "TEN TENUTO",               Kind::Tenuto},
    {kStacked, Martellato,     "MARTF MARTELLATO",         Kind::Martellato},
    {kStacked, Accent,         "ACCE ACCENTO",             Kind::Accento},
    {kStacked, Sforzato,       "SFOR SFORZATO",            Kind::Sforzato},
    {kStacked, SoftMartellato, "MART MARTDOLCE",           Kind::MartDolce},
    {kStacked, LengtheningDot, "PUNTOALL PUNTOALLUNGATO",  Kind::PuntoAllung},
    {kStacked, Finger,         "DITEG FINGER",             Kind::Diteggiato},
    {kStacked, MuteOn,         "CONSORD WITHMUTE",         Kind::AnyConSord},
    {kStacked, MuteOff,        "VIASORD WITHOUTMUTE",      Kind::AnyViaSord},
    {kStacked, Harmonic,       "ARM HARM",                 Kind::AnyArmonici},
    {kStacked, Trill,          "TRILLO TRILL",             Kind::Trillo},
    {kStacked, Mordent,        "MORD MORDENT",             Kind::AnyMordente},
    {kStacked, Turn,           "GRUP TURN",                Kind::AnyGruppetto},
    {kStacked, DownBow,        "ARCATAGIU BOWDOWN",        Kind::ArcoGiu},
    {kStacked, UpBow,          "ARCATASU BOWUP",           Kind::ArcoSu},
    {kStacked, Arco,           "ARCO",                     Kind::Arco},
    {kStacked, Pizzicato,      "PIZZICATO",                Kind::Pizzicato},
    {kStacked, Tip,            "PUNTA",                    Kind::Punta},
    {kStacked, Frog,           "TALLONE",                  Kind::Tallone},
    {kStacked, Fingerboard,    "TASTIERA",                 Kind::Tastiera},
    {kStacked, Bridge,         "PONTICELLO",               Kind::Ponticello},
    {kStacked, String,         "CORDA STRING",             Kind::Corda},
    {kStacked, Bowing,         "ARCATA"},
    {kStacked, Fermata,        "CORONA FERMATA"},
    {kTarget,  Ottava,            "OTTAVA OCTAVE"},
    {kTarget,  Appoggiatura,      "APP"},
    {kTarget,  Acciaccatura,      "ACC ACCIACC"},
    {kTarget,  Tremolo,           "TREM TREMOLO"},
    {kTarget,  Arpeggio,          "ARP ARPEGGIO"},
    {kTarget,  Glissando,         "GLISS GLISSANDO"},
    {kTarget,  Sharp,             "DIESIS SHARP"},
    {kTarget,  Flat,              "BEMOL FLAT"},
    {kTarget,  DoubleSharp,       "DOPDIES DSHARP"},
    {kTarget,  DoubleFlat,        "DOPBEMOL DFLAT"},
    {kTarget,  QuarterSharp,      "MONES SHARP1Q"},
    {kTarget,  ThreeQuarterSharp, "TRIES SHARP3Q"},
    {kTarget,  Accidental,        "ALTERAZIONE ACCIDENTAL"},
    {kTarget,  QuarterFlat,       "MOBEMOL FLAT1Q"},
    {kTarget,  ThreeQuarterFlat,  "TRIBEMOL FLAT3Q"},
    {kTarget,  Tie,               "LEGVAL"},
    {kTarget,  AugmentationDot,   "PUNTOVAL AUGDOT"},
    {kTarget,  Rest1_4,           "PSEMIMINIMA REST1_4"},
    {kTarget,  Rest1_8,           "PCROMA REST1_8"},
    {kTarget,  Rest1_16,          "PSEMICROMA REST1_16"},
    {kTarget,  Rest1_32,          "PBISCROMA REST1_32"},
    {kTarget,  Rest1_64,          "PSEMIBISCROMA REST1_64"},
    {kTarget | kSubject, Rest1,   "PSEMIBREVE REST1"},
    {kTarget | kSubject, Rest1_2, "PMINIMA REST1_2"},

    {kPosition | kProperty,    Above,          "ABOVE"},
    {kPosition | kProperty,    StemUp,         "STEMUP"},
    {kPosition | kProperty,    StemDown,       "STEMDOWN"},
    {kPosition | kProperty,    Beam12,         "BEAM12"},
    {kPosition | kProperty,    Beam23,         "BEAM23"},
    {kPosition | kProperty,    OnSpace,        "ONSPACE"},
    {kPosition | kProperty,    OnLine,         "ONLINE"},
    {kPosition | kProperty,    Below,          "BELOW"},
    {kPosition | kProperty,    OnLeft,         "ONLEFT"},
    {kPosition | kProperty,    OnRight,        "ONRIGHT"},
    {kPosition | kStandsAlone, OppositeToStem, "OPPOSITETOSTEM"},
    {kPosition | kStandsAlone, OnStem,         "ONSTEM"},
    {kPosition,                SameStemOnLeft, "SAMESTEMONLEFT"},
    {kPosition,                SameStemOnRight, "SAMESTEMONRIGHT"},
    {kPlacement,               OutsideStaff,   "OUTSIDESTAFF"},
    {kPlacement,               OnStaff,        "ONSTAFF"},
    {kPlacement,               AvoidInStaff,   "AVOIDINSTAFF"},
    {kPlacement,               Anywhere,       "ANYWHERE"},

    {kSubject,  Note,          "NOTE"},
    {kSubject,  Notes,         "NOTES"},
    {kSubject,  Rest,          "PAUSA REST"},
    {kSubject,  NearNote,      "NEARNOTA NEARNOTE"},
    {kSubject,  NearNotes,     "NEARNOTES"},
    {kProperty, Dotted,        "INPUNTOVALORE INAUGDOT"},
    {kProperty, FirstUpper,    "FIRSTUPPER FIRSTUPEST"},
    {kProperty, FirstLower,    "FIRSTLOWER FIRSTLOWEST"},
    {kProperty, Small,         "NOTINA SMALLNOTE"},
    {kProperty, Breve,         "BREVE NOTE2"},
    {kProperty, Whole,         "SEMIBREVE NOTE1"},
    {kProperty, Half,          "MINIMA NOTE1_2"},
    {kProperty, Quarter,       "SEMIMINIMA NOTE1_4"},
    {kProperty, Eighth,        "CROMA NOTE1_8"},
    {kProperty, Note16th,      "SEMICROMA NOTE1_16"},
    {kProperty, Note32nd,      "BISCROMA NOTE1_32"},
    {kProperty, Note64th,      "SEMIBISCROMA NOTE1_64"},
    {kProperty, Note128th,     "FUSA NOTE1_128"},
    {kProperty, InBeam,                  "INBEAM"},
    {kProperty, InTuplet,                "INTUPLET"},
    {kProperty, InChordSuspended,        "INCHORDSUSPENDED"},
    {kProperty, InStaccato,              "INSTACCATO"},
    {kProperty, InTie,                   "INLEGVALORE INTIE"},
    {kProperty, InChordThree,            "INCHORDTRE INCHORDTHREE"},
    {kProperty, InChordSuspIntermediate, "INCHORDSUSPINTERM"},
    {kProperty, InChordSuspUpper,        "INCHORDSUSPUPPER"},
    {kProperty, InChordSuspLower,        "INCHORDSUSPLOWER"},
    {kProperty, Suspended,               "SUSPENDED"},
    {kProperty, Upper,                   "UPPER"},
    {kProperty, Intermediate,            "INTERMEDIATE"},
    {kProperty, ClefChange,              "CAMBIOCHIAVE CLEFCHANGE"},
    {kContext,  InMultiStaff,  "INMULTISTAFF"},
    {kContext,  InUpperVoice,  "INMULTIVOICEUPPER"},
    {kContext,  InLowerVoice,  "INMULTIVOICELOWER"},
    {kContext,  InChord,       "INCHORD"},
    {kContext,  InMultiVoice,  "INMULTIVOICE"},
    {kContext,  InSingleLayer, "INSINGLELAYER"},
    {kContext,  InEndMeasure,        "INENDBATTUTA INENDMEASURE"},
    {kContext,  InChordSeventh,      "INCHORDSETTIMA INCHORDSEVENTH"},
    {kContext,  InChordMinorSeventh, "INCHORDminSETTIMA INCHORDminSEVENTH"},
    {kContext,  In8va,               "INOTTAVASOPRA IN8VA"},
    {kContext,  In8ba,               "INOTTAVASOTTO IN8BA"},
    {kContext,  InTwoStaff,          "INTWOSTAFF"},

    {kQuantity,   OnStaffNumber,  "ONSTAFFNUMBER"},
    {kQuantity,   StaffNumber,    "STAFFNUMBER"},
    {kQuantity,   StaffLines,     "STAFFLINES"},
    {kQuantity,   NumDown,        "NUMDOWN"},
    {kQuantity,   NumUp,          "NUMUP"},
    {kQuantity,   UpperD,         "UPPERD UPESTD"},
    {kQuantity,   LowerD,         "LOWERD LOWESTD"},
    {kQuantity,   Mean,           "MEAN"},
    {kQuantity,   Delta,          "DELTA"},
    {kQuantity,   BeamDis,        "BEAMDIS"},
    {kQuantity,   Mhl,            "MHL"},
    {kComparison, Equal,          "="},
    {kComparison, Greater,        "> GREATER"},
    {kComparison, Less,           "< LOWer"},
    {kComparison, LessOrEqual,    "<= LOWERe LOWEREQ"},
    {kComparison, GreaterOrEqual, ">= GREATERe GREATEREQ"},
    {kComparison | kProperty, Less, "LOWER"},

    {kHeadKind, FirstHead + 0,  "CLASSIC"},
    {kHeadKind, FirstHead + 1,  "ALPHANUM"},
    {kHeadKind, FirstHead + 2,  "ALPHANUM_SQUARE"},
    {kHeadKind, FirstHead + 3,  "ALPHANUM_REVERSE"},
    {kHeadKind, FirstHead + 4,  "CIRCLEX"},
    {kHeadKind, FirstHead + 5,  "CLUSTER"},
    {kHeadKind, FirstHead + 6,  "X_HEAD"},
    {kHeadKind, FirstHead + 7,  "CROIX"},
    {kHeadKind, FirstHead + 8,  "DDIESIS HSHARP"},
    {kHeadKind, FirstHead + 9,  "DIAMOND"},
    {kHeadKind, FirstHead + 10, "TRIANG"},
    {kHeadKind, FirstHead + 11, "TRIANG_UP"},
    {kHeadKind, FirstHead + 12, "TRIANG_DOWN"},
    {kHeadKind, FirstHead + 13, "TRIANG_LEFT"},
    {kHeadKind, FirstHead + 14, "TRIANG_RIGHT"},
    {kHeadKind, FirstHead + 15, "TRIANG_ROUND"},
    {kHeadKind, FirstHead + 16, "MOON"},
    {kHeadKind, FirstHead + 17, "PLUS_HEAD"},
    {kHeadKind, FirstHead + 18, "RHYTHMIC"},
    {kHeadKind, FirstHead + 19, "SQUARE"},
};

// Ties a token to an unbroken run of Kind values, both ends included. Kinds that do not lie next
// to each other need several rows with the same key, as Turn and Stem have.
struct KeyedKinds {
    Token key;
    Kind first;
    // A row that names one kind becomes a run of length one, so the search needs no special case
    // for it.
    Kind last = first;
};

// The runs follow the order of Kind: a value inserted between ConSordBrass and ConSordText gets
// the key MuteOn with no change here, and moving either end changes what the row covers. If runs
// overlapped, the earlier row would win. The variants of a sign share a key here, whereas
// RuskaKeywords ranks them in priority lists under one collective kind, such as AnyConSord.
constexpr KeyedKinds kKeys[] = {
    {Measure,        Kind::Battuta},
    {Stem,           Kind::NBreve, Kind::NFusa},
    {Stem,           Kind::Accordo},
    {Beam,           Kind::GruppoNote},
    {MuteOn,         Kind::ConSordBrass, Kind::ConSordText},
    {MuteOff,        Kind::ViaSordBrass, Kind::ViaSordText},
    {Harmonic,       Kind::ArmoniciStrings, Kind::ArmoniciBrass},
    {Mordent,        Kind::MInferiore, Kind::MSuperiore},
    {Turn,           Kind::GInferiore, Kind::GSuperiore},
    {Turn,           Kind::GSlash, Kind::GUp},
    {Staccato,       Kind::Staccato},
    {Tenuto,         Kind::Tenuto},
    {Martellato,     Kind::Martellato},
    {Accent,         Kind::Accento},
    {Sforzato,       Kind::Sforzato},
    {SoftMartellato, Kind::MartDolce},
    {LengtheningDot, Kind::PuntoAllung},
    {Finger,         Kind::Diteggiato},
    {Trill,          Kind::Trillo},
    {DownBow,        Kind::ArcoGiu},
    {UpBow,          Kind::ArcoSu},
    {Arco,           Kind::Arco},
    {Pizzicato,      Kind::Pizzicato},
    {Tip,            Kind::Punta},
    {Frog,           Kind::Tallone},
    {Fingerboard,    Kind::Tastiera},
    {Bridge,         Kind::Ponticello},
    {String,         Kind::Corda},
};
// clang-format on

}  // namespace

// Words match exactly, including case: "LOWer" and "LOWER" have different rows, the first a
// comparison only, the second also a property. An unknown word gives null. A known word may have
// no roles at all, as "THEN" does, so a caller has to test the pointer, not the roles, to learn
// whether the word exists.
const Keyword* FindKeyword(std::string_view word)
{
    // The index is built on the first call and then kept until the program ends. The language runs
    // this initialization once even if several threads arrive together, and afterwards the map is
    // only read.
    static const auto kByWord = [] {
        std::unordered_map<std::string_view, const Keyword*> byWord;
        // Rows are entered from the top, and emplace leaves an existing entry alone. A spelling
        // repeated further down would therefore still lead to the earlier row, so a new word must
        // not reuse a spelling.
        for (const Keyword& keyword : RuskaKeywords) {
            // Blanks separate the spellings of a row, and each leads to that same row: "COPPIE"
            // and "COUPLES" both give Couples. The map stores views and not copies, so the split
            // words have to lie in the table's own text, which outlives the map.
            for (const std::string_view spelling : SplitWords(keyword.spellings))
                byWord.emplace(spelling, &keyword);
        }
        return byWord;
    }();
    const auto found = kByWord.find(word);
    // The result points into the constant table, so it stays valid and the caller must not release
    // it.
    return found == kByWord.end() ? nullptr : found->second;
}

// Gives the first spelling of the token's row, whichever one was read: a rule written with
// "COUPLES" is shown with "COPPIE". Reordering the spellings of a row therefore changes the output
// but not what is understood.
std::string_view GetWord(Token token)
{
    // Less has two rows, and the search stops at the upper one. It is thus written "<", although
    // "LOWER" leads to the same token.
    const Keyword* found = std::ranges::find(RuskaKeywords, token, &Keyword::token);
    // "LEG SLUR" is cut at the blank to "LEG". In "THEN" there is no blank, so find returns npos
    // and substr takes the whole text. A token without a row gives an empty text.
    return found == std::end(RuskaKeywords) ? "" : found->spellings.substr(0, found->spellings.find(' '));
}

}  // namespace partora::ruska

namespace partora {

// The list holds Kind numbers and not tokens, because the Precedes tests look signs up that way.
// Adding Staccato stores ToInt(Kind::Staccato), the very number that Precedes asks IndexOf for.
void RuskaPriorityList::AddToken(ruska::Token token)
{
    // The role is tested along with the token, since having a row is not enough: Stem has one, but
    // it is only a target and has no rank among the signs.
    const ruska::Keyword* found = std::ranges::find_if(ruska::RuskaKeywords, [&](const ruska::Keyword& keyword) {
        return keyword.token == token && (keyword.roles & ruska::kPriority) != 0;
    });
    // A token that has no row with the priority role adds 0, so each call adds one value whatever
    // the token is.
    AddValue(found == std::end(ruska::RuskaKeywords) ? 0 : ToInt(found->priority));
}

}  // namespace partora

namespace partora::ruska {

// Many kinds share one key: GInferiore and GUp both give Turn, and a chord gives Stem just as the
// kinds from NBreve to NFusa do. The way back is therefore not unique.
Token RuskaKeyOfKind(Kind kind)
{
    // This needs IsBetween to count both ends. Otherwise a row with a single kind would match
    // nothing, and NFusa would miss Stem.
    const KeyedKinds* found =
        std::ranges::find_if(kKeys, [&](const KeyedKinds& row) { return IsBetween(kind, row.first, row.last); });
    // NoKey says that no run covers the kind, and callers must be ready for it. A kind added
    // outside the runs ends here until kKeys gets a row for it.
    return found == std::end(kKeys) ? NoKey : found->key;
}

}  // namespace partora::ruska
