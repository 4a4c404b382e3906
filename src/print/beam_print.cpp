#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/gruppo_note.h"

#include <array>

namespace partora {
namespace {

constexpr int kHookLength = 5;
constexpr int kMostSecondaryLevels = 4;

/// A beam of one level as a filled quadrilateral, its corners in the order of its path.
void PrintPolygon(GPrint& printer, const std::array<GPoint, 4>& corners)
{
    // Each line but the first begins with a blank; the stroke after the fill finds an empty path.
    printer.PrintLine("newpath ");
    printer.PrintLine("", corners[0], "moveto", corners[1], "lineto", kEndOfCommand);
    printer.PrintLine("", corners[2], "lineto", corners[3], "lineto", kEndOfCommand);
    printer.PrintLine("closepath fill", kEndOfCommand);
    printer.PrintLine("stroke", kEndOfCommand);
}

/// The beams of a note or chord by its value: one for an eighth, five for a 128th; none for any other figure, which
/// the beams pass over.
int CountBeams(const Figura& figure)
{
    return figure.IsNota() ? CountFlags(static_cast<const Nota&>(figure).GetValue()) : 0;
}

using BeamEnds = GruppoNote::BeamEnds;

/// All stems on one side. The whole beam lies the outermost, and each further level, nearer to the heads, is walked
/// with the figures: a level opens at the first figure that has it and closes at the first one after it that has
/// not. A level that closes on one figure is a hook, to the right at the group's first stem and to the left
/// elsewhere.
class BeamPrinter {
public:
    BeamPrinter(GPrint& printer, const GruppoNote& group, const BeamEnds& ends, int direction)
        : m_printer(printer), m_ends(ends), m_direction(direction), m_pitch(group.GetBeamPitch()),
          m_thickness(group.IsSmall() ? 2 : 3), m_levels(std::min(group.CountBeams(), kMostSecondaryLevels + 1))
    {
        for (int level = 0; level + 1 < m_levels; ++level)
            m_levelStarts[level] = ends.start + GPoint{0, level * m_direction * m_pitch};
    }

    void PrintWhole()
    {
        const int outer = (m_levels - 1) * m_pitch;
        const int inner = outer - m_thickness;
        PrintPolygon(m_printer,
                     {m_ends.start + GPoint{0, outer * m_direction}, m_ends.end + GPoint{0, outer * m_direction},
                      m_ends.end + GPoint{0, inner * m_direction}, m_ends.start + GPoint{0, inner * m_direction}});
    }

    void Walk(const GruppoNote& group)
    {
        for (const Figura& figure : group.GetMembers()) {
            const int beams = CountBeams(figure);
            if (beams == 0)
                continue;
            // The levels nearest to the heads are those that the figures with the fewest beams lack.
            const int firstOwn = m_levels - std::min(beams, m_levels);
            for (int level = 0; level < firstOwn; ++level)
                Close(level);
            const int stem = static_cast<const Nota&>(figure).GetStemStart().x;
            for (int level = firstOwn; level + 1 < m_levels; ++level)
                Extend(level, stem);
        }
        for (int level = 0; level + 1 < m_levels; ++level)
            Close(level);
    }

private:
    struct Segment {
        GPoint from;
        GPoint to;
    };

    void Extend(int level, int stem)
    {
        const GPoint point = m_ends.Along(m_levelStarts[level], stem);
        std::optional<Segment>& open = m_open[level];
        if (!open)
            open = Segment{point, point};
        open->to = point;
    }

    void Close(int level)
    {
        std::optional<Segment>& open = m_open[level];
        if (!open)
            return;
        Segment segment = *open;
        open.reset();
        const int hookRise = static_cast<int>(static_cast<float>(kHookLength) * m_ends.slope);
        if (segment.from == segment.to) {
            if (segment.from.x == m_ends.start.x)
                segment.to = segment.from + GPoint{kHookLength, hookRise};
            else
                segment.from = segment.to - GPoint{kHookLength, hookRise};
        }
        const GPoint thickness{0, m_direction * m_thickness};
        PrintPolygon(m_printer, {segment.from, segment.to, segment.to - thickness, segment.from - thickness});
    }

    GPrint& m_printer;
    BeamEnds m_ends;
    int m_direction;
    int m_pitch;
    int m_thickness;
    int m_levels;
    /// Where the line of each level further than the whole beam passes the group's first stem.
    std::array<GPoint, kMostSecondaryLevels> m_levelStarts{};
    std::array<std::optional<Segment>, kMostSecondaryLevels> m_open{};
};

/// Between two staves: the whole beam on the beam line, thick upwards, and each further level of two neighbouring
/// figures on the side of the first one's staff: a hook at a lone sixteenth or shorter next to an eighth, a segment
/// where both have the level. The side is the one where the note's head stands, which is its staff's as long as the
/// beam runs between the staves; where the beam runs through a staff, the notes below it keep their levels below
/// it, on their stems. Where a segment reaches a stem that comes from the other side, that stem runs on through the
/// whole beam to the segment's far edge, so that the level stays joined to it.
void PrintCrossStaffBeams(GPrint& printer, const GruppoNote& group, const BeamEnds& ends)
{
    const int thickness = group.IsSmall() ? 2 : 3;
    PrintPolygon(printer, {ends.start, ends.end, ends.end + GPoint{0, thickness}, ends.start + GPoint{0, thickness}});

    const auto stemOf = [](const Figura& figure) { return static_cast<const Nota&>(figure).GetStemStart().x; };
    // A note whose head stands above the beam, its stem coming down to it, has its further levels above the whole
    // beam; one below it has them below. That is the upper staff, or the upper two of three, and the others, as long
    // as the beam runs between them; the staff decides for what is no note. Each level is as far from the one before
    // as the levels of a beam on one side are.
    const int upperStaves = group.GetStemDir() == GroupStems::Staff23 ? 2 : 1;
    const auto isUpper = [&](const Figura& figure) {
        if (figure.IsNota())
            return static_cast<const Nota&>(figure).GetStemLength() < 0;
        return figure.GetStaff() < upperStaves;
    };
    const auto farEdge = [&](int level, int x, const Figura& side) {
        const int pitch = level * group.GetBeamPitch();
        const GPoint start = ends.start + (isUpper(side) ? GPoint{0, pitch + thickness} : GPoint{0, -pitch});
        return ends.Along(start, x);
    };
    const auto print = [&](int level, int from, int to, const Figura& side) {
        const int direction = isUpper(side) ? -1 : 1;
        const int pitch = level * group.GetBeamPitch();
        const GPoint start = ends.start + GPoint{0, direction > 0 ? thickness - pitch : pitch};
        const GPoint left = ends.Along(start, from);
        const GPoint right = ends.Along(start, to);
        const GPoint thick{0, direction * thickness};
        PrintPolygon(printer, {left, right, right - thick, left - thick});
    };
    // A space only makes room: the figures on either side of it are neighbours.
    std::vector<const Figura*> figures;
    for (const Figura& member : group.GetMembers()) {
        if (!member.IsSpace())
            figures.push_back(&member);
    }
    const std::vector<Nota*> notes = group.GetNotes();
    const auto hookRight = [&](const Figura& note, int from, int to) {
        for (int level = from; level < to; ++level)
            print(level, stemOf(note), stemOf(note) + kHookLength, note);
    };
    const auto hookLeft = [&](const Figura& note, int from, int to) {
        for (int level = from; level < to; ++level)
            print(level, stemOf(note) - kHookLength, stemOf(note), note);
    };
    for (std::size_t index = 0; index + 1 < figures.size(); ++index) {
        const Figura& first = *figures[index];
        const Figura& second = *figures[index + 1];
        const int firstBeams = CountBeams(first);
        const int secondBeams = CountBeams(second);
        const bool startsGroup = &first == notes.front();
        const bool endsGroup = &second == notes.back();
        if (firstBeams == 1 && endsGroup && secondBeams > 1) {
            hookLeft(second, 1, secondBeams);
        } else if (secondBeams == 1 && (firstBeams > 0 || startsGroup)) {
            hookRight(first, 1, firstBeams);
        } else {
            const int shared = std::min(firstBeams, secondBeams);
            for (int level = 1; level < shared; ++level)
                print(level, stemOf(first), stemOf(second), first);
            if (shared > 1 && isUpper(second) != isUpper(first)) {
                const int x = stemOf(second);
                const GPoint reach = farEdge(shared - 1, x, first);
                print::ThinLine(printer, ends.Along(ends.start, x), reach);
            }
            // A level that one of the two has alone and that no other pair prints is a hook on its note, so that
            // no note loses a beam: on the group's first note to the right, elsewhere to the left, unless the
            // figure after it is an eighth, which hooks it to the right.
            const int firstOwn = std::max(shared, 1);
            if (startsGroup)
                hookRight(first, firstOwn, firstBeams);
            const int afterBeams = index + 2 < figures.size() ? CountBeams(*figures[index + 2]) : 0;
            if (endsGroup || afterBeams != 1)
                hookLeft(second, std::max(firstOwn, endsGroup ? 1 : afterBeams), secondBeams);
        }
    }
}

}  // namespace

void PrintBeams(GPrint& printer, const GruppoNote& group)
{
    const std::vector<Nota*> notes = group.GetNotes();
    const std::optional<BeamEnds> ends = group.GetBeamEnds();
    if (!ends)
        return;
    if (group.IsCrossStaff())
        return PrintCrossStaffBeams(printer, group, *ends);
    // The beams stand on the side that the stems point to, which is the first note's.
    BeamPrinter beams(printer, group, *ends, notes.front()->GetStemLength() > 0 ? 1 : -1);
    beams.PrintWhole();
    beams.Walk(group);
}

}  // namespace partora
