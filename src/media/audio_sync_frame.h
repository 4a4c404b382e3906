/// The synchroniser: while a recording plays, the user marks where each measure or slide starts.
#pragma once

#include "dialogs/measure_sequence_dialog.h"
#include "media/sound/sync_table.h"
#include "media/transport_bar.h"
#include "package/audio_component.h"
#include "package/performance_component.h"

class wxListView;

namespace partora {

class AudioSyncFrame : public wxFrame, public MeasureSequenceTable {
public:
    /// These two show it. Null, and the user is told, when the recording cannot be played.
    static AudioSyncFrame* OpenForScore(wxWindow* parent, AudioKF& recording, int measures, SyncedScore score);
    static AudioSyncFrame* OpenForSlides(wxWindow* parent, ExecKF& performance);
    /// Those that are open, without a question. Due before their package or one of its items goes.
    static void CloseAll();

    /// The measure of each step after the start of the recording, in playing order.
    std::vector<std::string> GetMeasureSequence() const override;
    /// A new table with one step for each measure; the marks hold as far as the new sequence starts like the old
    /// one. A text that is no measure number is left out; without any number the table stays as it was.
    void SetMeasureSequence(const std::vector<std::string>& sequence) override;

private:
    /// What is being timed.
    struct Subject {
        std::string title;
        std::string stepKind;
        std::vector<int> sequence;  ///< the measure of each step, or the place of its slide
        std::function<std::string(int)> name;
        int reorderableMeasures = 0;  ///< 0 when the sequence is fixed
        std::function<void(SyncTable&)> read;
        std::function<bool(const SyncTable&, std::span<const int> sequence)> store;
        std::function<void(int step)> show;
    };

    static AudioSyncFrame* Open(wxWindow* parent, const AudioKF* recording, Subject subject);
    AudioSyncFrame(wxWindow* parent, std::unique_ptr<SoundPlayback> playback, Subject subject);

    int GetSelectedStep() const;
    void SelectStep(int step);
    void Mark();
    void Free();
    void PlayFromSelected();
    bool Save();
    void EditSequence();
    void ShowSteps();
    void ShowTimes();
    void OnClose(wxCloseEvent& event);

    std::unique_ptr<SoundPlayback> m_playback;
    Subject m_subject;
    SyncTable m_table;
    bool m_changed = false;
    wxListView* m_list;
    TransportBar* m_transport;
};

}  // namespace partora
