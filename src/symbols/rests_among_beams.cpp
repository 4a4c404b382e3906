// A rest that stands between beamed notes gives way to their beams.
#include "core/graphics/gboxes.h"
#include "symbols/gruppo_note.h"

namespace partora {
namespace {

/// Between a rest's ink and a beam; on paper the outlines come out a little fuller than on the screen.
constexpr int kClearance = 3;
/// A rest moves by whole spaces, so that it keeps its place against the lines; never farther than this.
constexpr int kMostMoves = 4;

}  // namespace

GRect GruppoNote::GetBeamsBox(int fromX, int toX) const
{
    const int thickness = IsSmall() ? 2 : 3;
    const int spread = (CountBeams() - 1) * GetBeamPitch();
    const bool stemsUp = m_stems == GroupStems::Up;
    const auto span = [&](int x) {
        const int inner = m_beam->GetY(x);
        return stemsUp ? std::pair(inner - thickness, inner + spread) : std::pair(inner - spread, inner + thickness);
    };
    const auto [lowLeft, highLeft] = span(fromX);
    const auto [lowRight, highRight] = span(toX);
    return GRect({fromX, std::max(highLeft, highRight)}, {toX, std::min(lowLeft, lowRight)});
}

void GruppoNote::KeepRestsClearOfBeams()
{
    const std::vector<Nota*> notes = GetNotes();
    if (IsCrossStaff() || notes.size() < 2)
        return;
    const int firstStem = notes.front()->GetStemStart().x;
    const int lastStem = notes.back()->GetStemStart().x;
    for (Figura& member : GetMembers()) {
        if (!member.IsPausa())
            continue;
        // Away from the beams, to the side on which the rest mostly stands.
        std::optional<int> away;
        for (int moves = 0; moves < kMostMoves; ++moves) {
            const std::optional<GRect> ink = GetDrawnBox(member);
            if (!ink || ink->right < firstStem || ink->left > lastStem)
                break;
            const GRect beams = GetBeamsBox(std::max(ink->left, firstStem), std::min(ink->right, lastStem));
            if (!Meet(*ink, beams, kClearance))
                break;
            if (!away)
                away = ink->Center().y > beams.Center().y ? kStaffSpace : -kStaffSpace;
            member.MovePos({0, *away});
        }
    }
}

}  // namespace partora
