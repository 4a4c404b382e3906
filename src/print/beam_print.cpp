#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/gruppo_note.h"

namespace partora {
namespace {

/// Half the width of a stem, by which a beam reaches beyond the stems at its ends.
constexpr double kStemHalfWidth = 0.25;
constexpr int kHookLength = 5;

struct BeamPoint {
    double x;
    double y;
};

/// A beam of one level, as a filled quadrilateral from its edge `from`-`to` over `thickness` towards the notes.
void PrintBeam(GPrint& printer, BeamPoint from, BeamPoint to, double thickness)
{
    from.x -= kStemHalfWidth;
    to.x += kStemHalfWidth;
    // Each line but the first begins with a blank; the stroke after the fill finds an empty path.
    printer.PrintLine("newpath ");
    printer.PrintLine("", PU{from.x}, PU{from.y}, "moveto", PU{to.x}, PU{to.y}, "lineto", kEndOfCommand);
    printer.PrintLine("", PU{to.x}, PU{to.y - thickness}, "lineto", PU{from.x}, PU{from.y - thickness}, "lineto",
                      kEndOfCommand);
    printer.PrintLine("closepath fill", kEndOfCommand);
    printer.PrintLine("stroke", kEndOfCommand);
}

int CountBeams(const Nota& note)
{
    return CountFlags(note.GetValue());
}

/// All stems on one side: the whole beam at the stems' tips, and each further level, nearer to the heads, along
/// the runs of figures that have it. A lone figure of a level has a hook, to the right at the group's first stem
/// and to the left elsewhere.
class BeamPrinter {
public:
    BeamPrinter(GPrint& printer, const GruppoNote& group, const std::vector<Nota*>& notes)
        : m_printer(printer), m_notes(notes), m_line(group.GetBeamLine()),
          m_direction(notes.front()->GetStemLength() > 0 ? 1 : -1), m_pitch(group.GetBeamPitch()),
          m_thickness(group.IsSmall() ? 2 : 3), m_levels(group.CountBeams()), m_start(notes.front()->GetStemStart().x)
    {
    }

    void PrintWhole()
    {
        const int end = m_notes.back()->GetStemStart().x;
        PrintLevel(m_levels - 1, m_start, end);
    }

    void PrintInnerLevels()
    {
        for (int level = 0; level < m_levels - 1; ++level) {
            std::optional<int> first;
            int last = 0;
            for (const Nota* note : m_notes) {
                const int x = note->GetStemStart().x;
                if (CountBeams(*note) >= m_levels - level) {
                    first = first.value_or(x);
                    last = x;
                } else if (first) {
                    PrintSegment(level, *first, last);
                    first.reset();
                }
            }
            if (first)
                PrintSegment(level, *first, last);
        }
    }

private:
    /// Level 0 is nearest to the heads; the outer edge of the nearest level lies on the beam line. On paper the
    /// beams thus stand a beam's thickness farther out than on the screen, three spaces from the heads of the
    /// usual stems.
    double GetEdge(int level, double x) const
    {
        return m_line.anchor.y + (x - m_line.anchor.x) * m_line.slope + level * m_direction * m_pitch;
    }

    void PrintLevel(int level, double from, double to)
    {
        PrintBeam(m_printer, {from, GetEdge(level, from)}, {to, GetEdge(level, to)}, m_direction * m_thickness);
    }

    void PrintSegment(int level, int from, int to)
    {
        if (from != to)
            return PrintLevel(level, from, to);
        if (from == m_start)
            return PrintLevel(level, from, from + kHookLength);
        PrintLevel(level, from - kHookLength, from);
    }

    GPrint& m_printer;
    const std::vector<Nota*>& m_notes;
    GruppoNote::BeamLine m_line;
    int m_direction;
    int m_pitch;
    int m_thickness;
    int m_levels;
    int m_start;
};

/// Between two staves: the whole beam on the beam line, and each further level on the side of its notes' stems.
void PrintCrossStaffBeams(GPrint& printer, const GruppoNote& group, const std::vector<Nota*>& notes)
{
    const int thickness = group.IsSmall() ? 2 : 3;
    const GruppoNote::BeamLine& line = group.GetBeamLine();
    const auto edge = [&](int level, double x, int direction) {
        return line.anchor.y + (x - line.anchor.x) * line.slope - level * direction * group.GetBeamPitch();
    };
    for (int level = 0; level < group.CountBeams(); ++level) {
        const auto has = [&](const Nota* note) { return CountBeams(*note) > level; };
        for (auto run = notes.begin(); (run = std::find_if(run, notes.end(), has)) != notes.end();) {
            const auto end = std::find_if_not(run, notes.end(), has);
            double from = (*run)->GetStemStart().x;
            double to = end[-1]->GetStemStart().x;
            // A lone note's hook points on to the next note, and back only from the last one.
            if (end - run == 1)
                (end == notes.end() ? from : to) += end == notes.end() ? -kHookLength : kHookLength;
            const int direction = (*run)->GetStemLength() > 0 ? 1 : -1;
            PrintBeam(printer, {from, edge(level, from, direction)}, {to, edge(level, to, direction)},
                      direction * thickness);
            run = end;
        }
    }
}

}  // namespace

void PrintBeams(GPrint& printer, const GruppoNote& group)
{
    const std::vector<Nota*> notes = group.GetNotes();
    if (notes.size() < 2 || notes.front()->GetStemStart().x == notes.back()->GetStemStart().x)
        return;
    if (group.IsCrossStaff())
        return PrintCrossStaffBeams(printer, group, notes);
    BeamPrinter beams(printer, group, notes);
    beams.PrintWhole();
    beams.PrintInnerLevels();
}

}  // namespace partora
