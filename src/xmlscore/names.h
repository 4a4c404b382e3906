/// The words of the XML score format.
#pragma once

#include "base/name_table.h"
#include "core/score/score_content.h"
#include "symbols/line_spanner.h"
#include "symbols/value_signs.h"

namespace partora::xml {

// clang-format off
constexpr Named<Kind> kNoteValues[] = {
    {Kind::NBreve, "D2"}, {Kind::NSemibreve, "D1"}, {Kind::NMinima, "D1_2"}, {Kind::NSemiminima, "D1_4"},
    {Kind::NCroma, "D1_8"}, {Kind::NSemicroma, "D1_16"}, {Kind::NBiscroma, "D1_32"}, {Kind::NSemibiscroma, "D1_64"},
    {Kind::NFusa, "D1_128"},
};

// PDueBattute has two words, D2M and D2, so a reader may meet either, and a lookup by kind has two
// rows to choose from: mind their order. D2 also stands for NBreve in kNoteValues, so a word has
// to be looked up in the table for its own sort of figure.
constexpr Named<Kind> kRestValues[] = {
    {Kind::PSemibreve, "D1"}, {Kind::PMinima, "D1_2"}, {Kind::PSemiminima, "D1_4"}, {Kind::PCroma, "D1_8"},
    {Kind::PSemicroma, "D1_16"}, {Kind::PBiscroma, "D1_32"}, {Kind::PSemibiscroma, "D1_64"}, {Kind::PFusa, "D1_128"},
    {Kind::PDueBattute, "D2M"}, {Kind::PDueBattute, "D2"}, {Kind::PQuattroBattute, "D4M"},
    {Kind::PGenerica, "DGENERIC"},
};

/// By `HeadKind`.
constexpr const char* kHeads[kHeadKinds] = {
    "CLASSIC", "ALPHANUM", "ALPHANUM_SQUARE", "ALPHANUM_REVERSE", "CIRCLEX", "CLUSTER", "X", "CROIX", "DSHARP",
    "DIAMOND", "TRIANG", "UPTRIANG", "DOWNTRIANG", "LEFTTRIANG", "RIGHTTRIANG", "TRIANGROUND", "MOON", "PLUS",
    "RHYTHMIC", "SQUARE",
};

// A status without a row here has no word of its own.
constexpr Named<FigureStatus> kStatuses[] = {
    {FigureStatus::Graced, "GRACED"}, {FigureStatus::Hidden, "HIDDEN"}, {FigureStatus::Ghosted, "GHOSTED"},
};

constexpr Named<GroupStems> kGroupStems[] = {
    {GroupStems::Up, "UP"}, {GroupStems::Down, "DOWN"},
    {GroupStems::Staff12, "STAFF12"}, {GroupStems::Staff23, "STAFF23"},
};

// The place of the 8 matters: TREBLE8 is CViolino8 and 8TREBLE is CViolino8Sopra, and the bass
// clefs follow the same pattern. They are different clefs, not two spellings of one.
constexpr Named<Kind> kClefs[] = {
    {Kind::CViolino, "TREBLE"}, {Kind::CViolino8, "TREBLE8"}, {Kind::CViolino8Sopra, "8TREBLE"},
    {Kind::CBasso, "BASS"}, {Kind::CBasso8, "BASS8"}, {Kind::CBasso8Sopra, "8BASS"}, {Kind::CBassoOld, "BASSOLD"},
    {Kind::CBaritono, "BARITONE"}, {Kind::CTenore, "TENOR"}, {Kind::CTenore8, "TENOR8"}, {Kind::CContralto, "ALTO"},
    {Kind::CMezzoSoprano, "MEZZOSOPRANO"}, {Kind::CSoprano, "SOPRANO"}, {Kind::CVuota, "EMPTY"}, {Kind::CTab, "TAB"},
    {Kind::CPercusBox, "PERCUSBOX"}, {Kind::CPercus2Lines, "PERCUS2LINES"},
};

// The position is the key code, so rows cannot be moved or inserted without changing what existing
// codes mean. Codes 0 to 7 are the major keys from no sharps to seven, 8 to 14 those from one flat
// to seven; the relative minor of each stands 15 places later, as DOM is 0 and LAm 15. Only the
// case of the last letter parts DOM from DOm, so comparisons must respect it.
constexpr const char* kKeys[kKeyCount] = {
    "DOM", "SOLM", "REM", "LAM", "MIM", "SIM", "FAdM", "DOdM", "FAM", "SIbM", "MIbM", "LAbM", "REbM", "SOLbM", "DObM",
    "LAm", "MIm", "SIm", "FAdm", "DOdm", "SOLdm", "REdm", "LAdm", "REm", "SOLm", "DOm", "FAm", "SIbm", "MIbm", "LAbm",
};
// clang-format on

/// Empty for a code that names no key.
constexpr const char* KeyType(int code)
{
    // The range check comes before the index: code 3 gives LAM, while -1 or kKeyCount gives the
    // empty text instead of a read outside the array.
    return code >= 0 && code < kKeyCount ? kKeys[code] : "";
}

// clang-format off

constexpr Named<Kind> kRepeatSigns[] = {
    {Kind::RipTempo, "BEAT"}, {Kind::RipMezzaBattuta, "TWOBEAT"}, {Kind::RipBattuta, "MEASURE"},
};

// Solid has no word; the bar line writer leaves out the attribute for it.
constexpr Named<LineStyle> kBarLineStyles[] = {{LineStyle::Dashed, "DASH"}, {LineStyle::Dotted, "DOT"}};
// Automatic has no word, and the time signature writer leaves out STATUS for it.
constexpr Named<TimeDisplay> kTimeDisplays[] = {{TimeDisplay::Hidden, "HIDDEN"}, {TimeDisplay::Shown, "ALWAYSVISIBLE"}};
// TEXT is also the type that the measure writer gives, without a lookup, to the signs of the Label
// and Jump slots.
constexpr Named<Kind> kLabels[] = {{Kind::Coda, "CODA"}, {Kind::Segno, "SEGNO"}, {Kind::Lettera, "TEXT"}};
// NotSet has no row: the measure writer skips such a layout before it looks for a word.
constexpr Named<JustificationType> kJustifications[] = {
    {JustificationType::Linear, "LINEAR"}, {JustificationType::Logarithmic, "LOG"},
};

// The altered naturals break the pattern of the others: Bequadro1Q is NATURALUP and Bequadro3Q is
// NATURALDOWN, with no 1Q or 3Q in the word. DSHARP is a note head in kHeads too, so the word
// means something only together with its table.
constexpr Named<Kind> kAccidentals[] = {
    {Kind::Diesis, "SHARP"}, {Kind::Bemolle, "FLAT"}, {Kind::Bequadro, "NATURAL"}, {Kind::DoppioDiesis, "DSHARP"},
    {Kind::DoppioBemolle, "DFLAT"}, {Kind::Diesis1Q, "SHARP1Q"}, {Kind::Diesis3Q, "SHARP3Q"},
    {Kind::Bemolle1Q, "FLAT1Q"}, {Kind::Bemolle3Q, "FLAT3Q"}, {Kind::Bequadro1Q, "NATURALUP"},
    {Kind::Bequadro3Q, "NATURALDOWN"},
};

// Staccato, Tenuto and Accento have two words each. Either word leads to the same kind, so the
// kind alone cannot tell ACCENTO from ACCENTOFORTE once it has been read. A lookup by kind meets
// two rows, which makes their order matter.
constexpr Named<Kind> kMarkers[] = {
    {Kind::Staccato, "STACCATO"}, {Kind::Staccato, "PUNTOSOPRA"}, {Kind::Tenuto, "TENUTO"}, {Kind::Tenuto, "PORTATO"},
    {Kind::Martellato, "MARTELLATO"}, {Kind::Accento, "ACCENTO"}, {Kind::Accento, "ACCENTOFORTE"},
    {Kind::Sforzato, "SFORZATO"}, {Kind::MartDolce, "MARTDOLCE"}, {Kind::PuntoAllung, "PUNTOALLUNGATO"},
    {Kind::EspGenerica, "GENERIC"}, {Kind::ArcoGiu, "BOWDOWN"}, {Kind::ArcoSu, "BOWUP"}, {Kind::Arco, "ARCO"},
    {Kind::Pizzicato, "PIZZ"}, {Kind::Punta, "PUNTA"}, {Kind::Tallone, "TALLONE"}, {Kind::Tastiera, "TASTIERA"},
    {Kind::Ponticello, "PONTICELLO"},
};

// One word gives both the family and whether the mute goes on or off: ON and OFF for the Strings
// kinds, PLUS and MINUS for Brass, IN and VIA for Text.
constexpr Named<Kind> kMutes[] = {
    {Kind::ConSordStrings, "ON"}, {Kind::ConSordBrass, "PLUS"}, {Kind::ConSordText, "IN"},
    {Kind::ViaSordStrings, "OFF"}, {Kind::ViaSordBrass, "MINUS"}, {Kind::ViaSordText, "VIA"},
};

constexpr Named<Kind> kHarmonics[] = {{Kind::ArmoniciStrings, "STRINGS"}, {Kind::ArmoniciBrass, "FLUTES"}};
constexpr Named<Kind> kPedals[] = {{Kind::PedalUp, "PEDALUP"}, {Kind::PedalDown, "PEDALDOWN"}};
constexpr Named<bool> kSides[] = {{true, "UP"}, {false, "DOWN"}};
// Both values have a word, so a flag such as INSTITLE is written out as FALSE too rather than left
// out.
constexpr Named<bool> kTruths[] = {{true, "TRUE"}, {false, "FALSE"}};
/// Whether a figure is small.
constexpr Named<bool> kSizes[] = {{true, "SMALL"}, {false, "NORMAL"}};
// The keys are bare numbers, with no enumeration to keep them in step with the code that sets the
// style.
constexpr Named<int> kFingerStyles[] = {{0, "NORMAL"}, {1, "CIRCLED1"}, {2, "CIRCLED2"}};

constexpr Named<FermataType> kFermatas[] = {
    {FermataType::Medium, "MEDIUM"}, {FermataType::Long, "LONG"}, {FermataType::Short, "SHORT"},
};

// None has a word of its own here, unlike the unset values of tables such as kJustifications.
constexpr Named<ArpeggioDirection> kArpeggios[] = {
    {ArpeggioDirection::None, "NONE"}, {ArpeggioDirection::Up, "UP"}, {ArpeggioDirection::Down, "DOWN"},
};

// The circled words are those of kFingerStyles as well, but the keys are of another type and
// BRACKETS exists only here.
constexpr Named<NumberFrame> kStringFrames[] = {
    {NumberFrame::Plain, "NORMAL"}, {NumberFrame::Brackets, "BRACKETS"},
    {NumberFrame::Circled1, "CIRCLED1"}, {NumberFrame::Circled2, "CIRCLED2"},
};

/// With whether it is double or wavy.
constexpr Named<std::pair<Kind, bool>> kOrnaments[] = {
    {{Kind::Trillo, false}, "TRILL"}, {{Kind::Tremolo, false}, "TREMOLO"},
    {{Kind::GInferiore, false}, "TURN"}, {{Kind::GSuperiore, false}, "TURNBACK"},
    {{Kind::GUp, false}, "TURNUP"}, {{Kind::GSlash, false}, "TURNSLASH"},
    {{Kind::MInferiore, false}, "MORDENT"}, {{Kind::MInferiore, true}, "DMORDENT"},
    {{Kind::MSuperiore, false}, "MORDENTSUP"}, {{Kind::MSuperiore, true}, "DMORDENTSUP"},
    {{Kind::Glissato, false}, "GLISSLINE"}, {{Kind::Glissato, true}, "GLISSWAVE"},
};

// The key for one word of kSpanners: a line's kind, its style and its variant together, since the
// file folds all three into a single word such as DIMDASH.
struct SpannerType {
    Kind kind;
    // The default lets a row that names just a kind stand for its solid form.
    LineStyle style = LineStyle::Solid;
    // Tells apart forms of one kind: the direction of a Forcella, or 0 to 3 for ModifOttava. Rows
    // of the other kinds leave it at 0.
    int variant = 0;

    // All three members must agree for a match. A dashed ModifOttava, or an Onda with variant 1,
    // equals no row and so has no word.
    bool operator==(const SpannerType&) const = default;
};

// Dashed and dotted forms exist for Legatura, LegaturaValore, Bend and Forcella; the other kinds
// have solid rows only. TRILL is also an ornament in kOrnaments, where it belongs to another kind.
constexpr Named<SpannerType> kSpanners[] = {
    {{Kind::Legatura}, "SLUR"},
    {{Kind::Legatura, LineStyle::Dashed}, "SLURDASH"},
    {{Kind::Legatura, LineStyle::Dotted}, "SLURDOT"},
    {{Kind::LegaturaValore}, "TIE"},
    {{Kind::LegaturaValore, LineStyle::Dashed}, "TIEDASH"},
    {{Kind::LegaturaValore, LineStyle::Dotted}, "TIEDOT"},
    {{Kind::Bend}, "BEND"},
    {{Kind::Bend, LineStyle::Dashed}, "BENDDASH"},
    {{Kind::Bend, LineStyle::Dotted}, "BENDDOT"},
    {{Kind::Forcella, LineStyle::Solid, LineSpanner::kCrescendo}, "CRESCENDO"},
    {{Kind::Forcella, LineStyle::Dashed, LineSpanner::kCrescendo}, "CREDASH"},
    {{Kind::Forcella, LineStyle::Dotted, LineSpanner::kCrescendo}, "CREDOT"},
    {{Kind::Forcella, LineStyle::Solid, LineSpanner::kDiminuendo}, "DIMINUENDO"},
    {{Kind::Forcella, LineStyle::Dashed, LineSpanner::kDiminuendo}, "DIMDASH"},
    {{Kind::Forcella, LineStyle::Dotted, LineSpanner::kDiminuendo}, "DIMDOT"},
    {{Kind::ModifOttava, LineStyle::Solid, 0}, "OCTVA"},
    {{Kind::ModifOttava, LineStyle::Solid, 1}, "OCTBA"},
    {{Kind::ModifOttava, LineStyle::Solid, 2}, "QUINDMA"},
    {{Kind::ModifOttava, LineStyle::Solid, 3}, "QUINDBA"},
    {{Kind::Onda}, "WAVE"},
    {{Kind::TrilloOnda}, "TRILL"},
    {{Kind::Freccia}, "ARROW"},
    {{Kind::PedaleFinoA}, "PIANOPEDAL"},
    {{Kind::CambioRit}, "CHANGEREF"},
    {{Kind::LegatQuadra}, "TUPLE"},
};

/// What the attributes of each layout start or end with, in the order of offsets, spacings and justifications.
constexpr Named<LayoutSlot> kLayouts[] = {
    {LayoutSlot::Main, "MAIN"}, {LayoutSlot::Part, "PART"},
    {LayoutSlot::PrintMain, "PMAIN"}, {LayoutSlot::PrintPart, "PPART"},
};

// Indexed by level, softest first: 0 is PPPP, 5 is MF and 9 is FFFF. Reordering the words would
// change the meaning of stored levels.
constexpr const char* kDynamicNames[kDynamicLevels] = {"PPPP", "PPP", "PP", "P", "MP", "MF", "F", "FF", "FFF", "FFFF"};
constexpr Named<Kind> kBrackets[] = {{Kind::ParQuadra, "BRACKET"}, {Kind::ParGraffa, "BRACE"}};

// A4 is the fallback both ways: an unknown word is read as A4, and a format without a row is
// written as A4.
constexpr Named<PageFormat> kPapers[] = {
    {PageFormat::A4, "A4"}, {PageFormat::A3, "A3"}, {PageFormat::A4R, "A4R"}, {PageFormat::A3R, "A3R"},
};

/// A text box's FONTSTYLE joins the two: ITALIC_BOLD.
constexpr Named<FontStyle> kFontStyles[] = {
    {FontStyle::Upright, "NORMAL"}, {FontStyle::Italic, "ITALIC"}, {FontStyle::Slanted, "SLANT"},
};
// No word of this table or of kFontStyles may contain an underscore, as the reader splits the
// joined text at the first one. NORMAL is in both tables, so an upright font of normal weight is
// NORMAL_NORMAL.
constexpr Named<FontWeight> kFontWeights[] = {
    {FontWeight::Normal, "NORMAL"}, {FontWeight::Light, "LIGHT"}, {FontWeight::Bold, "BOLD"},
};

// Centre can be read in either spelling.
constexpr Named<Alignment> kAlignments[] = {
    {Alignment::Left, "LEFT"}, {Alignment::Right, "RIGHT"}, {Alignment::Centre, "CENTER"}, {Alignment::Centre, "CENTRE"},
};

// Each row pairs a member of PageBlock with its attribute. The page setup code loops over this
// table both to write and to read, so a new row here is enough to carry another distance through
// both.
constexpr Named<int PageBlock::*> kDistances[] = {
    {&PageBlock::topMargin, "TOPMARGIN"}, {&PageBlock::bottomMargin, "BOTTOMMARGIN"},
    {&PageBlock::leftMargin, "LEFTMARGIN"}, {&PageBlock::rightMargin, "RIGHTMARGIN"},
    {&PageBlock::staffDistance, "STAFFDISTANCE"},
};

/// A page of the full score counts systems, one of a part staves.
using LineCount = Named<int PageBlock::*>;
// Passing one of these two constants settles both the attribute and the member it fills; the other
// count is neither written nor read in that file.
constexpr LineCount kSystemsPerPage{&PageBlock::systemsPerPage, "NSYSTEMS"};
constexpr LineCount kStavesPerPage{&PageBlock::stavesPerPage, "NSTAFFS"};
// clang-format on

}  // namespace partora::xml
