/*
 * Times an image score and runs it. Initialising fills m_steps, the list of timed measures, from a
 * stored performance, a file or the metronome; a run then walks m_step through it. Tick drives the
 * walk from the execution timer, tells the follower which measure sounds and hands it ticks for
 * its paging. With a recording, the position of the sound decides when a step is over; without
 * one, the milliseconds gathered in m_millisIntoStep do. RunExecution needs the phase Initialised
 * and uses up m_ready, so the next run needs a new initialisation or a jump.
 */
#include "media/image_score/image_performance.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "editor/commands/execution_commands.h"
#include "editor/commands/symbol_commands.h"
#include "editor/commands/tool.h"
#include "editor/editor_dialogs.h"
#include "editor/lectern/exec_table.h"
#include "editor/lectern/exec_timer.h"
#include "editor/lectern/kebo_window.h"
#include "editor/views/view_manager.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "package/slide_show.h"

namespace partora {
namespace {

constexpr std::chrono::milliseconds kTick{40};
constexpr int kWidestRate = 50;

}  // namespace

bool ImagePerformance::InitLecterns()
{
    Stop();
    KeboMenu::ShowPrompt(" Initialization of lecterns");
    CurWindow().ShowLockedMode();
    m_step = 0;
    m_ratePercent = 0;
    CurWindow().SetRate(0);
    // The phase becomes Initialised even when this fails; m_ready alone tells RunExecution whether
    // there is something to run, and without it the execution goes back to editing.
    if ((m_ready = ChooseSteps() && !m_steps.empty()))
        m_follower.Mark(m_steps.front().measure);
    Execution().SetPhase(ExecPhase::Initialised);
    ShowExecCounters(0, 0, 0);
    return m_ready;
}

bool ImagePerformance::CheckPerformance(const Path& path)
{
    Stop();
    m_step = 0;
    m_ratePercent = 0;
    // Cleared before the file is read, so that a failure below leaves no earlier initialisation
    // ready to run.
    m_ready = false;
    const std::optional<std::string> file = ReadFile(path);
    if (!file) {
        ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "ReadETT");
        return false;
    }
    const std::string audio = SyncHeader::Parse(*file).audioFile;
    m_audioFile = audio == ExecTable::kNoAudio ? "" : audio;
    m_steps = ReadTimedMeasures(*file);
    if (m_steps.empty()) {
        InfoBoxTitled("Wrong ETT! Initialization failed.", "Attention");
        return false;
    }
    m_ready = true;
    Execution().SetPhase(ExecPhase::Initialised);
    m_follower.Mark(m_steps.front().measure);
    return true;
}

bool ImagePerformance::ChooseSteps()
{
    if (!m_score.GetPackage())
        return false;
    // The answer has two levels: no value ends the initialisation, a null pointer means the
    // metronome, and any other pointer is the stored performance. The exchange empties the preset
    // name, so it serves one choice only.
    const std::optional<const ExecKF*> chosen =
        Use<EditorDialogs>().ChoosePerformance("Metronomic Indication", "", std::exchange(m_performanceName, {}));
    if (!chosen)
        return false;
    if (!*chosen)
        return TimeByMetronome();
    const ExecKF& performance = **chosen;
    m_audioFile = performance.GetAudioFile() == ExecTable::kNoAudio ? "" : performance.GetAudioFile();
    m_steps =
        ReadTimedMeasures(performance.GetOwner().ReadComponentFile(performance, performance.secondText).value_or(""));
    return true;
}

bool ImagePerformance::TimeByMetronome()
{
    KeboMenu::Metronome();
    if (!m_metronome || !m_metronome->IsValid())
        return false;
    StepsByMetronome();
    // The steps in memory are enough for a run, so the result is true even when the user refuses
    // to overwrite the file.
    WritePerformance();
    InfoBox("End of initialization.");
    return true;
}

void ImagePerformance::StepsByMetronome()
{
    m_audioFile.clear();
    m_steps.clear();
    for (const ImageMeasure& measure : m_score.GetMeasures()) {
        // The length of a whole note times the meter: with 2000 ms for a whole note, a 3/4 measure
        // takes 2000 * 3 / 4 = 1500 ms. The cap of 1e9 comes before the cast, so that the value
        // fits an int.
        const double millis = 1.0 * m_metronome->GetWholeMillis() * measure.numerator / measure.denominator;
        m_steps.push_back({measure.number, static_cast<int>(std::min(millis, 1e9))});
    }
}

bool ImagePerformance::EndPaging()
{
    m_pagingEnded = true;
    if (m_metronome && m_metronome->IsValid())
        StepsByMetronome();
    return WritePerformance();
}

bool ImagePerformance::WritePerformance()
{
    Package* package = m_score.GetPackage();
    if (!package || m_steps.empty()) {
        ReportError(ErrorArea::General, "EC_NO_VETTORE_ETT", "Partitura", "SaveETT");
        return false;
    }
    const std::string audio = m_audioFile.empty() ? ExecTable::kNoAudio : m_audioFile;
    // The count includes the "0 0 0" line: three measures give 4.
    std::string text = Format("SYNC img \"%s\" %zu\n0 0 0 \n", audio, m_steps.size() + 1);
    for (const TimedMeasure& step : m_steps)
        text += Format("%d %d %d %s\n", step.measure, step.millis, step.end, step.anchored ? "F" : "C");
    // What it wrote before times the pages alone; any other file of that name is the user's.
    const std::string file = m_score.GetPerformanceFile();
    const auto* stored = dynamic_cast<const ExecKF*>(package->FindUserOfFile(file));
    const bool own = !stored || (!stored->IsSlideShow() && stored->scoreKind == SyncedScore::Image &&
                                 stored->GetAudioFile() == audio);
    if (!own && !AskYesNo("Overwrite " + file + "?", "Save ETT", Icon::Question))
        return false;
    return package->StorePerformance(file, text) != nullptr;
}

void ImagePerformance::RunExecution()
{
    if (Execution().GetPhase() != ExecPhase::Initialised)
        return InfoBox("Operation not allowed, please initialize first");
    // Without times of its own to run by, the execution goes back to editing.
    if (!std::exchange(m_ready, false) || !m_score.GetPackage())
        return Execution().SetPhase(ExecPhase::Editing);
    // The sound starts where the step before ends: after a jump to m_step 3, at m_steps[2].end.
    if (!m_audioFile.empty()) {
        m_sound = Use<PerformanceSounds>().StartRecording(*m_score.GetPackage(), m_audioFile,
                                                          m_step == 0 ? 0 : m_steps[m_step - 1].end, -1);
        if (!m_sound)
            return;
    }
    // Set before the follower is called: m_ready is already down, and GetPageTicks gives nothing
    // unless one of the two is set.
    m_running = true;
    Execution().SetPhase(ExecPhase::Running);
    m_millisIntoStep = 0;
    m_pagingMillis = 0;
    m_lastTick = Use<ExecTimer>().Now();
    m_follower.StartPaging();
    Tick();
}

void ImagePerformance::LockExecution()
{
    // Halt is not used here, as it would drop the sound. RunExecution does not accept the phase
    // Locked; JumpInExecution leads back to Initialised.
    if (std::exchange(m_running, false)) {
        Use<ExecTimer>().Stop();
        m_follower.StopPaging();
    }
    if (m_sound)
        m_sound->Pause();
    Execution().SetPhase(ExecPhase::Locked);
}

void ImagePerformance::Standby()
{
    // The editor's phase decides, whichever view runs: an image score never stands by.
    InfoBox(Execution().IsExecRunning() ? "Operation not allowed" : "Operation allowed during execution");
}

void ImagePerformance::JumpInExecution()
{
    const ExecPhase phase = Execution().GetPhase();
    const bool stopped = phase == ExecPhase::Initialised || phase == ExecPhase::Standby || phase == ExecPhase::Locked;
    if (m_running || !stopped)
        return InfoBox("Operation not allowed: please stop, pause or initialize");
    // As the window answers for a score that was never initialised: nothing changes.
    if (m_steps.empty())
        return InfoBox("Score not initialized!");
    KeboMenu::ShowPrompt(" Jump in the score");
    Execution().SetPhase(ExecPhase::Initialised);
    const std::optional<int> measure = m_follower.AskMeasure();
    // A cancelled question is looked up as 0, and the empty `measure` then keeps the message below
    // from showing. The first step with the number is taken.
    const auto step = std::ranges::find(m_steps, measure.value_or(0), &TimedMeasure::measure);
    if (step != m_steps.end()) {
        m_step = step - m_steps.begin();
        m_ratePercent = 0;
        m_ready = true;
        m_follower.Mark(step->measure);
    } else if (measure) {
        InfoBox("Mesaure not found!");
    }
}

void ImagePerformance::EditingMode()
{
    LeaveRun();
    // The window goes back to editing as it does with a symbolic score.
    Execution().EditingMode();
}

void ImagePerformance::LeaveRun()
{
    Stop();
    m_ready = false;
    Execution().SetPhase(ExecPhase::Editing);
    m_follower.Mark(0);
}

void ImagePerformance::ChangeRate(int step)
{
    if (!Execution().IsExecRunning())
        return InfoBox("Operation allowed during execution");
    // The sound is asked only for a rate within the limit, and its refusal leaves the rate as it
    // was. At 50, a step of +1 would give 51, so the rate stays and the window gets 500.
    if (std::abs(m_ratePercent + step) <= kWidestRate && (!m_sound || m_sound->ChangeSpeed(step)))
        m_ratePercent += step;
    // The window's rate is in thousandths.
    constexpr int kThousandthsPerCent = 10;
    CurWindow().SetRate(m_ratePercent * kThousandthsPerCent);
    ShowRateCounters(CurWindow(), m_ratePercent);
}

// Changes state when there is no sound: a finished step is taken off m_millisIntoStep and the rest
// counts for the next one, so 1530 ms into a step of 1500 leave 30. Ask once per step.
bool ImagePerformance::IsStepOver()
{
    const TimedMeasure& step = m_steps[m_step];
    // A sound without a position counts as having reached the end of the step, so Tick can run
    // through the remaining steps once the sound gives none.
    if (m_sound)
        return m_sound->GetPosition().value_or(step.end) >= step.end;
    const bool over = m_millisIntoStep >= step.millis;
    m_millisIntoStep -= over ? step.millis : 0;
    return over;
}

void ImagePerformance::Tick()
{
    const std::chrono::milliseconds now = Use<ExecTimer>().Now();
    // Time of the music, not of the clock: 40 ms count as 60 at a rate of +50 and as 20 at -50.
    const double elapsed =
        static_cast<double>((now - std::exchange(m_lastTick, now)).count()) * (100 + m_ratePercent) / 100;
    m_millisIntoStep += elapsed;
    while (m_step < m_steps.size() && IsStepOver())
        ++m_step;
    const bool over = m_step == m_steps.size();
    // A late tick may find the music past several measures, or past its end: the pages still come to where it is.
    if (!m_steps.empty())
        m_follower.Mark(m_steps[over ? m_steps.size() - 1 : m_step].measure);
    // A tick of the paging for every 40 ms of the music, at the rate it goes and whatever the timer's pace. The window
    // may come to the end of its pages.
    for (m_pagingMillis += elapsed; m_running && m_pagingMillis >= kTick.count(); m_pagingMillis -= kTick.count())
        m_follower.PagingTick();
    if (over) {
        // Halt and not Stop, because the follower hears of a natural end through EndRun and not
        // StopPaging. LeaveRun then finds m_running already false and sends no StopPaging either.
        Halt();
        m_ready = false;
        if (m_follower.EndRun())
            return;
        LeaveRun();
        return InfoBox("Execution Completed");
    }
    if (m_running)
        Use<ExecTimer>().StartPlainTimer(kTick, [this] { Tick(); });
}

std::vector<int> ImagePerformance::GetPageTicks() const
{
    if (!m_ready && !m_running)
        return {};
    std::vector<double> millis(static_cast<std::size_t>(m_score.GetNumPages()), 0.0);
    for (std::size_t step = m_step; step < m_steps.size(); ++step) {
        if (const ImageMeasure* measure = m_score.FindMeasure(m_steps[step].measure);
            measure && measure->page >= 1 && measure->page <= std::ssize(millis))
            millis[static_cast<std::size_t>(measure->page - 1)] += m_steps[step].millis;
    }
    std::vector<int> ticks;
    // Cut to whole ticks, but at least one where there is time: 3000 ms make 75 ticks, 30 ms make
    // 1, and a page without time gets 0.
    for (const double page : millis)
        ticks.push_back(page > 0 ? std::max(1, static_cast<int>(std::min(page / kTick.count(), 1e9))) : 0);
    return ticks;
}

void ImagePerformance::Stop()
{
    // Kept because Halt clears m_running.
    const bool running = m_running;
    Halt();
    if (running)
        m_follower.StopPaging();
}

// Leaves the follower alone, because the destructor calls it too, when the view that owns this
// object is already being destroyed.
void ImagePerformance::Halt()
{
    if (std::exchange(m_running, false))
        Use<ExecTimer>().Stop();
    m_sound.reset();
}

}  // namespace partora
