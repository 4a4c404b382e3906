#include "core/score/pentagramma.h"

#include "core/graphics/gscreen.h"

namespace partora {

void Pentagramma::Draw(GPoint origin, int length) const
{
    CurDevice().SetColor(GetShownColor());
    for (int line = 0; line < m_lines; ++line) {
        const GPoint start = origin + GPoint{0, GetDrawnTop() - line * kStaffSpace};
        CurDevice().DrawLine(start, start + GPoint{length, 0});
    }
}

void Pentagramma::DrawLedgerLines(int staffY, GPoint point)
{
    const int step = (point.y - staffY) / kStaffStep;
    const auto draw = [&](int line) {
        Screen().DrawLine({point.x - 6, staffY + line * kStaffStep}, {point.x + 5, staffY + line * kStaffStep});
    };
    Screen().SetDrwMode(DrawMode::Xor);
    Screen().SetColor(Color::White);
    for (int line = -2; line >= step; line -= 2)
        draw(line);
    for (int line = 10; line <= step; line += 2)
        draw(line);
    Screen().SetDrwMode(DrawMode::Copy);
}

}  // namespace partora
