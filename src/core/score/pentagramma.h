/// The lines of a staff. Heights are measured from where the bottom line of a five-line staff would be.
#pragma once

#include "core/graphics/geometry.h"

namespace partora {

constexpr int kMostStaves = 3;
constexpr int kMostStaffLines = 25;

class Pentagramma {
public:
    explicit Pentagramma(int lines = 5) : m_lines(std::clamp(lines, 1, kMostStaffLines)) {}

    int GetLines() const { return m_lines; }
    /// A single line keeps the room of five.
    int GetTopLine() const { return m_lines == 1 ? 4 * kStaffSpace : GetDrawnTop(); }
    int GetSpan() const { return (m_lines == 1 ? 4 : m_lines - 1) * kStaffSpace; }
    /// How far the bottom line lies below the origin.
    int GetDrop() const { return GetSpan() - GetTopLine(); }
    /// The room that the staff takes above and below its origin, with `distance` kept around it. The span counts
    /// from the origin, so a staff whose lines lie above it has the room of its span.
    Extents GetExtents(int distance, int length) const { return {GetSpan() + distance, distance - 1, 0, length}; }

    void Draw(GPoint origin, int length) const;
    /// Shows where a note at `point` would need ledger lines. Drawing them again takes them away.
    static void DrawLedgerLines(int staffY, GPoint point);

private:
    int GetDrawnTop() const { return (2 + (m_lines - 1) / 2) * kStaffSpace; }

    int m_lines;
};

}  // namespace partora
