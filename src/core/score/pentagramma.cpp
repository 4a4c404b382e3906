/*
 * Draws a staff outwards from its middle line on the current device, and toggles ledger lines on
 * the screen.
 */
#include "core/score/pentagramma.h"

#include "core/graphics/gscreen.h"

namespace partora {

void Pentagramma::Draw(GPoint origin, int length) const
{
    // From the middle line outwards: an even count has one line more below the middle than above it.
    constexpr int kMiddle = 2 * kStaffSpace;
    const auto line = [&](int height) {
        const GPoint start = origin + GPoint{0, height};
        CurDevice().DrawLine(start, start + GPoint{length, 0}, LineStyle::Solid);
    };
    CurDevice().SetColor(GetShownColor());
    line(kMiddle);
    if (m_lines % 2 == 0) {
        for (int k = 1; k < m_lines / 2; ++k)
            line(kMiddle + k * kStaffSpace);
        for (int k = 1; k <= m_lines / 2; ++k)
            line(kMiddle - k * kStaffSpace);
        return;
    }
    // An odd count is symmetric: five lines give the middle and two on either side, while a single
    // line skips this loop.
    for (int k = 1; k <= (m_lines - 1) / 2; ++k) {
        line(kMiddle + k * kStaffSpace);
        line(kMiddle - k * kStaffSpace);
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
    // Later drawing would otherwise go on inverting what lies beneath it.
    Screen().SetDrwMode(DrawMode::Copy);
}

}  // namespace partora
