// The lyrics under the first staff: each syllable under its figure, with hyphens or an extender line to its end.
#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "core/score/lista_sillabe.h"

#include <cmath>

namespace partora {
namespace {

constexpr double kLineUnit = 30;
/// Between the end of an extension and the note or bar line that stops it.
constexpr int kShortOfTheBar = 2;

int MeasureWidth(std::string_view text)
{
    return MeasureText(text, FontSlot::Text).right;
}

/// A syllable that is held starts at its note; any other is centred under it.
int GetTextX(const Sillaba& syllable)
{
    const bool held = syllable.IsExtended() && !syllable.elided;
    return syllable.start->GetPos().x -
           (held ? syllable.start->GetBaseExtents().left : MeasureWidth(syllable.text) / 2);
}

class DevicePainter : public LyricPainter {
public:
    void DrawWord(GPoint pen, std::string_view word) override { CurDevice().DrawText(pen, word, FontSlot::Text); }
    void DrawTie(GPoint from, GPoint to) override { CurDevice().DrawSlur(Slur(from, to, false)); }
    void DrawLine(GPoint from, GPoint to) override { CurDevice().DrawLine(from, to); }
};

/// Each "+" becomes an arc between two words sung on one note.
void DrawWords(LyricPainter& painter, GPoint pen, std::string_view text)
{
    const auto words = Split(text, '+');
    for (const std::string_view& word : words) {
        painter.DrawWord(pen, word);
        const GPoint end = pen + GPoint{MeasureWidth(word), 0};
        pen = end + GPoint{MeasureWidth("+"), 0};
        if (&word != &words.back())
            painter.DrawTie(end, pen);
    }
}

void DrawHyphens(LyricPainter& painter, GPoint from, int room)
{
    constexpr int kPitch = 28;
    const int count = room > 0 ? std::max(1, room / kPitch) : 0;
    const int length = room >= kPitch || (room - 4) / 2 > 5 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        const int share = (room - count * length) / (2 * count);
        const int gap = share < 0 ? 1 : share;
        const GPoint start = from + GPoint{i * (length + 2 * gap) + gap, 3};
        painter.DrawHyphen(start, length);
    }
}

/// Where what runs on from the line before begins: just before the first note of the line.
int GetLineStartX(Battuta& measure)
{
    const std::vector<Figura*> figures = measure.GetLayer(0).GetNested();
    return figures.empty() ? measure.GetPos().x + measure.GetHeaderWidth()
                           : figures.front()->GetPos().x - kShortOfTheBar;
}

}  // namespace

Extents ListaSillabe::GetRoomFor(const Figura& figure) const
{
    constexpr int kBetweenWords = 3;
    Extents room = figure.GetExtents();
    Reindex();
    for (auto [entry, last] = m_byFigure.equal_range(&figure); entry != last; ++entry) {
        const Sillaba& syllable = m_syllables[entry->second];
        if (syllable.start != &figure || !syllable.IsBound())
            continue;
        const int left = figure.GetPos().x - GetTextX(syllable);
        room.left = std::max(room.left, left);
        room.right =
            std::max(room.right, MeasureWidth(syllable.text) - left + kBetweenWords * (syllable.hyphenated ? 3 : 1));
    }
    return room;
}

void ListaSillabe::Draw(std::span<const System> systems) const
{
    CurDevice().SetColor(kForeColor);
    DevicePainter painter;
    Draw(systems, painter);
}

void ListaSillabe::Draw(std::span<const System> systems, LyricPainter& painter) const
{
    if (IsEmpty())
        return;
    Reindex();
    std::set<std::size_t> shown;
    for (const System& system : systems) {
        for (const Battuta* measure : system.GetMeasures()) {
            for (const Figura* figure : measure->GetNested()) {
                for (auto [entry, last] = m_byFigure.equal_range(figure); entry != last; ++entry)
                    shown.insert(entry->second);
            }
        }
    }
    for (const std::size_t index : shown) {
        if (m_syllables[index].IsBound())
            DrawSyllable(index, systems, painter);
    }
}

void ListaSillabe::DrawSyllable(std::size_t index, std::span<const System> systems, LyricPainter& painter) const
{
    const Sillaba& syllable = m_syllables[index];
    const std::optional<std::size_t> next = FindNeighbour(index, +1);
    const bool followed = next && m_syllables[*next].start == syllable.end;
    const MeasurePosition first = syllable.start->GetBattuta()->Position();
    const MeasurePosition last = syllable.end->GetBattuta()->Position();
    const double drop = std::clamp(kLineUnit * (baseLine + lineDistance * (syllable.line - 1)), -1e4, 1e4);
    // Hyphens and extender lines hang from the base line taken to the whole pixel first; the text from the exact one.
    const double lineDrop = std::clamp(std::trunc(std::clamp(kLineUnit * baseLine, -1e4, 1e4)) +
                                           kLineUnit * lineDistance * (syllable.line - 1),
                                       -1e4, 1e4);

    for (const System& system : systems) {
        const std::vector<Battuta*> measures = system.GetMeasures();
        if (measures.empty() || first > measures.back()->Position() || last < measures.front()->Position())
            continue;
        GPoint pen{GetLineStartX(*measures.front()), static_cast<int>(system.origin.y - drop)};
        if (first >= measures.front()->Position()) {
            pen.x = GetTextX(syllable);
            if (syllable.text != "$")
                DrawWords(painter, pen, syllable.text);
            pen.x += MeasureWidth(syllable.text) + 1;
        }
        if (!syllable.IsExtended() || syllable.separator == '@')
            continue;

        // What runs on past the last measure shown stops just short of its bar line.
        const bool lastShown = &system == &systems.back();
        int endX = measures.back()->GetBarra().GetPos().x - (lastShown ? kShortOfTheBar : 0);
        if (last <= measures.back()->Position())
            endX = followed ? GetTextX(m_syllables[*next])
                            : syllable.end->GetPos().x + syllable.end->GetBaseExtents().right;
        pen.y = static_cast<int>(system.origin.y - lineDrop);
        if (syllable.hyphenated)
            DrawHyphens(painter, pen, endX - pen.x);
        else if (endX > pen.x)
            painter.DrawLine(pen, {endX, pen.y});
    }
}

}  // namespace partora
