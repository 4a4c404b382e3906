/// Our own decoder behind the score box: it loads, shows, navigates and edits a small text score, not real SMR files.
///
/// A cursor stands on one note of one event. The numbers of parts, staves, measures, voices, events and notes count
/// from 1, and a query about something that is not there answers 0 or the empty text.
#pragma once

#include <functional>

#include "platform/smrdecoder/staff_view.h"

#include <optional>
#include <string>
#include <utility>

namespace smr {

using Texts = std::vector<std::string>;

enum class EventType { None, Rest, Note, Chord };

class SMRInternalDecoder {
public:
    SMRInternalDecoder(int width, int height) : m_view{width, height} {}

    /// A failed load leaves the score as it was.
    bool LoadSMR(const std::string& path);
    /// Once no other program saves the file in the same way, `mayReplace` is asked whether it may be written: a false
    /// answer leaves it as it is and sets `refused`. `written`, where given, gets the version the save gave the file.
    bool SaveSMR(const std::function<bool()>& mayReplace, bool& refused, std::optional<std::string>* written = nullptr)
    {
        return SaveAsSMR(m_path, mayReplace, refused, written);
    }
    bool SaveAsSMR(const std::string& path, const std::function<bool()>& mayReplace, bool& refused,
                   std::optional<std::string>* written = nullptr);
    /// The folder of the score's file.
    std::string GetSMRDir() const;

    /// Whether the rendering has changed since this was last asked.
    bool IsUpdated() { return std::exchange(m_updated, false); }
    RgbImage Decode(int width, int height);

    /// Each moves the cursor, and its lower levels to their start; false when there is no such thing.
    /// The measure stays when the part or the staff changes.
    bool SetCurrentPart(long number);
    bool SetCurrentStaff(long number);
    bool SetCurrentMeasure(long number);
    bool SetCurrentVoice(long number);
    bool SetCurrentEvent(long number);
    bool SetChordNote(long number);

    long GetPartCount() const { return std::ssize(m_score); }
    std::optional<std::string> GetPartName() const;
    /// By index from 0.
    std::string GetPartName(long index) const { return m_score.at(index).name; }
    long GetStaffCount() const;
    /// Of the current staff, and of the longest.
    long GetMeasCount() const { return std::ssize(CurrentStaff()); }
    long GetMeasureCount() const;
    long GetVoiceCount() const { return std::ssize(CurrentMeasure().voices); }
    long GetEventCount() const { return std::ssize(CurrentVoice()); }
    long GetChordNoteCount() const { return CurrentEvent() ? std::ssize(CurrentEvent()->notes) : 0; }

    BarType GetBarType() const { return CurrentMeasure().bar; }
    long GetMetroRef() const { return CurrentMeasure().signature.metronome.first; }
    long GetMetroBPM() const { return CurrentMeasure().signature.metronome.second; }
    long GetTimeNum() const { return CurrentMeasure().signature.time.first; }
    long GetTimeDen() const { return CurrentMeasure().signature.time.second; }
    /// With `change`: 1 when it differs from that of the measure before, else 0.
    long GetClef(bool change) const;
    long GetKey(bool change) const;
    std::string GetLabel() const { return CurrentMeasure().label; }

    EventType GetEventType() const;
    /// 4 for a quarter note.
    long GetDuration() const { return CurrentEvent() ? CurrentEvent()->division : 0; }
    std::string GetPitch() const;
    bool isTied() const { return CurrentEvent() && CurrentEvent()->tied; }

    long GetLabelCount() const { return std::ssize(m_labels); }
    /// By index from 0.
    std::string GetLabelName(long index) const { return m_labels.at(index).first; }
    /// None when no part has any, and when none were chosen.
    std::optional<Texts> GetAvailableLyrics() const;
    const std::optional<Texts>& GetPartLyrics() const { return m_partLyrics; }
    void SetPartLyrics(Texts lyrics) { m_partLyrics = std::move(lyrics); }

    Texts GetAvailableViewTypes() const { return {"MainScore", "OneBar"}; }
    /// Numbers that name no part are ignored; without any, all parts are shown.
    void ShowParts(const std::vector<long>& numbers);
    void ShowOneBar(bool on);
    void HilightOn() { Highlight(true); }
    void HilightOff() { Highlight(false); }

    long GetFirstVisibleMeasure() const { return std::min<long>(m_view.firstMeasure + 1, GetMeasureCount()); }
    long GetLastVisibleMeasure() const;
    void GoTop() { ScrollTo(0); }
    void GoBottom() { ScrollTo(GetMeasureCount() - m_view.MeasuresAcross()); }
    void GoBackward() { ScrollTo(m_view.firstMeasure - m_view.MeasuresAcross()); }
    void GoForward();
    void JumpToMeasure(long number) { ScrollTo(std::max(number, 1L) - 1); }
    void JumpToLabel(const std::string& label);

    struct NetCommand {
        /// For `DoNetCommand`: the command, the position and the arguments, joined by commas.
        std::string text;
        std::string position;
    };

    Texts GetAvailableCommands() const { return {"select", "transpose", "delete"}; }
    /// Aims a command at the event under a pixel. None when there is no event or no such command.
    std::optional<NetCommand> CreateNetCommand(const std::string& command, int x, int y, const Texts& arguments) const;
    /// A malformed command does nothing.
    void DoNetCommand(const std::string& text);

private:
    const Staff& CurrentStaff() const;
    const Measure& CurrentMeasure() const;
    const Voice& CurrentVoice() const;
    const Event* CurrentEvent() const;
    const Signature& SignatureBefore() const;

    void MoveTo(Position position);
    void ScrollTo(long measure);
    void Highlight(bool on);

    Score m_score;
    std::string m_path;
    /// Each with the index of its measure, in the order of the score.
    std::vector<std::pair<std::string, int>> m_labels;
    std::optional<Texts> m_partLyrics;
    Position m_cursor;
    int m_chordNote = 0;
    StaffView m_view;
    bool m_highlight = false;
    bool m_updated = false;
};

}  // namespace smr
