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

std::string KindOf(const ChordShape& chord)
{
    return chord.name.substr(chord.GetTonic().size());
}

bool IsValidName(const std::string& name)
{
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
    ChooseStrings(m_choice.strings);
}

void ChordEditor::ChooseStrings(int strings)
{
    m_choice.strings = strings;
    m_choice.tonics.clear();
    if (m_file)
        m_file->GetTonics(strings, m_choice.tonics);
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
    m_choice.variant = variant > m_choice.variants ? 1 : variant;
    m_chord.reset();
    m_comment.clear();
    m_canInsert = false;

    const std::optional<ChordRecord> found = m_file->FindVariant(m_choice.strings, m_choice.name, m_choice.variant) == 1
                                                 ? m_file->ReadCorde()
                                                 : std::nullopt;
    if (!found) {
        MessageBox("Selected chord is not present. Verify file's integrity", "Search problem", Icon::Warning);
        return;
    }
    m_chord = found->shape;
    m_comment = found->comment;
}

void ChordEditor::NewChord()
{
    m_chord = {.name = "C",
               .frets = std::string(m_choice.strings, kOpen),
               .fingers = std::string(m_choice.strings, kNoFinger)};
    m_comment = "Insert by USER";
    Touch();
}

void ChordEditor::PlaceFinger(Stop stop)
{
    m_chord->frets[stop.string] = static_cast<char>('0' + stop.row);
    if (m_chord->fingers[stop.string] == kNoFinger)
        m_chord->fingers[stop.string] = '1';
    Touch();
}

void ChordEditor::ToggleStop(Stop stop)
{
    if (RowOf(*m_chord, stop.string) != stop.row) {
        PlaceFinger(stop);
        return;
    }
    m_chord->frets[stop.string] = kOpen;
    SetFinger(stop.string, kNoFinger);
    if (m_chord->barre[0] == '1' + stop.string)
        RemoveBarre();
}

void ChordEditor::BarreAt(Stop stop)
{
    if (RowOf(*m_chord, stop.string) != stop.row)
        PlaceFinger(stop);

    const char here = static_cast<char>('1' + stop.string);
    const char lastString = static_cast<char>('0' + CountStrings(*m_chord));
    if (m_chord->HasBarre() && here > m_chord->barre[0]) {
        m_chord->barre[1] = here;
        Touch();
    } else if (!m_chord->HasBarre() && here != lastString) {
        m_chord->barre = {here, lastString};
        Touch();
    }
}

void ChordEditor::RemoveBarre()
{
    m_chord->barre = ChordShape().barre;
    Touch();
}

void ChordEditor::ToggleMuted(int string)
{
    char& fret = m_chord->frets[string];
    fret = fret == kMuted ? kOpen : kMuted;
}

void ChordEditor::SetFinger(int string, char finger)
{
    m_chord->fingers[string] = finger;
    Touch();
}

void ChordEditor::ShiftPosition(int frets)
{
    m_chord->position = std::clamp(std::min(m_chord->position, kHighestPosition + 1) + frets, 0, kHighestPosition);
    Touch();
}

void ChordEditor::SetName(std::string name)
{
    m_chord->name = std::move(name);
    Touch();
}

bool ChordEditor::RespellTonic()
{
    const std::string tonic = m_chord->GetTonic();
    for (const auto& [typed, stored] : kRespellings) {
        if (tonic != typed)
            continue;
        m_chord->name = std::string(stored) + KindOf(*m_chord);
        if (tonic.ends_with('#'))
            MessageBox("Chord name is forced to respect integrity of file", "Insert problem", Icon::Information);
        return true;
    }
    return false;
}

void ChordEditor::Insert()
{
    if (!IsValidName(m_chord->name)) {
        MessageBox("Chord name is not valid", "Insert problem", Icon::Warning);
        return;
    }
    if (RespellTonic())
        return;
    if (m_file->WriteCorde(*m_chord, m_comment) != 0) {
        MessageBox("Errors in writing file", "Insert problem", Icon::Error);
        return;
    }
    m_choice.variant = std::max(1, m_file->CountVariants(CountStrings(*m_chord), m_chord->name));
    ChooseStrings(m_choice.strings);
}

}  // namespace fretmap
