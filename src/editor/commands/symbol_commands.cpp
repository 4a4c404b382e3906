/*
 * Puts musical symbols and texts into the score: each command collects the details it needs, packs
 * them into a Tool with the command, the kind of target and the arguments, and calls it. Answers
 * are kept in the shared Input() state, so a text or number entered for one command can be offered
 * by another that uses the same reply. A cancelled dialog arms no tool, yet every menu function
 * still answers 1.
 */
#include "editor/commands/symbol_commands.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "editor/commands/tool.h"
#include "editor/editor_dialogs.h"
#include "editor/views/view_manager.h"

namespace partora::KeboMenu {
namespace {

using enum Reach;

constexpr std::size_t kTextLength = 30;
constexpr int kArgRepeatCount = 7;
// Used by the symbols that are always entered in layer 1, the generic rest and the repeated
// measure.
constexpr Argument kInFirstLayer{kArgLayer, 1};

EditorDialogs& Dialogs()
{
    return Use<EditorDialogs>();
}

/// The commands and the codes of the dynamics are numbered apart.
struct Dynamic {
    const char* name;
    int command;
    int code;
    // What the prompt calls the dynamic. It falls back on the name in the list, so "PP" prompts
    // with "Pianissimo" but "PPP" with "PPP".
    const char* spoken = name;
};

// clang-format off
constexpr Dynamic kDynamics[] = {
    {"PPPPPP", 184, 0}, {"PPPPP", 185, 1}, {"PPPP", 186, 2}, {"PPP", 187, 3}, {"PP", 188, 4, "Pianissimo"},
    {"P", 189, 5, "Piano"}, {"MP", 196, 6, "MezzoPiano"}, {"MF", 197, 7, "MezzoForte"}, {"F", 195, 8, "Forte"},
    {"FF", 194, 9, "Fortissimo"}, {"FFF", 193, 10}, {"FFFF", 192, 11}, {"FFFFF", 191, 12}, {"FFFFFF", 190, 13},
    {"FP", 202, 27}, {"FPP", 206, 14}, {"FFP", 204, 15}, {"FFPP", 205, 16}, {"SP", 198, 17}, {"SF", 199, 18},
    {"SFP", 212, 23}, {"SFPP", 213, 24}, {"SFF", 208, 19}, {"SFFP", 210, 21}, {"SFFF", 209, 20}, {"SFFZ", 211, 22},
    {"SFZ", 201, 25}, {"FZ", 200, 26}, {"RF", 203, 28}, {"RFZ", 207, 29},
};
// clang-format on

struct MetronomeMark {
    Kind beat = Kind::NSemiminima;
    bool dotted = false;
    int perMinute = 0;
};

/// From what follows the "*" of the metronome dialog's answer: the note value's digit, the dotted flag and the beats
/// per minute, each of which may be missing. Nothing but digits is taken.
std::optional<MetronomeMark> ParseMetronomeMark(std::string_view digits)
{
    if (!AllDigits(digits))
        return std::nullopt;
    // The digits are read by position: "31120" is note value 3, dotted, 120 beats per minute,
    // while "30" is note value 3, undotted, with 0 beats. A second digit other than 1 counts as
    // undotted.
    MetronomeMark mark{.dotted = digits.size() > 1 && digits[1] == '1',
                       .perMinute = digits.size() > 2 ? LeadingInt(digits.substr(2)) : 0};
    if (mark.perMinute > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    // Must come before the first digit is read below; the mark then keeps its default note value.
    if (digits.empty())
        return mark;
    // The digit counts note values onward from the breve. One that would go past NFusa is ignored
    // and leaves the default in place, without rejecting the rest of the mark.
    if (const auto beat = static_cast<Kind>(static_cast<int>(Kind::NBreve) + digits[0] - '0'); beat <= Kind::NFusa)
        mark.beat = beat;
    return mark;
}

/// The dialog's side and line hold for this command only: the stem mode is left automatic and lines drawn.
void ArmNumberedBracket(const char* prompt, Cmd command, const EditorDialogs::Tuplet& answer, int value)
{
    Input().StemMode = Side::Automatic;
    Views().ShowInputState();
    // Set just for the call and put back to 1 after it, so an answer without a line does not carry
    // over into later commands.
    Input().DrawLineFlag = answer.drawLine ? 1 : 0;
    Tool{prompt, command, kTwoFigures, AllViews, {{kArgValue, value}, {kArgSpannerSide, answer.above}}}();
    Input().DrawLineFlag = 1;
}

void AskFigureText(const char* prompt, Cmd command)
{
    const bool generic = command == Cmd::GenericText;
    const auto answer = Dialogs().RunGenericTextDlg({Input().TextReply, generic}, generic);
    if (!answer)
        return;
    // The shortened text is stored before it is used, so the tool and the next dialog both get the
    // same characters, at most 30.
    Input().TextReply = answer->text.substr(0, kTextLength);
    Tool{prompt,           command, kFigure, AllViews, {{kArgSide, answer->above}, {kArgValue, answer->hidden}},
         Input().TextReply}();
}

void ChooseJumpText(const std::string& caption, const std::vector<std::string>& choices)
{
    // Like a typed jump text, the chosen one is offered when a jump text is next typed.
    if (const auto chosen = Use<Prompts>().AskChoice("Select one of the following", caption, choices)) {
        // `choices` is indexed by the answer, so the order of the list given by the caller is the
        // order the user sees.
        Input().TextReply = choices.at(*chosen);
        Tool{" " + caption + ": Select Measure", Cmd::JumpText, kMeasure, CurrentView, {}, Input().TextReply}();
    }
    CurWindow().MarkerOff();
}

}  // namespace

int TimeSignature()
{
    // An empty answer is treated like a cancelled dialog, and the previous reply stays.
    if (const auto text = Dialogs().RunTimeSignDlg(); text && !text->empty()) {
        Input().TimeSigReply = *text;
        Tool{" Time Signature: Select Measure", Cmd::TimeSignature, kMeasure, CurrentView, {}, Input().TimeSigReply}();
    }
    return 1;
}

int KeySignature()
{
    // A code that names no key asks for the key without accidentals.
    if (const auto code = Dialogs().RunKeySignDlg()) {
        const int key = *code > 0 && *code <= Cmd::LastKey - Cmd::FirstKey ? *code : 0;
        Tool{" Key Signature: Select Measure", Cmd::FirstKey + key, kMeasure, CurrentView}();
    }
    return 1;
}

int Metronome()
{
    // The answer stays in the reply, the jump text's prompt offers it next.
    std::string& reply = Input().TextReply;
    // `reply` refers to the shared text itself, so clearing it here discards the earlier text even
    // if the dialog is then cancelled.
    reply.clear();
    const auto answer = Dialogs().RunMetronomeDlg();
    if (!answer) {
        CurWindow().MarkerOff();
        return 1;
    }
    // The limit is applied before the star is looked for, so the star and its digits count towards
    // the 30 characters.
    reply = answer->substr(0, kTextLength);

    // The last star separates text from digits, so the text may contain stars of its own.
    // "Allegro*31120" gives the text "Allegro" and the digits "31120"; without a star, substr
    // takes the whole answer as text.
    const std::size_t star = reply.rfind('*');
    Tool tool{" Metronome: Select Measure", Cmd::TempoMark, kMeasure, CurrentView, {}, reply.substr(0, star)};
    if (star == std::string::npos) {
        tool();
        return 1;
    }
    const auto mark = ParseMetronomeMark(std::string_view(reply).substr(star + 1));
    if (!mark) {
        CurWindow().MarkerOff();
        return 1;
    }
    // Drops the star and the digits from the stored reply, so that only the readable text is
    // offered again.
    reply = *tool.text;
    tool.arguments = {{0, static_cast<int>(mark->beat)}, {1, mark->dotted}, {2, mark->perMinute}};
    // The scanned pages take the mark once the score has been asked for its measure.
    tool.after = AfterSending::KeepMarker;
    tool();
    if (ImageScore* image = CurWindow().GetImageScore())
        image->SetMetronome(mark->beat, mark->dotted, mark->perMinute);
    CurWindow().MarkerOff();
    return 1;
}

int Dynamics()
{
    std::vector<std::string> names;
    for (const Dynamic& dynamic : kDynamics)
        names.emplace_back(dynamic.name);
    const auto chosen = Use<Prompts>().AskChoice("Select the dynamic", "Dynamic Text", names);
    if (!chosen)
        return 1;
    // The names were listed in table order, so the answer is also the row. Choosing "MF" sends
    // command 197 with code 7; rows can be moved freely, but both numbers must move with their
    // name.
    const Dynamic& dynamic = kDynamics[*chosen];
    Tool{Format(" %s: Select Note", dynamic.spoken),
         Cmd{dynamic.command},
         kFigure,
         CurrentView,
         {{kArgValue, dynamic.code}}}();
    return 1;
}

int FretBoards()
{
    const Path chords = GetDirVariable(kFontDirVariable).value_or("") / kChordsFileName;
    if (const auto shape = Dialogs().RunTablatureDlg(chords)) {
        Input().ChordReply = shape->FormatText();
        Tool{" FretBoards: Select Figure", Cmd::ChordDiagram, kFigure, AllViews, {}, Input().ChordReply}();
    }
    return 1;
}

int GenericText()
{
    AskFigureText(" Generic Text: Select Note or Rest", Cmd::GenericText);
    return 1;
}

int Annotation()
{
    AskFigureText(" Annotation: Select Note or Rest", Cmd::Annotation);
    return 1;
}

int InsertPageText()
{
    Tool{" Insert Text: Select Point  ", Cmd::AddTextBox, kAnySymbol, CurrentView, {}, ""}();
    return 1;
}

int InsertPageImage()
{
    Tool{" Insert Image: Select Region  ", Cmd::AddImageBox, kArea, CurrentView, {}, ""}();
    return 1;
}

int GenericRest()
{
    ShowPrompt(" Generic Rest: Select position");
    // `measures` is the parsed number, while NumberReply keeps the typed form, which goes along as
    // the tool's text.
    if (std::uint16_t measures = 0;
        AskNumber("Insert the number of rest measures: ", Input().NumberReply, 4, "Generic Rest", measures)) {
        Tool{"",
             Cmd::GenericRest,
             kStaffPosition,
             AllViews,
             {kInFirstLayer, {kArgRepeatCount, measures}},
             Input().NumberReply}();
    }
    // Runs after a cancelled question too, as it does in Scansione.
    Views().HighlightOffAll();
    return 1;
}

int RepeatMeasure()
{
    if (std::uint16_t times = 0;
        AskNumber("Insert times the measure has to be repeated", Input().NumberReply, 1, "Repeat Measure", times)) {
        Tool{" Repeat Measure: Select a Measure",       Cmd::RepeatMeasure, kTimePosition, CurrentView,
             {kInFirstLayer, {kArgRepeatCount, times}}, Input().NumberReply}();
    }
    return 1;
}

int Tuplets()
{
    if (const auto answer = Dialogs().RunTupletDlg(true))
        ArmNumberedBracket(" Tuplets: Select Figures", Cmd::Tuplet, *answer, answer->number);
    return 1;
}

int ChangeRefrain()
{
    if (auto answer = Dialogs().RunTupletDlg(false)) {
        // This command always draws its line, whatever the dialog answered.
        answer->drawLine = true;
        // The refrain number is sent as a character code, unlike the plain number of a tuplet: 2
        // becomes '2', which is 50.
        ArmNumberedBracket(" Change Refrain: Select Figures", Cmd::RefrainChange, *answer, '0' + answer->number);
    }
    return 1;
}

int Tremolo()
{
    constexpr int kUsualLines = 3;
    if (std::uint16_t lines = 0;
        AskNumber("Insert the number of lines (1-5): ", Input().NumberReply, 1, "Tremolo", lines)) {
        // A count outside 1 to 5 is replaced, not refused: 0 or 7 gives a tremolo of three lines.
        Tool{" Tremolo: Select Note",
             Cmd::Tremolo,
             kNoteOrChord,
             AllViews,
             {{0, lines >= 1 && lines <= 5 ? lines : kUsualLines}}}();
    }
    return 1;
}

int Suddivisione()
{
    if (std::uint16_t cuts = 0;
        AskNumber("Insert the number of cuts ", Input().NumberReply, 1, "Suddivisione Nota", cuts))
        Tool{" Suddivisione Nota: Select Note", Cmd::StemStrokes, kNoteOrChord, AllViews, {{0, cuts}}}();
    return 1;
}

int Scansione()
{
    if (std::uint16_t beats = 0;
        AskNumber("Insert the number of beats (0-9): ", Input().NumberReply, 2, "Scansione", beats))
        Tool{" Scansione: Select Measure", Cmd::Scansion, kMeasure, AllViews, {{kArgValue, beats}}}();
    Views().HighlightOffAll();
    return 1;
}

int JumpText()
{
    // The shared text is both the suggestion and the place of the answer, so this may offer what a
    // metronome mark, a figure text or Da Capo left there.
    if (GetTextFromUser("Insert a text: ", Input().TextReply, kTextLength, "Jump Text"))
        Tool{" Jump Text: Select Measure", Cmd::JumpText, kMeasure, CurrentView, {}, Input().TextReply}();
    CurWindow().MarkerOff();
    return 1;
}

int DaCapo()
{
    ChooseJumpText("Da Capo", {"D.C.", "D.C. al Fine"});
    return 1;
}

int DaSegno()
{
    ChooseJumpText("Da Segno", {"D.S.", "D.S. al Fine", "D.S. al Coda"});
    return 1;
}

int PartName()
{
    constexpr std::size_t kNameLength = 80;
    // Part names have a reply and a longer limit of their own, so they do not mix with the other
    // texts.
    if (GetTextFromUser("Insert part name:", Input().PartNameReply, kNameLength, "Part name"))
        Tool{" Part name: Select the part", Cmd::RenamePart, kPart, CurrentView, {}, Input().PartNameReply}();
    CurWindow().MarkerOff();
    return 1;
}

}  // namespace partora::KeboMenu
