#include "core/score/lista_sillabe.h"

#include "base/prompts.h"
#include "core/error_manager.h"
#include "core/score/battuta.h"
#include "core/score/layer.h"
#include "core/score/lyric_tokens.h"
#include "core/score/spartito.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

char GetMark(const Sillaba& syllable)
{
    return syllable.hyphenated ? '-' : '_';
}

void Collapse(Sillaba& syllable, char mark)
{
    syllable.AppendSeparators(syllable.span, mark);
    syllable.end = syllable.start;
    syllable.hyphenated = syllable.elided = false;
    syllable.span = 0;
}

Sillaba ReadSyllable(const LyricToken& token)
{
    Sillaba syllable{.text = token.text};
    syllable.SetSeparator(token.separator ? token.separator : '0', token.count);
    if (syllable.text.starts_with('[') || syllable.text.starts_with('%')) {
        syllable.opening = syllable.text.front();
        syllable.text.erase(0, 1);
    }
    syllable.closes = syllable.text.ends_with(']');
    if (syllable.closes)
        syllable.text.pop_back();
    return syllable;
}

/// Follows the refrains of a token text: where the next syllable goes, and on which verse line.
class VerseCursor {
public:
    std::size_t note = 0;
    int line = 1;

    /// False, after a message, when the text asks for too much.
    bool Open(char opening)
    {
        constexpr std::size_t kDeepest = 5;
        if (opening == '[')
            m_open.emplace_back(note, line);
        if (opening == '%') {
            note = m_open.empty() ? 0 : m_open.back().first;
            ++line;
        }
        if (m_open.size() <= kDeepest && line <= kVerseLines)
            return true;
        MessageBox(line > kVerseLines ? "ERROR: too many lyric lines" : "ERROR: too many nested refrain operators");
        return false;
    }

    void Close()
    {
        line = m_open.empty() ? 1 : m_open.back().second;
        m_open.resize(m_open.size() - !m_open.empty());
    }

private:
    std::vector<std::pair<std::size_t, int>> m_open;
};

std::vector<Figura*> GetSungNotes(const Spartito& part)
{
    std::vector<Figura*> notes;
    for (Battuta& measure : part.GetMeasures())
        std::ranges::copy_if(measure.GetLayer(0).GetNested(), std::back_inserter(notes),
                             [](const Figura* figure) { return figure->IsNota() && !figure->TakesNoTime(); });
    return notes;
}

/// The figures on which no other syllable of its verse may stand: all that it spans, but the end of its hyphens,
/// where the next syllable starts. Ends that the walk through its layer does not join cover themselves alone.
std::vector<const Figura*> GetCovered(const Sillaba& syllable)
{
    constexpr std::size_t kLongestWalk = 1000;
    std::vector<const Figura*> covered{syllable.start.Get()};
    if (!syllable.IsExtended())
        return covered;
    const Battuta* measure = syllable.start->GetBattuta();
    const Figura* figure =
        measure && measure->GetSpartito() ? Spartito::GetNeighbourFigura(*syllable.start, +1) : nullptr;
    for (; figure && figure != syllable.end && covered.size() < kLongestWalk;
         figure = Spartito::GetNeighbourFigura(*figure, +1))
        covered.push_back(figure);
    if (figure != syllable.end)
        covered.resize(1);
    if (!syllable.hyphenated)
        covered.push_back(syllable.end.Get());
    return covered;
}

}  // namespace

void Sillaba::SetSeparator(char character, int count)
{
    separator = character;
    separatorCount = count;
    elided = character == '/';
    hyphenated = elided || character == '-' || character == '@';
    span = hyphenated || character == '_' ? count : 0;
}

std::string Sillaba::GetTokenText() const
{
    const bool closesAfterRun = closes && (separator == '-' || separator == '_' || separator == '@');
    std::string token = std::string(opening != ' ', opening) + text + (closes && !closesAfterRun ? "]" : "");
    if (separator != 'N' && separator != '0' && separator != 'e' && text != "$")
        token.append(std::clamp(separatorCount, 0, 1000), separator);
    return token + (closesAfterRun ? "]" : "");
}

void Sillaba::AppendSeparators(int count, char character)
{
    constexpr int kLongestRun = 1000;
    for (int i = 0; i < std::min(count, kLongestRun); ++i)
        text += (i == 0 ? "" : "  ") + std::string(1, character);
}

void Sillaba::JoinText(std::string_view first, char joint, std::string_view second)
{
    text = std::string(first) + joint + std::string(second);
}

void ListaSillabe::Index(std::size_t index) const
{
    const Sillaba& syllable = m_syllables[index];
    if (!syllable.IsBound())
        return;
    m_byFigure.emplace(syllable.start.Get(), index);
    for (const Figura* figure : GetCovered(syllable))
        m_covered.emplace(figure, syllable.line);
    if (syllable.IsExtended())
        m_byFigure.emplace(syllable.end.Get(), index);
}

void ListaSillabe::Reindex() const
{
    if (std::exchange(m_indexed, true))
        return;
    m_byFigure.clear();
    m_covered.clear();
    for (std::size_t index = 0; index < m_syllables.size(); ++index)
        Index(index);
}

void ListaSillabe::Add(Sillaba syllable)
{
    Reindex();
    syllable.line = std::clamp(syllable.line, 1, kVerseLines);
    if (syllable.IsBound() && std::ranges::any_of(GetCovered(syllable), [&](const Figura* figure) {
            return m_covered.contains({figure, syllable.line});
        }))
        return;
    syllable.number = m_nextNumber++;
    m_syllables.push_back(std::move(syllable));
    Index(m_syllables.size() - 1);
}

void ListaSillabe::DeleteAll()
{
    m_syllables.clear();
    m_indexed = false;
}

void ListaSillabe::DelNodo(const Sillaba& syllable)
{
    const auto held = std::ranges::find_if(m_syllables, [&](const Sillaba& other) { return &other == &syllable; });
    if (held == m_syllables.end())
        return ReportError(ErrorArea::General, "EC_MEMORYFAULT", "ListaSillabe", "DelNodo()");
    m_syllables.erase(held);
    m_indexed = false;
}

const Sillaba* ListaSillabe::FindByNumber(int number) const
{
    const auto found = std::ranges::find(m_syllables, static_cast<std::int16_t>(number), &Sillaba::number);
    return found == m_syllables.end() ? nullptr : &*found;
}

std::optional<std::size_t> ListaSillabe::FindByStart(const Figura& figure, std::size_t from) const
{
    for (std::size_t index = from; index < m_syllables.size(); ++index) {
        if (m_syllables[index].start == &figure)
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> ListaSillabe::FindByEnd(const Figura& figure, std::size_t from) const
{
    for (std::size_t index = from; index < m_syllables.size(); ++index) {
        if (m_syllables[index].end == &figure)
            return index;
    }
    return std::nullopt;
}

int ListaSillabe::FindLayerOf(const Battuta* measure, const Figura& figure)
{
    if (!measure)
        return -1;
    const int staves = measure->GetSpartito() ? measure->GetSpartito()->GetNumPentagrammi() : 1;
    for (int index = 0; index < std::min(staves * kLayersPerStaff, kMostLayers); ++index) {
        const Layer* layer = measure->GetLayers().GetAt(index);
        if (!layer)
            break;
        const std::vector<Figura*> figures = layer->GetNested();
        if (std::ranges::find(figures, &figure) != figures.end())
            return index;
    }
    return -1;
}

bool ListaSillabe::LinkLyricText(std::string_view text, const Spartito& part)
{
    std::ranges::for_each(part.GetMeasures(), &Battuta::InvalidateJustification);
    const auto fail = [&](const char* message, const char* caption) {
        MessageBox(message, caption);
        DeleteAll();
        return false;
    };
    DeleteAll();
    const std::vector<Figura*> notes = GetSungNotes(part);
    if (!notes.empty() && notes.front()->GetStaffRange().first != 0)
        return fail("Only first staff can be linked with Lyric", "Error");

    LyricScanner scanner(text);
    VerseCursor cursor;
    for (LyricToken token; (token = scanner.ScanToken()).type != LyricToken::Type::End;) {
        if (token.type == LyricToken::Type::Blank) {
            Add({.text = token.text, .separator = '\0'});
            continue;
        }
        Sillaba syllable = ReadSyllable(token);
        if (!cursor.Open(syllable.opening))
            break;
        if (cursor.note >= notes.size())
            return fail("Not enought notes for the lyric", "Warning");
        syllable.line = cursor.line;
        syllable.start = notes[cursor.note];
        syllable.end = notes[std::min(cursor.note + syllable.span, notes.size() - 1)];
        cursor.note += syllable.span + !syllable.hyphenated;
        if (syllable.closes)
            cursor.Close();
        Add(std::move(syllable));
    }
    return true;
}

std::string ListaSillabe::GetTokenText() const
{
    std::string text;
    for (const Sillaba& syllable : m_syllables)
        text += syllable.GetTokenText();
    return text;
}

void ListaSillabe::MoveEnds(const Figura& from, Figura& to)
{
    Reindex();
    const auto [first, last] = m_byFigure.equal_range(&from);
    for (auto entry = first; entry != last; ++entry) {
        for (Handle<Figura>* end : {&m_syllables[entry->second].start, &m_syllables[entry->second].end})
            *end = *end == &from ? &to : *end;
        m_indexed = false;
    }
}

void ListaSillabe::CancSilFig(const Figura& figure, const Battuta* dying)
{
    Reindex();
    if (!m_byFigure.contains(&figure))
        return;
    m_indexed = false;
    for (std::size_t index = 0; index < m_syllables.size(); ++index) {
        const std::size_t count = m_syllables.size();
        if (m_syllables[index].IsBound() && (m_syllables[index].start == &figure || m_syllables[index].end == &figure))
            Repair(index, figure, dying);
        if (m_syllables.size() < count)
            return CancSilFig(figure, dying);
    }
}

void ListaSillabe::CancSilBattuta(const Battuta& measure)
{
    std::vector<Figura*> figures = measure.GetNested();
    std::ranges::reverse(figures);
    for (const Figura* figure : figures)
        CancSilFig(*figure, &measure);
}

/// The nearest bound syllable of the same verse, before or after.
std::optional<std::size_t> ListaSillabe::FindNeighbour(std::size_t index, int direction) const
{
    for (std::size_t other = index + direction; other < m_syllables.size(); other += direction) {
        if (m_syllables[other].IsBound() && m_syllables[other].line == m_syllables[index].line)
            return other;
    }
    return std::nullopt;
}

/// The first takes the text and the extension of the second, which goes.
void ListaSillabe::Merge(std::size_t first, std::size_t second, char joint)
{
    Sillaba merged = m_syllables[second];
    const Sillaba& head = m_syllables[first];
    merged.JoinText(head.text, joint, merged.text);
    merged.end = merged.IsExtended() ? merged.end : head.start;
    merged.start = head.start;
    merged.opening = head.opening;
    m_syllables[first] = merged;
    m_syllables.erase(m_syllables.begin() + static_cast<std::ptrdiff_t>(second));
}

void ListaSillabe::ShortenExtension(std::size_t index)
{
    Sillaba& syllable = m_syllables[index];
    const std::optional<std::size_t> next = FindNeighbour(index, +1);
    Sillaba* follower = next && m_syllables[*next].start == syllable.end ? &m_syllables[*next] : nullptr;
    Figura* before = Spartito::GetNeighbourFigura(*syllable.end, -1);
    if (before && syllable.start != before) {
        syllable.end = before;
        if (follower) {
            follower->end = follower->IsExtended() ? follower->end : before;
            follower->start = before;
        }
    } else if (!follower) {
        Collapse(syllable, '_');
    } else {
        if (!syllable.elided)
            syllable.AppendSeparators(syllable.span, '-');
        Merge(index, *next, syllable.elided ? '/' : ' ');
    }
}

void ListaSillabe::Repair(std::size_t index, const Figura& figure, const Battuta* dying)
{
    Sillaba& syllable = m_syllables[index];
    if (syllable.start != &figure)
        return ShortenExtension(index);

    const bool extended = syllable.IsExtended();
    if (Figura* before = Spartito::GetNeighbourFigura(figure, -1)) {
        const std::optional<std::size_t> previous = FindNeighbour(index, -1);
        if (previous && m_syllables[*previous].end == before) {
            if (!m_syllables[*previous].IsExtended())
                return Merge(*previous, index, ' ');
            ShortenExtension(*previous);
        }
        syllable.start = before;
        syllable.end = extended ? syllable.end : before;
        return;
    }

    Figura* after = Spartito::GetNeighbourFigura(figure, +1);
    while (after && after->GetBattuta() == dying)
        after = Spartito::GetNeighbourFigura(*after, +1);
    const std::optional<std::size_t> next = FindNeighbour(index, +1);
    const bool elided = syllable.elided;
    syllable.start = after;
    if (extended && syllable.end != after)
        return;
    syllable.span = elided ? 0 : syllable.span;
    Collapse(syllable, GetMark(syllable));
    if (after && next && m_syllables[*next].start == after)
        Merge(index, *next, elided ? '/' : ' ');
}

}  // namespace partora
