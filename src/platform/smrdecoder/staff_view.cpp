/*
 * Draws a score as staves of pixels and finds the event near a pixel. `Render` and `EventAt` walk
 * the same layout: `ForEachCell` places the visible measures and `ForEachEvent` the events within
 * one, so a click meets what was drawn as long as the view and the score are unchanged. Heights
 * count in steps from a staff's middle line, upwards positive, and `Cell::Y` turns them into
 * pixels. The view's part indices must exist in the score, for they are used unchecked.
 */
#include "platform/smrdecoder/staff_view.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>

namespace smr {
namespace {

// In pixels. A step is the way from a line to the next space.
constexpr int kStep = 4;
constexpr int kStaffDistance = 80;
constexpr int kStaffLeft = 8;
constexpr int kFirstMeasureLeft = 28;
constexpr int kNarrowestMeasure = 220;
constexpr int kRightMargin = 8;
constexpr int kFirstEventIndent = 28;
constexpr int kStemLength = 7 * kStep;
constexpr int kClickReach = 16;
/// The outer lines, in steps from the middle one.
constexpr int kOuterLine = 4;

using Colour = std::array<std::uint8_t, 3>;
constexpr Colour kInk{0, 0, 0};
constexpr Colour kHighlight{220, 0, 0};

/// Shapes are rows of pixels, parted by "/".
constexpr std::string_view kBlackHead = "...#####./.########/#########/#########/#########/########./.#####...";
constexpr std::string_view kWhiteHead = "...#####./.###...##/##......#/#.......#/#......##/##...###./.#####...";
constexpr std::string_view kSharp = ".#.#./.#.##/#####/##.#./.#.#./.#.##/#####/##.#./.#.#.";
constexpr std::string_view kFlat = "#.../#.../#.../#.../#.../###./#..#/#..#/#.#./##../..../..../....";
constexpr std::string_view kQuarterRest = ".#.../..#../..##./.###./.##../..#../...#./.####/##.../##.../.#...";
constexpr std::string_view kRestHook =
    ".##...#/####.##/.####.#/.....#./.....#./....#../....#../....#../...#.../...#.../...#...";

struct ClefShape {
    /// The letter that the clef stands for, and the line on which it sits.
    std::string_view letter;
    int line;
    /// The step of the note on the middle line.
    int middle;
};

// Indexed by the value of the measure's `Clef`, so the order must follow that enum. A note's line
// is its step less `middle`: under the first clef, step 34 lies on the middle line and step 30 at
// -4, the lowest line.
constexpr ClefShape kClefs[] = {
    {".###./#...#/#..../#.###/#...#/#...#/.###.", -2, 34},
    {"#####/#..../#..../####./#..../#..../#....", 2, 22},
    {".###./#...#/#..../#..../#..../#...#/.###.", 0, 28},
};

class Canvas {
public:
    // Three bytes a pixel, all 255, so the page starts white.
    Canvas(int width, int height) : m_width(width), m_height(height), m_image(sizeof(Colour) * width * height, 255) {}

    // Clips to the image, so callers may draw shapes that hang over an edge. Without that, the
    // index would run outside the buffer or into a neighbouring row.
    void Fill(int left, int top, int width, int height)
    {
        for (int y = std::max(top, 0); y < std::min(top + height, m_height); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, m_width); ++x)
                std::ranges::copy(colour, &m_image[sizeof(Colour) * (y * m_width + x)]);
        }
    }

    // The width comes from the first row, so the other rows must be at least as long. The middle
    // cell lands on the point: at scale 1, a head of 9 columns and 7 rows covers x - 4 to x + 4
    // and y - 3 to y + 3.
    void DrawCentred(std::string_view shape, int x, int y, int scale = 1)
    {
        const std::vector<std::string_view> rows = partora::Split(shape, '/');
        const int height = static_cast<int>(rows.size());
        const int width = static_cast<int>(rows.front().size());
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                if (rows[row][column] == '#')
                    Fill(x + (column - width / 2) * scale, y + (row - height / 2) * scale, scale, scale);
            }
        }
    }

    // Moves the pixels out, so nothing may be drawn on the canvas afterwards.
    RgbImage Take() { return std::move(m_image); }

    Colour colour = kInk;

private:
    int m_width;
    int m_height;
    RgbImage m_image;
};

/// A measure of one staff, where the view puts it.
struct Cell {
    // Refers into the score, so a cell must not be kept beyond the score's life or a change to its
    // measures.
    const Measure& measure;
    // Null in the first column, even when an earlier measure is scrolled out of sight; `DrawFrame`
    // then draws the clef afresh.
    const Measure* previous;
    Position position;
    int left;
    int width;
    int middleY;

    int Y(int line) const { return middleY - line * kStep; }
    const ClefShape& GetClef() const { return kClefs[static_cast<int>(measure.signature.clef)]; }
    int LineOf(const Note& note) const { return note.step - GetClef().middle; }
    /// Rests make way for the other voices.
    int RestLine(int voice) const { return measure.voices.size() == 1 ? 0 : voice % 2 == 0 ? kOuterLine : -kOuterLine; }
};

void ForEachCell(const StaffView& view, const Score& score, const std::function<void(const Cell&)>& visit)
{
    const int across = view.MeasuresAcross();
    // The measures share the width evenly. A view 716 wide has 680 left after the margins, takes 3
    // measures across and gives each 226 pixels, so cells start at 28, 254 and 480.
    const int width = (view.width - kFirstMeasureLeft - kRightMargin) / across;
    int middleY = kStaffDistance / 2;
    for (int row = 0; row < (view.parts.empty() ? std::ssize(score) : std::ssize(view.parts)); ++row) {
        const int part = view.parts.empty() ? row : view.parts[row];
        for (int index = 0; index < std::ssize(score[part].staves) && middleY < view.height; ++index) {
            const Staff& staff = score[part].staves[index];
            // A staff that ends early leaves the rest of its row blank but still takes up the row.
            for (int column = 0; column < across && view.firstMeasure + column < std::ssize(staff); ++column) {
                const int measure = view.firstMeasure + column;
                visit({staff[measure],
                       column > 0 ? &staff[measure - 1] : nullptr,
                       {part, index, measure},
                       kFirstMeasureLeft + column * width,
                       width,
                       middleY});
            }
            middleY += kStaffDistance;
        }
    }
}

/// Events stand at their share of the measure's time.
void ForEachEvent(const Cell& cell, const std::function<void(const Event&, Position, int x)>& visit)
{
    const auto [beats, beat] = cell.measure.signature.time;
    Position position = cell.position;
    for (const Voice& voice : cell.measure.voices) {
        double length = 0;
        for (const Event& event : voice)
            length += 1.0 / event.division;
        // Pixels per whole note, from the longer of the voice and the time signature: a short
        // voice is not stretched, and an overfull one still fits. In 4/4 with a cell 226 wide the
        // scale is 198, and four quarter notes stand 0, 49, 99 and 148 pixels after the indent.
        const double scale = (cell.width - kFirstEventIndent) / std::max(length, static_cast<double>(beats) / beat);

        double onset = 0;
        position.event = 0;
        for (const Event& event : voice) {
            visit(event, position, cell.left + kFirstEventIndent + static_cast<int>(onset * scale));
            onset += 1.0 / event.division;
            ++position.event;
        }
        ++position.voice;
    }
}

void DrawFrame(Canvas& canvas, const Cell& cell)
{
    // The first column reaches back to the staff's left edge, which makes room for the clef.
    const int left = cell.previous ? cell.left : kStaffLeft;
    const int right = cell.left + cell.width;
    // Going by 2 skips the spaces: -4, -2, 0, 2 and 4 are the five lines.
    for (int line = -kOuterLine; line <= kOuterLine; line += 2)
        canvas.Fill(left, cell.Y(line), right - left, 1);
    if (!cell.previous || cell.previous->signature.clef != cell.measure.signature.clef)
        canvas.DrawCentred(cell.GetClef().letter, left + 8, cell.Y(cell.GetClef().line), 2);

    const auto drawBar = [&](int x, int thickness) {
        canvas.Fill(x, cell.Y(kOuterLine), thickness, 2 * kOuterLine * kStep + 1);
    };
    // Bars are set back from the right edge, to stay within the cell. Where a final bar's cell
    // ends at 254, the thick line covers 251 to 253 and the thin one stands at 248.
    const int thickness = cell.measure.bar == BarType::Final ? 3 : 1;
    drawBar(right - thickness, thickness);
    if (cell.measure.bar != BarType::Single)
        drawBar(right - thickness - 3, 1);
}

int FlagCount(const Event& event)
{
    // Counts on the division being a power of two: 8 has three trailing zero bits and gives 1, 16
    // gives 2, and 1, 2 and 4 give 0.
    return std::max(0, std::countr_zero(static_cast<unsigned>(event.division)) - 2);
}

void DrawRest(Canvas& canvas, const Event& rest, int x, int y)
{
    // The whole rest hangs from the line above, at y - 8 to y - 5, and the half rest sits on its
    // own line, at y - 4 to y - 1.
    if (rest.division <= 2)
        canvas.Fill(x - 4, y - (rest.division == 1 ? 2 * kStep : kStep), 9, kStep);
    else if (rest.division == 4)
        canvas.DrawCentred(kQuarterRest, x, y, 2);
    for (int hook = 0; hook < FlagCount(rest); ++hook)
        canvas.DrawCentred(kRestHook, x - 2 * hook, y + 2 * kStep * hook);
}

void DrawHead(Canvas& canvas, const Cell& cell, const Note& note, bool black, int x)
{
    const int line = cell.LineOf(note);
    // Ledger lines start at 6, the first line beyond the staff. A note at 7 gets the one at 6, a
    // note at -8 those at -6 and -8, and a note at 5 none.
    for (int ledger = kOuterLine + 2; ledger <= std::abs(line); ledger += 2)
        canvas.Fill(x - 7, cell.Y(line < 0 ? -ledger : ledger), 15, 1);
    canvas.DrawCentred(black ? kBlackHead : kWhiteHead, x, cell.Y(line));
    if (note.accidental != ' ')
        canvas.DrawCentred(note.accidental == '#' ? kSharp : kFlat, x - 10, cell.Y(line));
}

void DrawStem(Canvas& canvas, const Cell& cell, const Event& event, int voice, int x)
{
    // Needs at least one note, which `Render` ensures by sending rests to `DrawRest`. The notes
    // may come in any order.
    const auto [lowest, highest] = std::ranges::minmax(event.notes, {}, &Note::step);
    // With several voices, stems of even indices point up and odd ones down, to keep them apart. A
    // lone voice goes by the chord's middle: lines -3 and 1 sum to -2, so the stem points up,
    // while a sum of 0 points down.
    const bool up = cell.measure.voices.size() > 1 ? voice % 2 == 0 : cell.LineOf(lowest) + cell.LineOf(highest) < 0;
    const int top = cell.Y(cell.LineOf(highest)) - (up ? kStemLength : 0);
    const int bottom = cell.Y(cell.LineOf(lowest)) + (up ? 0 : kStemLength);
    // 4 pixels to the side is the outermost column of a head 9 pixels wide.
    const int stemX = x + (up ? 4 : -4);
    canvas.Fill(stemX, top, 1, bottom - top);
    for (int flag = 0; flag < FlagCount(event); ++flag) {
        for (int along = 0; along < 6; ++along)
            canvas.Fill(stemX + along, up ? top + 5 * flag + along : bottom - 3 - 5 * flag - along, 1, 3);
    }
}

}  // namespace

int StaffView::MeasuresAcross() const
{
    // At least 1 even in a narrow view, because `ForEachCell` divides by it.
    return oneBar ? 1 : std::max(1, (width - kFirstMeasureLeft - kRightMargin) / kNarrowestMeasure);
}

RgbImage StaffView::Render(const Score& score, std::optional<Position> highlighted) const
{
    Canvas canvas(width, height);
    ForEachCell(*this, score, [&](const Cell& cell) {
        // Set again for each cell, since the last event of the cell before may have left the
        // highlight colour.
        canvas.colour = kInk;
        DrawFrame(canvas, cell);
        ForEachEvent(cell, [&](const Event& event, Position position, int x) {
            canvas.colour = position == highlighted ? kHighlight : kInk;
            if (event.notes.empty())
                return DrawRest(canvas, event, x, cell.Y(cell.RestLine(position.voice)));
            for (const Note& note : event.notes)
                DrawHead(canvas, cell, note, event.division > 2, x);
            if (event.division > 1)
                DrawStem(canvas, cell, event, position.voice, x);
        });
    });
    return canvas.Take();
}

std::optional<Position> StaffView::EventAt(const Score& score, int x, int y) const
{
    std::optional<Position> nearest;
    // Doubles as the limit: an event must be nearer than 16 pixels to count, and on a tie the one
    // visited first stays.
    double least = kClickReach;
    ForEachCell(*this, score, [&](const Cell& cell) {
        ForEachEvent(cell, [&](const Event& event, Position position, int eventX) {
            const auto consider = [&](int line) {
                if (const double distance = std::hypot(x - eventX, y - cell.Y(line)); distance < least) {
                    least = distance;
                    nearest = position;
                }
            };
            // A rest is measured from the line where it is drawn, a chord from each of its heads,
            // so a click near one head is enough.
            if (event.notes.empty())
                consider(cell.RestLine(position.voice));
            for (const Note& note : event.notes)
                consider(cell.LineOf(note));
        });
    });
    return nearest;
}

}  // namespace smr
