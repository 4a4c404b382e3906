// What the palettes, the menus and the tool bar send.
#include "base/directories.h"
#include "base/files.h"
#include "base/ui/wx_text.h"
#include "core/command_groups.h"
#include "core/graphics/color.h"
#include "dialogs/toolkit_dialogs.h"
#include "editor/commands/part_commands.h"
#include "editor/commands/symbol_commands.h"
#include "editor/commands/tool.h"
#include "editor/commands/view_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "midi/ui/midi_orch_dlg.h"
#include "support/score/recording_device.h"
#include "symbols/formatting_rules.h"

#include <gmock/gmock.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace partora {
namespace {

using testing::ElementsAre;
using enum PaletteId;

/// "command selection level", then "slot=value" for each argument that is not 0, then the text.
std::string Describe(const EditCommand& command)
{
    // The three numbers are always written, even when they are 0, so a view whose command was
    // never set reads "0 0 0". Enum values are printed as numbers, so renumbering an enum changes
    // the expected strings throughout these tests.
    std::string text = Format("%d %d %d", command.CommandId, command.SelectionType, command.SelObjType);
    // A slot that holds 0 is left out, so a value whose code is 0 looks the same as a slot that
    // was never filled. Stems down, chord mode "note" and a solid line are such values: turning
    // the stems from automatic to down makes "2=2" vanish from a note rather than become "2=0".
    for (int slot = 0; slot < std::ssize(command.ArgV); ++slot)
        text += command.ArgV[slot] ? Format(" %d=%d", slot, command.ArgV[slot]) : "";
    // An empty text adds nothing, not even the space before it. The string therefore cannot tell
    // an empty text from none at all; where that matters the tests look at HasText as well.
    return command.Text.empty() ? text : text + " " + command.Text;
}

/// Also the score's dialog of the computer view's margins.
struct Answers : EditorDialogs, ScoreDialogs {
    // Answers both the metronome and the time signature dialog, so a test that uses the two has to
    // set it before each of them. No value stands for a cancelled dialog. It stays in place after
    // being read, and so answers a second dialog the same way.
    std::optional<std::string> text;
    // The code of the key chosen. The tests run it from -1 to 30 to reach both sides of the range
    // that names a key.
    std::optional<int> key;
    std::optional<Tuplet> tuplet;
    // An empty string is a real answer here and differs from no value: the first sends the label
    // command without a text, the second is a cancelled dialog.
    std::optional<std::string> label;
    std::optional<MidiImport> midi;

    std::optional<std::string> RunMetronomeDlg() override { return text; }
    std::optional<std::string> RunLabelDlg(std::string_view) override { return label; }
    std::optional<std::string> RunTimeSignDlg() override { return text; }
    std::optional<int> RunKeySignDlg() override { return key; }
    std::optional<Tuplet> RunTupletDlg(bool) override { return tuplet; }
    // The title is noted before the answer is given, so a cancelled import still shows up in the
    // list of what was asked.
    std::optional<MidiImport> RunMidiImportDlg(const std::string& title) override
    {
        asked.push_back(title);
        return midi;
    }
    std::optional<NewPart> RunAddPartDlg() override { return newPart; }
    void RunMidiOrchDlg(const std::string& title) override { asked.push_back(title); }
    void RunBeamingRangeDlg() override { asked.emplace_back("beaming"); }
    void RunStemRangeDlg() override { asked.emplace_back("stems"); }
    void RunCheckDlg() override { asked.emplace_back("check"); }
    // Answers false, as a cancelled dialog does, and leaves the parameters alone; the tests look
    // only at whether the dialog was opened.
    bool RunCwParamsDlg(PrintParams&) override
    {
        asked.emplace_back("computer view");
        return false;
    }
    // Keeps the path of the chord file even when no chord is set, so one cancelled call is enough
    // to check where the diagrams are read from.
    std::optional<ChordShape> RunTablatureDlg(const Path& file) override
    {
        chordsFile = file;
        return chord;
    }
    // Joins the title and the largest number of parts into one entry, such as "Merging Parts -
    // Selection 2". With nothing set in chosen it returns an empty list, which the commands take
    // as nothing chosen.
    std::vector<int> ChooseParts(int most, const std::string& title) override
    {
        asked.push_back(title + " " + std::to_string(most));
        return chosen;
    }

    /// Accepts the generic-text dialog as it opens, with this text typed.
    std::optional<FigureText> RunGenericTextDlg(const FigureText& initial, bool mayHide) override
    {
        // Leaves before the mode is noted, so a cancelled dialog adds nothing to textModes and the
        // list holds the accepted dialogs alone.
        if (!figureText)
            return std::nullopt;
        textModes.push_back(mayHide);
        // Comparing with != turns a flag round when flipText is true and keeps it when it is
        // false. A generic text opens with above set and hidden clear; flipped, it comes back
        // below and hidden, so "0=1" becomes "1=1". An annotation opens with both clear and comes
        // back as "0=1 1=1".
        return FigureText{*figureText, initial.above != flipText, initial.hidden != flipText};
    }

    std::vector<int> chosen;
    std::vector<std::string> asked;
    std::optional<std::string> figureText;
    bool flipText = false;  ///< "Draw" and "Hidden" both changed from what the dialog opened with
    std::vector<bool> textModes;
    std::optional<ChordShape> chord;
    Path chordsFile;
    std::optional<NewPart> newPart;
};

/// The dialogs that the score opens itself, in order.
struct OpenedDialogs : ScoreDialogs {
    // False stands for a cancelled dialog, so the score is not justified and the test sees only
    // that the dialog was reached.
    bool RunJustifyDialog() override
    {
        opened.emplace_back("justify");
        return false;
    }
    std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDialog() override
    {
        opened.emplace_back("transpose");
        return std::nullopt;
    }
    // Notes the name of the part it was handed, which lets a test check that the right part was
    // picked, and answers 1 without touching its layers.
    int RunViewLayerDlg(Spartito& part) override
    {
        opened.push_back("layers of " + part.GetNome());
        return 1;
    }
    // Filled in the order of the calls, so one comparison checks both which dialogs were opened
    // and in what order.
    std::vector<std::string> opened;
};

// Stands in for the formatting rules, so that the palette of generic symbols has a known number of
// entries, declared by the test itself.
struct DeclaredSymbols : FormattingRules {
    /// As many symbols as asked, of no name.
    void Declare(int count)
    {
        // Starts from nothing, so the count is the total and not an addition: Declare(25) followed
        // by Declare(3) leaves 3 symbols.
        symbols.Reset();
        for (int i = 0; i < count; ++i)
            symbols.NextSymbol();
    }
    // Inside the struct the name RuskaSymbols means this member function and hides the type, so
    // the type has to be written with its namespace, here and at the field below.
    const partora::RuskaSymbols& RuskaSymbols() const override { return symbols; }

    partora::RuskaSymbols symbols;
};

// The common ground of most tests here: a score view is open, the dialogs give prepared answers,
// and a press or a menu choice returns the command then pending in that view. What a test expects
// is nearly always the string made by Describe.
class Commands : public EditorTest {
protected:
    // Presses the button as the user of m_frame's view would and describes what is pending there
    // afterwards. A button that sends nothing leaves the command from before, so the tests show a
    // refusal or a cancelled question by getting the previous string again.
    std::string Button(PaletteId palette, int button)
    {
        m_frame.GetCanvas().RunForUser([&] { PressPaletteButton(palette, button); });
        return Describe(Pending(m_frame));
    }

    // The same for a menu item of m_frame. The result is again the pending command, not
    // necessarily one that this item sent.
    std::string Item(int id)
    {
        Choose(m_frame, id);
        return Describe(Pending(m_frame));
    }

    // Members are built in the order they are declared, and this order counts: the line below
    // hands out this same object as the ScoreDialogs, so m_dialogs has to exist first.
    Fresh<Answers, EditorDialogs> m_dialogs;
    Provide<ScoreDialogs> m_asScoreDialogs{m_dialogs};
    // Opened last, once both kinds of dialog are in place. The reference stays the view that
    // Button and Item work on, whichever further views a test opens.
    wxVORozodFrame& m_frame = Open();
};

// Sets values that differ from one another where it can, so a swapped argument shows: layer 3,
// stems up (1), head 18, dotted lines (2), finger style 2.
TEST_F(Commands, ButtonsSendTheirCommandWithTheInputState)
{
    m_input.CurLayer = 3;
    m_input.StemMode = Side::Above;
    m_input.HeadKind = 18;
    m_input.LineStyle = LineStyle::Dotted;
    // The palette has to be open before the finger style is set. With it closed, asking for the
    // style puts it back to 0 and the fingering row would lose its "1=2".
    OpenPalette(Fingering);
    m_input.FingerKind = 2;
    // For a note, slot 1 is the layer, slot 2 the stems, slot 3 the chord mode and slot 8 the
    // head, so the first row reads layer 3, stems 1, automatic chords 2, head 18. The order of the
    // rows counts: "Fine" comes in with the refrain row and stays in the text of the rows below
    // it, so moving that row changes their expected strings.
    const std::tuple<PaletteId, int, const char*> kCases[] = {
        {Notes, 9, "107 5 2 1=3 2=1 3=2 8=18"},
        {Notes, 10, "119 5 2 1=3"},
        {Rests, 4, "111 5 2 1=3 2=1 3=2"},
        {Rests, 14, "179 6 4 0=1"},
        {Accidentals, 1, "231 6 6 0=1"},
        {Augmentations, 2, "175 6 4"},
        {Augmentations, 4, "55 6 4 0=3 3=1"},
        {Beaming, 1, "78 3 0 0=3 3=1"},
        {Repeats, 2, "122 5 3 1=1"},
        {Clefs, 13, "138 6 2 1=3"},
        {Barlines, 1, "82 6 3 0=2"},
        {Brackets, 3, "5 4 1"},
        {Horizontals, 1, "54 4 4 0=3 3=1 4=1 7=2"},
        {Horizontals, 6, "64 4 4 0=3 3=1"},
        {Refrains, 6, "92 6 2 Fine"},
        // Without a text of their own, the signs keep the one of the jump.
        {Ornaments, 2, "67 4 4 0=3 3=1 4=1 Fine"},
        {Ornaments, 16, "285 6 5 Fine"},
        {Fingering, 4, "262 6 6 0=1 1=2 Fine"},
        {Strings, 8, "229 6 5 0=1 Fine"},
        {Violin, 1, "293 6 5 0=1 Fine"},
    };
    for (const auto& [palette, button, sent] : kCases)
        EXPECT_EQ(Button(palette, button), sent);
}

// Follows one pending command while the tools are pressed. Each kind of command keeps the layer,
// stems, chord mode and head in slots of its own or does not carry them, and a tool must write to
// the right slot or to none. The input state still advances when the command takes no notice, so
// later steps depend on earlier presses.
TEST_F(Commands, AToolChangesOnlyItsOwnArgumentOfThePendingCommand)
{
    const auto after = [this](ToolId tool) {
        Press(m_frame, tool);
        return Describe(Pending(m_frame));
    };
    // Picks the fifteenth entry of the list of dynamics, counted from 0. That is FP, which sends
    // command 202 with the code 27 in slot 1.
    m_prompts.choices = {14};
    EXPECT_EQ(Item(71), "202 6 4 0=2 1=27");
    // A dynamic has no slot for a layer, so the command stays as it was, yet the current layer
    // moves from 1 to 2. The pedal sent further down shows it as "0=2".
    EXPECT_EQ(after(ToolId::Layer), "202 6 4 0=2 1=27");
    // The stems go from automatic (2) to down (0), and a 0 is not printed, so slot 0 disappears
    // from the string.
    EXPECT_EQ(after(ToolId::Stem), "202 6 4 1=27");

    EXPECT_EQ(Button(Pedals, 3), "69 4 4 0=2 4=1");
    EXPECT_EQ(after(ToolId::Stem), "69 4 4 0=2 3=1 4=1");
    // A pedal line does not carry the chord mode, so nothing changes in it. The mode itself goes
    // from automatic to note (0), which is why the quarter note sent next has no slot 3.
    EXPECT_EQ(after(ToolId::Chord), "69 4 4 0=2 3=1 4=1");
    EXPECT_EQ(after(ToolId::Layer), "69 4 4 0=3 3=1 4=1");

    m_input.CurLayer = 12;
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=12 2=1");
    // 12 is the last layer, and the tool goes on to 1 from there. The label and the background
    // checked below have to follow the number round.
    EXPECT_EQ(after(ToolId::Layer), "102 5 2 1=1 2=1");
    EXPECT_EQ(m_frame.GetTools().GetTool(ToolId::Layer).GetLabel(), "L1");
    const std::uint32_t first = ToRgb(GetEditColour(0));
    // The packed colour is taken apart into the three channels that wxColour wants: red from bit
    // 16 up, green from bits 8 to 15, blue from the lowest 8.
    EXPECT_EQ(m_frame.GetTools().GetTool(ToolId::Layer).GetBackgroundColour(),
              wxColour(first >> 16, first >> 8 & 0xFF, first & 0xFF))
        << "the colour of the first layer again";
    // Past the last layer, whichever it is, the tool starts again at the first.
    m_input.CurLayer = 13;
    // The layer was set behind the tool's back to a number that does not exist. The tool must not
    // count on to 14 but begin again at 1.
    Press(m_frame, ToolId::Layer);
    EXPECT_EQ(m_input.CurLayer, 1);
    EXPECT_EQ(m_frame.GetTools().GetTool(ToolId::Layer).GetLabel(), "L1");
    EXPECT_EQ(m_frame.GetTools().HeadIndex(), 0);
    // The head tool's places skip the pictures that it never shows.
    for (const auto& [head, place] :
         {std::pair{4, 1}, {7, 2}, {6, 3}, {8, 4}, {9, 5}, {18, 7}, {1, 10}, {2, 11}, {3, 14}, {0, 0}}) {
        // One full round of the ten heads, beginning and ending at head 0. The order is that of
        // the tool and not of the numbers: 4, 7, 6, 8, 9, 18, 1, 2, 3, 0. The quarter note sent
        // above is still pending, so its head slot can be read after each press.
        Press(m_frame, ToolId::Head);
        EXPECT_EQ(Pending(m_frame).ArgV[kArgHeadKind], head);
        EXPECT_EQ(m_frame.GetTools().HeadIndex(), place) << head;
    }

    // A new stem direction goes to the pending command of the view whose tool it is, and to no other.
    wxVORozodFrame& other = Open();
    // Notes go to all views, so after this press both views hold the same string. The tools
    // pressed next change the copy of m_frame alone, and the other view keeps its "2=1".
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=1 2=1");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
    EXPECT_EQ(after(ToolId::Stem), "102 5 2 1=1 2=2");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
    // So do a new layer, chord mode and note head.
    EXPECT_EQ(after(ToolId::Layer), "102 5 2 1=2 2=2");
    EXPECT_EQ(after(ToolId::Chord), "102 5 2 1=2 2=2 3=1");
    // The head had come back to 0, which is not printed; the next one in the round is 4, and slot
    // 8 appears.
    EXPECT_EQ(after(ToolId::Head), "102 5 2 1=2 2=2 3=1 8=4");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
}

// Slot 3 means different things in the two commands: in a beam it holds the stems, in a note the
// chord mode. The layer is in slot 0 of a beam and in slot 1 of a note. A tool that wrote to a
// fixed slot would spoil one of them.
TEST_F(Commands, ANewLayerGoesIntoTheFirstArgumentOfABeamAndANewChordModeIntoANotesFourth)
{
    m_input.CurLayer = 12;
    m_input.ChordMode = ChordMode::Automatic;
    EXPECT_EQ(Button(Beaming, 1), "78 3 0 0=12 3=2");
    Press(m_frame, ToolId::Layer);
    // From layer 12 round to 1, written to slot 0. The "3=2" is the automatic stems and has to
    // stay.
    EXPECT_EQ(Describe(Pending(m_frame)), "78 3 0 0=1 3=2");
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=1 2=2 3=2");
    Press(m_frame, ToolId::Chord);
    EXPECT_EQ(m_input.ChordMode, ChordMode::Note) << "from automatic to a note";
    // Note mode is 0, so slot 3 drops out of the string, while the stems in slot 2 keep their 2.
    EXPECT_EQ(Describe(Pending(m_frame)), "102 5 2 1=1 2=2");
}

TEST_F(Commands, TheToolBarsOwnToolsSayWhatTheyDoAndTheLineStyleSendsNothing)
{
    // The stem tool starts at "auto" and goes round "down", "up", "auto".
    std::vector<std::string> stems{FromWx(m_frame.GetTools().GetTool(ToolId::Stem).GetLabel())};
    for (int press = 0; press < 3; ++press) {
        Press(m_frame, ToolId::Stem);
        stems.push_back(FromWx(m_frame.GetTools().GetTool(ToolId::Stem).GetLabel()));
    }
    EXPECT_THAT(stems, ElementsAre("auto", "down", "up", "auto"));

    const std::string pending = Button(Notes, 4);
    std::vector<LineStyle> styles;
    for (int press = 0; press < 3; ++press) {
        Press(m_frame, ToolId::LineStyle);
        styles.push_back(m_input.LineStyle);
        // The picture's place on the tool is the same number as the enum value, so a new line
        // style has to get its picture at the matching place.
        EXPECT_EQ(m_frame.GetTools().LineStyleIndex(), static_cast<int>(m_input.LineStyle));
        EXPECT_EQ(Describe(Pending(m_frame)), pending) << "the pending command stays as it was";
    }
    EXPECT_THAT(styles, ElementsAre(LineStyle::Dashed, LineStyle::Dotted, LineStyle::Solid));

    for (const auto& [tool, command] :
         {std::pair{ToolId::Edit, Cmd::Inspect}, std::pair{ToolId::Delete, Cmd::Delete}}) {
        // Both tools arm a command of selection type 6 and show the same prompt; they differ in
        // the command alone.
        Press(m_frame, tool);
        EXPECT_EQ(Prompt(m_frame), "Select Symbol");
        EXPECT_EQ(Pending(m_frame).CommandId, command);
        EXPECT_EQ(static_cast<int>(Pending(m_frame).SelectionType), 6);
    }
    Press(m_frame, ToolId::Color);
    // The single message also shows that none of the tools pressed before this one told the user
    // anything.
    EXPECT_THAT(m_prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    EXPECT_THAT(m_prompts.captions, ElementsAre("OnColor"));
}

// Goes through the questions that a command asks before it is sent. A good answer ends up in its
// arguments or its text; after a refused or cancelled one the string from the step before is
// expected again, so the steps cannot be reordered freely.
TEST_F(Commands, AnswersGoIntoTheCommandAndBadOnesSendNothing)
{
    m_prompts.texts = {"7", "x"};
    // The question asks for 1 to 5 lines. A typed 7 is not refused but arrives as 3, while the 4
    // typed in other tests arrives as 4.
    EXPECT_EQ(Button(Ornaments, 13), "241 6 5 0=3");
    // Takes the second text, "x", which is no number. Nothing is sent, and the tremolo from the
    // line above is still pending.
    EXPECT_EQ(Button(Repeats, 5), "241 6 5 0=3");
    EXPECT_EQ(Item(69), "241 6 5 0=3") << "a cancelled time signature";

    // After the star comes one digit for the note value, one for the dot, and the rest is the
    // number. "30120" splits into 3, 0 and 120: note value 59, no dot, 120. "3160" is 3, 1 and 60,
    // hence the "1=1". In these rows the note value is 56 plus the digit, so 2 gives 58.
    for (const auto& [typed, sent] : {std::pair{"Allegro*30120", "98 6 2 0=59 2=120 Allegro"},
                                      {"Moderato*2040", "98 6 2 0=58 2=40 Moderato"},
                                      {"Largo*3160", "98 6 2 0=59 1=1 2=60 Largo"}}) {
        m_dialogs.text = typed;
        EXPECT_EQ(Item(77), sent) << typed;
        // What is kept as the last reply is the part before the star. The digits do not go with
        // it, just as they are missing from the command's text.
        EXPECT_EQ(m_input.TextReply, std::string(typed).substr(0, std::string(typed).find('*')))
            << "the jump text offers it next";
    }
    m_dialogs.text = "Allegro*30120";
    EXPECT_EQ(Item(77), "98 6 2 0=59 2=120 Allegro");
    // The first has a space among its digits, the second asks for 99999. Both are dropped whole:
    // neither the text "Lento" nor the note value, readable in both, reaches the command.
    for (const char* refused : {"Lento*510 60", "Lento*3099999"}) {
        m_dialogs.text = refused;
        EXPECT_EQ(Item(77), "98 6 2 0=59 2=120 Allegro") << refused;
    }
    // What the digits leave out counts as nothing: no note value gives the quarter, no flag no dot, no number 0.
    for (const auto& [typed, sent] : {std::pair{"Lento*", "98 6 2 0=59 Lento"},
                                      {"Lento*2", "98 6 2 0=58 Lento"},
                                      {"Lento*41", "98 6 2 0=60 1=1 Lento"}}) {
        m_dialogs.text = typed;
        EXPECT_EQ(Item(77), sent) << typed;
    }
    // Without a star there is nothing to take apart: the answer becomes the text and no argument
    // is filled in, not even the quarter that "Lento*" gets.
    m_dialogs.text = "Largo";
    EXPECT_EQ(Item(77), "98 6 2 Largo");
    m_dialogs.text = std::string(40, 'a');
    EXPECT_EQ(Item(77), "98 6 2 " + std::string(30, 'a')) << "the reply holds thirty characters";
    m_dialogs.text.reset();
    Item(77);
    // The last reply is cleared before the question is put and not after an answer, so a cancelled
    // dialog leaves it empty instead of keeping the name from before.
    EXPECT_EQ(m_input.TextReply, "") << "emptied before the dialog";

    m_input.StemMode = Side::Above;
    m_dialogs.tuplet = {.number = 4, .above = false, .drawLine = false};
    // The answer said no line and below, yet slot 4 is 1, since a refrain change draws its line
    // whatever the dialog says, and slot 3 is absent because below is 0. The stems set to up just
    // before do not get in: the side comes from the dialog.
    EXPECT_EQ(Button(Refrains, 3), "61 4 4 0=1 1=52 4=1 " + std::string(30, 'a')) << "the metronome's text kept";
    // The button leaves the stems automatic, although they were set to up before it was pressed.
    // Code that runs after it cannot count on the earlier direction.
    EXPECT_EQ(m_input.StemMode, Side::Automatic);
    // Counted from 0 in the list D.S., D.S. al Fine, D.S. al Coda.
    m_prompts.choices = {2};
    EXPECT_EQ(Button(Refrains, 8), "92 6 2 D.S. al Coda");

    m_dialogs.label = "B";
    EXPECT_EQ(Item(128), "96 6 2 B");
    m_dialogs.label = "";
    EXPECT_EQ(Item(128), "96 6 2") << "an empty label, which takes the label off the measure clicked";
}

// Checks the prompt along with the command. The key signature has no text of its own, so it goes
// on carrying the "3/4" of the time signature sent before it.
TEST_F(Commands, TheStaffSignsPromptForTheMeasureTheyGoTo)
{
    m_dialogs.text = "3/4";
    m_dialogs.key = 2;
    // Items 69 and 127 lead to the same question and send the same command. The key code is added
    // to 140, so the 2 set above gives 142.
    for (const auto& [item, sent, prompt] : {std::tuple{69, "170 6 2 3/4", " Time Signature: Select Measure"},
                                             {127, "170 6 2 3/4", " Time Signature: Select Measure"},
                                             {70, "142 6 2 3/4", " Key Signature: Select Measure"}}) {
        // Puts the prompt back to that of the mode first, so the text compared below was written
        // by this item and not left by the one before.
        m_frame.GetTools().ShowModePrompt();
        EXPECT_EQ(Item(item), sent) << item;
        EXPECT_EQ(Prompt(m_frame), prompt) << item;
    }
    EXPECT_EQ(m_input.TimeSigReply, "3/4") << "kept as the last answer";

    // C sharp major, C major, A minor, A flat minor, and codes that name no key; without a text of their own, they
    // keep the time signature's.
    for (const auto& [code, sent] : {std::pair{7, "147 6 2 3/4"},
                                     {0, "140 6 2 3/4"},
                                     {15, "155 6 2 3/4"},
                                     {29, "169 6 2 3/4"},
                                     {30, "140 6 2 3/4"},
                                     {-1, "140 6 2 3/4"}}) {
        // The codes 0 to 29 name keys and are added to 140: 7 gives 147, 29 gives 169. At 30 and
        // at -1 the command falls back to 140, the same as code 0, instead of running into the
        // numbers of other commands.
        m_dialogs.key = code;
        EXPECT_EQ(Item(70), sent) << code;
    }

    // A signature dialog left without an answer sends nothing.
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=1 2=2 3=2");
    m_dialogs.key.reset();
    // For a time signature an empty text counts as no answer, as a cancelled dialog does. The
    // measure label treats the two differently and sends an empty text.
    for (const std::optional<std::string>& answer : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        m_dialogs.text = answer;
        EXPECT_EQ(Item(69), "102 5 2 1=1 2=2 3=2");
    }
    EXPECT_EQ(Item(70), "102 5 2 1=1 2=2 3=2");
}

// The reply is the path as text and is remembered when the dialog is accepted. A later cancelled
// dialog must leave it, unlike the metronome's reply, which is emptied before its question.
TEST_F(Commands, TheMidiFileImportedLastIsKeptAsTheAnswer)
{
    m_dialogs.midi = EditorDialogs::MidiImport{GetTempDir() / "none.mid", 1, 3};
    m_frame.GetCanvas().RunForUser([] { KeboMenu::ImportMidi(); });
    EXPECT_EQ(m_input.MidiFileReply, PathToText(GetTempDir() / "none.mid"));
    EXPECT_THAT(m_dialogs.asked, ElementsAre("Import MIDI File"));
    m_dialogs.midi.reset();
    m_frame.GetCanvas().RunForUser([] { KeboMenu::ImportMidi(); });
    EXPECT_EQ(m_input.MidiFileReply, PathToText(GetTempDir() / "none.mid")) << "a cancelled dialog leaves it";
}

// The same command in two views with no answer prepared. The view of the whole score takes its
// marker off and asks; the view of one part gives its message first and touches nothing. The
// marker is switched on beforehand in both, so the difference can be seen.
TEST_F(Commands, AMidiImportCancelledSendsNothingButTakesTheMarkerOffAndAPartViewRefusesIt)
{
    wxVORozodFrame& part = Open(1);
    for (wxVORozodFrame* frame : {&m_frame, &part}) {
        frame->GetCanvas().RunForUser([] {
            CurWindow().MarkerOn();
            KeboMenu::ImportMidi();
        });
        EXPECT_EQ(Describe(Pending(*frame)), "0 0 0");
    }
    EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn());
    EXPECT_TRUE(part.GetCanvas().GetWindow()->IsMarkerOn()) << "the part view only tells";
    // One message for two calls: the view of the whole score stays silent when its dialog is
    // cancelled.
    EXPECT_THAT(m_prompts.messages, ElementsAre("Functionality not available on this lectern"));
}

// Two figures are put in one layer and the first is given a link. The second is there to show that
// the colour follows the link and not the layer.
TEST_F(Commands, ALinkDisplayColoursTheLinkedFiguresBlueWhileItIsOn)
{
    Battuta& measure = Measure(1, 1);
    measure.GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemiminima, 2));
    measure.GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemiminima, 4));
    Figura& linked = *measure.GetNested().front();
    linked.SetLink("page3.png");
    const Figura& plain = *measure.GetNested().back();
    wxVORozodFrame& other = Open();
    struct Case {
        int (*command)(bool);
        bool on;
        const char* sent;
        const char* prompt;
    };
    // Each "off" row follows the "on" row of the same command and relies on it: the prompt
    // expected there is the one still standing from the row before. Both commands switch off
    // through the same number, 221.
    for (const auto& [command, on, sent, prompt] :
         {Case{KeboMenu::SeeLink, true, "216 6 4", " SeeLink: Select Note or Rest"},
          Case{KeboMenu::SeeLink, false, "221 6 4", " SeeLink: Select Note or Rest"},
          Case{KeboMenu::EditLink, true, "219 6 4", " EditLink: Select Note or Rest"},
          Case{KeboMenu::EditLink, false, "221 6 4", " EditLink: Select Note or Rest"}}) {
        m_frame.GetCanvas().RunForUser([command = command, on = on] { command(on); });
        EXPECT_EQ(Describe(Pending(m_frame)), sent);
        EXPECT_EQ(Prompt(m_frame), prompt) << "switching off shows no prompt of its own";
        // The colour asked for is the one shown, so the display can be switched off again and the
        // figure returns to the ordinary colour.
        EXPECT_EQ(linked.GetShownColor(), on ? Color::Blue : kForeColor) << sent;
        EXPECT_EQ(plain.GetShownColor(), kForeColor) << sent;
    }
    EXPECT_EQ(Describe(Pending(other)), "0 0 0") << "the other view is left as it was";

    // The score itself shows its links, and sends nothing.
    for (const bool on : {true, false}) {
        // Marks the figures through the score itself, without any command, which is why the 221
        // sent last is still pending at the end.
        m_frame.GetCanvas().RunForUser([on] { CurWindow().GetScore().MarkLinkedFigures(on); });
        EXPECT_EQ(linked.GetShownColor(), on ? Color::Blue : kForeColor) << on;
        EXPECT_EQ(plain.GetShownColor(), kForeColor) << on;
    }
    EXPECT_EQ(Describe(Pending(m_frame)), "221 6 4");
}

// Switching a display on starts a selection and takes the marker off; switching it off selects
// nothing, so the marker has to stay where the user had it.
TEST_F(Commands, SwitchingALinkDisplayOffLeavesThePointerMarkerAsItWas)
{
    namespace K = KeboMenu;
    struct Case {
        int (*command)(bool);
        bool on;
        bool marked;
    };
    for (const auto& [command, on, marked] : {Case{K::SeeLink, false, true},
                                              {K::EditLink, false, true},
                                              {K::SeeLink, true, false},
                                              {K::EditLink, true, false}}) {
        m_frame.GetCanvas().RunForUser([&, command = command, on = on] {
            // Put on before each call, so a marker that is off afterwards was taken off by the
            // command.
            CurWindow().MarkerOn();
            command(on);
        });
        EXPECT_EQ(m_frame.GetCanvas().GetWindow()->IsMarkerOn(), marked) << on;
    }
}

// A page holds twenty symbols between two page buttons. Items count from 0: the orientation item,
// the button back, the symbols from item 2 on, and the button forward last.
TEST_F(Commands, GenericSymbolsComeInPagesOfTwenty)
{
    Fresh<DeclaredSymbols, FormattingRules> rules;
    rules.Declare(25);
    Choose(m_frame, 92);
    const Palette& palette = *FindPalette(GenericSymbols);
    // 20 symbols and the 3 other items, although 25 symbols are declared.
    EXPECT_EQ(palette.GetItemCount(), 23);
    Button(GenericSymbols, 22);
    Button(GenericSymbols, 22);
    // The page stops where its last symbol is the last one declared, so with 25 symbols it begins
    // at 5 and the second press forward changes nothing. Item 4 is the third symbol on the page, 5
    // + 2 = 7.
    EXPECT_EQ(Button(GenericSymbols, 4), "272 6 5 0=2 1=7");

    rules.Declare(3);
    // With 3 symbols the palette has 3 + 3 items and the page begins at 0 again, so item 4 now
    // stands for symbol 2. The reference to the palette taken earlier is read once more, which
    // needs the open palette to be filled anew and not replaced.
    Choose(m_frame, 110);
    EXPECT_EQ(palette.GetItemCount(), 6);
    EXPECT_EQ(Button(GenericSymbols, 4), "272 6 5 0=2 1=2");
}

// Uses 45 symbols in two alternating fonts, so a symbol's place can be told from its character and
// its font: the even ones have the first font, the odd ones the second, and the codes run on from
// that of "A".
TEST_F(Commands, TheGenericSymbolsPageBackAndShowEachSymbolInItsGroupsFont)
{
    Fresh<DeclaredSymbols, FormattingRules> rules;
    rules.symbols.Reset();
    rules.symbols.DeclareFont("\"first\"");
    rules.symbols.DeclareFont("\"second\"");
    for (int index = 0; index < 45; ++index) {
        rules.symbols.SetSymbolFont(index % 2 ? "\"second\"" : "\"first\"");
        rules.symbols.SetSymbolCode(65 + index);
        rules.symbols.NextSymbol();
    }
    // Called while the palette is closed, so there is no page to turn. The answer 0 says that the
    // click was not handled.
    EXPECT_EQ(GetPalette(GenericSymbols).items().back().click(), 0) << "a page button of a closed palette";
    Choose(m_frame, 92);
    const auto shown = [] {
        Palette& palette = *FindPalette(GenericSymbols);
        return std::pair(palette.GetItem(2).GetText(), palette.GetItem(2).GetFont());
    };
    EXPECT_EQ(shown(), std::pair(std::string("A"), FontSlot{5}));
    // Pages move by 20 and are held between 0 and 45 - 20 = 25. Forward goes 0, 20, 25 and stays;
    // back goes 5, 0 and stays. The short step at an end is why going back does not retrace the
    // same offsets.
    for (const auto& [button, offset] : {std::pair{22, 20}, {22, 25}, {22, 25}, {1, 5}, {1, 0}, {1, 0}, {22, 20}}) {
        Button(GenericSymbols, button);
        EXPECT_EQ(m_input.GenExpOffset, offset);
    }
    // At offset 20 the first symbol has the code 65 + 20 = 85, "U". Its index is even and so it
    // has the first font; the next one, index 21, has the second.
    EXPECT_EQ(shown(), std::pair(std::string("U"), FontSlot{5}));
    EXPECT_EQ(FindPalette(GenericSymbols)->GetItem(3).GetFont(), FontSlot{6});
    m_frame.GetCanvas().RunForUser([] { CurWindow().SendCommand({.Text = "kept"}); });
    // Offset 20 and the third symbol of the page give 22 in slot 1. Slot 0 is the automatic stems.
    EXPECT_EQ(Button(GenericSymbols, 4), "272 6 5 0=2 1=22 kept") << "a symbol has no text of its own";
    EXPECT_EQ(Prompt(m_frame), " Generic Expressions: Select Note");

    rules.Declare(15);
    Choose(m_frame, 92);
    // Choosing the item a second time opens the palette that the first choice closed, and so it is
    // built for the 15 symbols now declared.
    Choose(m_frame, 92);
    // With 15 symbols the button forward is item 17, the last of 18. There is nothing to turn to,
    // so the offset that was 20 before has to be 0 and not 15 - 20.
    Button(GenericSymbols, 17);
    EXPECT_EQ(m_input.GenExpOffset, 0) << "fewer than a page";
}

// Five buttons that switch a mode carry it as their label. After all palettes are closed and
// opened again, the finger style and the frame of the string numbers are back at their start,
// while the Roman or Arabic numbering and the kind of mute are kept.
TEST_F(Commands, SomeModesLastOnlyWhileTheirPaletteIsOpen)
{
    const auto labels = [] {
        return std::vector{FindPalette(Fingering)->GetItem(7).GetText(), FindPalette(Strings)->GetItem(3).GetText(),
                           FindPalette(Strings)->GetItem(9).GetText(), FindPalette(Strings)->GetItem(10).GetText(),
                           FindPalette(Mutes)->GetItem(1).GetText()};
    };
    Choose(m_frame, 60);
    EXPECT_THAT(labels(), ElementsAre("!R", " II.", "Rom", "!C", "Str"));
    Button(Fingering, 7);
    Button(Strings, 9);
    Button(Strings, 10);
    Button(Mutes, 1);
    // The Strings palette shows the change at once: item 3 goes from " II." to " 2." when item 9
    // switches the numbering. The label of item 9 is " Num" after a click and "Num" on a palette
    // newly built, so the two lists differ in that space.
    EXPECT_THAT(labels(), ElementsAre("R1", " 2.", " Num", "()", "Flt"));
    Choose(m_frame, 61);
    Choose(m_frame, 60);
    EXPECT_THAT(labels(), ElementsAre("!R", " 2.", "Num", "!C", "Flt"));
    // The two mute buttons stay the same, and the kind decides which command they send: 277 and
    // 274 for "Str", 276 and 273 for "Flt", 278 and 275 for "Txt". Item 1 goes round the three.
    EXPECT_EQ(Button(Mutes, 2), "276 6 5 0=2");
    EXPECT_EQ(Button(Mutes, 3), "273 6 5 0=2");
    Button(Mutes, 1);
    EXPECT_EQ(FindPalette(Mutes)->GetItem(1).GetText(), "Txt");
    EXPECT_EQ(Button(Mutes, 2), "278 6 5 0=2");
    EXPECT_EQ(Button(Mutes, 3), "275 6 5 0=2");
    Button(Mutes, 1);
    EXPECT_EQ(FindPalette(Mutes)->GetItem(1).GetText(), "Str");
}

// The getters do more than read: for the two modes that depend on an open palette they first put
// the mode back if that palette is closed.
TEST_F(Commands, ThePaletteModesAreAnsweredAndTheShortLivedOnesOnlyWhileTheirPaletteIsOpen)
{
    const auto modes = [] {
        return std::vector{KeboMenu::GetFingerKind(), KeboMenu::GetStringKind(), KeboMenu::GetStringRoman(),
                           KeboMenu::GetParenthesisMode()};
    };
    EXPECT_THAT(modes(), ElementsAre(0, 0, 1, 0));
    Choose(m_frame, 60);
    Button(Fingering, 7);
    Button(Fingering, 7);
    Button(Strings, 10);
    Button(Strings, 9);
    Button(Accidentals, 12);
    // Two presses bring the finger style to 2, one press puts a frame round the string numbers,
    // one turns Roman numbering off, and one turns the parenthesis on.
    EXPECT_THAT(modes(), ElementsAre(2, 1, 0, 1));

    // Left behind by a palette that has gone: taken back when asked.
    ClosePalette(Fingering);
    ClosePalette(Strings);
    // Set directly after the palettes were closed, so the state holds values that no open palette
    // accounts for. The numbering and the parenthesis are not of this kind and have to come
    // through unchanged.
    m_input.FingerKind = 1;
    Options().stringNumberFrame = NumberFrame::Circled1;
    // Has to come before the two checks below, because it is the asking that resets the stored
    // values.
    EXPECT_THAT(modes(), ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(m_input.FingerKind, 0);
    EXPECT_EQ(Options().stringNumberFrame, NumberFrame::Plain);
}

TEST(CommandGroups, AreAllOnFromTheStart)
{
    KeboMenu::InitCommandGroups();
    // The upper bound is included, so there is one group more than kCount. Group 0 is the one that
    // most of the palette buttons carry.
    for (int group = 0; group <= CommandGroups::kCount; ++group)
        EXPECT_EQ(CommandGroups::GetState(group), 2) << group;
    EXPECT_EQ(CommandGroups::GetState(CommandGroups::kNeverEnabled), 0);
}

// The answer and the number are separate results: a refused answer may still have written the
// digits it got through.
TEST(AskNumber, ReadsDigitsIntoASixteenBitNumberUpToTheFirstOtherCharacter)
{
    RecordedPrompts prompts;
    struct Case {
        const char* typed;
        std::size_t length;
        bool answer;
        int out;
    };
    // "1a" is refused but leaves 1 behind. 70000 is accepted and wraps to 70000 - 65536 = 4464, so
    // the caller gets no sign that it was too large. "12" with room for one character is refused
    // before anything is read, as is the empty answer, and the number keeps its old 99.
    for (const auto& [typed, length, answer, out] :
         {Case{"12", 2, true, 12}, Case{"1a", 2, false, 1}, Case{"70000", 6, true, 70000 % 65536},
          Case{"12", 1, false, 99}, Case{"", 2, false, 99}}) {
        prompts.texts = {typed};
        std::string buffer = "old";
        // Starts at a value that none of the typed texts yields, so a number that was not written
        // can be told from one that was.
        std::uint16_t number = 99;
        EXPECT_EQ(AskNumber("How many?", buffer, length, "Number", number), answer) << typed;
        EXPECT_EQ(number, out) << typed;
    }
    EXPECT_THAT(prompts.captions, testing::Each("Number"));
}

// Three commands that would need other parts are tried in a view of part 2. The lyrics give the
// message about the version and the other two the one about the lectern, so the order of the calls
// is also the order of the messages.
TEST_F(Commands, APartViewRefusesWhatConcernsOtherParts)
{
    EXPECT_EQ(Item(32), "41 6 3 1=1");
    wxVORozodFrame& part = Open(2);
    Choose(part, 27);
    Choose(part, 56);
    part.GetCanvas().RunForUser([] { PressPaletteButton(Brackets, 2); });
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Functionality not available on this lectern", "Sorry! Not Available in this version.",
                            "Functionality not available on this lectern"));
    EXPECT_EQ(Describe(Pending(part)), "0 0 0");
    EXPECT_EQ(Describe(Pending(m_frame)), "41 6 3 1=1");
}

TEST_F(Commands, MenuItemsOfMeasuresPartsLyricsAndPageBoxesArmTheirCommandInThisViewOnly)
{
    // Several items share a command and differ in an argument: 31 and 32 both send 41, and "1=1"
    // marks the form that goes by the previous measure. The same holds for 33 and 34.
    const std::tuple<int, const char*, const char*> kCases[] = {
        {31, "41 6 3", " Select next Measure"},
        {32, "41 6 3 1=1", " Select previous Measure"},
        {33, "74 6 2", " Select next Measure"},
        {34, "74 6 2 1=1", " Select previous Measure"},
        {36, "75 6 2", " Select Measure"},
        {35, "42 6 3", " Select a measure of the column"},
        {39, "43 6 3", " Select a measure of the column"},
        {37, "44 6 3", " Select a measure of the column"},
        {40, "295 6 2", " Select a measure of the column"},
        {38, "296 6 2", " Select a measure of the column"},
        {19, "8 6 1", " Delete Part: Select part"},
        {20, "9 6 1", " Copy Part: Select part"},
        {21, "10 6 1", " Paste Part: Select part"},
        {48, "14 6 1", " Hide Part: Select part"},
        {22, "15 6 1", " Splitting Part: Select part"},
        {25, "16 6 1", " Disjoining Part: Select part"},
        {26, "7 4 1", " Move Part: Select part"},
        {27, "53 6 1", " MoveLayer: Select part"},
        {50, "19 6 1", " View Layer: Select part"},
        {41, "11 6 0", " Cut Page Box: Select Box"},
        {42, "12 6 0", " Copy Page Box: Select Box"},
        {43, "13 6 0", " Paste Page Box: Select Box"},
        {56, "35 6 1", " New Lyric: Select part"},
        {57, "36 6 1", " Edit Lyric: Select part"},
        {58, "37 6 1", " Edit Lyric: Select part"},
        {59, "38 6 1", " New Lyric: Select part"},
        {menu::kDebugInsertion, "2 6 0", "Select Symbol or Call Insert Toolbar"},
        {menu::kDebugPositioning, "2 6 0", "Select Symbol"},
    };
    wxVORozodFrame& other = Open();
    for (const auto& [item, sent, prompt] : kCases) {
        // Switched on before each item, so finding the marker off shows that this item removed it.
        m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        EXPECT_EQ(Item(item), sent) << item;
        EXPECT_EQ(Prompt(m_frame), prompt) << item;
        EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn()) << item;
        // The second view never received a command and must still read as empty after every row.
        EXPECT_EQ(Describe(Pending(other)), "0 0 0") << item;
    }
    // A layer other than the first is set, to show that the page boxes do not take it along.
    m_input.CurLayer = 4;
    // The items arm the page boxes only in the print view; the commands themselves arm them wherever they are called.
    m_frame.GetCanvas().RunForUser([] { CurWindow().SendCommand({}); });
    // The view is not yet in print mode, so the items leave the cleared command as it is; item 45
    // further down brings the print view.
    EXPECT_EQ(Item(74), "0 0 0");
    EXPECT_EQ(Item(75), "0 0 0");
    for (int (*command)() : {KeboMenu::InsertPageText, KeboMenu::InsertPageImage}) {
        m_frame.GetCanvas().RunForUser([command] { command(); });
        EXPECT_EQ(Describe(Pending(m_frame)), command == KeboMenu::InsertPageText ? "50 6 0" : "51 3 0");
        // Cleared after each call, so the next string cannot be left over from this one.
        m_frame.GetCanvas().RunForUser([] { CurWindow().SendCommand({}); });
    }
    Choose(m_frame, 45);
    EXPECT_EQ(Item(74), "50 6 0");
    EXPECT_EQ(Prompt(m_frame), " Insert Text: Select Point  ");
    EXPECT_EQ(Item(75), "51 3 0");
    EXPECT_EQ(Prompt(m_frame), " Insert Image: Select Region  ");
}

// Splits the menu in two: commands on measures and page boxes work in a view of one part, commands
// on parts do not. The refused ones must give up before they change the prompt, the pending
// command or open a dialog.
TEST_F(Commands, InAPartViewTheMeasureAndPageBoxCommandsArmAndTheOthersAreRefusedBeforeTheyPrompt)
{
    wxVORozodFrame& part = Open(1);
    // The menu bar of a part view disables most of these items; their commands are what is asked here.
    const auto run = [&part](int item) { part.GetCanvas().RunForUser([item] { RunMenuCommand(item); }); };
    const std::pair<int, const char*> kArmed[] = {
        {31, "41 6 3"},  {32, "41 6 3 1=1"}, {33, "74 6 2"}, {34, "74 6 2 1=1"}, {36, "75 6 2"}, {35, "42 6 3"},
        {40, "295 6 2"}, {38, "296 6 2"},    {41, "11 6 0"}, {42, "12 6 0"},     {43, "13 6 0"}};
    // The marker goes off here as in the whole score, and the view of the whole score stays
    // untouched, even though it shows the same music.
    for (const auto& [item, sent] : kArmed) {
        part.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        run(item);
        EXPECT_EQ(Describe(Pending(part)), sent) << item;
        EXPECT_FALSE(part.GetCanvas().GetWindow()->IsMarkerOn()) << item;
        EXPECT_EQ(Describe(Pending(m_frame)), "0 0 0") << item;
    }
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());

    part.GetCanvas().RunForUser([] { CurWindow().SendCommand({}); });
    for (const int item : {39, 37, 19, 20, 21, 48, 22, 25, 26, 27, 23, 24, 49}) {
        part.GetTools().ShowModePrompt();
        const std::string before = Prompt(part);
        // Emptied for each item, so exactly one message per refused command is required, not one
        // in all.
        m_prompts.messages.clear();
        run(item);
        EXPECT_THAT(m_prompts.messages, ElementsAre("Functionality not available on this lectern")) << item;
        EXPECT_EQ(Describe(Pending(part)), "0 0 0") << item;
        EXPECT_EQ(Prompt(part), before) << item;
    }
    // Items 23 and 24 open a dialog to choose parts in the whole score. Here the refusal comes
    // first, so that dialog is never reached.
    EXPECT_THAT(m_dialogs.asked, testing::IsEmpty()) << "no parts are asked for";

    // A new part is asked for first, and refused only once it is named.
    m_prompts.messages.clear();
    m_dialogs.newPart.reset();
    run(18);
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty()) << "cancelled";
}

// Slot 1 holds the number of staves and the text the name, so "Oboe" with 3 staves gives "1=3
// Oboe". In a view of one part the dialog is answered as well, but the answer is then refused and
// nothing is armed.
TEST_F(Commands, ANewPartIsArmedWithItsNameAndStavesOnlyInTheWholeScore)
{
    m_dialogs.newPart = {"Oboe", 3};
    EXPECT_EQ(Item(18), "6 6 1 1=3 Oboe");
    EXPECT_EQ(Prompt(m_frame), " Add Score part");

    wxVORozodFrame& part = Open(1);
    part.GetCanvas().RunForUser([] { KeboMenu::NewPart(); });
    EXPECT_THAT(m_prompts.messages, ElementsAre("Functionality not available on this lectern"));
    EXPECT_EQ(Describe(Pending(part)), "0 0 0");

    m_dialogs.newPart.reset();
    // Brings back the prompt of the mode, which a cancelled dialog must then leave; without this
    // the " Add Score part" from above would still stand and prove nothing.
    m_frame.GetTools().ShowModePrompt();
    const std::string before = Prompt(m_frame);
    EXPECT_EQ(Item(18), "6 6 1 1=3 Oboe") << "a cancelled dialog leaves the pending command";
    EXPECT_EQ(Prompt(m_frame), before);
}

// Covers the commands that go to all views, those that stay in one view, and those that run at
// once without waiting for a click.
TEST_F(Commands, TheEditorsOwnItemsAndToolsArmOrRunTheirCommand)
{
    // Takes the place of the fixture's own score dialogs while this test runs, so the two dialogs
    // opened at the end are noted and answered as cancelled.
    Fresh<OpenedDialogs, ScoreDialogs> dialogs;
    wxVORozodFrame& other = Open();
    m_input.CurLayer = 4;
    m_input.StemMode = Side::Above;
    // An excerpt carries the layer in slot 0 and the stems in slot 3, as a beam does.
    EXPECT_EQ(Item(125), "52 3 0 0=4 3=1");
    EXPECT_EQ(Prompt(m_frame), " Score Excerpt: Select Area");
    EXPECT_EQ(Describe(Pending(other)), "52 3 0 0=4 3=1") << "an excerpt is armed in every view";

    // The two space tools carry the layer in slot 1 and have no slot for the stems, so the
    // direction set above does not appear.
    for (const auto& [tool, sent] : {std::pair{ToolId::MoreSpace, "171 5 2 1=4"}, {ToolId::LessSpace, "172 5 2 1=4"}}) {
        Press(m_frame, tool);
        EXPECT_EQ(Describe(Pending(m_frame)), sent);
        EXPECT_EQ(Describe(Pending(other)), "52 3 0 0=4 3=1") << "the space is this view's";
    }

    // Justification and transposition need no click: they run at once, and the prompt stays as it was.
    const std::string prompt = Prompt(m_frame);
    Choose(m_frame, 103);
    Choose(m_frame, 28);
    EXPECT_THAT(dialogs.opened, ElementsAre("justify", "transpose"));
    EXPECT_EQ(Prompt(m_frame), prompt);
    EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn());
}

TEST_F(Commands, TheFormatViewAndHelpItemsOpenWhatTheyName)
{
    struct Host : EditorHost {
        void PrintPages() override { opened.emplace_back("print"); }
        void SavePackage() override { opened.emplace_back("save"); }
        void ShowHelpContents() override { opened.emplace_back("help"); }
        std::vector<std::string> opened;
    };
    Fresh<Host, EditorHost> host;
    // Only the beaming and stem items write a prompt. For the others the null marks that the
    // prompt from before the choice is expected again.
    const struct {
        int item;
        const char* prompt;  ///< none where the prompt stays
    } kItems[] = {{105, " Beaming"}, {106, " Up/Down"}, {102, nullptr}, {46, nullptr},
                  {11, nullptr},     {10, nullptr},     {136, nullptr}};
    for (const auto& [item, prompt] : kItems) {
        m_frame.GetTools().ShowModePrompt();
        const std::string before = Prompt(m_frame);
        Choose(m_frame, item);
        EXPECT_EQ(Prompt(m_frame), prompt ? prompt : before) << item;
    }
    // The fake dialogs and the fake host each keep their own list. The first four items are found
    // here in the order of the table, and the last three in the host's list.
    EXPECT_THAT(m_dialogs.asked, ElementsAre("beaming", "stems", "check", "computer view"));
    EXPECT_THAT(host.opened, ElementsAre("print", "save", "help"));

    // The test compares with the value found and not with a fixed one, so it does not depend on
    // how the option starts.
    const bool shown = Options().showSpaces;
    Choose(m_frame, 115);
    EXPECT_EQ(Options().showSpaces, !shown) << "see Anchorages";
    Choose(m_frame, 137);
    EXPECT_THAT(m_prompts.captions, ElementsAre("About"));
}

TEST_F(Commands, TheFormatTogglesReachEveryFrameAndEachFontTableItemOpensItsFont)
{
    struct Tables : EditorDialogs {
        void EditFontDetails(FontSlot slot) override { slots.push_back(static_cast<int>(slot)); }
        std::vector<int> slots;
    };
    Fresh<Tables, EditorDialogs> tables;
    for (int item = 117; item <= 123; ++item)
        Choose(m_frame, item);
    // Seven items lead to seven font slots, but not in one run: after slots 0 and 1 comes 5, so an
    // item's slot cannot be had by subtracting a constant from its number.
    EXPECT_THAT(tables.slots, ElementsAre(0, 1, 5, 6, 7, 8, 9));

    wxVORozodFrame& other = Open(1);
    // Both options are common to all views. The check mark is therefore read in the frame where
    // the item was chosen and in the other one, and the options themselves are compared
    // afterwards.
    for (const int item : {menu::kSeeInvisible, menu::kAutoBeaming}) {
        const bool before = m_frame.GetMenus().IsChecked(item);
        Choose(m_frame, item);
        for (const wxVORozodFrame* frame : {&m_frame, &other})
            EXPECT_EQ(frame->GetMenus().IsChecked(item), !before) << item;
    }
    EXPECT_TRUE(other.GetCanvas().GetWindow()->NeedsLayout()) << "the invisible figures are shown in every view";
    EXPECT_EQ(Options().seeInvisibleFigures, m_frame.GetMenus().IsChecked(menu::kSeeInvisible));
    EXPECT_EQ(Options().AutoBeaming, m_frame.GetMenus().IsChecked(menu::kAutoBeaming));

    Choose(m_frame, 132);
    EXPECT_THAT(m_prompts.messages, ElementsAre("No .wav or .mp3 files associated with the REVARIZEVE object"));
}

// The dialog is asked for once, by the whole score; the view of part 2 gives its message and never
// gets that far.
TEST_F(Commands, OrchestrationIsOfTheWholeScore)
{
    Choose(m_frame, 131);
    Choose(Open(2), 131);
    EXPECT_THAT(m_dialogs.asked, ElementsAre("Midi Orchestration"));
    EXPECT_THAT(m_prompts.messages, ElementsAre("Functionality not available on this lectern"));
}

// Uses the real dialogs in place of the prepared ones, because the parent window of the mixer is
// what is checked.
TEST_F(Commands, TheMixerOfTheOrchestrationCommandBelongsOverTheScoreWindowAndTheMarkerGoesOff)
{
    // The program's main window is another one.
    auto* main = new wxFrame(nullptr, wxID_ANY, "partora");
    // With another window as the program's top window, a dialog that took the default parent would
    // end up over that one and not over the score.
    wxTheApp->SetTopWindow(main);
    {
        const ToolkitDialogs dialogs;
        OrchestrationMixer mixer;
        const Provide<OrchestrationEditor> installed(mixer);
        // Has to be set up before the item is chosen. The dialog opens during that call and waits
        // for an answer, which this function gives by pressing cancel.
        InNextDialog([this](const WindowDriver& window) {
            EXPECT_EQ(window.Title(), "Midi Orchestration");
            EXPECT_EQ(window.Window().GetParent(), &m_frame);
            window.Click("cancel");
        });
        m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        Choose(m_frame, 131);
        EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn());
    }
    // The application lets go of the frame before it is destroyed. Destroy puts off the deletion
    // of a frame until later, so Settle follows to let it happen inside this test.
    wxTheApp->SetTopWindow(nullptr);
    main->Destroy();
    Settle();
}

// The other view is given a command with a text first. It has to keep that through accepted,
// refused and cancelled answers alike.
TEST_F(Commands, AMetronomeMarkGoesToThisViewOnlyAndTheMarkerGoesOffWhateverTheAnswer)
{
    wxVORozodFrame& other = Open();
    KeboWindow& here = *m_frame.GetCanvas().GetWindow();
    other.GetCanvas().RunForUser([&other] { other.GetCanvas().GetWindow()->SendCommand({.Text = "kept"}); });
    struct Case {
        std::optional<std::string> answer;
        const char* sent;
        bool prompted;
    };
    // The digits split as note value, dot and number: "8160" is 8, 1 and 60, which gives 56 + 8 =
    // 64, a dot and 60. The last two rows send nothing, so they expect the "Grave" of the row
    // above them, and the order must stay.
    const Case kCases[] = {
        {"Vivo*9060", "98 6 2 0=59 2=60 Vivo", true},  // a digit past the note values gives the quarter
        {"Vivo*8160", "98 6 2 0=64 1=1 2=60 Vivo", true},
        {"Grave", "98 6 2 Grave", true},
        {"Lento*3x", "98 6 2 Grave", false},
        {std::nullopt, "98 6 2 Grave", false},
    };
    for (const Case& step : kCases) {
        m_frame.GetTools().ShowModePrompt();
        const std::string before = Prompt(m_frame);
        // Put on for every row, since the marker has to go off even when the answer is refused or
        // the dialog cancelled.
        m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        m_dialogs.text = step.answer;
        EXPECT_EQ(Item(77), step.sent) << step.answer.value_or("cancelled");
        EXPECT_EQ(Prompt(m_frame), step.prompted ? " Metronome: Select Measure" : before)
            << step.answer.value_or("cancelled");
        EXPECT_FALSE(here.IsMarkerOn()) << step.answer.value_or("cancelled");
        EXPECT_EQ(Describe(Pending(other)), "0 0 0 kept");
    }
}

// The prepared answers are used up in the order in which the buttons ask, so the two lists below
// have to match the rows of the table. When the choices have run out, the last question counts as
// cancelled.
TEST_F(Commands, TheRefrainsAskForTheirNumberTextOrJumpAndSendNothingWhenCancelled)
{
    wxVORozodFrame& other = Open();
    m_prompts.texts = {"3", "x", "al Coda", ""};
    // Places in the offered lists, counted from 0: 1 is "D.C. al Fine" for the first question and
    // 0 is "D.S." for the second.
    m_prompts.choices = {1, 0};
    struct Case {
        int button;
        const char* sent;  ///< in this view
        const char* prompt;
        bool allViews;
    };
    const Case kCases[] = {
        {1, "97 6 2 1=3", " Scansione: Select Measure", true},
        {1, "97 6 2 1=3", " Scansione: Select Measure", true},  // "x" is not a number
        {2, "92 6 2 al Coda", " Jump Text: Select Measure", false},
        {2, "92 6 2 al Coda", " Jump Text: Select Measure", false},  // nothing typed
        {4, "94 6 2 al Coda", " Segno: Select Measure", false},      // keeping the text of the jump
        {5, "95 6 2 al Coda", " Coda: Select Measure", false},
        {7, "92 6 2 D.C. al Fine", " Da Capo: Select Measure", false},
        {8, "92 6 2 D.S.", " Da Segno: Select Measure", false},
        {7, "92 6 2 D.S.", " Da Segno: Select Measure", false},  // the choice cancelled
    };
    for (const Case& step : kCases) {
        m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        EXPECT_EQ(Button(Refrains, step.button), step.sent) << step.button;
        EXPECT_EQ(Prompt(m_frame), step.prompt) << step.button;
        EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn()) << step.button;
        if (step.allViews) {
            // Compared for the numbering of measures alone. The jumps leave the other view as it
            // is, which the check after the loop makes sure of once for all of them.
            EXPECT_EQ(Describe(Pending(other)), step.sent) << step.button;
        }
    }
    EXPECT_EQ(Describe(Pending(other)), "97 6 2 1=3") << "the jumps go to this view only";
    EXPECT_EQ(m_input.TextReply, "D.S.") << "the jump chosen last, which the jump text offers next";
    EXPECT_THAT(m_prompts.captions,
                ElementsAre("Scansione", "Scansione", "Jump Text", "Jump Text", "Da Capo", "Da Segno", "Da Capo"));
    // The lists offered are of different length: Da Capo has two entries and Da Segno three, so a
    // place means different things in the two.
    EXPECT_THAT(m_prompts.offered,
                ElementsAre(ElementsAre("D.C.", "D.C. al Fine"), ElementsAre("D.S.", "D.S. al Fine", "D.S. al Coda"),
                            ElementsAre("D.C.", "D.C. al Fine")));

    // The buttons that ask before they send show glyphs of the palette font; the refrain change is of group 12.
    OpenPalette(Refrains);
    for (const auto& [item, glyph, group] : {std::tuple{3, ")", 12}, {7, "N", 0}, {8, "O", 0}}) {
        const partora::Button& button = FindPalette(Refrains)->GetItem(item);
        EXPECT_EQ(std::tuple(button.GetText(), button.GetFont(), button.GetGroup()),
                  std::tuple(std::string(glyph), FontSlot::Music2, group))
            << item;
    }
}

TEST_F(Commands, APartViewShowsItsOwnLayersAndNoHiddenParts)
{
    Fresh<OpenedDialogs, ScoreDialogs> dialogs;
    // Hides a part before the second view is opened; a refusal in the part view has to leave it
    // hidden, and the whole score then brings it back.
    m_score.parts.GetFirst()->shown = false;
    wxVORozodFrame& part = Open(2);
    part.GetCanvas().RunForUser([] { KeboMenu::ShowHiddenParts(); });
    EXPECT_FALSE(m_score.parts.GetFirst()->shown);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Functionality not available on this lectern"));
    Choose(m_frame, 49);
    EXPECT_TRUE(m_score.parts.GetFirst()->shown);

    Choose(part, 50);
    // Views of a part count from 1 and GetAt from 0, so Open(2) belongs to GetAt(1). The part is
    // known from the view, and the command runs without arming anything.
    EXPECT_THAT(dialogs.opened, ElementsAre("layers of " + m_score.parts.GetAt(1)->GetNome()));
    EXPECT_EQ(Prompt(part), " View Layer");
    EXPECT_EQ(Describe(Pending(part)), "0 0 0") << "the part is known without a click";
}

TEST_F(Commands, OnlyAPartViewCompressesTheEmptyMeasuresOfItsPart)
{
    // The second value tells how many measures are shown as one from measure 1 on. It is 1 when
    // nothing is compressed.
    const auto shownAsOne = [this] { return m_score.parts.GetFirst()->GetMeasures().ShownBattuta(1).second; };
    m_frame.GetCanvas().RunForUser([] { KeboMenu::CompressMeasures(true); });
    EXPECT_EQ(shownAsOne(), 1) << "the whole score is left as it is";
    wxVORozodFrame& part = Open(1);
    Choose(part, 54);
    // All eight empty measures are drawn as a single one. The next item has to bring the value
    // back to 1.
    EXPECT_EQ(shownAsOne(), 8);
    Choose(part, 55);
    EXPECT_EQ(shownAsOne(), 1);
}

/// Pages of a scanned score that note the commands and the metronome mark given to them.
struct NotedPages : BlankPages {
    // Eight pages without a picture are enough: the tests look at the calls the pages get and not
    // at what is drawn.
    NotedPages() : BlankPages(8) {}

    void FitToWindow() override { noted.emplace_back("fit"); }
    /// A command without a text is marked "-".
    void SetCommand(const EditCommand& command) override
    {
        // Marks a command that came without a text, so the list can also tell whether a text was
        // given where the text itself is empty.
        noted.push_back(command.HasText ? Describe(command) : Describe(command) + " -");
    }
    void SetMetronome(Kind beat, bool dotted, int perMinute) override
    {
        noted.push_back(Format("metronome %d %d %d", beat, dotted, perMinute));
    }

    std::vector<std::string> noted;
};

// A view of scanned pages has no notes to select, so the same commands use other numbers, prompts
// and levels here than in a score, and they are handed to the pages as they are sent.
TEST_F(Commands, AnImageViewTakesTheLinkSpaceAndMetronomeCommandsOfItsPages)
{
    auto owned = std::make_unique<NotedPages>();
    // Taken before the pointer is moved away, because the frame owns the pages afterwards. The
    // reference is good for as long as the frame keeps them.
    NotedPages& pages = *owned;
    wxVORozodFrame& frame = *OpenScoreFrame(std::move(owned), 0, "Pages");
    const auto run = [&frame](const std::function<void()>& action) {
        frame.GetCanvas().RunForUser(action);
        return Prompt(frame);
    };
    // A new view is fitted at its first paint.
    WaitFor([&] { return !frame.GetCanvas().GetWindow()->NeedsLayout(); });
    EXPECT_THAT(pages.noted, ElementsAre("fit"));
    pages.noted.clear();
    // Layer 4 is set to show that the space tools do not send it here: they give "171 6 4", where
    // a score gets "171 5 2 1=4".
    m_input.CurLayer = 4;
    EXPECT_EQ(run([] { KeboMenu::SeeLink(true); }), " SeeLink: Hit on Image");
    EXPECT_EQ(run([] { KeboMenu::EditLink(true); }), " EditLink: Select Image");
    run([] { KeboMenu::SeeLink(false); });
    run([] { KeboMenu::EditLink(false); });
    Press(frame, ToolId::MoreSpace);
    Press(frame, ToolId::LessSpace);
    m_dialogs.text = "Largo*3160";
    EXPECT_EQ(run([] { KeboMenu::Metronome(); }), " Metronome: Select Measure");
    run([] { KeboMenu::FitImageToWindow(); });
    // Called in the view of the score, which has no image to fit. The list below therefore ends
    // with a single "fit".
    m_frame.GetCanvas().RunForUser([] { KeboMenu::FitImageToWindow(); });
    // Both link displays switch off through 220, while 217 and 218 switch them on. The metronome
    // reaches the pages twice, first as a command and then as the mark itself: 59, dotted, 60. No
    // entry ends in "-", so all these commands brought a text, even if an empty one.
    EXPECT_THAT(pages.noted, ElementsAre("217 6 4", "218 6 4", "220 6 4", "220 6 4", "171 6 4", "172 6 4",
                                         "98 6 2 0=59 1=1 2=60 Largo", "metronome 59 1 60", "fit"));
}

// Both texts share the dialog and differ in how it opens and in the command sent. Slot 0 is set
// for a text above, slot 1 for a hidden one.
TEST_F(Commands, GenericTextsGoAboveAndAnnotationsBelowToEveryView)
{
    wxVORozodFrame& other = Open();
    m_dialogs.figureText = "dolce";
    for (wxVORozodFrame* frame : {&m_frame, &other})
        frame->GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
    EXPECT_EQ(Item(73), "214 6 4 0=1 dolce");
    for (wxVORozodFrame* frame : {&m_frame, &other})
        EXPECT_FALSE(frame->GetCanvas().GetWindow()->IsMarkerOn()) << "the marker goes off in every view";
    EXPECT_EQ(Prompt(m_frame), " Generic Text: Select Note or Rest");
    EXPECT_EQ(Describe(Pending(other)), "214 6 4 0=1 dolce");
    EXPECT_EQ(Item(72), "215 6 4 dolce");
    EXPECT_EQ(Prompt(m_frame), " Annotation: Select Note or Rest");
    // The list holds one entry per accepted dialog: true for the generic text, false for the
    // annotation.
    EXPECT_EQ(m_dialogs.textModes, (std::vector<bool>{true, false})) << "only a generic text may be hidden";

    // Drawn below and hidden, the reply cut to thirty characters; a cancelled dialog sends nothing.
    m_dialogs.flipText = true;
    m_dialogs.figureText = std::string(40, 'p');
    // The forty characters are cut to thirty. With the flags turned round, a generic text goes
    // from above to below and hidden, so slot 0 drops out and slot 1 appears.
    EXPECT_EQ(Item(73), "214 6 4 1=1 " + std::string(30, 'p'));
    EXPECT_EQ(Item(72), "215 6 4 0=1 1=1 " + std::string(30, 'p'));
    m_dialogs.figureText.reset();
    EXPECT_EQ(Item(73), "215 6 4 0=1 1=1 " + std::string(30, 'p'));
    EXPECT_EQ(Describe(Pending(other)), "215 6 4 0=1 1=1 " + std::string(30, 'p'));
}

// The two traces are kept in different places, one in the options and one in the current view, so
// each item has to switch off the other's state as well as turn its own round.
TEST_F(Commands, TheTwoRuleTracesExcludeEachOther)
{
    const auto traces = [] {
        return std::pair(Options().RuskaInsertionDebug, CurView().RuskaDebugMode == RuskaDebugMode::Armed);
    };
    Options().RuskaInsertionDebug = false;
    // Starts with positioning on, so the first choice has something to end. The pairs below read
    // insertion first and positioning second.
    CurView().RuskaDebugMode = RuskaDebugMode::Armed;
    Choose(m_frame, menu::kDebugInsertion);
    EXPECT_EQ(traces(), std::pair(true, false)) << "tracing insertion ends the positioning trace";
    Choose(m_frame, menu::kDebugPositioning);
    EXPECT_EQ(traces(), std::pair(false, true)) << "and the other way round";
    Choose(m_frame, menu::kDebugPositioning);
    EXPECT_EQ(traces(), std::pair(false, false));
    Choose(m_frame, menu::kDebugInsertion);
    Choose(m_frame, menu::kDebugInsertion);
    EXPECT_EQ(traces(), std::pair(false, false)) << "each item switches its trace back off";
}

// The value returned tells the caller that the item was dealt with. It has to be 1 for a cancelled
// or refused command too, and with no answers prepared in this test the commands that ask are of
// that kind.
TEST_F(Commands, EveryCommandFunctionAnswersThatItHandledItsItem)
{
    namespace K = KeboMenu;
    for (int (*command)() : {K::NextLayer,         K::CycleChordMode,
                             K::NewPart,           K::JoinParts,
                             K::MergeParts,        K::ShowHiddenParts,
                             K::ViewLayer,         K::NewLyric,
                             K::EditLyric,         K::HideLyric,
                             K::SelectLyric,       K::CycleStemMode,
                             K::TimeSignature,     K::KeySignature,
                             K::Dynamics,          K::FretBoards,
                             K::GenericRest,       K::RepeatMeasure,
                             K::Tuplets,           K::Tremolo,
                             K::Suddivisione,      K::PartName,
                             K::CycleMuteKind,     K::Orchestration,
                             K::Metronome,         K::CreateRefrainsMenu,
                             K::Scansione,         K::JumpText,
                             K::ChangeRefrain,     K::DaCapo,
                             K::DaSegno,           K::GenericText,
                             K::Annotation,        K::InsertPageText,
                             K::InsertPageImage,   K::FitImageToWindow,
                             K::Transposition,     NotAvailableInVersion,
                             NotAvailableOnLectern}) {
        // Starts at 0, so the 1 checked below can come only from the command.
        int answer = 0;
        m_frame.GetCanvas().RunForUser([&] { answer = command(); });
        EXPECT_EQ(answer, 1);
    }
    // The commands that take a switch are called with false, the case in which the link displays
    // start no selection.
    for (int (*command)(bool) : {K::SeeLink, K::EditLink, K::CompressMeasures}) {
        int answer = 0;
        m_frame.GetCanvas().RunForUser([&] { answer = command(false); });
        EXPECT_EQ(answer, 1);
    }
}

// Another canvas is made the current one on purpose before each command. A command that replaces
// or reads the whole score has to bring the window's own image back, or what follows would be
// drawn into the wrong one.
TEST_F(Commands, ANewScoreALoadAndTheMidiFilesAreDrawnInTheCurrentWindowAgain)
{
    Canvas elsewhere{8, 8};
    for (const Cmd id : {Cmd::NewScore, Cmd::Load, Cmd::ImportMidi, Cmd::ExportMidi}) {
        bool current = false;
        m_frame.GetCanvas().RunForUser([&] {
            Screen().GSelectWindow(&elsewhere);
            SendImmediate(id);
            // Read inside the call, while this view is still the current one. There must be no
            // other window selected, and the canvas has to be the very image of the window, so the
            // addresses are compared.
            current = !Screen().GetOtherWindow() && CurView().CurCanvas == &CurView().CurWindow->GetClientImage();
        });
        EXPECT_TRUE(current) << static_cast<int>(id);
    }
}

// Merging takes two parts and joining up to three, and that number goes to the dialog along with
// the title. The parts chosen are sent as places counted from 0.
TEST_F(Commands, JoiningAndMergingAskForAsManyPartsAsTheyTake)
{
    Choose(m_frame, 23);
    EXPECT_EQ(m_score.parts.GetCount(), 2) << "nothing chosen, nothing merged";
    EXPECT_EQ(Prompt(m_frame), " Merging Part: Select parts") << "and the prompt stays";
    // The answer stays in place for both commands, so joining gets the same two places as merging.
    m_dialogs.chosen = {0, 1};
    m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
    Choose(m_frame, 23);
    EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn());
    // Places 0 and 1. The first is in slot 0 and is not printed because it is 0.
    EXPECT_EQ(Describe(Pending(m_frame)), "18 0 0 1=1") << "the two parts chosen";
    Choose(m_frame, 24);
    EXPECT_EQ(Prompt(m_frame), " Editing");
    // The slot of the third part is filled with -1, since 0 would mean the first part.
    EXPECT_EQ(Describe(Pending(m_frame)), "17 0 0 1=1 2=-1") << "no third part";
    EXPECT_THAT(m_dialogs.asked, ElementsAre("Merging Parts - Selection 2", "Merging Parts - Selection 2",
                                             "Joining Parts - Selection 3"));
    ASSERT_EQ(m_score.parts.GetCount(), 1) << "two parts are enough to join";
    // Joining keeps the staves of both parts, so the one part left has two.
    EXPECT_EQ(m_score.parts.GetFirst()->GetNumPentagrammi(), 2);
}

/// A button's face: its characters and their font, or none for a drawn face.
struct Face {
    std::string text;
    // The initial value is needed twice over: it marks a face that is drawn, and it lets kDrawn
    // below be a constant without an initialiser of its own.
    FontSlot font = FontSlot::None;
};

/// Characters of the palette font, by their codes.
Face G(std::initializer_list<int> codes)
{
    // Codes above 127 do not fit a signed char and are stored as the byte of the same bits. The
    // faces are compared byte by byte, so this does no harm as long as the palette stores them the
    // same way.
    std::string text;
    for (const int code : codes)
        text += static_cast<char>(code);
    return {text, FontSlot::Music2};
}
Face G(int code)
{
    return G({code});
}
Face G(const char* text)
{
    return {text, FontSlot::Music2};
}
Face T(const char* text)
{
    return {text, FontSlot::Text};
}
// An empty text and no font. A row with this face checks only that the button has no characters;
// what it draws is checked by the test of the drawn faces.
const Face kDrawn;

// All stands for a command that reaches every open view, Cur for one that stays in the view where
// the button was pressed.
enum class Scope { All, Cur };
enum class Marker { On, Off };

// One row is all that a press should show and do: the button's face and group, the prompt, the
// command as Describe writes it, the views it goes to, and the state of the marker afterwards. The
// item counts from 1, because item 0 turns the palette.
struct ButtonRow {
    PaletteId palette;
    int item;
    Face face;
    int group;
    const char* prompt;
    const char* sent;
    Scope scope;
    // Off unless a row says otherwise. The rows that say On are the notes and the rests that take
    // a place on the staff.
    Marker after = Marker::Off;
};

using enum Scope;
using enum Marker;

// Layer 3, stems up, head 18, dotted lines, chords automatic; fingering style 2; the numbers typed are 4. Each view
// held a command with the text "kept", which a command without a text of its own leaves.
// clang-format off
const ButtonRow kButtonRows[] = {
    {Notes, 1, G(184), 0, " Breve: Select Note position", "99 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 2, G("w"), 0, " Whole note: Select Note position", "100 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 3, G("h"), 0, " Half note: Select Note position", "101 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 4, G("q"), 0, " Quarter note: Select Note position", "102 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 5, G("e"), 0, " 8th note: Select Note position", "103 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 6, G("x"), 0, " 16th note: Select Note position", "104 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 7, G("d"), 0, " 32th note: Select Note position", "105 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 8, G("r"), 0, " 64th note: Select Note position", "106 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 9, G(185), 0, " 128th note: Select Note position", "107 5 2 1=3 2=1 3=2 8=18", All, On},
    {Notes, 10, T("Anch"), 0, " Anchorage: Select position", "119 5 2 1=3 kept", All},

    {Rests, 1, G("0"), 0, " Four Measures: Select Rest position", "108 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 2, G("/"), 0, " Two Measures: Select Rest position", "109 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 3, G(140), 0, " Whole Rest: Select Rest position", "110 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 4, G(222), 0, " Half Rest: Select Rest position", "111 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 5, G(215), 0, " Quarter Rest: Select Rest position", "112 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 6, G(132), 0, " 8th Rest: Select Rest position", "113 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 7, G(137), 0, " 16th Rest: Select Rest position", "114 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 8, G(249), 0, " 32nd Rest: Select Rest position", "115 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 9, G(147), 0, " 64th Rest: Select Rest position", "116 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 10, G("K"), 0, " 128th Rest: Select Rest position", "117 5 2 1=3 2=1 3=2 kept", All, On},
    {Rests, 11, G("L"), 0, " Generic Rest: Select position", "118 5 2 1=1 7=4 4", All},
    {Rests, 12, G("U"), 18, " Fermata Med: Select Note or Rest", "177 6 4 0=1 kept", All},
    {Rests, 13, G(173), 18, " Fermata Long: Select Note or Rest", "178 6 4 0=1 kept", Cur},
    {Rests, 14, G(175), 18, " Fermata Short: Select Note or Rest", "179 6 4 0=1 kept", Cur},

    {Accidentals, 1, G(177), 0, " Sharp1Q: Select Note or Ornament", "231 6 6 0=1 kept", All},
    {Accidentals, 2, G("#"), 0, " Sharp: Select Note or Ornament", "230 6 6 0=1 kept", All},
    {Accidentals, 3, G(178), 0, " Sharp3Q: Select Note or Ornament", "232 6 6 0=1 kept", All},
    {Accidentals, 4, G(200), 0, " Flat1Q: Select Note or Ornament", "234 6 6 0=1 kept", All},
    {Accidentals, 5, G("b"), 0, " Flat: Select Note or Ornament", "233 6 6 0=1 kept", All},
    {Accidentals, 6, G(201), 0, " Flat3Q: Select Note or Ornament", "235 6 6 0=1 kept", All},
    {Accidentals, 7, G("n"), 0, " Natural: Select Note or Ornament", "236 6 6 0=1 kept", All},
    {Accidentals, 8, G(154), 0, " Double Sharp: Select Note or Ornament", "239 6 6 0=1 kept", All},
    {Accidentals, 9, G(167), 0, " Double Flat: Select Note or Ornament", "240 6 6 0=1 kept", All},
    {Accidentals, 10, G("s"), 0, " Natural1q: Select Note or Ornament", "237 6 6 0=1 kept", Cur},
    {Accidentals, 11, G("t"), 0, " Natural3q: Select Note or Ornament", "238 6 6 0=1 kept", Cur},

    {Augmentations, 1, G("Q ."), 0, " 1 Dot: Select Note or Rest", "174 6 4 kept", All},
    {Augmentations, 2, G("Q . ."), 0, " 2 Dots: Select Note or Rest", "175 6 4 kept", All},
    {Augmentations, 3, G("Q . . ."), 0, " 3 Dots: Select Note or Rest", "176 6 4 kept", All},
    {Augmentations, 4, G("*"), 0, " Tie up: Select Note", "55 6 4 0=3 3=1 kept", All},

    {SmallNotes, 1, kDrawn, 0, " Note->Small Note: Select Note", "255 6 4 kept", All},
    {SmallNotes, 2, kDrawn, 0, " Small Note->Note: Select small Note", "256 6 4 0=1 kept", All},
    {SmallNotes, 3, kDrawn, 0, " 8th Note->Acciaccatura: Select Note", "257 6 5 kept", All},

    {Beaming, 1, kDrawn, 0, " Notes->Beamed Notes: Select a set of consecutive figures", "78 3 0 0=3 3=1 kept", All},
    {Beaming, 2, kDrawn, 0, " Beamed Notes->Notes: Select a Beam", "79 6 7 kept", All},
    {Beaming, 3, G("$"), 0, " Tuplets: Select Figures", "60 4 4 0=3 1=4 3=1 kept", All},

    {Repeats, 1, G("y"), 0, " Time Repeat: Select Figure position", "120 5 3 1=1 kept", All},
    {Repeats, 2, G("|"), 0, " Repeat Half Measure: Select Figure position", "122 5 3 1=1 kept", All},
    {Repeats, 3, G(160), 0, " Single Rep.: Select Measure", "90 6 3 kept", Cur},
    {Repeats, 4, G("z"), 0, " Repeat Measure: Select a Measure", "121 5 3 1=1 7=4 4", Cur},
    {Repeats, 5, G(":"), 19, " Suddivisione Nota: Select Note", "258 6 5 0=4 kept", All},

    {Clefs, 1, kDrawn, 0, " Clef Treble: Select Measure", "123 6 2 1=3 kept", All},
    {Clefs, 2, kDrawn, 0, " Clef Bass: Select Measure", "126 6 2 1=3 kept", All},
    {Clefs, 3, kDrawn, 0, " Clef Baritone: Select Measure", "130 6 2 1=3 kept", All},
    {Clefs, 4, kDrawn, 0, " Clef Tenor: Select Measure", "131 6 2 1=3 kept", All},
    {Clefs, 5, kDrawn, 0, " Clef Tenor 8up: Select Measure", "132 6 2 1=3 kept", Cur},
    {Clefs, 6, kDrawn, 0, " Clef Alto: Select Measure", "133 6 2 1=3 kept", All},
    {Clefs, 7, kDrawn, 0, " MezzoSoprano: Select Measure", "134 6 2 1=3 kept", All},
    {Clefs, 8, kDrawn, 0, " Soprano: Select Measure", "135 6 2 1=3 kept", All},
    {Clefs, 9, kDrawn, 0, " Clef Treble 8va: Select Measure", "124 6 2 1=3 kept", Cur},
    {Clefs, 10, kDrawn, 0, " Clef Treble 8vb: Select Measure", "125 6 2 1=3 kept", Cur},
    {Clefs, 11, kDrawn, 0, " Clef Bass 8vb: Select Measure", "127 6 2 1=3 kept", All},
    {Clefs, 12, kDrawn, 0, " Clef Bass 8va: Select Measure", "128 6 2 1=3 kept", Cur},
    {Clefs, 13, kDrawn, 0, " Clef Tablature: Select Measure", "138 6 2 1=3 kept", Cur},
    {Clefs, 14, kDrawn, 0, " Clef Percussion Box: Select Measure", "136 6 2 1=3 kept", Cur},
    {Clefs, 15, kDrawn, 0, " Clef Percus 2 Lines: Select Measure", "137 6 2 1=3 kept", Cur},
    {Clefs, 16, kDrawn, 0, " Clef Empty: Select Measure", "139 6 2 1=3 kept", Cur},
    {Clefs, 17, kDrawn, 0, " Clef Basso Old: Select Measure", "129 6 2 1=3 kept", Cur},

    {Barlines, 1, G(159), 0, " Single: Select Measure", "82 6 3 0=2 kept", Cur},
    {Barlines, 2, G(145), 0, " Double: Select Measure", "83 6 3 kept", All},
    {Barlines, 3, G(139), 0, " Final Barline: Select Measure", "87 6 3 kept", All},
    {Barlines, 4, G(236), 0, " Start Rit.: Select Measure", "84 6 3 kept", All},
    {Barlines, 5, G(130), 0, " End Ref.: Select Measure", "85 6 3 kept", All},
    {Barlines, 6, G(220), 0, " Start-End Ref.: Select Measure", "86 6 3 kept", All},
    {Barlines, 7, G(164), 0, " Invisible Barline: Select Measure", "88 6 3 kept", Cur},

    {Brackets, 1, T(" Nam"), 0, " Part name: Select the part", "71 6 1 4", Cur},
    {Brackets, 2, G(194), 0, " Brace Bracket: Select Parts", "4 4 1 kept", All},
    {Brackets, 3, G(190), 0, " Square Bracket: Select parts", "5 4 1 kept", All},

    {Horizontals, 1, G("{"), 8, " Slur: Select Notes", "54 4 4 0=3 3=1 4=1 7=2", All},
    {Horizontals, 2, G(193), 9, " Crescendo: Select Figures", "56 4 4 0=3 3=1 4=1 7=2", All},
    {Horizontals, 3, G(195), 9, " Diminuendo: Select Figures", "57 4 4 0=3 3=1 4=1 7=2", All},
    {Horizontals, 4, T("8va"), 10, " Change 8va: Select Figures", "62 4 4 0=3 3=1 kept", All},
    {Horizontals, 5, T("8ba"), 10, " Change 8ba: Select Figures", "63 4 4 0=3 3=1 kept", All},
    {Horizontals, 6, T("15ma"), 10, " Change 15ma: Select Figures", "64 4 4 0=3 3=1 kept", All},
    {Horizontals, 7, T("15ba"), 10, " Change 15ba: Select Figures", "65 4 4 0=3 3=1 kept", All},
    {Horizontals, 8, G("'"), 11, " Arrow: Select Figures", "58 4 4 0=3 3=1 4=1 kept", All},
    {Horizontals, 9, G(212), 11, " Wave: Select Figures", "59 4 4 0=3 3=1 4=1 kept", All},
    {Horizontals, 10, T("Bend"), 12, " Bend: Select Figures", "68 4 4 0=3 3=1 4=1 7=2", All},

    {Expressions, 1, kDrawn, 0, " Staccato: Select Note", "271 6 5 0=1 kept", All},
    {Expressions, 2, kDrawn, 0, " Accent: Select Note", "268 6 5 0=1 kept", All},
    {Expressions, 3, kDrawn, 0, " Martellato: Select Note", "269 6 5 0=1 kept", All},
    {Expressions, 4, kDrawn, 0, " Sforzato: Select Note", "267 6 5 0=1 kept", All},
    {Expressions, 5, kDrawn, 0, " Tenuto: Select Note", "265 6 5 0=1 kept", All},
    {Expressions, 6, kDrawn, 0, " Martellato dolce: Select Note", "270 6 5 0=1 kept", All},
    {Expressions, 7, kDrawn, 0, " Punto allungato: Select Note", "266 6 5 0=1 kept", All},

    {Ornaments, 1, G(235), 0, " Trill: Select Note", "242 6 5 0=1 kept", All},
    {Ornaments, 2, G({235, 230}), 0, " Trill-: Select Figures", "67 4 4 0=3 3=1 4=1 kept", All},
    {Ornaments, 3, kDrawn, 0, " Gruppetto Sup: Select Note", "245 6 5 0=1 kept", All},
    {Ornaments, 4, kDrawn, 0, " Gruppetto Inf: Select Note", "249 6 5 0=1 kept", All},
    {Ornaments, 5, kDrawn, 0, " Gruppetto Sup: Select Note", "247 6 5 0=1 kept", Cur},
    {Ornaments, 6, kDrawn, 0, " Gruppetto Sup: Select Note", "248 6 5 0=1 kept", Cur},
    {Ornaments, 9, kDrawn, 0, " Mordente Sup: Select Note", "251 6 5 0=1 kept", All},
    {Ornaments, 10, kDrawn, 0, " Mordente Inf: Select Note", "253 6 5 0=1 kept", All},
    {Ornaments, 11, kDrawn, 0, " Mordente Doppio Sup: Select Note", "252 6 5 0=1 kept", All},
    {Ornaments, 12, kDrawn, 0, " Mordente Doppio Inf: Select Note", "254 6 5 0=1 kept", All},
    {Ornaments, 13, kDrawn, 0, " Tremolo: Select Note", "241 6 5 0=4 kept", All},
    {Ornaments, 14, kDrawn, 0, " Glissato: Select Note", "243 6 5 0=1 kept", All},
    {Ornaments, 15, kDrawn, 0, " Gliss-wave: Select Note", "244 6 5 0=1 kept", Cur},
    {Ornaments, 16, G("-"), 0, " Arpeggio: Select Chord", "285 6 5 kept", All},
    {Ornaments, 17, G("o"), 0, " Arpeggio Up: Select Chord", "286 6 5 kept", Cur},
    {Ornaments, 18, G("p"), 0, " Arpeggio Down: Select Chord", "287 6 5 kept", Cur},

    {Fingering, 1, T(" 0"), 0, " 0: Select Note", "259 6 6 0=1 1=2 kept", Cur},
    {Fingering, 2, T(" 1"), 0, " Finger 1: Select Note", "260 6 6 0=1 1=2 kept", All},
    {Fingering, 3, T(" 2"), 0, " Finger 2: Select Note", "261 6 6 0=1 1=2 kept", All},
    {Fingering, 4, T(" 3"), 0, " Finger 3: Select Note", "262 6 6 0=1 1=2 kept", All},
    {Fingering, 5, T(" 4"), 0, " Finger 4: Select Note", "263 6 6 0=1 1=2 kept", All},
    {Fingering, 6, T(" 5"), 0, " Finger 5: Select Note", "264 6 6 0=1 1=2 kept", All},

    {Mutes, 2, T("Con"), 0, " Mute On: Select Note", "277 6 5 0=1 kept", All},
    {Mutes, 3, T("Via"), 0, " Mute OFF: Select Note", "274 6 5 0=1 kept", All},

    {Harmonics, 1, G(202), 0, " Harmonics Strings: Select Note", "279 6 5 0=1 kept", All},
    {Harmonics, 2, G(203), 0, " Harmonics Brass: Select Note", "280 6 5 0=1 kept", All},

    {BreathGlass, 1, G(","), 22, " Take Breath: Select Space", "284 6 0 kept", All},
    {BreathGlass, 2, G(255), 23, " Glasses:Select Note or Rest or Space", "180 6 4 0=1 kept", All},

    {Strings, 1, T(" 0."), 0, " String0: Select Note", "222 6 5 0=1 kept", All},
    {Strings, 2, T(" I."), 0, " String1: Select Note", "223 6 5 0=1 kept", All},
    {Strings, 3, T(" II."), 0, " String2: Select Note", "224 6 5 0=1 kept", All},
    {Strings, 4, T(" III."), 0, " String3: Select Note", "225 6 5 0=1 kept", All},
    {Strings, 5, T(" IV."), 0, " String4: Select Note", "226 6 5 0=1 kept", All},
    {Strings, 6, T(" V."), 0, " String5: Select Note", "227 6 5 0=1 kept", All},
    {Strings, 7, T(" VI."), 0, " String6: Select Note", "228 6 5 0=1 kept", Cur},
    {Strings, 8, T(" VII."), 0, " String7: Select Note", "229 6 5 0=1 kept", Cur},

    {Pedals, 1, G(238), 26, " PedalUp: Select Note or Rest", "181 6 4 0=1 kept", Cur},
    {Pedals, 2, G(237), 27, " PedalDown: Select Note or Rest", "182 6 4 0=1 kept", Cur},
    {Pedals, 3, T("Ped"), 26, " Ped-*: Select Figures", "69 4 4 0=3 3=1 4=1 kept", All},

    {Violin, 1, G(252), 0, " ArcoGiu: Select Note", "293 6 5 0=1 kept", All},
    {Violin, 2, G(253), 0, " ArcoSu: Select Note", "292 6 5 0=1 kept", All},
    {Violin, 3, T(" Arc"), 0, " Arco: Select Note", "281 6 5 0=1 kept", All},
    {Violin, 4, T(" Pizz."), 0, " Pizzicato: Select Note", "282 6 5 0=1 kept", All},
    {Violin, 5, G(251), 0, " Punta: Select Note", "288 6 5 0=1 kept", All},
    {Violin, 6, G(250), 0, " Tallone: Select Note", "289 6 5 0=1 kept", All},
    {Violin, 7, T(" Pont."), 0, " Ponticello: Select Note", "291 6 5 0=1 kept", All},
    {Violin, 8, T(" Tast."), 0, " Tastiera: Select Note", "290 6 5 0=1 kept", All},

    {Refrains, 1, T(" | | | |"), 0, " Scansione: Select Measure", "97 6 2 1=4 kept", All},
    {Refrains, 2, T("Jmp"), 0, " Jump Text: Select Measure", "92 6 2 4", Cur},
    {Refrains, 4, G("%"), 0, " Segno: Select Measure", "94 6 2 kept", Cur},
    {Refrains, 5, G("f"), 0, " Coda: Select Measure", "95 6 2 kept", Cur},
    {Refrains, 6, G("Y"), 0, " Fine: Select Measure", "92 6 2 Fine", Cur},
};
// clang-format on

TEST_F(Commands, EveryPaletteButtonShowsItsFacePromptsAndSendsItsCommandToItsViews)
{
    // The second view shows the scope of a command: it gets the same string, or keeps the one it
    // was given before the press.
    wxVORozodFrame& other = Open();
    KeboWindow& here = *m_frame.GetCanvas().GetWindow();
    KeboWindow& there = *other.GetCanvas().GetWindow();
    // The palettes have to be open, both to read the faces and to keep the finger style at 2.
    m_frame.GetCanvas().RunForUser([] { OpenAllPalettes(); });
    for (const ButtonRow& row : kButtonRows) {
        const std::string name = Format("palette %d item %d", static_cast<int>(row.palette), row.item);
        // The input state is set anew for every row, because some buttons change it. A tuplet, for
        // example, leaves the stems automatic, and the next row would then read 2 where 1 is
        // expected.
        m_input.CurLayer = 3;
        m_input.StemMode = Side::Above;
        m_input.HeadKind = 18;
        m_input.LineStyle = LineStyle::Dotted;
        m_input.FingerKind = 2;
        m_dialogs.tuplet = {.number = 4, .above = true, .drawLine = false};
        // Given to every row, though few buttons ask. Assigning replaces what was not used, so no
        // answer is left over for a later row.
        m_prompts.texts = {"4"};
        m_frame.GetTools().ShowModePrompt();
        // Each marker shows the opposite of what the button leaves.
        const auto reset = [&row](KeboWindow& window) {
            // Sends a command that is nothing but a text. A button without a text of its own
            // leaves "kept" in the result, and a view that the button does not reach still reads
            // "0 0 0 kept".
            window.SendCommand({.Text = "kept"});
            if (row.after == On)
                window.MarkerOff();
            else
                window.MarkerOn();
        };
        other.GetCanvas().RunForUser([&] { reset(there); });
        m_frame.GetCanvas().RunForUser([&] { reset(here); });

        const partora::Button& button = FindPalette(row.palette)->GetItem(row.item);
        EXPECT_EQ(button.GetText(), row.face.text) << name;
        EXPECT_EQ(button.GetFont(), row.face.font) << name;
        EXPECT_EQ(button.GetGroup(), row.group) << name;
        EXPECT_EQ(Button(row.palette, row.item), row.sent) << name;
        EXPECT_EQ(Prompt(m_frame), row.prompt) << name;
        EXPECT_EQ(Describe(Pending(other)), row.scope == All ? row.sent : "0 0 0 kept") << name;
        EXPECT_EQ(here.IsMarkerOn(), row.after == On) << name;
        // A command for one view must leave the other's marker alone, and that marker was set to
        // the opposite of what the button leaves. For Rests 13, which is Cur and Off, both markers
        // start on; the first goes off and the second stays on.
        EXPECT_EQ(there.IsMarkerOn(), row.scope == All ? row.after == On : row.after == Off) << name;
    }
}

// A command without a text leaves the text of the one before it, while a command that brings an
// empty text removes it. In the table the first kind ends in "kept" and the second, such as the
// page text with "50 6 0", ends after its numbers.
TEST_F(Commands, MenuItemsAndToolsWithoutATextKeepTheOnePendingAndTheOthersBringTheirOwn)
{
    // These helpers return the action instead of running it, since each one has to wait until the
    // loop has put "kept" in place.
    const auto call = [this](int (*command)()) {
        return [this, command] { m_frame.GetCanvas().RunForUser([command] { command(); }); };
    };
    const auto link = [this](int (*command)(bool), bool on) {
        return [this, command, on] { m_frame.GetCanvas().RunForUser([command, on] { command(on); }); };
    };
    const auto item = [this](int id) { return [this, id] { Choose(m_frame, id); }; };
    const auto tool = [this](ToolId id) { return [this, id] { Press(m_frame, id); }; };
    const auto unasked = [this](int id) {
        return [this, id] {
            // Answers does not override the dialogs of transposition and justification. The
            // replacement lives for this one choice, so the other rows go on using the prepared
            // answers.
            Fresh<OpenedDialogs, ScoreDialogs> dialogs;
            Choose(m_frame, id);
        };
    };
    m_dialogs.key = 2;
    m_dialogs.figureText = "dolce";
    // The five fields are joined by spaces into the text of the command: "Am xo2231 00 0 770231".
    m_dialogs.chord = ChordShape{"Am", "xo2231", "00", 0, "770231"};
    m_dialogs.midi = EditorDialogs::MidiImport{GetTempDir() / "none.mid", 1, 3};
    m_dialogs.newPart = {"Oboe", 3};
    const std::string midiFile = PathToText(GetTempDir() / "none.mid");

    // This view held a command with the text "kept" before each.
    const std::tuple<const char*, std::function<void()>, std::string> kCases[] = {
        {"key signature", item(70), "142 6 2 kept"},
        {"time signature",
         [&] {
             // Set within the action because the time signature and the metronome read the same
             // answer; set beforehand, one of the two would get the text of the other.
             m_dialogs.text = "3/4";
             Choose(m_frame, 69);
         },
         "170 6 2 3/4"},
        {"metronome",
         [&] {
             m_dialogs.text = "Largo*3160";
             Choose(m_frame, 77);
         },
         "98 6 2 0=59 1=1 2=60 Largo"},
        {"dynamics",
         [&] {
             m_prompts.choices = {14};
             Choose(m_frame, 71);
         },
         "202 6 4 0=2 1=27 kept"},
        {"fretboards", item(76), "183 6 4 0=2 Am xo2231 00 0 770231"},
        {"generic text", item(73), "214 6 4 0=1 dolce"},
        {"annotation", item(72), "215 6 4 dolce"},
        {"see links", link(KeboMenu::SeeLink, true), "216 6 4"},
        {"see no links", link(KeboMenu::SeeLink, false), "221 6 4"},
        {"edit links", link(KeboMenu::EditLink, true), "219 6 4"},
        {"edit no links", link(KeboMenu::EditLink, false), "221 6 4"},
        {"page text", call(KeboMenu::InsertPageText), "50 6 0"},
        {"page image", call(KeboMenu::InsertPageImage), "51 3 0"},
        {"new lyric", item(56), "35 6 1 kept"},
        {"edit lyric", item(57), "36 6 1 kept"},
        {"hide lyric", item(58), "37 6 1 kept"},
        {"select lyric", item(59), "38 6 1 kept"},
        {"debug insertion", item(menu::kDebugInsertion), "2 6 0 kept"},
        {"debug positioning", item(menu::kDebugPositioning), "2 6 0 kept"},
        {"transposition", unasked(28), "47 0 0 kept"},
        {"justification", unasked(103), "46 0 0"},
        {"import MIDI", item(0), "25 0 0 0=1 1=3 " + midiFile},
        {"score excerpt", item(125), "52 3 0 0=1 3=2"},
        {"new measure column", item(31), "41 6 3 kept"},
        {"cut single measure", item(36), "75 6 2 kept"},
        {"cut a part", item(19), "8 6 1 kept"},
        {"move parts", item(26), "7 4 1 kept"},
        {"view layer", item(50), "19 6 1 kept"},
        {"cut a page box", item(41), "11 6 0"},
        {"new part", item(18), "6 6 1 1=3 Oboe"},
        {"more space", tool(ToolId::MoreSpace), "171 5 2 1=1 kept"},
        {"less space", tool(ToolId::LessSpace), "172 5 2 1=1 kept"},
        {"edit tool", tool(ToolId::Edit), "1 6 0"},
        {"delete tool", tool(ToolId::Delete), "0 6 0"},
        {"next layer on a beam",
         [&] {
             // The layer goes from 1 to 2 here and stays there. This row has to be the last, since
             // the rows above it that carry a layer expect 1.
             Button(Beaming, 1);
             Press(m_frame, ToolId::Layer);
         },
         "78 3 0 0=2 3=2 kept"},
    };
    for (const auto& [name, action, pending] : kCases) {
        m_frame.GetCanvas().RunForUser([] { CurWindow().SendCommand({.Text = "kept"}); });
        action();
        EXPECT_EQ(Describe(Pending(m_frame)), pending) << name;
        // True in all rows: either the command brought a text, even an empty one, or the text of
        // the command before it is still there.
        EXPECT_TRUE(Pending(m_frame).HasText) << name;
    }
}

/// Each glyph of a face as its character, and its pen from the middle of the button; then each stroke.
std::vector<std::string> DrawnFace(PaletteId palette, int button)
{
    // Has to exist before the face is drawn, since it records the texts, pens and lines that the
    // drawing produces.
    RecordingDevice device;
    // The middle is at (112, 212), away from the origin, so a face that drew at fixed coordinates
    // would show. A pen at (99, 202) is written as (-13,-10).
    const GRect rect({100, 200}, {124, 224});
    // The list of items leaves out the orientation button, so button 1 is at place 0. A button
    // whose face is text and not a drawing makes std::get throw, which fails the test.
    std::get<partora::Button::DrawFace>(GetPalette(palette).items().at(button - 1).face)(rect);
    std::vector<std::string> drawn;
    for (std::size_t glyph = 0; glyph < device.texts.size(); ++glyph) {
        const GPoint pen = device.textPens[glyph] - rect.Center();
        // Through unsigned char, so a glyph above 127 is written as 210 and not as a negative
        // number.
        const int code = static_cast<unsigned char>(device.texts[glyph].at(0));
        drawn.push_back(Format("%d (%d,%d)", code, pen.x, pen.y));
    }
    // The strokes come after all the glyphs, whatever the order of drawing was, so a face with
    // both is compared in two groups.
    for (const auto& [from, to, thickness] : device.lines) {
        const GPoint a = from - rect.Center();
        const GPoint b = to - rect.Center();
        drawn.push_back(Format("line (%d,%d)-(%d,%d)", a.x, a.y, b.x, b.y));
    }
    return drawn;
}

TEST_F(Commands, TheDrawnFacesPlaceEachGlyphByItsPen)
{
    using V = std::vector<std::string>;
    // Glyphs are listed in the order in which they are drawn. All clefs begin with the same glyph
    // at (-10,-10), and some differ in height alone: buttons 4, 6, 7 and 8 share glyph 66, with
    // the pen at 1, -3, -6 and -10.
    const std::tuple<PaletteId, int, V> kFaces[] = {
        {SmallNotes, 1, V{"101 (-13,-10)", "210 (-1,-3)", "59 (6,-6)"}},
        {SmallNotes, 2, V{"59 (-13,-6)", "210 (-4,-3)", "101 (3,-10)"}},
        {SmallNotes, 3, V{"101 (-13,-10)", "210 (-1,-3)", "59 (6,-6)", "line (8,-1)-(14,4)"}},
        {Beaming, 1, V{"83 (-14,-7)", "83 (-9,-7)", "210 (-4,-6)", "211 (3,-6)"}},
        {Beaming, 2, V{"211 (-16,-6)", "210 (-4,-6)", "83 (2,-7)", "83 (8,-7)"}},
        {Clefs, 1, V{"61 (-10,-10)", "38 (-7,-13)"}},
        {Clefs, 2, V{"61 (-10,-10)", "63 (-7,0)"}},
        {Clefs, 3, V{"61 (-10,-10)", "63 (-7,-4)"}},
        {Clefs, 4, V{"61 (-10,-10)", "66 (-7,1)"}},
        {Clefs, 5, V{"61 (-10,-10)", "156 (-7,1)"}},
        {Clefs, 6, V{"61 (-10,-10)", "66 (-7,-3)"}},
        {Clefs, 7, V{"61 (-10,-10)", "66 (-7,-6)"}},
        {Clefs, 8, V{"61 (-10,-10)", "66 (-7,-10)"}},
        {Clefs, 9, V{"61 (-10,-10)", "86 (-7,-13)"}},
        {Clefs, 10, V{"61 (-10,-10)", "163 (-7,-13)"}},
        {Clefs, 11, V{"61 (-10,-10)", "74 (-7,1)"}},
        {Clefs, 12, V{"61 (-10,-10)", "168 (-7,1)"}},
        {Clefs, 13, V{"61 (-10,-10)", "166 (-7,2)", "line (-10,-16)-(10,-16)"}},
        {Clefs, 14, V{"61 (-10,-10)", "165 (-7,-9)"}},
        {Clefs, 15, V{"61 (-10,-10)", "161 (-7,-7)"}},
        {Clefs, 16, V{"61 (-10,-10)", "93 (-7,-13)"}},
        {Clefs, 17, V{"61 (-10,-10)", "162 (-7,-12)"}},
        {Expressions, 1, V{"81 (0,-18)", "107 (0,-12)"}},
        {Expressions, 2, V{"81 (0,-18)", "62 (0,-12)"}},
        {Expressions, 3, V{"81 (0,-18)", "169 (0,-12)"}},
        {Expressions, 4, V{"81 (0,-18)", "94 (0,-12)"}},
        {Expressions, 5, V{"81 (0,-18)", "95 (0,-12)"}},
        {Expressions, 6, V{"81 (0,-18)", "60 (0,-12)"}},
        {Expressions, 7, V{"81 (0,-18)", "176 (0,-12)"}},
        {Ornaments, 3, V{"81 (-6,-17)", "84 (-9,-9)"}},
        {Ornaments, 4, V{"81 (-6,-17)", "82 (-9,-9)"}},
        {Ornaments, 5, V{"81 (-6,-17)", "105 (-9,-9)"}},
        {Ornaments, 6, V{"81 (-6,-17)", "106 (-9,-9)"}},
        {Ornaments, 7, V{"81 (-12,-18)", "84 (-6,-10)", "81 (6,-18)"}},
        {Ornaments, 8, V{"81 (-12,-18)", "82 (-6,-10)", "81 (6,-18)"}},
        {Ornaments, 9, V{"81 (-3,-16)", "109 (-9,-9)"}},
        {Ornaments, 10, V{"81 (-3,-16)", "77 (-9,-9)"}},
        {Ornaments, 11, V{"81 (-3,-16)", "197 (-9,-9)"}},
        {Ornaments, 12, V{"81 (-3,-16)", "196 (-9,-9)"}},
        {Ornaments, 13, V{"243 (-6,-17)", "243 (-6,-13)", "243 (-6,-21)"}},
        {Ornaments, 14, V{"188 (-12,-16)"}},
    };
    for (const auto& [palette, button, drawn] : kFaces)
        EXPECT_EQ(DrawnFace(palette, button), drawn) << static_cast<int>(palette) << " " << button;

    // The wavy glissando: a wave of 32 strokes climbing from x = -12 to 20, and the straight line under it.
    const std::vector<std::string> wave = DrawnFace(Ornaments, 15);
    // Thirty-two strokes and the line. Each stroke is one unit wide, which covers -12 to 20. The
    // size is asserted because the checks below read by place.
    ASSERT_EQ(wave.size(), 33U);
    EXPECT_EQ(wave.front(), "line (-12,-5)-(-11,-2)");
    EXPECT_EQ(wave[31], "line (19,7)-(20,5)");
    EXPECT_EQ(wave.back(), "line (-12,-6)-(20,10)");
    RecordingDevice device;
    // Set to a colour the face must not use, so finding the ordinary one shows that the drawing
    // sets its colour itself.
    device.color = Color::Red;
    std::get<partora::Button::DrawFace>(GetPalette(Ornaments).items().at(14).face)(GRect({100, 200}, {124, 224}));
    EXPECT_EQ(device.color, kForeColor);
    EXPECT_THAT(device.lineStyles, testing::Each(LineStyle::Solid));
}

// The count includes item 0, so the ten buttons of the notes make eleven items.
TEST_F(Commands, EveryPaletteHasItsTitleAndOneItemMoreThanItsButtons)
{
    const std::tuple<PaletteId, const char*, int> kPalettes[] = {
        {Notes, " Notes Menu", 11},
        {Rests, " Rests Menu", 15},
        {Accidentals, " Accidentals Menu", 13},
        {Augmentations, "Augmentations Menu", 5},
        {SmallNotes, " Small Notes Menu", 4},
        {Beaming, " Beaming Menu", 4},
        {Repeats, " Repeats Menu", 6},
        {Clefs, " Clefs Menu", 18},
        {Barlines, " Barlines Menu", 8},
        {Brackets, " Brackets Menu", 4},
        {Horizontals, " Horizontals Menu", 11},
        {Expressions, " Expressions Menu", 8},
        {Ornaments, " Ornaments Menu", 19},
        {Fingering, " Fingering Menu", 8},
        {Mutes, " Mutes Menu", 4},
        {Harmonics, " Harmonics Menu", 3},
        {BreathGlass, " BreathGlass Menu", 3},
        {Strings, " Strings Menu", 11},
        {Pedals, " Pedals Menu", 4},
        {Violin, " Violin Menu", 9},
    };
    m_frame.GetCanvas().RunForUser([] { OpenAllPalettes(); });
    for (const auto& [id, title, count] : kPalettes) {
        Palette& palette = *FindPalette(id);
        EXPECT_EQ(palette.GetTitle(), title);
        EXPECT_EQ(palette.GetItemCount(), count) << title;
        // The label of item 0 depends on how the palette lies: " V" while it is horizontal, " H"
        // otherwise.
        EXPECT_EQ(palette.GetItem(0).GetText(), palette.IsHorizontal() ? " V" : " H") << title;
    }
}
// The stems are in slot 3 of a slur, in slot 2 of a note and in slot 0 of a fermata, a clef, a
// barline or a repeat. The tool has to know the kind of command to find the slot. Up is 1,
// automatic 2 and down 0, which is not printed.
TEST_F(Commands, ANewStemDirectionGoesIntoThePendingCommandOfThisViewWhereverItCarriesIt)
{
    wxVORozodFrame& other = Open();
    // From up the stems turn automatic, and from automatic down.
    const std::tuple<PaletteId, int, const char*, const char*> kCases[] = {
        {Horizontals, 1, "54 4 4 0=1 3=2 4=1", "54 4 4 0=1 4=1"},
        {Notes, 4, "102 5 2 1=1 2=2 3=2", "102 5 2 1=1 3=2"},
        {Rests, 12, "177 6 4 0=2", "177 6 4"},
        {Clefs, 1, "123 6 2 0=2 1=1", "123 6 2 1=1"},
        {Barlines, 2, "83 6 3 0=2", "83 6 3"},
        {Repeats, 1, "120 5 3 0=2 1=1", "120 5 3 1=1"},
    };
    for (const auto& [palette, button, automatic, down] : kCases) {
        // Each round ends with the stems down, so they are set up again before the next button.
        // What is sent then has a 1 where the table shows 2 and nothing.
        m_input.StemMode = Side::Above;
        const std::string sent = Button(palette, button);
        Press(m_frame, ToolId::Stem);
        EXPECT_EQ(Describe(Pending(m_frame)), automatic) << sent;
        Press(m_frame, ToolId::Stem);
        EXPECT_EQ(Describe(Pending(m_frame)), down) << sent;
        EXPECT_EQ(Describe(Pending(other)), sent) << "the other view keeps what it was sent";
    }
    EXPECT_EQ(m_input.StemMode, Side::Below);

    // Where the first argument holds a value of the command's own, it stays.
    m_input.LineStyle = LineStyle::Dashed;
    for (const auto& [palette, button, sent] :
         {std::tuple{Barlines, 1, "82 6 3 0=1"}, {Ornaments, 13, "241 6 5 0=4"}, {Repeats, 5, "258 6 5 0=4"}}) {
        m_prompts.texts = {"4"};
        EXPECT_EQ(Button(palette, button), sent);
        Press(m_frame, ToolId::Stem);
        EXPECT_EQ(Describe(Pending(m_frame)), sent);
    }
}

// Here the tool is pressed once per command, and the marker is compared before and after: changing
// an argument is no new selection, so it must stay as the button left it.
TEST_F(Commands, TheStemToolPutsTheNewDirectionWhereEachKindOfCommandCarriesItAndLeavesTheMarker)
{
    m_dialogs.tuplet = {.number = 3, .above = true, .drawLine = true};
    // Sent with the stems up; the tool turns them automatic.
    const std::tuple<PaletteId, int, const char*> kCases[] = {
        {Horizontals, 2, "56 4 4 0=1 3=2 4=1"}, {Horizontals, 4, "62 4 4 0=1 3=2"},
        {Beaming, 1, "78 3 0 0=1 3=2"},         {Rests, 3, "110 5 2 1=1 2=2 3=2"},
        {Expressions, 1, "271 6 5 0=2"},        {Beaming, 3, "60 4 4 0=1 1=3 3=2 4=1"},
    };
    for (const auto& [palette, button, turned] : kCases) {
        m_input.StemMode = Side::Above;
        const std::string sent = Button(palette, button);
        const bool marked = m_frame.GetCanvas().GetWindow()->IsMarkerOn();
        // Needed again because the tuplet button leaves the stems automatic. Without it the tool
        // would turn them down for that row, and slot 3 would be missing instead of 2.
        m_input.StemMode = Side::Above;
        Press(m_frame, ToolId::Stem);
        EXPECT_EQ(Describe(Pending(m_frame)), turned) << sent;
        EXPECT_EQ(m_frame.GetCanvas().GetWindow()->IsMarkerOn(), marked) << sent;
    }
}

// The functions behind the mode buttons are called while no palette is open. They answer 0 and
// give a report that names the function. Both functions for the strings are reported under the
// same name.
TEST_F(Commands, AModeButtonWhosePaletteIsNotOpenIsReported)
{
    m_errors.SetThreshold(Severity::Debug);
    EXPECT_EQ(KeboMenu::TipoFinger(), 0);
    EXPECT_EQ(KeboMenu::CycleStringKind(), 0);
    EXPECT_EQ(KeboMenu::ToggleStringRoman(), 0);
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::HasSubstr("TipoFinger()"), testing::HasSubstr("TipoString()"),
                                                testing::HasSubstr("TipoString()")));
    // The orientation item outside a palette's click finds no palette to turn.
    KeboMenu::COrizzontal();
    EXPECT_THAT(m_prompts.messages.back(),
                testing::AllOf(testing::HasSubstr("Area musicale"), testing::HasSubstr("Element_not_in_the_list"),
                               testing::HasSubstr("COrizzontal()")));
    m_prompts.messages.clear();
    // The finger style and the frame are left unswitched when the palette is missing. The
    // numbering is not: it has gone from 1 to 0 although its function answered 0.
    EXPECT_EQ(m_input.FingerKind, 0);
    EXPECT_EQ(Options().stringNumberFrame, NumberFrame::Plain);
    EXPECT_EQ(KeboMenu::GetStringRoman(), 0) << "the numbering switches before the palette is looked for";

    Fresh<DeclaredSymbols, FormattingRules> rules;
    // With 45 symbols there is a second page to turn to, so an offset still at 0 shows that the
    // button gave up and not that it had nowhere to go.
    rules.Declare(45);
    PressPaletteButton(GenericSymbols, 22);
    EXPECT_EQ(m_input.GenExpOffset, 0);
    EXPECT_THAT(m_prompts.messages.back(), testing::HasSubstr("TipoString()"));
    // The kind of mute is switched and answered with 1 even with its palette closed, unlike the
    // modes above.
    EXPECT_EQ(KeboMenu::CycleMuteKind(), 1) << "the mutes need no palette";
    EXPECT_EQ(m_input.MuteKind, MuteKind::Brass);
}

// Runs each builder twice. The first call has to make the palette, the second must not make
// another.
TEST_F(Commands, EveryBuilderOpensItsPaletteOfFullSizedButtonsOnce)
{
    namespace K = KeboMenu;
    const std::pair<int (*)(), PaletteId> kBuilders[] = {
        {K::CreateNotaMenu, Notes},
        {K::CreateSmallNotesMenu, SmallNotes},
        {K::CreateBeamingMenu, Beaming},
        {K::CreateRestsMenu, Rests},
        {K::CreateAccidentalsMenu, Accidentals},
        {K::CreateAugmentationsMenu, Augmentations},
        {K::CreateRepeatsMenu, Repeats},
        {K::CreateBarlinesMenu, Barlines},
        {K::CreateClefsMenu, Clefs},
        {K::CreateBracketsMenu, Brackets},
        {K::CreateHorizontalsMenu, Horizontals},
        {K::CreateRefrainsMenu, Refrains},
        {K::CreateExpressionsMenu, Expressions},
        {K::CreateGenericExpMenu, GenericSymbols},
        {K::CreateOrnamentsMenu, Ornaments},
        {K::CreateFingeringMenu, Fingering},
        {K::CreateMutesMenu, Mutes},
        {K::CreateHarmonicsMenu, Harmonics},
        {K::CreateBreathGlassMenu, BreathGlass},
        {K::CreateStringsMenu, Strings},
        {K::CreatePedalsMenu, Pedals},
        {K::CreateViolinMenu, Violin},
    };
    for (const auto& [builder, id] : kBuilders) {
        // The glyphs of the palette leave the screen's font as they found it.
        FontSlot after = FontSlot::None;
        m_frame.GetCanvas().RunForUser([builder = builder, &after] {
            // A font is chosen beforehand and read again inside the same call, because building a
            // palette needs its glyph font and could leave that one behind.
            Screen().SetFont(FontSlot::Big);
            builder();
            after = Screen().GetFont();
        });
        EXPECT_EQ(after, FontSlot::Big) << static_cast<int>(id);
        m_frame.GetCanvas().RunForUser([builder = builder] { builder(); });
        Palette* palette = FindPalette(id);
        ASSERT_NE(palette, nullptr) << static_cast<int>(id);
        // The number of a palette is also the number of its menu item, so the check mark can be
        // looked up with the same value. A new palette id has to keep to that.
        EXPECT_TRUE(m_frame.GetMenus().IsChecked(static_cast<int>(id))) << static_cast<int>(id);
        // Begins at 1 to leave out the orientation item, which is not held to the size and colour
        // of the buttons.
        for (int item = 1; item < palette->GetItemCount(); ++item) {
            const partora::Button& button = palette->GetItem(item);
            EXPECT_EQ(std::pair(button.GetWidth(), button.GetHeight()), std::pair(25, 25)) << item;
            EXPECT_EQ(button.GetFaceColor(), Color::LightGrey) << item;
        }
    }
    // Compares with the length of the table, so a builder that opened a second palette, or the
    // wrong one, makes the numbers differ.
    EXPECT_EQ(OpenPalettes().size(), std::size(kBuilders)) << "a second call opens no second palette";
}

// No answers are prepared, so all questions count as cancelled and the whole note sent first must
// still be pending at the end.
TEST_F(Commands, TheQuestionsOfThePalettesAskInTheirOwnWordsAndACancelledTupletSendsNothing)
{
    // The message is the wording of the question. The two rows without a caption ask nothing and
    // only tell that the button is not available.
    const std::tuple<PaletteId, int, const char*, const char*> kQuestions[] = {
        {Rests, 11, "Insert the number of rest measures: ", "Generic Rest"},
        {Repeats, 4, "Insert times the measure has to be repeated", "Repeat Measure"},
        {Repeats, 5, "Insert the number of cuts ", "Suddivisione Nota"},
        {Brackets, 1, "Insert part name:", "Part name"},
        {Ornaments, 13, "Insert the number of lines (1-5): ", "Tremolo"},
        {Ornaments, 7, "Sorry! Not Available in this version.", nullptr},
        {Ornaments, 8, "Sorry! Not Available in this version.", nullptr},
    };
    EXPECT_EQ(Button(Notes, 2), "100 5 2 1=1 2=2 3=2");
    for (const auto& [palette, button, message, caption] : kQuestions) {
        m_prompts.messages.clear();
        m_prompts.captions.clear();
        EXPECT_EQ(Button(palette, button), "100 5 2 1=1 2=2 3=2") << message;
        EXPECT_THAT(m_prompts.messages, ElementsAre(message));
        if (caption) {
            EXPECT_THAT(m_prompts.captions, ElementsAre(caption));
        }
    }
    EXPECT_EQ(Button(Beaming, 3), "100 5 2 1=1 2=2 3=2") << "the tuplet dialog was cancelled";
    EXPECT_EQ(m_input.StemMode, Side::Automatic);

    // With the accidentals' palette closed, the parenthesis button only switches the mode.
    PressPaletteButton(Accidentals, 12);
    EXPECT_EQ(KeboMenu::GetParenthesisMode(), 1);
    EXPECT_EQ(FindPalette(Accidentals), nullptr);
}

// Whether a line is drawn is kept in the input state and shared by the symbols. The tuplet uses
// the answer of its dialog for its own command and then leaves the flag at 1, so a tuplet without
// a line does not take the line from the slur drawn next.
TEST_F(Commands, ATupletDrawsItsLineAsItsDialogSaysAndLeavesTheLinesOfTheNextSymbolsDrawn)
{
    m_dialogs.tuplet = {.number = 3, .above = true, .drawLine = false};
    // Slot 4, the line, is missing because the dialog said no. Slot 3 is the side from the dialog,
    // and the next command already has the automatic 2 there.
    EXPECT_EQ(Button(Beaming, 3), "60 4 4 0=1 1=3 3=1");
    EXPECT_EQ(m_input.DrawLineFlag, 1);
    EXPECT_EQ(m_input.StemMode, Side::Automatic);
    EXPECT_EQ(Button(Horizontals, 8), "58 4 4 0=1 3=2 4=1");

    // The extended symbols draw their line as the input state says; the octave lines carry none.
    m_input.DrawLineFlag = 0;
    for (const auto& [palette, button, sent] : {std::tuple{Horizontals, 1, "54 4 4 0=1 3=2"},
                                                {Horizontals, 2, "56 4 4 0=1 3=2"},
                                                {Horizontals, 6, "64 4 4 0=1 3=2"},
                                                {Horizontals, 9, "59 4 4 0=1 3=2"},
                                                {Horizontals, 10, "68 4 4 0=1 3=2"},
                                                {Ornaments, 2, "67 4 4 0=1 3=2"},
                                                {Pedals, 3, "69 4 4 0=1 3=2"}})
        EXPECT_EQ(Button(palette, button), sent) << button;

    // A refrain change always draws its line, and leaves it drawn.
    m_dialogs.tuplet = {.number = 4, .above = false, .drawLine = false};
    // Here the dialog's answer about the line is passed over and slot 4 is 1. A number of 4
    // appears as 52 in slot 1, where the tuplet button puts the number itself.
    EXPECT_EQ(Button(Refrains, 3), "61 4 4 0=1 1=52 4=1");
    EXPECT_EQ(m_input.DrawLineFlag, 1);
    EXPECT_EQ(m_input.StemMode, Side::Automatic);
}

TEST_F(Commands, ARestLeavesNoMarkerWhenItsStemsAreAutomatic)
{
    wxVORozodFrame& other = Open();
    for (const Side stems : {Side::Below, Side::Above, Side::Automatic}) {
        m_input.StemMode = stems;
        Button(Rests, 5);
        // A rest goes to all views, so both markers have to agree: on for a fixed direction, up or
        // down, and off for the automatic one.
        const bool marked = stems != Side::Automatic;
        EXPECT_EQ(m_frame.GetCanvas().GetWindow()->IsMarkerOn(), marked) << static_cast<int>(stems);
        EXPECT_EQ(other.GetCanvas().GetWindow()->IsMarkerOn(), marked) << static_cast<int>(stems);
    }
}

/// Rules that cannot hand out their symbols for want of memory.
struct ExhaustedRules : FormattingRules {
    // Throws at the moment the palette asks for its symbols, and so in the middle of being built.
    const partora::RuskaSymbols& RuskaSymbols() const override { throw std::bad_alloc(); }
};

// The failure has to stop at the builder: one report that names it, no palette half made, no check
// mark at the item, and the other palettes still working.
TEST_F(Commands, APaletteThatCannotBeMadeIsReportedByItsBuilderAndLeavesItsItemUnchecked)
{
    m_errors.SetThreshold(Severity::Debug);
    Fresh<ExhaustedRules, FormattingRules> rules;
    Choose(m_frame, 92);
    EXPECT_EQ(FindPalette(GenericSymbols), nullptr);
    EXPECT_FALSE(m_frame.GetMenus().IsChecked(92));
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    EXPECT_THAT(m_prompts.messages.front(),
                testing::AllOf(testing::HasSubstr("KeboMenu"), testing::HasSubstr("CreateGenericExpMenu()")));
    Choose(m_frame, 93);
    EXPECT_NE(FindPalette(Ornaments), nullptr) << "the others still open";
}

// Stems down are 0, so the first three rows have no slot 0. The choice is a place in the list and
// not the code sent: place 15 is FPP with the code 14. Place 0 has the code 0, and its string ends
// after the level.
TEST_F(Commands, AChosenDynamicGoesToThisViewAndAChosenChordDiagramToAll)
{
    wxVORozodFrame& other = Open();
    m_input.StemMode = Side::Below;
    for (const auto& [choice, sent, prompt] : {std::tuple{15, "206 6 4 1=14", " FPP: Select Note"},
                                               {6, "196 6 4 1=6", " MezzoPiano: Select Note"},
                                               {0, "184 6 4", " PPPPPP: Select Note"}}) {
        m_prompts.choices = {choice};
        EXPECT_EQ(Item(71), sent);
        EXPECT_EQ(Prompt(m_frame), prompt);
        EXPECT_EQ(Describe(Pending(other)), "0 0 0");
    }
    EXPECT_EQ(m_prompts.messages.back(), "Select the dynamic");
    EXPECT_EQ(m_prompts.captions.back(), "Dynamic Text");

    Item(76);
    // The chooser was opened and then cancelled, so the path is known although nothing was sent.
    EXPECT_EQ(m_dialogs.chordsFile, GetDirVariable(kFontDirVariable).value() / "tmed-chords.dat");
    EXPECT_EQ(Describe(Pending(m_frame)), "184 6 4") << "a cancelled chooser sends nothing";
    m_input.StemMode = Side::Above;
    m_dialogs.chord = ChordShape{"Am", "xo2231", "00", 0, "770231"};
    EXPECT_EQ(Item(76), "183 6 4 0=1 Am xo2231 00 0 770231");
    EXPECT_EQ(Prompt(m_frame), " FretBoards: Select Figure");
    EXPECT_EQ(Describe(Pending(other)), "183 6 4 0=1 Am xo2231 00 0 770231");
    // The reply is the same joined text that went into the command.
    EXPECT_EQ(m_input.ChordReply, "Am xo2231 00 0 770231") << "kept for the run";
    // The stem mode goes with it, and the pointer marker goes off in this view.
    m_input.StemMode = Side::Automatic;
    m_frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
    m_prompts.choices = {14};
    EXPECT_EQ(Item(71), "202 6 4 0=2 1=27 Am xo2231 00 0 770231") << "the dynamic has no text of its own";
    EXPECT_FALSE(m_frame.GetCanvas().GetWindow()->IsMarkerOn());
}

// The rows are in the order in which the names are offered. Up to FFFFFF the code equals the
// place, but from FP on it does not, so the code has to come from a table and not from the choice.
// The commands do not follow the order either: F to FFFFFF run down from 195 to 190.
TEST_F(Commands, EachOfTheThirtyDynamicsSendsItsOwnCommandAndCode)
{
    struct Row {
        const char* name;
        const char* prompt;
        int command;
        int code;
    };
    // clang-format off
    constexpr Row kRows[] = {
        {"PPPPPP", "PPPPPP", 184, 0},  {"PPPPP", "PPPPP", 185, 1},       {"PPPP", "PPPP", 186, 2},
        {"PPP", "PPP", 187, 3},        {"PP", "Pianissimo", 188, 4},     {"P", "Piano", 189, 5},
        {"MP", "MezzoPiano", 196, 6},  {"MF", "MezzoForte", 197, 7},     {"F", "Forte", 195, 8},
        {"FF", "Fortissimo", 194, 9},  {"FFF", "FFF", 193, 10},          {"FFFF", "FFFF", 192, 11},
        {"FFFFF", "FFFFF", 191, 12},   {"FFFFFF", "FFFFFF", 190, 13},    {"FP", "FP", 202, 27},
        {"FPP", "FPP", 206, 14},       {"FFP", "FFP", 204, 15},          {"FFPP", "FFPP", 205, 16},
        {"SP", "SP", 198, 17},         {"SF", "SF", 199, 18},            {"SFP", "SFP", 212, 23},
        {"SFPP", "SFPP", 213, 24},     {"SFF", "SFF", 208, 19},          {"SFFP", "SFFP", 210, 21},
        {"SFFF", "SFFF", 209, 20},     {"SFFZ", "SFFZ", 211, 22},        {"SFZ", "SFZ", 201, 25},
        {"FZ", "FZ", 200, 26},         {"RF", "RF", 203, 28},            {"RFZ", "RFZ", 207, 29},
    };
    // clang-format on
    m_input.StemMode = Side::Automatic;
    for (std::size_t place = 0; place < std::size(kRows); ++place) {
        const Row& row = kRows[place];
        m_prompts.choices = {static_cast<int>(place)};
        Choose(m_frame, 71);
        const EditCommand& sent = Pending(m_frame);
        EXPECT_EQ(static_cast<int>(sent.CommandId), row.command) << row.name;
        EXPECT_EQ(static_cast<int>(sent.SelectionType), 6) << row.name;
        EXPECT_EQ(static_cast<int>(sent.SelObjType), 4) << row.name;
        // 2 is the automatic stems set before the loop, the same for all dynamics; slot 1 is what
        // tells them apart.
        EXPECT_EQ(sent.ArgV[0], 2) << row.name;
        EXPECT_EQ(sent.ArgV[1], row.code) << row.name;
        EXPECT_EQ(Prompt(m_frame), std::string(" ") + row.prompt + ": Select Note");
        // Asserted, because the next line reads the offered names by place.
        ASSERT_EQ(m_prompts.offered.back().size(), std::size(kRows));
        EXPECT_EQ(m_prompts.offered.back()[place], row.name);
    }

    // With no choice left the question is cancelled, and the RFZ from the end of the loop has to
    // stay pending.
    m_prompts.choices.clear();
    const std::string last = Describe(Pending(m_frame));
    Choose(m_frame, 71);
    EXPECT_EQ(Describe(Pending(m_frame)), last) << "a cancelled choice sends nothing";

    // A chord diagram takes the pointer marker off in every view.
    wxVORozodFrame& other = Open();
    for (wxVORozodFrame* frame : {&m_frame, &other})
        frame->GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
    m_dialogs.chord = ChordShape{"C", "x32o1o", "00", 0, "732717"};
    Choose(m_frame, 76);
    for (wxVORozodFrame* frame : {&m_frame, &other})
        EXPECT_FALSE(frame->GetCanvas().GetWindow()->IsMarkerOn());
}

// Two subjects in one test: what a cancelled question leaves behind in two views, and the labels
// of the buttons that switch a mode.
TEST_F(Commands, CancelledQuestionsSendNothingAndTheToggleButtonsShowTheirMode)
{
    wxVORozodFrame& other = Open();
    const auto marked = [&] {
        return std::pair{m_frame.GetCanvas().GetWindow()->IsMarkerOn(), other.GetCanvas().GetWindow()->IsMarkerOn()};
    };
    const auto markAll = [&] {
        for (wxVORozodFrame* frame : {&m_frame, &other})
            frame->GetCanvas().RunForUser([frame] { frame->GetCanvas().GetWindow()->MarkerOn(); });
    };
    EXPECT_EQ(Button(Notes, 1), "99 5 2 1=1 2=2 3=2");
    for (const auto& [palette, button, typed] : {std::tuple{Rests, 11, "x"}, {Repeats, 4, ""}, {Brackets, 1, ""}}) {
        // Both markers are put on before each question, so it shows which of them the button took
        // off before or after asking.
        markAll();
        m_prompts.texts = {typed};
        EXPECT_EQ(Button(palette, button), "99 5 2 1=1 2=2 3=2") << button;
        EXPECT_EQ(Describe(Pending(other)), "99 5 2 1=1 2=2 3=2") << button;
        // The generic rest takes the marker off everywhere, the part name in this view, the repeat nowhere.
        const std::pair<bool, bool> expected{palette == Repeats, palette != Rests};
        EXPECT_EQ(marked(), expected) << button;
    }
    m_dialogs.tuplet = {.number = 5, .above = false, .drawLine = true};
    // The side comes from the dialog, below, and is 0 and not printed, while the line is drawn and
    // fills slot 4.
    EXPECT_EQ(Button(Beaming, 3), "60 4 4 0=1 1=5 4=1");
    EXPECT_EQ(m_input.StemMode, Side::Automatic);

    EXPECT_EQ(FindPalette(Accidentals), nullptr);
    Choose(m_frame, 60);
    const auto parenthesis = [] { return FindPalette(Accidentals)->GetItem(12).GetText(); };
    EXPECT_EQ(parenthesis(), "~");
    Button(Accidentals, 12);
    EXPECT_EQ(parenthesis(), "}");
    EXPECT_EQ(FindPalette(Accidentals)->GetColor(), Color::Red);
    ClosePalette(Accidentals);
    OpenPalette(Accidentals);
    EXPECT_EQ(parenthesis(), "}") << "a new palette shows the mode";
    Button(Accidentals, 12);
    EXPECT_EQ(parenthesis(), "~");
    EXPECT_EQ(KeboMenu::GetParenthesisMode(), 0);

    std::vector<std::string> shown;
    for (int click = 0; click < 3; ++click) {
        Button(Fingering, 7);
        shown.push_back(FindPalette(Fingering)->GetItem(7).GetText());
    }
    EXPECT_THAT(shown, ElementsAre("R1", "R2", "!R"));
    // After three clicks the finger style is back at 0, so slot 1 is missing; the 2 in slot 0 is
    // the automatic stems.
    EXPECT_EQ(Button(Fingering, 4), "262 6 6 0=2");

    // In a view of one part the repeat sign prompts nothing but is armed, and the start repeat has its other name.
    wxVORozodFrame& part = Open(1);
    for (const auto& [palette, button, prompt, sent] :
         {std::tuple{Repeats, 3, " Ready", "90 6 3"}, {Barlines, 4, " Start Ref.: Select Measure", "84 6 3"}}) {
        // Puts a known text in the prompt. The repeat sign must leave it standing although it arms
        // its command; the start repeat writes its own, here with "Ref." where the whole score has
        // "Rit.".
        part.GetTools().ShowPrompt(" Ready");
        part.GetCanvas().RunForUser([palette = palette, button = button] { PressPaletteButton(palette, button); });
        EXPECT_EQ(Prompt(part), prompt);
        EXPECT_EQ(Describe(Pending(part)), sent);
    }
}

}  // namespace
}  // namespace partora
