/*
 * Holds the lyrics of a part as a list of syllables, bound to figures of a layer or kept as free
 * text, and converts that list from and to token text. LinkLyricText empties the list, gathers the
 * notes, and for each token lets a cursor pick the note and verse line before the syllable is
 * bound and added. Two lookups, syllables by end figure and figures covered per line, are derived
 * from the list: code that changes bound syllables clears m_indexed, and Reindex rebuilds both on
 * the next query. Deleting a figure goes through CancSilFig and Repair, which move, shorten or
 * merge the syllables standing on it. That must happen while the figure is still in its layer,
 * since its neighbours are found by walking there.
 */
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

// Shrinks a syllable to its start figure and writes its lost run into the words as visible marks.
// The span is read before it is zeroed, and the caller works out the mark beforehand, because the
// hyphen flag is cleared here.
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
    // A syllable that the next follows at once, or that ends the text, covers its one note, as a file gives it.
    const char separator = token.separator ? token.separator : '0';
    syllable.SetSeparator(separator, separator == 'e' || separator == '0' ? 1 : token.count);
    // The markers are cut off the words and kept as flags: "[la]" becomes opening '[', text "la"
    // and closes true. GetTokenText puts them back.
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
        // A bracket remembers the note and line where it opens, so that each '%' inside it can go
        // back to that note.
        if (opening == '[')
            m_open.emplace_back(note, line);
        if (opening == '%') {
            note = m_open.empty() ? 0 : m_open.back().first;
            ++line;
        }
        // Five refrains may be open at once and a sixth is refused; the line may reach kVerseLines
        // but not pass it.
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

// Collects the notes that lyrics can be linked to, in measure order: first layer only, without
// rests or notes that take no time. LinkLyricText uses positions in this vector as its note
// numbers.
std::vector<Figura*> GetSungNotes(const Spartito& part)
{
    std::vector<Figura*> notes;
    for (Battuta& measure : part.GetMeasures())
        std::ranges::copy_if(measure.GetLayer(0).GetNested(), std::back_inserter(notes),
                             [](const Figura* figure) { return figure->IsNota() && !figure->TakesNoTime(); });
    return notes;
}

/// The figures of one layer from `start` on, through the measures that follow, until `visit` answers false or the
/// layer runs out; answers whether `visit` stopped it.
template <class Visit>
bool WalkLayer(const Figura& start, const Battuta& measure, int layer, Visit visit)
{
    const Spartito* part = measure.GetSpartito();
    bool met = false;
    for (const Battuta* next = &measure; next; next = part ? part->GetMeasures().At(next->Position() + 1) : nullptr) {
        const Layer* figures = next->GetLayers().GetAt(layer);
        for (Figura* figure : figures ? figures->GetNested() : std::vector<Figura*>()) {
            // Figures before the start are passed over, and the start itself is the first one
            // visited. If the start is never met, nothing is visited and the answer is false.
            met = met || figure == &start;
            if (met && !visit(*figure))
                return true;
        }
    }
    return false;
}

/// The first figure but a space after `figure` in its layer, past the measure that is going.
Figura* FindFigNext(const Figura& figure, const Battuta* dying)
{
    Figura* after = Spartito::GetNextFigura(figure);
    // While a whole measure is being deleted, its other figures are about to go too, so a syllable
    // must not be moved onto one of them.
    while (after && after->GetBattuta() == dying)
        after = Spartito::GetNextFigura(*after);
    return after;
}

}  // namespace

// Marks are not counted: setting one twice leaves a single entry, and one clearing removes it.
void LyricMarks::Set(const Figura& figure, int line, bool value)
{
    if (value)
        m_marked.emplace(&figure, line);
    else
        m_marked.erase({&figure, line});
}

void Sillaba::Bind(Figura* first, Figura* last, int further, bool hyphen, bool elision)
{
    start = first;
    end = last;
    // A hyphen leads to a different figure, so a syllable whose two ends coincide loses the flag,
    // and with it the elision, whatever the caller asked for.
    hyphenated = first != last && hyphen;
    elided = hyphenated && elision;
    span = further;
}

void Sillaba::Bind(Figura* first, Figura* last, int layer, int further, const Battuta* measure, bool hyphen,
                   bool elision, LyricMarks& marks)
{
    // The flags are settled first, because marking needs the corrected hyphen flag, not the
    // argument.
    Bind(first, last, further, hyphen, elision);
    if (first && last)
        MarkRange(*first, *last, layer, measure, line, true, hyphenated, marks);
}

int Sillaba::GetLayer() const
{
    const Battuta* measure = GetStartMeasure();
    // A figure not found in its measure gives -1, which is turned into layer 0 so that the result
    // can serve as an index.
    return measure ? std::max(ListaSillabe::FindLayerOf(measure, *start), 0) : 0;
}

const Battuta* Sillaba::GetStartMeasure() const
{
    return start ? start->GetBattuta() : nullptr;
}

const Battuta* Sillaba::GetEndMeasure() const
{
    return end ? end->GetBattuta() : nullptr;
}

char Sillaba::GetRefrainMark() const
{
    if (opening == '%' && closes)
        return '2';
    return closes ? ']' : opening;
}

void Sillaba::SetSeparator(char character, int count)
{
    separator = character;
    separatorCount = count;
    elided = character == '/';
    hyphenated = elided || character == '-' || character == '@';
    // Only hyphens, skips, elisions and extenders reach over further notes; with another separator
    // the count is kept for the token text but the span is 0.
    span = hyphenated || character == '_' ? count : 0;
}

std::string Sillaba::GetTokenText() const
{
    // The bracket follows a run of hyphens, extenders or skips, whether or not the syllable also opened a verse line:
    // before the run it would end the syllable there, and the run would read back as a syllable of its own.
    const bool closesAfterRun = closes && (separator == '-' || separator == '_' || separator == '@');
    // A space as opening stands for none and is not written. An opening '[', text "la", two
    // hyphens and a closing give "[la--]".
    std::string token = std::string(opening != ' ', opening) + text + (closes && !closesAfterRun ? "]" : "");
    if (separator != 'N' && separator != '0' && separator != 'e' && text != "$")
        token.append(std::max(separatorCount, 0), separator);
    return token + (closesAfterRun ? "]" : "");
}

void Sillaba::AppendSeparators(int count, char character)
{
    // Two spaces go between marks but not before the first: "la" with three hyphens becomes "la-
    // -  -". A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : "  ") + std::string(1, character);
}

void Sillaba::JoinText(std::string_view first, char joint, std::string_view second)
{
    // The joined string is built in full before it is assigned, so a caller may pass this
    // syllable's own text as one of the parts, as Merge does.
    text = std::string(first) + joint + std::string(second);
}

void Sillaba::MarkRange(const Figura& first, const Figura& last, int layer, const Battuta* measure, int line,
                        bool value, bool hyphenated, LyricMarks& marks) const
{
    if (!measure)
        return;
    if (&first == &last)
        return marks.Set(first, line, value);
    // Walked to a measure's layer that does not hold it, the end is not reached: the start covers itself alone.
    std::vector<const Figura*> range;
    // The visit answers false on the last figure, so a true result means that the end was met from
    // the start.
    const bool reached = WalkLayer(first, *measure, layer, [&](const Figura& figure) {
        range.push_back(&figure);
        return &figure != &last;
    });
    if (!reached)
        range.resize(std::min<std::size_t>(range.size(), 1));
    for (const Figura* figure : range) {
        // The end of a hyphenated range is left free for the next syllable, which starts there.
        // Over notes 1 to 3 only 1 and 2 are marked; if 3 were marked as well, Add would drop the
        // next syllable as taken.
        if (!(reached && figure == &last && hyphenated))
            marks.Set(*figure, line, value);
    }
}

bool ListaSillabe::IsRangeTaken(const Figura& start, const Figura& end, const Battuta* measure, int line,
                                int layer) const
{
    Reindex();
    if (&start == &end || !measure)
        return m_covered.Get(start, line);
    bool taken = false;
    WalkLayer(start, *measure, layer, [&](const Figura& figure) {
        // The walk stops at the first covered figure, so the answer kept is that of the last
        // figure visited. The end is tested too, even where a hyphenated range would leave it
        // unmarked.
        taken = m_covered.Get(figure, line);
        return !taken && &figure != &end;
    });
    return taken;
}

// Walks forward through the layer and remembers the last figure that is not a space, until it
// meets the given one. With a `from`, nothing before that is considered; null without a report
// means that no such figure precedes it.
Figura* ListaSillabe::FindFigPrev(const Figura& figure, const Figura* from)
{
    const Battuta* home = figure.GetBattuta();
    const Spartito* part = home ? home->GetSpartito() : nullptr;
    Figura* found = nullptr;
    bool met = !from;
    if (!part) {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "ListaSillabe", "FindFigPrev()");
        return found;
    }
    // The walk keeps to the layer of the figure: the lyrics of a token text all stand in the first.
    for (const Battuta& measure : part->GetMeasures()) {
        const Layer* layer = measure.GetLayers().GetAt(figure.GetLayerIndex());
        for (Figura* next : layer ? layer->GetNested() : std::vector<Figura*>()) {
            met = met || next == from;
            if (!met)
                continue;
            if (next == &figure)
                return found;
            found = next->IsSpace() ? found : next;
        }
    }
    ReportError(ErrorArea::General, "EC_MEMORYFAULT", "ListaSillabe", "FindFigPrev()");
    return found;
}

void ListaSillabe::Index(std::size_t index) const
{
    const Sillaba& syllable = m_syllables[index];
    if (!syllable.IsBound())
        return;
    // The keys are plain addresses, and several syllables may share one, as when a hyphenated
    // syllable ends where the next begins. An extended syllable is entered under both its ends.
    m_byFigure.emplace(syllable.start.Get(), index);
    if (syllable.IsExtended())
        m_byFigure.emplace(syllable.end.Get(), index);
}

// Rebuilds both lookups from the list if something has cleared m_indexed, and otherwise returns at
// once. Code that alters the ends, line or order of held syllables must clear the flag, or queries
// answer from old positions.
void ListaSillabe::Reindex() const
{
    if (std::exchange(m_indexed, true))
        return;
    m_byFigure.clear();
    m_covered.Clear();
    for (std::size_t index = 0; index < m_syllables.size(); ++index) {
        const Sillaba& syllable = m_syllables[index];
        Index(index);
        if (syllable.IsBound())
            syllable.MarkRange(*syllable.start, *syllable.end, syllable.GetLayer(), syllable.GetStartMeasure(),
                               syllable.line, true, syllable.hyphenated, m_covered);
    }
}

// Appends a syllable and extends the lookups in place, so filling a list does not rebuild them for
// each one. A bound syllable that touches a figure already covered on its line is dropped without
// a message and uses up no number.
void ListaSillabe::Add(Sillaba syllable)
{
    Reindex();
    // A bound syllable marks its figures on one of the four verse lines; free text keeps the line it was given.
    if (syllable.IsBound()) {
        syllable.line = std::clamp(syllable.line, 1, kVerseLines);
        const Battuta* measure = syllable.GetStartMeasure();
        const int layer = syllable.GetLayer();
        if (IsRangeTaken(*syllable.start, *syllable.end, measure, syllable.line, layer))
            return;
        syllable.Bind(syllable.start.Get(), syllable.end.Get(), layer, syllable.span, measure, syllable.hyphenated,
                      syllable.elided, m_covered);
    }
    // The counter runs on through DeleteAll, so a refilled list does not start again from the old
    // numbers.
    syllable.number = m_nextNumber++;
    m_syllables.push_back(std::move(syllable));
    Index(m_syllables.size() - 1);
}

void ListaSillabe::DeleteAll()
{
    m_syllables.clear();
    m_indexed = false;
}

// The syllable is recognised by address, so it must be the element held here; an equal copy is
// reported as an error. The caller's reference is no longer valid afterwards.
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
    // The number is narrowed to 16 bits before the search, so 65537 looks for 1.
    const auto found = std::ranges::find(m_syllables, static_cast<std::int16_t>(number), &Sillaba::number);
    return found == m_syllables.end() ? nullptr : &*found;
}

std::optional<std::size_t> ListaSillabe::FindByStart(const Figura& figure, std::size_t from) const
{
    // To go through all matches, call again with the last result plus one.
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
    // The layers tried depend on the number of staves, with kMostLayers as the ceiling, and the
    // search ends at the first layer the measure lacks.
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

// Replaces the whole list with the syllables of the text. On any failure the user gets a message
// and the list is left empty, never half filled; the measures have their justification invalidated
// either way.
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
            // Blanks stay in the list as unbound text with a zero separator, which keeps the
            // spacing in GetTokenText and tells ExportHTML that groups are allowed.
            Add({.text = token.text, .separator = '\0'});
            continue;
        }
        Sillaba syllable = ReadSyllable(token);
        // The cursor has told the user what the text asks for too much of.
        if (!cursor.Open(syllable.opening)) {
            DeleteAll();
            return false;
        }
        // Tested after the cursor has opened the syllable, since a '%' may just have moved it back
        // to an earlier note.
        if (cursor.note >= notes.size())
            return fail("Not enought notes for the lyric", "Warning");
        syllable.line = cursor.line;
        // A run that goes past the last note is cut there: with 5 notes, a span of 2 from note 3
        // ends on note 4.
        syllable.Bind(notes[cursor.note], notes[std::min(cursor.note + syllable.span, notes.size() - 1)], syllable.span,
                      syllable.hyphenated, syllable.elided);
        // A hyphenated syllable shares its end with the next one, so the cursor stops on that
        // note; any other moves one further. From note 0, one hyphen leads to note 1, while two
        // extenders cover notes 0 to 2 and lead to note 3.
        cursor.note += syllable.span + !syllable.hyphenated;
        // Closing comes after the line has been stored, so the last syllable of a verse still
        // belongs to that verse.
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

bool ListaSillabe::ExportHTML(const Path& page) const
{
    // The words of a syllable come from its own text, which a lyric file may fill with anything: only free text (the
    // blanks and groups between syllables, which have no separator) carries groups in braces, and with them markup.
    std::string body;
    for (const Sillaba& syllable : m_syllables)
        body += PageText(syllable.GetTokenText(), syllable.separator == '\0');
    return WritePage(std::move(body), page);
}

// Moves each syllable end standing on one figure to another, as when a figure is replaced. The
// lookup is only flagged as out of date, not rebuilt, so the entries being walked stay valid.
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
    // A figure strictly inside a range is no key here: the syllable keeps both its ends and needs
    // no repair.
    if (!m_byFigure.contains(&figure))
        return;
    m_indexed = false;
    // In list order, a hyphenated syllable ending on the figure is repaired before the one that
    // starts there, and takes that follower along.
    for (std::size_t index = 0; index < m_syllables.size(); ++index) {
        const std::size_t count = m_syllables.size();
        if (m_syllables[index].IsBound() && (m_syllables[index].start == &figure || m_syllables[index].end == &figure))
            Repair(index, figure, dying);
        // A merge has removed a syllable and shifted the positions after it, so the search starts
        // afresh. Each restart has a shorter list, so this comes to an end.
        if (m_syllables.size() < count)
            return CancSilFig(figure, dying);
    }
}

void ListaSillabe::CancSilBattuta(const Battuta& measure)
{
    std::vector<Figura*> figures = measure.GetNested();
    // Repairs prefer the figure before, so going from last to first carries a syllable back step
    // by step until it leaves the measure. In forward order it could land on a figure already
    // dealt with.
    std::ranges::reverse(figures);
    for (const Figura* figure : figures)
        CancSilFig(*figure, &measure);
}

/// The nearest bound syllable of the same verse, before or after.
std::optional<std::size_t> ListaSillabe::FindNeighbour(std::size_t index, int direction) const
{
    // Going back from position 0 wraps round to a huge unsigned value, which fails the bound and
    // ends the loop.
    for (std::size_t other = index + direction; other < m_syllables.size(); other += direction) {
        if (m_syllables[other].IsBound() && m_syllables[other].line == m_syllables[index].line)
            return other;
    }
    return std::nullopt;
}

/// The survivor takes the text of both and the extension of the second, with the first's start and opening and the
/// second's separator and closing, so that the token text keeps its verses; it keeps the number of the one kept.
void ListaSillabe::Merge(std::size_t first, std::size_t second, char joint, bool keepSecond)
{
    Sillaba merged = m_syllables[second];
    const Sillaba& head = m_syllables[first];
    merged.JoinText(head.text, joint, merged.text);
    // Decided before the start is replaced, because the extension is judged by the second's own
    // ends. With the first on note 3, a second on 4 to 6 gives 3 to 6, and a second on 4 alone
    // gives 3 to 3.
    merged.end = merged.IsExtended() ? merged.end : head.start;
    merged.start = head.start;
    merged.opening = head.opening;
    merged.number = keepSecond ? merged.number : head.number;
    m_syllables[first] = merged;
    m_syllables.erase(m_syllables.begin() + static_cast<std::ptrdiff_t>(second));
    m_indexed = false;
}

// Joins two elided syllables as "first/second". With keepSecond the second stays on its own
// figures with its own number, for when the first's start is being deleted; otherwise the pair
// moves to the first's start through Merge.
void ListaSillabe::MergeElided(std::size_t first, std::size_t second, bool keepSecond)
{
    if (!keepSecond)
        return Merge(first, second, '/', false);
    Sillaba& kept = m_syllables[second];
    kept.JoinText(m_syllables[first].text, '/', kept.text);
    kept.opening = m_syllables[first].opening != ' ' ? m_syllables[first].opening : kept.opening;
    m_syllables.erase(m_syllables.begin() + static_cast<std::ptrdiff_t>(first));
    m_indexed = false;
}

void ListaSillabe::ShortenExtension(std::size_t index, std::optional<std::size_t> next, const Figura& start,
                                    const Figura& deleted)
{
    Sillaba& syllable = m_syllables[index];
    m_indexed = false;
    // The new end is the nearest figure before the deleted one, looked for no further back than
    // the syllable's start.
    Figura* before = FindFigPrev(deleted, &start);
    if (before && before != &start) {
        syllable.end = before;
        if (next && syllable.hyphenated) {
            Sillaba& follower = m_syllables[*next];
            // The follower shared the deleted figure, so it moves to the new end as well. Its own
            // end is settled first, while it can still be told whether it extends.
            follower.end = follower.IsExtended() ? follower.end : before;
            follower.start = before;
        }
        return;
    }
    if (!next)
        return Collapse(syllable, '_');
    // Only the start is left, so both syllables fall on one figure and become one: "la" with span
    // 1 and "lo" give "la- lo".
    syllable.AppendSeparators(syllable.span, '-');
    Merge(index, *next, ' ', false);
}

// Handles an extended syllable that loses its start and has no figure before it. The start moves
// forward, and if that reaches the end, or nothing is left, the run collapses into marks in the
// text.
void ListaSillabe::CancProlStart(std::size_t index, const Figura& deleted, const Figura& end, const Battuta* dying)
{
    Sillaba& syllable = m_syllables[index];
    m_indexed = false;
    Figura* after = FindFigNext(deleted, dying);
    if (!after)
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "ListaSillabe", "CancProlStart()");
    // Without a figure to go to, the syllable keeps its words as free text.
    syllable.start = after;
    if (after && after != &end)
        return;
    Collapse(syllable, GetMark(syllable));
    syllable.ClearSil();
    // Its hyphens led to the next syllable, which now shares its figure: the two become one.
    const std::optional<std::size_t> next = FindNeighbour(index, +1);
    if (after && next && m_syllables[*next].start == after)
        Merge(index, *next, ' ', false);
}

// Chooses the repair for one syllable that starts or ends on the deleted figure; callers must have
// checked that it does. Since it may merge and so shorten the list, they must not rely on
// positions afterwards.
void ListaSillabe::Repair(std::size_t index, const Figura& figure, const Battuta* dying)
{
    Sillaba& syllable = m_syllables[index];
    m_indexed = false;
    // The start is another figure, so the deleted one is the end, and only the extension has to
    // give way.
    if (syllable.start != &figure) {
        const std::optional<std::size_t> next = FindNeighbour(index, +1);
        const bool followed = next && m_syllables[*next].start == syllable.end;
        if (followed && syllable.elided)
            return MergeElided(index, *next, false);
        return ShortenExtension(index, followed ? next : std::nullopt, *syllable.start, figure);
    }

    // Noted now, because moving the start below would change the answer.
    const bool extended = syllable.IsExtended();
    if (Figura* before = FindFigPrev(figure, nullptr)) {
        const std::optional<std::size_t> previous = FindNeighbour(index, -1);
        if (previous && m_syllables[*previous].end == before) {
            const Sillaba& other = m_syllables[*previous];
            if (!other.IsExtended())
                return Merge(*previous, index, ' ', false);
            // The previous syllable reaches the figure that this one is about to take, so it gives
            // up its last figure. No follower is passed, so nothing is erased and the reference to
            // this syllable stays valid.
            ShortenExtension(*previous, std::nullopt, *other.start, *other.end);
        }
        syllable.start = before;
        syllable.end = extended ? syllable.end : before;
        return;
    }

    const std::optional<std::size_t> next = FindNeighbour(index, +1);
    if (extended && syllable.elided && next && m_syllables[*next].start == syllable.end)
        return MergeElided(index, *next, true);
    if (extended)
        return CancProlStart(index, figure, *syllable.end, dying);
    // Nothing precedes the figure and the syllable stands on it alone, so it moves forward. If
    // nothing follows either, both ends become null and the words stay as free text.
    Figura* after = FindFigNext(figure, dying);
    syllable.start = syllable.end = after;
    Collapse(syllable, GetMark(syllable));
    // The next syllable already stands on that figure, so it keeps its number and takes these
    // words in front of its own.
    if (after && next && m_syllables[*next].start == after)
        Merge(index, *next, ' ', true);
}

}  // namespace partora
