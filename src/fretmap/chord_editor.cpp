/*
 * Browses and edits the chords of one file. A choice runs down a chain, from strings to tonic to
 * name to variant, and each step refills the list below it, keeps what the shown chord suggests
 * where it can, and ends by reading the chord. The editing methods change only the chord in memory
 * and need one to be there; `Insert` writes it to the file and runs the chain again. The steps
 * below `ChooseStrings` use the file without a test, so they need one that is open.
 */
#include "fretmap/chord_editor.h"

#include "base/prompts.h"
#include "base/service.h"
#include "base/text.h"

#include <algorithm>

namespace fretmap {

using namespace partora;

namespace {

constexpr std::size_t kLongestName = 19;

/// A file spells each of the twelve tonics in one way, so that a chord has one place in the lists.
constexpr std::pair<std::string_view, std::string_view> kRespellings[] = {
    {"Cb", "B"},  {"Fb", "E"},  {"A#", "Bb"}, {"C#", "Db"}, {"D#", "Eb"},
    {"F#", "Gb"}, {"G#", "Ab"}, {"B#", "C"},  {"E#", "F"},
};

// What follows the tonic: "m7" for "Bbm7" when the tonic is "Bb".
std::string KindOf(const DitaCorde& chord)
{
    return chord.GetName().substr(chord.GetTonic().size());
}

bool IsValidName(const std::string& name)
{
    // Taken as unsigned, so that bytes above 127 do not turn negative and count as control
    // characters.
    const auto breaksLine = [](unsigned char c) { return c <= ' ' || c == '"'; };
    return !name.empty() && name[0] >= 'A' && name[0] <= 'G' && name.size() <= kLongestName &&
           std::ranges::none_of(name, breaksLine);
}

std::string PreferredOrFirst(const std::vector<std::string>& items, const std::string& preferred)
{
    if (items.empty())
        return {};
    return std::ranges::count(items, preferred) ? preferred : items.front();
}

}  // namespace

void ChordEditor::Open(const Path& path)
{
    m_file.emplace(path);
    if (!m_file->IsOpen()) {
        m_file.reset();
        MessageBox("Errors in opening file", "Fatal error", Icon::Error);
    }
    // Also run after a failure: without a file it empties the lists and drops the chord.
    ChooseStrings(m_choice.strings);
}

void ChordEditor::ChooseStrings(int strings)
{
    m_choice.strings = strings;
    m_choice.tonics.clear();
    if (m_file) {
        // The lists show what the file holds now, even when another program has saved it anew.
        m_file->Follow();
        m_file->GetTonics(strings, m_choice.tonics);
    }
    if (m_choice.tonics.empty()) {
        m_choice = {.strings = strings};
        m_chord.reset();
        m_comment.clear();
        m_canInsert = false;
        return;
    }
    ChooseTonic(PreferredOrFirst(m_choice.tonics, m_chord ? m_chord->GetTonic() : ""));
}

void ChordEditor::ChooseTonic(std::string tonic)
{
    m_file->GetNames(m_choice.strings, tonic, m_choice.names);
    m_choice.tonic = std::move(tonic);
    // Changing the tonic keeps the kind of chord: from "Cm7" to tonic "G" it looks for "Gm7", and
    // takes the first name if the file has none.
    ChooseName(PreferredOrFirst(m_choice.names, m_chord ? m_choice.tonic + KindOf(*m_chord) : ""));
}

void ChordEditor::ChooseName(std::string name)
{
    m_choice.variants = std::max(1, m_file->CountVariants(m_choice.strings, name));
    m_choice.name = std::move(name);
    ChooseVariant(m_choice.variant);
}

void ChordEditor::ChooseVariant(int variant)
{
    // A step past the end wraps round: with 3 variants, 4 becomes 1. So does a number left from a
    // name that had more.
    m_choice.variant = variant > m_choice.variants ? 1 : variant;
    // Cleared before the search, so that a failed one leaves neither the former chord nor its
    // comment.
    m_chord.reset();
    m_comment.clear();
    m_canInsert = false;

    if (m_file->FindVariant(m_choice.strings, m_choice.name, m_choice.variant) == 1)
        m_chord = m_file->ReadCorde(nullptr, &m_comment);
    if (!m_chord)
        MessageBox("Selected chord is not present. Verify file's integrity", "Search problem", Icon::Warning);
}

void ChordEditor::NewChord()
{
    m_chord.emplace("C", m_choice.strings, std::string(m_choice.strings, kOpen), "00", 0,
                    std::string(m_choice.strings, kNoFinger));
    m_comment = "Insert by USER";
    Touch();
}

void ChordEditor::PlaceFinger(Stop stop)
{
    m_chord->SetFret(stop.string, static_cast<char>('0' + stop.row));
    if (m_chord->GetFinger(stop.string) == kNoFinger)
        m_chord->SetFinger(stop.string, '1');
    Touch();
}

void ChordEditor::ToggleStop(Stop stop)
{
    if (RowOf(m_chord->Shape(), stop.string) != stop.row) {
        PlaceFinger(stop);
        return;
    }
    m_chord->SetFret(stop.string, kOpen);
    SetFinger(stop.string, kNoFinger);
    // Only opening the string where the barre starts removes it; strings count from 0 here, but
    // from '1' in the barre.
    if (m_chord->GetBarreFrom() == '1' + stop.string)
        RemoveBarre();
}

void ChordEditor::BarreAt(Stop stop)
{
    if (RowOf(m_chord->Shape(), stop.string) != stop.row)
        PlaceFinger(stop);

    const char here = static_cast<char>('1' + stop.string);
    const char lastString = static_cast<char>('0' + m_chord->GetNumStrings());
    const bool hasBarre = m_chord->GetBarreFrom() != kNoBarre && m_chord->GetBarreTo() != kNoBarre;
    // On six strings, a first barre at string index 2 runs from '3' to '6'; a second call at index
    // 4 then shortens it to end at '5'. At or before its start the barre stays as it is, and none
    // can begin on the last string.
    if (hasBarre && here > m_chord->GetBarreFrom()) {
        m_chord->SetBarreTo(here);
        Touch();
    } else if (!hasBarre && here != lastString) {
        m_chord->SetBarreFrom(here);
        if (m_chord->GetBarreTo() == kNoBarre)
            m_chord->SetBarreTo(lastString);
        Touch();
    }
}

void ChordEditor::RemoveBarre()
{
    m_chord->SetBarreFrom(kNoBarre);
    m_chord->SetBarreTo(kNoBarre);
    Touch();
}

void ChordEditor::ToggleMuted(int string)
{
    m_chord->SetFret(string, m_chord->GetFret(string) == kMuted ? kOpen : kMuted);
}

void ChordEditor::SetFinger(int string, char finger)
{
    m_chord->SetFinger(string, finger);
    Touch();
}

void ChordEditor::ShiftPosition(int frets)
{
    // A stored position far above the top counts as one above it, so that steps down take effect
    // at once: 3 frets down gives `kHighestPosition` - 2.
    m_chord->SetTasto(std::clamp(std::min(m_chord->GetTasto(), kHighestPosition + 1) + frets, 0, kHighestPosition));
    Touch();
}

void ChordEditor::SetName(std::string name)
{
    m_chord->SetName(std::move(name));
    Touch();
}

bool ChordEditor::RespellTonic()
{
    const std::string tonic = m_chord->GetTonic();
    for (const auto& [typed, stored] : kRespellings) {
        if (tonic != typed)
            continue;
        // `KindOf` still sees the old name here, so "A#m" becomes "Bbm".
        m_chord->SetName(std::string(stored) + KindOf(*m_chord));
        if (tonic.ends_with('#'))
            MessageBox("Chord name is forced to respect integrity of file", "Insert problem", Icon::Information);
        return true;
    }
    return false;
}

void ChordEditor::Insert()
{
    if (!IsValidName(m_chord->GetName())) {
        MessageBox("Chord name is not valid", "Insert problem", Icon::Warning);
        return;
    }
    // A respelled chord is not written by this call. The next one gets past this point, as no
    // stored spelling is itself respelled.
    if (RespellTonic())
        return;
    if (m_file->WriteCorde(*m_chord, m_comment) != 0) {
        MessageBox("Errors in writing file", "Insert problem", Icon::Error);
        return;
    }
    // Chosen before the lists are rebuilt, so that the last variant of this name is shown. The
    // chord itself is still set then and leads the chain back to its tonic and name.
    m_choice.variant = std::max(1, m_file->CountVariants(m_chord->GetNumStrings(), m_chord->GetName()));
    ChooseStrings(m_choice.strings);
}

}  // namespace fretmap
