/*
 * Keeps one parsed score in memory with a cursor into it, and answers queries, scrolling, edits
 * and drawing from that state. `LoadSMR` replaces the score and resets what was derived from the
 * old one or pointed into it. Queries go down a chain from the current staff to the current event,
 * where a missing staff, measure or voice becomes an empty one and a missing event becomes null.
 * Paging and pixel positions depend on the view's size, which each `Decode` sets anew.
 */
#include "platform/smrdecoder/smr_internal_decoder.h"

#include "base/files.h"
#include "base/text.h"

#include <algorithm>

namespace smr {
namespace {

using namespace partora;

/// Null when the index is out of range, or the list is null.
template <class List>
auto* Item(List* list, long index)
{
    return list && index >= 0 && index < std::ssize(*list) ? &(*list)[index] : nullptr;
}

// A null from one level passes through `Item` to the next, so a position that is wrong at one
// level ends as null.
Event* FindEvent(Score& score, Position at)
{
    Part* part = Item(&score, at.part);
    Measure* measure = Item(Item(part ? &part->staves : nullptr, at.staff), at.measure);
    return Item(Item(measure ? &measure->voices : nullptr, at.voice), at.event);
}

/// The index for a number from 1 to `count`.
std::optional<int> IndexOf(long number, long count)
{
    return number >= 1 && number <= count ? std::optional<int>(number - 1) : std::nullopt;
}

// The same label on the same measure of several staves counts once, but its use on other measures
// stays listed.
std::vector<std::pair<std::string, int>> CollectLabels(const Score& score)
{
    std::vector<std::pair<std::string, int>> labels;
    for (const Part& part : score) {
        for (const Staff& staff : part.staves) {
            for (int index = 0; index < std::ssize(staff); ++index) {
                const std::pair label(staff[index].label, index);
                if (!label.first.empty() && std::ranges::count(labels, label) == 0)
                    labels.push_back(label);
            }
        }
    }
    // Orders by measure across the parts, which lets `JumpToLabel` take the first match as the
    // earliest. Labels of one measure stay in part and staff order.
    std::ranges::stable_sort(labels, {}, &std::pair<std::string, int>::second);
    return labels;
}

// Moves all notes or none, so that a chord keeps its shape at the ends of the range. With steps 3
// and 5, a move by -4 would take the lower note to -1, so both stay.
void Transpose(Event& event, long steps)
{
    const auto fits = [steps](const Note& note) {
        return note.step + steps >= 0 && note.step + steps <= Note::kHighestStep;
    };
    if (!std::ranges::all_of(event.notes, fits))
        return;
    for (Note& note : event.notes)
        note.step += static_cast<int>(steps);
}

}  // namespace

bool SMRInternalDecoder::LoadSMR(const std::string& path)
{
    std::optional<Score> score = ParseScore(ReadFile(PathFromText(path)).value_or(""));
    if (!score)
        return false;
    m_score = std::move(*score);
    m_path = path;
    m_labels = CollectLabels(m_score);
    m_partLyrics.reset();
    // Indices into the old score might lie beyond the new one, and the view looks parts up without
    // a range check.
    m_view.parts.clear();
    MoveTo({});
    // Comes after the new score is in place, because `ScrollTo` limits the scroll position by its
    // measure count.
    GoTop();
    return true;
}

bool SMRInternalDecoder::SaveAsSMR(const std::string& path, const std::function<bool()>& mayReplace, bool& refused,
                                   std::optional<std::string>* written)
{
    refused = false;
    // Before the first load there is nothing to save, and the file named would only be emptied.
    if (m_path.empty() || !ReplaceFile(PathFromText(path), WriteScore(m_score), mayReplace, refused, written))
        return false;
    // After a successful save, `SaveSMR` writes to this file. It passes `m_path` itself as `path`,
    // and the string is then assigned to itself, which changes nothing.
    m_path = path;
    return true;
}

std::string SMRInternalDecoder::GetSMRDir() const
{
    return PathToText(PathFromText(m_path).parent_path());
}

RgbImage SMRInternalDecoder::Decode(int width, int height)
{
    // The size stays in the view, so that `CreateNetCommand` finds events where this picture shows
    // them and paging counts the measures that fit it.
    m_view.width = width;
    m_view.height = height;
    return m_view.Render(m_score, m_highlight ? std::optional(m_cursor) : std::nullopt);
}

const Staff& SMRInternalDecoder::CurrentStaff() const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const Staff kNone;
    return m_cursor.staff < GetStaffCount() ? m_score[m_cursor.part].staves[m_cursor.staff] : kNone;
}

const Measure& SMRInternalDecoder::CurrentMeasure() const
{
    // Time and metronome are zeroed explicitly, so that their queries answer 0 where the cursor
    // has no measure.
    static const Measure kNone{{.time = {}, .metronome = {}}};
    // The cursor can stand beyond the end: changing the part or staff keeps the measure, and the
    // new staff may be shorter. Going from measure 8 to a staff of 5, index 7 is not below 5 and
    // the empty measure is used.
    return m_cursor.measure < GetMeasCount() ? CurrentStaff()[m_cursor.measure] : kNone;
}

const Voice& SMRInternalDecoder::CurrentVoice() const
{
    static const Voice kNone;
    return m_cursor.voice < GetVoiceCount() ? CurrentMeasure().voices[m_cursor.voice] : kNone;
}

const Event* SMRInternalDecoder::CurrentEvent() const
{
    return Item(&CurrentVoice(), m_cursor.event);
}

// For the first measure, and for a cursor beyond the staff, this is the current signature itself,
// so `GetClef` and `GetKey` see no change.
const Signature& SMRInternalDecoder::SignatureBefore() const
{
    const bool follows = m_cursor.measure > 0 && m_cursor.measure < GetMeasCount();
    return (follows ? CurrentStaff()[m_cursor.measure - 1] : CurrentMeasure()).signature;
}

void SMRInternalDecoder::MoveTo(Position position)
{
    m_cursor = position;
    m_chordNote = 0;
    m_updated = true;
}

bool SMRInternalDecoder::SetCurrentPart(long number)
{
    const auto part = IndexOf(number, GetPartCount());
    if (part)
        MoveTo({*part, 0, m_cursor.measure});
    return part.has_value();
}

bool SMRInternalDecoder::SetCurrentStaff(long number)
{
    const auto staff = IndexOf(number, GetStaffCount());
    if (staff)
        MoveTo({m_cursor.part, *staff, m_cursor.measure});
    return staff.has_value();
}

bool SMRInternalDecoder::SetCurrentMeasure(long number)
{
    const auto measure = IndexOf(number, GetMeasCount());
    if (measure)
        MoveTo({m_cursor.part, m_cursor.staff, *measure});
    return measure.has_value();
}

bool SMRInternalDecoder::SetCurrentVoice(long number)
{
    const auto voice = IndexOf(number, GetVoiceCount());
    if (voice)
        MoveTo({m_cursor.part, m_cursor.staff, m_cursor.measure, *voice});
    return voice.has_value();
}

bool SMRInternalDecoder::SetCurrentEvent(long number)
{
    const auto event = IndexOf(number, GetEventCount());
    if (event)
        MoveTo({m_cursor.part, m_cursor.staff, m_cursor.measure, m_cursor.voice, *event});
    return event.has_value();
}

bool SMRInternalDecoder::SetChordNote(long number)
{
    const auto note = IndexOf(number, GetChordNoteCount());
    // A number out of range keeps the note chosen before. The picture is not marked as changed,
    // since the highlight covers the whole event.
    m_chordNote = note.value_or(m_chordNote);
    return note.has_value();
}

std::optional<std::string> SMRInternalDecoder::GetPartName() const
{
    const Part* part = Item(&m_score, m_cursor.part);
    return part && !part->name.empty() ? std::optional(part->name) : std::nullopt;
}

long SMRInternalDecoder::GetStaffCount() const
{
    return m_score.empty() ? 0 : std::ssize(m_score[m_cursor.part].staves);
}

long SMRInternalDecoder::GetMeasureCount() const
{
    long longest = 0;
    for (const Part& part : m_score) {
        for (const Staff& staff : part.staves)
            longest = std::max(longest, std::ssize(staff));
    }
    return longest;
}

long SMRInternalDecoder::GetClef(bool change) const
{
    const Clef clef = CurrentMeasure().signature.clef;
    return change ? clef != SignatureBefore().clef : static_cast<long>(clef);
}

long SMRInternalDecoder::GetKey(bool change) const
{
    const int key = CurrentMeasure().signature.key;
    return change ? key != SignatureBefore().key : key;
}

EventType SMRInternalDecoder::GetEventType() const
{
    if (!CurrentEvent())
        return EventType::None;
    return GetChordNoteCount() == 0 ? EventType::Rest : GetChordNoteCount() == 1 ? EventType::Note : EventType::Chord;
}

std::string SMRInternalDecoder::GetPitch() const
{
    // The test covers a missing event, whose count is 0, and a note index left too high after
    // "delete" emptied the event under the cursor.
    return m_chordNote < GetChordNoteCount() ? CurrentEvent()->notes[m_chordNote].Name() : "";
}

std::optional<Texts> SMRInternalDecoder::GetAvailableLyrics() const
{
    Texts names;
    for (const Part& part : m_score)
        names.insert(names.end(), part.lyrics.begin(), part.lyrics.end());
    return names.empty() ? std::nullopt : std::optional(names);
}

void SMRInternalDecoder::ShowParts(const std::vector<long>& numbers)
{
    m_view.parts.clear();
    for (const long number : numbers) {
        if (const auto part = IndexOf(number, GetPartCount()))
            m_view.parts.push_back(*part);
    }
    m_updated = true;
}

void SMRInternalDecoder::ShowOneBar(bool on)
{
    m_view.oneBar = on;
    m_updated = true;
}

void SMRInternalDecoder::Highlight(bool on)
{
    m_highlight = on;
    m_updated = true;
}

long SMRInternalDecoder::GetLastVisibleMeasure() const
{
    // `firstMeasure` is an index from 0, so adding the measures that fit gives the last one's
    // number from 1: index 3 with 3 across shows measures 4 to 6.
    return std::min<long>(m_view.firstMeasure + m_view.MeasuresAcross(), GetMeasureCount());
}

void SMRInternalDecoder::ScrollTo(long measure)
{
    // The lower limit is applied last: an empty score gives an upper limit of -1, which must still
    // end as 0.
    m_view.firstMeasure = static_cast<int>(std::max(0L, std::min(measure, GetMeasureCount() - 1)));
    m_updated = true;
}

void SMRInternalDecoder::GoForward()
{
    // The last visible number, taken as an index from 0, is the measure just after it. With 10
    // measures and 3 across, the first page ends at 3 and the next starts at index 3, measure 4.
    if (GetLastVisibleMeasure() < GetMeasureCount())
        ScrollTo(GetLastVisibleMeasure());
}

void SMRInternalDecoder::JumpToLabel(const std::string& label)
{
    if (const auto found = std::ranges::find(m_labels, label, &std::pair<std::string, int>::first);
        found != m_labels.end())
        ScrollTo(found->second);
}

std::optional<SMRInternalDecoder::NetCommand> SMRInternalDecoder::CreateNetCommand(const std::string& command, int x,
                                                                                   int y, const Texts& arguments) const
{
    const std::optional<Position> at = m_view.EventAt(m_score, x, y);
    if (!at || std::ranges::count(GetAvailableCommands(), command) == 0)
        return std::nullopt;
    // Counted from 1, as `DoNetCommand` reads it back. A "transpose" by 2 on the second event of
    // measure 3, in the first part, staff and voice, becomes `transpose,1,1,3,1,2,2`.
    const std::string position =
        Format("%d,%d,%d,%d,%d", at->part + 1, at->staff + 1, at->measure + 1, at->voice + 1, at->event + 1);
    std::string text = command + ',' + position;
    for (const std::string& argument : arguments)
        text += ',' + argument;
    return NetCommand{text, position};
}

void SMRInternalDecoder::DoNetCommand(const std::string& text)
{
    const std::vector<std::string_view> fields = Split(text, ',');
    const auto number = [&](std::size_t field) { return field < fields.size() ? LeadingInt(fields[field]) : 0; };
    // A missing, zero or negative field becomes -1, which `Item` rejects, so a command with a
    // short position finds no event. Limiting to 0 before subtracting also keeps the smallest int
    // from overflowing.
    const auto index = [&](std::size_t field) { return std::max(number(field), 0) - 1; };
    const Position position{index(1), index(2), index(3), index(4), index(5)};
    constexpr std::size_t kFirstArgument = 6;

    // "delete" keeps the event's division, so the rest it leaves takes the same time and later
    // events stay where they are.
    Event* event = FindEvent(m_score, position);
    if (!event)
        return;
    if (fields.front() == "select")
        MoveTo(position);
    else if (fields.front() == "transpose")
        Transpose(*event, number(kFirstArgument));
    else if (fields.front() == "delete")
        *event = {.division = event->division};
    m_updated = true;
}

}  // namespace smr
