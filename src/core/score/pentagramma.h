/// The lines of a staff. Heights are measured from where the bottom line of a five-line staff would be.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/geometry.h"

#include <algorithm>

namespace partora {

constexpr int kMostStaves = 3;
constexpr int kMostStaffLines = 25;

/// Its position, length, break width and distance are those of the current view; each view slot has its own.
class Pentagramma : public DrawObject {
public:
    explicit Pentagramma(int lines = 5) : DrawObject(Kind::Pentagramma), m_lines(KeptLines(lines)) {}

    /// The count of lines that a staff asked for so many has.
    static int KeptLines(int lines) { return std::clamp(lines, 1, kMostStaffLines); }
    /// Of a staff of so many lines, what `GetTopLine`, `GetSpan` and `GetDrop` answer of one.
    static int TopLineOf(int lines) { return lines == 1 ? 4 * kStaffSpace : (2 + (lines - 1) / 2) * kStaffSpace; }
    static int SpanOf(int lines) { return (lines == 1 ? 4 : lines - 1) * kStaffSpace; }
    static int DropOf(int lines) { return SpanOf(lines) - TopLineOf(lines); }

    int GetLines() const { return m_lines; }
    /// A single line keeps the room of five.
    int GetTopLine() const { return TopLineOf(m_lines); }
    int GetSpan() const { return SpanOf(m_lines); }
    /// How far the bottom line lies below the origin.
    int GetDrop() const { return DropOf(m_lines); }
    /// The room that the staff takes above and below its origin, with `distance` kept around it. The span counts
    /// from the origin, so a staff whose lines lie above it has the room of its span.
    Extents GetExtents(int distance, int length) const { return {GetSpan() + distance, distance - 1, 0, length}; }
    /// With the distance and length of the current view.
    Extents GetExtents() const override { return GetExtents(GetDistance(), GetLength()); }

    /// How far its lines run to the right of its position.
    void SetLength(int length) { *m_length = length; }
    int GetLength() const { return *m_length; }
    /// The room that measures have on its line.
    void SetBreakWidth(int width) { *m_breakWidth = width; }
    int GetBreakWidth() const { return *m_breakWidth; }
    /// The room kept above its top line and below its origin.
    void SetDistance(int distance) { *m_distance = distance; }
    int GetDistance() const { return *m_distance; }
    /// Whether a measure stands on it on the page being laid out.
    void SetInUse(bool inUse) { m_inUse = inUse; }
    bool IsInUse() const { return m_inUse; }

    void Draw(GPoint origin, int length) const;
    /// At its position, as long as it is, in its own colour.
    void Draw() override { Draw(GetPos(), GetLength()); }
    /// Shows where a note at `point` would need ledger lines. Drawing them again takes them away.
    static void DrawLedgerLines(int staffY, GPoint point);

private:
    int m_lines;
    PerView<int> m_length;
    PerView<int> m_breakWidth;
    PerView<int> m_distance;
    bool m_inUse = false;
};

}  // namespace partora
