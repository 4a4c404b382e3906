// What the palettes, the menus and the tool bar send.
#include "base/directories.h"
#include "base/files.h"
#include "core/command_groups.h"
#include "editor/commands/part_commands.h"
#include "editor/commands/symbol_commands.h"
#include "editor/commands/tool.h"
#include "editor/commands/view_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "symbols/formatting_rules.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using enum PaletteId;

/// "command selection level", then "slot=value" for each argument that is not 0, then the text.
std::string Describe(const EditCommand& command)
{
    std::string text = Format("%d %d %d", command.CommandId, command.SelectionType, command.SelObjType);
    for (int slot = 0; slot < std::ssize(command.ArgV); ++slot)
        text += command.ArgV[slot] ? Format(" %d=%d", slot, command.ArgV[slot]) : "";
    return command.Text.empty() ? text : text + " " + command.Text;
}

struct Answers : EditorDialogs {
    std::optional<std::string> text;
    std::optional<int> key;
    std::optional<Tuplet> tuplet;
    std::optional<std::string> label;
    std::optional<MidiImport> midi;

    std::optional<std::string> RunMetronomeDlg() override { return text; }
    std::optional<std::string> RunLabelDlg(std::string_view) override { return label; }
    std::optional<std::string> RunTimeSignDlg() override { return text; }
    std::optional<int> RunKeySignDlg() override { return key; }
    std::optional<Tuplet> RunTupletDlg(bool) override { return tuplet; }
    std::optional<MidiImport> RunMidiImportDlg(const std::string&) override { return midi; }
    std::vector<int> ChooseParts(int most, const std::string& title) override
    {
        asked.push_back(title + " " + std::to_string(most));
        return chosen;
    }

    std::vector<int> chosen;
    std::vector<std::string> asked;
};

struct DeclaredSymbols : FormattingRules {
    /// As many symbols as asked, of no name.
    void Declare(int count)
    {
        symbols.Reset();
        for (int i = 0; i < count; ++i)
            symbols.NextSymbol();
    }
    const partora::RuskaSymbols& RuskaSymbols() const override { return symbols; }

    partora::RuskaSymbols symbols;
};

class Commands : public EditorTest {
protected:
    std::string Button(PaletteId palette, int button)
    {
        m_frame.GetCanvas().RunForUser([&] { PressPaletteButton(palette, button); });
        return Describe(Pending(m_frame));
    }

    std::string Item(int id)
    {
        Choose(m_frame, id);
        return Describe(Pending(m_frame));
    }

    Fresh<Answers, EditorDialogs> m_dialogs;
    wxVORozodFrame& m_frame = Open();
};

TEST_F(Commands, ButtonsSendTheirCommandWithTheInputState)
{
    m_input.CurLayer = 3;
    m_input.StemMode = Side::Above;
    m_input.HeadKind = 18;
    m_input.LineStyle = LineStyle::Dotted;
    OpenPalette(Fingering);
    m_input.FingerKind = 2;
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
        {Ornaments, 2, "67 4 4 0=3 3=1 4=1"},
        {Ornaments, 16, "285 6 5"},
        {Fingering, 4, "262 6 6 0=1 1=2"},
        {Strings, 8, "229 6 5 0=1"},
        {Violin, 1, "293 6 5 0=1"},
    };
    for (const auto& [palette, button, sent] : kCases)
        EXPECT_EQ(Button(palette, button), sent);
}

TEST_F(Commands, AToolChangesOnlyItsOwnArgumentOfThePendingCommand)
{
    const auto after = [this](ToolId tool) {
        Press(m_frame, tool);
        return Describe(Pending(m_frame));
    };
    m_prompts.choices = {14};
    EXPECT_EQ(Item(71), "202 6 4 0=2 1=27");
    EXPECT_EQ(after(ToolId::Layer), "202 6 4 0=2 1=27");
    EXPECT_EQ(after(ToolId::Stem), "202 6 4 1=27");

    EXPECT_EQ(Button(Pedals, 3), "69 4 4 0=2 4=1");
    EXPECT_EQ(after(ToolId::Stem), "69 4 4 0=2 3=1 4=1");
    EXPECT_EQ(after(ToolId::Chord), "69 4 4 0=2 3=1 4=1");
    EXPECT_EQ(after(ToolId::Layer), "69 4 4 0=3 3=1 4=1");

    m_input.CurLayer = 12;
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=12 2=1");
    EXPECT_EQ(after(ToolId::Layer), "102 5 2 1=1 2=1");
    EXPECT_EQ(m_frame.GetTools().GetTool(ToolId::Layer).GetLabel(), "L1");
    for (const int head : {4, 7, 6, 8, 9, 18, 1, 2, 3, 0}) {
        Press(m_frame, ToolId::Head);
        EXPECT_EQ(Pending(m_frame).ArgV[kArgHeadKind], head);
    }

    // A new stem direction goes to the pending command of the view whose tool it is, and to no other.
    wxVORozodFrame& other = Open();
    EXPECT_EQ(Button(Notes, 4), "102 5 2 1=1 2=1");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
    EXPECT_EQ(after(ToolId::Stem), "102 5 2 1=1 2=2");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
    // So do a new layer, chord mode and note head.
    EXPECT_EQ(after(ToolId::Layer), "102 5 2 1=2 2=2");
    EXPECT_EQ(after(ToolId::Chord), "102 5 2 1=2 2=2 3=1");
    EXPECT_EQ(after(ToolId::Head), "102 5 2 1=2 2=2 3=1 8=4");
    EXPECT_EQ(Describe(Pending(other)), "102 5 2 1=1 2=1");
}

TEST_F(Commands, AnswersGoIntoTheCommandAndBadOnesSendNothing)
{
    m_prompts.texts = {"7", "x"};
    EXPECT_EQ(Button(Ornaments, 13), "241 6 5 0=3");
    EXPECT_EQ(Button(Repeats, 5), "241 6 5 0=3");
    EXPECT_EQ(Item(69), "241 6 5 0=3") << "a cancelled time signature";

    for (const auto& [typed, sent] : {std::pair{"Allegro*30120", "98 6 2 0=59 2=120 Allegro"},
                                      {"Moderato*2040", "98 6 2 0=58 2=40 Moderato"},
                                      {"Largo*3160", "98 6 2 0=59 1=1 2=60 Largo"}}) {
        m_dialogs.text = typed;
        EXPECT_EQ(Item(77), sent) << typed;
        EXPECT_EQ(m_input.TextReply, std::string(typed).substr(0, std::string(typed).find('*')))
            << "the jump text offers it next";
    }
    m_dialogs.text = "Allegro*30120";
    EXPECT_EQ(Item(77), "98 6 2 0=59 2=120 Allegro");
    for (const char* refused : {"Lento*510 60", "Lento*3", "Lento*3099999"}) {
        m_dialogs.text = refused;
        EXPECT_EQ(Item(77), "98 6 2 0=59 2=120 Allegro") << refused;
    }
    m_dialogs.text = "Largo";
    EXPECT_EQ(Item(77), "98 6 2 Largo");
    m_dialogs.text = std::string(40, 'a');
    EXPECT_EQ(Item(77), "98 6 2 " + std::string(30, 'a')) << "the reply holds thirty characters";
    m_dialogs.text.reset();
    Item(77);
    EXPECT_EQ(m_input.TextReply, "") << "emptied before the dialog";

    m_input.StemMode = Side::Above;
    m_dialogs.tuplet = {.number = 4, .above = false, .drawLine = false};
    EXPECT_EQ(Button(Refrains, 3), "61 4 4 0=1 1=52 4=1");
    EXPECT_EQ(m_input.StemMode, Side::Automatic);
    m_prompts.choices = {2};
    EXPECT_EQ(Button(Refrains, 8), "92 6 2 D.S. al Coda");

    m_dialogs.label = "B";
    EXPECT_EQ(Item(128), "96 6 2 B");
    m_dialogs.label = "";
    EXPECT_EQ(Item(128), "96 6 2") << "an empty label, which takes the label off the measure clicked";
}

TEST_F(Commands, TheStaffSignsPromptForTheMeasureTheyGoTo)
{
    m_dialogs.text = "3/4";
    m_dialogs.key = 2;
    for (const auto& [item, sent, prompt] : {std::tuple{69, "170 6 2 3/4", " Time Signature: Select Measure"},
                                             {127, "170 6 2 3/4", " Time Signature: Select Measure"},
                                             {70, "142 6 2", " Key Signature: Select Measure"}}) {
        m_frame.GetTools().ShowModePrompt();
        EXPECT_EQ(Item(item), sent) << item;
        EXPECT_EQ(Prompt(m_frame), prompt) << item;
    }
    EXPECT_EQ(m_input.TimeSigReply, "3/4") << "kept as the last answer";
}

TEST_F(Commands, TheMidiFileImportedLastIsKeptAsTheAnswer)
{
    m_dialogs.midi = EditorDialogs::MidiImport{GetTempDir() / "none.mid", 1, 3};
    m_frame.GetCanvas().RunForUser([] { KeboMenu::ImportMidi(); });
    EXPECT_EQ(m_input.MidiFileReply, PathToText(GetTempDir() / "none.mid"));
    m_dialogs.midi.reset();
    m_frame.GetCanvas().RunForUser([] { KeboMenu::ImportMidi(); });
    EXPECT_EQ(m_input.MidiFileReply, PathToText(GetTempDir() / "none.mid")) << "a cancelled dialog leaves it";
}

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
            CurWindow().MarkerOn();
            command(on);
        });
        EXPECT_EQ(m_frame.GetCanvas().GetWindow()->IsMarkerOn(), marked) << on;
    }
}

TEST_F(Commands, GenericSymbolsComeInPagesOfTwenty)
{
    Fresh<DeclaredSymbols, FormattingRules> rules;
    rules.Declare(25);
    Choose(m_frame, 92);
    const Palette& palette = *FindPalette(GenericSymbols);
    EXPECT_EQ(palette.GetItemCount(), 23);
    Button(GenericSymbols, 22);
    Button(GenericSymbols, 22);
    EXPECT_EQ(Button(GenericSymbols, 4), "272 6 5 0=2 1=7");

    rules.Declare(3);
    Choose(m_frame, 110);
    EXPECT_EQ(palette.GetItemCount(), 6);
    EXPECT_EQ(Button(GenericSymbols, 4), "272 6 5 0=2 1=2");
}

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
    EXPECT_THAT(labels(), ElementsAre("R1", " 2.", " Num", "()", "Flt"));
    Choose(m_frame, 61);
    Choose(m_frame, 60);
    EXPECT_THAT(labels(), ElementsAre("!R", " 2.", "Num", "!C", "Flt"));
    EXPECT_EQ(Button(Mutes, 2), "276 6 5 0=2");
    EXPECT_EQ(Button(Mutes, 3), "273 6 5 0=2");
}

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
    EXPECT_THAT(modes(), ElementsAre(2, 1, 0, 1));

    // Left behind by a palette that has gone: taken back when asked.
    ClosePalette(Fingering);
    ClosePalette(Strings);
    m_input.FingerKind = 1;
    Options().stringNumberFrame = NumberFrame::Circled1;
    EXPECT_THAT(modes(), ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(m_input.FingerKind, 0);
    EXPECT_EQ(Options().stringNumberFrame, NumberFrame::Plain);
}

TEST(CommandGroups, AreAllOnFromTheStart)
{
    KeboMenu::InitCommandGroups();
    for (int group = 0; group <= CommandGroups::kCount; ++group)
        EXPECT_EQ(CommandGroups::GetState(group), 2) << group;
    EXPECT_EQ(CommandGroups::GetState(CommandGroups::kNeverEnabled), 0);
}

TEST(AskNumber, ReadsDigitsIntoASixteenBitNumberUpToTheFirstOtherCharacter)
{
    RecordedPrompts prompts;
    struct Case {
        const char* typed;
        std::size_t length;
        bool answer;
        int out;
    };
    for (const auto& [typed, length, answer, out] :
         {Case{"12", 2, true, 12}, Case{"1a", 2, false, 1}, Case{"70000", 6, true, 70000 % 65536},
          Case{"12", 1, false, 99}, Case{"", 2, false, 99}}) {
        prompts.texts = {typed};
        std::string buffer = "old";
        std::uint16_t number = 99;
        EXPECT_EQ(AskNumber("How many?", buffer, length, "Number", number), answer) << typed;
        EXPECT_EQ(number, out) << typed;
    }
    EXPECT_THAT(prompts.captions, testing::Each("Number"));
}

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
        EXPECT_EQ(Item(item), sent) << item;
        EXPECT_EQ(Prompt(m_frame), prompt) << item;
        EXPECT_EQ(Describe(Pending(other)), "0 0 0") << item;
    }
    m_input.CurLayer = 4;
    Choose(m_frame, 45);
    EXPECT_EQ(Item(74), "50 6 0");
    EXPECT_EQ(Prompt(m_frame), " Insert Text: Select Point  ");
    EXPECT_EQ(Item(75), "51 3 0");
    EXPECT_EQ(Prompt(m_frame), " Insert Image: Select Region  ");
}

TEST_F(Commands, EveryCommandFunctionAnswersThatItHandledItsItem)
{
    namespace K = KeboMenu;
    for (int (*command)() : {K::NextLayer,
                             K::CycleChordMode,
                             K::NewPart,
                             K::JoinParts,
                             K::MergeParts,
                             K::ShowHiddenParts,
                             K::ViewLayer,
                             K::NewLyric,
                             K::EditLyric,
                             K::HideLyric,
                             K::SelectLyric,
                             K::Orchestration,
                             K::Metronome,
                             K::CreateRefrainsMenu,
                             K::Scansione,
                             K::JumpText,
                             K::ChangeRefrain,
                             K::DaCapo,
                             K::DaSegno,
                             K::GenericText,
                             K::Annotation,
                             K::InsertPageText,
                             K::InsertPageImage,
                             K::FitImageToWindow,
                             NotAvailableInVersion,
                             NotAvailableOnLectern}) {
        int answer = 0;
        m_frame.GetCanvas().RunForUser([&] { answer = command(); });
        EXPECT_EQ(answer, 1);
    }
    for (int (*command)(bool) : {K::SeeLink, K::EditLink, K::CompressMeasures}) {
        int answer = 0;
        m_frame.GetCanvas().RunForUser([&] { answer = command(false); });
        EXPECT_EQ(answer, 1);
    }
}

TEST_F(Commands, JoiningAndMergingAskForAsManyPartsAsTheyTake)
{
    Choose(m_frame, 23);
    EXPECT_EQ(m_score.parts.GetCount(), 2) << "nothing chosen, nothing merged";
    m_dialogs.chosen = {0, 1};
    Choose(m_frame, 24);
    EXPECT_THAT(m_dialogs.asked, ElementsAre("Merging Parts - Selection 2", "Joining Parts - Selection 3"));
    ASSERT_EQ(m_score.parts.GetCount(), 1) << "two parts are enough to join";
    EXPECT_EQ(m_score.parts.GetFirst()->GetNumPentagrammi(), 2);
}

}  // namespace
}  // namespace partora
