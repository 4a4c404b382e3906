#include "editor/lectern/performing_window.h"

#include "base/prompts.h"
#include "base/text.h"
#include "editor/commands/execution_commands.h"
#include "editor/lectern/exec_timer.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

#include <algorithm>
#include <optional>

#include <cairo.h>

namespace partora {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 40ms;
constexpr int kCountInTicks = 10;
constexpr int kPauseTicks = 5;  ///< before the end of the measure
constexpr int kUnitRate = 1000;
constexpr double kRoundingSlack = 1e-3;  ///< a beat value of 120 computed as 119.9999 is 120
/// Only what the floating point loses: a measure of a whole number of milliseconds may give 14.999 beats a minute.
constexpr double kFloatSlack = 1e-9;
constexpr int kMidiRateStep = 30;
constexpr int kRateStep = 10;
/// Speed steps within one measure, either way, while a recording is followed, and otherwise.
constexpr int kRecordingTolerance = 5;
constexpr int kTolerance = 10;

ExecTimer& Timer()
{
    return Use<ExecTimer>();
}

const Spartito& GetFirstPart()
{
    return *CurPartitura().parts.GetFirst();
}

}  // namespace

const Spartito& PerformingWindow::GetReferencePart() const
{
    return GetFirstPart();
}

void PerformingWindow::StartExec()
{
    if (!HasScore())
        return;
    // Every part numbers its lines from 1 again, so that a second run gives the same numbers.
    for (Spartito& part : CurPartitura().parts)
        part.SetNextLineNumber(1);
    SetExecState(1);
    if (!IsFormatted())
        FormatPages();
    SetExecState(5);
    m_table = {};
    m_performanceAudio = m_table.audioFile;
    m_table.AllocExecTable(GetMeasureCount() + 1);
    TimeMeasuresAgain();
    CurSession().compileState = ScoreSession::CompileState::Compiled;
}

void PerformingWindow::FormatPages()
{
    Progress progress("Formatting...", "Page 1", GetMeasureCount());
    m_pageStarts.clear();
    m_boxes.clear();
    // The box follows the measures as far as each page found reaches.
    const auto reached = [] { return std::max(CurPartitura().range->end - 1, 1); };
    GetScore().GotoTop();
    RecordPage();
    progress.Update(reached());
    while (GetScore().PageForward()) {
        RecordPage();
        progress.Update(reached(), Format("Page %zu", m_pageStarts.size()));
    }
    GetScore().GotoTop();
    MarkFormatted();
}

void PerformingWindow::RecordPage()
{
    const ViewRange& range = *CurPartitura().range;
    m_boxes.resize(std::max(range.end - 1, 1), {m_pageStarts.size()});
    for (const Spartito* part : CurPartitura().GetViewedParts()) {
        for (const System& system : part->Systems()) {
            const int bottom = GetDrawArea()->FlipY(part->GetStavesRect(system).bottom - system.staffDistance);
            for (const Battuta* measure : system.GetMeasures()) {
                if (const auto index = static_cast<std::size_t>(measure->Position() - 1); index < m_boxes.size())
                    m_boxes[index] = {m_pageStarts.size(), measure->GetPos().x, measure->GetVU2Rgt(), bottom,
                                      measure->GetHeight()};
            }
        }
    }
    m_pageStarts.push_back(range.first);
}

const PerformingWindow::MeasureBox& PerformingWindow::BoxOf(MeasurePosition measure) const
{
    // Before the pages are found, every measure counts as on the first page.
    static const MeasureBox kUnformatted;
    if (m_boxes.empty())
        return kUnformatted;
    return m_boxes[std::clamp(measure, 1, CountBoxes()) - 1];
}

bool PerformingWindow::LoadPerformance(ExecTable table)
{
    if (std::ssize(table.steps) != GetMeasureCount() + 1) {
        RefusePerformance();
        return false;
    }
    m_table = std::move(table);
    m_performanceAudio = m_table.audioFile;
    JumpExecution(1);
    return true;
}

void PerformingWindow::JumpExecution(MeasurePosition measure)
{
    HaltExecution();
    // The performance is read again, with the recording that a reset took from it.
    m_table.audioFile = m_performanceAudio;
    m_execMeasure = measure;
    m_rate = 0;
    m_page = BoxOf(measure).page;
    ResetCursor();
    PositionAt(m_pageStarts.empty() ? 1 : m_pageStarts[m_page]);
    CurSession().compileState = ScoreSession::CompileState::Positioned;
    SetExecState(0);
}

void PerformingWindow::PositionAt(MeasurePosition measure)
{
    m_execMode = true;
    m_running = false;
    m_turnBack = false;
    if (measure >= 0 && HasScore()) {
        CurSession().execState == 1 ? GetScore().ShowMeasure(measure) : GetScore().GotoMeasure(measure);
        // A score without parts has no end to come to.
        m_atEnd = CurPartitura().parts.GetFirst() && CurPartitura().range->end > GetReferencePart().GetNumBattute();
    }
    Draw();
}

bool PerformingWindow::PositionAtPage(int page)
{
    m_execMode = true;
    m_running = false;
    m_turnBack = false;
    ImageScore* image = GetImageScore();
    if (!image)
        return true;
    image->GoToPage(page);
    image->Draw();
    return image->IsLastPage();
}

bool PerformingWindow::LoadImagePerformance(const Path& path)
{
    m_execMeasure = 1;
    m_page = 0;
    ResetCursor();
    return GetImageScore() && GetImageScore()->CheckPerformance(path);
}

int PerformingWindow::StartExecution()
{
    m_running = true;
    m_sweeping = false;
    ResumeTick();
    return 0;
}

void PerformingWindow::ClearExecFlags()
{
    m_execMode = false;
    m_running = false;
}

void PerformingWindow::ResetCursor()
{
    m_sweeping = false;
    m_revealed = {};
}

bool PerformingWindow::FitsWindow() const
{
    const std::vector<Spartito*> parts = CurPartitura().GetViewedParts();
    return GetImageScore() || parts.empty() || std::ranges::all_of(parts.front()->Systems(), [&](const System& system) {
               return system.origin.x + system.length <= GetWidth();
           });
}

bool PerformingWindow::RunExecution(MeasurePosition first, MeasurePosition last)
{
    // Until its pages are found, the window has no page to run through.
    if (m_pageStarts.empty() || !HasScore())
        return false;
    if (!FitsWindow()) {
        ClearExecFlags();
        ClearFormatted();
        CurSession().compileState = std::min(CurSession().compileState, ScoreSession::CompileState::Compiled);
        Clear();
        InfoBox("Window is too narrow, please enlarge it and initialize again");
        return false;
    }
    if (first >= 2)
        m_execMeasure = std::min(first, GetMeasureCount());
    m_followSteps = 0;
    m_tolerance = m_mode == ExecMode::Following ? kRecordingTolerance : kTolerance;
    PerformanceSounds& sounds = Use<PerformanceSounds>();
    if (!FollowsRecording()) {
        m_sound = sounds.StartMidiPlayback(m_execMeasure, last, CurFrame().MakePlaybackListener());
        if (m_sound)
            m_mode = ExecMode::Midi;
    } else if (const Package* package = Views().GetPackage()) {
        const int end = last >= 1 && last >= m_execMeasure ? m_table.At(last).position : -1;
        // The first measure starts with the recording, whatever a table may hold for the step before it.
        const int start = m_execMeasure > 1 ? m_table.At(m_execMeasure - 1).position : 0;
        m_sound = sounds.StartRecording(*package, m_table.audioFile, start, end);
    }
    if (!m_sound)
        return false;

    m_played = m_table;
    m_execMode = true;
    m_running = true;
    m_paused = false;
    m_soundRestarted = true;
    m_cursorColor = kForeColor;
    m_current = 0;
    m_page = BoxOf(m_execMeasure).page;
    ResetCursor();
    m_firstSweep = m_execMeasure != m_pageStarts[m_page];
    m_sweeping = true;
    DrawPages();
    StartExecClock();
    m_clockMeasure = 0;
    m_measureLength = {};
    m_lastExecTick.reset();
    BeginTiming();
    if (m_execMeasure == m_pageStarts[m_page])
        MeasureStep();
    else
        StartTicks(kCountInTicks * kTick, m_execMeasure, true);
    return true;
}

void PerformingWindow::HaltExecution()
{
    m_sound.reset();
    const bool running = m_running;
    ClearExecFlags();
    if (!running)
        return;
    Timer().Stop();
    SetExecState(5);
    CurSession().compileState = std::min(CurSession().compileState, ScoreSession::CompileState::Initialised);
    if (GetImageScore())
        return;
    // The layout is that of the hidden page; the user is left with the one that was being read.
    CurPartitura().range.slots[GetViewSlot()].first = m_pageStarts[m_current ? BoxOf(m_current).page : m_page];
    Views().RefreshSlot(GetViewSlot());
}

void PerformingWindow::ResetExecution()
{
    // Stopped, a run that was positioned is to be initialised again or jumped into; a score not yet initialised
    // stays as it was.
    if (m_execMode)
        CurSession().compileState = std::min(CurSession().compileState, ScoreSession::CompileState::Initialised);
    HaltExecution();
    if (m_mode == ExecMode::Midi)
        m_mode = ExecMode::Following;
    if (m_mode != ExecMode::Learning)
        m_table.audioFile = ExecTable::kNoAudio;
}

void PerformingWindow::StandbyExecution()
{
    if (!m_running)
        return;
    if (PlaysMidi())
        return PauseMidi();
    // While a recording is learnt, the window is held until the recording has caught up with it.
    m_holdsSound = m_mode != ExecMode::Learning;
    OnExecTimer(m_paused ? kResume : kPause);
    m_holdsSound = true;
}

void PerformingWindow::PauseMidi()
{
    if (m_running && PlaysMidi())
        OnExecTimer(m_paused ? kResume : kPause);
}

int PerformingWindow::OnExecTimer(int argument)
{
    if (!m_running || !m_sound || (argument == kPause) == m_paused)
        return 1;
    m_paused = argument == kPause;
    if (m_paused) {
        if (m_holdsSound)
            m_sound->Pause();
        return 1;
    }
    if (m_holdsSound)
        m_sound->Resume(m_execMeasure);
    m_soundRestarted = true;
    // MIDI starts again with the next measure, which is then due at once.
    if (!FollowsRecording())
        m_ticksLeft = 1;
    ReadExecClock();
    m_clockMeasure =
        m_clockNow - static_cast<int>((m_measureLength * (m_ticksTotal - m_ticksLeft) / m_ticksTotal).count());
    m_clockTarget = m_clockNow;
    ArmTick();
    return 1;
}

void PerformingWindow::SetTimeExec(MeasurePosition measure)
{
    m_table.SetTimeExec(GetFirstPart(), measure);
}

void PerformingWindow::TimeMeasuresAgain()
{
    for (MeasurePosition measure = 1; measure <= GetMeasureCount(); ++measure)
        SetTimeExec(measure);
}

void PerformingWindow::MarkExecTime(int step, int value)
{
    if (step < 0 || step >= m_played.GetExecCount())
        return;
    ReadExecClock();
    const int marked = step < 2 ? step : step - 1;
    if (step < 2)
        m_played.steps[step].time = value;
    else if (m_lastExecTick)
        m_played.steps[marked].time = m_clockNow - *m_lastExecTick;
    m_lastExecTick = m_clockNow;
    if (m_mode != ExecMode::Learning || !m_sound)
        return;
    if (const std::optional<int> position = m_sound->GetPosition()) {
        m_played.positioned = true;
        m_played.steps[marked].position = *position;
    }
}

void PerformingWindow::StartExecClock()
{
    m_clockStart = Timer().Now();
    m_clockNow = 0;
    m_clockTarget = 0;
}

void PerformingWindow::ReadExecClock()
{
    m_clockNow = static_cast<int>((Timer().Now() - m_clockStart).count());
}

void PerformingWindow::ChangeRate(int step)
{
    if (!m_running)
        return;
    // MIDI takes its tempo from the window at the next measure; the counters show it then.
    if (!FollowsRecording()) {
        step > 0 ? RateUp(kMidiRateStep) : RateDown(kMidiRateStep);
        return;
    }
    if (GetRateSteps() * step >= m_tolerance)
        return;
    // The window keeps its own pace even when the recording cannot change its speed any further.
    if (m_mode == ExecMode::Following && m_sound->ChangeSpeed(step))
        m_followSteps -= step;
    step > 0 ? RateUp(1) : RateDown(1);
    SetRateSteps(GetRateSteps() + step);
}

int PerformingWindow::RateUp(int n)
{
    // However far a recording runs ahead, the rate stays a number that the measure times can be divided by.
    const std::int64_t rate = m_rate + std::int64_t{n} * (PlaysMidi() ? 1 : kRateStep);
    m_rate = static_cast<int>(std::min<std::int64_t>(rate, INT_MAX - kUnitRate));
    return 0;
}

int PerformingWindow::RateDown(int n)
{
    if (const std::int64_t rate = m_rate - std::int64_t{n} * (PlaysMidi() ? 1 : kRateStep); rate > -kUnitRate)
        m_rate = static_cast<int>(rate);
    return 0;
}

int PerformingWindow::MeasureStep()
{
    const Battuta* measure = GetReferencePart().GetMeasures().At(m_execMeasure);
    const int stored = m_table.At(m_execMeasure).time;
    if (!measure || stored < 1) {
        // The last notes ring on until the user stops or starts again, and the performance stays the one accepted.
        std::unique_ptr<PerformanceSound> sound = std::move(m_sound);
        const int state = CurSession().execState;
        HaltExecution();
        CurSession().execState = state;
        m_sound = std::move(sound);
        FinishRun();
        return measure ? stored : -1;
    }

    const auto nominal = [&] {
        return std::max<std::int64_t>(1, std::int64_t{stored} * kUnitRate / (kUnitRate + m_rate));
    };
    FollowSound(static_cast<int>(std::min(nominal() * 250.0 / measure->GetDuration(), 16e6)));
    const int lead = CompareWithSound();
    const auto scale = [&] { return std::max<std::int64_t>(1, nominal() * kUnitRate / (kUnitRate + lead)); };
    const auto mark = FindMetronome(GetReferencePart(), m_execMeasure);
    const double beatsPerMinute = 60'000.0 * measure->GetDuration() / (mark ? mark->GetBeatDuration() : 0.25);
    m_beatValue = beatsPerMinute / stored;
    // As long as the measure lasts in whole milliseconds at this rate.
    m_shownBeatValue = static_cast<int>(std::min(beatsPerMinute / static_cast<double>(nominal()) + kFloatSlack, 1e9));
    SetRateSteps(0);
    ShowCounters();
    // At rate 0, so that a change of speed within the measure shows it scaled by the new rate alone.
    SetFollow(static_cast<int>(std::min(m_beatValue + kRoundingSlack, 1e9)));

    m_firstSweep = false;
    m_current = m_execMeasure++;
    MarkExecTime(m_current, static_cast<int>(std::min<std::int64_t>(scale(), INT_MAX)));
    // A measure beyond the page that is being revealed ends the sweep.
    while (BoxOf(m_current).page > m_page + 1) {
        m_sweeping = false;
        if (!PageStep())
            break;
    }
    const std::int64_t time = scale();
    StartTicks(std::chrono::milliseconds(time), m_current, false);
    return static_cast<int>(std::min<std::int64_t>(time, INT_MAX));
}

int PerformingWindow::CompareWithSound()
{
    // MIDI plays each measure at the tempo of its time, so what it has gained is made up within the next measure.
    constexpr int kMostLead = kUnitRate / 2;
    if (FollowsRecording() || std::exchange(m_soundRestarted, false) || m_current == 0)
        return 0;
    return std::clamp(m_sound->GetLead(m_current).value_or(0), -kMostLead, kMostLead);
}

void PerformingWindow::FollowSound(int microsecondsPerQuarter)
{
    constexpr int kSlack = 2;
    m_sound->SetTempo(microsecondsPerQuarter);
    if (m_mode == ExecMode::Learning)
        return;
    const std::optional<int> position = m_sound->GetPosition();
    const int expected = m_table.At(m_execMeasure - 1).position;
    if (!position || expected <= 0 || std::abs(*position - expected) <= kSlack)
        return;
    // Through the window's own steps, a third of a step for each position of drift: a lectern keeps its pace.
    const std::int64_t lead = std::int64_t{*position} - expected;
    const int steps = static_cast<int>(std::min<std::int64_t>(std::abs(lead) / 3, INT_MAX / kRateStep));
    lead > 0 ? RateUp(steps) : RateDown(steps);
}

/// However many ticks there are, together they last `length`.
void PerformingWindow::StartTicks(std::chrono::milliseconds length, MeasurePosition measure, bool countIn)
{
    m_clockMeasure += static_cast<int>(std::exchange(m_measureLength, length).count());
    m_ticksLeft = static_cast<int>(std::clamp<std::int64_t>(length / kTick, 1, INT_MAX));
    AimCursor(measure, countIn);
    m_ticksTotal = m_ticksLeft;
    ArmTick();
}

void PerformingWindow::ArmTick()
{
    if (!m_execMode)
        return;
    constexpr int kShortestDelay = 10;
    const auto sinceMeasure = m_measureLength * (m_ticksTotal - m_ticksLeft + 1) / m_ticksTotal;
    ReadExecClock();
    ShiftExecTime(m_clockMeasure + static_cast<int>(sinceMeasure.count()) - m_clockTarget);
    const auto delay = std::chrono::milliseconds(std::max(ClockLag(), kShortestDelay));
    void (*const tick)(int) = TicksByPageTick() ? ExecPageTick : ExecTick;
    Timer().StartTimer(delay, [tick](Canvas&) { tick(0); });
}

void PerformingWindow::ArmTickAfter(std::chrono::milliseconds delay)
{
    if (m_execMode)
        Timer().StartTimer(delay, [](Canvas&) { ExecTick(0); });
}

void PerformingWindow::RunThroughPages()
{
    PositionAt(0);
    m_page = 0;
    m_atEnd = !HasNextPage();
    m_current = 0;
    m_firstSweep = false;
    m_running = true;
    m_sweeping = false;
    ResumeTick();
}

void PerformingWindow::EndRunThroughPages()
{
    m_page = 0;
    HaltExecution();
}

namespace {

/// The lectern of a scanned part times its pages itself.
bool TicksAnImage()
{
    return !CurView().SymbolicView && CurView().PartWindowActive();
}

}  // namespace

void ExecTick(int argument)
{
    if (auto* window = dynamic_cast<KeboWindow*>(CurView().CurScrObject.Get()))
        TicksAnImage() ? window->OnImageTick(argument) : window->OnTick(argument);
}

void ExecPageTick(int argument)
{
    if (auto* window = dynamic_cast<KeboWindow*>(CurView().CurScrObject.Get()))
        TicksAnImage() ? window->OnImageTick(argument) : window->OnPageTick(argument);
}

int SpreadOverTicks(int distance, int& ticks)
{
    if (distance > 0) {
        while (ticks > 1 && distance / ticks < 1)
            ticks /= 2;
    }
    ticks = std::max(ticks, 1);
    return std::max(distance, 0) / ticks;
}

bool PerformingWindow::AtPausePoint() const
{
    return m_ticksLeft <= kPauseTicks;
}

void PerformingWindow::OnTick(int /*argument*/)
{
    if (m_paused && AtPausePoint())
        return;
    MoveCursorOnTick();
    DrawCursor(kForeColor);
    PageCountdown();
}

void PerformingWindow::DrawCursor(Color colour)
{
    m_cursorColor = colour;
    CurFrame().GetCanvas().Refresh(false);
}

void PerformingWindow::PageCountdown()
{
    if (IsExecIdle())
        CountTick();
    else
        ArmTick();
}

void PerformingWindow::CountTick()
{
    if (--m_ticksLeft > 0)
        ArmTick();
    else
        MeasureStep();
}

void PerformingWindow::ShowCounters() const
{
    ShowExecCounters(m_shownBeatValue, m_rate / 10, m_followSteps);
}

void PerformingWindow::DrawPages()
{
    if (!HasScore())
        return;
    GetScore().GotoMeasure(m_pageStarts[m_page]);
    if (HasNextPage()) {
        ViewState hidden = CurView();
        hidden.CurCanvas = &m_nextPage;
        const ViewGuard view(hidden);
        GetScore().GotoMeasure(m_pageStarts[m_page + 1]);
    }
    Reveal(std::exchange(m_revealed, {}));
}

void PerformingWindow::ShowPage()
{
    if (ImageScore* image = GetImageScore())
        image->Draw();
    else if (m_running)
        DrawPages();
    else if (HasScore())
        GetScore().GotoMeasure(m_pageStarts[m_page]);
}

void PerformingWindow::Reveal(GPoint corner)
{
    const GPoint before = std::exchange(m_revealed, corner);
    if (!HasNextPage())
        return;
    cairo_t* context = GetDrawArea()->Edit();
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, m_nextPage.Show(), 0, 0);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(context, 0, 0, corner.x, corner.y);
    cairo_rectangle(context, 0, 0, std::min(before.x, corner.x), std::min(before.y, corner.y));
    cairo_fill(context);
}

bool PerformingWindow::PageStep()
{
    if (!HasNextPage())
        return m_firstSweep;
    if (m_sweeping)
        return true;
    ++m_page;
    ResumeTick();
    m_atEnd = !HasNextPage();
    return true;
}

void PerformingWindow::ResumeTick()
{
    ResetCursor();
    ShowPage();
    m_sweeping = m_running;
}

void PerformingWindow::BeginRun()
{
    m_running = true;
    m_sweeping = false;
    if (!PageStep())
        EndRun();
}

void PerformingWindow::NextPage()
{
    if (!m_execMode || GetImageScore())
        return KeboWindow::NextPage();
    m_turnBack = false;
    PageStep();
}

void PerformingWindow::PrevPage()
{
    if (!m_execMode || GetImageScore())
        return KeboWindow::PrevPage();
    if (!m_sweeping && m_page > 0) {
        m_turnBack = true;
        --m_page;
        ResetCursor();
        ShowPage();
        m_atEnd = false;
    }
}

void PerformingWindow::Draw()
{
    if (!m_running || GetImageScore())
        return KeboWindow::Draw();
    if (NeedsLayout())
        Layout();
    else
        DrawAnew();
    DrawPages();
}

bool PerformingWindow::Shows(const Battuta* measure) const
{
    if (!m_running || !measure || GetImageScore())
        return KeboWindow::Shows(measure);
    const MeasureBox& box = BoxOf(measure->Position());
    const bool covered = box.x + box.width / 2 < m_revealed.x && box.bottom <= m_revealed.y;
    return box.page == (covered && HasNextPage() ? m_page + 1 : m_page) &&
           std::ranges::count(CurPartitura().GetViewedParts(), measure->GetSpartito()) > 0;
}

}  // namespace partora
