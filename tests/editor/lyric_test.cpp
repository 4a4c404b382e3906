// The lyric editor, on the score of a real package.
#include "base/directories.h"
#include "base/ui/wx_text.h"
#include "editor/editor_fixture.h"
#include "editor/views/lyric_frame.h"
#include "packagefiles/score/symbolic_score.h"
#include "packagefiles/talvo_file.h"
#include "support/failing_disk.h"
#include "support/paused_program.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Each test begins with a new package whose first measure holds three notes. That number decides
// most outcomes below: "Hel-lo you" gives three syllables and links, while "far too ma-ny words"
// gives five and is refused.
class Lyrics : public EditorTest {
protected:
    // 200, 201 and 5003 are both menu items and tools of the lyric editor; 202 is on its menu
    // alone.
    static constexpr int kLink = 200, kViewTokens = 201, kSettings = 202, kSave = 5003;

    // Failures are noted with EXPECT, since the ASSERT macros return from the function and cannot
    // be used in a constructor. A failed step therefore does not stop the ones after it.
    Lyrics()
    {
        // Set before the package exists, so that whatever is stored by this variable goes into the
        // temporary folder.
        StoreDirVariable(kScoreDirVariable, m_folder / "vds");
        EXPECT_TRUE(m_package.CreateNew("Song"));
        for (const int step : {2, 3, 4})
            Measure(1, 1).GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemiminima, step));
        EXPECT_TRUE(OpenSymbolicView(&m_package, 0));
    }
    // Runs before the members are destroyed, so the views close while the package they show still
    // exists.
    ~Lyrics() override { CloseEditor(); }

    /// Chooses the menu item and clicks the part.
    static void OnPart(int menuItem)
    {
        // The order matters: the menu item picks the command, and the click inside the first
        // measure then tells it which part is meant.
        Choose(CurFrame(), menuItem);
        CurWindow().LeftDown(Measure(1, 1).GetPos() + GPoint{40, 10});
    }

    // Answers the question for the language with "en" and hands back the lyric editor. When an
    // editor is already open, the command uses it again, so a driver obtained earlier goes on
    // reading the right window.
    WindowDriver NewLyric()
    {
        m_prompts.texts = {"en"};
        OnPart(56);
        // Drops the language question and whatever came with it, so that a test sees just the
        // messages of its own steps.
        m_prompts.messages.clear();
        return WindowDriver(*FindTopWindow("lyric_editor"));
    }

    /// A new lyric editor with the words of "words.txt", changed to "Hel-lo here" and not yet saved.
    WindowDriver EditWordsFile()
    {
        constexpr int kOpen = 5000;
        // The file is opened through the editor, not just typed in, so that a later Save goes to
        // "words.txt" without asking for a name. The typing comes last, as opening replaces the
        // text.
        WindowDriver editor = NewLyric();
        EXPECT_TRUE(WriteFile(m_folder / "words.txt", "Hel-lo"));
        m_prompts.paths = {m_folder / "words.txt"};
        Run(editor, kOpen);
        editor.Type("text", "Hel-lo here");
        return editor;
    }

    /// The words of a new lyric linked to the notes, and the package saved: the lyric's item then, or none.
    const LyrKF* SaveLinkedLyric()
    {
        // "Hel-lo you" fills the three notes exactly. Linking must come before the save, because
        // the package stores the words the part holds, not those in the editor's text field.
        const WindowDriver editor = NewLyric();
        editor.Type("text", "Hel-lo you");
        Run(editor, kLink);
        EXPECT_TRUE(m_package.Save(Report::No));
        return SymbolicScore::Of(m_package)->GetLyricItem(Part());
    }

    // Sends the command to the frame by its id, with no click on a menu or tool. The cast is
    // unchecked: the driver must stand for a wxFrame.
    static void Run(const WindowDriver& editor, int id) { static_cast<wxFrame&>(editor.Window()).ProcessCommand(id); }
    // Looked up in the current score at each call, so a test that goes on after a command does not
    // hold an old reference.
    static Spartito& Part() { return *CurPartitura().parts.GetFirst(); }
    static const ListaSillabe& PartLyrics() { return Part().GetLyrics(); }

    // The order of these members counts: the package is constructed last and destroyed first, so
    // the folder, the store and the hooks outlive it.
    TemporaryFolder m_folder;
    Fresh<SymbolicScoreStore, ScoreStore> m_store;
    Fresh<EditorPackage, ScorePackage> m_hooks;
    TalvoFile m_package;
};

TEST_F(Lyrics, LinkBindsTheWordsAndABadTextLeavesThemAlone)
{
    const WindowDriver editor = NewLyric();
    // The answers are queued before the command that opens the dialog, since the dialog is dealt
    // with while that command runs.
    InNextDialog([](const WindowDriver& settings) {
        settings.Type("inputBaseLine", "1.5");
        settings.Click("okButton");
    });
    Run(editor, kSettings);
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    // The syllables are "Hel", "lo" and "you", one for each note. The distance typed in the
    // settings reaches the part with the same link.
    ASSERT_EQ(PartLyrics().GetSyllables().size(), 3U);
    EXPECT_EQ(PartLyrics().baseLine, 1.5);

    // Five syllables for three notes: the link is refused with a message and the words bound
    // before stay, as their return further down shows.
    editor.Type("text", "far too ma-ny words");
    Run(editor, kLink);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Not enought notes for the lyric"));
    // A separator with no syllable before it is a fault of the text itself. It is told in the
    // second field of the status bar, not in a message.
    editor.Type("text", "-lo");
    Run(editor, kLink);
    EXPECT_EQ(static_cast<wxFrame&>(editor.Window()).GetStatusBar()->GetStatusText(1),
              "Syllable separators cannot not stay in this position");
    editor.Look("lyric_editor");

    // Hiding stores the words and empties the part. Choosing entry 1 afterwards brings them back
    // from the store into the editor, which still showed the faulty "-lo".
    OnPart(58);
    EXPECT_TRUE(PartLyrics().IsEmpty());
    m_prompts.choices = {1};
    OnPart(57);
    EXPECT_EQ(editor.Value("text"), "Hel-lo you");

    // Typed but not linked, so the part knows nothing of "Hel-lo me"; the editor alone carries it
    // over into the new lyric.
    editor.Type("text", "Hel-lo me");
    NewLyric();
    EXPECT_EQ(editor.Value("text"), "Hel-lo me") << "a new lyric starts from the words in the editor";
    OnPart(57);
    EXPECT_EQ(editor.Value("text"), "Hel-lo me") << "a lyric without words leaves them";
}

// Selecting offers "No Lyric" and this part's lyrics; "No Lyric" lets the words go, another binds its words again.
TEST_F(Lyrics, SelectingOffersThePartsLyricsAndNoLyricLetsThemGo)
{
    // The package holds no lyric at all yet, so there is a message and no list.
    OnPart(59);
    EXPECT_THAT(m_prompts.messages, ElementsAre("No Lyric files present"));
    EXPECT_TRUE(m_prompts.offered.empty());

    // The name must be set before the lyric is made: the item's name is put together from the
    // part's name and the language, here "Voice" and "en".
    Part().SetNome("Voice");
    const WindowDriver editor = NewLyric();
    const LyrKF* item = SymbolicScore::Of(m_package)->GetLyricItem(Part());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "Voice:en");
    editor.Type("text", "la li lo");
    Run(editor, kLink);
    ASSERT_FALSE(PartLyrics().IsEmpty());

    m_prompts.StartOver();
    // Entry 0 is "No Lyric". The words were linked but not yet stored, so letting them go writes
    // them first, after the question and not before it.
    m_prompts.choices = {0};
    OnPart(59);
    EXPECT_THAT(m_prompts.offered, ElementsAre(ElementsAre("No Lyric", "Voice:en")));
    EXPECT_THAT(m_prompts.messages, ElementsAre("Select the lyric", StartsWith("saving lyric:")));
    EXPECT_THAT(m_prompts.captions, ElementsAre("lyric resources", ""));
    ASSERT_EQ(m_prompts.paletteSizes.size(), 1U);
    EXPECT_EQ(m_prompts.paletteSizes[0].width, 300);
    EXPECT_EQ(m_prompts.paletteSizes[0].height, 200);
    EXPECT_TRUE(PartLyrics().IsEmpty());
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), nullptr);

    // Entry 1 binds the same item again, and its words come back from what was stored a moment
    // ago.
    m_prompts.StartOver();
    m_prompts.choices = {1};
    OnPart(59);
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), item);
    EXPECT_EQ(PartLyrics().GetTokenText(), "la li lo");
    // Cancelled, the choice leaves the words bound.
    m_prompts.StartOver();
    // No choice is queued this time, which counts as a cancel.
    OnPart(59);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Select the lyric"));
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), item);
    EXPECT_EQ(PartLyrics().GetTokenText(), "la li lo");

    // Lyrics of other parts only: none to offer.
    SymbolicScore::Of(m_package)->SaveLyric(Part());
    // One more than the part's own number makes the item another part's. The package then has a
    // lyric but none for this part, which gives a message with the part's name instead of the
    // general one above. The cast is needed because the score hands out its items as const.
    const_cast<LyrKF*>(item)->partNumber = Part().GetNumero() + 1;
    m_prompts.StartOver();
    m_prompts.offered.clear();
    OnPart(59);
    EXPECT_THAT(m_prompts.messages, ElementsAre("No Lyric files present for Voice"));
    EXPECT_THAT(m_prompts.captions, ElementsAre("Message"));
    EXPECT_TRUE(m_prompts.offered.empty());
}

// Hiding the lyric lets the part's words go also when no lyric component held them: a new one stores them first.
TEST_F(Lyrics, HidingLetsWordsGoThatNoLyricHolds)
{
    ASSERT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), nullptr);
    // Links on the part directly, past the editor, so words exist with no item to hold them. Two
    // syllables on three notes are accepted: a text may be shorter than the notes, but not longer.
    ASSERT_TRUE(Part().GetLyrics().LinkLyricText("la li", Part()));
    OnPart(58);
    EXPECT_TRUE(PartLyrics().IsEmpty());
    // The message shows that the words were stored before they were let go, although there was no
    // item at the start. Afterwards the part has neither words nor item.
    EXPECT_THAT(m_prompts.messages, ElementsAre(StartsWith("saving lyric:")));
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), nullptr);
}

TEST_F(Lyrics, ANewLyricStoresTheWordsOfTheOldOneBeforeItAsksForItsLanguage)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    ASSERT_FALSE(PartLyrics().IsEmpty());
    m_prompts.messages.clear();
    // Uses the bare command, because NewLyric() would queue a language and clear the messages. The
    // question for the language therefore stays without an answer.
    OnPart(56);
    EXPECT_THAT(m_prompts.messages, ElementsAre(StartsWith("saving lyric:"), "Please enter the language"));
    // The old words are stored and released before the question, so giving no language does not
    // bring them back to the part.
    EXPECT_TRUE(PartLyrics().IsEmpty()) << "let go although no language was given";
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), nullptr);
}

TEST_F(Lyrics, AnItemThatTheScoreForgetsIsSungByNoPart)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    const LyrKF* item = SymbolicScore::Of(m_package)->GetLyricItem(Part());
    ASSERT_NE(item, nullptr);
    // Forgetting the item has to undo both ends: the score's link from part to item, and the
    // syllables in the part. Either one left behind would speak for a lyric that is gone.
    Partitura::ForgetPackageItem(*item);
    EXPECT_EQ(SymbolicScore::Of(m_package)->GetLyricItem(Part()), nullptr);
    EXPECT_TRUE(PartLyrics().IsEmpty());
}

// A part that is written into a file on its own names the lyric component whose words it sings.
TEST_F(Lyrics, APartAddedToItsFileAloneNamesItsLyric)
{
    const Path file = m_folder / "alone.skf";
    // The part is appended to a file that already has its opening tag. With no lyric item, the
    // attribute must be missing altogether, not empty.
    ASSERT_TRUE(WriteFile(file, "<SKF_Part>"));
    ASSERT_GT(AppendPartXML(file, 1), 0);
    EXPECT_THAT(*ReadFile(file), Not(HasSubstr(" LYRIC=")));

    // No words are typed or linked: the item alone is enough for the part to name it.
    NewLyric();
    const LyrKF* item = SymbolicScore::Of(m_package)->GetLyricItem(Part());
    ASSERT_NE(item, nullptr);
    // Starts the file afresh, so that the attribute found below can come from the second writing
    // alone.
    ASSERT_TRUE(WriteFile(file, "<SKF_Part>"));
    ASSERT_GT(AppendPartXML(file, 1), 0);
    EXPECT_THAT(*ReadFile(file), HasSubstr(" LYRIC=\"" + item->GetComponentId().ToString() + "\"><origin "));
}

// Saving the package writes the words, so that giving them up afterwards has nothing left to store.
TEST_F(Lyrics, ASavedLyricIsNoLongerChanged)
{
    const LyrKF* item = SaveLinkedLyric();
    ASSERT_NE(item, nullptr);
    // Clearing this mark is what spares the next command a second write: hiding the part then lets
    // the words go with no "saving lyric:" message.
    EXPECT_FALSE(item->modified);
    m_prompts.messages.clear();
    OnPart(58);
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    EXPECT_TRUE(PartLyrics().IsEmpty());
}

// A syllable whose note stands in no measure has no address: the file keeps what it had, and the words stay to be
// saved.
TEST_F(Lyrics, WordsThatCannotAllBeWrittenLeaveTheirFileAndStayWithThePart)
{
    const LyrKF* item = SaveLinkedLyric();
    ASSERT_NE(item, nullptr);
    // The file as the good save left it, to compare with after each of the two failed attempts
    // below.
    const std::optional<std::string> stored = m_package.ReadComponentFile(*item, item->secondText);
    ASSERT_TRUE(stored);

    // A note on its own, in no measure. The syllable that starts and ends on it has no place in
    // the score that could be written down.
    Nota loose(Kind::NSemiminima, 2);
    Part().GetLyrics().Add({.text = "lost", .start = &loose, .end = &loose});
    // The syllable was added to the list directly and not by a link, so the lyric and the package
    // are marked as changed by hand. Without that, the save would have no reason to try the lyric
    // again.
    SymbolicScore::Of(m_package)->MarkLyricChanged(Part());
    m_package.SetModified();
    EXPECT_TRUE(m_package.Save(Report::No)) << "the rest of the package is saved";
    EXPECT_EQ(m_package.ReadComponentFile(*item, item->secondText), stored);
    EXPECT_TRUE(item->modified);

    // Hiding must store the words first and cannot, so it keeps them: the three linked syllables
    // and the loose one make 4. Dropping them here would lose them, as the file lacks the last
    // one.
    OnPart(58);
    EXPECT_EQ(PartLyrics().GetSyllables().size(), 4U);
    EXPECT_TRUE(item->modified);
    EXPECT_EQ(m_package.ReadComponentFile(*item, item->secondText), stored);
}

TEST_F(Lyrics, OpeningTheEditorAgainLeavesNothingToSave)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    ASSERT_TRUE(m_package.Save(Report::No));
    ASSERT_FALSE(m_package.IsModified());
    // Opening fills the editor from the part, and that must not count as a change. Linking does,
    // as the last three lines show.
    OnPart(57);
    EXPECT_FALSE(m_package.IsModified());
    editor.Type("text", "Hel-lo me");
    Run(editor, kLink);
    EXPECT_TRUE(m_package.IsModified());
}

TEST_F(Lyrics, TheEditorOpensEmptyInTheTokenViewWithItsTwoToggleTools)
{
    const WindowDriver editor = NewLyric();
    EXPECT_EQ(editor.Value("text"), "");
    EXPECT_EQ(editor.Window().GetParent(), &CurFrame());
    EXPECT_EQ(editor.Window().GetSize(), wxSize(450, 300));
    const wxToolBar& tools = *static_cast<wxFrame&>(editor.Window()).GetToolBar();
    EXPECT_EQ(tools.GetMargins(), wxSize(4, 4));
    // Gives the icon's colours as a string that can be compared. wxImage keeps three bytes for a
    // pixel and no end mark, so the length is passed explicitly; a zero byte in a dark pixel would
    // otherwise cut the string short.
    const auto pixels = [](const wxTopLevelWindow& window) {
        const wxImage image = wxBitmap(window.GetIcons().GetIcon(32)).ConvertToImage();
        return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    };
    EXPECT_NE(pixels(static_cast<wxFrame&>(editor.Window())), pixels(CurFrame())) << "an icon of its own";
    EXPECT_TRUE(tools.GetToolEnabled(kViewTokens));
    // Pressed means that the tokens are shown, which is the view the editor starts in.
    EXPECT_TRUE(tools.GetToolState(kViewTokens));
    for (const int tool : {kSave, 5030, 5031, 5032})
        EXPECT_TRUE(tools.GetToolEnabled(tool)) << tool;
    constexpr int kHelp = 5009;
    for (const int tool : {kViewTokens, kHelp})
        EXPECT_EQ(tools.FindById(tool)->GetKind(), wxITEM_CHECK) << tool;
}

// Every item and tool, in order, with what it says of itself.
TEST_F(Lyrics, TheEditorHasTheMenusToolsAndFieldsOfALyricEditor)
{
    const WindowDriver editor = NewLyric();
    auto& frame = static_cast<wxFrame&>(editor.Window());
    EXPECT_EQ(frame.GetTitle(), "Lyric Editor");
    EXPECT_EQ(editor.Control("text").GetId(), 100);
    ASSERT_NE(frame.GetStatusBar(), nullptr);
    EXPECT_EQ(frame.GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(frame.GetStatusBar()->GetName(), "status_line");

    // One flat list for all menus: a menu gives its title, an item its id, label and help as in
    // "5006 E&xit|Quit ", and a separator a "-". A moved, missing or renamed item therefore fails
    // the comparison.
    std::vector<std::string> items;
    const wxMenuBar& bar = *frame.GetMenuBar();
    for (std::size_t index = 0; index < bar.GetMenuCount(); ++index) {
        items.push_back(FromWx(bar.GetMenuLabel(index)));
        for (const wxMenuItem* item : bar.GetMenu(index)->GetMenuItems())
            items.push_back(item->IsSeparator() ? "-"
                                                : std::to_string(item->GetId()) + " " + FromWx(item->GetItemLabel()) +
                                                      "|" + FromWx(item->GetHelp()));
    }
    // Labels are compared raw, with the "&" of the access key and the tab before the shortcut, so
    // a changed shortcut shows up as well. Blanks at the end count too.
    EXPECT_THAT(items,
                ElementsAre("&File", "5002 &New Lyric\tCtrl-N|Crea un nuovo file",
                            "5000 &Open Lyric\tCtrl-O|Apre file esistente", "5003 &Save Lyric\tCtrl-S|Salva il file",
                            "50 &Export HTML\tCtrl-E|Salva il file", "-", "5006 E&xit|Quit ", "&Edit",
                            "5030 &Cut\tCtrl-X|Taglia", "5031 C&opy\tCtrl-C|Copia", "5032 &Paste\tCtrl-V|Incolla",
                            "202 Set&tings\tCtrl-I|Shift", "&Command", "201 &View tokens\tCtrl-K|view",
                            "200 L&ink\tCtrl-J|Link", "&Help", "5009 &About\tF1|About LyricEditor"));

    // The tools are listed in the same way, but with their short help. Settings, Export HTML and
    // Exit have no tool.
    std::vector<std::string> tools;
    const wxToolBar& toolBar = *frame.GetToolBar();
    EXPECT_EQ(toolBar.GetId(), 500);
    EXPECT_EQ(toolBar.GetName(), "toolbar");
    for (std::size_t index = 0; index < toolBar.GetToolsCount(); ++index) {
        const wxToolBarToolBase& tool = *toolBar.GetToolByPos(static_cast<int>(index));
        tools.push_back(tool.IsSeparator() ? "-" : std::to_string(tool.GetId()) + " " + FromWx(tool.GetShortHelp()));
    }
    EXPECT_THAT(tools, ElementsAre("5002 New file", "5000 Open file", "5003 Save File", "-", "5030 Cut", "5031 Copy",
                                   "5032 Paste", "-", "201 View", "200 Link", "-", "5009 Help button"));
}

TEST_F(Lyrics, TheSettingsShowThePartsDistancesUntilALinkGivesItOthers)
{
    const WindowDriver editor = NewLyric();
    // Returns what the dialog showed on opening, read before the new value is typed over it. The
    // dialog is finished when Run returns, so capturing the locals by reference is sound.
    const auto settings = [this](const char* baseLine) {
        std::string shown;
        InNextDialog([&](const WindowDriver& dialog) {
            shown = dialog.Value("inputBaseLine");
            dialog.Type("inputBaseLine", baseLine);
            dialog.Click("okButton");
        });
        Run(WindowDriver(*FindTopWindow("lyric_editor")), kSettings);
        return shown;
    };
    // OK keeps 2.5 in the editor, but the dialog goes on showing the part's own distance of 1
    // until a link hands the new one over.
    EXPECT_EQ(settings("2.5"), "1.000000");
    EXPECT_EQ(settings("2.5"), "1.000000") << "nothing linked yet";
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    // The link has made the part's distance 2.5. The "1" typed here is never linked, and the
    // "none" of the next call replaces it.
    EXPECT_EQ(settings("1"), "2.500000");
    EXPECT_EQ(settings("none"), "2.500000");
    InNextDialog([](const WindowDriver& dialog) {
        dialog.Type("inputBaseLine", "3");
        dialog.Click("CancelButton");
    });
    Run(editor, kSettings);
    // Of the values typed since the last link, "none" is the last one accepted with OK and reads
    // as 0; the cancelled 3 is dropped. The link therefore sets the baseline to 0.
    Run(editor, kLink);
    EXPECT_EQ(PartLyrics().baseLine, 0.0) << "what is no number counts as 0, and a cancel changes nothing";
}

TEST_F(Lyrics, TheSettingsDialogShowsItsTwoNumbersAndReadsBackTheirLeadingValues)
{
    LyrDlgInt dialog;
    EXPECT_EQ(dialog.GetTitle(), "Lyric Settings ");
    dialog.Load(2.5, 0.75);
    std::vector<std::string> shown;
    InNextDialog([&](const WindowDriver& settings) {
        shown = {settings.Value("inputBaseLine"), settings.Value("inputInterLine")};
        // The first entry spells out std::pair so that the type of the list can be deduced; the
        // braces after it then convert to that type.
        for (const auto& [name, label] : {std::pair{"Baseline", "Baseline"},
                                          {"statictext9", "Interline "},
                                          {"staticbox4", "Settings"},
                                          {"okButton", "OK"},
                                          {"CancelButton", "Cancel"}})
            EXPECT_EQ(settings.Control(name).GetLabel(), label) << name;
        settings.Look("lyric_settings");
        // Reading stops at the first character that does not belong to a number: "3.25cm" gives
        // 3.25, and "wide", with no leading number, gives 0.
        settings.Type("inputBaseLine", "3.25cm");
        settings.Type("inputInterLine", "wide");
        settings.Click("okButton");
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_THAT(shown, ElementsAre("2.500000", "0.750000"));
    EXPECT_EQ(dialog.GetBaseLine(), 3.25);
    EXPECT_EQ(dialog.GetInterLine(), 0.0);

    // Beyond what the lyric file keeps, a distance would come back elsewhere after a save.
    InNextDialog([](const WindowDriver& settings) {
        // Both are out of range and are pulled back to the limit with their sign kept, so -1e40
        // becomes the negative limit.
        settings.Type("inputBaseLine", "5000");
        settings.Type("inputInterLine", "-1e40");
        settings.Click("okButton");
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.GetBaseLine(), ListaSillabe::kFarthestLine);
    EXPECT_EQ(dialog.GetInterLine(), -ListaSillabe::kFarthestLine);
}

TEST_F(Lyrics, ACutOrCopiedPartLeavesItsWordsInItsLyricFile)
{
    const WindowDriver editor = NewLyric();
    const Path file = m_package.GetFolder() / SymbolicScore::Of(m_package)->GetLyricItem(Part())->secondText;
    // Each command has words of its own, so the second round cannot pass on what the first one
    // left in the file. Both texts have three syllables, one for each note.
    for (const auto& [menuItem, words] : {std::pair{20, "one two three"}, {19, "la la-la"}}) {
        editor.Type("text", words);
        Run(editor, kLink);
        ASSERT_FALSE(PartLyrics().IsEmpty());
        OnPart(menuItem);
        const std::optional<std::string> stored = ReadFile(file);
        ASSERT_TRUE(stored) << menuItem;
        // The file is read back with ReadLyr and compared as tokens, so the test holds to the
        // words and the separators, not to the layout of the file.
        const std::optional<ListaSillabe> read = ReadLyr(*stored);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetTokenText(), words) << menuItem;
    }
    // These two commands store the words without a word to the user, unlike hiding, which reports
    // "saving lyric:".
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Lyrics, ALinkedLyricIsStoredWhenThePartGivesItUpEvenWithTheWordsItHad)
{
    const WindowDriver editor = NewLyric();
    // Returns a copy of the messages that this one command gave, as the list is cleared just
    // before it.
    const auto hide = [this] {
        m_prompts.messages.clear();
        OnPart(58);
        return m_prompts.messages;
    };
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    EXPECT_THAT(hide(), ElementsAre(StartsWith("saving lyric:")));

    // The first hiding has stored the words. Opening them again and hiding them writes nothing,
    // but a link marks the lyric as changed even when the text is the same, so the second round
    // reports one save.
    for (const bool link : {false, true}) {
        m_prompts.choices = {1};
        OnPart(57);
        ASSERT_EQ(editor.Value("text"), "Hel-lo you");
        if (link)
            Run(editor, kLink);
        EXPECT_EQ(hide().size(), link ? 1U : 0U) << "linked again: " << link;
    }
}

// What the score hands the editor: a text only when there is one, and the part's distances, which a later line
// distance may replace.
TEST_F(Lyrics, TheEditorKeepsItsTextForAnEmptyLyricAndTakesThePartsDistances)
{
    const WindowDriver driver = NewLyric();
    // The reference cast is checked: it throws if the window is not a LyricFrame, whose own
    // methods are called below.
    auto& editor = dynamic_cast<LyricFrame&>(driver.Window());
    driver.Type("text", "Hel-lo you");
    Part().GetLyrics().baseLine = 2.5;
    Part().GetLyrics().lineDistance = 1.5;
    // The empty text is ignored, so "Hel-lo you" stays, but the distances 2.5 and 1.5 are still
    // taken over from the part.
    editor.SetLyric("", Part());
    EXPECT_EQ(driver.Value("text"), "Hel-lo you");
    // Setting the part to other values makes the check conclusive: 2.5 and 1.5 after the link can
    // come from the editor alone.
    Part().GetLyrics().baseLine = Part().GetLyrics().lineDistance = 1;
    Run(driver, kLink);
    EXPECT_EQ(std::pair(PartLyrics().baseLine, PartLyrics().lineDistance), std::pair(2.5, 1.5));

    editor.SetLineDistance(3);
    editor.SetLyric("Good-bye", Part());
    EXPECT_EQ(driver.Value("text"), "Good-bye");
    // Repeated after SetLyric, which takes the part's distances and with them replaces a line
    // distance set earlier. The last value set before the link is the one that reaches the part.
    editor.SetLineDistance(3);
    Run(driver, kLink);
    EXPECT_EQ(PartLyrics().lineDistance, 3.0);
    EXPECT_EQ(PartLyrics().GetTokenText(), "Good-bye");
}

TEST_F(Lyrics, ExitClosesTheEditorAndTheNextLyricCommandOpensAnotherWithThePartsWords)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    Run(editor, 5006);
    // A closed frame is destroyed later, when pending events are handled, so it could still be
    // found without this. From here on the first driver stands for a window that is gone.
    Settle();
    EXPECT_EQ(FindTopWindow("lyric_editor"), nullptr);
    // The lyric is still bound to the part, so no choice has to be queued before its words are
    // shown in the new window.
    OnPart(57);
    const wxWindow* second = FindTopWindow("lyric_editor");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WindowDriver(*FindTopWindow("lyric_editor")).Value("text"), "Hel-lo you");
    EXPECT_EQ(second->GetParent(), &CurFrame());
}

TEST_F(Lyrics, AWordsFileThatCannotBeWrittenIsReportedAndStaysToBeSaved)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    const LyrKF* item = SymbolicScore::Of(m_package)->GetLyricItem(Part());
    // Without unsaved words, hiding would not write at all and the failing disk would go
    // unnoticed.
    ASSERT_TRUE(item && item->modified);
    m_prompts.messages.clear();
    {
        // The disk fails within this block alone, so the checks and the closing of the editor work
        // on a sound one again.
        const FailingDisk disk;
        OnPart(58);
    }
    EXPECT_THAT(m_prompts.messages, testing::Contains("Can't open file"));
    EXPECT_TRUE(item->modified);
    EXPECT_FALSE(PartLyrics().IsEmpty()) << "the words stay with the part";
}

TEST_F(Lyrics, AnEditorWithoutAScoreHasNothingToLinkTo)
{
    // Made by hand and never given a part through SetLyric, so the link has no target even though
    // a score is open. A wxFrame is released with Destroy, not delete, and Settle lets that take
    // effect.
    auto* own = new LyricFrame;
    const WindowDriver editor(*own);
    editor.Type("text", "Hel-lo you");
    Run(editor, kLink);
    EXPECT_THAT(m_prompts.messages, ElementsAre("DezedEzevuz already closed!"));
    EXPECT_THAT(m_prompts.captions, ElementsAre("ERROR!"));
    own->Destroy();
    Settle();
}

TEST_F(Lyrics, ThePlainViewShowsTheTokensWhileTheyAreUnsaved)
{
    const WindowDriver editor = NewLyric();
    // The plain view joins syllables at "-" and leaves out "_" and whatever stands in braces:
    // "Hel-lo_ {<b>}la" is shown as "Hello la".
    editor.Type("text", "Hel-lo_ {<b>}la");
    Run(editor, kViewTokens);
    ASSERT_EQ(editor.Value("text"), "Hello la");
    constexpr int kOpen = 5000, kExportHtml = 50;
    // No path is queued, so the file dialog is cancelled. The unsaved tokens have been put back on
    // show by then and stay there.
    Run(editor, kOpen);
    EXPECT_EQ(editor.Value("text"), "Hel-lo_ {<b>}la") << "open cancelled";

    // Two toggles end in the view they began in, which brings back the plain text. The single path
    // queued next is used up by Save, so the Open after it is cancelled as well, this time with
    // nothing unsaved.
    Run(editor, kViewTokens);
    Run(editor, kViewTokens);
    m_prompts.paths = {m_folder / "words.txt"};
    Run(editor, kSave);
    Run(editor, kOpen);
    EXPECT_EQ(editor.Value("text"), "Hello la") << "saved";
    m_prompts.paths = {m_folder / "words.htm"};
    Run(editor, kExportHtml);
    EXPECT_EQ(ReadFile(m_folder / "words.htm"), "<html>\n<body>\nHello la</body>\n</html>\n") << "what it shows";
}

TEST_F(Lyrics, ThePlainViewStillSavesTheTokens)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo_");
    Run(editor, kViewTokens);
    EXPECT_EQ(editor.Value("text"), "Hello");
    m_prompts.paths = {m_folder / "words.txt"};
    // The tool is disabled in this view; the menu item is not.
    Run(editor, kSave);
    // The tokens are kept apart from the text on show: "Hello" could not give back the "-" and the
    // "_" that the file and the token view need.
    EXPECT_EQ(ReadFile(m_folder / "words.txt"), "Hel-lo_");
    Run(editor, kViewTokens);
    EXPECT_EQ(editor.Value("text"), "Hel-lo_");
}

TEST_F(Lyrics, AFaultIsShownWhereItStandsAndOnlyTheTokenViewLinks)
{
    const WindowDriver editor = NewLyric();
    auto& frame = static_cast<wxFrame&>(editor.Window());
    auto& text = static_cast<wxTextCtrl&>(editor.Control("text"));
    editor.Type("text", "-lo");
    Run(editor, kLink);
    long from = 0, to = 0;
    // The fault is the "-" at index 0. The selection runs from 1 to 2 and so covers the "l" after
    // it, and the focus moves to the text to let the user correct it at once.
    text.GetSelection(&from, &to);
    EXPECT_EQ(std::pair(from, to), std::pair(1L, 2L)) << "the character after the fault";
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(1), "Syllable separators cannot not stay in this position");
    EXPECT_EQ(wxWindow::FindFocus(), &text);
    EXPECT_TRUE(PartLyrics().IsEmpty());

    // An empty text has no fault and clears the old one from the status bar, but it binds nothing.
    editor.Type("text", "");
    Run(editor, kLink);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(1), "") << "a text that passes clears the fault";
    EXPECT_TRUE(PartLyrics().IsEmpty());

    editor.Type("text", "Hel-lo you");
    // The plain text has lost its separators, so it may be neither edited nor linked. The same
    // words link as soon as the token view is back.
    Run(editor, kViewTokens);
    EXPECT_FALSE(text.IsEditable());
    for (const int tool : {kSave, 5030, 5031, 5032})
        EXPECT_FALSE(frame.GetToolBar()->GetToolEnabled(tool)) << tool;
    Run(editor, kLink);
    EXPECT_TRUE(PartLyrics().IsEmpty()) << "the plain view links nothing";
    Run(editor, kViewTokens);
    EXPECT_TRUE(text.IsEditable());
    Run(editor, kLink);
    EXPECT_EQ(PartLyrics().GetSyllables().size(), 3U);
}

TEST_F(Lyrics, SaveAsLeavesTheEditorWithoutAFileAndAnUnreadableOneIsReported)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo you");
    // One name for each save. A name chosen in the dialog does not become the editor's file, so
    // the second save has to ask again and uses the second path.
    m_prompts.paths = {m_folder / "first.txt", m_folder / "second.txt"};
    Run(editor, kSave);
    Run(editor, kSave);
    EXPECT_EQ(m_prompts.requests.size(), 2U) << "Save asks for a name again";
    EXPECT_EQ(ReadFile(m_folder / "first.txt"), "Hel-lo you");
    EXPECT_EQ(ReadFile(m_folder / "second.txt"), "Hel-lo you");

    // A file that cannot be read is not shown as an empty lyric.
    constexpr int kOpen = 5000;
    // The failed opening must leave the text alone, or the words typed so far would be lost.
    m_prompts.paths = {m_folder / "missing.txt"};
    Run(editor, kOpen);
    EXPECT_THAT(m_prompts.messages, ElementsAre(StartsWith("Cannot open file")));
    EXPECT_EQ(editor.Value("text"), "Hel-lo you");

    constexpr int kExportHtml = 50;
    m_prompts.paths = {m_folder / "words.htm"};
    Run(editor, kExportHtml);
    std::vector<std::string> asked;
    // The requests pile up over the whole test, so the list shows the dialogs in order: two saves,
    // one opening and one export.
    for (const FileRequest& request : m_prompts.requests)
        asked.push_back(request.title + " " + request.wildcard);
    constexpr const char* kText = "TEXT Files (*.txt)|*.txt| LKF Files (*.lkf)|*.lkf";
    EXPECT_THAT(asked, ElementsAre(std::string("Save ") + kText, std::string("Save ") + kText,
                                   std::string("Open ") + kText, "Save HTML Files (*.htm)|*.htm"));
}

TEST_F(Lyrics, ASaveOverAnotherProgramsSaveSinceTheOpeningIsMadeOnlyWhenTheUserSaysSo)
{
    const WindowDriver editor = EditWordsFile();
    ASSERT_TRUE(WriteFile(m_folder / "words.txt", "Hel-lo there")) << "the other program's save";

    m_prompts.messages.clear();
    // No answer is queued, and the question then counts as answered with No. Save goes on to ask
    // for a name, for which this path is ready.
    m_prompts.paths = {m_folder / "mine.txt"};
    Run(editor, kSave);
    ASSERT_THAT(m_prompts.messages, ElementsAre(testing::HasSubstr("was saved by another program")));
    EXPECT_EQ(ReadFile(m_folder / "words.txt"), "Hel-lo there") << "answered No";
    EXPECT_EQ(ReadFile(m_folder / "mine.txt"), "Hel-lo here") << "saved under the name then asked for";

    // The save under "mine.txt" did not make that the editor's file: the next one aims at
    // "words.txt" again, finds it still changed, and overwrites it after the Yes.
    m_prompts.answers = {Answer::Yes};
    Run(editor, kSave);
    EXPECT_EQ(ReadFile(m_folder / "words.txt"), "Hel-lo here");
    m_prompts.messages.clear();
    // After its own save the editor must remember the file as it now is, or it would take its own
    // writing for another program's and ask again.
    editor.Type("text", "Hel-lo again");
    Run(editor, kSave);
    EXPECT_THAT(m_prompts.messages, IsEmpty()) << "its own save is no other program's";
    EXPECT_EQ(ReadFile(m_folder / "words.txt"), "Hel-lo again");
}

/// Another program's save that ends while this one waits for it, after this one has looked at the file, is asked about.
TEST_F(Lyrics, ASaveThatAnotherProgramEndsWhileThisOneBeginsItsOwnIsAskedAbout)
{
    const WindowDriver editor = EditWordsFile();

    // Plays the other program: its replacement of the file stops at the pause, just before
    // writing, until it is told to go on.
    PausedProgram program([&](const PausedProgram::Pause& pause) {
        bool refused = false;
        return ReplaceFile(m_folder / "words.txt", "Hel-lo there", pause, refused);
    });
    ASSERT_TRUE(program.HasPaused()) << "the other program is about to write";
    // The other save goes on 300 ms later, while the editor's own is already under way. The editor
    // has to compare the file after the wait; a check made before it would find "Hel-lo" unchanged
    // and overwrite the new words.
    program.GoOnAfter(std::chrono::milliseconds(300));
    m_prompts.messages.clear();
    m_prompts.paths = {m_folder / "mine.txt"};
    Run(editor, kSave);
    EXPECT_TRUE(program.Finish());

    EXPECT_THAT(m_prompts.messages, ElementsAre(HasSubstr("was saved by another program")));
    EXPECT_EQ(ReadFile(m_folder / "words.txt"), "Hel-lo there") << "answered No";
    EXPECT_EQ(ReadFile(m_folder / "mine.txt"), "Hel-lo here");
}

/// Save As waits for another program's save of the file that it replaces, which would otherwise land after it.
TEST_F(Lyrics, SaveAsWaitsForAnotherProgramsSaveOfTheSameFile)
{
    const WindowDriver editor = NewLyric();
    editor.Type("text", "Hel-lo here");
    // The file must exist beforehand, so that both programs replace the same one. The editor has
    // not opened it and has no earlier state to compare with.
    ASSERT_TRUE(WriteFile(m_folder / "mine.txt", "Hel-lo"));

    PausedProgram program([&](const PausedProgram::Pause& pause) {
        bool refused = false;
        return ReplaceFile(m_folder / "mine.txt", "Hel-lo there", pause, refused);
    });
    ASSERT_TRUE(program.HasPaused()) << "the other program is about to write";
    program.GoOnAfter(std::chrono::milliseconds(300));
    m_prompts.paths = {m_folder / "mine.txt"};
    m_prompts.messages.clear();
    Run(editor, kSave);
    EXPECT_TRUE(program.Finish());
    // No question is asked, since the user has just picked this name. The text on disk shows the
    // order: the other program's "Hel-lo there" landed first and was then replaced.
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    EXPECT_EQ(ReadFile(m_folder / "mine.txt"), "Hel-lo here") << "the name was chosen after the other save began";
}

}  // namespace
}  // namespace partora
