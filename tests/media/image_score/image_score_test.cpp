/*
 * Drives the windows, commands and files of a score made of page images, from import through page
 * turning, timed runs and printing to the handling of its parts. The fixture imports three pages
 * of different colours, so a test can tell the page shown from a single pixel. Time comes from a
 * timer that moves when a test advances it, which makes page turns predictable. A typical test
 * opens a view, acts inside it through InView, and then reads the phase, the prompts or the
 * package's files.
 */
#include "base/id_generator.h"
#include "base/ui/wx_text.h"
#include "base/xml/xml_element.h"
#include "editor/commands/execution_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "editor/lectern/exec_timer.h"
#include "editor/lectern/performing_window.h"
#include "editor/lectern/torvi_window.h"
#include "media/image_score/image_score_view.h"
#include "media/image_score/ipartitura.h"
#include "media/recording_sounds.h"
#include "media/recordings.h"
#include "package/performance_component.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/commands/score_image_import.h"
#include "packagefiles/talvo_file.h"
#include "print/gprint.h"
#include "print/print_pages.h"
#include "textformat/score_text.h"

#include <gmock/gmock.h>

#include <map>

namespace partora {
namespace {

using namespace std::chrono_literals;

// Stands in for the clock and the timer of a run. It holds one callback at most, and an empty one
// means that no tick is armed, which the tests read as the run having stopped or never having
// started.
struct ManualTimer : ExecTimer {
    std::chrono::milliseconds now{};
    std::function<void()> waiting;

    std::chrono::milliseconds Now() const override { return now; }
    // The interval asked for is dropped: the callback fires at the next Advance, however much time
    // that adds.
    void StartPlainTimer(std::chrono::milliseconds, std::function<void()> callback) override
    {
        waiting = std::move(callback);
    }
    void Stop() override { waiting = nullptr; }

    void Advance(std::chrono::milliseconds time)
    {
        now += time;
        // The callback is taken out before it is called, because it may arm the next tick in the
        // same member; clearing the member afterwards would erase that tick. With nothing armed
        // the call throws std::bad_function_call, so Run tests the member first.
        std::exchange(waiting, nullptr)();
    }

    /// Tick by tick, as long as ticks are armed.
    void Run(std::chrono::milliseconds time)
    {
        // Time passes in whole ticks, and a remainder is not added to the clock: 4000 ms are 100
        // ticks, but 2100 ms are 52 ticks and end at 2080. The loop also ends early once the run
        // arms no further tick.
        constexpr std::chrono::milliseconds kTick{40};
        for (auto end = now + time; waiting && now + kTick <= end;)
            Advance(kTick);
    }
};

/// Takes the extra entry, as one who wants the metronome does, unless it is given a performance.
struct PerformanceChooser : EditorDialogs {
    std::vector<std::string> offered;
    // Null is an answer too: it comes back as an optional that holds a null pointer, which picks
    // the extra entry. A test that needs a performance must set this before the lecterns are
    // initialised.
    const ExecKF* choice = nullptr;

    std::optional<const ExecKF*> ChoosePerformance(const std::string& extraEntry, const std::string& /*recording*/,
                                                   const std::string&) override
    {
        offered.push_back(extraEntry);
        return choice;
    }
};

/// Three pages, red, green and blue, of two measures in 3/4 each, saved and reopened.
class ImageScoreTest : public EditorTest {
protected:
    ImageScoreTest()
    {
        // The package is saved below this folder, so the variable must be set before the save
        // further down; the reload at the end relies on the same place.
        StoreDirVariable(kScoreDirVariable, root / "vds");
        EnsureDir(root / "pages");
        std::string index;
        for (int page = 0; const Color color : {Color::Red, Color::Green, Color::Blue}) {
            Canvas canvas(200, 300);
            canvas.Clear(color);
            // The colour is read back from the canvas, since later comparisons are made with
            // values that GetPixel returns.
            colors.push_back(canvas.GetPixel(0, 0));
            EXPECT_TRUE(canvas.WritePng(root / "pages" / Format("page%d.png", ++page)));
            // The page number was already raised while the file name was formed, so page 1 gets
            // measures 1 and 2 and page 3 gets 5 and 6. A measure line holds the number, left,
            // top, right, bottom and metre.
            index += Format("# width=200 height=300\n%d 0 0 100 90 3/4\n%d 100 0 200 90 3/4\n", 2 * page - 1, 2 * page);
        }
        EXPECT_TRUE(WriteFile(root / "pages/index.txt", index) && package.CreateNew("Scan"));
        EXPECT_TRUE(ImportScoreImageFolder(package, root / "pages") && package.Save(Report::No));
        // Reloading makes the tests start from what the files hold rather than from what the
        // import left in memory.
        EXPECT_TRUE(package.Load(root / "vds/Scan.tdf"));
    }

    // The body of a destructor runs before the members are destroyed, so the windows close while
    // the package, the timer and the chooser still exist.
    ~ImageScoreTest() override { CloseEditor(); }

    static void InView(const std::function<void()>& action) { EditorTest::InView(*Views().GetCurrentFrame(), action); }

    /// Opens the full score's window and runs it by the metronome, sixty quarters a minute; `first` acts in the view
    /// before the lecterns are initialised, `then` once the run has started.
    void RunByTheMetronome(const std::function<void()>& first = {}, const std::function<void()>& then = {})
    {
        // A failed ASSERT returns from this helper alone; the calling test goes on after it.
        ASSERT_TRUE(OpenImageScoreView(package, 0));
        // The window takes its canvas's size, and its pages are fitted to that, at its first paint; a run keeps the
        // size it starts with.
        const wxVORozodCanvas& canvas = Views().GetCurrentFrame()->GetCanvas();
        WaitFor([&] {
            const wxSize client = canvas.GetClientSize();
            const KeboWindow& window = *canvas.GetWindow();
            return window.GetWidth() == client.x - Canvas::kMargin &&
                   window.GetHeight() == client.y - Canvas::kMargin && canvas.GetImage().GetWidth() == client.x &&
                   canvas.GetImage().GetHeight() == client.y;
        });
        // The order matters: the metronome must be set before the lecterns are initialised, and a
        // run is refused before that initialisation. At sixty quarters a minute a measure of 3/4
        // takes 3 s, a page 6 s and the whole score 18 s.
        InView([&] {
            if (first)
                first();
            CurWindow().GetImageScore()->SetMetronome(Kind::NSemiminima, false, 60);
            EXPECT_TRUE(Performance().InitLecterns());
            Performance().RunExecution();
            if (then)
                then();
        });
    }

    /// The first page is still shown 100 ms before `turn` from now, the second 100 ms after it.
    void ExpectTheFirstPageTurnedAt(std::chrono::milliseconds turn)
    {
        // The margin absorbs the 40 ms ticks. For a turn due 2000 ms from now, the first step
        // covers 1880 ms and the second 200 ms more, so the page is looked at 120 ms before the
        // turn and 80 ms after it.
        timer.Run(turn - 100ms);
        EXPECT_EQ(GetShownPage(), 1);
        timer.Run(200ms);
        EXPECT_EQ(GetShownPage(), 2);
    }

    /// The page stands in the middle of the window, as wide as its height allows: the pixels across the middle row
    /// from a quarter and three quarters of the page's width.
    static std::pair<std::uint32_t, std::uint32_t> PageQuarters(const Canvas& shown)
    {
        const int y = shown.GetHeight() / 2;
        // The left edge of the window gives the background, and both scans move inward until the
        // colour differs. A page from 100 to 299 has a width of 200 and is sampled at 150 and 250.
        // A row of one colour leaves both ends at the same pixel instead of running past the edge.
        const std::uint32_t background = shown.GetPixel(0, y);
        int left = 0;
        int right = shown.GetWidth() - 1;
        while (left < right && shown.GetPixel(left, y) == background)
            ++left;
        while (right > left && shown.GetPixel(right, y) == background)
            --right;
        const int width = right + 1 - left;
        return {shown.GetPixel(left + width / 4, y), shown.GetPixel(left + width * 3 / 4, y)};
    }

    /// From 1, by the colour in the middle of the window.
    int GetShownPage() const
    {
        std::uint32_t color = 0;
        InView([&] {
            // The window is laid out anew before its canvas is read, and both happen inside InView
            // because the current window and view are the frame's own there.
            CurWindow().Layout();
            color = CurView().CurCanvas->GetPixel(CurWindow().GetWidth() / 2, CurWindow().GetHeight() / 2);
        });
        // The position in the list of colours gives the page. A colour that belongs to no page
        // makes the search end past the last entry, which returns 4 and fails a comparison with a
        // real page.
        return static_cast<int>(std::ranges::find(colors, color) - colors.begin()) + 1;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the package
    // that has its files in it.
    TemporaryFolder root;
    std::vector<std::uint32_t> colors;
    Fresh<IdGenerator> ids;
    Fresh<ManualTimer, ExecTimer> timer;
    Fresh<PerformanceChooser, EditorDialogs> chooser;
    TalvoFile package;
};

TEST_F(ImageScoreTest, TurnsItsPagesAndJumpsToAMeasure)
{
    // The package has a main score and no parts yet, so place 1 is refused with the first of the
    // two prompts expected below.
    EXPECT_FALSE(OpenImageScoreView(package, 1));
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    EXPECT_EQ(GetShownPage(), 1);
    InView([] { CurWindow().Go(Move::NextPage); });
    EXPECT_EQ(GetShownPage(), 2);
    // Measure 6 is on the third page. Measure 7 does not exist: it brings a prompt and leaves the
    // page as it was.
    InView([] { CurWindow().GotoMeasureVisible(6); });
    InView([] { CurWindow().GotoMeasureVisible(7); });
    EXPECT_EQ(GetShownPage(), 3);
    EXPECT_THAT(m_prompts.messages, testing::ElementsAre("Image Score not present", "Mesaure not found!"));

    // The jump command asks for a measure of the image score under its own title.
    InView([] { CurWindow().Go(Move::GotoStart); });
    // Proves that the dialog came up; otherwise the expectations inside the callback would be
    // skipped and the test would still pass.
    bool asked = false;
    // The callback has to be set before JumpDialog opens the window it acts on. Measure 7 comes
    // first because a refusal must leave the dialog open, so that 6 can be typed into the same
    // window.
    InNextDialog([&](const WindowDriver& window) {
        asked = true;
        EXPECT_EQ(window.Title(), "Jump");
        EXPECT_EQ(window.Value("statictext9") + "-" + window.Value("statictext10"), "1-6");
        for (const char* measure : {"7", "6"}) {
            window.Type("textctrl5", measure);
            window.Click("button3");
        }
    });
    InView([] { CurWindow().JumpDialog(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(m_prompts.messages.back(), "Measure -- NOT --Present ");
    EXPECT_EQ(GetShownPage(), 3);
}

TEST_F(ImageScoreTest, ItsWindowIsStartedAfreshByTheImageSectionOfTheScoreTextAndTheScoreStaysAsItIs)
{
    StandardScoreFiles files;
    const Provide<ScoreFiles> providedFiles(files);
    ASSERT_TRUE(WriteFile(root / "vds" / "scan.vds", R"(BEGINPARTITURAIMAGE BEGINIMAGEPARTITURA
        IMAGE "p1.png" STARTMEASURE 1 ENDMEASURE 2 ENDIMAGEPARTITURA
        BEGINIMAGESPAR IMAGE "q1.png" STARTMEASURE 1 ENDMEASURE 2 ENDIMAGESPAR ENDPARTITURAIMAGE)"));
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    // Reads the state inside the view; the -1 would show that the action never ran.
    const auto state = [] {
        int found = -1;
        InView([&] { found = CurWindow().GetImageScore()->GetState(); });
        return found;
    };
    EXPECT_EQ(state(), 0) << "no score text was read";
    CloseEditor();

    // Set while no window is open, so that the next one finds a score text to read. The parts are
    // counted before that window opens, to show that the reading leaves the shared score alone.
    CurSession().loadFile = "scan.vds";
    const int parts = CurPartitura().parts.GetCount();
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(CurPartitura().parts.GetCount(), parts) << "the score that the views share is not replaced";
    EXPECT_EQ(GetShownPage(), 1);
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());
}

TEST_F(ImageScoreTest, TurnsItsPagesByTheMetronome)
{
    RunByTheMetronome();
    EXPECT_THAT(chooser.offered, testing::ElementsAre("Metronomic Indication"));
    // The full score's window turns the pages, by the ticks of their measures, and from a quarter of a page's ticks
    // on reveals the next one behind its cursor.
    timer.Run(4000ms);
    // 4 s of the first page's 6 s have passed, so the cursor is beyond the first quarter but not
    // beyond the third: the left sample already has the second page's colour, the right one still
    // the first's.
    InView([&] {
        const Canvas& shown = *CurWindow().GetDrawArea();
        EXPECT_EQ(PageQuarters(shown), std::pair(colors[1], colors[0]));
    });
    WindowDriver(*Views().GetCurrentFrame()).Look("image-sweep");
    // The turn is due 2 s from here, at 6 s of the run. The check ends at 6080 ms, and the 12 s
    // that follow reach beyond the end at 18 s.
    ExpectTheFirstPageTurnedAt(2000ms);
    timer.Run(12s);
    EXPECT_EQ(m_prompts.messages.back(), "Execution Completed");
    EXPECT_FALSE(timer.waiting);
    // As at the end of a run of the symbolic score: locked, under the hourglass, until it is initialised again.
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Locked);
    EXPECT_EQ(Views().GetCurrentFrame()->GetCanvas().GetImage().GetCursorKind(), Canvas::kBusyCursor);
    // A locked execution refuses a new run until the lecterns are initialised again.
    InView([] { Performance().RunExecution(); });
    EXPECT_EQ(m_prompts.messages.back(), "Operation not allowed, please initialize first");
}

TEST_F(ImageScoreTest, TheFullScoresWindowTurnsThePagesAtTheRateOfTheMusic)
{
    // Half as fast again: the six seconds of the first page pass in four.
    RunByTheMetronome({}, [] {
        // A step is one percent and the steps add up: fifty give 1.5 times the speed, and 6 s /
        // 1.5 is 4 s. Steps that compounded would turn the page after about 3.65 s, before the
        // first look at 3880 ms.
        for (int step = 0; step < 50; ++step)
            Performance().IncreaseRate();
    });
    ExpectTheFirstPageTurnedAt(4000ms);
}

TEST_F(ImageScoreTest, ALockWithinAPageLeavesThatPageWholeInTheFullScoresWindow)
{
    RunByTheMetronome();
    timer.Run(4000ms);
    InView([] { Performance().LockExecution(); });
    EXPECT_FALSE(timer.waiting);
    InView([&] {
        // The full score's window is the one that sweeps, and the cast gives access to its paging
        // state.
        const auto& master = static_cast<const TorviWindow&>(CurWindow());
        EXPECT_FALSE(master.IsPagingImage());
        EXPECT_FALSE(master.IsRunning());
        const Canvas& shown = *CurWindow().GetDrawArea();
        EXPECT_EQ(PageQuarters(shown), std::pair(colors[0], colors[0])) << "no strip of the next";
        // The two samples could miss a narrow strip, so the whole middle row is searched. The
        // ASSERT leaves the lambda at the first hit, which keeps a failure to one message.
        for (int x = 0; x < shown.GetWidth(); ++x)
            ASSERT_NE(shown.GetPixel(x, shown.GetHeight() / 2), colors[1]) << "a strip of the next page at " << x;
    });
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Locked);
}

TEST_F(ImageScoreTest, ATickThatComesLateStillEndsOnTheLastPage)
{
    RunByTheMetronome();
    timer.Run(4000ms);
    ASSERT_EQ(GetShownPage(), 1);
    // The machine was busy: the next tick comes when the music is long over.
    timer.Advance(30s);
    // A single tick takes the clock from 4 s to 34 s, past the second page's whole span. The run
    // must still finish, on page 3 and not on the page after the one shown.
    EXPECT_FALSE(timer.waiting);
    EXPECT_EQ(GetShownPage(), 3);
    EXPECT_EQ(m_prompts.messages.back(), "Execution Completed");
}

TEST_F(ImageScoreTest, TurnsItsPagesWithARecording)
{
    // Set before the sounds are made below, as SDL looks at the variable when its audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "none", 1);
    // The tone lasts as long as the score: six measures of 250 ms are 1.5 s.
    ASSERT_TRUE(WriteFile(root / "take.wav", MakeTone(1.5)) && DropFiles(package, {root / "take.wav"}));
    // Each measure lasts a quarter of a second, ten positions.
    std::string sync = "SYNC img \"take.wav\" 7\r\n0 0 0 \r\n";
    // A line gives the measure, its duration in milliseconds and the position reached, so measure
    // 3 ends at 30. The 7 in the header counts the line for measure 0 as well as the six measures.
    for (int measure = 1; measure <= 6; ++measure)
        sync += Format("%d 250 %d C\r\n", measure, 10 * measure);
    chooser.choice = package.StorePerformance("take-img.ett", sync);
    const Fresh<RecordingSounds, PerformanceSounds> sounds;
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    InView([] {
        EXPECT_TRUE(Performance().InitLecterns());
        Performance().RunExecution();
    });

    // The ticks keep the recording's own time, however long a busy machine makes each round of the loop.
    std::vector<int> pages;
    auto ticked = std::chrono::steady_clock::now();
    // The limit of five seconds ends the loop if the run never stops arming ticks.
    for (const auto due = ticked + 5s; timer.waiting && std::chrono::steady_clock::now() < due;) {
        std::this_thread::sleep_for(10ms);
        const auto passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ticked);
        // Advanced by the truncated milliseconds and not set to the present time, so the fraction
        // cut off is carried into the next round. Otherwise the timer would fall behind the
        // recording a little at each turn.
        ticked += passed;
        timer.Advance(passed);
        // A page is noted when it differs from the last one noted, so the list holds the sequence
        // of turns however often the loop looks.
        if (const int page = GetShownPage(); pages.empty() || pages.back() != page)
            pages.push_back(page);
    }
    // The recording may end before a busy machine let the loop see the last page.
    if (const int page = GetShownPage(); pages.empty() || pages.back() != page)
        pages.push_back(page);
    EXPECT_THAT(pages, testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(m_prompts.messages.back(), "Execution Completed");
}

TEST_F(ImageScoreTest, ALockPausesTheRecordingAndAnInitialisationClearsTheCounters)
{
    // Writes what happens to the recording into one string, so that the order of calls can be
    // compared. Each sound refers to the log of its owner and must not outlive it; its destructor
    // writes too, which tells a dropped recording from a paused one.
    struct LoggedSounds : PerformanceSounds {
        struct Sound : PerformanceSound {
            std::string& log;
            explicit Sound(std::string& log) : log(log) {}
            ~Sound() override { log += "stop "; }
            void Pause() override { log += "pause "; }
            void Resume(MeasurePosition) override { log += "resume "; }
            // The position stays at 0, so the recording never reports any progress.
            std::optional<int> GetPosition() const override { return 0; }
        };
        std::string log;
        std::unique_ptr<PerformanceSound> StartRecording(const Package&, const std::string& file, int, int) override
        {
            log += file + " ";
            return std::make_unique<Sound>(log);
        }
    };
    chooser.choice = package.StorePerformance("take-img.ett", "SYNC img \"take.wav\" 2\r\n0 0 0 \r\n1 250 10 C\r\n");
    const Fresh<LoggedSounds, PerformanceSounds> sounds;
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    auto& tools = Views().GetCurrentFrame()->GetTools();
    InView([] {
        EXPECT_TRUE(Performance().InitLecterns());
        Performance().RunExecution();
        Performance().IncreaseRate();
        Performance().IncreaseRate();
    });
    EXPECT_EQ(tools.GetCounterField2().GetValue(), "2");
    InView([] { Performance().LockExecution(); });
    // The absence of "stop " shows that the sound object still exists after the lock.
    EXPECT_EQ(sounds.log, "take.wav pause ") << "the recording is paused, not dropped";
    EXPECT_FALSE(timer.waiting);
    InView([] { EXPECT_FALSE(Performance().IsExecRunning()); });

    // Two increases had set the second counter to 2; a new initialisation must take both counters
    // back to 0.
    InView([] { EXPECT_TRUE(Performance().InitLecterns()); });
    EXPECT_EQ(tools.GetCounterField1().GetValue(), "0");
    EXPECT_EQ(tools.GetCounterField2().GetValue(), "0");
    EXPECT_EQ(FromWx(tools.GetPromptField().GetValue()), " Initialization of lecterns");
}

TEST_F(ImageScoreTest, ItsExecutionSetsTheEditorsPhase)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    // Without a name the first compilation below is refused; a later step sets one.
    m_session.fileName.clear();
    std::vector<ExecPhase> phases;
    InView([&] {
        // Records the phase after each command, so that a refused command shows as a repeated
        // phase. It takes a plain function pointer, which a lambda converts to when it captures
        // nothing.
        const auto step = [&](void (*command)()) {
            command();
            phases.push_back(Execution().GetPhase());
        };
        step([] { Performance().RunExecution(); });
        step([] { Performance().JumpInExecution(); });
        step([] { Execution().CompileScore(); });
        step([] {
            CurSession().fileName = "Scan.vds";
            Execution().CompileScore();
        });
        step([] { Performance().RunExecution(); });
        step([] {
            CurWindow().GetImageScore()->SetMetronome(Kind::NSemiminima, false, 60);
            Performance().InitLecterns();
        });
        step([] { Performance().RunExecution(); });
        // A running image score takes no pause.
        step([] { Performance().Standby(); });
        step([] { Performance().LockExecution(); });
        // Set up before the jump, which opens the dialog that this click answers.
        InNextDialog([](const WindowDriver& window) { window.Click("button4"); });
        step([] { Performance().JumpInExecution(); });
        EXPECT_EQ(FromWx(Views().GetCurrentFrame()->GetTools().GetPromptField().GetValue()), " Jump in the score");
        step([] { Performance().EditingMode(); });
    });
    using enum ExecPhase;
    // Run and jump are refused while editing, and so is the compilation without a name. The named
    // one reaches Compiled even without a metronome, but run still needs an initialisation. The
    // pause leaves Running as it is, the lock ends it, and the jump leads from Locked back to
    // Initialised.
    EXPECT_THAT(phases, testing::ElementsAre(Editing, Editing, Editing, Compiled, Compiled, Initialised, Running,
                                             Running, Locked, Initialised, Editing));
    EXPECT_THAT(m_prompts.messages,
                testing::ElementsAre(
                    "Operation not allowed, please initialize first",
                    "Operation not allowed: please stop, pause or initialize", "File of execution must have a name",
                    // Without a metronome it has no time to write.
                    "Area generale:\nError: No_execution_time_table\nClasse : Partitura\nMetodo : SaveETT",
                    "End Image Paging.", "Operation not allowed, please initialize first", "End of initialization.",
                    "Operation not allowed"));
}

// The phase is the whole editor's: a pause asked of an image score while another view runs is one that an image score
// cannot take, and a change of speed is taken.
TEST_F(ImageScoreTest, APauseOrAChangeOfSpeedIsJudgedByTheEditorsPhase)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    InView([] {
        // The phase is set by hand, so this view has run nothing itself. The three pauses account
        // for the three messages: running and standby give the refusal, locked the remark about
        // execution. The slower rate adds no message and moves the counter to -1.
        for (const ExecPhase phase : {ExecPhase::Running, ExecPhase::Standby, ExecPhase::Locked}) {
            Execution().SetPhase(phase);
            KeboMenu::Standby();
        }
        Execution().SetPhase(ExecPhase::Running);
        KeboMenu::DecreaseRate();
    });
    EXPECT_THAT(m_prompts.messages, testing::ElementsAre("Operation not allowed", "Operation not allowed",
                                                         "Operation allowed during execution"));
    EXPECT_EQ(FromWx(Views().GetCurrentFrame()->GetTools().GetCounterField2().GetValue()), "-1");
}

// Initialised in the editor's phase, but not in the image score: the execution goes back to editing without a word.
TEST_F(ImageScoreTest, ARunOfAnImageScoreThatWasNotInitialisedFallsBackToEditing)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    InView([] {
        // Claims the initialisation without InitLecterns having run, so the image score has
        // nothing to play and no tick is armed.
        Execution().SetPhase(ExecPhase::Initialised);
        KeboMenu::RunExecution();
    });
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Editing);
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());
    EXPECT_FALSE(timer.waiting);
}

/// The performances of the package that time an image score, with the text of their files.
std::map<std::string, std::string> ImagePerformances(const Package& package)
{
    std::map<std::string, std::string> files;
    for (const ExecKF* performance : package.GetItems<ExecKF>()) {
        // Performances that time another kind of score are left out. The key is the file's name,
        // and a file that cannot be read appears with an empty text instead of going missing from
        // the map.
        if (performance->scoreKind == SyncedScore::Image)
            files[performance->secondText] =
                package.ReadComponentFile(*performance, performance->secondText).value_or("");
    }
    return files;
}

TEST_F(ImageScoreTest, ItsCompilationWritesThePerformanceThatItRunsAgainOnceReopened)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    m_session.fileName = "Scan.vds";
    InView([] {
        CurWindow().GetImageScore()->SetMetronome(Kind::NSemiminima, false, 60);
        Execution().CompileScore();
    });
    EXPECT_EQ(m_prompts.messages.back(), "End Image Paging.");
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Compiled);
    EXPECT_EQ(Views().GetCurrentFrame()->GetCanvas().GetImage().GetCursorKind(), Canvas::kBusyCursor);
    // Three seconds to each measure of 3/4 at sixty quarters a minute.
    std::string timed = "SYNC img \"noaudio\" 7\n0 0 0 \n";
    for (int measure = 1; measure <= 6; ++measure)
        timed += Format("%d 3000 0 C\n", measure);
    const auto written = ImagePerformances(package);
    ASSERT_EQ(written.size(), 1u);
    const std::string file = written.begin()->first;
    EXPECT_EQ(written.begin()->second, timed);

    CloseEditor();
    ASSERT_TRUE(package.Save(Report::No) && package.Load(root / "vds/Scan.tdf"));
    // The file's name is what carries over the reload, so the performance is looked up by it in
    // the loaded package.
    chooser.choice = dynamic_cast<const ExecKF*>(package.FindUserOfFile(file));
    // A null choice would pick the metronome, so the test stops here rather than go on by the
    // wrong route.
    ASSERT_TRUE(chooser.choice);
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    InView([] {
        EXPECT_TRUE(Performance().InitLecterns());
        Performance().RunExecution();
    });
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Running) << "by the clock, with no recording to follow";
    // No metronome is set in the reopened view, so the turn at 6 s comes from the two 3000 ms
    // lines of the stored file.
    ExpectTheFirstPageTurnedAt(6000ms);
}

TEST_F(ImageScoreTest, ItsInitialisationByTheMetronomeWritesThePerformanceAndAsksBeforeTakingAnotherFile)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    m_session.fileName = "Scan.vds";
    InView([] {
        // At 120 quarters a minute a quarter lasts 500 ms, so a measure of 3/4 takes the 1500 ms
        // found in the file below.
        CurWindow().GetImageScore()->SetMetronome(Kind::NSemiminima, false, 120);
        EXPECT_TRUE(Performance().InitLecterns());
    });
    EXPECT_EQ(m_prompts.messages.back(), "End of initialization.");
    auto written = ImagePerformances(package);
    ASSERT_EQ(written.size(), 1u);
    const std::string file = written.begin()->first;
    EXPECT_THAT(written.begin()->second, testing::StartsWith("SYNC img \"noaudio\" 7\n0 0 0 \n1 1500 0 C\n"));

    // A file of that name that follows a recording is the user's: declined, it stays.
    const std::string users = "SYNC img \"take.wav\" 2\n0 0 0 \n1 250 10 F\n";
    // Stored under the very name that the compilation writes to, but with a recording in its
    // header, which is what makes the command ask first.
    ASSERT_TRUE(package.StorePerformance(file, users));
    InView([] { Execution().CompileScore(); });
    const std::string question = "Overwrite " + file + "?";
    // The question is counted among all prompts, as the compilation may add others. No answer is
    // queued this time, and the file stays, so the question counts as declined.
    EXPECT_EQ(std::ranges::count(m_prompts.messages, question), 1);
    EXPECT_EQ(ImagePerformances(package).at(file), users);
    m_prompts.answers.push_back(Answer::Yes);
    InView([] { Execution().CompileScore(); });
    // The count covers both compilations: one question was declined, the second is answered with
    // Yes and the file is written by the clock again.
    EXPECT_EQ(std::ranges::count(m_prompts.messages, question), 2);
    EXPECT_THAT(ImagePerformances(package).at(file), testing::StartsWith("SYNC img \"noaudio\" 7\n"));
}

TEST_F(ImageScoreTest, ItsCountersComeFromTheWindowsRateAndFollow)
{
    // The follow value is set before the initialisation, and the two increases come after the
    // start, since an initialisation takes the rate back to 0.
    RunByTheMetronome([] { CurWindow().SetFollow(500); },
                      [] {
                          Performance().IncreaseRate();
                          Performance().IncreaseRate();
                      });
    auto& tools = Views().GetCurrentFrame()->GetTools();
    // A step changes the rate by 10 thousandths. Two steps give 20, and 500 * 1.02 is 510, while
    // the second counter shows the steps themselves. Four steps down from there leave -20, and 500
    // * 0.98 is 490.
    EXPECT_EQ(tools.GetCounterField1().GetValue(), "510");
    EXPECT_EQ(tools.GetCounterField2().GetValue(), "2");
    InView([] {
        for (int step = 0; step < 4; ++step)
            Performance().DecreaseRate();
        EXPECT_EQ(CurWindow().GetRate(), -20);
    });
    EXPECT_EQ(tools.GetCounterField1().GetValue(), "490");
    EXPECT_EQ(tools.GetCounterField2().GetValue(), "-2");
    InView([] {
        Performance().LockExecution();
        EXPECT_TRUE(Performance().InitLecterns());
        EXPECT_EQ(CurWindow().GetRate(), 0);
    });
}

TEST_F(ImageScoreTest, ItsWindowStandsAtAPageAndRunsThePerformanceOfAFile)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    // Fetched anew at each use inside InView, where the current window is the one of this frame.
    const auto window = [] { return &static_cast<PerformingWindow&>(CurWindow()); };
    InView([&] {
        // The result tells whether the page is the last one and not whether the move worked: page
        // 2 gives false and is shown all the same.
        EXPECT_FALSE(window()->PositionAtPage(2));
        EXPECT_TRUE(window()->IsExecMode());
        EXPECT_FALSE(window()->IsRunning());
    });
    EXPECT_EQ(GetShownPage(), 2);
    InView([&] { EXPECT_TRUE(window()->PositionAtPage(3)) << "its last page"; });
    EXPECT_EQ(GetShownPage(), 3);

    // A second a measure, with no recording.
    std::string table = "SYNC img \"noaudio\" 7\n0 0 0\n";
    for (int measure = 1; measure <= 6; ++measure)
        table += Format("%d 1000 0\n", measure);
    // The second file has a header but no timed lines, so it must be refused just like a file that
    // does not exist.
    ASSERT_TRUE(WriteFile(root / "take.ett", table) && WriteFile(root / "empty.ett", "SYNC img \"noaudio\" 7\n"));
    InView([&] {
        EXPECT_FALSE(window()->LoadImagePerformance(root / "missing.ett"));
        EXPECT_FALSE(window()->LoadImagePerformance(root / "empty.ett"));
        EXPECT_TRUE(window()->LoadImagePerformance(root / "take.ett"));
    });
    EXPECT_EQ(m_prompts.messages.back(), "Wrong ETT! Initialization failed.");
    // The window stood at page 3 before, so page 1 shows that loading a performance moves it to
    // the start.
    EXPECT_EQ(GetShownPage(), 1) << "at its first measure";
    InView([&] {
        EXPECT_EQ(window()->StartExecution(), 0);
        EXPECT_TRUE(window()->IsRunning());
        Performance().RunExecution();
    });
    EXPECT_EQ(GetShownPage(), 1);
    // A page takes two measures of 1000 ms. The 2100 ms amount to 2080 in whole ticks, just past
    // the first turn.
    timer.Run(2100ms);
    EXPECT_EQ(GetShownPage(), 2);
}

TEST_F(ImageScoreTest, ItsCommandsPromptAndGoBackToEditingAsTheWindowDoes)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    const auto prompt = [&] { return frame.GetTools().GetPromptField().GetValue().ToStdString(); };
    const auto mode = [&] { return frame.GetCanvas().GetImage().GetCursorKind(); };
    // A lock is taken even before any initialisation, so the jump meets a locked execution with
    // nothing to jump in: it prompts and leaves the phase Locked.
    InView([] {
        Performance().LockExecution();
        Performance().JumpInExecution();
    });
    EXPECT_EQ(m_prompts.messages.back(), "Score not initialized!");
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Locked);
    InView([] {
        CurWindow().GetImageScore()->SetMetronome(Kind::NSemiminima, false, 60);
        // Leaves the busy cursor first, so that the cursor checked below must come from the
        // initialisation.
        CurWindow().ShowEditMode();
        EXPECT_TRUE(Performance().InitLecterns());
    });
    EXPECT_EQ(prompt(), " Initialization of lecterns");
    EXPECT_EQ(mode(), Canvas::kBusyCursor);
    // The jump opens a dialog that needs a callback waiting for it, even one that does nothing.
    InNextDialog([](const WindowDriver&) {});
    InView([] { Performance().JumpInExecution(); });
    EXPECT_EQ(prompt(), " Jump in the score");
    InView([] { Performance().EditingMode(); });
    EXPECT_EQ(prompt(), " Editing Mode");
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(Execution().GetPhase(), ExecPhase::Editing);
}

/// As Ghostscript renders the file, from 0 for black to 255 for white.
std::vector<int> GreyInTheMiddleOfEachPage(const Path& file)
{
    const TemporaryFolder folder;
    // Format turns the doubled percent sign into one, which leaves Ghostscript a %d for its page
    // numbers. Its output goes into the log, which the failure message quotes.
    const std::string render = Format("cd '%s' && gs -q -sDEVICE=pgmraw -r20 -o page%%d.pgm '%s' > log 2>&1",
                                      folder.GetPath().string(), file.string());
    EXPECT_EQ(std::system(render.c_str()), 0) << ReadFile(folder / "log").value_or("");
    std::vector<int> greys;
    // Pages are numbered from 1 without gaps, so the first file that is missing ends the loop.
    for (int page = 1; const std::optional<std::string> image = ReadFile(folder / Format("page%d.pgm", page)); ++page) {
        // The second line is Ghostscript's comment.
        std::istringstream header(std::string(SplitLines(*image).at(2)));
        int width = 0, height = 0;
        header >> width >> height;
        // The pixels, one byte each, stand at the end of the file, so their start is found from
        // its size without reading the rest of the header. In a picture of 4 by 6 the last 24
        // bytes count, and the middle is at 3 * 4 + 2 = 14 of them.
        const std::size_t pixels = image->size() - std::size_t(width) * height;
        // A plain char may be signed, and greys from 128 up would then come out negative.
        greys.push_back(static_cast<unsigned char>(image->at(pixels + std::size_t(height / 2) * width + width / 2)));
    }
    return greys;
}

TEST_F(ImageScoreTest, OffersOnlyWhatAnImageCanDoAndShowsItsBarlinesForSpacing)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    std::vector<int> enabled;
    const std::function<void(const wxMenu&)> collect = [&](const wxMenu& menu) {
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (!item->IsSeparator() && item->IsEnabled())
                enabled.push_back(item->GetId());
        }
    };
    for (std::size_t index = 0; index < frame.GetMenus().GetMenuCount(); ++index)
        collect(*frame.GetMenus().GetMenu(index));
    // The order of the menus does not matter here, but the number of entries does: 12 stands twice
    // because two enabled items have that number.
    EXPECT_THAT(enabled, testing::UnorderedElementsAre(10, 11, 12, 15, 44, 45, 12, 51, 53, 52, 62, 67, 68, 77, 126, 125,
                                                       132, 135, 136, 137));

    EXPECT_FALSE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
    // Asking for more space switches the barlines on, and asking for less must not switch them off
    // again.
    Press(frame, ToolId::MoreSpace);
    EXPECT_TRUE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
    Press(frame, ToolId::LessSpace);
    EXPECT_TRUE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
}

TEST_F(ImageScoreTest, HasNoMagnificationCountOrDistanceInItsPrintParameters)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    // Set from inside the dialog; without it the test would pass if the dialog never opened.
    bool shown = false;
    InNextDialog([&](const WindowDriver& window) {
        shown = true;
        for (const char* field : {"choice-mag", "textctrl4", "textctrl5"})
            EXPECT_FALSE(window.IsEnabled(field)) << field;
        // A counter-check that the driver reports enabled fields at all, so the three negative
        // answers above mean something.
        EXPECT_TRUE(window.IsEnabled("tc1"));
        window.Click("cancel_b");
    });
    Choose(*Views().GetCurrentFrame(), 12);
    EXPECT_TRUE(shown);
}

TEST_F(ImageScoreTest, DeletingTheMainScoreEmptiesItInMemoryAndKeepsItsParts)
{
    EXPECT_EQ(GetImagePartCount(package), 0);
    // The package already has a main score, so importing the same folder again adds a part at
    // place 1.
    ASSERT_TRUE(ImportScoreImageFolder(package, root / "pages") && package.Save(Report::No));
    EXPECT_EQ(GetImagePartCount(package), 1);
    // Both objects are made before the removal, since the point is what happens to scores that are
    // already in memory: the main one loses its pages and the part keeps its three.
    const IPartitura part(*package.GetImageScore(1));
    const IPartitura main(*package.GetImageScore(0));
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    InView([] { CurWindow().Go(Move::NextPage); });

    ASSERT_TRUE(RemoveItem(*package.GetImageScore(0)));
    EXPECT_EQ(main.GetNumPages(), 0);
    EXPECT_THAT(main.GetMeasures(), testing::IsEmpty());
    // Its window stays open over a score without pages or measures.
    InView([] {
        ImageScore& shown = *CurWindow().GetImageScore();
        EXPECT_EQ(std::tuple(shown.GetNumPages(), shown.GetMeasureCount(), shown.GetShownMeasure()),
                  std::tuple(0, 0, 0));
        // Going to the end passes without a word on an empty score. The jump and the print view
        // account for the two messages expected below.
        shown.Go(Move::GotoEnd);
        shown.GotoMeasure(3);
        EXPECT_FALSE(shown.LoadPrintView());
        CurWindow().Layout();
    });
    EXPECT_THAT(m_prompts.messages, testing::ElementsAre("Mesaure not found!", "Not enough print view information!"));

    ASSERT_NE(package.GetImageScore(1), nullptr);
    EXPECT_EQ(part.GetNumPages(), 3);
    ASSERT_TRUE(package.Save(Report::No) && package.Load(root / "vds/Scan.tdf"));
    // The part does not move up: place 0 stays empty after the reload and the part is still found
    // at 1.
    EXPECT_EQ(package.GetImageScore(0), nullptr);
    ASSERT_NE(package.GetImageScore(1), nullptr);
    EXPECT_EQ(GetImagePartCount(package), 1);
    EXPECT_EQ(IPartitura(*package.GetImageScore(1)).GetNumPages(), 3) << "the part's pages stay in the package";
}

TEST_F(ImageScoreTest, APartIsRemovedByItsPlaceAndTheMainScoreLeavesThePartsBehind)
{
    std::filesystem::copy(root / "pages", root / "more");
    ASSERT_TRUE(ImportScoreImageFolder(package, root / "pages") && ImportScoreImageFolder(package, root / "more"));
    ASSERT_TRUE(package.Save(Report::No));
    const ImgKF* first = package.GetImageScore(1);
    // Copied as a string, because the item is removed below and its file name is needed after
    // that.
    const std::string second = package.GetImageScore(2)->secondText;
    const IPartitura shown(*package.GetImageScore(2));
    ASSERT_EQ(shown.GetNumPages(), 3);

    // With two parts the places run from 0, the main score, to 2, so 3 and -1 are refused and
    // change nothing.
    EXPECT_FALSE(RemoveImagePart(package, 3));
    EXPECT_FALSE(RemoveImagePart(package, -1));
    EXPECT_EQ(GetImagePartCount(package), 2);
    EXPECT_TRUE(RemoveImagePart(package, 2));
    EXPECT_EQ(GetImagePartCount(package), 1);
    EXPECT_EQ(package.GetImageScore(1), first);
    // The object made before the removal is emptied along with the item.
    EXPECT_EQ(shown.GetNumPages(), 0);
    // Place 0 is the main score, which the part count leaves out; the part behind it keeps its
    // place.
    EXPECT_TRUE(RemoveImagePart(package, 0));
    EXPECT_EQ(package.GetImageScore(0), nullptr);
    EXPECT_EQ(package.GetImageScore(1), first);

    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_FALSE(std::filesystem::exists(root / "vds/Scan.tdf" / second)) << "its descriptor goes at the save";
    ASSERT_TRUE(package.Load(root / "vds/Scan.tdf"));
    EXPECT_EQ(GetImagePartCount(package), 1);
    EXPECT_EQ(IPartitura(*package.GetImageScore(1)).GetNumPages(), 3);
}

TEST_F(ImageScoreTest, AnswersTheAnalysisWithTheOneListOfPartsAsEveryScoreDoes)
{
    IPartitura main(*package.GetImageScore(0));
    HookRequest request(HookRequest::kPartList, 0);
    EXPECT_EQ(main.Hook0(&request), 0);
    EXPECT_EQ(request.list, &CurPartitura().parts);
    // A code other than the part list returns 0 as well, so the list left at null is what shows
    // that nothing was answered.
    HookRequest other(1, 7);
    EXPECT_EQ(main.Hook0(&other), 0);
    EXPECT_EQ(other.list, nullptr);
    EXPECT_EQ(main.Hook1(&other), 0);
}

/// The windows of one image score share its score object, which the package's master makes; once none holds it, the
/// next one is read afresh.
TEST_F(ImageScoreTest, ItsWindowsShareTheScoreObjectThatThePackageMakesForThem)
{
    ASSERT_TRUE(ImportScoreImageFolder(package, root / "pages"));
    // Places 0 and 1 exist, and a place without a score gives null rather than an empty object.
    EXPECT_EQ(package.MakeImageScore<ImageScoreMaster>(2), nullptr);
    std::shared_ptr<IPartitura> main = package.MakeImageScore<ImageScoreMaster>(0);
    const std::shared_ptr<IPartitura> part = package.MakeImageScore<ImageScoreMaster>(1);
    ASSERT_TRUE(main && part);
    EXPECT_NE(main, part);
    EXPECT_EQ(package.MakeImageScore<ImageScoreMaster>(0), main);
    EXPECT_EQ(part->GetNumPages(), 3);

    // The change is never written to a file, so it marks this very object: whoever reads "unsaved"
    // shares it, and an empty link means that the index was read again.
    main->GetMeasures().at(0).link = "unsaved";
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    EXPECT_GT(main.use_count(), 1) << "the window holds it";
    EXPECT_EQ(package.MakeImageScore<ImageScoreMaster>(0)->GetMeasures().at(0).link, "unsaved");
    // The window and the test must both let go of the main score before the next request. The part
    // is still held, but it is another object and does not keep the main one alive.
    CloseEditor();
    Settle();
    main.reset();
    EXPECT_EQ(package.MakeImageScore<ImageScoreMaster>(0)->GetMeasures().at(0).link, "") << "read afresh";
}

/// Its descriptor holds its place, its pages and their measures, and is read back as before.
TEST_F(ImageScoreTest, ItsDescriptorHoldsItsPagesAndTheirMeasures)
{
    IPartitura main(*package.GetImageScore(0));
    // The index 2 is measure 3, the first one on page 2. The & in the link needs escaping in XML,
    // so the round trip also covers that.
    main.GetMeasures().at(2).link = "https://example.org/a?b=1&c=2";
    ASSERT_TRUE(main.SaveIndex());
    ASSERT_TRUE(ImportScoreImageFolder(package, root / "pages") && package.Save(Report::No));

    // Both scores came from the same folder, so they agree in pages and measures and differ in
    // their place, their page files and the link, which was given to the main score alone.
    for (const int part : {0, 1}) {
        const ImgKF& score = *package.GetImageScore(part);
        const auto parsed = ParseXmlTree(ReadFile(root / "vds/Scan.tdf" / score.secondText).value());
        ASSERT_TRUE(std::holds_alternative<XmlElement>(parsed)) << part;
        const XmlElement& written = std::get<XmlElement>(parsed).Child("Image_score");
        EXPECT_EQ(written.attributes.Get("PART"), std::to_string(part));
        EXPECT_EQ(written.attributes.Get("PAGES"), "3");
        ASSERT_EQ(written.children.size(), 3U);
        const XmlElement& second = written.children[1];
        EXPECT_EQ(std::tuple(second.attributes.Get("NUMBER"), second.attributes.Get("FILE"),
                             second.attributes.Get("WIDTH"), second.attributes.Get("HEIGHT")),
                  std::tuple("2", score.GetPageFile(2), "200", "300"));
        ASSERT_EQ(second.children.size(), 2U);
        const XmlAttributes& measure = second.children[0].attributes;
        EXPECT_EQ(std::tuple(measure.Get("NUMBER"), measure.Get("LEFT"), measure.Get("TOP"), measure.Get("RIGHT"),
                             measure.Get("BOTTOM"), measure.Get("METER")),
                  std::tuple("3", "0", "0", "100", "90", "3/4"));
        EXPECT_EQ(measure.Get("LINK"), part == 0 ? "https://example.org/a?b=1&c=2" : "");
    }
    ASSERT_TRUE(package.Load(root / "vds/Scan.tdf"));
    EXPECT_EQ(IPartitura(*package.GetImageScore(0)).FindMeasure(3)->link, "https://example.org/a?b=1&c=2");
    EXPECT_EQ(IPartitura(*package.GetImageScore(1)).GetNumPages(), 3);
}

TEST_F(ImageScoreTest, ItsPartsChangePlacesOnlyWhenBothExist)
{
    std::filesystem::copy(root / "pages", root / "more");
    ASSERT_TRUE(ImportScoreImageFolder(package, root / "pages") && ImportScoreImageFolder(package, root / "more"));
    ImgKF* main = package.GetImageScore(0);
    ImgKF* first = package.GetImageScore(1);
    ImgKF* second = package.GetImageScore(2);
    ASSERT_EQ(GetImagePartCount(package), 2);
    ASSERT_TRUE(first && second && first != second);

    EXPECT_TRUE(SwapImageParts(package, 1, 2));
    EXPECT_EQ(std::tuple(package.GetImageScore(0), package.GetImageScore(1), package.GetImageScore(2)),
              std::tuple(main, second, first));
    // The main score takes no part in an exchange, and a place that does not exist spoils the
    // whole request: after these three calls the order is the same as before.
    for (const auto& [a, b] : {std::pair(0, 1), std::pair(1, 3), std::pair(-1, 2)})
        EXPECT_FALSE(SwapImageParts(package, a, b)) << a << " " << b;
    EXPECT_EQ(std::tuple(package.GetImageScore(0), package.GetImageScore(1), package.GetImageScore(2)),
              std::tuple(main, second, first));
    // The prefix is kept as text to recognise the part after the reload, when it must be found at
    // place 1.
    const std::string prefix = second->pagePrefix;
    ASSERT_TRUE(package.Save(Report::No) && package.Load(root / "vds/Scan.tdf"));
    EXPECT_EQ(package.GetImageScore(1)->pagePrefix, prefix);
}

TEST_F(ImageScoreTest, KeepsItsLinksAndPrintsTheChosenPages)
{
    IPartitura score(*package.GetImageScore(0));
    // The fields of an index line are separated by blanks, so a link with a blank in it shows that
    // it is kept whole.
    score.GetMeasures().at(2).link = "http://localhost/a b";
    ASSERT_TRUE(score.SaveIndex());
    EXPECT_EQ(IPartitura(*package.GetImageScore(0)).FindMeasure(3)->link, "http://localhost/a b");

    // The score has three pages, so a range of 2 to 9 ends at 3 and prints two of them.
    ASSERT_TRUE(score.Print(root / "out.ps", {}, 2, 9));
    EXPECT_THAT(ReadFile(root / "out.ps").value(), testing::HasSubstr("%%Pages: 2"));
    // Pages 2 and 3, green and blue, in the grey of their brightness.
    const auto near = [](int grey) { return testing::AllOf(testing::Ge(grey - 3), testing::Le(grey + 3)); };
    // Brightness weighs green by 0.587 and blue by 0.114: 255 times these gives about 150 and 29.
    // The tolerance of 3 leaves room for rounding.
    EXPECT_THAT(GreyInTheMiddleOfEachPage(root / "out.ps"), testing::ElementsAre(near(150), near(29)));
}

TEST_F(ImageScoreTest, PrintsThePagesThatItsPrintDialogChooses)
{
    ASSERT_TRUE(OpenImageScoreView(package, 0));
    Settle();
    const Path printed = GetPrintFile();
    const auto print = [&](const std::function<void(const WindowDriver&)>& choose) {
        // Removes the result of the round before, so that a cancelled dialog leaves no file and
        // gives an empty list instead of the old pages.
        std::filesystem::remove(printed);
        InNextDialog(choose);
        InView([] { CurWindow().GetImageScore()->Print(); });
        const auto text = ReadFile(printed);
        return text ? GreyInTheMiddleOfEachPage(printed) : std::vector<int>();
    };
    const auto near = [](int grey) { return testing::AllOf(testing::Ge(grey - 3), testing::Le(grey + 3)); };
    // Red, green and blue pages, in the grey of their brightness.
    EXPECT_THAT(print([](const WindowDriver& window) { window.Click("button14"); }),
                testing::ElementsAre(near(76), near(150), near(29)));
    EXPECT_THAT(print([](const WindowDriver& window) {
                    window.Click("current");
                    window.Click("button14");
                }),
                testing::ElementsAre(near(76)))
        << "the page shown";
    EXPECT_THAT(print([](const WindowDriver& window) {
                    window.Click("selected");
                    // The ends are given in reverse on purpose: the range still prints, in rising
                    // order, as page 2 and then page 3.
                    window.Type("from", "3");
                    window.Type("to", "2");
                    window.Click("button14");
                }),
                testing::ElementsAre(near(150), near(29)));
    EXPECT_THAT(print([](const WindowDriver& window) { window.Click("button15"); }), testing::IsEmpty())
        << "Cancel prints nothing";
}

TEST_F(ImageScoreTest, ReadsItsPagesAsEveryPageListReadsAnIndex)
{
    // As another program may write it: a line before the first page, a page line without a blank after "#", and
    // sizes with fractions.
    const ImgKF& scan = *package.GetImageScore(0);
    // Written over the index of the main score directly, so the object made next reads these lines
    // and not those of the import.
    ASSERT_TRUE(package.WriteComponentFile(scan.GetIndexFile(), "made elsewhere\n"
                                                                "# width=200.9 height=300.5\n"
                                                                "1 0 0 100 90 3/4\n"
                                                                "#width=200 height=300\n"
                                                                "2 0 0 100 90 3/4\n"));
    const IPartitura score(*package.GetImageScore(0));
    ASSERT_EQ(score.GetNumPages(), 2);
    EXPECT_EQ(std::tuple(score.GetPage(1).width, score.GetPage(1).height, score.GetPage(1).lines),
              std::tuple(200, 300, std::vector<std::string>{"1 0 0 100 90 3/4"}));
    // The second word holds the width, and what follows it the height.
    EXPECT_EQ(std::pair(score.GetPage(2).width, score.GetPage(2).height), std::pair(300, 0));
    // The file of a page follows from its number, as the index names none.
    EXPECT_EQ(score.GetPage(2).file.filename(), "main2.png");
    EXPECT_EQ(score.GetMeasures().size(), 2U);
}

TEST_F(ImageScoreTest, KeepsItsPageFormatWithThePackage)
{
    PrintParams format;
    format.pageFormat = PageFormat::A3;
    // A value unlike the others, so that the comparison after the reload cannot succeed on margins
    // left at their defaults.
    format.first.leftMargin = 77;
    IPartitura(*package.GetImageScore(0)).SetPageFormat(format);
    ASSERT_TRUE(package.Save(Report::No) && package.Load(root / "vds/Scan.tdf"));

    const IPartitura score(*package.GetImageScore(0));
    EXPECT_EQ(score.GetPageFormat(), format);
    ASSERT_TRUE(score.Print(root / "out.ps", score.GetPageFormat(), 1, 1));
    // The expected paper size is asked of the printer class with the same format, so that no
    // measurements are written out here.
    const PageSize paper = GPrint(root / "unused.ps", format).GetPageSize();
    const std::string a3 = Format("/PageSize [%d %d]", paper.width, paper.height);
    EXPECT_THAT(ReadFile(root / "out.ps").value(), testing::HasSubstr(a3));
    // One record of this kind holds the format, so storing it must not leave a second one behind.
    EXPECT_EQ(std::ranges::count(package.GetItems<TDFPrintR>(), PrintType::ImageScore, &TDFPrintR::printType), 1);
}

}  // namespace
}  // namespace partora
