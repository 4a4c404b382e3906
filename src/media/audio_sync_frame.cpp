/*
 * Lets the user time the steps of a recording, either the measures of a score or the slides of a
 * show, in one window. OpenForScore and OpenForSlides pack what differs into a Subject of
 * callbacks, and Open joins it to a playback. Marks go into m_table, the list mirrors it, and the
 * subject's store callback takes the table back to the package on Save. The sequence, the table's
 * steps and the list's rows must agree in number and order, since one index serves them all.
 */
#include "media/audio_sync_frame.h"

#include "base/prompts.h"
#include "base/text.h"
#include "base/ui/form.h"
#include "base/workspace.h"
#include "dialogs/measure_sequence_dialog.h"
#include "package/package.h"

#include <wx/listctrl.h>

#include <numeric>

namespace partora {
namespace {

std::vector<int> CountUpTo(int last)
{
    // A count of 0 still gives the single entry 1, because a table needs at least one step; 3
    // gives 1, 2, 3.
    std::vector<int> numbers(std::max(last, 1));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

}  // namespace

AudioSyncFrame* AudioSyncFrame::OpenForScore(wxWindow* parent, AudioKF& recording, int measures, SyncedScore score)
{
    const bool symbolic = score == SyncedScore::Symbolic;
    // The two kinds of score use different descriptor names, so timing one leaves the other's file
    // alone.
    const std::string file = DescriptorNameFor(recording.fileName, symbolic ? ".ett" : "-img.ett");
    const TDFRefModel* performance = recording.GetOwner().FindUserOfFile(file);
    const std::string stored =
        performance ? recording.GetOwner().ReadComponentFile(*performance, file).value_or("") : "";

    // Only scanned pages can be followed through repeats.
    Subject subject{"Audio Synchronization", "Measure", CountUpTo(measures),
                    [](int measure) { return std::to_string(measure); }, symbolic ? 0 : measures};
    // A stored order replaces the plain count, so measures 1 2 1 2 3 give five rows. This must
    // precede Open, which sizes the table from the sequence before `read` fills it.
    if (const std::vector<TimedMeasure> timed = ReadTimedMeasures(stored); !symbolic && !timed.empty()) {
        subject.sequence.clear();
        std::ranges::transform(timed, std::back_inserter(subject.sequence), &TimedMeasure::measure);
    }
    subject.read = [&](SyncTable& table) { table.ReadScoreSync(stored); };
    // `store` outlives this call, so it captures copies and a Handle, whereas `read` may refer to
    // locals. Once the recording is gone it returns false.
    subject.store = [recording = Handle(&recording), file, symbolic](const SyncTable& table,
                                                                     std::span<const int> sequence) {
        return recording && recording->GetOwner().StorePerformance(
                                file, table.WriteScoreSync(symbolic ? "sym" : "img", recording->fileName, sequence));
    };
    return Open(parent, &recording, std::move(subject));
}

AudioSyncFrame* AudioSyncFrame::OpenForSlides(wxWindow* parent, ExecKF& performance)
{
    // A copy, so the names and pictures in the window stay as they were on opening, even if the
    // show is edited meanwhile. The performance must have a slide show.
    const SlideShow slides = *performance.slideShow;
    Subject subject{"Slide Synchronization", "Slide", CountUpTo(slides.GetCount()),
                    [slides](int place) { return slides.GetSlide(place - 1).GetLabel(); }};
    subject.read = [&](SyncTable& table) {
        for (int i = 0; i < slides.GetCount(); ++i) {
            if (slides.GetSlide(i).sync == SlideSync::Anchored)
                table.Anchor(i, slides.GetSlide(i).time);
        }
    };
    subject.store = [performance = Handle(&performance)](const SyncTable& table, std::span<const int>) {
        // Steps are matched to slides by index alone, so a show that has gained or lost slides
        // since opening is refused rather than given shifted times.
        if (!performance || performance->slideShow->GetCount() != std::ssize(table.GetSteps()))
            return false;
        for (int index = 0; index < performance->slideShow->GetCount(); ++index) {
            Slide& slide = performance->slideShow->GetSlide(index);
            const auto& step = table.GetSteps()[static_cast<std::size_t>(index)];
            // Unmarked slides get their computed time too; the sync flag tells the two apart when
            // the show is next read.
            slide.time = step.start;
            slide.sync = step.anchored ? SlideSync::Anchored : SlideSync::Computed;
        }
        performance->GetOwner().SetModified();
        return true;
    };
    subject.show = [performance = Handle(&performance), slides](int step) {
        if (TDFRefModel* image =
                performance ? performance->GetOwner().FindComponentById(slides.GetSlide(step).GetObjectId()) : nullptr)
            image->Open();
    };
    const ExtKF* recording = performance.GetOwner().FindComponentByFile(ItemKind::Audio, performance.GetAudioFile());
    // An empty show opens nothing and gives no message; CountUpTo would otherwise list one slide
    // that does not exist. A missing recording passes through the cast as null, and Open reports
    // it.
    return slides.GetCount() == 0 ? nullptr : Open(parent, dynamic_cast<const AudioKF*>(recording), std::move(subject));
}

AudioSyncFrame* AudioSyncFrame::Open(wxWindow* parent, const AudioKF* recording, Subject subject)
{
    std::unique_ptr<SoundPlayback> playback = recording ? SoundPlayback::Open(*recording) : nullptr;
    if (!playback) {
        MessageBox("Only a WAVE or MP3 recording can be synchronized.", subject.title, Icon::Warning);
        return nullptr;
    }
    auto* frame = new AudioSyncFrame(parent, std::move(playback), std::move(subject));
    frame->Show();
    return frame;
}

void AudioSyncFrame::CloseAll()
{
    // Iterates over a copy, since closing windows can change the toolkit's own list. The forced
    // close cannot be vetoed, so OnClose asks nothing and unsaved marks are dropped.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows) {
        if (dynamic_cast<AudioSyncFrame*>(window))
            window->Close(true);
    }
}

// m_table is built from m_subject and m_playback, so both must stay declared before it in the
// class.
AudioSyncFrame::AudioSyncFrame(wxWindow* parent, std::unique_ptr<SoundPlayback> playback, Subject subject)
    : wxFrame(parent, wxID_ANY, ToWx(subject.title), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              kSyncWindowName),
      m_playback(std::move(playback)), m_subject(std::move(subject)),
      m_table(static_cast<int>(m_subject.sequence.size()), m_playback->GetAudio().GetLength())
{
    // Runs the reader once and discards it, because it refers to locals of the function that
    // opened the window, which are gone soon after.
    std::exchange(m_subject.read, nullptr)(m_table);

    auto* panel = new wxPanel(this);
    Form form(*panel);
    form.Label("Play the recording, and press Mark as the selected row begins.");
    m_list = new wxListView(form.Parent(), wxID_ANY, wxDefaultPosition, form.Measure({50, 12}),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->SetName("steps");
    for (const std::string& heading : {m_subject.stepKind, std::string("Start"), std::string("Time")})
        m_list->AppendColumn(ToWx(heading), wxLIST_FORMAT_LEFT, form.Measure({18, 1}).x);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxEvent&) { PlayFromSelected(); });
    form.Add(m_list, {}, Stretch::Yes);
    form.Add(m_transport = new TransportBar(form.Parent()));
    m_transport->SetPlayback(m_playback.get());

    Form buttons = form.Row();
    buttons.Button("mark", "Mark", [this] { Mark(); })->SetFocus();
    buttons.Button("free", "Unmark", [this] { Free(); });
    if (m_subject.reorderableMeasures > 0)
        buttons.Button("sequence", "Sequence...", [this] { EditSequence(); });
    buttons.Space();
    buttons.Button("save", "Save", [this] { Save(); });
    buttons.Button("dismiss", "Close", [this] { Close(); });

    ShowSteps();
    // Bound after ShowSteps, so the selection made while filling the list does not open a slide's
    // picture.
    if (m_subject.show)
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { m_subject.show(event.GetIndex()); });
    Bind(wxEVT_CLOSE_WINDOW, &AudioSyncFrame::OnClose, this);
    SetMinClientSize(panel->GetBestSize());
    SetClientSize(panel->GetBestSize());
    // A remembered size can only enlarge the window, so the controls still fit when the remembered
    // one was smaller.
    if (const auto rect = Use<WorkSpace>().GetWindowRect(kSyncWindowName); rect && rect->w > 0)
        SetSize(rect->x, rect->y, std::max(rect->w, GetSize().x), std::max(rect->h, GetSize().y));
}

int AudioSyncFrame::GetSelectedStep() const
{
    // -1 when no row is selected.
    return static_cast<int>(m_list->GetFirstSelected());
}

void AudioSyncFrame::SelectStep(int step)
{
    // Stepping past the end stays on the last row, so a further Mark applies to that row again.
    step = std::min(step, m_list->GetItemCount() - 1);
    m_list->Select(step);
    m_list->Focus(step);
}

void AudioSyncFrame::Mark()
{
    m_table.Anchor(GetSelectedStep(), m_playback->GetAudio().GetPosition());
    m_changed = true;
    // Refreshes all rows, not just the marked one, as computed times may depend on the marks. The
    // selection survives this, so the next line can move one row on, ready for the next press.
    ShowTimes();
    SelectStep(GetSelectedStep() + 1);
}

void AudioSyncFrame::Free()
{
    m_table.Free(GetSelectedStep());
    m_changed = true;
    ShowTimes();
}

void AudioSyncFrame::PlayFromSelected()
{
    // Without a selection it plays from the first step.
    m_playback->GetAudio().Run(m_table.GetSteps()[std::max(GetSelectedStep(), 0)].start);
    m_transport->UpdateSlide();
}

bool AudioSyncFrame::Save()
{
    const bool stored = m_subject.store(m_table, m_subject.sequence);
    // Success clears the flag; a failure leaves it as it was, so closing still asks about unsaved
    // marks.
    m_changed &= !stored;
    return stored;
}

std::vector<std::string> AudioSyncFrame::GetMeasureSequence() const
{
    std::vector<std::string> texts;
    std::ranges::transform(m_subject.sequence, std::back_inserter(texts),
                           [](int measure) { return Format("%d", measure); });
    return texts;
}

void AudioSyncFrame::SetMeasureSequence(const std::vector<std::string>& texts)
{
    std::vector<int> sequence;
    for (const std::string& text : texts) {
        if (const std::optional<int> measure = ParseInt(text))
            sequence.push_back(*measure);
    }
    // A table has at least one step.
    if (sequence.empty())
        return;
    SyncTable table(static_cast<int>(sequence.size()), m_playback->GetAudio().GetLength());
    // Counts the leading measures both orders share. Going from 1 2 3 4 to 1 2 1 2 3 4 gives 2, so
    // marks on steps 0 and 1 are carried over, and later ones are dropped because their steps now
    // stand for other places.
    const auto kept = std::ranges::mismatch(sequence, m_subject.sequence).in1 - sequence.begin();
    for (int step = 0; step < kept; ++step) {
        if (m_table.GetSteps()[step].anchored)
            table.Anchor(step, m_table.GetSteps()[step].start);
    }
    m_table = table;
    m_subject.sequence = std::move(sequence);
    m_changed = true;
}

void AudioSyncFrame::EditSequence()
{
    if (!RunEttMeasureDlg(*this, m_subject.reorderableMeasures))
        return;
    ShowSteps();
    // The new order is stored at once, without waiting for the Save button.
    Save();
}

void AudioSyncFrame::ShowSteps()
{
    m_list->DeleteAllItems();
    for (const int number : m_subject.sequence)
        m_list->InsertItem(m_list->GetItemCount(), ToWx(m_subject.name(number)));
    ShowTimes();
    // Selects the second row, since the first step begins with the recording; a list of one row
    // falls back to that row.
    SelectStep(1);
}

void AudioSyncFrame::ShowTimes()
{
    for (long row = 0; const SyncTable::Step& step : m_table.GetSteps()) {
        // Positions are widened before multiplying, so long recordings do not overflow an int.
        // 83,450 ms is shown as 1:23.45.
        const std::int64_t millis = std::int64_t{step.start} * kMillisPerPosition;
        m_list->SetItem(row, 1, Format("%ld:%05.2f", millis / 60'000, static_cast<double>(millis % 60'000) / 1000));
        m_list->SetItem(row++, 2, step.anchored ? "marked" : "computed");
    }
}

void AudioSyncFrame::OnClose(wxCloseEvent& event)
{
    const Answer answer =
        m_changed && event.CanVeto() ? AskYesNoCancel("Save the synchronization?", m_subject.title) : Answer::No;
    // A failed save keeps the window open, so the marks are not lost.
    if (answer == Answer::Cancel || (answer == Answer::Yes && !Save()))
        return event.Veto();
    m_playback->Stop();
    // The transport bar is a child window and outlives m_playback during destruction, so it must
    // let go of the pointer first.
    m_transport->SetPlayback(nullptr);
    Destroy();
}

}  // namespace partora
