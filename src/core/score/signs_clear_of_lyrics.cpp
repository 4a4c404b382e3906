// The words under a staff keep their line: a sign that the layout has put below a figure, down among the words, moves
// on below them.
#include "core/graphics/gboxes.h"
#include "core/graphics/gscreen.h"
#include "core/score/spartito.h"

namespace partora {
namespace {

/// Between the ink of a sign and that of the words, so that the sign is not read as one of them.
constexpr int kRoom = 4;
/// A verse line each.
constexpr int kMostMoves = kVerseLines;

/// Keeps the box of each word, tie, hyphen and extender line.
class WordBoxes : public LyricPainter {
public:
    explicit WordBoxes(GBoxes& boxes) : m_boxes(boxes) {}

    void DrawWord(GPoint pen, std::string_view word) override
    {
        m_boxes.Record(nullptr, [&] { CurDevice().DrawText(pen, word, FontSlot::Text); });
    }
    void DrawTie(GPoint from, GPoint to) override
    {
        m_boxes.Record(nullptr, [&] { CurDevice().DrawSlur(Slur(from, to, false)); });
    }
    void DrawLine(GPoint from, GPoint to) override
    {
        m_boxes.Record(nullptr, [&] { CurDevice().DrawLine(from, to); });
    }

private:
    GBoxes& m_boxes;
};

bool IsBesideTheMusic(const Indicazione& sign)
{
    switch (sign.GetSlot()) {
    case SignSlot::Fermata:
    case SignSlot::Dynamic:
    case SignSlot::Text:
    case SignSlot::Annotation:
    case SignSlot::Glasses:
    case SignSlot::Instrument:
    case SignSlot::ChordDiagram: return !sign.IsAbove();
    default: return false;
    }
}

/// Moves the sign down until the words leave it room; answers how far.
int MoveBelow(Indicazione& sign, const GBoxes& words)
{
    int moved = 0;
    for (int moves = 0; moves < kMostMoves; ++moves) {
        const std::optional<GRect> ink = GetDrawnBox(sign);
        if (!ink)
            break;
        std::optional<int> lowest;
        for (const GBoxes::Drawn& word : words.GetBoxes()) {
            if (Meet(*ink, word.box, kRoom))
                lowest = std::min(lowest.value_or(word.box.bottom), word.box.bottom);
        }
        if (!lowest)
            break;
        const int down = ink->top - (*lowest - kRoom - 1);
        sign.MovePos({0, -down});
        moved += down;
    }
    return moved;
}

}  // namespace

void Spartito::KeepSignsClearOfLyrics()
{
    if (m_lyrics.IsEmpty())
        return;
    GBoxes words;
    WordBoxes painter(words);
    m_lyrics.Draw(Systems(), painter);
    if (words.GetBoxes().empty())
        return;
    for (const System& system : Systems()) {
        for (Battuta* measure : system.GetMeasures()) {
            for (Figura* figure : measure->GetNested()) {
                if (figure->GetStaffRange().second != 0)
                    continue;
                for (Indicazione& sign : figure->GetSigns()) {
                    if (!IsBesideTheMusic(sign))
                        continue;
                    if (MoveBelow(sign, words) > 0)
                        figure->GrowExtents(0, figure->GetPos().y - sign.GetPos().y + sign.GetExtents().down);
                }
            }
        }
    }
}

}  // namespace partora
