// Performing a score, on a clock that the test winds.
#include "base/directories.h"
#include "base/external_programs.h"
#include "base/id_generator.h"
#include "base/process.h"
#include "base/ui/wx_text.h"
#include "core/score/score_services.h"
#include "editor/commands/part_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "editor/lectern/exec_timer.h"
#include "editor/lectern/nkebo_window.h"
#include "editor/lectern/torvi_window.h"
#include "editor/logs/log_file.h"
#include "package/audio_component.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/talvo_file.h"
#include "support/paused_program.h"
#include "support/reported_errors.h"

#include <gmock/gmock.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace partora {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps each reported error as "CODE Class Method()".
struct ReportedCodes : ErrorManager {
    std::vector<std::string> codes;
    void Report(ErrorArea, std::string_view code, std::string_view className, std::string_view method) override
    {
        // The area is dropped and nothing is handed on to the base class, so a test that provides
        // this keeper finds the codes here and no message about them among its prompts.
        codes.push_back(std::string(code) + " " + std::string(className) + " " + std::string(method));
    }
};

// A clock that stands still until a test moves it. One callback can wait at a time: a new start
// takes the place of the one before, and Stop drops it, so that an empty `waiting` means that no
// tick is armed. A test may also set `now` itself when time is to pass without a tick firing.
struct FakeTimer : ExecTimer {
    milliseconds now{};
    milliseconds due{};
    wxVeltaTimer::Callback waiting;

    milliseconds Now() const override { return now; }
    void StartTimer(milliseconds delay, wxVeltaTimer::Callback callback) override
    {
        due = now + delay;
        waiting = std::move(callback);
    }
    void Stop() override { waiting = nullptr; }

    // Fires the ticks that fall within the span, at their own moments. With ticks of 40 ms,
    // Advance(100ms) fires at 40 and at 80 and leaves the clock at 100, so that the next tick is
    // 20 ms away. A tick due exactly at the end still fires.
    void Advance(milliseconds span)
    {
        const milliseconds end = now + span;
        while (waiting && due <= end) {
            // The clock stands at the tick's moment while the callback runs: what it reads from
            // Now() is exact, and a timer that it starts counts from there and not from the end of
            // the span.
            now = due;
            // The slot is emptied before the call because the callback may arm the next tick in
            // it. Emptying it afterwards would throw that tick away, and the run under test would
            // stop after one step.
            ExecTimer::Notify(std::exchange(waiting, nullptr));
        }
        now = end;
    }
};

// Takes the place of the recordings and of MIDI. What a run asks of its sound goes into `log` in
// order, each word followed by a space, so one string such as "start1 pause resume3 stop "
// compares a whole run. The other fields are the answers that a test prepares, or the values that
// it looks up afterwards.
struct FakeSounds : PerformanceSounds {
    struct Sound : PerformanceSound {
        FakeSounds& sounds;
        explicit Sound(FakeSounds& sounds) : sounds(sounds) {}
        // A run ends its sound by destroying it, so the word is written here and not in a method.
        // The sound keeps a reference to the fake and must therefore go before the fake does.
        ~Sound() override { sounds.log += "stop "; }
        void Pause() override { sounds.log += "pause "; }
        void Resume(MeasurePosition measure) override { sounds.log += Format("resume%d ", measure); }
        std::optional<int> GetLead(MeasurePosition timed) override
        {
            // Notes which measure had just been timed when the run compared itself with MIDI. A
            // test can tell from the list that a comparison was left out, for instance after a
            // pause.
            sounds.compared.push_back(timed);
            return sounds.lead;
        }
        bool ChangeSpeed(int) override { return sounds.speedChanges; }
        std::optional<int> GetPosition() const override { return sounds.position; }
    };
    std::string log;
    int lead = 0;
    std::vector<MeasurePosition> compared;
    bool speedChanges = true;
    bool midiConverts = true;
    // Without a value the recording cannot tell where it stands, and the run has nothing to
    // follow. Tests set it just before the measure change at which it is to be read.
    std::optional<int> position;
    /// Where each recording started, and where each sound was to end.
    std::vector<int> starts;
    // Two units share this list: a recording's end is a position in the recording, 500 for
    // instance, while MIDI's end is the number of the last measure.
    std::vector<int> ends;

    std::unique_ptr<PerformanceSound> StartRecording(const Package&, const std::string& file, int start,
                                                     int end) override
    {
        log += file + " ";
        starts.push_back(start);
        ends.push_back(end);
        return std::make_unique<Sound>(*this);
    }

    std::unique_ptr<PerformanceSound> StartMidiPlayback(MeasurePosition first, MeasurePosition last,
                                                        PlaybackListener) override
    {
        // Logged before the answer is chosen, so an attempt at a score that gives no MIDI shows in
        // the log too, although the null result then keeps the run from starting.
        log += Format("start%d ", first);
        ends.push_back(last);
        return midiConverts ? std::make_unique<Sound>(*this) : nullptr;
    }
};

struct Answers : EditorDialogs {
    std::optional<int> measure = 0;  ///< none for a cancelled jump
    int cursorDuringJump = -1;
    // Two levels of absence: no value at all is a cancelled dialog, a null pointer is the extra
    // entry, whose times are made from the score, and another pointer is a stored performance. The
    // default thus initialises a score from its own tempo marks.
    std::optional<const ExecKF*> performance = nullptr;
    std::vector<std::string> extraEntries;
    std::vector<std::string> recordings;

    std::optional<const ExecKF*> ChoosePerformance(const std::string& extraEntry, const std::string& recording,
                                                   const std::string&) override
    {
        extraEntries.push_back(extraEntry);
        recordings.push_back(recording);
        return performance;
    }
    std::vector<Label> offeredLabels;

    std::optional<int> RunJumpInExecDlg(const std::vector<Label>& labels, int) override
    {
        offeredLabels = labels;
        // The pointer can be seen in this state just while the dialog is open, since the jump
        // changes it again afterwards. The initial -1 tells that no dialog was opened.
        cursorDuringJump = CurFrame().GetCanvas().GetImage().GetCursorKind();
        return measure;
    }

    std::optional<std::string> savedName;  ///< none for a cancelled save
    std::vector<std::pair<std::string, std::string>> saveOffers;

    std::optional<std::string> RunSaveETTDlg(const std::string& folder, const std::string& wanted) override
    {
        // Noted even when the answer is a cancelled save, so a test can check how often, and with
        // which folder and name, the user was asked.
        saveOffers.emplace_back(folder, wanted);
        return savedName;
    }
};

struct Messages : Network {
    std::vector<std::string> sent;
    std::vector<std::int32_t> destinations;
    int answer = 0;  ///< of every send
    int Send(std::int32_t destination, const std::string& message) override
    {
        // The message is kept whatever the answer is, so one that the network refuses still counts
        // as handed on, and a test can tell a refusal from a message that was not sent.
        destinations.push_back(destination);
        sent.push_back(message);
        return answer;
    }
};

/// A new package "Song" in a folder of its own, whose scores go to a folder of their own too.
struct SongPackage {
    // Points the score folder into the temporary root before the package is made. The result is
    // kept in `created` because a fatal assertion cannot stand in a constructor; the test has to
    // look at it before it uses the package.
    SongPackage()
    {
        StoreDirVariable(kScoreDirVariable, root / "vds");
        created = package.CreateNew("Song");
    }

    const TemporaryFolder root;
    // Declared ahead of the package, so that the generator is installed when the constructor
    // creates the package and stays until the package has gone. The folder, declared first, is
    // removed last.
    Fresh<IdGenerator> ids;
    TalvoFile package;
    bool created = false;
};

/// 24 measures of 4/4 at 120 quarters a minute, on pages that start at 1, 9 and 17.
class Performing : public EditorTest {
protected:
    Performing()
    {
        for (Spartito& part : m_score.parts) {
            // New measures go in at place 2, not behind the last one, so a measure's number need
            // not be its place. Tests that send or compare numbers take them from Key(), and those
            // that talk of places use Position().
            while (part.GetNumBattute() < 24)
                part.GetMeasures().AddBattuta(2);
            // One semibreve fills a measure of 4/4. The heads climb by a step every second
            // measure, from 0 in the first measure to 12 in the last, because the division drops
            // the remainder.
            for (Battuta& measure : part.GetMeasures())
                measure.GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, measure.Position() / 2));
        }
        Measure(1, 8).lineBreak = Measure(1, 16).lineBreak = PerLayout<bool>(true);
        // The times in these tests come from this mark: a quarter lasts 500 ms at 120, so a
        // measure lasts 2000 ms, and at one tick every 40 ms it has 50 ticks.
        Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                              std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120)));
        m_session.fileName = "a/song.vds";
    }
    // Closes the windows while the fakes below still live. The base class closes the editor too,
    // but its destructor runs after the members of this class have gone, and a window that still
    // runs would write "stop " into a log that no longer exists.
    ~Performing() override { CloseEditor(); }

    // Holds for the master and for a lectern alike, but without a check. It follows the current
    // window, so after a second Open it speaks of the frame opened last.
    static PerformingWindow& Window() { return static_cast<PerformingWindow&>(CurWindow()); }

    // Opens the full score and initialises it by the menu. With the default answer of the chooser
    // the times come from the score's own marks, and the score then stands positioned at measure
    // 1, ready for the start tool, with no run under way.
    wxVORozodFrame& Initialised()
    {
        wxVORozodFrame& frame = Open();
        Choose(frame, 135);
        return frame;
    }

    /// Initialised in the package, to follow a recording.
    wxVORozodFrame& FollowingARecording(SongPackage& song)
    {
        EXPECT_TRUE(song.created);
        EXPECT_TRUE(OpenSymbolicView(&song.package, 0));
        wxVORozodFrame& frame = *Views().GetFrames().back();
        Choose(frame, 135);
        // The table keeps the times computed from the score and changes just the recording that it
        // names. Loading it again is what makes the window follow that recording in the next run.
        ExecTable table = Window().GetTable();
        table.SetAudioFile("take.wav");
        EXPECT_TRUE(Window().LoadPerformance(table));
        return frame;
    }

    /// As `FollowingARecording`, with the recording standing 100 further on at each step.
    wxVORozodFrame& FollowingStepsAHundredApart(SongPackage& song)
    {
        wxVORozodFrame& frame = FollowingARecording(song);
        ExecTable table = Window().GetTable();
        // A step's position is where its measure ends in the recording. Measure 3 therefore starts
        // at 200, the position of step 2, and a run up to measure 5 ends at 500. Step 0 stands
        // before the music and keeps its position.
        for (int step = 1; step < table.GetExecCount(); ++step)
            table.steps[step].position = 100 * step;
        EXPECT_TRUE(Window().LoadPerformance(table));
        return frame;
    }

    /// A score folder of the test's own, named by the settings, in whose folder "a" the score stands.
    const TemporaryFolder& UseScoreFolder()
    {
        // Kept in a member of the fixture, so the folder outlives this call and goes after the
        // destructor has closed the windows that may still write into it.
        const TemporaryFolder& scores = m_scores.emplace();
        StoreDirVariable(kScoreDirVariable, scores.GetPath());
        std::filesystem::create_directory(scores / "a");
        m_session.scoreDir = "a/";
        return scores;
    }

    /// Compiles the score of the current window, and winds the clock until its run through the pages has ended: a
    /// lectern goes through its pages on the ticks of its timer.
    void Compile()
    {
        m_execution.ControlExecution({Cmd::Compile});
        // A window that is not running after the command leaves the loop at once. For one that
        // runs through its pages the bound keeps a run without an end from hanging the test; the
        // callers' own checks then fail.
        for (int tick = 0; tick < 100'000 && Window().IsRunning(); ++tick)
            m_timer.Advance(1ms);
    }

    /// Every line of part 1 holds two measures.
    void BreakAfterEverySecondMeasure()
    {
        for (Battuta& measure : m_score.parts.GetFirst()->GetMeasures())
            measure.lineBreak = PerLayout<bool>(measure.Position() % 2 == 0);
    }

    /// Opens a lectern on part 1, whose lines hold two measures each, and compiles it.
    void CompileLecternOfTwoMeasureLines()
    {
        BreakAfterEverySecondMeasure();
        Open(1);
        Compile();
    }

    /// The same, and loads the compiled performance.
    bool OpenLecternOfTwoMeasureLines()
    {
        CompileLecternOfTwoMeasureLines();
        // A compilation leaves the execution state at 5, at which the measures of a run stand
        // still. Handing the window its own table back has it accepted, so that StartRun can
        // follow and the measures count.
        return Window().LoadPerformance(Window().GetTable());
    }

    /// Runs the current window: while the execution is stopped elsewhere its ticks go on and its measures stand, and
    /// once the performance stands accepted again it counts on.
    void ExpectCountingOnlyWhileAccepted()
    {
        ASSERT_TRUE(Window().StartRun());
        m_timer.Advance(100ms);
        // The first measure is timed as the run starts, and the number shown is that of the
        // measure to come. After 100 ms it is therefore 2 already.
        ASSERT_EQ(Window().GetNextMeasure(), 2);
        CurWindow().SetExecState(5);
        // Ten seconds would be five measures of 2000 ms. The ticks go on through them, which the
        // check below tells apart from a run that has stopped.
        m_timer.Advance(10s);
        EXPECT_EQ(Window().GetNextMeasure(), 2);
        EXPECT_TRUE(Window().IsRunning()) << "its ticks go on";
        CurWindow().SetExecState(0);
        // A little more than one measure, so at least one change of measure falls within it
        // however far the held measure had come.
        m_timer.Advance(2100ms);
        EXPECT_GT(Window().GetNextMeasure(), 2);
    }

    static bool ShowsPageOf(wxVORozodFrame& frame, MeasurePosition position)
    {
        // Looks at the picture too and not just at the window's own answer: a pixel within the
        // note's head has to be black. During a sweep this also finds a measure of the next page
        // that lies behind the cursor already.
        const wxPoint head = PointOf(frame, *Measure(1, position).GetNested().front());
        return Window().Shows(&Measure(1, position)) &&
               frame.GetCanvas().GetImage().GetPixel(head.x + 3, head.y + 1) == 0;
    }

    /// As a command that needs no click.
    static void Run(Cmd id)
    {
        // SendCommand makes the command the pending one of the window, and DoCommandImmediate
        // carries it out without waiting for a click. Both act on the current window, so the frame
        // meant has to be current.
        CurWindow().SendCommand({.CommandId = id});
        CurWindow().DoCommandImmediate();
    }

    // These take the place of the program-wide dialogs, clock and sounds for one test. A test that
    // wants the real clock or real MIDI provides that on top of them for the length of its body.
    Fresh<Answers, EditorDialogs> m_dialogs;
    Fresh<FakeTimer, ExecTimer> m_timer;
    Fresh<FakeSounds, PerformanceSounds> m_sounds;
    std::optional<TemporaryFolder> m_scores;
};

TEST_F(Performing, ARunTurnsThePagesInTimeAndEndsLocked)
{
    wxVORozodFrame& frame = Initialised();
    // The fixture names no score folder of its own here, and the table that the initialisation
    // computes is read back from the temporary folder.
    const auto written = ExecTable::ReadETT(ReadFile(GetOwnTempDir() / "song.ett").value_or(""), {});
    ASSERT_TRUE(written);
    // One step for each of the 24 measures, and step 0 before them.
    EXPECT_EQ(written->steps.size(), 25U);
    EXPECT_EQ(written->At(24).time, 2000);

    Press(frame, ToolId::Start);
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "120");
    for (MeasurePosition measure = 1; measure <= 24; ++measure) {
        // The window names the measure to be timed next, so it says 2 while measure 1 sounds and
        // 25 during the last one.
        EXPECT_EQ(Window().GetExecMeasure(), measure + 1);
        EXPECT_TRUE(Window().Shows(&Measure(1, measure))) << measure;
        // Measure 10 is the second of the next page. While measure 6 sounds, the sweep has already
        // passed the place where measure 10 will stand, so its note can be seen although measure 6
        // is still in sight further right.
        if (measure == 6) {
            EXPECT_TRUE(ShowsPageOf(frame, 10)) << "the next page, behind the cursor";
            WindowDriver(frame).Look("execution");
        }
        EXPECT_THAT(m_prompts.messages, IsEmpty());
        m_timer.Advance(2000ms);
    }
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution ended"));
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
    EXPECT_EQ(frame.GetCanvas().GetImage().GetCursorKind(), Canvas::kBusyCursor) << "the hourglass";
    EXPECT_EQ(CurSession().execState, 0) << "the performance stays accepted";
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Initialised);
    EXPECT_FALSE(m_timer.waiting);
    // The last page stays where it is at the end; the run does not go back to the first page by
    // itself.
    EXPECT_EQ(m_score.range->first, 17);
}

TEST_F(Performing, OnTheLastPageThePageTickCountsTheMeasuresOn)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    // 33 seconds: sixteen whole measures and half of the seventeenth. Measure 17 is timed and
    // sounds, so the number shown is 18, and there are ticks left for the extra one below to take.
    m_timer.Advance(16 * 2000ms + 1000ms);
    ASSERT_EQ(Window().GetExecMeasure(), 18) << "measure 17 opens the last page";
    const int ticksLeft = Window().GetTicksLeft();
    // Calls the page tick by hand, beside the clock. With no further page to turn to it has to do
    // the work of a plain tick, which shows as one tick less in the measure.
    InView(frame, [] { ExecPageTick(0); });
    EXPECT_EQ(Window().GetTicksLeft(), ticksLeft - 1);
    m_timer.Advance(8 * 2000ms);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution ended"));
}

TEST_F(Performing, ATickInAPartViewOfAnImageScoreIsLeftToTheImage)
{
    wxVORozodFrame& frame = *OpenScoreFrame(std::make_unique<BlankPages>(24), 1, "Pages");
    // The two tick functions get the same check. In a view of scanned pages a tick belongs to the
    // pages, so the measures of the score behind them must stand where they were, at the first.
    for (void (*tick)(int) : {ExecTick, ExecPageTick}) {
        InView(frame, [tick] { tick(0); });
        EXPECT_EQ(Window().GetTicksToGo(), 0);
        EXPECT_EQ(Window().GetNextMeasure(), 1) << "no measure of the symbols behind it was stepped";
    }
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Performing, AnImageViewOfOnePartIsNotInitialised)
{
    struct Counted : BlankPages {
        struct Initialisations : PerformanceCommands {
            int count = 0;
            // Counts the call and answers true in one expression. A count of 0 at the end shows
            // that the command was refused before it reached the pages.
            bool InitLecterns() override { return ++count > 0; }
        };
        PerformanceCommands& GetPerformance() override { return asked; }
        Initialisations asked;
    };
    auto owned = std::make_unique<Counted>();
    // The reference is taken before the ownership moves into the frame; the pages live on at the
    // same address, so the test can still look at them.
    Counted& pages = *owned;
    wxVORozodFrame& frame = *OpenScoreFrame(std::move(owned), 1, "Pages");
    // A phase other than the one the fixture starts with, so that the last check would notice a
    // refusal that changed it.
    m_execution.SetPhase(ExecPhase::Locked);
    int answer = 0;
    frame.GetCanvas().RunForUser([&] { answer = KeboMenu::InitLecterns(); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(pages.asked.count, 0);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
}

/// Pages of one colour each, on which the run to come spends the given ticks.
struct ColouredPages : BlankPages {
    struct Locks : PerformanceCommands {
        int count = 0;
        void LockExecution() override { ++count; }
    };
    explicit ColouredPages(std::vector<int> ticks) : ticks(std::move(ticks)) {}

    static constexpr Color kColours[] = {Color::Red, Color::Green, Color::Blue};
    void Draw() override { DrawPage(page); }
    // Pages count from 1 and colours from 0. A single pixel thus tells which page is drawn there,
    // but the three colours allow no more than three pages.
    void DrawPage(int shown) override { CurView().CurCanvas->Clear(kColours[shown - 1]); }
    void GoToPage(int shown) override { page = shown; }
    int GetPage() const override { return page; }
    int GetNumPages() const override { return static_cast<int>(ticks.size()); }
    std::vector<int> GetPageTicks() const override { return ticks; }
    PerformanceCommands& GetPerformance() override { return locks; }

    std::vector<int> ticks;
    int page = 1;
    Locks locks;
};

TEST_F(Performing, TheMasterSweepsEachImagePageFromAQuarterOfItsTicksAndTurnsItAtTheLast)
{
    // The run is to spend 8 ticks on page 1, 8 on page 2 and 4 on page 3; the calls of `tick`
    // below add up to these numbers.
    auto owned = std::make_unique<ColouredPages>(std::vector{8, 8, 4});
    ColouredPages& pages = *owned;
    wxVORozodFrame& frame = *OpenScoreFrame(std::move(owned), 0, "Pages");
    auto& master = static_cast<TorviWindow&>(CurWindow());
    // Colours can be read once the first layout is done and the page has been painted. Without the
    // wait the first check could read an area that nothing has been drawn in.
    WaitFor([&] { return !master.NeedsLayout(); });
    const Canvas& area = *master.GetDrawArea();
    const int width = area.GetWidth();
    const auto colourAt = [&](int x) { return area.GetPixel(x, area.GetHeight() / 2); };
    const std::uint32_t red = ToRgb(Color::Red), green = ToRgb(Color::Green);
    ASSERT_EQ(colourAt(width / 2), red);
    const auto tick = [&](int ticks) {
        for (int n = 0; n < ticks; ++n)
            InView(frame, [&] { master.OnTick(0); });
    };

    InView(frame, [&] { master.StartImageRun(); });
    EXPECT_EQ(master.GetImagePage(), 1);
    EXPECT_EQ(master.GetTicksLeft(), 8);
    // 10 is the countdown's value while no sweep is under way. It turns to -1 once a quarter of
    // the page's ticks is spent, which for 8 ticks is after the second.
    EXPECT_EQ(master.GetTurnCountdown(), 10);
    tick(1);
    EXPECT_EQ(master.GetTurnCountdown(), 10);
    tick(1);
    EXPECT_EQ(master.GetTurnCountdown(), -1) << "6 ticks left of 8";
    EXPECT_EQ(master.GetImageCursor(), 0);
    const int step = master.GetSweepLength();
    // The division rounds up, so that the remaining ticks are sure to bring the band to the edge:
    // a width of 1000 gives steps of 167, and six of them make 1002. Rounding down would leave a
    // strip of the old page.
    EXPECT_EQ(step, (width + 5) / 6) << "the ticks left take the band across";
    tick(1);
    EXPECT_EQ(master.GetImageCursor(), step);
    EXPECT_EQ(colourAt(step / 2), green) << "the next page behind the cursor";
    EXPECT_EQ(colourAt(width / 2), red);
    // A repaint in the middle of the sweep draws the page anew, and what was revealed of the next
    // one has to come back with it.
    InView(frame, [&] { master.Draw(); });
    EXPECT_EQ(colourAt(step / 2), green) << "kept when the page is drawn again";

    InView(frame, [&] { master.RevealRest(); });
    EXPECT_EQ(colourAt(width - 7), green);
    EXPECT_EQ(colourAt(width - 6), red) << "six pixels short of the right edge";

    // With the three ticks before, these are the eight of page 1, so the turn comes with the last
    // of them. The page after it starts with its own 8 ticks and a fresh countdown.
    tick(5);
    EXPECT_EQ(pages.page, 2);
    EXPECT_EQ(master.GetImagePage(), 2);
    EXPECT_TRUE(master.ImagePageTurned());
    EXPECT_EQ(master.GetTurnCountdown(), 10);
    EXPECT_EQ(master.GetTicksLeft(), 8);
    tick(8);
    EXPECT_EQ(pages.page, 3);
    EXPECT_EQ(master.GetTicksLeft(), 4);
    // Page 3 has 4 ticks. Three of them pass without a sweep, since the countdown that would begin
    // one stays at 10, and the fourth ends the run.
    tick(3);
    EXPECT_EQ(master.GetTurnCountdown(), 10) << "no page after the last to sweep";
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    tick(1);
    EXPECT_FALSE(master.ImagePageTurned());
    EXPECT_FALSE(master.IsPagingImage());
    EXPECT_FALSE(master.IsRunning());
    EXPECT_EQ(pages.locks.count, 1) << "the performance ends with its pages";
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed"));
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
}

TEST_F(Performing, TheMeasureMarkerTurnsOverWhatItCovers)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingARecording(song);
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    // The middle of measure 2, where the marker stands inside the window and away from a change of
    // measure.
    m_timer.Advance(3000ms);
    const ScreenShot shown = TakeScreenShot(frame);
    ASSERT_GT(shown.height, 0);
    // Below the music the paper is white: the marker's band and its two lines are black there.
    const int y = shown.height * 3 / 4;
    int black = 0;
    for (int x = 0; x < shown.width; ++x)
        black += shown.At(x, y) == 0;
    // Three pixels of the band and one for each of the two lines beside it make five. More is
    // allowed, as other drawing may cross the row.
    EXPECT_GE(black, 5);
}

TEST_F(Performing, ARunningPaintLeavesTheRoomOfAViewUnlessALayoutIsDue)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingARecording(song);
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    WaitFor([] { return !Window().NeedsLayout(); });
    frame.GetCanvas().RunInView([&] {
        // A width and height of 1 are a mark that a layout would overwrite. Still 1 after the
        // first Draw means that the paint left them alone; the second Draw follows a request for a
        // layout and has to put in the window's own size.
        m_run.LayoutWidth = m_run.LayoutHeight = 1;
        Window().Draw();
        EXPECT_EQ(std::pair(m_run.LayoutWidth, m_run.LayoutHeight), std::pair(1, 1));
        Window().RequestLayout();
        Window().Draw();
        EXPECT_EQ(std::pair(m_run.LayoutWidth, m_run.LayoutHeight),
                  std::pair(Window().GetWidth(), Window().GetHeight()));
    });
    EXPECT_TRUE(Window().IsRunning());
}

TEST_F(Performing, TheMastersSweepBandAndMarkerStopShortOfTheWindowsTopAndBottom)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingARecording(song);
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    const int height = Window().GetDrawArea()->GetHeight();
    std::vector<ExecMark> marks;
    // Winds the clock by one tick at a time until the first mark is the sweep's band, known by the
    // window's background colour. The bound ends the loop if no sweep ever comes, and the size
    // check after it then reports that.
    for (int tick = 0; tick < 1000 && (marks.empty() || marks.front().color != kWindowBackColor); ++tick) {
        m_timer.Advance(40ms);
        marks = Window().GetMarks();
    }
    ASSERT_GE(marks.size(), 2U) << "a sweep is under way";
    // The order of the marks matters here and in the tests below: the band that hides the old page
    // comes first and the cursor's line second. The line stands in the middle of the band's 20
    // pixels and stops one pixel short of it at either end.
    const ExecMark& band = marks[0];
    const ExecMark& line = marks[1];
    EXPECT_EQ(std::tuple(band.y, band.width, band.height, band.color), std::tuple(1, 20, height - 2, kWindowBackColor));
    EXPECT_EQ(std::tuple(line.x, line.y, line.width, line.height, line.color),
              std::tuple(band.x + 10, 2, 1, height - 4, kForeColor));
    // The measure marker: a band of three pixels ending at the moment reached, and a line 30 pixels either side.
    std::vector<std::tuple<int, int, int, int>> marker;
    for (const ExecMark& mark : marks) {
        // The marker's marks are told from those of the sweep by being inverting, which lets them
        // show over notes and paper alike.
        if (mark.inverting)
            marker.emplace_back(mark.x, mark.y, mark.width, mark.height);
    }
    ASSERT_EQ(marker.size(), 3U);
    // The moment reached is the right end of the three-pixel band, so the band starts at x - 3.
    // The line on the left keeps its 30 pixels from the band's start and so stands at x - 33, the
    // one on the right at x + 30.
    const int x = std::get<0>(marker[0]) + 3;
    EXPECT_THAT(marker, ElementsAre(std::tuple(x - 3, 1, 3, height - 2), std::tuple(x - 33, 1, 1, height - 2),
                                    std::tuple(x + 30, 1, 1, height - 2)));
}

TEST_F(Performing, TheCursorDrawnInTheWindowsColourHasItsLineErasedUntilTheNextTickDrawsItAgain)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    // Two marks at least, the first in the background colour: the same sign of a sweep as
    // elsewhere, and it makes the second mark safe to read.
    const auto sweeping = [] {
        const std::vector<ExecMark> marks = Window().GetMarks();
        return marks.size() >= 2 && marks.front().color == kWindowBackColor;
    };
    for (int tick = 0; tick < 1000 && !sweeping(); ++tick)
        m_timer.Advance(40ms);
    ASSERT_TRUE(sweeping());
    EXPECT_EQ(Window().GetMarks()[1].color, kForeColor);
    Window().DrawCursor(kWindowBackColor);
    EXPECT_EQ(Window().GetMarks()[1].color, kWindowBackColor);
    m_timer.Advance(40ms);
    // The tick just taken may have turned the page and ended the sweep. The loop then goes on to
    // the next sweep, in which the line has to be back in its own colour.
    for (int tick = 0; tick < 1000 && !sweeping(); ++tick)
        m_timer.Advance(40ms);
    ASSERT_TRUE(sweeping());
    EXPECT_EQ(Window().GetMarks()[1].color, kForeColor);
}

TEST_F(Performing, WhileMidiPlaysTheMasterSweepsWithoutAMeasureMarker)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    bool swept = false;
    int markers = 0;
    // 600 ticks of 40 ms are 24 seconds or twelve measures, so the run sweeps page 1, turns to
    // page 2 and begins to sweep that one. Not one inverting mark may turn up on the way.
    for (int tick = 0; tick < 600; ++tick) {
        m_timer.Advance(40ms);
        for (const ExecMark& mark : Window().GetMarks()) {
            swept = swept || mark.color == kWindowBackColor;
            markers += mark.inverting;
        }
    }
    EXPECT_TRUE(swept);
    EXPECT_EQ(markers, 0);
}

TEST_F(Performing, TheMastersCursorStepsByItsSweepLengthWhileItHasRoom)
{
    wxVORozodFrame& frame = Initialised();
    auto& master = static_cast<TorviWindow&>(CurWindow());
    Press(frame, ToolId::Start);
    // For the master the sweep's width is measured down the window, since its cursor moves
    // sideways and its band covers the full height. The length is the step that the cursor takes.
    EXPECT_EQ(master.GetSweepWidth(), master.GetDrawArea()->GetHeight());
    int steps = 0;
    for (int tick = 0; tick < 600; ++tick) {
        // Marks, step and room are read before the tick, because the tick itself may time a new
        // measure and give the cursor another step. What it did has to be judged by the values
        // that it started with.
        const auto before = master.GetMarks();
        const int length = master.GetSweepLength();
        const bool room = master.CursorHasRoom();
        m_timer.Advance(40ms);
        const auto after = master.GetMarks();
        // Both with a sweep band first, within one measure.
        if (before.empty() || after.empty() || before.front().color != kWindowBackColor ||
            after.front().color != kWindowBackColor || after.front().x <= before.front().x)
            continue;
        EXPECT_TRUE(room);
        EXPECT_EQ(after.front().x - before.front().x, length) << "at tick " << tick;
        ++steps;
    }
    // Most of the loop may skip its checks, so the test makes sure that enough pairs of ticks were
    // compared at all.
    EXPECT_GT(steps, 10);
}

TEST_F(Performing, WithMidiTheRateMovesByTheThousandthsGivenAndStaysAboveMinusAThousand)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    struct Case {
        bool up;
        int n;
        int rate;
    };
    // Traced from a rate of 0: 980 down gives -980; 30 more would give -1010 and is refused, so
    // the rate stays; 20 up gives -960, 30 down -990, and 1290 up 300. A rate of -1000 would give
    // a measure no length to play at, since a time is divided by 1000 plus the rate.
    for (const Case& step : {Case{false, 980, -980}, Case{false, 30, -980}, Case{true, 20, -960}, Case{false, 30, -990},
                             Case{true, 1290, 300}}) {
        EXPECT_EQ(step.up ? Window().RateUp(step.n) : Window().RateDown(step.n), 0);
        EXPECT_EQ(Window().GetRate(), step.rate) << step.n;
    }
}

TEST_F(Performing, UnlessMidiPlaysTheRateMovesByTenForEachStep)
{
    // The same calls count differently by what plays: two steps up before the run make 20, five
    // units down under MIDI make 15, and five steps down after the stop make 15 - 50 = -35.
    wxVORozodFrame& frame = Initialised();
    EXPECT_EQ(Window().RateUp(2), 0);
    EXPECT_EQ(Window().GetRate(), 20) << "before the run nothing plays";
    Press(frame, ToolId::Start);
    EXPECT_EQ(Window().RateDown(5), 0);
    EXPECT_EQ(Window().GetRate(), 15) << "while MIDI plays";
    Press(frame, ToolId::Stop);
    EXPECT_EQ(Window().RateDown(5), 0);
    EXPECT_EQ(Window().GetRate(), -35) << "once it has stopped";
}

TEST_F(Performing, TicksFollowTheMeasuresTimeAndTheRate)
{
    wxVORozodFrame& frame = Initialised();
    // A tick takes 40 ms and the division drops the rest: 1999 ms give 49 ticks. 30 ms would give
    // none, and a measure has one at least, or it would not come to its end.
    for (const auto& [time, ticks] : {std::pair{1999, 49}, {30, 1}}) {
        ExecTable table = Window().GetTable();
        table.steps[1].time = time;
        ASSERT_TRUE(Window().LoadPerformance(table));
        ASSERT_TRUE(Window().StartRun());
        EXPECT_EQ(Window().GetTicksTotal(), ticks);
    }
    // The ticks share the measure's time out between them: 49 ticks of 40 ms would end it 39 ms early.
    ExecTable table = Window().GetTable();
    table.steps[1].time = 1999;
    ASSERT_TRUE(Window().LoadPerformance(table));
    ASSERT_TRUE(Window().StartRun());
    m_timer.Advance(1998ms);
    EXPECT_EQ(Window().GetExecMeasure(), 2);
    m_timer.Advance(1ms);
    EXPECT_EQ(Window().GetExecMeasure(), 3);

    // Initialised again, the table is computed afresh from the marks, so measure 1 lasts 2000 ms
    // again and the rate starts from 0.
    Press(frame, ToolId::Initialise);
    Press(frame, ToolId::Start);
    // MIDI takes as many steps as it is given, as long as the measures keep a length.
    for (int step = 0; step < 40; ++step)
        Press(frame, ToolId::Slower);
    // Each press takes 30 off: 33 presses reach -990, and the remaining seven are refused as they
    // would pass -1000. From there 43 presses up add 1290 and end at 300.
    EXPECT_EQ(Window().GetRate(), -990);
    for (int step = 0; step < 43; ++step)
        Press(frame, ToolId::Faster);
    EXPECT_EQ(Window().GetRate(), 300);
    // 120 at a rate of 300 is 120 * 1.3 = 156, and the second field shows the rate in tens.
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "156") << "shown at once";
    EXPECT_EQ(frame.GetTools().GetCounterField2().GetValue(), "30");
    m_timer.Advance(2000ms);
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "156");
    // The new rate holds from the next measure on: the first still lasts its 2000 ms, then 2000 /
    // 1.3 = 1538 ms each for the second and the third. Measure 4 has then been timed, so the
    // number shown is 5.
    m_timer.Advance(2 * 1538ms);
    EXPECT_EQ(Window().GetExecMeasure(), 5);
}

TEST_F(Performing, TheExecutionClockCountsFromItsStartAndTheLagIsWhatIsLeftToItsTarget)
{
    Open();
    // The timer's clock has run on before the start, so a value of 0 afterwards shows that the
    // window counts from its own start and not from the timer's.
    m_timer.Advance(500ms);
    Window().StartExecClock();
    EXPECT_EQ(Window().GetClockNow(), 0);
    EXPECT_EQ(Window().ClockLag(), 0);
    m_timer.Advance(250ms);
    EXPECT_EQ(Window().GetClockNow(), 0) << "read only when asked";
    Window().ReadExecClock();
    Window().ShiftExecTime(400);
    EXPECT_EQ(Window().GetClockNow(), 250);
    // The target was shifted to 400 and the clock last read at 250, which leaves 150.
    EXPECT_EQ(Window().ClockLag(), 150);

    Window().PositionAt(1);
    EXPECT_TRUE(Window().IsExecMode());
    Window().ClearExecFlags();
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsRunning());
}

// While the measure that begins a line is played, the cursor runs on to the window's right edge less half the measure
// before, not to that measure's middle, which the line's right margin keeps short of the edge.
TEST_F(Performing, BeforeALineTheMastersCursorHeadsForTheWindowsRightEdge)
{
    wxVORozodFrame& frame = Initialised();
    auto& master = static_cast<TorviWindow&>(CurWindow());
    int eighth = 0;
    // The width of measure 8 is read while its page is still laid out in the view, before the run
    // turns to another one.
    InView(frame, [&] { eighth = Measure(1, 8).GetVU2Rgt(); });
    Press(frame, ToolId::Start);
    int revealed = 0;
    for (int tick = 0; tick < 1000 && master.GetExecMeasure() < 10; ++tick) {
        const auto marks = master.GetMarks();
        // Overwritten before each tick, so after the loop it holds where the band stood just
        // before measure 9 was timed, or 0 if there was none. The cursor must be further right
        // than that for the formula below to mean anything.
        revealed = marks.empty() || marks.front().color != kWindowBackColor ? 0 : marks.front().x;
        m_timer.Advance(40ms);
    }
    ASSERT_EQ(master.GetExecMeasure(), 10) << "measure 9, which begins the second line, is timed";
    const int width = master.GetDrawArea()->GetWidth();
    const int cursor = master.GetMarks().front().x;
    ASSERT_GT(cursor, revealed);
    // The way still to go, to the width less half of measure 8, is shared out evenly over the
    // ticks left in the measure.
    EXPECT_EQ(master.GetSweepLength(), (width - eighth / 2 - cursor) / master.GetTicksLeft());
}

TEST(CursorSteps, EveryTickMovesTheCursorAPixelAtLeastAndAMeasureHasOneTickAtLeast)
{
    struct Case {
        int distance;
        int ticks;
        int takenTicks;
        int step;
    };
    // The ticks go in by reference and may come back lower. 120 over 40 ticks is 3 a tick. 7 over
    // 40 would be less than a pixel, so the step becomes 1 and the ticks drop to 5. Nothing to
    // cover, or a way backwards, gives a step of 0 and leaves the ticks. 0 ticks become 1.
    for (const Case& given : {Case{7, 40, 5, 1}, Case{120, 40, 40, 3}, Case{40, 40, 40, 1}, Case{0, 40, 40, 0},
                              Case{-12, 40, 40, 0}, Case{1, 3, 1, 1}, Case{5, 0, 1, 5}}) {
        int ticks = given.ticks;
        EXPECT_EQ(SpreadOverTicks(given.distance, ticks), given.step) << given.distance << " " << given.ticks;
        EXPECT_EQ(ticks, given.takenTicks) << given.distance << " " << given.ticks;
    }
}

TEST_F(Performing, TheBeatValueIsThatOfTheMeasureTimeAtTheRateInWholeMilliseconds)
{
    Initialised();
    // The beat shown is worked out from the table's time and not from the number on the mark,
    // which just says which note is the beat. 1999 ms at rate 1000 last 999 ms: four quarters in
    // that time are 240 a minute, and 999 / 40 gives 24 ticks. In 2000 ms there are two minims, so
    // 60.
    struct Case {
        int time;
        int rate;
        std::optional<Kind> beat;  ///< of the mark on the first measure; none for no mark
        const char* shown;
        int ticks;
        bool unnumbered = false;  ///< the mark's number taken away: a mark without a tempo
    };
    // 2061 ms at rate 30 last 2000 ms: a whole 120 quarters a minute, not the 119.9 that the unscaled time gives.
    for (const Case& step : {Case{2061, 30, Kind::NSemiminima, "120", 50},
                             Case{1999, 1000, Kind::NSemiminima, "240", 24}, Case{2000, 0, Kind::NMinima, "60", 50},
                             Case{2000, 0, std::nullopt, "120", 50}, Case{2000, 0, Kind::NMinima, "120", 50, true}}) {
        auto mark = step.beat ? std::make_unique<Movimento>("", Metronomo(*step.beat, false, 60)) : nullptr;
        // Taking the number away leaves a mark that still names a minim. It then counts as no
        // mark, and the beat falls back to quarters, 120 instead of 60.
        if (step.unnumbered) {
            ASSERT_TRUE(mark->SetMovimento("", *step.beat, false, 0));
        }
        Measure(1, 1).SetSign(MeasureSlot::TempoMark, std::move(mark));
        ExecTable table = Window().GetTable();
        table.steps[1].time = step.time;
        ASSERT_TRUE(Window().LoadPerformance(table));
        Window().SetRate(step.rate);
        ASSERT_TRUE(Window().StartRun());
        EXPECT_EQ(CurFrame().GetTools().GetCounterField1().GetValue(), step.shown) << step.time;
        EXPECT_EQ(Window().GetTicksTotal(), step.ticks) << step.time;
    }
}

TEST_F(Performing, WithTheFirstPartHiddenTheMasterTakesTheBeatFromTheFirstPartShown)
{
    // The first part beats quarters at 120, the second minims at 60.
    m_score.parts.GetAt(1)->GetMeasures().At(1)->SetSign(
        MeasureSlot::TempoMark, std::make_unique<Movimento>("", Metronomo(Kind::NMinima, false, 60)));
    for (const auto& [firstShown, shown] : {std::pair{true, "120"}, {false, "60"}}) {
        // Hiding the first part moves the beat to the second part's minims. The length of the
        // measure does not change with it: 2000 ms and 50 ticks both times.
        m_score.parts.GetFirst()->shown = firstShown;
        wxVORozodFrame& frame = Initialised();
        ASSERT_TRUE(Window().StartRun());
        EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), shown) << firstShown;
        EXPECT_EQ(Window().GetTicksTotal(), 50) << "timed by the performance of the first part";
        // Closed before the next round, since no more than one view may be in execution and the
        // next round initialises another.
        frame.Close();
    }
}

TEST_F(Performing, AMeasureMakesUpForWhatMidiHasGainedOrLost)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    EXPECT_EQ(Window().GetTicksTotal(), 50);
    // The lead that is reported at the end of a measure of that length, and the ticks of the next measure.
    for (const auto& [length, lead, ticks] : {std::tuple{2000ms, 250, 40}, {1600ms, -250, 66}, {2667ms, -2000, 100}}) {
        // The lead counts in thousandths: 250 ahead shortens the next measure to 2000 / 1.25 =
        // 1600 ms or 40 ticks, and 250 behind lengthens it to 2000 / 0.75 = 2666 ms or 66 ticks. A
        // lag of 2000 is held at twice the time, 100 ticks. Each row's length is that of the
        // measure adjusted by the row before.
        m_sounds.lead = lead;
        m_timer.Advance(length);
        EXPECT_EQ(Window().GetTicksTotal(), ticks) << lead;
    }
    EXPECT_THAT(m_sounds.compared, ElementsAre(1, 2, 3));

    // Started again, MIDI and the window are at one place.
    Press(frame, ToolId::Pause);
    // During the pause the window stands at the end of its measure. When the run goes on, the next
    // measure gets its plain 50 ticks and the list of comparisons does not grow, although the lead
    // is still set to -2000.
    m_timer.Advance(10s);
    Press(frame, ToolId::Pause);
    m_timer.Advance(40ms);
    EXPECT_EQ(Window().GetTicksTotal(), 50);
    EXPECT_THAT(m_sounds.compared, ElementsAre(1, 2, 3));
}

TEST_F(Performing, APauseTakesEffectFromTheFifthTickBeforeTheEndOfTheMeasure)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    // Winds on to the sixth tick before the end, the last at which a pause may not take hold, and
    // then takes one more.
    while (Window().GetTicksLeft() > 6)
        m_timer.Advance(40ms);
    EXPECT_FALSE(Window().AtPausePoint());
    m_timer.Advance(40ms);
    EXPECT_EQ(Window().GetTicksLeft(), 5);
    EXPECT_TRUE(Window().AtPausePoint());
}

TEST(PerformanceName, ATableNamesTheRecordingThatItFollowsInItsFirstLine)
{
    ExecTable table;
    table.AllocExecTable(1);
    EXPECT_EQ(table.GetAudioFile(), "noaudio");
    EXPECT_FALSE(table.HasAudio());
    table.SetAudioFile("take.wav");
    EXPECT_EQ(table.GetAudioFile(), "take.wav");
    EXPECT_TRUE(table.HasAudio());
    // The header gives the kind of table, the recording in quotes and the number of steps. A line
    // for each step follows with its number, its time and its position.
    EXPECT_EQ(table.ToText(), "SYNC sym \"take.wav\" 1\n0 0 0\n");
}

TEST(PerformanceName, IsTheScoresFileNameUpToItsExtension)
{
    // A folder in the name is left out: the performance lies beside the score.
    for (const auto& [score, performance] : {std::pair{"song.vds", "song.ett"},
                                             {"song.acl", "song.ett"},
                                             {"a/b.vds", "b.ett"},
                                             {"song", "song.ett"},
                                             {"live.acl.vds", "live.acl.ett"}})
        EXPECT_EQ(GetPerformanceName(score), performance) << score;
}

TEST_F(Performing, PauseHoldsAtTheEndOfTheMeasureAndAJumpStartsOnItsPage)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    m_timer.Advance(2500ms);
    // Pressed in the middle of measure 2. That measure is played to its end, and then the run
    // holds with measure 3 next, however long the clock goes on.
    Press(frame, ToolId::Pause);
    m_timer.Advance(60s);
    EXPECT_EQ(Window().GetExecMeasure(), 3);
    Press(frame, ToolId::Mode);
    EXPECT_EQ(Views().GetExecFrame(), &frame) << "it cannot leave in the middle of a run";
    Press(frame, ToolId::Pause);
    // Measure 3 starts as the pause is lifted and measure 4 after 2000 ms, so the number shown is
    // 5.
    m_timer.Advance(2100ms);
    EXPECT_EQ(Window().GetExecMeasure(), 5);

    Press(frame, ToolId::Stop);
    m_dialogs.measure = 20;
    Press(frame, ToolId::Jump);
    // Measure 20 lies on the page that begins with 17.
    EXPECT_EQ(m_score.range->first, 17);
    Press(frame, ToolId::Start);
    // A run that starts within the score has a count-in of ten ticks, 400 ms, before its measure
    // is timed.
    m_timer.Advance(400ms);
    EXPECT_EQ(Window().GetExecMeasure(), 21);

    Open(1).Close();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked) << "closing any view stops the execution";
    frame.Close();
    EXPECT_FALSE(m_timer.waiting);
    // The sound begins at the measure jumped to, not at the page's first. The second stop comes
    // from closing the view in the middle of the run.
    EXPECT_EQ(m_sounds.log, "start1 pause resume3 stop start20 stop ");
}

TEST_F(Performing, TheInitialiseToolFixesTheFramesSizeUntilTheModeButtonLeavesTheExecution)
{
    wxVORozodFrame& frame = Open();
    // The mode button brings up the tools of the execution, among them Initialise, and Press
    // insists that a button is shown.
    Press(frame, ToolId::Mode);
    Press(frame, ToolId::Initialise);
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Initialised);
    // Smallest and largest size are both the present one, so the user cannot resize the window.
    // The pages found at the initialisation fit this size alone.
    EXPECT_EQ(frame.GetMinSize(), frame.GetSize());
    EXPECT_EQ(frame.GetMaxSize(), frame.GetSize());
    Press(frame, ToolId::Mode);
    EXPECT_EQ(frame.GetTools().GetMode(), "editing");
    EXPECT_EQ(frame.GetMaxSize(), wxDefaultSize);
}

TEST_F(Performing, StartAndPauseGiveTheScoreTheKeyboardFocus)
{
    wxVORozodFrame& frame = Initialised();
    auto* elsewhere = new wxTextCtrl(&frame, wxID_ANY);
    for (const ToolId tool : {ToolId::Start, ToolId::Pause}) {
        // The focus is moved away before each tool and the move is waited for. Otherwise the
        // second round would pass on the focus that the first one left in the score.
        elsewhere->SetFocus();
        WaitFor([&] { return wxWindow::FindFocus() == elsewhere; });
        Press(frame, tool);
        WaitFor([&] { return wxWindow::FindFocus() == &frame.GetCanvas(); });
    }
    elsewhere->Destroy();
}

TEST_F(Performing, RefusesWhatIsNotReady)
{
    wxVORozodFrame& other = Open();
    wxVORozodFrame& frame = Open();
    // Puts this frame into execution without initialising it. That is what makes Start and Pause
    // answer with a refusal, and what makes the other frame's attempt the second view in
    // execution.
    Press(frame, ToolId::Mode);
    Press(frame, ToolId::Start);
    Press(frame, ToolId::Pause);
    other.RunPerformance("Midi generation");
    // A cancelled choice adds no message, which the list at the end shows by having none between
    // the refused second view and the wrong table.
    m_dialogs.performance.reset();
    frame.RunPerformance("cancelled");
    // 26 steps against the 25 of a score with 24 measures and step 0.
    EXPECT_FALSE(Window().LoadPerformance({.steps = std::vector<ExecTable::Step>(26)}));
    Measure(1, 1).SetSign(MeasureSlot::TempoMark, nullptr);
    frame.RunPerformance("Midi generation");
    Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120)));
    m_session.fileName.clear();
    frame.RunPerformance("Midi generation");
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Operation not allowed, please initialize first", "Operation allowed during execution",
                            "Only one view can be in execution!", "Wrong ETT! Initialization failed.",
                            "Metronome not present: impossible to continue!",
                            "Score without name: execution impossible!"));
    // The captions are as many as the messages; without this check the index below could point
    // past the end.
    ASSERT_EQ(m_prompts.captions.size(), m_prompts.messages.size());
    EXPECT_EQ(m_prompts.captions[3], "Attention");
    EXPECT_EQ(m_sounds.log, "");
}

TEST_F(Performing, TheWindowAnswersHowFarTheScoreIsPreparedAndWhyNot)
{
    using enum ScoreSession::CompileState;
    Open();
    struct Case {
        ScoreSession::CompileState state;
        bool run;
        bool jump;
        std::vector<std::string> told;
    };
    // Each state is asked twice, by CanRun and then by CanJump, and each refusal tells its reason
    // once. A score that is initialised but not positioned may be jumped into, so just the first
    // of the two complains.
    for (const auto& [state, run, jump, told] :
         {Case{Changed, false, false, {"Score not compiled!", "Score not compiled!"}},
          Case{Compiled, false, false, {"Score not initialized!", "Score not initialized!"}},
          Case{Initialised, false, true, {"Score must be initialized again (or use Jump)!"}},
          Case{Positioned, true, true, {}}}) {
        m_prompts.messages.clear();
        m_prompts.captions.clear();
        m_session.compileState = state;
        EXPECT_EQ(CurWindow().CanRun(), run) << static_cast<int>(state);
        EXPECT_EQ(CurWindow().CanJump(), jump) << static_cast<int>(state);
        EXPECT_EQ(m_prompts.messages, told) << static_cast<int>(state);
        EXPECT_THAT(m_prompts.captions, testing::Each("Error!"));
    }

    // States 1 to 3 count as executing, 1 as ready and 3 as positioned, 0 and 4 as idle. 5, which
    // a stop leaves behind, is none of these.
    for (int state = 0; state <= 5; ++state) {
        CurWindow().SetExecState(state);
        EXPECT_EQ(CurWindow().IsExecuting(), state >= 1 && state <= 3) << state;
        EXPECT_EQ(CurWindow().IsExecReady(), state == 1) << state;
        EXPECT_EQ(CurWindow().IsExecPositioned(), state == 3) << state;
        EXPECT_EQ(CurWindow().IsExecIdle(), state == 0 || state == 4) << state;
    }
}

TEST_F(Performing, APerformanceAcceptedLeavesTheScoreIdleAndTheTimerPausesAndResumesIt)
{
    wxVORozodFrame& frame = Initialised();
    EXPECT_EQ(m_session.execState, 0);
    EXPECT_TRUE(Window().IsExecIdle());

    Press(frame, ToolId::Start);
    m_timer.Advance(2500ms);
    // Unlike the pause tool, which toggles, the timer's codes name the state wanted. Asking twice
    // for the same one must neither resume the run nor send the sound a second pause.
    EXPECT_EQ(Window().OnExecTimer(PerformingWindow::kPause), 1);
    EXPECT_EQ(Window().OnExecTimer(PerformingWindow::kPause), 1);
    m_timer.Advance(60s);
    EXPECT_EQ(Window().GetExecMeasure(), 3);
    EXPECT_EQ(Window().OnExecTimer(PerformingWindow::kResume), 1);
    EXPECT_EQ(Window().OnExecTimer(PerformingWindow::kResume), 1);
    m_timer.Advance(2100ms);
    EXPECT_EQ(Window().GetExecMeasure(), 5);
    EXPECT_EQ(m_sounds.log, "start1 pause resume3 ") << "a second call of either changes nothing";
    Press(frame, ToolId::Stop);
    EXPECT_EQ(m_session.execState, 5);
}

TEST_F(Performing, TheMastersStopLeavesTheScoreIdleAlsoWhenNoRunIsUnderWay)
{
    Initialised();
    ASSERT_EQ(m_session.execState, 0);
    // Called on the window directly, with the score initialised but not started. The state has to
    // become 5 all the same, as the next initialisation or jump starts from there.
    CurWindow().StopExec();
    EXPECT_EQ(m_session.execState, 5);
    EXPECT_FALSE(Window().IsExecMode());
}

TEST_F(Performing, TheStopCommandEndsInTheMastersStopAlsoWhenNoRunIsUnderWay)
{
    Initialised();
    ASSERT_EQ(m_session.execState, 0);
    ASSERT_EQ(m_session.compileState, ScoreSession::CompileState::Positioned);
    // Goes by way of the window's command, where the test before calls the stop itself. The
    // command also has to end with an empty selection, or the window would take the next click as
    // a part of it.
    Run(Cmd::StopExecution);
    EXPECT_EQ(m_session.execState, 5);
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_EQ(CurWindow().GetCommand().SelectionType, SelectionType::None);
    // Stopped while positioned, the score is to be initialised again or jumped into before it runs.
    EXPECT_EQ(m_session.compileState, ScoreSession::CompileState::Initialised);
    EXPECT_FALSE(CurWindow().CanRun());
}

TEST_F(Performing, TheMastersRunCountsItsMeasuresOnlyWhileThePerformanceStandsAccepted)
{
    Initialised();
    ExpectCountingOnlyWhileAccepted();
}

TEST_F(Performing, EachStepIsTimedFromTheMarksAndARunRecordsTheClockAtEachMeasureChange)
{
    Measure(1, 5).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 60)));
    wxVORozodFrame& frame = Initialised();
    // The slower mark holds from its own measure to the end: four quarters at 60 last 4000 ms.
    // Step 25 does not exist and answers -1.
    for (const auto& [measure, time] : {std::pair{1, 2000}, {4, 2000}, {5, 4000}, {6, 4000}, {24, 4000}, {25, -1}})
        EXPECT_EQ(Window().GetTimeExec(measure), time) << measure;

    // A pause lengthens the measure that it falls in: the clock tells how long the run took over it.
    Press(frame, ToolId::Start);
    m_timer.Advance(2500ms);
    Press(frame, ToolId::Pause);
    m_timer.Advance(10s);
    Press(frame, ToolId::Pause);
    m_timer.Advance(3s);
    EXPECT_EQ(Window().GetExecMeasure(), 5);
    // The played table holds what the clock measured. Measures 1 and 3 took their 2000 ms, while
    // measure 2 also has the ten seconds for which the run was held at its end.
    EXPECT_EQ(Window().GetPlayedTable().GetTimeExec(1), 2000);
    EXPECT_GT(Window().GetPlayedTable().GetTimeExec(2), 10000);
    EXPECT_EQ(Window().GetPlayedTable().GetTimeExec(3), 2000);
    Press(frame, ToolId::Stop);

    struct Case {
        int step;
        int value;
        int clock;               ///< ms after the call before
        std::vector<int> times;  ///< of steps 0, 1, 4 and 5 afterwards
    };
    // Steps 0 and 1 store the value given. A later step stores the time since the last change into
    // the step before it, so step 5 after 1234 ms sets step 4. Steps 25 and -1 lie outside the
    // table and do not start the count again: step 2 then finds 50 + 50 + 66 = 166 ms for step 1.
    for (const auto& [step, value, clock, times] :
         {Case{0, 7, 0, {7, 2000, 2000, 4000}}, Case{1, 9, 100, {7, 9, 2000, 4000}},
          Case{5, 3, 1234, {7, 9, 1234, 4000}}, Case{25, 1, 50, {7, 9, 1234, 4000}},
          Case{-1, 1, 50, {7, 9, 1234, 4000}}, Case{2, 1, 66, {7, 166, 1234, 4000}}}) {
        // Set directly, so that time passes without any tick firing and changing the table.
        m_timer.now += milliseconds(clock);
        Window().MarkExecTime(step, value);
        std::vector<int> shown;
        for (const int at : {0, 1, 4, 5})
            shown.push_back(Window().GetPlayedTable().GetTimeExec(at));
        EXPECT_EQ(shown, times) << step;
    }

    // A table without steps reports both reading and setting, and reading answers 0, unlike the -1
    // for a step beyond the end of a filled table.
    ExecTable none;
    m_prompts.messages.clear();
    EXPECT_EQ(none.GetTimeExec(1), 0);
    none.SetTimeExec(*m_score.parts.GetFirst(), 1);
    EXPECT_THAT(m_prompts.messages,
                ElementsAre(testing::HasSubstr("Metodo : GetTimeExec"), testing::HasSubstr("Metodo : SetTimeExec")));
}

TEST_F(Performing, FindingThePagesCountsThemInItsBoxFromThePageOne)
{
    const auto shown = [&] {
        // The prompts have recorded other progress boxes before, such as the compilation's. The
        // list starts at the box of the pages and keeps the texts that count pages.
        auto first = std::ranges::find_if(m_prompts.progress,
                                          [](const std::string& one) { return one.starts_with("Formatting..."); });
        std::vector<std::string> pages(first, m_prompts.progress.end());
        std::erase_if(pages, [](const std::string& one) { return one.find("Page") == std::string::npos; });
        return pages;
    };
    Initialised();
    EXPECT_THAT(shown(), ElementsAre("Formatting... Page 1", "Page 2", "Page 3"));
    // As each page is found, the box reaches its last measure, of 24.
    EXPECT_EQ(m_prompts.progressTotals.back(), 24) << "the box of the pages is the last";
    // The pages end with the measures 8, 16 and 24, and the box moves to the last measure of each
    // page as it is found.
    EXPECT_THAT(std::vector(m_prompts.progressSteps.end() - 3, m_prompts.progressSteps.end()), ElementsAre(8, 16, 24));
    CloseEditor();

    // A score of one page: the first page's count only, and the pages are found all the same.
    m_prompts.progress.clear();
    m_prompts.progressSteps.clear();
    // Takes the last measure away until four are left, all of them before the first page break, so
    // one page holds the score.
    for (Spartito& part : m_score.parts) {
        while (part.GetNumBattute() > 4)
            part.GetMeasures().DeleteBattuta(*part.GetMeasures().At(part.GetNumBattute()));
    }
    Initialised();
    EXPECT_THAT(shown(), ElementsAre("Formatting... Page 1"));
    EXPECT_THAT(m_prompts.progressSteps, ElementsAre(4));
    EXPECT_TRUE(Window().IsFormatted());
}

TEST_F(Performing, TheMasterFindsItsPagesOnceUntilItGoesBackToEditing)
{
    const auto formattings = [&] {
        // Each search for the pages opens one box with this text, so counting the texts counts the
        // searches.
        return std::ranges::count_if(m_prompts.progress,
                                     [](const std::string& shown) { return shown.starts_with("Formatting..."); });
    };
    wxVORozodFrame& frame = Initialised();
    EXPECT_EQ(formattings(), 1);
    EXPECT_TRUE(Window().IsFormatted());
    // A second initialisation keeps the pages because the window has not gone back to editing. The
    // mode button drops them, since the music may then change.
    Press(frame, ToolId::Initialise);
    EXPECT_EQ(formattings(), 1) << "the pages are those found before";
    EXPECT_TRUE(ShowsPageOf(frame, 1));
    Press(frame, ToolId::Mode);
    EXPECT_FALSE(Window().IsFormatted());
    Choose(frame, 135);
    EXPECT_EQ(formattings(), 2);
}

TEST_F(Performing, ThePageKeysTurnTheExecutionsPagesUntilASweepIsUnderWay)
{
    wxVORozodFrame& frame = Initialised();
    EXPECT_TRUE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsRunning());
    // The keys are handed to the window within its own view, as a user's would be, so that the
    // drawing goes into its image.
    const auto key = [&](Move move) { frame.GetCanvas().RunForUser([move] { CurWindow().Go(move); }); };
    key(Move::NextPage);
    EXPECT_EQ(m_score.range->first, 9);
    key(Move::PrevPage);
    EXPECT_EQ(m_score.range->first, 1);
    key(Move::NextPage);
    key(Move::NextPage);
    EXPECT_EQ(m_score.range->first, 17);
    EXPECT_TRUE(Window().IsAtEnd());
    // The answer is false when the window has neither a page to turn to nor a sweep to finish, so
    // the key finds nothing to do and the page stays.
    EXPECT_FALSE(Window().PageStep()) << "no page is left to turn to";
    EXPECT_EQ(m_score.range->first, 17);

    // A run starts on the page of its measure, and its cursor sweeps over it.
    Press(frame, ToolId::Start);
    EXPECT_TRUE(ShowsPageOf(frame, 1));
    // During a sweep the same call answers true but turns nothing: the page is still the first, as
    // the check after the key shows. It turns with the cursor, after the eight measures of the
    // page.
    EXPECT_TRUE(Window().PageStep()) << "the sweep finishes first";
    key(Move::NextPage);
    EXPECT_TRUE(ShowsPageOf(frame, 1));
    m_timer.Advance(8 * 2000ms);
    EXPECT_TRUE(ShowsPageOf(frame, 9)) << "the page turns when the cursor has crossed it";

    // On the last page, only the count-in may still step.
    Press(frame, ToolId::Stop);
    EXPECT_FALSE(Window().IsExecMode());
    m_dialogs.measure = 20;
    Press(frame, ToolId::Jump);
    Press(frame, ToolId::Start);
    // Measure 20 is on the last page, yet the count-in towards it still has steps to take. Once it
    // is over, after ten ticks, the answer is false.
    EXPECT_TRUE(Window().PageStep());
    m_timer.Advance(400ms);
    EXPECT_EQ(Window().GetExecMeasure(), 21);
    EXPECT_FALSE(Window().PageStep());
}

TEST_F(Performing, ARunIsRefusedInAWindowNarrowerThanTheFirstPartShown)
{
    // More notes than a line of the window can hold, and a line takes at least one measure.
    for (int note = 0; note < 120; ++note)
        Measure(1, 1).GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemiminima, note % 7));
    wxVORozodFrame& frame = Open();
    Choose(frame, 135);
    // The initialisation itself succeeds, because the window does not yet ask whether a line fits.
    // The refusal comes with the start tool, before any sound.
    ASSERT_EQ(CurSession().compileState, ScoreSession::CompileState::Positioned);
    m_prompts.messages.clear();
    Press(frame, ToolId::Start);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Window is too narrow, please enlarge it and initialize again"));
    EXPECT_EQ(m_sounds.log, "");
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsFormatted()) << "the pages are found again at the next initialisation";
    EXPECT_FALSE(Window().CanRun());

    // The commands count the run as started: pausing and a change of speed reach a window that has nothing to do.
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Running);
    m_prompts.messages.clear();
    Press(frame, ToolId::Pause);
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Standby);
    Press(frame, ToolId::Slower);
    EXPECT_EQ(Prompt(frame), " Decrement of execution rate");
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    EXPECT_FALSE(Window().IsRunning());
}

TEST_F(Performing, TheWindowFindsWhatASelectionPathNames)
{
    Open();
    const Parentesi& bracket =
        CurPartitura().brackets.Add(Kind::ParQuadra, *m_score.parts.GetFirst(), *m_score.parts.GetSpartito(2), 4);
    // A path alone does not say what is wanted: the second argument tells whether to look for a
    // symbol or for a measure. A path whose part does not exist gives null.
    EXPECT_EQ(CurWindow().FindObject(bracket.GetPath(), SelObjType::Symbol), &bracket);
    const SelectionPath measure{.part = 1, .container = PathContainer::Measures, .measure = Measure(1, 3).Key()};
    EXPECT_EQ(CurWindow().FindObject(measure, SelObjType::Measure), &Measure(1, 3));
    EXPECT_EQ(CurWindow().FindObject({.part = 9, .container = PathContainer::Measures}, SelObjType::Measure), nullptr);
}

TEST_F(Performing, CompilingAsksForATempoBeforeANameAndAJumpForAMeasureThatExists)
{
    Open();
    // Both the tempo and the name are missing here, so the one message of this compilation tells
    // which of the two is asked for first.
    Measure(1, 1).SetSign(MeasureSlot::TempoMark, nullptr);
    m_session.fileName.clear();
    Compile();
    // A mark whose number was taken away gives no tempo either.
    auto unnumbered = std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120));
    ASSERT_TRUE(unnumbered->SetMovimento("", Kind::NSemiminima, false, 0));
    Measure(1, 1).SetSign(MeasureSlot::TempoMark, std::move(unnumbered));
    // The initialisation makes the same two demands in the same order, though it words the missing
    // name differently.
    m_execution.ControlExecution({Cmd::InitExecution});
    Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120)));
    Compile();
    m_execution.ControlExecution({Cmd::InitExecution});
    EditCommand jump{.CommandId = Cmd::JumpExecution};
    jump.ArgV[0] = 99;
    m_execution.ControlExecution(jump);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Metronome not present: impossible to continue!",
                                                "Metronome not present: impossible to continue!",
                                                "Score without name: save it before compiling!",
                                                "Score without name: execution impossible!", "Measure not present!"));
    EXPECT_THAT(m_prompts.captions, testing::Contains("Error!"));
}

// A score emptied by a new score, and then named by a save, has no first measure to take a tempo from.
TEST_F(Performing, AScoreWithoutPartsIsNeitherCompiledNorInitialisedForWantOfATempoYetGoesBackToItsStart)
{
    Open();
    CurPartitura().parts.DeleteAllParts();
    // Both commands ask for the first measure's tempo. With no part there is no such measure, and
    // the answer has to be the ordinary message.
    for (const Cmd refused : {Cmd::Compile, Cmd::InitExecution})
        Run(refused);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Metronome not present: impossible to continue!",
                                                "Metronome not present: impossible to continue!"));
    EXPECT_FALSE(Window().IsExecMode());

    // Going back to the start finds no end of the score to come to.
    Run(Cmd::RestartExecution);
    EXPECT_TRUE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsRunning());
}

TEST_F(Performing, ARefusedCompilationKeepsItsCommandAndGoingBackToTheStartKeepsThePreparation)
{
    Open();
    Measure(1, 1).SetSign(MeasureSlot::TempoMark, nullptr);
    for (const Cmd refused : {Cmd::Compile, Cmd::InitExecution}) {
        EditCommand compile{.CommandId = refused};
        // The selection serves as a tracer: a command that was carried out ends with none, while
        // one that was refused for want of a tempo stays pending with the selection that it came
        // with.
        compile.SelectionType = SelectionType::Symbol;
        CurWindow().SendCommand(compile);
        CurWindow().DoCommandImmediate();
        EXPECT_EQ(CurWindow().GetCommand().SelectionType, SelectionType::Symbol) << static_cast<int>(refused);
    }
    EXPECT_THAT(m_prompts.messages, testing::Each("Metronome not present: impossible to continue!"));

    CurSession().compileState = ScoreSession::CompileState::Compiled;
    // Moves away from the first page, so that finding it at measure 1 afterwards shows that the
    // restart went back.
    CurWindow().GetScore().GotoMeasure(9);
    Run(Cmd::RestartExecution);
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_TRUE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsRunning());
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Compiled) << "not prepared anew";

    // A jump just outside the score changes nothing either.
    m_prompts.messages.clear();
    // The two numbers next to the valid range of 1 to 24. Unlike a refused compilation, a refused
    // jump clears its command.
    for (const int outside : {0, 25}) {
        EditCommand jump{.CommandId = Cmd::JumpExecution, .SelectionType = SelectionType::Symbol};
        jump.ArgV[0] = static_cast<std::int16_t>(outside);
        CurWindow().SendCommand(jump);
        CurWindow().DoCommandImmediate();
        EXPECT_EQ(CurWindow().GetCommand().SelectionType, SelectionType::None) << "a refused jump still ends";
    }
    EXPECT_THAT(m_prompts.messages, ElementsAre("Measure not present!", "Measure not present!"));
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Compiled);
    EXPECT_EQ(CurPartitura().range->first, 1);

    // An initialisation whose performance the user does not choose ends as one carried out.
    Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120)));
    m_dialogs.performance.reset();
    CurWindow().SendCommand({.CommandId = Cmd::InitExecution, .SelectionType = SelectionType::Symbol});
    CurWindow().DoCommandImmediate();
    EXPECT_EQ(CurWindow().GetCommand().SelectionType, SelectionType::None);
    EXPECT_THAT(m_dialogs.extraEntries, ElementsAre("Midi generation"));
    EXPECT_THAT(m_dialogs.recordings, ElementsAre(""));
}

TEST_F(Performing, ATempoMarkOnACompiledScoreTimesItAgainAndKeepsItCompiled)
{
    const TemporaryFolder& scores = UseScoreFolder();
    Open();
    Compile();
    ASSERT_EQ(m_session.compileState, ScoreSession::CompileState::Compiled);
    ASSERT_EQ(Window().GetTimeExec(5), 2000);

    // The command carries the note value in the first argument and the number per minute in the
    // third. It marks measure 5 with 60 quarters, so the measures from there on last 4000 ms and
    // those before keep their 2000.
    EditCommand tempo{Cmd::TempoMark, SelectionType::Symbol, SelObjType::Measure, Measure(1, 5).GetPath()};
    tempo.Text = "Lento";
    tempo.ArgV[0] = static_cast<std::int16_t>(Kind::NSemiminima);
    tempo.ArgV[2] = 60;
    ASSERT_TRUE(Window().GetScore().DoNetSymCmd(tempo));
    EXPECT_EQ(m_session.compileState, ScoreSession::CompileState::Initialised);
    EXPECT_EQ(Window().GetTimeExec(4), 2000);
    EXPECT_EQ(Window().GetTimeExec(5), 4000);
    // The new times are read from the file too, since the table beside the score has to agree with
    // the one in memory.
    const auto stored = ExecTable::ReadETT(ReadFile(scores / "a" / "song.ett").value_or(""), {});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetTimeExec(5), 4000);

    // A score that was not compiled only counts as changed.
    m_session.compileState = ScoreSession::CompileState::Changed;
    // A second mark with another tempo at a measure further on. Its 30 quarters a minute would
    // make 8000 ms, so the 4000 that remain show that the table was left alone.
    tempo.Path1 = Measure(1, 9).GetPath();
    tempo.ArgV[2] = 30;
    ASSERT_TRUE(Window().GetScore().DoNetSymCmd(tempo));
    EXPECT_EQ(m_session.compileState, ScoreSession::CompileState::Changed);
    EXPECT_EQ(Window().GetTimeExec(9), 4000) << "not timed again";
}

TEST_F(Performing, TheMastersEndOfACompilingRunStoresThePerformanceBesideTheScoreAndAnEndOfARunNothing)
{
    const TemporaryFolder& scores = UseScoreFolder();
    wxVORozodFrame& frame = Initialised();
    KeboWindow& master = CurWindow();

    // The state is 0 here, that of an accepted performance and not of a compilation, so this end
    // has nothing to store and nothing to say.
    master.EndRun();
    EXPECT_THAT(m_prompts.messages, IsEmpty()) << "not while compiling";
    EXPECT_FALSE(std::filesystem::exists(scores / "a" / "song.ett"));

    Press(frame, ToolId::Start);
    m_timer.Advance(5 * 2000ms);
    // The stop comes first because a run is under way. State 2 then makes the window one that
    // compiles, which is what EndRun looks at before it stores the table.
    master.StopExec();
    master.SetExecState(2);
    master.EndRun();
    EXPECT_THAT(m_prompts.messages, ElementsAre("End of Compiling."));
    EXPECT_EQ(m_session.execState, 5);
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_EQ(m_score.range->first, 1) << "back at the first measure";
    const auto stored = ExecTable::ReadETT(ReadFile(scores / "a" / "song.ett").value_or(""), {});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetExecCount(), 25);
    EXPECT_EQ(stored->GetTimeExec(24), 2000) << "timed again from the marks";
}

TEST_F(Performing, TheMastersComputedTablesAskBeforeReplacingAPerformanceThatTheUserSavedUnderTheirName)
{
    const TemporaryFolder& scores = UseScoreFolder();
    const Path file = scores / "a" / "song.ett";
    const std::string users = "SYNC sym \"take.wav\" 2\n0 0 0 F\n1 250 10 F\n";
    wxVORozodFrame& frame = Initialised();
    KeboWindow& master = CurWindow();
    Press(frame, ToolId::Start);
    m_timer.Advance(5 * 2000ms);
    master.StopExec();
    // True for a table with 25 steps whose last measure lasts 2000 ms. The user's table has two
    // steps and can not be taken for it.
    const auto computed = [&] {
        const auto stored = ExecTable::ReadETT(ReadFile(file).value_or(""), {});
        return stored && stored->GetExecCount() == 25 && stored->GetTimeExec(24) == 2000;
    };
    // Ends a compilation once, with the records of the prompts cleared and the answer for a
    // question that may come. The state has to be set again each time, because the end of the run
    // leaves it at 5.
    const auto endCompile = [&](std::optional<Answer> answer) {
        m_prompts.StartOver(answer);
        master.SetExecState(2);
        master.EndRun();
    };

    // A performance saved there under the default name (the end of a run leaves it as the user's).
    ASSERT_TRUE(WriteFile(file, users));
    // Takes the file off the list of tables that this program computed itself, which is what
    // decides whether it is replaced without a question.
    DisownETT(file);
    endCompile(Answer::No);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Overwrite song.ett?", "End of Compiling."));
    EXPECT_EQ(m_prompts.captions.front(), "Save ETT");
    EXPECT_EQ(m_prompts.icons.front(), Icon::Question);
    EXPECT_EQ(ReadFile(file), users);
    EXPECT_EQ(m_session.execState, 5) << "the compilation still closes";
    endCompile(Answer::Yes);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Overwrite song.ett?", "End of Compiling."));
    EXPECT_TRUE(computed());
    // Its own table goes without a question.
    endCompile(std::nullopt);
    EXPECT_THAT(m_prompts.messages, ElementsAre("End of Compiling."));
    EXPECT_TRUE(computed());

    // The same for the re-timing of a compiled score.
    m_prompts.StartOver();
    Use<ScoreViews>().RetimeExecution();
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    EXPECT_TRUE(computed());
    ASSERT_TRUE(WriteFile(file, users));
    m_prompts.StartOver(Answer::No);
    Use<ScoreViews>().RetimeExecution();
    EXPECT_THAT(m_prompts.messages, ElementsAre("Overwrite song.ett?"));
    EXPECT_EQ(ReadFile(file), users);
    m_prompts.StartOver(Answer::Yes);
    Use<ScoreViews>().RetimeExecution();
    EXPECT_TRUE(computed());
}

/// A table that another program saves while this one waits to replace its own is asked about, not replaced unasked.
TEST_F(Performing, AComputedTableAsksAboutAnotherProgramsSaveThatEndsWhileItWaitsForIt)
{
    const TemporaryFolder& scores = UseScoreFolder();
    const Path file = scores / "a" / "song.ett";
    Initialised();
    m_prompts.StartOver();
    // Writes the program's own table first. Without it the question at the end would prove
    // nothing, as a table of unknown origin is asked about anyway.
    Use<ScoreViews>().RetimeExecution();
    ASSERT_TRUE(IsOwnETT(file)) << "the next one goes without a question";

    const std::string theirs = "SYNC sym \"take.wav\" 2\n0 0 0 F\n1 250 10 F\n";
    // The other program stops within its replacement of the file, after it has begun and before
    // its bytes are there. It goes on 300 ms later, while the computation here is waiting, so
    // whose table it is has to be judged after the wait and not before.
    PausedProgram program([&](const PausedProgram::Pause& pause) {
        bool refused = false;
        return ReplaceFile(file, theirs, pause, refused);
    });
    ASSERT_TRUE(program.HasPaused()) << "the other program is about to write";
    program.GoOnAfter(std::chrono::milliseconds(300));
    m_prompts.StartOver(Answer::No);
    Use<ScoreViews>().RetimeExecution();
    EXPECT_TRUE(program.Finish());
    EXPECT_THAT(m_prompts.messages, ElementsAre("Overwrite song.ett?"));
    // Declined, the question leaves the other program's bytes as they are.
    EXPECT_EQ(ReadFile(file), theirs);
}

TEST_F(Performing, APartViewRefusesATempoMarkWithoutAWordAndTheFullScoreTakesIt)
{
    // The part comes first, while the measure has no mark yet. The other way round, the mark made
    // in the full score would be there already when the part is checked.
    for (const int part : {1, 0}) {
        wxVORozodFrame& frame = Open(part);
        EditCommand tempo{Cmd::TempoMark, SelectionType::Symbol, SelObjType::Measure};
        tempo.Text = "Lento";
        tempo.ArgV[0] = static_cast<std::int16_t>(Kind::NSemiminima);
        tempo.ArgV[2] = 60;
        CurWindow().SendCommand(tempo);
        // The command waits in the window until the click on the note of measure 3 gives it its
        // measure.
        Click(frame.GetCanvas(), PointOf(frame, *Measure(1, 3).GetNested().front()));
        EXPECT_EQ(Measure(1, 3).GetMovimento() != nullptr, part == 0) << part;
        EXPECT_THAT(m_prompts.messages, IsEmpty()) << part;
        frame.Close();
    }
}

TEST_F(Performing, ALecternsDeletionLogsNeitherTheFigureNorTheSignsThatGoWithIt)
{
    for (const auto& [part, position] : {std::pair{1, 3}, {0, 5}}) {
        // Looks the note up at each use. A pointer kept from before would no longer be valid after
        // the deletion, and each round works on a measure of its own, 3 and then 5, so the second
        // still finds a note.
        const auto note = [measure = position] { return Measure(1, measure).GetNested().front(); };
        // The staccato is put on in the full score in both rounds, before the counting starts, so
        // the log entry for it does not disturb the difference taken later.
        wxVORozodFrame& frame = Open(0);
        CurWindow().SendCommand({Cmd::Staccato, SelectionType::Symbol, SelObjType::Figure});
        Click(frame.GetCanvas(), PointOf(frame, *note()));
        ASSERT_EQ(note()->GetSigns().GetCount(), 1) << part;
        frame.Close();

        wxVORozodFrame& deleting = Open(part);
        const std::size_t logged = Log().Count();
        CurWindow().SendCommand({Cmd::Delete, SelectionType::Symbol, SelObjType::Figure});
        Click(deleting.GetCanvas(), PointOf(deleting, *note()));
        EXPECT_TRUE(Measure(1, position).GetNested().empty()) << part;
        // The master logs the staccato that goes with the note, then the note.
        EXPECT_EQ(Log().Count() - logged, part == 0 ? 2U : 0U) << part;
        deleting.Close();
    }
}

TEST_F(Performing, TheMastersBandIsLoggedAndLeavesItsCommandWithoutASelectionForTheNext)
{
    // Two quavers behind the semibreve in each measure give the band something to beam. Each view
    // gets two measures of its own, so a beam made by one is not in the way of the other.
    for (const MeasurePosition position : {3, 5, 10, 12}) {
        for (const int step : {2, 3})
            Measure(1, position).GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NCroma, step));
    }
    for (const auto& [part, measures] : {std::pair{0, std::array{3, 5}}, std::pair{1, std::array{10, 12}}}) {
        wxVORozodFrame& frame = Open(part);
        const std::size_t logged = Log().Count();
        EditCommand beam{Cmd::Beam, SelectionType::Rectangle, SelObjType::Symbol};
        // One command serves both bands, since it stays pending after the first. The part that it
        // names is cleared by the master, which works across parts, and kept by the lectern.
        beam.ArgV[0] = 1;  // the first layer
        beam.Path1.part = 1;
        CurWindow().SendCommand(beam);
        for (const MeasurePosition position : measures) {
            const std::vector<Figura*>& figures = Measure(1, position).GetNested();
            // The first figure is the semibreve, so the two quavers are the second and the last.
            const GPoint first = figures[1]->GetPos();
            const GPoint last = figures.back()->GetPos();
            // The corners lie 4 units left and 30 above the first quaver and 8 right and 30 below
            // the second, wide enough for both heads and too narrow for the semibreve before them.
            EXPECT_TRUE(CurWindow().GetScore().DoCommandRectSel({first + GPoint{-4, 30}, last + GPoint{8, -30}}))
                << part << " " << position;
        }
        EXPECT_EQ(CurWindow().GetCommand().Path1.part, part == 0 ? 0 : 1) << part;
        EXPECT_EQ(Log().Count() - logged, part == 0 ? 2U : 0U) << part;
        EXPECT_THAT(m_prompts.messages, IsEmpty()) << part;
        frame.Close();
    }
}

TEST_F(Performing, ABeamAcrossTwoMeasuresIsRefusedInTheNameOfTheViewsScore)
{
    ReportedCodes reports;
    const Provide<ErrorManager> provided(reports);
    for (const int part : {1, 0}) {
        wxVORozodFrame& frame = Open(part);
        reports.codes.clear();
        EditCommand beam{Cmd::Beam, SelectionType::Rectangle, SelObjType::Symbol};
        beam.ArgV[0] = 1;  // the first layer
        CurWindow().SendCommand(beam);
        const GPoint first = Measure(1, 1).GetNested().front()->GetPos();
        const GPoint second = Measure(1, 2).GetNested().front()->GetPos();
        // The band reaches from measure 1 into measure 2. A beam belongs to one measure, so the
        // command fails in both kinds of view, and the report carries the name of the class whose
        // score the view shows.
        EXPECT_FALSE(CurWindow().GetScore().DoCommandRectSel({first + GPoint{-4, 30}, second + GPoint{8, -30}}));
        ASSERT_FALSE(reports.codes.empty()) << part;
        EXPECT_EQ(reports.codes.front(),
                  std::string("EC_SELEZIONE_ERRATA ") + (part == 0 ? "Partitura" : "ParteL") + " DoCommandGruppo()");
        frame.Close();
    }
}

TEST_F(Performing, TheMasterTakesALecternsKeyChangeInsideAMeasureAsAnInsertionAndReportsARefusal)
{
    ReportedCodes reports;
    const Provide<ErrorManager> provided(reports);
    Initialised();
    const MaMass& master = static_cast<TorviWindow&>(CurWindow()).GetRole();
    // The first path names the measure numbered 2 of part 1; the second is empty.
    const std::string path = "1 1 2 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0 0";
    // Read anew at each call, so the comparison below sees the measure as the command has left it.
    const auto key = [&] { return Measure(1, 2).GetIntestazione(0).GetTipoArmatura(); };
    const auto before = key();

    // A key signature of two sharps, made by the lectern within the measure numbered 2.
    ASSERT_TRUE(WriteFile(GetCommandFilePath(), "142 6 2  " + path + " 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0"));
    Run(Cmd::RunCommandFile);
    // Instead of changing the key at the start of the measure, the master turns the command into
    // an insertion within it and keeps it as the last one received. Its fields are what can be
    // checked.
    EXPECT_EQ(master.GetNetCommand().CommandId, Cmd::Space);
    EXPECT_EQ(master.GetNetCommand().SelectionType, SelectionType::Insertion);
    EXPECT_EQ(master.GetNetCommand().SelObjType, SelObjType::MeasureByX);
    EXPECT_EQ(key(), before);
    EXPECT_THAT(reports.codes, IsEmpty());

    // A time signature without its text is refused by the measure.
    ASSERT_TRUE(WriteFile(GetCommandFilePath(), "170 6 2  " + path));
    Run(Cmd::RunCommandFile);
    EXPECT_THAT(reports.codes, ElementsAre("EC_CMDNET_FAULT ParteM DoNetSymCmd()"));
}

TEST_F(Performing, TheMasterReportsWhatAReceivedCommandFoundMissing)
{
    ReportedErrors reports;
    const Provide<ErrorManager> provided(reports);
    Initialised();
    const std::string noPath = "0 0 0 0 0 0 0 0 0 0 0 0";
    const std::string measure2 = "1 1 2 0 0 0 0 0 0 0 0 0";
    struct Case {
        std::string command;
        const char* code;
    };
    // Each row is a command whose path leads to something that the score does not have, such as
    // part 9 or measure 99, in the first path or in the second. The code reported has to name what
    // was missing and not merely that the command failed.
    for (const Case& row : {
             Case{"55 6 0  9 1 2 0 0 0 0 0 0 0 0 0  " + noPath, "EC_SPA_NOTFOUND"},
             Case{"78 4 2  1 1 99 0 0 0 0 0 0 0 0 2  " + noPath, "EC_BAT_NOTFOUND"},
             Case{"79 4 2  1 1 99 0 0 0 0 0 0 0 0 2  " + noPath, "EC_BAT_NOTFOUND"},
             Case{"81 6 2  " + measure2 + "  9 0 0 0 0 0 0 0 0 0 0 0", "EC_SPA_NOTFOUND"},
             Case{"0 6 0  1 1 2 0 5 0 0 0 0 0 0 0  " + noPath, "EC_OGG_NOTFOUND"},
         }) {
        // Cleared for each row, so that exactly one report is expected per command.
        reports.reports.clear();
        ASSERT_TRUE(WriteFile(GetCommandFilePath(), row.command));
        Run(Cmd::RunCommandFile);
        EXPECT_THAT(reports.reports, ElementsAre(Format("1 %s ParteM DoNetSymCmd()", row.code))) << row.command;
    }
}

TEST_F(Performing, CompilingAsksFirstAndFallsBackToEditingWhenRefusedOrUnnamed)
{
    Open(1);
    // A part cannot be compiled from the menu, and the refusal leaves the phase at editing without
    // asking anything.
    m_execution.CompileScore();
    EXPECT_THAT(m_prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing);

    wxVORozodFrame& frame = Open();
    m_prompts.messages.clear();
    m_session.fileName.clear();
    m_execution.CompileScore();
    EXPECT_EQ(Prompt(frame), " Score Compiling");
    // The command locks the execution before it looks for a name. The refusal then has to take the
    // phase back to editing, or the user could not go on working.
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing) << "after the lock";
    m_session.fileName = "a/song.vds";
    // The answers are used in order: the first "Compile?" is declined and falls back to editing,
    // the second is accepted.
    m_prompts.answers = {Answer::No, Answer::Yes};
    m_execution.CompileScore();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing);
    m_execution.CompileScore();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Compiled);
    // Compiled is not initialised: the run is refused and the phase stays.
    m_execution.RunExecution();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Compiled);
    EXPECT_THAT(m_prompts.messages, ElementsAre("File of execution must have a name", "Compile?", "Compile?",
                                                "Operation not allowed, please initialize first"));
    m_execution.EditingMode();
    EXPECT_EQ(Prompt(frame), " Editing Mode");
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing);
}

TEST_F(Performing, ARunThatTheScoreRefusesIsRefusedTwiceAndAnUnnamedCompilationHasStoppedTheRunFirst)
{
    wxVORozodFrame& frame = Initialised();
    ASSERT_TRUE(Window().IsExecMode());
    m_session.compileState = ScoreSession::CompileState::Changed;
    m_prompts.messages.clear();
    Press(frame, ToolId::Start);
    // The window refuses first and says why; the command layer then adds its own message and
    // leaves the phase at initialised, so the two must come in this order.
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Score not compiled!", "Operation not allowed, please initialize first"));
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Initialised);

    m_session.fileName.clear();
    m_execution.CompileScore();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing);
    EXPECT_FALSE(Window().IsExecMode()) << "the lock stopped the window";
}

TEST_F(Performing, TheExecutionCommandFunctionsAnswerOneAndRefuseWhatTheirPhaseDoesNotAllow)
{
    wxVORozodFrame& frame = Open();
    namespace K = KeboMenu;
    struct Case {
        int (*command)();
        ExecPhase phase;
        const char* refusal;  ///< Null where the command is carried out.
        ExecPhase after;
    };
    using enum ExecPhase;
    // A phase is forced, a command run, and then its message and the phase after it are compared.
    // The rows with a null refusal are carried out, and there the phase moves, apart from MIDI
    // output, which keeps the one it finds.
    for (const auto& [command, phase, refusal, after] :
         {Case{K::RunExecution, Compiled, "Operation not allowed, please initialize first", Compiled},
          Case{K::Standby, Initialised, "Operation allowed during execution", Initialised},
          Case{K::DecreaseRate, Locked, "Operation allowed during execution", Locked},
          Case{K::IncreaseRate, Editing, "Operation allowed during execution", Editing},
          Case{K::JumpInExecution, Running, "Operation not allowed: please stop, pause or initialize", Running},
          Case{K::LockExecution, Editing, nullptr, Locked}, Case{K::EditingMode, Locked, nullptr, Editing},
          Case{K::InitLecterns, Editing, nullptr, Initialised}, Case{K::OutputMidi, Standby, nullptr, Standby}}) {
        m_prompts.messages.clear();
        m_execution.SetPhase(phase);
        int answer = 0;
        // The function is run within the frame's view, as the menu would run it. Its answer of 1
        // says that the command was handled, not that it was carried out: refusals answer 1 too.
        frame.GetCanvas().RunForUser([&, run = command] { answer = run(); });
        EXPECT_EQ(answer, 1);
        if (refusal) {
            EXPECT_THAT(m_prompts.messages, ElementsAre(refusal));
        } else {
            EXPECT_THAT(m_prompts.messages, IsEmpty());
        }
        EXPECT_EQ(m_execution.GetPhase(), after) << (refusal ? refusal : "");
    }
    m_prompts.answers = {Answer::No};
    int answer = 0;
    frame.GetCanvas().RunForUser([&] { answer = K::CompileScore(); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(m_execution.GetPhase(), Editing) << "the compilation was declined";
}

// The stop tool of a frame that is closing may come when no view is left.
TEST_F(Performing, ALockWithoutAnyViewDoesNothing)
{
    // No window was opened in this test. The phase stays at running, which shows that the lock
    // leaves before it changes anything.
    m_execution.SetPhase(ExecPhase::Running);
    EXPECT_EQ(KeboMenu::LockExecution(), 1);
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Running);
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Performing, StandByTogglesUnderOnePromptAndACancelledJumpPutsTheModeBack)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    // The same command goes there and back, and its text in the prompt field stays the same both
    // ways, so the phase alone tells the two apart.
    for (const ExecPhase phase : {ExecPhase::Standby, ExecPhase::Running}) {
        m_execution.Standby();
        EXPECT_EQ(m_execution.GetPhase(), phase);
        EXPECT_EQ(Prompt(frame), " Execution in standby");
    }
    m_execution.LockExecution();
    // Sets a pointer that differs from the busy one left by the lock. When the dialog has closed,
    // 0 can then just come from the jump putting the old one back.
    frame.GetCanvas().GetImage().SetCursorKind(0);
    m_dialogs.measure.reset();
    m_execution.JumpInExecution();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Initialised);
    EXPECT_EQ(m_dialogs.cursorDuringJump, Canvas::kBusyCursor);
    EXPECT_EQ(frame.GetCanvas().GetImage().GetCursorKind(), 0) << "the mode shown before the dialog";
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

// The next run starts at the speed of the performance, whatever the score made of the initialisation or the jump.
TEST_F(Performing, InitialisingOrJumpingTakesBackAChangeOfSpeed)
{
    wxVORozodFrame& frame = Initialised();
    // Starts, speeds up by one step and stops. The rate is still set after the stop, and that is
    // the state in which the next jump or initialisation finds it.
    const auto runFaster = [&] {
        Press(frame, ToolId::Start);
        Press(frame, ToolId::Faster);
        Press(frame, ToolId::Stop);
        ASSERT_GT(Window().GetRate(), 0);
    };
    runFaster();
    // One beyond the last measure, so the score refuses the jump; the rate has to be back at 0 all
    // the same.
    m_dialogs.measure = Window().GetMeasureCount() + 1;
    m_execution.JumpInExecution();
    EXPECT_THAT(m_prompts.messages, testing::Contains("Measure not present!"));
    EXPECT_EQ(Window().GetRate(), 0) << "a jump to no measure";

    m_dialogs.measure = 1;
    m_execution.JumpInExecution();
    runFaster();
    // The chooser is cancelled, so the initialisation brings no new performance, yet the rate has
    // been taken back before that.
    m_dialogs.performance.reset();
    Choose(frame, 135);
    EXPECT_EQ(Window().GetRate(), 0) << "no performance chosen";
}

// A performance counts measures by their places, which measures put in before others leave apart from their numbers.
TEST_F(Performing, AJumpToALabelInTheExecutionGoesToThePlaceOfItsMeasure)
{
    for (Spartito& part : m_score.parts)
        part.GetMeasures().AddBattuta(1);
    // The measure put in front is now the first, and it has no tempo. Without a mark there the
    // initialisation would be refused and the jump not reached.
    Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 120)));
    Battuta& labelled = Measure(1, 10);
    // Checks what the test rests on: the tenth measure does not bear the number 10, so offering
    // the number in place of the place would be noticed.
    ASSERT_NE(labelled.Key(), MeasureKey{10});
    labelled.SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "C"));
    Initialised();
    m_dialogs.measure.reset();
    m_execution.JumpInExecution();
    ASSERT_EQ(m_dialogs.offeredLabels.size(), 1U);
    EXPECT_EQ(m_dialogs.offeredLabels[0].letter, 'C');
    EXPECT_EQ(m_dialogs.offeredLabels[0].measure, 10);
}

TEST_F(Performing, ClosingTheFrameThatRunsStopsTheRunAndLeavesNoFrameInExecution)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    ASSERT_EQ(Views().GetExecFrame(), &frame);
    ASSERT_EQ(m_execution.GetPhase(), ExecPhase::Running);
    // What was posted before the close runs before the window goes, and finds the run already stopped.
    std::optional<std::pair<ExecPhase, wxVORozodFrame*>> seen;
    wxTheApp->CallAfter([&] { seen.emplace(m_execution.GetPhase(), Views().GetExecFrame()); });
    // This menu item closes the frame. The callback queued before it is handled during the call,
    // so `seen` is filled when it returns.
    Choose(frame, 15);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->first, ExecPhase::Locked);
    EXPECT_EQ(seen->second, nullptr);
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
    EXPECT_EQ(Views().GetExecFrame(), nullptr);
    EXPECT_FALSE(m_timer.waiting) << "no tick is left to come";
}

TEST_F(Performing, TheArrowKeysSteerARunThatTheScrollBarsCannotMove)
{
    wxVORozodFrame& frame = Initialised();
    wxVORozodCanvas& canvas = frame.GetCanvas();
    const auto scrollDown = [&] {
        // Makes the canvas larger than its window, so that a page down would have somewhere to go.
        // That it stays at 0 during the run is then the run's doing, and the check at the end
        // shows that it does move afterwards.
        canvas.SetVirtualSize(4000, 4000);
        canvas.Scroll(0, 0);
        wxScrollWinEvent event(wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
        event.SetEventObject(&canvas);
        canvas.GetEventHandler()->ProcessEvent(event);
        return canvas.GetViewStart().y;
    };
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    EXPECT_EQ(scrollDown(), 0);

    // Each key does what its tool does: the rate moves by the same step.
    Press(frame, ToolId::Slower);
    // The step is taken from what the tool did, so the table of keys needs no number of its own.
    // With a step of 30, Left goes to -60 and Right back to -30.
    const int step = -Window().GetRate();
    ASSERT_GT(step, 0);
    struct Key {
        const char* name;
        int rate;
        ExecPhase phase;
    };
    // Down is not a command of the run and changes nothing. Up is the pause: the first press puts
    // the run on standby and the second lets it go on. The rows depend on each other, since each
    // starts where the last one ended.
    for (const Key& key : {Key{"Left", -2 * step, ExecPhase::Running}, Key{"Right", -step, ExecPhase::Running},
                           Key{"Down", -step, ExecPhase::Running}, Key{"Up", -step, ExecPhase::Standby},
                           Key{"Up", -step, ExecPhase::Running}}) {
        Type(frame, "key "s + key.name);
        EXPECT_EQ(Window().GetRate(), key.rate) << key.name;
        EXPECT_EQ(m_execution.GetPhase(), key.phase) << key.name;
    }

    m_execution.LockExecution();
    EXPECT_GT(scrollDown(), 0) << "the view scrolls once the run is over";
}

TEST_F(Performing, InitialisingShowsTheJumpModeAndTheExecutionCommandsLeaveTheMarkerAlone)
{
    constexpr int kJumping = 2;
    wxVORozodFrame& frame = Open();
    // Turns the marker on once and returns a function that reads it, so that the later checks ask
    // about that one marker and do not switch it on again.
    const auto marked = [&] {
        frame.GetCanvas().RunForUser([] { CurWindow().MarkerOn(); });
        return [&] { return frame.GetCanvas().GetWindow()->IsMarkerOn(); };
    };
    const auto isMarked = marked();
    // The pointer changes to that of the jump with the initialisation, while the marker stays. The
    // tools pressed in the loop must leave it on too.
    Choose(frame, 135);
    EXPECT_EQ(frame.GetCanvas().GetImage().GetCursorKind(), kJumping);
    EXPECT_TRUE(isMarked()) << "initialised";
    for (const ToolId tool : {ToolId::Start, ToolId::Pause, ToolId::Slower, ToolId::Faster, ToolId::Stop}) {
        Press(frame, tool);
        EXPECT_TRUE(isMarked()) << static_cast<int>(tool);
    }
    frame.GetCanvas().RunForUser([] { KeboMenu::OutputMidi(); });
    EXPECT_TRUE(isMarked()) << "MIDI output";
    EXPECT_EQ(Prompt(frame), " Output to MIDI device");

    m_dialogs.performance.reset();
    Choose(frame, 135);
    EXPECT_EQ(frame.GetCanvas().GetImage().GetCursorKind(), Canvas::kBusyCursor) << "no performance chosen";

    ASSERT_NE(frame.GetStatusBar(), nullptr);
    frame.GetCanvas().RunForUser([] { ShowActiveFrameStatus("Following the recording"); });
    EXPECT_EQ(FromWx(frame.GetStatusBar()->GetStatusText(0)), "Following the recording");
}

// Docked in the main window, a frame has no tool bar to show them.
TEST_F(Performing, ADockedViewShowsTheBeatValueInTheMediaViewAlone)
{
    struct Docking : EditorHost {
        bool MediaViewOn() const override { return true; }
        void ShowCounter(int value) override { shown.push_back(value); }
        std::vector<int> shown;
    };
    Fresh<Docking, EditorHost> host;
    ASSERT_TRUE(OpenSymbolicView(nullptr, 0));
    wxVORozodFrame& docked = *Views().GetCurrentFrame();
    ASSERT_TRUE(docked.IsDocked());
    // Three numbers are handed over, but the media view gets the first alone, which is the beat
    // value, and the frame's own two fields stay empty.
    docked.GetCanvas().RunForUser([] { ShowExecCounters(492, -1, 5); });
    EXPECT_EQ(host.shown, std::vector{492});
    EXPECT_EQ(FromWx(docked.GetTools().GetCounterField1().GetValue()), "");
    EXPECT_EQ(FromWx(docked.GetTools().GetCounterField2().GetValue()), "");

    // A jump starts the count again where the beat value is shown.
    Choose(docked, 135);
    // The initialisation may have shown a value already; cleared, the list holds what the jump
    // shows and nothing else.
    host.shown.clear();
    m_dialogs.measure = 9;
    docked.GetCanvas().RunForUser([] { KeboMenu::JumpInExecution(); });
    EXPECT_EQ(host.shown, std::vector{0});
    EXPECT_EQ(Window().GetNextMeasure(), 9);
    EXPECT_EQ(FromWx(docked.GetTools().GetCounterField1().GetValue()), "");
}

TEST_F(Performing, TheFollowersStatusGoesToTheFrameDrawnInLastWhicheverWindowIsActive)
{
    wxVORozodFrame& frame = Open();
    auto* elsewhere = new wxFrame(nullptr, wxID_ANY, "elsewhere");
    elsewhere->CreateStatusBar();
    elsewhere->Show();
    elsewhere->Raise();
    elsewhere->SetFocus();
    // Waits until the other window is really the active one. Otherwise the text could reach the
    // right frame just because that frame was still active.
    WaitFor([&] { return wxGetActiveWindow() == elsewhere; });
    ShowActiveFrameStatus("Following the recording");
    EXPECT_EQ(FromWx(frame.GetStatusBar()->GetStatusText(0)), "Following the recording");
    EXPECT_EQ(FromWx(elsewhere->GetStatusBar()->GetStatusText(0)), "");

    // A palette's window that was given the drawing has no status bar.
    Canvas palette(10, 10);
    // Gives the drawing to a plain image. The text that follows has no frame to go to, so it is
    // dropped and the frame keeps the one before; the drawing is then given back for the tests to
    // come.
    Screen().GSelectWindow(&palette);
    ShowActiveFrameStatus("Following again");
    Screen().GSelectCurrentWindow();
    EXPECT_EQ(FromWx(frame.GetStatusBar()->GetStatusText(0)), "Following the recording");
    elsewhere->Destroy();
}

TEST_F(Performing, TheMastersPointerShowsTheModeOfTheExecutionAndALecternsStaysAsItIs)
{
    constexpr int kEditing = 0;
    constexpr int kJumping = 2;
    constexpr int kRunning = 3;
    wxVORozodFrame& frame = Initialised();
    const auto shown = [&] { return frame.GetCanvas().GetImage().GetCursorKind(); };
    // The start tool, the stop tool and the jump each set a pointer of their own in the master,
    // and going back to editing sets 0.
    Press(frame, ToolId::Start);
    EXPECT_EQ(shown(), kRunning);
    Press(frame, ToolId::Stop);
    EXPECT_EQ(shown(), Canvas::kBusyCursor);
    m_dialogs.measure = 5;
    Press(frame, ToolId::Jump);
    EXPECT_EQ(shown(), kJumping);
    m_dialogs.measure.reset();
    Press(frame, ToolId::Jump);
    EXPECT_EQ(shown(), kJumping) << "put back after a cancelled jump";
    m_execution.EditingMode();
    EXPECT_EQ(shown(), kEditing);

    wxVORozodFrame& lectern = Open(1);
    Compile();
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    ASSERT_TRUE(Window().StartRun());
    // More than the 48 seconds that the 24 measures last, so the lectern's run has ended by
    // itself. Its pointer is still the one for editing, after start and end alike.
    m_timer.Advance(60s);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed"));
    EXPECT_EQ(lectern.GetCanvas().GetImage().GetCursorKind(), kEditing);
}

TEST_F(Performing, AScoreOpenedWithoutANameIsNamedAfterItsPackage)
{
    SongPackage song;
    ASSERT_TRUE(song.created);
    TalvoFile& package = song.package;
    m_session.fileName.clear();
    ASSERT_TRUE(OpenSymbolicView(&package, 0));
    EXPECT_EQ(m_session.loadFile, "Song.vds");
    EXPECT_EQ(m_session.fileName, "Song.vds") << "so that it can be compiled";
    EXPECT_EQ(FromWx(Views().GetFrames().back()->GetTitle()), "Main Score - TALVO Dezed Ezevuz");

    // Two different names, so that the second opening, which finds a name in place, would be
    // noticed if it replaced either of them by the package's.
    m_session.loadFile = "read.vds";
    m_session.fileName = "saved.vds";
    ASSERT_TRUE(OpenSymbolicView(&package, 1));
    EXPECT_EQ(m_session.loadFile + " " + m_session.fileName, "read.vds saved.vds");
}

TEST_F(Performing, AnImageScoreOpenedFirstLeavesTheScoreWithoutAName)
{
    SongPackage song;
    ASSERT_TRUE(song.created);
    m_session.fileName.clear();
    // Scanned pages bring no score of symbols to be named, so both names stay empty, though the
    // package and its working folder are known to the views.
    ASSERT_TRUE(Main(&song.package, std::make_unique<BlankPages>(), 0));
    EXPECT_EQ(m_session.fileName + m_session.loadFile, "");
    EXPECT_EQ(Views().GetPackage(), &song.package);
    EXPECT_EQ(Views().GetWorkDir(), song.package.GetWorkDir());
}

TEST_F(Performing, ThePackageTheEditorWasGivenGainsAndLosesTheScoresParts)
{
    SongPackage song;
    ASSERT_TRUE(song.created);
    EditorPackage items;
    // Asks for one part after the other until there is none, which gives the names in their order
    // and shows at once how many there are.
    const auto names = [&] {
        std::vector<std::string> parts;
        for (int part = 1; const SymKFMainScore* item = song.package.GetSymbolicScore(part); ++part)
            parts.push_back(item->GetName());
        return parts;
    };
    items.NotifyPartInserted(2, "Viola");
    // Without a package the call has to pass without effect, since the editor can also work on a
    // score alone.
    EXPECT_THAT(names(), ElementsAre("Single Part")) << "no package was given";
    SetEditorPackage(&song.package);
    items.NotifyPartInserted(2, "Viola");
    EXPECT_THAT(names(), ElementsAre("Single Part", "Viola"));
    items.NotifyPartRemoved(1);
    EXPECT_THAT(names(), ElementsAre("Viola"));
    // The package goes at the end of this test, so the editor must not keep a pointer to it.
    SetEditorPackage(nullptr);
}

TEST_F(Performing, TheRulesAreEditedInThePackagesFolderWhenTheyAreThereElseInTheFontFolder)
{
    // Notes the file that the rules would be opened with, instead of starting an editor. It
    // installs itself as both services through its two members and so is in force as long as it
    // lives.
    struct Desktop : Launcher, FileAssociations {
        bool Start(const Arguments& arguments, PathSearch) override
        {
            opened.push_back(Path(arguments.back()).lexically_normal());
            return true;
        }
        std::optional<Arguments> FindOpenCommand(const std::string&) override { return Arguments{"writer"}; }
        std::vector<Path> opened;
        Provide<Launcher> launcher{*this};
        Provide<FileAssociations> associations{*this};
    } desktop;
    SongPackage song;
    ASSERT_TRUE(song.created);
    // The setting outlives the test, so its old value is remembered here and put back in the last
    // line.
    const std::optional<Path> fonts = GetConfiguredDir(kFontDirVariable);
    const TemporaryFolder ownFonts;
    ASSERT_TRUE(StoreDirVariable(kFontDirVariable, ownFonts.GetPath()));
    ASSERT_TRUE(OpenSymbolicView(&song.package, 0));
    wxVORozodFrame& frame = *Views().GetCurrentFrame();

    Choose(frame, 108);
    // The one thing that differs between the two commands is this file. With it in the package's
    // folder the second command opens that one instead of the font folder's.
    ASSERT_TRUE(WriteFile(song.package.GetWorkDir() / "ruska.txt", "#"));
    Choose(frame, 108);
    EXPECT_THAT(desktop.opened,
                ElementsAre(ownFonts / "ruska.txt", (song.package.GetWorkDir() / "ruska.txt").lexically_normal()))
        << "the font folder's, even before it is written";
    StoreDirVariable(kFontDirVariable, fonts.value_or(Path()));
}

TEST_F(Performing, AStoredPerformanceThatCannotBeOpenedIsReportedSo)
{
    SongPackage song;
    ASSERT_TRUE(song.created);
    TalvoFile& package = song.package;
    const ExecKF* lost =
        package.StorePerformance("lost.ett", ExecTable{.steps = std::vector<ExecTable::Step>(25)}.ToText());
    ASSERT_TRUE(lost);
    // The package still lists the performance, whose file is gone, so the chooser can return it
    // and the failure comes with the reading.
    std::filesystem::remove(package.GetFolder() / lost->secondText);
    m_dialogs.performance = lost;
    Initialised();
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::AllOf(testing::HasSubstr("File_could_not_be_opened"),
                                                               testing::HasSubstr("Metodo : ReadETT"))));
    EXPECT_NE(CurSession().compileState, ScoreSession::CompileState::Positioned);
    // The score's times come from its MIDI generation, which is what the chooser offers besides the stored tables.
    EXPECT_THAT(m_dialogs.extraEntries, ElementsAre("Midi generation"));
    EXPECT_THAT(m_dialogs.recordings, ElementsAre(""));
}

TEST_F(Performing, ACompilationWritesNoTableOverAPerformanceThatAnotherProgramStoredInThePackage)
{
    SongPackage song;
    ASSERT_TRUE(song.created);
    ASSERT_TRUE(song.package.Save(Report::No));
    const Path folder = song.package.GetFolder();
    song.package.Close();
    // The other program opens the package first and so holds it; once this one has it open too, the other stores a
    // performance under the name of the table that a compilation here writes, saves and ends.
    int ready[2];
    // Two pipes order the two programs: on `ready` the other says that it has the package open,
    // and on `go` it waits for the name under which it is to store its table.
    int go[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    const pid_t other = fork();
    // The child does its steps in one chained condition, so that the first failure skips the rest
    // and shows in its exit status. It leaves by _exit, which keeps it from running the test
    // program's own clean-up a second time.
    if (other == 0) {
        TalvoFile theirs;
        char name[256] = {};
        const bool stored = (theirs.Load(folder) || (std::fputs("not loaded\n", stderr), false)) &&
                            write(ready[1], "r", 1) == 1 && read(go[0], name, sizeof name - 1) > 0 &&
                            theirs.StorePerformance(name, "SYNC sym \"theirs.wav\" 0\n") && theirs.Save(Report::No);
        _exit(stored ? 0 : 1);
    }
    // The parent closes the ends that it does not use. If the child dies before it has written,
    // the read below then comes back with nothing instead of waiting for ever.
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    const bool opened = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!opened)
        close(go[1]);
    ASSERT_TRUE(opened) << "the other program could not open the package";
    ASSERT_TRUE(song.package.Load(folder));
    ASSERT_TRUE(OpenSymbolicView(&song.package, 0));
    const std::string name = GetPerformanceName(CurSession().fileName);
    const bool told = write(go[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
    close(go[1]);
    int status = -1;
    // Waits for the other program to finish, so its performance is saved before the compilation
    // here starts. The order of the two saves is what the test is about.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(told);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    m_prompts.messages.clear();
    Choose(*Views().GetFrames().back(), 135);
    // The other program's bytes are untouched, the user is told once, and the 25 steps computed
    // here are found in the temporary folder.
    EXPECT_EQ(ReadFile(folder / name), "SYNC sym \"theirs.wav\" 0\n");
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::StartsWith("Song was saved by another program after it was "
                                                                    "opened here.\nSaving it now replaces that save")));
    const auto compiled = ExecTable::ReadETT(ReadFile(GetOwnTempDir() / name).value_or(""), {});
    ASSERT_TRUE(compiled) << "the compiled table goes to the temporary folder instead";
    EXPECT_EQ(compiled->steps.size(), 25U);
}

TEST_F(Performing, TimesFromTheMetronomeAreOfferedWithThePerformancesOfTheRecordingFollowed)
{
    SongPackage song;
    CurSession().midiGeneration = false;
    wxVORozodFrame& frame = FollowingARecording(song);
    ASSERT_FALSE(HasFailure());
    Choose(frame, 135);
    // Two initialisations have asked by now. The first came before any recording was set, so it
    // named none; the second follows "take.wav" and offers the performances that belong to it.
    EXPECT_THAT(m_dialogs.extraEntries,
                ElementsAre("Default from metronome indication", "Default from metronome indication"));
    EXPECT_THAT(m_dialogs.recordings, ElementsAre("", "take.wav"));
    CurSession().midiGeneration = true;
    Choose(frame, 135);
    EXPECT_EQ(m_dialogs.extraEntries.back(), "Midi generation");
    EXPECT_EQ(m_dialogs.recordings.back(), "") << "generated times follow no recording";
}

TEST_F(Performing, APartViewRefusesToBeInitialisedAndStaysInEditing)
{
    wxVORozodFrame& part = Open(1);
    Choose(part, 135);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    EXPECT_EQ(Views().GetExecFrame(), nullptr);
    EXPECT_EQ(Prompt(part), " Editing");
    // The layer tool is one of those for editing, so its being shown tells that the tools did not
    // change over with the refused command.
    EXPECT_TRUE(part.GetTools().GetTool(ToolId::Layer).IsShown());
}

/// The lectern's messages: its number, then each value as four characters, lowest bits first.
std::string LecternMessage(std::initializer_list<int> values)
{
    // The leading 1 is the number in front of each message. A value then takes four characters of
    // four bits each, with 0x70 added to make them printable: 20 is 0x14 and becomes 0x74 0x71
    // 0x70 0x70. Values above 16 bits lose their upper part.
    std::string message(1, '\1');
    for (const int value : values) {
        for (int shift = 0; shift < 16; shift += 4)
            message += static_cast<char>(0x70 | (value >> shift & 0xF));
    }
    // The closing zero is a character of the string and counts in the comparison, so the tests
    // find it in the messages sent as well.
    return message + '\0';
}

/// How far down the next page is revealed after each measure step: 0 while nothing is.
std::vector<int> RunLectern(FakeTimer& timer, MeasurePosition measures)
{
    std::vector<int> revealed;
    for (MeasurePosition measure = 1; measure <= measures; ++measure) {
        const std::vector<ExecMark> marks = CurWindow().GetMarks();
        // In a lectern the first mark is the band of the strips, and its height in the window is
        // how far the next page has come down. No marks mean that nothing is revealed yet. It is
        // read before the clock moves on, so entry 0 belongs to measure 1.
        revealed.push_back(marks.empty() ? 0 : marks.front().y);
        EXPECT_TRUE(static_cast<PerformingWindow&>(CurWindow())
                        .Shows(&*CurPartitura().parts.GetFirst()->GetMeasures().At(measure)))
            << measure;
        timer.Advance(2000ms);
    }
    return revealed;
}

TEST_F(Performing, ALecternMarksItsPagesAndRevealsAStripAMeasureFromItsThirdSystemOn)
{
    Fresh<Messages, Network> network;
    CompileLecternOfTwoMeasureLines();
    // Two pages of six lines: the first and the last measure of each page, with a running count.
    std::vector<std::pair<MeasurePosition, int>> marked;
    for (const Battuta& measure : m_score.parts.GetFirst()->GetMeasures()) {
        if (measure.pageTurn.lectern != 0)
            marked.emplace_back(measure.Position(), measure.pageTurn.lectern);
    }
    // Twelve lines of two measures at six lines a page give the pages 1 to 12 and 13 to 24, and
    // the count runs on from one page to the next.
    EXPECT_THAT(marked, ElementsAre(std::pair(1, 1), std::pair(12, 2), std::pair(13, 3), std::pair(24, 4)));
    const auto key = [](MeasurePosition measure) { return ToInt(Measure(1, measure).Key()); };
    // A message that starts with 15 gives the number of marks and then each as a measure's number
    // and its count. 14 asks for measures, once, and 16 closes the compilation. The marks of the
    // first page go ahead of the request and the others wait for the end.
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({15, 2, key(1), 1, key(12), 2}), LecternMessage({14, 20}),
                                          LecternMessage({15, 2, key(13), 3, key(24), 4}), LecternMessage({16})));

    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    ASSERT_TRUE(Window().StartRun());
    const std::vector<int> revealed = RunLectern(m_timer, 24);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed"));
    EXPECT_NE(m_execution.GetPhase(), ExecPhase::Locked) << "the editor's execution is the master's to lock";
    // The first two systems reveal nothing; then each step of a line reveals the same strip.
    EXPECT_THAT(std::vector(revealed.begin(), revealed.begin() + 3), ElementsAre(0, 0, 0));
    // Entry 3 belongs to measure 4, the step that leads to the third line, and is the first to
    // reveal anything. From there each entry is lower than the one before, and the two steps of
    // one line are of the same height.
    for (std::size_t step = 3; step < 15; ++step) {
        EXPECT_GT(revealed[step], revealed[step - 1]) << step + 1;
        if (step % 2 == 0) {
            EXPECT_EQ(revealed[step] - revealed[step - 1], revealed[step - 1] - (step == 3 ? 0 : revealed[step - 2]))
                << step + 1;
        }
    }
    EXPECT_EQ(revealed[4] - revealed[3], Measure(1, 4).GetHeight() / 2) << "the height of a measure over two";
    // The page turns once the strips have reached the bottom, and the last page has none.
    const int height = CurWindow().GetDrawArea()->GetHeight();
    // By the entry of measure 16 the strips have come down the whole window, so the page can
    // change without a jump in the picture; from the next entry on no strip is left.
    EXPECT_EQ(revealed[15], height);
    EXPECT_THAT(std::vector(revealed.begin() + 16, revealed.end()), testing::Each(0));
}

TEST_F(Performing, ALecternsStripsShareAMeasuresHeightOutOverTheMeasuresOfTheNextLine)
{
    for (Spartito& part : m_score.parts) {
        while (part.GetNumBattute() < 48)
            part.GetMeasures().AddBattuta(2).GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, 3));
    }
    for (Battuta& measure : m_score.parts.GetFirst()->GetMeasures())
        measure.lineBreak = PerLayout<bool>(measure.Position() % 4 == 0);
    Open(1);
    Compile();
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    ASSERT_TRUE(Window().StartRun());
    const std::vector<int> revealed = RunLectern(m_timer, 12);
    // The third line begins with measure 9, so the step to measure 8 is the first to reveal: a quarter of a measure's
    // height each.
    EXPECT_THAT(std::vector(revealed.begin(), revealed.begin() + 7), testing::Each(0));
    // Four measures on the next line make each strip a quarter of a measure's height: entry 7, for
    // measure 8, shows one strip and entry 11 shows five.
    for (std::size_t step = 7; step < 12; ++step)
        EXPECT_EQ(revealed[step], static_cast<int>(step - 6) * (Measure(1, 8).GetHeight() / 4)) << step + 1;
}

TEST_F(Performing, ALecternOffersOnceToStoreThePerformanceAsItWasPlayedBesideTheScore)
{
    const TemporaryFolder& scores = UseScoreFolder();
    m_dialogs.savedName = "take.ett";
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    ASSERT_TRUE(Window().StartRun());
    // 60 seconds for a performance of 48, so the run has ended and the offer has been made. The
    // extra measure step after it must not make a second one.
    m_timer.Advance(30 * 2000ms);
    CurWindow().MeasureStep();
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed"));
    // The folder offered is the score folder of the settings with the score's own folder added to
    // it, and the name is the score's with the performance's extension.
    EXPECT_THAT(m_dialogs.saveOffers,
                ElementsAre(std::pair(GetDirVariable(kScoreDirVariable).value().string() + "a/", "song.ett"s)));
    const auto stored = ExecTable::ReadETT(ReadFile(scores / "a" / "take.ett").value_or(""), {});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetExecCount(), 25);
    EXPECT_EQ(stored->GetTimeExec(3), 2000) << "as the clock measured it";
}

TEST_F(Performing, ALecternAsksBeforeReplacingATableBesideTheScoreThatItDidNotWriteInThisRun)
{
    const TemporaryFolder& scores = UseScoreFolder();
    m_dialogs.savedName = "song.ett";
    const Path file = scores / "a" / "song.ett";
    const std::string users = "SYNC sym \"take.wav\" 2\n0 0 0 F\n1 250 10 F\n";
    ASSERT_TRUE(WriteFile(file, users));
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    // Runs the performance to its end and takes one step more, with the prompts cleared and an
    // answer ready for the question that may come after the save dialog. The name chosen there is
    // the same in each run.
    const auto run = [&](std::optional<Answer> answer) {
        m_prompts.StartOver(answer);
        ASSERT_TRUE(Window().StartRun());
        m_timer.Advance(30 * 2000ms);
        CurWindow().MeasureStep();
    };
    const auto measured = [&] {
        const auto stored = ExecTable::ReadETT(ReadFile(file).value_or(""), {});
        return stored && stored->GetExecCount() == 25 && stored->GetTimeExec(3) == 2000;
    };

    // Another program's table: declined, its bytes stay.
    run(Answer::No);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed", "Overwrite song.ett?"));
    EXPECT_EQ(m_prompts.captions.back(), "Save ETT");
    EXPECT_EQ(m_prompts.icons.back(), Icon::Question);
    EXPECT_EQ(ReadFile(file), users);
    run(Answer::Yes);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed", "Overwrite song.ett?"));
    EXPECT_TRUE(measured());

    // The performance saved by the run before is the user's too.
    ASSERT_TRUE(WriteFile(file, users));
    run(Answer::Yes);
    ASSERT_TRUE(measured());
    // The file now holds what the lectern saved in the run before. A saved performance belongs to
    // the user, so it is asked about again; without an answer in favour it stays.
    run(std::nullopt);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed", "Overwrite song.ett?"));
    EXPECT_TRUE(measured());

    // A table that this program computed there itself goes without a question, unless it changed since.
    ExecTable computed;
    computed.AllocExecTable(3);
    // Saving a computed table marks the file as the program's own. The same save is made once more
    // further down and then written over from outside, and after that the mark no longer holds.
    ASSERT_TRUE(computed.SaveETT(file));
    run(std::nullopt);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed"));
    EXPECT_TRUE(measured());
    ASSERT_TRUE(computed.SaveETT(file));
    ASSERT_TRUE(WriteFile(file, users));
    run(std::nullopt);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution Completed", "Overwrite song.ett?"));
    EXPECT_EQ(ReadFile(file), users);
}

TEST_F(Performing, ALecternCountsTheMeasuresOfItsRunOnlyWhileThePerformanceStandsAccepted)
{
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    ExpectCountingOnlyWhileAccepted();
}

TEST_F(Performing, ALecternsPagePositionFollowsTheMarkedMeasureOfEachPageItTurnsTo)
{
    CompileLecternOfTwoMeasureLines();
    auto& lectern = static_cast<NkeboWindow&>(CurWindow());
    ASSERT_TRUE(lectern.LoadPerformance(lectern.GetTable()));
    ASSERT_TRUE(lectern.StartRun());
    ASSERT_EQ(lectern.GetPagePosition(), 0);
    // The first turn only finds the first page; each further one the next measure that begins a marked page.
    for (const MeasurePosition expected : {1, 12, 13, 24, 24}) {
        // Called by hand, without the clock, so each call is exactly one turn. The last two are
        // both 24, as no marked measure follows that one.
        lectern.EndOfSweep();
        EXPECT_EQ(lectern.GetPagePosition(), expected);
    }
}

TEST_F(Performing, ALecternPausesAtOnceOnAPagesFirstLineAndLaterOnlyOnceTheStripsHaveReachedTheLineBefore)
{
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    ASSERT_TRUE(Window().StartRun());
    m_timer.Advance(100ms);
    ASSERT_EQ(Window().GetNextMeasure(), 2);
    Window().OnExecTimer(PerformingWindow::kPause);
    m_timer.Advance(60s);
    EXPECT_EQ(Window().GetNextMeasure(), 2);
    // Measures have 50 ticks, so more than 40 left after a minute of waiting means that the run
    // was held near the beginning of the measure, not at its end.
    EXPECT_GT(Window().GetTicksToGo(), 40) << "held at the next tick of the page's first line";

    // The second line begins before any strip of the next page is shown, so its first measure plays on; the first
    // strip comes with the next measure, which reaches the first line, and the pause holds there.
    Window().OnExecTimer(PerformingWindow::kResume);
    m_timer.Advance(2100ms);
    ASSERT_EQ(Window().GetNextMeasure(), 4);
    Window().OnExecTimer(PerformingWindow::kPause);
    m_timer.Advance(60s);
    EXPECT_EQ(Window().GetNextMeasure(), 5) << "not held at the end of the line's first measure";
    EXPECT_GT(Window().GetTicksToGo(), 40);
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Performing, ACompileOfTheFullScoreNumbersTheLinesOfEveryPartAndALecternsNone)
{
    Open();
    // Compiled twice, since the second time the numbers of the first are there already and must
    // come out the same instead of being counted on.
    for (int run = 1; run <= 2; ++run) {
        Compile();
        for (const Spartito& part : m_score.parts) {
            int line = 1;
            for (const Battuta& measure : part.GetMeasures()) {
                const bool starts = measure.GetLineKind() != LineKind::Inside;
                // The first measure of a line bears the line's number and those inside a line bear
                // 0. The count starts again at 1 with each part.
                EXPECT_EQ(measure.GetNPFirst(), starts ? line : 0) << part.GetNome() << " " << measure.Position();
                line += starts;
            }
            EXPECT_GT(line, 3) << "on several lines, in run " << run;
        }
    }

    for (Spartito& part : m_score.parts) {
        // Takes away the numbers that the full score has given, so that any number found
        // afterwards would be the lectern's.
        for (Battuta& measure : part.GetMeasures())
            measure.SetNPFirst(0);
    }
    Open(1);
    Compile();
    for (const Battuta& measure : m_score.parts.GetFirst()->GetMeasures())
        EXPECT_EQ(measure.GetNPFirst(), 0) << measure.Position();
}

TEST_F(Performing, ALecternRevealsNothingInTheLastFiveMeasuresYetKeepsTheEndInSight)
{
    for (Spartito& part : m_score.parts) {
        for (MeasurePosition added = 25; added <= 26; ++added)
            part.GetMeasures().AddBattuta(2).GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, 3));
    }
    // One measure to a line, for 26 lines. At six lines a page the last page holds two, and the
    // end of the score comes while the strips would still be moving.
    for (Battuta& measure : m_score.parts.GetFirst()->GetMeasures())
        measure.lineBreak = PerLayout<bool>(true);
    Open(1);
    Compile();
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    ASSERT_TRUE(Window().StartRun());
    // Pages of six measures, the last of two: the strips stop with the fifth entry before the end.
    const std::vector<int> revealed = RunLectern(m_timer, 26);
    // Entry 20, for measure 21, still moves; the two entries after it stay at its height, so what
    // is left of the page with the last measures is not covered.
    EXPECT_GT(revealed[20], revealed[19]);
    EXPECT_THAT(std::vector(revealed.begin() + 21, revealed.begin() + 23), testing::Each(revealed[20]));
}

TEST_F(Performing, ANewScoreInTheMasterEmptiesTheActionLog)
{
    Open();
    Log().NotifyCommand({.CommandId = Cmd::AddMeasure, .Path1 = Measure(1, 2).GetPath()});
    ASSERT_FALSE(Log().GetEntries().empty());
    Run(Cmd::NewScore);
    EXPECT_THAT(Log().GetEntries(), IsEmpty());
}

TEST_F(Performing, TheMasterLogsACommandAsItsOwnWithTheFigureItsArgumentsPlace)
{
    Open();
    MaMass& master = static_cast<TorviWindow&>(CurWindow()).GetRole();
    EditCommand note{.CommandId = Cmd::FirstNote, .Path1 = Measure(1, 2).GetPath(), .Path2 = Measure(1, 2).GetPath()};
    note.ArgV[kArgReference] = 3;
    master.LogCommand(note);
    // The second entry differs in one argument, the one that places the note at the start. The
    // figure logged is then 0 instead of the reference 3. The second path names no figure, which
    // is logged as -1.
    note.ArgV[kArgAtStart] = 1;
    master.LogCommand(note);
    ASSERT_EQ(Log().Count(), 2U);
    for (const auto& [entry, figure] : {std::pair{&Log().GetEntries()[0], 3}, {&Log().GetEntries()[1], 0}}) {
        EXPECT_EQ(entry->first.measure, ToInt(Measure(1, 2).Key()));
        EXPECT_EQ(entry->first.figure, figure);
        EXPECT_EQ(entry->second.figure, -1);
        EXPECT_THAT(entry->origins, ElementsAre("Local", "Davavorir", "None"));
        EXPECT_EQ(entry->number, 0);
        EXPECT_FALSE(entry->remote);
        EXPECT_TRUE(entry->marked);
    }
}

TEST_F(Performing, TheMasterCarriesOutTheCommandFileAndTheOtherNetworkTests)
{
    Initialised();
    const MaMass& master = static_cast<TorviWindow&>(CurWindow()).GetRole();
    // A double bar line on the measure of part 1 that is numbered 2; the fields of each path end with its level.
    const std::string doubleBar =
        "83 6 2  1 1 2 0 0 0 0 0 0 0 0 0  " + std::string(24, '0') + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    ASSERT_TRUE(WriteFile(GetCommandFilePath(), doubleBar));
    Run(Cmd::RunCommandFile);
    Battuta& measure = *m_score.parts.GetFirst()->GetMeasures().FindBattuta(MeasureKey{2});
    EXPECT_EQ(measure.GetBarra().GetKind(), Kind::BDoppia);
    EXPECT_EQ(master.GetNetCommand().CommandId, Cmd::DoubleBar);
    EXPECT_EQ(master.GetNetCommand().Path1.measure, MeasureKey{2});
    // Text in place of numbers, numbers too large for any field, and a path that leads nowhere in
    // the score. No result is compared: each of them has to come back to the loop.
    for (const char* hostile : {"x", "99999999999 -1 18446744073709551616", "83 6 2 9 1 65535 1 1 1 1 1 1 1 1 1"}) {
        ASSERT_TRUE(WriteFile(GetCommandFilePath(), hostile));
        Run(Cmd::RunCommandFile);
    }
    Run(Cmd::EmptyCommandFile);
    EXPECT_EQ(ReadFile(GetCommandFilePath()), "");
    // An emptied file is run as well and has to pass without effect.
    Run(Cmd::RunCommandFile);

    const Canvas& page = *CurWindow().GetDrawArea();
    // A pixel is checked before and after, so that black at the end can be put down to the test
    // rectangle alone.
    EXPECT_NE(page.GetPixel(0, page.FlipY(525)), 0U);
    Run(Cmd::DrawTestRectangle);
    EXPECT_EQ(page.GetPixel(0, page.FlipY(525)), 0U);
    EXPECT_EQ(page.GetPixel(40, page.FlipY(550)), 0U);

    Run(Cmd::StartNetworkRun);
    EXPECT_EQ(m_sounds.log, "start1 ");
    Window().StopExec();
    // The log must hold something before the new score empties it; a count of 0 afterwards would
    // otherwise say nothing.
    ASSERT_GT(Log().Count(), 0U);
    Run(Cmd::NewScore);
    EXPECT_EQ(master.GetNetCommand().CommandId, Cmd::NewScore);
    EXPECT_EQ(Log().Count(), 0U) << "a new score starts with an empty action log";
}

TEST_F(Performing, ALecternWritesWhereItsMeasuresStandAndRefusesTheCommandFile)
{
    Open(1);
    Compile();
    Run(Cmd::TraceMeasures);
    const std::vector<std::string> lines = [] {
        std::vector<std::string> found;
        const std::string trace = ReadFile(GetMeasureTracePath()).value_or("");
        for (const std::string_view line : SplitLines(trace))
            found.emplace_back(line);
        return found;
    }();
    // Six lines of heading come first, among them the parts' numbers, and then one line for each
    // of the 24 measures.
    ASSERT_EQ(lines.size(), 6U + 24U);
    EXPECT_EQ(lines[1], " ------------   Finestra NKEBO ----------------");
    EXPECT_EQ(lines[4], "1");
    EXPECT_EQ(lines[5], "2");
    const auto columns = [](MeasurePosition position) {
        // Each part has three columns: the measure's place, its number and its time in ms. The
        // label in front counts from 0, so "Battuta 23" is measure 24.
        return Format("\t%d\t%d\t2000", position, ToInt(Measure(1, position).Key())) +
               Format("\t%d\t%d\t2000", position, ToInt(Measure(2, position).Key()));
    };
    EXPECT_EQ(lines[6], "Battuta 0:" + columns(1));
    EXPECT_EQ(lines.back(), "Battuta 23:" + columns(24));

    Run(Cmd::RunCommandFile);
    EXPECT_FALSE(Window().LoadPerformance({.steps = std::vector<ExecTable::Step>(26)}));
    EXPECT_THAT(m_prompts.messages,
                ElementsAre(testing::HasSubstr("ReadFromNetwork()"),
                            "Attenzione ETT non conforme al brano in memoria. Inizializzazione fallita."));
}

TEST_F(Performing, TheLecternsOfTheMasterFoldTheEmptyMeasuresOfTheirParts)
{
    // Empties the second part, so that its measures can be folded into a single rest.
    for (Battuta& measure : m_score.parts.GetAt(1)->GetMeasures()) {
        EditCommand clear{.CommandId = Cmd::ClearMeasure};
        measure.SymCommand(clear);
    }
    Open();
    MaMass& master = static_cast<TorviWindow&>(CurWindow()).GetRole();
    master.GetLecterns()[7] = {.name = "viola", .part = 2};
    master.GetLecterns()[8] = {.name = "flute", .part = 1};
    // The value 1 goes to the lectern named "viola", which reads part 2. The count that comes with
    // the first shown measure is then 24, as one measure stands for them all, while 1 means that
    // none are folded.
    Window().GetScore().SetLecternValue("viola", 1);
    Compile();
    EXPECT_EQ(m_score.parts.GetAt(1)->GetMeasures().ShownBattuta(1).second, 24);
    Window().GetScore().SetAllLecternValues(0);
    Compile();
    EXPECT_EQ(m_score.parts.GetAt(1)->GetMeasures().ShownBattuta(1).second, 24)
        << "the pages found before stand, and with them the lecterns' values";
    // Dropping the found pages is what lets the changed values take effect at the next
    // compilation.
    CurWindow().ClearFormatted();
    Compile();
    EXPECT_EQ(m_score.parts.GetAt(1)->GetMeasures().ShownBattuta(1).second, 1);
}

TEST(LecternMessages, MarkEachNewPageOnceAndCarryFourCharactersForEveryValue)
{
    Fresh<Messages, Network> network;
    LdMas lectern;
    // With nothing marked yet this sends no message; the first one in the list has three marks.
    lectern.SetPage();
    // The first mark is page 1 of the first measure whatever it names; a page that is marked again is dropped.
    lectern.AggiungiPagina(MeasureKey{5}, 7, MeasureKey{3});
    lectern.AggiungiPagina(MeasureKey{0xF8}, 1, MeasureKey{3});
    lectern.AggiungiPagina(MeasureKey{9}, 1, MeasureKey{3});
    lectern.AggiungiPagina(MeasureKey{0xFFFF}, 2, MeasureKey{3});
    // The request first sends the marks that are waiting, which is why they come ahead of it.
    // Asked again, it sends nothing, and the SetPage after it finds no marks left.
    lectern.Req_NBat(20);
    lectern.Req_NBat(20);
    lectern.SetPage();
    const std::string one = "\x71\x70\x70\x70";
    // The first mark bears the number of the first measure, 3, and not the 5 that was given. 0xF8
    // becomes 0x78 0x7F 0x70 0x70, lowest bits first. Measure 9 repeats page 1 and is missing, so
    // the count is three.
    EXPECT_THAT(network.sent, ElementsAre("\x01\x7F\x70\x70\x70\x73\x70\x70\x70"s + "\x73\x70\x70\x70" + one +
                                              "\x78\x7F\x70\x70" + one + "\x7F\x7F\x7F\x7F\x72\x70\x70\x70" + '\0',
                                          "\x01\x7E\x70\x70\x70\x74\x71\x70\x70\x00"s));
    EXPECT_THAT(network.destinations, ElementsAre(0, 0)) << "nothing addresses the messages";
}

TEST(LecternMessages, TheEndOfACompilationCarriesNoMarksAndAnEmptiedTableStartsAgainFromTheFirstMeasure)
{
    Fresh<Messages, Network> network;
    LdMas lectern;
    lectern.AggiungiPagina(MeasureKey{5}, 7, MeasureKey{3});
    // The closing message goes out alone, although a mark is waiting.
    lectern.SendEndImp();
    lectern.ClearPages();
    // After the table is cleared this counts as a first mark again: it becomes page 1 of measure
    // 4, not page 2 of measure 9.
    lectern.AggiungiPagina(MeasureKey{9}, 2, MeasureKey{4});
    lectern.SetPage();
    const std::string one = "\x71\x70\x70\x70";
    EXPECT_THAT(network.sent, ElementsAre("\x01\x70\x71\x70\x70\x00"s,
                                          "\x01\x7F\x70\x70\x70"s + one + "\x74\x70\x70\x70" + one + '\0'));
}

TEST(LecternMessages, AMessageThatIsNotTakenIsReportedUnlessItWaitsForTheRunOfTheLectern)
{
    Fresh<Messages, Network> network;
    Fresh<ScoreSession> session;
    ReportedErrors reports;
    const Provide<ErrorManager> provided(reports);
    struct Case {
        int answer;
        int execState;
        std::vector<std::string> reported;
    };
    // One mark, a request and a close make three messages, and with a failing network each can be
    // reported. A deadlock in state 2, while the lectern is expected to run, is reported just for
    // the request. Another failure is reported for all three in any state shown here.
    for (const auto& [answer, execState, reported] : {
             Case{0, 5, {}},
             Case{Network::kDeadlock,
                  5,
                  {"3 EC_DEADLOCK LdMas SetPage()", "3 EC_DEADLOCK LdMas Req_NBat()",
                   "3 EC_DEADLOCK LdMas SendEndImp()"}},
             Case{Network::kDeadlock, 2, {"3 EC_DEADLOCK LdMas Req_NBat()"}},
             Case{-1,
                  1,
                  {"3 EC_NO_SEND LdMas SetPage()", "3 EC_NO_SEND LdMas Req_NBat()", "3 EC_NO_SEND LdMas SendEndImp()"}},
         }) {
        network.answer = answer;
        session.execState = execState;
        reports.reports.clear();
        LdMas lectern;
        lectern.AggiungiPagina(MeasureKey{4}, 1, MeasureKey{1});
        lectern.Req_NBat(20);
        lectern.SendEndImp();
        EXPECT_EQ(reports.reports, reported) << answer << " while " << execState;
    }
    // Four cases of three messages each: a message that fails is not sent a second time.
    EXPECT_EQ(network.sent.size(), 12U) << "each message was handed on once";
}

TEST_F(Performing, TheScoreChecksAStoredPerformanceAgainstItselfAsMasterOrLectern)
{
    using enum ScoreSession::CompileState;
    const TemporaryFolder folder;
    for (const int part : {0, 1}) {
        Open(part);
        Compile();
        ExecTable table = Window().GetTable();
        ASSERT_EQ(table.steps.size(), 25U);
        ASSERT_TRUE(table.SaveETT(folder / "fits.ett"));
        // One step more than the score has measures for, so the file can be read well but does not
        // fit.
        table.steps.emplace_back();
        ASSERT_TRUE(table.SaveETT(folder / "long.ett"));

        m_prompts.messages.clear();
        m_session.execState = 5;
        EXPECT_FALSE(Window().GetScore().CheckPerformance(folder / "long.ett")) << part;
        EXPECT_FALSE(Window().GetScore().CheckPerformance(folder / "absent.ett")) << part;
        EXPECT_EQ(m_session.execState, 5) << part;
        EXPECT_EQ(m_prompts.messages.size(), 2U) << part;
        EXPECT_EQ(m_prompts.messages.front(), part == 0 ? "Wrong ETT! Initialization failed."
                                                        : "Attenzione ETT non conforme al brano in memoria. "
                                                          "Inizializzazione fallita.");
        EXPECT_THAT(m_prompts.messages.back(), testing::HasSubstr("ReadETT"))
            << "a file that cannot be read is reported, and the performance in memory is not taken for it";

        // Moves to another page first, so that the return to measure 1 can be seen when the table
        // is accepted.
        Window().GetScore().GotoMeasure(9);
        m_session.compileState = Compiled;
        EXPECT_TRUE(Window().GetScore().CheckPerformance(folder / "fits.ett")) << part;
        EXPECT_EQ(m_session.execState, 0) << part;
        EXPECT_EQ(m_score.range->first, 1) << part;
        // Accepting a table positions the master for its run, whereas a lectern leaves the state
        // of the compilation as it was.
        EXPECT_EQ(m_session.compileState, part == 0 ? Positioned : Compiled) << part;
        CloseEditor();
    }
}

TEST_F(Performing, TheMastersScoreJumpsToThePageOfAMeasureAndALecternsStays)
{
    Initialised();
    // The answer is the first measure of the page that was turned to: 17 for measure 20 and 1 for
    // measure 8. A lectern answers with the measure itself and turns no page.
    EXPECT_EQ(Window().GetScore().PositionJump(20), 17);
    EXPECT_EQ(m_score.range->first, 17);
    EXPECT_EQ(m_session.execState, 0);
    EXPECT_EQ(Window().GetScore().PositionJump(8), 1);
    CloseEditor();
    Open(1);
    Compile();
    EXPECT_EQ(Window().GetScore().PositionJump(20), 20);
    EXPECT_EQ(m_score.range->first, 1);
}

TEST_F(Performing, TheMasterStartsNoRunAndJumpsToTheFirstMeasureBeforeItsPagesAreFound)
{
    Open();
    Run(Cmd::StartNetworkRun);
    EXPECT_EQ(m_sounds.log, "");
    EXPECT_FALSE(Window().IsRunning());
    // Without pages there is nothing to look measure 5 up in, so the jump ends at the first
    // measure.
    EXPECT_EQ(Window().GetScore().PositionJump(5), 1);
    EXPECT_EQ(m_score.range->first, 1);
}

TEST_F(Performing, TheCommandLayerTellsARunOrStandByAndLocksTheExecution)
{
    wxVORozodFrame& frame = Initialised();
    EXPECT_FALSE(KeboMenu::IsExecRunning());
    Press(frame, ToolId::Start);
    EXPECT_TRUE(KeboMenu::IsExecRunning());
    // Set directly, without going through the pause tool, so that the check concerns the phase
    // alone: standing by counts as running.
    m_execution.SetPhase(ExecPhase::Standby);
    EXPECT_TRUE(KeboMenu::IsExecRunning());
    KeboMenu::SetExecLocked();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
    EXPECT_FALSE(KeboMenu::IsExecRunning());
    EXPECT_EQ(frame.GetCanvas().GetImage().GetCursorKind(), Canvas::kBusyCursor);
}

TEST_F(Performing, TheScoresOfTheMasterAndOfALecternPrepareTheirCompileRun)
{
    Fresh<Messages, Network> network;
    Open(1);
    Window().GetScore().PrepareExecution();
    m_timer.Advance(1s);
    ASSERT_THAT(network.sent, testing::Not(IsEmpty())) << "the lectern marked its pages";
    // The leading character and the four of the value 15. The rest of the message depends on how
    // many lines the window holds, so it is not compared.
    EXPECT_EQ(network.sent.front().substr(0, 5), LecternMessage({15}).substr(0, 5));
    EXPECT_EQ(network.sent.back(), LecternMessage({16}));
    CloseEditor();
    Open();
    EXPECT_FALSE(CurWindow().IsFormatted());
    Window().GetScore().PrepareExecution();
    EXPECT_TRUE(CurWindow().IsFormatted());
    EXPECT_EQ(m_session.compileState, ScoreSession::CompileState::Compiled);
}

/// Page values that an earlier layout left behind, which the score file would carry, go at the master's compilation;
/// pages found already are kept as they are.
TEST_F(Performing, TheMastersCompilationClearsThePageValuesOfEveryPartUnlessItsPagesAreFound)
{
    const auto values = [](const Battuta& measure) {
        return std::tuple(measure.pageTurn.line, measure.pageTurn.lectern, measure.pageTurn.third);
    };
    Open();
    // Values that no layout of this score would give, on a measure inside a line and on one in the
    // other part, so that both have to be cleared to pass.
    Measure(1, 5).pageTurn = {.line = 7, .lectern = 2, .third = 1};
    Measure(2, 20).pageTurn = {.line = 9, .lectern = 3, .third = 4};
    Window().GetScore().PrepareExecution();
    ASSERT_TRUE(CurWindow().IsFormatted());
    EXPECT_EQ(values(Measure(1, 5)), std::tuple(0, 0, 0)) << "the measure lies within a line";
    EXPECT_EQ(values(Measure(2, 20)), std::tuple(0, 0, 0));
    EXPECT_NE(Measure(1, 9).GetNPFirst(), 0) << "the lines are numbered anew";

    // Now the pages are found, and the second preparation has to keep what it meets, the 6
    // included.
    Measure(1, 5).pageTurn.third = 6;
    Window().GetScore().PrepareExecution();
    EXPECT_EQ(values(Measure(1, 5)), std::tuple(0, 0, 6));
}

TEST_F(Performing, ALecternsCompilationTurnsAPageAtEachEndOfASweepOnItsTicksAndSendsTheMarksPageByPage)
{
    using enum ScoreSession::CompileState;
    Fresh<Messages, Network> network;
    BreakAfterEverySecondMeasure();
    wxVORozodFrame& frame = Open(1);
    // Sent directly and not by way of Compile(), which would wind the clock to the end: the checks
    // that follow are about the moment just after the command.
    m_execution.ControlExecution({Cmd::Compile});
    // The call returns at once: the pages are gone through on the timer, a step of 200 pixels every millisecond.
    EXPECT_THAT(network.sent, IsEmpty());
    EXPECT_TRUE(Window().IsRunning());
    EXPECT_TRUE(Window().IsExecMode());
    EXPECT_EQ(m_session.execState, 1);
    EXPECT_EQ(m_session.compileState, Changed) << "not compiled before the run has ended";
    // The sweep step is far larger than the 5 of a resting lectern and the tick far shorter than
    // 40 ms, so a compilation passes quickly over the pages and yet leaves the main loop free
    // between its ticks.
    EXPECT_EQ(CurWindow().GetSweepWidth(), 200);
    EXPECT_EQ(m_timer.due - m_timer.now, 1ms);
    EXPECT_EQ(Views().GetFrameInExecution(), &frame);

    // What has been sent after each tick, until the run ends.
    std::vector<std::size_t> sent;
    for (int tick = 0; tick < 1000 && Window().IsRunning(); ++tick) {
        m_timer.Advance(1ms);
        // Notes just the changes in the number of messages. 0, 2, 4 then reads as nothing at
        // first, two at the end of the first sweep and two at the last.
        if (sent.empty() || sent.back() != network.sent.size())
            sent.push_back(network.sent.size());
    }
    const auto key = [](MeasurePosition measure) { return ToInt(Measure(1, measure).Key()); };
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({15, 2, key(1), 1, key(12), 2}), LecternMessage({14, 20}),
                                          LecternMessage({15, 2, key(13), 3, key(24), 4}), LecternMessage({16})));
    EXPECT_THAT(sent, ElementsAre(0, 2, 4)) << "the first page's marks at the end of its sweep, the rest at the last";
    EXPECT_FALSE(Window().IsRunning());
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_FALSE(m_timer.waiting) << "no tick is left armed";
    EXPECT_EQ(m_session.execState, 5);
    EXPECT_EQ(m_session.compileState, Compiled);
    EXPECT_EQ(CurWindow().GetSweepWidth(), 5);
    EXPECT_EQ(m_score.range->first, 1) << "back on the first page";
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
}

TEST_F(Performing, ALecternsCompilationRunsOnTheRealTimerWhileTheMainLoopTurns)
{
    ExecTimer clock;
    // The real clock takes the fake one's place for this test. Time now passes by itself, so the
    // wait handles events until the run has ended.
    const Provide<ExecTimer> providedClock(clock);
    Fresh<Messages, Network> network;
    Open(1);
    m_execution.ControlExecution({Cmd::Compile});
    EXPECT_THAT(network.sent, IsEmpty());
    WaitFor([] { return !Window().IsRunning(); });
    ASSERT_FALSE(network.sent.empty());
    EXPECT_EQ(network.sent.back(), LecternMessage({16}));
    EXPECT_EQ(m_session.execState, 5);
}

TEST_F(Performing, ALecternsCompilationCutShortLeavesNoMarksToTheNextAndScannedPagesEndItAtOnce)
{
    Fresh<Messages, Network> network;
    CompileLecternOfTwoMeasureLines();
    // The measures were asked for once, by the first compilation: the marks of a later one wait for its end.
    m_execution.ControlExecution({Cmd::Compile});
    // Stops as soon as measure 12, the last of page 1, has been marked, which is in the middle of
    // the run. Marks are waiting then, and the stop has to drop them.
    for (int tick = 0; tick < 1000 && Measure(1, 12).pageTurn.lectern == 0; ++tick)
        m_timer.Advance(1ms);
    ASSERT_TRUE(Window().IsRunning()) << "stopped with the first page marked";
    m_execution.ControlExecution({Cmd::StopExecution});
    ASSERT_FALSE(Window().IsRunning());
    network.sent.clear();
    Compile();
    const auto key = [](MeasurePosition measure) { return ToInt(Measure(1, measure).Key()); };
    // All four marks in one message: without a request for measures, which was made once before,
    // nothing sends the first page's marks early.
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({15, 4, key(1), 1, key(12), 2, key(13), 3, key(24), 4}),
                                          LecternMessage({16})))
        << "the marks of the compilation that was stopped are not sent again";
    CloseEditor();

    // The ticks of a view of scanned pages go to the pages, so a run through them would never end.
    network.sent.clear();
    OpenScoreFrame(std::make_unique<BlankPages>(24), 1, "Pages");
    m_execution.ControlExecution({Cmd::Compile});
    EXPECT_FALSE(Window().IsRunning());
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_FALSE(m_timer.waiting);
    EXPECT_EQ(m_session.execState, 5);
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({16})));
}

TEST_F(Performing, ALecternsCompilationOverSeveralPagesSendsTheMarksOfTheFirstAloneAndTheRestAtItsEnd)
{
    Fresh<Messages, Network> network;
    // One measure on each line makes more pages, so there are ends of sweeps between the first and
    // the last at which nothing may be sent.
    for (Battuta& measure : m_score.parts.GetFirst()->GetMeasures())
        measure.lineBreak = PerLayout<bool>(true);
    Open(1);
    m_execution.ControlExecution({Cmd::Compile});
    std::vector<std::size_t> sent;
    for (int tick = 0; tick < 1000 && Window().IsRunning(); ++tick) {
        m_timer.Advance(1ms);
        if (sent.empty() || sent.back() != network.sent.size())
            sent.push_back(network.sent.size());
    }
    ASSERT_FALSE(Window().IsRunning());
    // The first and the last measure of every page, each page numbered on.
    std::vector<int> marks;
    for (const Battuta& measure : m_score.parts.GetFirst()->GetMeasures()) {
        if (measure.pageTurn.lectern != 0)
            marks.insert(marks.end(), {ToInt(measure.Key()), measure.pageTurn.lectern});
    }
    ASSERT_GE(marks.size(), 12U) << "three pages at least";
    // The rest leaves out the first page, that is its two marks with four values. For 16 values
    // there are eight marks, and six of them go into the message at the end.
    std::vector<int> rest{15, static_cast<int>(marks.size() / 2 - 2)};
    rest.insert(rest.end(), marks.begin() + 4, marks.end());
    // The same form as LecternMessage, but for a list whose length is known just at run time.
    const auto message = [](const std::vector<int>& values) {
        std::string text(1, '\1');
        for (const int value : values) {
            for (int shift = 0; shift < 16; shift += 4)
                text += static_cast<char>(0x70 | (value >> shift & 0xF));
        }
        return text + '\0';
    };
    EXPECT_THAT(network.sent, ElementsAre(message({15, 2, marks[0], marks[1], marks[2], marks[3]}),
                                          LecternMessage({14, 20}), message(rest), LecternMessage({16})));
    EXPECT_THAT(sent, ElementsAre(0, 2, 4)) << "nothing between the first sweep and the last";
}

TEST_F(Performing, EachLecternKeepsTheLastPageThatItMarked)
{
    Fresh<Messages, Network> network;
    const MeasureKey first = Measure(1, 1).Key();
    LdMas one;
    LdMas other;
    one.AggiungiPagina(first, 1, first);
    // Both lecterns mark page 1 and then page 2, in turns. Were the last page shared between them,
    // the second one's marks would be dropped as repeated.
    other.AggiungiPagina(first, 1, first);
    one.AggiungiPagina(Measure(1, 5).Key(), 2, first);
    other.AggiungiPagina(Measure(1, 9).Key(), 2, first);
    one.SetPage();
    other.SetPage();
    const auto key = [](MeasurePosition measure) { return ToInt(Measure(1, measure).Key()); };
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({15, 2, key(1), 1, key(5), 2}),
                                          LecternMessage({15, 2, key(1), 1, key(9), 2})));
}

TEST_F(Performing, ALecternClosesItsMessagesOnlyAtTheEndOfACompilation)
{
    Fresh<Messages, Network> network;
    Open(1);
    Compile();
    EXPECT_FALSE(Window().IsExecMode()) << "the compilation ends as a run does";
    EXPECT_EQ(CurWindow().GetSweepWidth(), 5);
    network.sent.clear();
    CurWindow().EndRun();
    EXPECT_THAT(network.sent, IsEmpty()) << "not while compiling";
    // State 1 is what a lectern has while it compiles, where the master has 2. With it the end of
    // the run sends the closing message, and without it nothing.
    CurWindow().SetExecState(1);
    CurWindow().EndRun();
    EXPECT_THAT(network.sent, ElementsAre(LecternMessage({16})));
    EXPECT_FALSE(Window().IsExecMode());
    EXPECT_EQ(CurWindow().GetSweepWidth(), 5) << "the cursor's resting step";
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Performing, RunsOnTheRealClockWithRealMidiAndColoursWhatSounds)
{
    ExecTimer clock;
    PerformanceSounds midi;
    const Provide<ExecTimer> providedClock(clock);
    const Provide<PerformanceSounds> providedMidi(midi);
    // MIDI needs an instrument, a volume and a channel for each part before the notes can be
    // played; each part gets the channel of its own number.
    for (Spartito& part : m_score.parts)
        part.midi.SetCode(1), part.midi.SetVolume(100), part.midi.SetChannel(part.GetNumero());
    // Four times the usual speed: a measure lasts half a second, which keeps the test on the real
    // clock short.
    Measure(1, 1).SetSign(MeasureSlot::TempoMark,
                          std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false, 480)));

    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    const Figura& note = *Measure(1, 3).GetNested().front();
    // The note of measure 3 is coloured while it sounds, which links the MIDI events to the
    // drawing. After the stop it has to go back to the plain colour, so that no note stays marked.
    WaitFor([&] { return note.GetShownColor() == kHighlightColor; });
    WaitFor([] { return Window().GetExecMeasure() > 3; });
    Press(frame, ToolId::Stop);
    WaitFor([&] { return note.GetShownColor() == kForeColor; });
    frame.Close();
}

TEST_F(Performing, ATableFileComesBackWholeAndADamagedOneIsRefused)
{
    const ExecTable table{"my take.wav", {{0, 0}, {1500, 60}, {1400, 116}}};
    // The added line speaks of step 7 in a table of three. It is skipped, and the steps that exist
    // come back as they were.
    const auto read = ExecTable::ReadETT(table.ToText() + "7 1 1\n", {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetExecCount(), 3);
    for (const auto& [step, time] : {std::pair{1, 1500}, {2, 1400}, {3, -1}, {7, -1}})
        EXPECT_EQ(read->GetTimeExec(step), time) << step;
    EXPECT_EQ(read->ToText(), "SYNC sym \"my take.wav\" 3\n0 0 0 F\n1 1500 60 F\n2 1400 116 F\n");
    // The short form of the header, a name and a count. Step 0 has no line and is 0; a position
    // that is missing or is no number becomes 0 as well, while a time that cannot be read is
    // refused further down.
    const auto unplaced = ExecTable::ReadETT("noaudio 3\n1 1500 x\n2 1400\n", {});
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(unplaced->ToText(), "SYNC sym \"noaudio\" 3\n0 0 0 F\n1 1500 0 F\n2 1400 0 F\n")
        << "a table that was read has positions, even where they are all 0";
    const auto older = ExecTable::ReadETT("SYNC 2\n1 1500 60\n", {});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->ToText(), "SYNC sym \"SYNC\" 2\n0 0 0 F\n1 1500 60 F\n")
        << "a first line that is not the quoted form is read as a name and a count";
    const auto prefixed = ExecTable::ReadETT("noaudio 3\n1 1500x\n2 1400 7F\n", {});
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->ToText(), "SYNC sym \"noaudio\" 3\n0 0 0 F\n1 1500 0 F\n2 1400 7 F\n")
        << "each number is read as far as its digits go";
    EXPECT_TRUE(m_prompts.messages.empty());
    const std::string withEmptyLine = table.ToText() + "\n2 1400 116\n";
    // Counts that are negative or far too large, a step whose time is missing or is no number, and
    // an empty line between the steps. Each makes the whole table fail with one report, even with
    // a good table at hand to fall back on.
    for (const std::string damaged :
         {"noaudio -1\n", "noaudio 99999999\n", "noaudio 2\n1 x\n", "noaudio 2\n1\n", withEmptyLine.c_str()}) {
        m_prompts.messages.clear();
        EXPECT_FALSE(ExecTable::ReadETT(damaged, table)) << damaged;
        EXPECT_THAT(m_prompts.messages, ElementsAre(testing::HasSubstr("Metodo : ReadETT"))) << damaged;
    }
}

TEST_F(Performing, ATableWhoseHeaderCannotBeReadIsReportedAndReadAsLongAsTheOneBefore)
{
    const ExecTable current{"my take.wav", {{0, 0}, {1500, 60}, {1400, 116}}};
    struct Case {
        std::string file;
        std::string read;
    };
    // Where the header gives no count, the length is that of the table in memory, three here, and
    // steps without a line are 0. An empty file keeps the recording's name too. The last row has
    // the quoted form but no count, so its first word is taken for the name.
    for (const auto& [file, expected] :
         {Case{"", "SYNC sym \"my take.wav\" 3\n0 0 0 F\n1 0 0 F\n2 0 0 F\n"},
          Case{"take.wav\n1 1450 55\n", "SYNC sym \"take.wav\" 3\n0 0 0 F\n1 1450 55 F\n2 0 0 F\n"},
          Case{"SYNC sym \"take.wav\"\n2 1300 100 F\n", "SYNC sym \"SYNC\" 3\n0 0 0 F\n1 0 0 F\n2 1300 100 F\n"}}) {
        m_prompts.messages.clear();
        const auto read = ExecTable::ReadETT(file, current);
        ASSERT_TRUE(read) << file;
        EXPECT_EQ(read->ToText(), expected) << file;
        EXPECT_THAT(m_prompts.messages,
                    ElementsAre(testing::AllOf(testing::HasSubstr("File_could_not_be_read_or_written"),
                                               testing::HasSubstr("Metodo : ReadETT"))))
            << file;
    }
}

TEST_F(Performing, ATableThatCannotBeWrittenWhereAskedGoesToTheTemporaryFolder)
{
    const ExecTable table{"noaudio", {{0, 0}, {1500, 0}}};
    // A file left by an earlier run would make the check below pass without anything having been
    // written.
    std::filesystem::remove(GetOwnTempDir() / "lost.ett");
    ASSERT_TRUE(table.SaveETT(GetOwnTempDir() / "no such folder" / "lost.ett"));
    EXPECT_EQ(ReadFile(GetOwnTempDir() / "lost.ett"), "SYNC sym \"noaudio\" 2\n0 0 0\n1 1500 0\n");
    // Neither path ends in a file's name, so there is nothing to call the copy in the temporary
    // folder and the save fails.
    EXPECT_FALSE(table.SaveETT(GetOwnTempDir() / "no such folder" / "sub" / ""));
    EXPECT_FALSE(table.SaveETT(GetOwnTempDir() / "no such folder" / ".."));

    // Another program that cannot write its table of that name either keeps it in a folder of its own.
    const pid_t other = fork();
    if (other == 0)
        _exit(ExecTable{"theirs.wav", {{0, 0}}}.SaveETT(GetOwnTempDir() / "no such folder" / "lost.ett") ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it kept its table";
    ExecTable read;
    ASSERT_TRUE(read.ReadETT(GetOwnTempDir() / "no such folder" / "lost.ett"));
    EXPECT_EQ(read.audioFile, "noaudio");
    EXPECT_EQ(read.GetTimeExec(1), 1500);

    // A score that was never compiled has no table to write.
    m_prompts.messages.clear();
    std::filesystem::remove(GetOwnTempDir() / "none.ett");
    EXPECT_FALSE(ExecTable{}.SaveETT(GetOwnTempDir() / "none.ett"));
    EXPECT_FALSE(std::filesystem::exists(GetOwnTempDir() / "none.ett"));
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::AllOf(testing::HasSubstr("No_execution_time_table"),
                                                               testing::HasSubstr("Metodo : SaveETT"))));
}

TEST_F(Performing, ATableIsReadFromItsPathOrTheTemporaryFolderAndStaysAsItWasWhereNeitherHoldsIt)
{
    const TemporaryFolder folder;
    ASSERT_TRUE((ExecTable{"take.wav", {{0, 0}, {1500, 60}, {1400, 116}}}.SaveETT(folder / "song.ett")));
    ExecTable table;
    // Reads the table into the object and answers with the name of its recording.
    EXPECT_EQ(table.ReadETTName(folder / "song.ett"), "take.wav");
    EXPECT_EQ(table.GetTimeExec(2), 1400);
    EXPECT_EQ(table.path, folder / "song.ett");

    // Only the file's name is looked for in the temporary folder.
    std::filesystem::remove(GetOwnTempDir() / "moved.ett");
    ASSERT_TRUE((ExecTable{"noaudio", {{0, 0}, {900, 0}}}.SaveETT(GetOwnTempDir() / "moved.ett")));
    ASSERT_TRUE(table.ReadETT(folder / "gone" / "moved.ett"));
    EXPECT_EQ(table.ToText(), "SYNC sym \"noaudio\" 2\n0 0 0 F\n1 900 0 F\n");
    // The path asked for is kept, not that of the file in the temporary folder. Once the folder
    // exists and holds the file, the same path finds it there.
    EXPECT_EQ(table.path, folder / "gone" / "moved.ett");

    // An empty path reads the last one again.
    std::filesystem::create_directory(folder / "gone");
    ASSERT_TRUE(WriteFile(folder / "gone" / "moved.ett", "SYNC sym \"take.wav\" 2\n1 800 40\n"));
    // The empty path falls back on the one remembered, and the time of 800 shows that the file was
    // read again and not the table in memory given back.
    EXPECT_EQ(table.ReadETTName({}), "take.wav");
    EXPECT_EQ(table.GetTimeExec(1), 800);

    // The text of the table is taken before the two failing reads and compared after them: a read
    // that fails must not leave a half-filled table.
    const std::string before = table.ToText();
    m_prompts.messages.clear();
    EXPECT_FALSE(table.ReadETT(folder / "nowhere.ett"));
    EXPECT_FALSE(table.ReadETTName(folder / "nowhere.ett"));
    EXPECT_EQ(table.ToText(), before);
    EXPECT_THAT(m_prompts.messages, testing::Contains(testing::HasSubstr("Metodo : ReadETT")));

    table.FreeExecTable();
    EXPECT_EQ(table.GetExecCount(), 0);
    m_prompts.messages.clear();
    EXPECT_EQ(table.GetTimeExec(1), 0);
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::HasSubstr("Metodo : GetTimeExec")));
}

TEST_F(Performing, ARecordingIsFollowedFiveStepsEitherWayEvenWhereItCannotChangeItsSpeed)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingARecording(song);
    ASSERT_FALSE(HasFailure());
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    EXPECT_EQ(m_sounds.log, "take.wav ");

    // The recording refuses the first step. The window's own rate moves to -10 all the same.
    m_sounds.speedChanges = false;
    Press(frame, ToolId::Slower);
    EXPECT_EQ(Window().GetRate(), -10);
    m_sounds.speedChanges = true;
    for (int step = 0; step < 6; ++step)
        Press(frame, ToolId::Slower);
    // Seven presses in all, of which five count: the rate stops at five steps of 10. The recording
    // took one step fewer, since it refused the first, and the last press takes one step back on
    // both sides.
    EXPECT_EQ(Window().GetRate(), -50);
    EXPECT_EQ(Window().GetRateSteps(), -5) << "the steps of this measure";
    EXPECT_EQ(Window().GetFollowSteps(), 4) << "the step that the recording could not take is not counted";
    EXPECT_EQ(frame.GetTools().GetCounterField2().GetValue(), "-5");
    Press(frame, ToolId::Faster);
    EXPECT_EQ(Window().GetRate(), -40);
    EXPECT_EQ(Window().GetFollowSteps(), 3);
}

TEST_F(Performing, TheMasterFollowsARecordingThatRunsAheadAndALecternKeepsItsPace)
{
    SongPackage song;
    FollowingStepsAHundredApart(song);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Window().StartRun());
    // Measure 2 is due where the recording stands at 100; it stands 30 further on, which is ten steps faster.
    m_sounds.position = 130;
    m_timer.Advance(2000ms);
    ASSERT_EQ(Window().GetExecMeasure(), 3);
    EXPECT_EQ(Window().GetRate(), 100);

    ASSERT_TRUE(OpenSymbolicView(&song.package, 1));
    Compile();
    ExecTable table = Window().GetTable();
    // Gives the lectern the same table and the same lead of the recording, so that the rate of 0
    // at the end is due to the kind of window and nothing else.
    table.audioFile = "take.wav";
    for (int step = 1; step < table.GetExecCount(); ++step)
        table.steps[step].position = 100 * step;
    ASSERT_TRUE(Window().LoadPerformance(table));
    ASSERT_TRUE(Window().StartRun());
    m_timer.Advance(2000ms);
    ASSERT_EQ(Window().GetNextMeasure(), 3);
    EXPECT_EQ(Window().GetRate(), 0);
}

TEST_F(Performing, ARunPlaysItsSoundToTheLastMeasureAskedAndAStopTakesTheRecordingAwayUntilItIsPositioned)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingStepsAHundredApart(song);
    ASSERT_FALSE(HasFailure());
    ExecTable table = Window().GetTable();
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Following);
    // From measure 3 to measure 5; to the end for a last measure below 1 or before the first.
    for (const auto& [last, end] : {std::pair{5, 500}, {0, -1}, {2, -1}}) {
        // Started from the third measure, the recording begins at 200, where step 2 ends. The
        // position of the last measure is its end; a last measure of 0 or one before the start
        // gives -1, which lets it play on to its end.
        InView(frame, [last = last] { EXPECT_TRUE(Window().RunExecution(3, last)); });
        EXPECT_EQ(m_sounds.starts.back(), 200);
        EXPECT_EQ(m_sounds.ends.back(), end) << last;
        EXPECT_EQ(Window().GetExecMeasure(), 3);
    }
    // Stopping resets the table to one without a recording. The window still follows, and the jump
    // reads the performance again and with it the recording's name.
    Run(Cmd::StopExecution);
    EXPECT_FALSE(Window().GetTable().HasAudio());
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Following);
    Window().JumpExecution(9);
    EXPECT_EQ(Window().GetTable().audioFile, "take.wav") << "read again with the jump";

    table.audioFile = ExecTable::kNoAudio;
    ASSERT_TRUE(Window().LoadPerformance(table));
    // A first measure of -1 is allowed too and starts the run. Without a recording the mode
    // changes to MIDI for the length of the run, and the stop puts it back.
    InView(frame, [] { EXPECT_TRUE(Window().RunExecution(-1, 4)); });
    EXPECT_EQ(m_sounds.ends.back(), 4) << "MIDI is given the last measure";
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Midi);
    Run(Cmd::StopExecution);
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Following);
}

TEST_F(Performing, ASynchronisationIsOfAWaveOrMp3RecordingOfThePackageChosenByName)
{
    struct Synchroniser : EditorHost {
        void OpenSynchroniser(wxFrame& parent, AudioKF& recording, int measures) override
        {
            opened = {&parent, recording.GetName(), measures};
        }
        std::tuple<wxFrame*, std::string, int> opened;
    };
    Fresh<Synchroniser, EditorHost> host;
    SongPackage song;
    std::vector<Path> files;
    // One recording of each kind wanted, the second with its extension in capitals, and a MIDI
    // file between them that must not be offered.
    for (const char* name : {"take.wav", "tune.mid", "LOUD.MP3"}) {
        files.push_back(song.root / "outside" / name);
        ASSERT_TRUE(EnsurePath(files.back().parent_path()) && WriteFile(files.back(), "bytes"));
    }
    ASSERT_TRUE(DropFiles(song.package, files));
    ASSERT_TRUE(OpenSymbolicView(&song.package, 0));
    wxVORozodFrame& frame = *Views().GetFrames().back();
    std::vector<std::string> recordings;
    for (const AudioKF* audio : song.package.GetItems<AudioKF>()) {
        if (!audio->IsMidi())
            recordings.push_back(audio->GetName());
    }
    ASSERT_EQ(recordings.size(), 2U);

    // Chooses the second entry of the list, so a fixed choice of the first would be noticed.
    m_prompts.choices = {1};
    Choose(frame, 132);
    EXPECT_THAT(m_prompts.offered.back(), ElementsAre(recordings[0], recordings[1]));
    EXPECT_THAT(m_prompts.messages, ElementsAre("Select the audio to syncronize with:"));
    EXPECT_THAT(m_prompts.captions, ElementsAre("audio resources"));
    ASSERT_EQ(m_prompts.paletteSizes.size(), 1U);
    EXPECT_EQ(m_prompts.paletteSizes[0].width, 500);
    EXPECT_EQ(m_prompts.paletteSizes[0].height, 200);
    EXPECT_EQ(host.opened, std::tuple(static_cast<wxFrame*>(&frame), recordings[1], 24));
}

TEST_F(Performing, AFrameAskedForAMeasureShowsItUnlessItRuns)
{
    wxVORozodFrame& frame = Open();
    frame.GotoMeasure(20);
    EXPECT_TRUE(Window().Shows(&Measure(1, 20)));
    EXPECT_FALSE(Window().Shows(&Measure(1, 1)));
    frame.GotoMeasure(3);
    EXPECT_TRUE(Window().Shows(&Measure(1, 3)));

    Choose(frame, 135);
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    // Measure 20 is on the third page, which an idle frame turned to above; during the run the
    // page belongs to the cursor.
    frame.GotoMeasure(20);
    EXPECT_FALSE(Window().Shows(&Measure(1, 20))) << "the run keeps its page";
}

TEST_F(Performing, TheImmediateExecutionCodesRunPauseChangeTheRateStopAndGoBackToTheStart)
{
    Initialised();
    // Gives each command a selection, which has to be gone afterwards, as the window would
    // otherwise keep the command for the next click.
    const auto run = [](Cmd id) {
        EditCommand command{.CommandId = id};
        command.SelectionType = SelectionType::Symbol;
        CurWindow().SendCommand(command);
        CurWindow().DoCommandImmediate();
        EXPECT_EQ(CurWindow().GetCommand().SelectionType, SelectionType::None) << static_cast<int>(id);
    };
    run(Cmd::RunExecution);
    EXPECT_EQ(m_sounds.log, "start1 ") << "MIDI, for a performance without a recording";
    EXPECT_TRUE(Window().IsRunning());
    run(Cmd::StandbyExecution);
    run(Cmd::StandbyExecution);
    // The same code pauses and resumes. No time has passed between, so the sound goes on from
    // measure 2, the one to come.
    EXPECT_EQ(m_sounds.log, "start1 pause resume2 ");
    run(Cmd::Slower);
    // Under MIDI one command moves the rate by 30: down to -30, and with two steps up to 30.
    EXPECT_EQ(Window().GetRate(), -30);
    run(Cmd::Faster);
    run(Cmd::Faster);
    EXPECT_EQ(Window().GetRate(), 30);
    m_timer.Advance(4000ms);
    run(Cmd::StopExecution);
    EXPECT_EQ(m_sounds.log, "start1 pause resume2 stop ");
    EXPECT_FALSE(Window().IsRunning());
    run(Cmd::RestartExecution);
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_TRUE(Window().IsExecMode());
    EXPECT_FALSE(Window().IsRunning());
}

TEST_F(Performing, ALearntRecordingIsNotedWhereItStandsAtEachMeasureChangeAndLeftToGoItsOwnPace)
{
    SongPackage song;
    wxVORozodFrame& frame = FollowingStepsAHundredApart(song);
    ASSERT_FALSE(HasFailure());
    Window().SetExecMode(PerformingWindow::ExecMode::Learning);
    m_sounds.position = 10;
    Press(frame, ToolId::Start);
    ASSERT_TRUE(Window().IsRunning());
    // Ten speed steps within a measure, none of them asked of the recording.
    for (int step = 0; step < 11; ++step)
        Press(frame, ToolId::Slower);
    EXPECT_EQ(Window().GetRateSteps(), -10);
    EXPECT_EQ(Window().GetFollowSteps(), 0);
    const int rate = Window().GetRate();
    // The position is noted at the change of measure that falls within the next 2500 ms. The
    // slower rate makes the second measure longer than 2000 ms, but it still ends within the
    // second span.
    m_sounds.position = 150;
    m_timer.Advance(2500ms);
    m_sounds.position = 330;
    m_timer.Advance(2500ms);
    EXPECT_EQ(Window().GetRate(), rate) << "a recording that is learnt is not followed";
    EXPECT_TRUE(Window().GetPlayedTable().positioned);
    EXPECT_EQ(Window().GetPlayedTable().steps[1].position, 150);
    EXPECT_EQ(Window().GetPlayedTable().steps[2].position, 330);

    // The window waits for the recording, which plays on; a recording that is followed waits with the window.
    const MeasurePosition held = Window().GetExecMeasure();
    // The pause holds the window alone. The log shows neither pause nor resume, as the recording
    // is the one that sets the time while it is learnt.
    Window().StandbyExecution();
    m_timer.Advance(10s);
    EXPECT_EQ(Window().GetExecMeasure(), held);
    Window().StandbyExecution();
    EXPECT_EQ(m_sounds.log, "take.wav ");
    Window().SetExecMode(PerformingWindow::ExecMode::Following);
    Window().StandbyExecution();
    Window().StandbyExecution();
    EXPECT_EQ(m_sounds.log, "take.wav pause resume" + std::to_string(Window().GetNextMeasure()) + " ");
    Window().SetExecMode(PerformingWindow::ExecMode::Learning);

    Run(Cmd::StopExecution);
    EXPECT_EQ(Window().GetTable().audioFile, "take.wav") << "a reset keeps the recording that is learnt";
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Learning);
}

/// Keeps time without a sound, and at once.
struct SilentMidi : MidiOutput {
    struct Stream : MidiStream {
        void Send(const Midi_struct&) override {}
        void Advance(std::chrono::microseconds) override {}
        void Pause(bool) override {}
    };
    std::unique_ptr<MidiStream> OpenStream() override { return std::make_unique<Stream>(); }
    Provide<MidiOutput> installed{*this};
};

TEST(MidiPerformance, MidiIsComparedWithTheWindowExceptJustAfterAStartAtALaterMeasureAndItsTempoIsThatOfTheBeatValue)
{
    SilentMidi output;
    const Midi_track notes{Midi_struct::Message(0, MidiType::NoteOn, 0, {60, 100}),
                           Midi_struct::Message(480, MidiType::NoteOff, 0, {60, 0})};
    auto owned = std::make_unique<Midi_sequencer>(ScoreSong{Midi_song{{notes}}, {0}});
    Midi_sequencer& sequencer = *owned;
    // The sequencer moves into the sound, and the reference taken before it still reaches it. The
    // test sets its ticks and reads its tempo from there.
    const std::unique_ptr<PerformanceSound> sound = MakeMidiSound(std::move(owned), -1, [](const PlaybackEvent&) {});
    // Beyond the song's one measure: nothing plays, but it has just started at a later measure.
    sound->Resume(2);
    // Stopped right after the resume, so that the player does not change the ticks that are set by
    // hand below.
    sequencer.Stop();
    int time = 2000;
    EXPECT_EQ(sound->TempoAdjust(480, time, 120), 0) << "just started";
    EXPECT_EQ(time, 2000);
    // Microseconds for a quarter: 60,000,000 / 120 = 500,000. With a beat value of 60 it is twice
    // that.
    EXPECT_EQ(sequencer.GetRequestedTempo(), 500'000);
    EXPECT_EQ(sequencer.GetChangeCount(), 1);
    // The ticks played against the 480 of the window's measure, which expects 384 of them by now.
    for (const auto& [played, answer, adjusted] : {std::tuple{600, 1, 1379}, {288, 2, 2500}, {5000, 3, 2000}}) {
        sequencer.SetPlayedTicks(played);
        time = 2000;
        EXPECT_EQ(sound->TempoAdjust(480, time, 60), answer) << played;
        EXPECT_EQ(time, adjusted) << played;
    }
    EXPECT_EQ(sequencer.GetRequestedTempo(), 1'000'000);
    sound->Resume(2);
    sequencer.Stop();
    EXPECT_EQ(sound->TempoAdjust(480, time, 0), 0) << "started again";
    EXPECT_EQ(sequencer.GetRequestedTempo(), 1'000'000) << "a beat value of 0 leaves the tempo as it was";

    // A start at the first measure is compared at once.
    sound->Resume(1);
    sequencer.Stop();
    sequencer.SetPlayedTicks(600);
    EXPECT_EQ(sound->TempoAdjust(480, time, 60), 1) << "started at the first measure";
}

TEST_F(Performing, AChangeOfSpeedShowsTheBeatValueOfTheMarksAtTheNewRateAndAWindowThatKeepsNoneShowsZero)
{
    wxVORozodFrame& frame = Initialised();
    Press(frame, ToolId::Start);
    EXPECT_EQ(CurWindow().GetFollow(), 120);
    Press(frame, ToolId::Faster);
    m_timer.Advance(2000ms);
    ASSERT_EQ(Window().GetExecMeasure(), 3);
    // 120 at rate 30 is 123.6, shown without its fraction. The value kept in the window stays 120,
    // because each new rate has to be applied to that.
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "123") << "the measure started at rate 30";
    EXPECT_EQ(CurWindow().GetFollow(), 120) << "as the marks give it";
    Press(frame, ToolId::Faster);
    // 120 * 1.06 = 127. Scaling the 123 shown before would give 130.
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "127") << "not the 123 scaled once more";
    EXPECT_EQ(frame.GetTools().GetCounterField2().GetValue(), "6");

    struct Case {
        int rate;
        int follow;
        const char* first;
        const char* second;
    };
    // 500 at -15 is 492.5 and shows as 492, and the rate in tens drops its fraction towards zero,
    // -1. 120 at -990 still leaves 1. With no beat value kept the field shows 0, whatever the
    // rate.
    for (const Case& shown : {Case{-15, 500, "492", "-1"}, Case{-990, 120, "1", "-99"}, Case{300, 0, "0", "30"}}) {
        const int change = shown.rate - Window().GetRate();
        // The rate can be moved just by a difference, up or down, so the way from the last row's
        // rate is worked out first.
        change > 0 ? Window().RateUp(change) : Window().RateDown(-change);
        CurWindow().SetFollow(shown.follow);
        ShowRateCounters(CurWindow(), 0);
        EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), shown.first) << shown.rate;
        EXPECT_EQ(frame.GetTools().GetCounterField2().GetValue(), shown.second) << shown.rate;
    }
}

TEST_F(Performing, ALecternKeepsNoBeatValueForTheCounterThatFollowsTheSpeed)
{
    wxVORozodFrame& frame = Open(1);
    Compile();
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    ASSERT_TRUE(Window().StartRun());
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "120") << "its measures show theirs";
    CurWindow().SetFollow(500);
    EXPECT_EQ(CurWindow().GetFollow(), 0);
    ShowRateCounters(CurWindow(), 0);
    EXPECT_EQ(frame.GetTools().GetCounterField1().GetValue(), "0");

    // Nor a speed of its own.
    CurWindow().SetRateSteps(3);
    // An answer of 1 means that the change was not taken, where the master answers 0. A lectern
    // plays at the master's pace and keeps 0 for its rate and its steps.
    EXPECT_EQ(CurWindow().RateUp(30), 1);
    EXPECT_EQ(CurWindow().RateDown(60), 1);
    EXPECT_EQ(CurWindow().GetRate(), 0);
    EXPECT_EQ(CurWindow().GetRateSteps(), 0);
}

TEST_F(Performing, AWindowThatIsNeitherMasterNorLecternTakesNoStepOfAnExecution)
{
    // The base window by itself, made without a score. Its answers are those of a window that
    // takes no part in an execution: values of 0, a refused start and ticks that do nothing.
    KeboWindow plain(nullptr);
    plain.SetRateSteps(3);
    plain.SetFollow(500);
    EXPECT_FALSE(plain.CursorHasRoom());
    EXPECT_FALSE(plain.AtPausePoint());
    EXPECT_FALSE(plain.MeasureBelowCursor());
    EXPECT_FALSE(plain.StartRun());
    EXPECT_EQ(plain.MeasureStep(), 0);
    EXPECT_EQ(plain.OnExecTimer(PerformingWindow::kPause), 1);
    plain.OnTick(0);
    plain.OnPageTick(0);
    EXPECT_EQ(plain.RateUp(10), 1);
    EXPECT_EQ(plain.RateDown(10), 1);
    const std::vector<int> answers{plain.GetSweepLength(), plain.GetSweepWidth(),    plain.GetTicksLeft(),
                                   plain.GetExecMeasure(), plain.GetTurnCountdown(), plain.GetRateSteps(),
                                   plain.GetFollow(),      plain.GetRate()};
    EXPECT_THAT(answers, testing::Each(0));
}

TEST_F(Performing, TheMastersTurnCountdownTurnsThePageAtARunsFirstMeasureAndThenSweeps)
{
    wxVORozodFrame& frame = Initialised();
    auto& master = static_cast<TorviWindow&>(CurWindow());
    EXPECT_EQ(master.GetTurnCountdown(), -1) << "after the compilation";
    Press(frame, ToolId::Start);
    EXPECT_EQ(master.GetTurnCountdown(), 0) << "the first measure is timed at once and turns the page";
    m_timer.Advance(2000ms);
    EXPECT_EQ(master.GetTurnCountdown(), -1);
    // The sweep ends, and the page turns, as soon as the cursor has no room for one more step.
    int sweeps = 0;
    for (int tick = 0; tick < 400; ++tick) {
        // Follows the sweep tick by tick. Whenever a band is there it must have room for one more
        // step, since the tick that finds none turns the page at once and the band starts anew.
        m_timer.Advance(40ms);
        const auto marks = master.GetMarks();
        if (marks.empty() || marks.front().color != kWindowBackColor)
            continue;
        EXPECT_LT(marks.front().x, master.GetDrawArea()->GetWidth() - master.GetSweepLength()) << "at tick " << tick;
        ++sweeps;
    }
    EXPECT_GT(sweeps, 100);
    EXPECT_EQ(master.GetTurnCountdown(), -1);

    Press(frame, ToolId::Stop);
    m_dialogs.measure = 20;
    Press(frame, ToolId::Jump);
    Press(frame, ToolId::Start);
    EXPECT_EQ(master.GetTurnCountdown(), -1) << "a count-in sweeps";
    EXPECT_EQ(master.GetTicksLeft(), 10);
    // The count-in takes ten ticks at nine hundredths of the way to the measure each, so the
    // cursor covers nine tenths of the way and stops short of the note.
    EXPECT_EQ(master.GetSweepLength(), Measure(1, 20).GetPos().x * 9 / 100);

    // On the last page a tick counts the measure on.
    m_timer.Advance(2000ms);
    const int left = master.GetTicksLeft();
    // On the last page there is no next one to uncover, so the page's tick does what the measure's
    // tick does and takes one off.
    master.OnPageTick(0);
    EXPECT_EQ(master.GetTicksLeft(), left - 1);
}

TEST_F(Performing, ALecternsStripsReachAcrossItAndItsCountInStopsOnceTheMeasureLiesBelowTheCursor)
{
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    auto& lectern = static_cast<NkeboWindow&>(CurWindow());
    // A count-in towards the sixth line, with nothing of the next page revealed yet.
    Window().JumpExecution(11);
    ASSERT_TRUE(Window().StartRun());
    // A lectern's cursor moves downwards: its length is the full width of the window and its width
    // is the step. For the master it is the other way round.
    EXPECT_EQ(lectern.GetSweepLength(), lectern.GetDrawArea()->GetWidth());
    EXPECT_FALSE(lectern.MeasureBelowCursor());
    // The count-in's step is nine hundredths of the measure's place across the line, the same as
    // in the master.
    EXPECT_EQ(lectern.GetSweepWidth(), Measure(1, 11).GetPos().x * 9 / 100);
    EXPECT_TRUE(lectern.CursorHasRoom());

    Window().JumpExecution(2);
    ASSERT_TRUE(Window().StartRun());
    EXPECT_TRUE(lectern.MeasureBelowCursor());
    m_timer.Advance(40ms);
    // Measure 2 stands on the first line, which the cursor at the top has not passed, so the
    // count-in has no way to go and its step drops to 0 with the first tick.
    EXPECT_EQ(lectern.GetSweepWidth(), 0) << "the measure on the first line lies below the cursor at once";
    // The strips come down by the cursor's step; the page turns when the step no longer has room.
    // Its band narrows rather than pass the window's bottom edge.
    const int height = lectern.GetDrawArea()->GetHeight();
    for (int tick = 0; tick < 1000 && lectern.CursorHasRoom(); ++tick) {
        m_timer.Advance(40ms);
        for (const ExecMark& mark : lectern.GetMarks())
            EXPECT_TRUE(mark.height == 0 || mark.y + mark.height <= height) << "at tick " << tick;
    }
    EXPECT_FALSE(lectern.CursorHasRoom());
    EXPECT_GE(lectern.GetSweepWidth(), lectern.GetDrawArea()->GetHeight() - lectern.GetMarks().front().y);
}

TEST_F(Performing, AdvancingTheCursorMovesItByItsStepAndLeavesThePageToTheTick)
{
    // Where the band of the sweep stands; -1 for none.
    const auto band = [] {
        const std::vector<ExecMark> marks = CurWindow().GetMarks();
        return marks.empty()                                                           ? -1
               : CurWindow().GetSweepLength() == CurWindow().GetDrawArea()->GetWidth() ? marks.front().y
                                                                                       : marks.front().x;
    };
    Initialised();
    auto& master = static_cast<TorviWindow&>(CurWindow());
    ASSERT_TRUE(master.StartRun());
    m_timer.Advance(3000ms);
    ASSERT_GT(master.GetSweepLength(), 0);
    ASSERT_GT(band(), 0);
    const int width = master.GetDrawArea()->GetWidth();
    // Moves the cursor by hand for as long as one more step fits, each time by exactly the step.
    // No tick comes in between, so the measure cannot change meanwhile.
    for (int x = band(); x + master.GetSweepLength() < width; x += master.GetSweepLength()) {
        master.AdvanceCursor();
        ASSERT_EQ(band(), x + master.GetSweepLength());
    }
    EXPECT_FALSE(master.CursorHasRoom());
    const MeasurePosition measure = master.GetExecMeasure();
    // One call too many, with no room left. The band may stay at the edge, but the page does not
    // turn and the measure does not count on, as both belong to the tick.
    master.AdvanceCursor();
    EXPECT_GT(band(), 0) << "the page is left to the tick";
    EXPECT_EQ(master.GetExecMeasure(), measure);

    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    auto& lectern = static_cast<NkeboWindow&>(CurWindow());
    ASSERT_TRUE(lectern.StartRun());
    m_timer.Advance(9000ms);
    const int step = lectern.GetSweepWidth();
    ASSERT_GT(step, 0);
    ASSERT_GT(band(), 0);
    const int y = band();
    lectern.AdvanceCursor();
    EXPECT_EQ(band(), y + step);
}

TEST_F(Performing, TheEndOfASweepTurnsNoPageWhileNothingRuns)
{
    for (const int part : {0, 1}) {
        Open(part);
        Compile();
        ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
        const MeasurePosition first = CurPartitura().range->first;
        // Called with a performance loaded but no run started. Neither the page nor, in a lectern,
        // the position among the marked pages may move.
        CurWindow().EndOfSweep();
        EXPECT_FALSE(Window().IsRunning()) << part;
        EXPECT_EQ(CurPartitura().range->first, first) << part;
        if (part == 1) {
            EXPECT_EQ(static_cast<NkeboWindow&>(CurWindow()).GetPagePosition(), 0) << "no page was turned to";
        }
    }
}

/// A lectern answers the window's plain execution operations while its run goes on; the master answers by its run.
TEST_F(Performing, ALecternLeavesTheMastersExecutionAnswersToTheMaster)
{
    ASSERT_TRUE(OpenLecternOfTwoMeasureLines());
    // Held as the base type, so the calls below are those that any window answers. For a lectern
    // they give 0 or do nothing while its own window has ticks to go.
    KeboWindow& lectern = CurWindow();
    ASSERT_TRUE(Window().StartRun());
    m_timer.Advance(100ms);
    ASSERT_EQ(Window().GetNextMeasure(), 2);
    ASSERT_GT(Window().GetTicksToGo(), 0);
    EXPECT_EQ(lectern.GetExecMeasure(), 0);
    EXPECT_EQ(lectern.GetTicksLeft(), 0);
    lectern.JumpToMeasure(5);
    lectern.StopExec();
    EXPECT_TRUE(lectern.IsRunning());
    EXPECT_EQ(Window().GetNextMeasure(), 2);
    // The command takes another way than the call before it, through the window's own stop, and
    // that one does end the run.
    m_execution.ControlExecution({Cmd::StopExecution});
    EXPECT_FALSE(lectern.IsRunning()) << "its window's stop command still stops it";

    Open();
    Compile();
    ASSERT_TRUE(Window().LoadPerformance(Window().GetTable()));
    KeboWindow& master = CurWindow();
    master.JumpToMeasure(9);
    EXPECT_EQ(master.GetExecMeasure(), 9);
    ASSERT_TRUE(master.StartRun());
    m_timer.Advance(100ms);
    // The master gives the same number by the base type's name and by its own.
    EXPECT_EQ(master.GetTicksLeft(), Window().GetTicksToGo());
    EXPECT_GT(master.GetTicksLeft(), 0);
    master.StopExec();
    EXPECT_FALSE(master.IsRunning());
}

/// The timer fires once into the window in execution, as the current view drawing into that window's image, and
/// calls nothing while no window is in execution; either way it is stopped after.
TEST_F(Performing, TheOneShotTimerDrawsOnlyIntoTheWindowInExecution)
{
    wxVORozodFrame& executing = Open();
    wxVORozodFrame& other = Open(1);
    ASSERT_EQ(Views().GetCurrentFrame(), &other);
    struct Call {
        Canvas* drawing = nullptr;
        ScrObject* window = nullptr;
        int view = -1;
    };
    std::vector<Call> calls;
    wxVeltaTimer timer([&](Canvas& context) {
        calls.push_back({CurView().CurCanvas.Get(), CurView().CurScrObject.Get(), CurView().CurViewIndex});
        EXPECT_EQ(&context, CurView().CurCanvas.Get());
    });
    // A minute is far longer than the test takes, so the timer cannot fire by itself. Notify
    // stands for the moment at which it would.
    timer.StartOnce(60'000);
    timer.Notify();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(timer.IsRunning());

    Views().SetExecFrame(&executing);
    Canvas elsewhere{10, 10};
    // Leaves the drawing pointed at another image. The callback must find the image of the window
    // in execution all the same, so the timer has to set it before the call.
    CurView().CurCanvas = &elsewhere;
    timer.SetCallback([&](Canvas& context) {
        calls.push_back({&context, CurView().CurScrObject.Get(), CurView().CurViewIndex});
        EXPECT_EQ(&context, CurView().CurCanvas.Get());
    });
    timer.StartOnce(60'000);
    timer.Notify();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].drawing, &executing.GetClientImage());
    EXPECT_EQ(calls[0].window, executing.GetCanvas().GetWindow());
    EXPECT_EQ(calls[0].view, executing.GetCanvas().GetView().CurViewIndex);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(Views().GetCurrentFrame(), &executing) << "the window in execution is the active one";
    EXPECT_EQ(CurView().CurScrObject.Get(), executing.GetCanvas().GetWindow());
    EXPECT_EQ(CurView().CurCanvas.Get(), &executing.GetClientImage());
    // The frame was put into execution by hand, without a run, and is taken out by hand too,
    // before the windows are closed.
    Views().SetExecFrame(nullptr);
}

TEST_F(Performing, AWindowFollowingARecordingMakesUpTheWholeDriftAtAThirdOfAStepForEachPosition)
{
    SongPackage song;
    FollowingARecording(song);
    ExecTable table = Window().GetTable();
    for (int step = 1; step < table.GetExecCount(); ++step)
        table.steps[step].position = 1000 * step;
    struct Case {
        int position;  ///< where the recording stands when measure 2 is due at 1000
        int rate;
    };
    // Measure 2 is due at 1000. At 2200 the lead is 1200, a third of it is 400 steps and the rate
    // 4000; at 730 the lag of 270 gives 90 steps down, -900. A drift of 2 is less than one step.
    // The lag of 500 would give -1660 and leaves the rate at 0.
    for (const Case drift : {Case{2200, 4000}, Case{730, -900}, Case{1002, 0}, Case{500, 0}}) {
        ASSERT_TRUE(Window().LoadPerformance(table));
        ASSERT_TRUE(Window().StartRun());
        m_sounds.position = drift.position;
        m_timer.Advance(2000ms);
        ASSERT_EQ(Window().GetExecMeasure(), 3);
        EXPECT_EQ(Window().GetRate(), drift.rate) << drift.position << ": a rate of -1000 or below is refused";
        // Resets the run and the rate before the next row, because a rate left by one row would
        // lengthen or shorten the measures of the next.
        Window().ResetExecution();
        Window().SetRate(0);
        m_sounds.position.reset();
    }
}

TEST_F(Performing, ARecordingRunFromTheFirstMeasureStartsAtItsBeginningAndAScoreWithoutMidiDoesNotRun)
{
    SongPackage song;
    FollowingStepsAHundredApart(song);
    ExecTable table = Window().GetTable();
    // A position on step 0 that a run from the first measure has to pass over: the recording
    // starts at 0, not at 57.
    table.steps[0].position = 57;
    ASSERT_TRUE(Window().LoadPerformance(table));
    ASSERT_EQ(Window().GetExecMeasure(), 1);
    ASSERT_TRUE(Window().RunExecution(1, 0));
    EXPECT_EQ(m_sounds.starts.back(), 0);
    Window().ResetExecution();

    // Without a recording, a score that gives no MIDI does not run and stays in its mode.
    table.audioFile = ExecTable::kNoAudio;
    ASSERT_TRUE(Window().LoadPerformance(table));
    // The fake now gives no sound for MIDI, so the run is refused, and the mode must not have
    // changed to MIDI on the way.
    m_sounds.midiConverts = false;
    EXPECT_FALSE(Window().RunExecution(1, 0));
    EXPECT_EQ(Window().GetExecMode(), PerformingWindow::ExecMode::Following);
    EXPECT_FALSE(Window().IsRunning());
}

}  // namespace
}  // namespace partora
