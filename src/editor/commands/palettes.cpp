/*
 * Defines what each palette holds: a builder per palette returns its buttons, each with a label or
 * drawn face and the action of a click. Most clicks arm a Tool, made by small helpers that word
 * the prompt and choose command, target and reach. Builders read the editing options and input
 * state afresh on each call, so a mode button first changes that state and then relabels its
 * palette. kPalettes ties each identifier to its title, builder and optional reset, and
 * PressPaletteButton looks a button up there by number. The KeboMenu functions at the end read and
 * cycle the modes that the builders show.
 */
#include "editor/commands/palettes.h"

#include "base/text.h"
#include "core/command_groups.h"
#include "core/error_manager.h"
#include "core/graphics/glyphs.h"
#include "editor/bars/palette_frame.h"
#include "editor/commands/input_state.h"
#include "editor/commands/palette_faces.h"
#include "editor/commands/symbol_commands.h"
#include "editor/commands/tool.h"
#include "symbols/editing_options.h"
#include "symbols/formatting_rules.h"

namespace partora {
namespace {

using namespace glyph;
using enum Reach;
using Items = std::vector<PaletteItem>;

/// A label of one glyph of a music font.
ButtonLabel Sign(Glyph glyph)
{
    // The code is narrowed to a single char, so it must fit in one byte. The glyph's own font goes
    // along with it, since the same code is another sign in another font.
    return {std::string(1, static_cast<char>(glyph.code)), glyph.font};
}

/// Glyphs of the palette font side by side; a blank sets them apart.
constexpr Glyph kSpace{' ', FontSlot::Music2};

// Every glyph is shown in the Music2 font whatever font it names itself, because a label has one
// font for its whole text. Pass only glyphs of that font.
ButtonLabel Signs(std::initializer_list<Glyph> glyphs)
{
    std::string text;
    for (const Glyph glyph : glyphs)
        text += static_cast<char>(glyph.code);
    return {text, FontSlot::Music2};
}

// The method name serves only to tell in the report which call found its palette closed; it
// selects nothing.
void ReportMissingPalette(const char* method)
{
    ReportError(ErrorArea::Musical, "EC_LISTA_ELEMENTO_NON_PRESENTE", "KeboMenu", method);
}

/// Changes what an open palette shows and relabels it, answering 1; a palette that is not open is reported, nothing
/// changes and the answer is 0.
int ChangeShownBy(PaletteId id, const char* method, const std::function<void()>& change)
{
    // This test has to come before the change, or a call for a closed palette would alter a mode
    // that nobody sees.
    if (!FindPalette(id)) {
        ReportMissingPalette(method);
        return 0;
    }
    // The change precedes the relabelling because the labels are built from the state; the other
    // way round the palette would show the previous mode.
    change();
    RelabelPalette(id);
    return 1;
}

/// A click that changes a mode, which the palette then shows.
Button::Click Switch(PaletteId id, std::function<void()> change)
{
    // Unlike ChangeShownBy, this makes the change without asking whether the palette is open, and
    // reports nothing.
    return [=] {
        change();
        RelabelPalette(id);
    };
}

// The place is added to the first note command, so the nine note commands must stay consecutive
// and in the order of the lengths, breve to 128th: a quarter note is FirstNote + 3. The empty text
// replaces any text the pending command still has.
Tool Note(const std::string& name, int place)
{
    return {" " + name + ": Select Note position", Cmd::FirstNote + place, kStaffPosition, AllViews, {}, ""};
}

// Counts from FirstRest in the same way, but over its own ten places, which begin with the four
// and two measure rests; a quarter rest is therefore place 4, where a quarter note is place 3. No
// text is given, so the pending one is kept.
Tool Rest(const std::string& name, int place)
{
    return {" " + name + ": Select Rest position", Cmd::FirstRest + place, kStaffPosition};
}

// Targets a single note, not a chord, because an accidental belongs to one head.
Tool Accidental(const std::string& name, Cmd command, Reach reach = AllViews)
{
    return {" " + name + ": Select Note or Ornament", command, kSingleNote, reach};
}

// The usual helper for signs that a whole chord can carry. Extra arguments are for commands that
// need a side or a value beyond the click; they are moved into the tool.
Tool OnNote(const std::string& name, Cmd command, Reach reach = AllViews, std::vector<Argument> arguments = {})
{
    return {" " + name + ": Select Note", command, kNoteOrChord, reach, std::move(arguments)};
}

// Accepts rests as well as notes, which is what sets it apart from OnNote; dots, fermatas and
// pedal marks need that.
Tool OnFigure(const std::string& name, Cmd command, Reach reach = AllViews)
{
    return {" " + name + ": Select Note or Rest", command, kFigure, reach};
}

// The text is optional in a strict sense: nullopt leaves the pending command's text alone, while
// an empty string clears it. Fine is the one user of this helper that passes a text.
Tool OnMeasure(const std::string& name, Cmd command, Reach reach = AllViews,
               std::optional<std::string> text = std::nullopt)
{
    return {" " + name + ": Select Measure", command, kMeasure, reach, {}, std::move(text)};
}

// Shows the same prompt as OnMeasure but picks a whole measure column, so the choice is not tied
// to the staff that was clicked.
Tool Barline(const std::string& name, Cmd command, Reach reach = AllViews)
{
    return {" " + name + ": Select Measure", command, kMeasureColumn, reach};
}

// Needs two figures, the first and the last one under the sign.
Tool Span(const std::string& name, Cmd command)
{
    return {" " + name + ": Select Figures", command, kTwoFigures};
}

/// The hairpins and the bend replace the pending command's text with an empty one; the other lines keep it.
Tool Line(const std::string& name, Cmd command, std::optional<std::string> text = std::nullopt)
{
    // Starts from Span so that prompt and target remain the same for all spanning signs, and then
    // sets only the text.
    Tool tool = Span(name, command);
    tool.text = std::move(text);
    return tool;
}

// clang-format off
Items Notes()
{
    // The places passed to Note run from 0 to 8 without a gap and match the labels beside them;
    // the label and the place have to be moved together. The last button has a text label and
    // inserts a Space command at a staff position instead of a note.
    return {
        {Sign(kBreveIcon),     Note("Breve", 0)},
        {Sign(kWholeIcon),     Note("Whole note", 1)},
        {Sign(kHalfIcon),      Note("Half note", 2)},
        {Sign(kQuarterIcon),   Note("Quarter note", 3)},
        {Sign(kEighthIcon),    Note("8th note", 4)},
        {Sign(kNote16thIcon),  Note("16th note", 5)},
        {Sign(kNote32ndIcon),  Note("32th note", 6)},
        {Sign(kNote64thIcon),  Note("64th note", 7)},
        {Sign(kNote128thIcon), Note("128th note", 8)},
        {"Anch",             Tool{" Anchorage: Select position", Cmd::Space, kStaffPosition}},
    };
}

Items Rests()
{
    // Places 0 to 9 pair with the labels as in the notes palette. The multi-measure rest runs a
    // function of its own instead of a tool. The three fermatas are FirstFermata, the next command
    // and LastFermata, so the range has to hold exactly three for the middle one to lie between
    // them.
    return {
        {Sign(kFourMeasureRestIcon),   Rest("Four Measures", 0)},
        {Sign(kTwoMeasureRestIcon),    Rest("Two Measures", 1)},
        {Sign(kWholeRestIcon),         Rest("Whole Rest", 2)},
        {Sign(kHalfRestIcon),          Rest("Half Rest", 3)},
        {Sign(kQuarterRestIcon),       Rest("Quarter Rest", 4)},
        {Sign(kEighthRestIcon),        Rest("8th Rest", 5)},
        {Sign(kRest16thIcon),          Rest("16th Rest", 6)},
        {Sign(kRest32ndIcon),          Rest("32nd Rest", 7)},
        {Sign(kRest64thIcon),          Rest("64th Rest", 8)},
        {Sign(kRest128thIcon),         Rest("128th Rest", 9)},
        {Sign(kMultiMeasureRestIcon),  KeboMenu::GenericRest},
        {Sign(kFermataAboveIcon),      OnFigure("Fermata Med", Cmd::FirstFermata), 18},
        {Sign(kLongFermataAboveIcon),  OnFigure("Fermata Long", Cmd::FirstFermata + 1, CurrentView), 18},
        {Sign(kShortFermataAboveIcon), OnFigure("Fermata Short", Cmd::LastFermata, CurrentView), 18},
    };
}

Items Accidentals()
{
    // Read once for each build and captured by the last button, which is why label and action
    // agree: the button shows the present mode and a press sets its opposite. Pressing the same
    // built button twice would set the same value again, so the palette has to be relabelled after
    // each press, which Switch does.
    const bool bracketed = KeboMenu::GetParenthesisMode() == 1;
    return {
        {Sign(kSharp1QIcon),     Accidental("Sharp1Q", Cmd::Sharp1Q)},
        {Sign(kSharpIcon),       Accidental("Sharp", Cmd::Sharp)},
        {Sign(kSharp3QIcon),     Accidental("Sharp3Q", Cmd::Sharp3Q)},
        {Sign(kFlat1QIcon),      Accidental("Flat1Q", Cmd::Flat1Q)},
        {Sign(kFlatIcon),        Accidental("Flat", Cmd::Flat)},
        {Sign(kFlat3QIcon),      Accidental("Flat3Q", Cmd::Flat3Q)},
        {Sign(kNaturalIcon),     Accidental("Natural", Cmd::Natural)},
        {Sign(kDoubleSharpIcon), Accidental("Double Sharp", Cmd::DoubleSharp)},
        {Sign(kDoubleFlatIcon),  Accidental("Double Flat", Cmd::DoubleFlat)},
        {Sign(kNaturalUpIcon),   Accidental("Natural1q", Cmd::NaturalUp, CurrentView)},
        {Sign(kNaturalDownIcon), Accidental("Natural3q", Cmd::NaturalDown, CurrentView)},
        {Sign(bracketed ? kBracketedAccidentalIcon : kPlainAccidentalIcon),
         Switch(PaletteId::Accidentals,
                [=] {
                    // Runs before the relabelling in Switch. The option is flipped even when no
                    // palette is found; only the highlight needs an open one.
                    Options().bracketAccidentals = !bracketed;
                    // The palette takes the highlight colour while it is drawn again.
                    if (Palette* palette = FindPalette(PaletteId::Accidentals))
                        palette->SetColor(kHighlightColor);
                })},
    };
}

Items Augmentations()
{
    // Labels are put together from the carrier, dots and blanks, so they need no drawn face. Two
    // dots are OneDot + 1, which relies on that command standing directly after OneDot.
    return {
        {Signs({kCarrierIcon, kSpace, kDotIcon}), OnFigure("1 Dot", Cmd::OneDot)},
        {Signs({kCarrierIcon, kSpace, kDotIcon, kSpace, kDotIcon}), OnFigure("2 Dots", Cmd::OneDot + 1)},
        {Signs({kCarrierIcon, kSpace, kDotIcon, kSpace, kDotIcon, kSpace, kDotIcon}), OnFigure("3 Dots", Cmd::ThreeDots)},
        {Sign(kTieIcon),    Tool{" Tie up: Select Note", Cmd::Tie, kFigure}},
    };
}

Items SmallNotes()
{
    // The first two accept any figure, while the acciaccatura goes through OnNote and so cannot be
    // put on a rest.
    return {
        {face::NoteToSmallNote(), Tool{" Note->Small Note: Select Note", Cmd::MakeSmall, kFigure}},
        {face::SmallNoteToNote(),
         Tool{" Small Note->Note: Select small Note", Cmd::MakeNormal, kFigure}},
        {face::Acciaccatura(), OnNote("8th Note->Acciaccatura", Cmd::Acciaccatura)},
    };
}

Items Beaming()
{
    // Beaming takes an area because the figures to join are not yet a unit; unbeaming can ask for
    // the beamed group itself.
    return {
        {face::NotesToBeamed(), Tool{" Notes->Beamed Notes: Select a set of consecutive figures", Cmd::Beam, kArea}},
        {face::BeamedToNotes(), Tool{" Beamed Notes->Notes: Select a Beam", Cmd::Unbeam, kBeamedGroup}},
        {Sign(kTupletIcon), KeboMenu::Tuplets},
    };
}

Items Repeats()
{
    // Repeats within a measure are placed at a time position and carry layer 1 as an argument,
    // since a time position by itself names no layer.
    const auto repeat = [](const std::string& name, Cmd command) {
        return Tool{" " + name + ": Select Figure position", command, kTimePosition, AllViews, {{kArgLayer, 1}}};
    };
    // A lambda, not a ready tool, because the prompt depends on the window that is active when the
    // button is pressed, and the palette may have been built long before. In a part window the
    // prompt is empty.
    const auto repeatSign = [] {
        const char* prompt = CurView().PartWindowActive() ? "" : " Single Rep.: Select Measure";
        Tool{prompt, Cmd::RepeatSignBar, kMeasureColumn, CurrentView}();
    };
    return {
        {Sign(kRepeatBeatIcon),        repeat("Time Repeat", Cmd::RepeatBeat)},
        {Sign(kRepeatHalfMeasureIcon), repeat("Repeat Half Measure", Cmd::RepeatHalfMeasure)},
        {Sign(kBarRepeatSignIcon),     repeatSign},
        {Sign(kRepeatMeasureIcon),     KeboMenu::RepeatMeasure},
        {Sign(kStemStrokeIcon),        KeboMenu::Suddivisione, 19},
    };
}

Items Clefs()
{
    using face::Clef;
    // The place is an offset from FirstClef, not the position of the button: the second button,
    // Bass, has place 3. The offsets 0 to 16 are each used once, so a clef added here needs a new
    // command and not merely a new row.
    const auto clef = [](const char* name, int place, Reach reach = AllViews) {
        return OnMeasure(name, Cmd::FirstClef + place, reach);
    };
    // The two numbers of a face are the staff line and a pixel correction that suits the glyph.
    // Soprano, with line -1 and shift 4, puts the pen at -10 + 4 - 4 = -10, level with the bottom
    // line. The glyph and its shift belong together; changing one without the other moves the clef
    // off its line.
    return {
        {Clef(kTrebleClefIcon, 1, -7),          clef("Clef Treble", 0)},
        {Clef(kBassClefIcon, 3, -2),            clef("Clef Bass", 3)},
        {Clef(kBassClefIcon, 2, -2),            clef("Clef Baritone", 7)},
        {Clef(kCClefIcon, 2, 3),                clef("Clef Tenor", 8)},
        {Clef(kC8ClefIcon, 2, 3),               clef("Clef Tenor 8up", 9, CurrentView)},
        {Clef(kCClefIcon, 1, 3),                clef("Clef Alto", 10)},
        {Clef(kCClefIcon, 0, 4),                clef("MezzoSoprano", 11)},
        {Clef(kCClefIcon, -1, 4),               clef("Soprano", 12)},
        {Clef(kTreble8BelowClefIcon, 1, -7),    clef("Clef Treble 8va", 1, CurrentView)},
        {Clef(kTreble8AboveClefIcon, 1, -7),    clef("Clef Treble 8vb", 2, CurrentView)},
        {Clef(kBass8BelowClefIcon, 3, -1),      clef("Clef Bass 8vb", 4)},
        {Clef(kBass8AboveClefIcon, 3, -1),      clef("Clef Bass 8va", 5, CurrentView)},
        {face::Tablature(),                     clef("Clef Tablature", 15, CurrentView)},
        {Clef(kPercussionBoxClefIcon, 2, -7),   clef("Clef Percussion Box", 13, CurrentView)},
        {Clef(kPercussionLinesClefIcon, 2, -5), clef("Clef Percus 2 Lines", 14, CurrentView)},
        {Clef(kEmptyClefIcon, 1, -7),           clef("Clef Empty", 16, CurrentView)},
        {Clef(kOldBassClefIcon, 1, -6),         clef("Clef Basso Old", 6, CurrentView)},
    };
}

Items Barlines()
{
    // Chooses its prompt at the press, as the active window can change while the palette stays
    // open. The command is the same in both cases. Being a bare lambda, it has to call the tool it
    // makes.
    const auto startRepeat = [] {
        Barline(CurView().PartWindowActive() ? "Start Ref." : "Start Rit.", Cmd::StartRepeatBar)();
    };
    return {
        {Sign(kSingleBarIcon),    Barline("Single", Cmd::SingleBar, CurrentView)},
        {Sign(kDoubleBarIcon),    Barline("Double", Cmd::DoubleBar)},
        {Sign(kFinalBarIcon),     Barline("Final Barline", Cmd::FinalBar)},
        {Sign(kStartRepeatIcon),  startRepeat},
        {Sign(kEndRepeatIcon),    Barline("End Ref.", Cmd::EndRepeatBar)},
        {Sign(kBothRepeatIcon),   Barline("Start-End Ref.", Cmd::EndStartRepeatBar)},
        {Sign(kInvisibleBarIcon), Barline("Invisible Barline", Cmd::InvisibleBar, CurrentView)},
    };
}

Items Brackets()
{
    // The full score is required at the press, before any tool is armed; if RequireFullScore
    // answers false, the pending command stays as it was. The prompt is captured as a pointer, so
    // it must be a literal.
    const auto bracket = [](const char* prompt, Cmd command) {
        return [=] {
            if (RequireFullScore())
                Tool{prompt, command, kTwoParts}();
        };
    };
    return {
        {" Nam",           KeboMenu::PartName},
        {Sign(kBraceIcon),   bracket(" Brace Bracket: Select Parts", Cmd::AddBrace)},
        {Sign(kBracketIcon), bracket(" Square Bracket: Select parts", Cmd::AddBracket)},
    };
}

Items Horizontals()
{
    // Slur, hairpins and bend pass an empty text, so words left in the pending command do not end
    // up in them. The octave signs, arrow and wave leave that text untouched. All of them take two
    // figures.
    return {
        {Sign(kSlurIcon),       Tool{" Slur: Select Notes", Cmd::Slur, kTwoFigures, AllViews, {}, ""}, 8},
        {Sign(kCrescendoIcon),  Line("Crescendo", Cmd::Crescendo, ""), 9},
        {Sign(kDiminuendoIcon), Line("Diminuendo", Cmd::Diminuendo, ""), 9},
        {"8va",               Span("Change 8va", Cmd::Octave8va), 10},
        {"8ba",               Span("Change 8ba", Cmd::Octave8vb), 10},
        {"15ma",              Span("Change 15ma", Cmd::Octave15ma), 10},
        {"15ba",              Span("Change 15ba", Cmd::Octave15mb), 10},
        {Sign(kArrowIcon),      Line("Arrow", Cmd::Arrow), 11},
        {Sign(kWaveIcon),       Line("Wave", Cmd::Wave), 11},
        {"Bend",              Line("Bend", Cmd::Bend, ""), 12},
    };
}

Items Refrains()
{
    // Fine has no command of its own: it is a JumpText whose text is fixed to "Fine". The buttons
    // that name a bare function leave the prompt and target to that function.
    return {
        {" | | | |",             KeboMenu::Scansione},
        {"Jmp",                  KeboMenu::JumpText},
        {Sign(kRefrainChangeIcon), KeboMenu::ChangeRefrain, 12},
        {Sign(kSegnoIcon),         OnMeasure("Segno", Cmd::Segno, CurrentView)},
        {Sign(kCodaIcon),          OnMeasure("Coda", Cmd::Coda, CurrentView)},
        {Sign(kFineIcon),          OnMeasure("Fine", Cmd::JumpText, CurrentView, "Fine")},
        {Sign(kDaCapoIcon),        KeboMenu::DaCapo},
        {Sign(kDalSegnoIcon),      KeboMenu::DaSegno},
    };
}

Items Expressions()
{
    using face::Articulation;
    // Each face sets the sign on a carrier note, so the glyph here is the sign alone. All seven
    // take a note or chord and reach all views.
    return {
        {Articulation(kStaccatoIcon),            OnNote("Staccato", Cmd::Staccato)},
        {Articulation(kAccentIcon),              OnNote("Accent", Cmd::Accento)},
        {Articulation(kMartellatoAboveIcon),     OnNote("Martellato", Cmd::Martellato)},
        {Articulation(kSforzatoAboveIcon),       OnNote("Sforzato", Cmd::Sforzato)},
        {Articulation(kTenutoIcon),              OnNote("Tenuto", Cmd::Tenuto)},
        {Articulation(kSoftMartellatoAboveIcon), OnNote("Martellato dolce", Cmd::MartDolce)},
        {Articulation(kLengtheningDotIcon),      OnNote("Punto allungato", Cmd::PuntoAllung)},
    };
}

Items Ornaments()
{
    using face::Mordent;
    using face::Turn;
    // Differs from OnNote only in the wording of the prompt; the target still accepts a single
    // note.
    const auto arpeggio = [](const std::string& name, Cmd command, Reach reach) {
        return Tool{" " + name + ": Select Chord", command, kNoteOrChord, reach};
    };
    // Used by the two glissandi, which have to state a side themselves; the other ornaments are
    // sent without this argument.
    const Argument above{kArgSide, 1};
    // Several turns share the prompt "Gruppetto Sup", so only the face and the command tell them
    // apart. The two turns between notes keep their place in the palette but answer with a
    // message.
    return {
        {Sign(kTrillIcon),                     OnNote("Trill", Cmd::Trill)},
        {Signs({kTrillIcon, kTrillWaveIcon}), Line("Trill-", Cmd::TrillLine)},
        {Turn(kUpperTurnIcon),           OnNote("Gruppetto Sup", Cmd::UpperTurn)},
        {Turn(kLowerTurnIcon),           OnNote("Gruppetto Inf", Cmd::LowerTurn)},
        {Turn(kSlashedTurnIcon),         OnNote("Gruppetto Sup", Cmd::SlashedTurn, CurrentView)},
        {Turn(kUpwardTurnIcon),          OnNote("Gruppetto Sup", Cmd::UpwardTurn, CurrentView)},
        {face::TurnBetweenNotes(kUpperTurnIcon), NotAvailableInVersion},
        {face::TurnBetweenNotes(kLowerTurnIcon), NotAvailableInVersion},
        {Mordent(kUpperMordentIcon),        OnNote("Mordente Sup", Cmd::UpperMordent)},
        {Mordent(kLowerMordentIcon),        OnNote("Mordente Inf", Cmd::LowerMordent)},
        {Mordent(kDoubleUpperMordentIcon),  OnNote("Mordente Doppio Sup", Cmd::DoubleUpperMordent)},
        {Mordent(kDoubleLowerMordentIcon),  OnNote("Mordente Doppio Inf", Cmd::DoubleLowerMordent)},
        {face::Tremolo(), KeboMenu::Tremolo},
        {face::Glissando(),                 OnNote("Glissato", Cmd::Glissando, AllViews, {above})},
        {face::WavyGlissando(),              OnNote("Gliss-wave", Cmd::WavyGlissando, CurrentView, {above})},
        {Sign(kArpeggioIcon),                  arpeggio("Arpeggio", Cmd::Arpeggio, AllViews)},
        {Sign(kArpeggioUpIcon),                arpeggio("Arpeggio Up", Cmd::ArpeggioUp, CurrentView)},
        {Sign(kArpeggioDownIcon),              arpeggio("Arpeggio Down", Cmd::ArpeggioDown, CurrentView)},
    };
}

Items Harmonics()
{
    // Both signs go on a note or chord and reach all views; they differ in glyph and command only.
    return {
        {Sign(kStringHarmonicIcon), OnNote("Harmonics Strings", Cmd::HarmonicStrings)},
        {Sign(kBrassHarmonicIcon),  OnNote("Harmonics Brass", Cmd::HarmonicBrass)},
    };
}

Items BreathGlass()
{
    // The breath accepts any symbol, spaces included, because it falls between notes; the glasses
    // take a figure.
    return {
        {Sign(kBreathIcon),  Tool{" Take Breath: Select Space", Cmd::Breath, kAnySymbol}, 22},
        {Sign(kGlassesIcon), Tool{" Glasses:Select Note or Rest or Space", Cmd::Glasses, kFigure}, 23},
    };
}

Items Pedals()
{
    // The single marks attach to one figure in the current view. "Ped" spans two figures instead
    // and, having no text of its own, keeps the pending one.
    return {
        {Sign(kPedalUpIcon),   OnFigure("PedalUp", Cmd::PedalUp, CurrentView), 26},
        {Sign(kPedalDownIcon), OnFigure("PedalDown", Cmd::PedalDown, CurrentView), 27},
        {"Ped",              Line("Ped-*", Cmd::PedalLine), 26},
    };
}

Items Violin()
{
    // Signs with a glyph use it and the rest are labelled with their abbreviation in words; the
    // command behind each is handled alike.
    return {
        {Sign(kDownBowIcon), OnNote("ArcoGiu", Cmd::DownBow)},
        {Sign(kUpBowIcon),   OnNote("ArcoSu", Cmd::UpBow)},
        {" Arc",           OnNote("Arco", Cmd::Arco)},
        {" Pizz.",         OnNote("Pizzicato", Cmd::Pizzicato)},
        {Sign(kBowTipIcon),  OnNote("Punta", Cmd::BowTip)},
        {Sign(kBowFrogIcon), OnNote("Tallone", Cmd::BowFrog)},
        {" Pont.",         OnNote("Ponticello", Cmd::Bridge)},
        {" Tast.",         OnNote("Tastiera", Cmd::Fingerboard)},
    };
}
// clang-format on

/// One page of the symbols that the rule file declares.
Items GenericSymbols()
{
    constexpr int kPage = 20;
    const auto symbols = Rules().RuskaSymbols().GetSymbols();
    const int count = static_cast<int>(symbols.size());
    // Clamps the offset and writes it back, so the stored value is right again after any page
    // turn. With 45 symbols the offsets run from 0 to 25: two turns forward give 20, then 40 cut
    // to 25, which shows symbols 25 to 44. With 20 symbols or fewer the offset is always 0. The
    // inner max keeps the upper bound from going below the lower one, which std::clamp does not
    // allow.
    const int first = Input().GenExpOffset = std::clamp(Input().GenExpOffset, 0, std::max(count - kPage, 0));
    // Only adds the step and may leave the offset out of range for a moment; the next build of the
    // palette puts that right. The change is refused if the palette is not open.
    const auto turn = [](int step) {
        return [step] {
            return ChangeShownBy(PaletteId::GenericSymbols, "TipoString()", [step] { Input().GenExpOffset += step; });
        };
    };

    // The two arrows are present even when there is nothing to turn to, so the first symbol is
    // always button 2.
    Items items{{"<", turn(-kPage)}};
    // The index counts through the whole list, not the page, and is sent as the value of the
    // command. The order in which the rule file declares its symbols therefore decides what each
    // button writes.
    for (int index = first; index < std::min(first + kPage, count); ++index) {
        items.push_back({Sign(symbols[index].glyph),
                         OnNote("Generic Expressions", Cmd::GenericArticulation, AllViews, {{kArgValue, index}})});
    }
    items.push_back({">", turn(kPage)});
    return items;
}

Items Fingering()
{
    // Indexed by the finger kind, so the order must follow its values 0 to 2, and the length must
    // match the count that TipoFinger cycles through.
    constexpr std::array kKinds{"!R", "R1", "R2"};
    // Finger 0 is written apart because it has another prompt and reaches the current view only.
    Items items{{" 0", Tool{" 0: Select Note", Cmd::FirstFinger, kSingleNote, CurrentView}}};
    // The number of buttons follows from the command range, so a finger added before LastFinger
    // appears here without further change.
    for (int finger = 1; finger <= Cmd::LastFinger - Cmd::FirstFinger; ++finger) {
        items.push_back({Format(" %d", finger),
                         Tool{Format(" Finger %d: Select Note", finger), Cmd::FirstFinger + finger, kSingleNote}});
    }
    // GetFingerKind puts the kind back to 0 when the palette is not open, so building the list for
    // a closed palette yields "!R".
    items.push_back({kKinds[KeboMenu::GetFingerKind()], KeboMenu::TipoFinger});
    return items;
}

Items Mutes()
{
    // Holds the pair of commands for one kind of mute together, so that on and off cannot come
    // from different kinds.
    struct Mute {
        const char* label;
        Cmd on;
        Cmd off;
    };
    // The rows are indexed by MuteKind and have to keep the order Strings, Brass, Text.
    constexpr Mute kMutes[] = {{"Str", Cmd::MuteOnStrings, Cmd::MuteOffStrings},
                               {"Flt", Cmd::MuteOnBrass, Cmd::MuteOffBrass},
                               {"Txt", Cmd::MuteOnText, Cmd::MuteOffText}};
    const Mute& mute = kMutes[static_cast<int>(Input().MuteKind)];
    // The two command buttons are tied to the kind in force at build time. After the kind changes
    // they must be rebuilt, or they would still send the former kind's commands.
    return {{mute.label, KeboMenu::CycleMuteKind},
            {"Con", OnNote("Mute On", mute.on)},
            {"Via", OnNote("Mute OFF", mute.off)}};
}

Items Strings()
{
    // The length of this array sets the number of string buttons in both numberings. String 0 has
    // no Roman numeral and keeps its digit.
    constexpr std::array kRoman{" 0.", " I.", " II.", " III.", " IV.", " V.", " VI.", " VII."};
    // Indexed by the number frame, so it needs one label for each of the four values that
    // CycleStringKind runs through, in the same order.
    constexpr std::array kFrames{"!C", "()", "C1", "C2"};
    // Strings 0 to 5 are written in all views, strings 6 and 7 in the current view alone.
    constexpr int kLastInAllViews = 5;
    const bool roman = KeboMenu::GetStringRoman() == 1;
    const int frame = KeboMenu::GetStringKind();

    Items items;
    for (int string = 0; string < std::ssize(kRoman); ++string) {
        items.push_back({roman ? kRoman[string] : Format(" %d.", string),
                         OnNote(Format("String%d", string), Cmd::FirstString + string,
                                string <= kLastInAllViews ? AllViews : CurrentView)});
    }
    // The label names the numbering in force, not the one a press would bring. A palette opened
    // with Arabic numbers shows "Num"; after one press it shows " Rom" with the blank, and after
    // another " Num".
    items.push_back({std::string(Input().StringNumberingSwitched ? " " : "") + (roman ? "Rom" : "Num"),
                     KeboMenu::ToggleStringRoman});
    items.push_back({kFrames[frame], KeboMenu::CycleStringKind});
    return items;
}

// The table stores the builders and not their results, so each use gets buttons that match the
// present modes. The last member, given for Fingering and Strings only, puts back the modes that
// belong to that palette. Every PaletteId that is looked up needs one row here.
constexpr PaletteInfo kPalettes[] = {
    {PaletteId::Notes, " Notes Menu", "CreateNotaMenu()", Notes},
    {PaletteId::SmallNotes, " Small Notes Menu", "CreateSmallNotesMenu()", SmallNotes},
    {PaletteId::Beaming, " Beaming Menu", "CreateBeamingMenu()", Beaming},
    {PaletteId::Rests, " Rests Menu", "CreateRestsMenu()", Rests},
    {PaletteId::Accidentals, " Accidentals Menu", "CreateAccidentalsMenu()", Accidentals},
    {PaletteId::Augmentations, "Augmentations Menu", "CreateAugmentationsMenu()", Augmentations},
    {PaletteId::Repeats, " Repeats Menu", "CreateRepeatsMenu()", Repeats},
    {PaletteId::Barlines, " Barlines Menu", "CreateBarlinesMenu()", Barlines},
    {PaletteId::Clefs, " Clefs Menu", "CreateClefsMenu()", Clefs},
    {PaletteId::Brackets, " Brackets Menu", "CreateBracketsMenu()", Brackets},
    {PaletteId::Horizontals, " Horizontals Menu", "CreateHorizontalsMenu()", Horizontals},
    {PaletteId::Refrains, " Refrains Menu", "CreateRefrainsMenu()", Refrains},
    {PaletteId::Expressions, " Expressions Menu", "CreateExpressionsMenu()", Expressions},
    {PaletteId::GenericSymbols, " GenericExp Menu", "CreateGenericExpMenu()", GenericSymbols},
    {PaletteId::Ornaments, " Ornaments Menu", "CreateOrnamentsMenu()", Ornaments},
    {PaletteId::Fingering, " Fingering Menu", "CreateFingeringMenu()", Fingering, [] { Input().FingerKind = 0; }},
    {PaletteId::Mutes, " Mutes Menu", "CreateMutesMenu()", Mutes},
    {PaletteId::Harmonics, " Harmonics Menu", "CreateHarmonicsMenu()", Harmonics},
    {PaletteId::BreathGlass, " BreathGlass Menu", "CreateBreathGlassMenu()", BreathGlass},
    {PaletteId::Pedals, " Pedals Menu", "CreatePedalsMenu()", Pedals},
    {PaletteId::Strings, " Strings Menu", "CreateStringsMenu()", Strings,
     [] {
         // Takes back the frame and the blank before the label, but not the choice between Roman
         // and Arabic numbers, which outlasts the palette.
         Options().stringNumberFrame = NumberFrame::Plain;
         Input().StringNumberingSwitched = false;
     }},
    {PaletteId::Violin, " Violin Menu", "CreateViolinMenu()", Violin},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so it may be kept.
std::span<const PaletteInfo> GetPalettes()
{
    return kPalettes;
}

const PaletteInfo& GetPalette(PaletteId id)
{
    // The identifier must have a row in the table, because the result of the search is
    // dereferenced without a test for the end.
    return *std::ranges::find(kPalettes, id, &PaletteInfo::id);
}

void PressPaletteButton(PaletteId id, int button)
{
    // Buttons count from 1, and at() throws std::out_of_range for 0 or a number past the last. The
    // list is built anew for the press and lives until the click returns, so a click that relabels
    // the palette does not destroy the action it is running in. The number is read against the
    // present state: on the generic palette it means a symbol of the page now shown.
    GetPalette(id).items().at(button - 1).click();
}

}  // namespace partora

namespace partora::KeboMenu {
namespace {

/// Answers the mode while the palette is open, and otherwise takes it back.
template <class T>
int WhileOpen(PaletteId id, T& mode)
{
    // Reading has a side effect: for a closed palette the stored mode itself goes back to its zero
    // value, so a later opening starts plain even if nothing else reset it.
    if (!FindPalette(id))
        mode = T{};
    return static_cast<int>(mode);
}

}  // namespace

void InitCommandGroups()
{
    CommandGroups::InitStates();
}

int GetFingerKind()
{
    // Answers 0 to 2, which the fingering palette uses as an index.
    return WhileOpen(PaletteId::Fingering, Input().FingerKind);
}

int GetStringKind()
{
    // Answers the frame as a number from 0 to 3, and resets the editing option when the palette is
    // closed.
    return WhileOpen(PaletteId::Strings, Options().stringNumberFrame);
}

int GetStringRoman()
{
    // Reads the option as it stands, whether or not the palette is open, unlike the two functions
    // above.
    return Options().romanStringNumbers ? 1 : 0;
}

int GetParenthesisMode()
{
    return Options().bracketAccidentals ? 1 : 0;
}

int TipoFinger()
{
    // Runs 0, 1, 2 and back to 0. The count has to equal the number of labels in Fingering.
    return ChangeShownBy(PaletteId::Fingering, "TipoFinger()",
                         [] { Input().FingerKind = Cycled(Input().FingerKind, 3); });
}

int CycleMuteKind()
{
    // Does not depend on an open palette: the kind moves on in any case and the answer is always
    // 1.
    Input().MuteKind = Cycled(Input().MuteKind, 3);
    RelabelPalette(PaletteId::Mutes);
    return 1;
}

int ToggleStringRoman()
{
    // The numbering flips before the palette is looked for, so it changes even when the palette is
    // closed. The answer, 1 or 0, tells only whether the palette was there to be relabelled.
    Options().romanStringNumbers = !Options().romanStringNumbers;
    return ChangeShownBy(PaletteId::Strings, "TipoString()", [] { Input().StringNumberingSwitched = true; });
}

int CycleStringKind()
{
    // Goes through the four frames and back to the first; with the palette closed, the frame is
    // kept and the answer is 0.
    return ChangeShownBy(PaletteId::Strings, "TipoString()",
                         [] { Options().stringNumberFrame = Cycled(Options().stringNumberFrame, 4); });
}

}  // namespace partora::KeboMenu
