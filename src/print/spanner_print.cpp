#include "core/graphics/glyphs.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/figura.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"

#include <optional>

namespace partora {
namespace {

using namespace glyph;
using namespace print;

/// One system's part of a spanner, as the user has moved its ends.
struct Piece {
    GPoint start;  ///< lower left, with the user's displacement
    int length;    ///< to the right end, with that end's displacement
    int height;
    bool starts;
    bool ends;

    int GetRight() const { return start.x + length; }

    /// Whole wave lengths of 12 units, counted as the screen counts them.
    int Waves() const { return length / 12; }
};

Piece GetPiece(const IntEsteso& spanner, const Segm& segment)
{
    const GPoint offset = spanner.GetCurOffset();
    return {segment.pos + offset, segment.width + spanner.EndDisplacements()->ToUnits().x - offset.x, segment.height,
            segment.starts, segment.ends};
}

void Line(GPrint& printer, GPoint from, GPoint to)
{
    printer.PrintLine(Format(" %d PU %d PU %d PU %d PU lnt \n", from.x, from.y, to.x, to.y));
}

void SetDashes(GPrint& printer, LineStyle style)
{
    constexpr const char* kPatterns[] = {"[] 0 setdash", "[5 5] 0 setdash", "[1 3] 0 setdash"};
    printer.PrintLine(kPatterns[static_cast<int>(style)]);
}

/// Every spanner but a change of reference ends so, with nothing left of its path or its dashes.
void EndLines(GPrint& printer)
{
    printer.PrintLine("stroke");
    printer.PrintLine("[] 0 setdash");
}

/// Closed at its point, and half open where it goes on from or to another system.
void PrintHairpin(GPrint& printer, const LineSpanner& hairpin, const Piece& piece)
{
    const GlyphMetrics& metrics = GetMetrics(kHairpin);
    const int opening = std::clamp(metrics.down + 12, kLowestSegment, kHighestSegment) - metrics.up;
    const bool crescendo = hairpin.GetVariant() == LineSpanner::kCrescendo;
    const int narrowX = crescendo ? piece.start.x : piece.GetRight();
    const int wideX = crescendo ? piece.GetRight() : piece.start.x;
    const bool pointed = crescendo ? piece.starts : piece.ends;
    const int y = piece.start.y;
    SetDashes(printer, hairpin.GetLineStyle());
    if (pointed) {
        Line(printer, {narrowX, y + opening / 2}, {wideX, y + opening});
        Line(printer, {narrowX, y + opening / 2}, {wideX, y});
    } else {
        Line(printer, {narrowX, y + static_cast<int>(0.75 * opening)}, {wideX, y + opening});
        Line(printer, {narrowX, y + static_cast<int>(0.25 * opening)}, {wideX, y});
    }
    EndLines(printer);
}

void PrintArrow(GPrint& printer, const Piece& piece)
{
    const GPoint tip{piece.GetRight(), piece.start.y + piece.height / 2};
    const int barbX = tip.x - std::min(2 * piece.length / 3, 20);
    Line(printer, tip, {piece.start.x, tip.y});
    Line(printer, tip, {barbX, piece.start.y});
    Line(printer, tip, {barbX, piece.start.y + piece.height});
    EndLines(printer);
}

/// Waves stand 9.6 units apart, as many as the length holds and a few more to reach its end; the first of a wavy line
/// a little left of its reference.
double GetWaveStep(int i)
{
    return 12 * (0.8 * i - 0.6);
}

/// The step is cut to whole units with the reference, which puts the first wave a unit further left than the step
/// alone would.
void PrintWavyLine(GPrint& printer, const Piece& piece)
{
    const GPoint origin = PlacedAt(piece.start, kLineWave);
    for (int i = 0; i <= piece.Waves() * 1.23 + 1; ++i)
        ShowGlyph(printer, {static_cast<int>(origin.x + GetWaveStep(i)), origin.y}, kLineWave);
    EndLines(printer);
}

/// The trill sign has its pen at the line's reference.
void PrintTrillLine(GPrint& printer, const Piece& piece)
{
    ShowGlyph(printer, PlacedAt(piece.start, kTrillLineSign), kTrill);
    const GPoint origin = PlacedAt(piece.start, kTrillLineWave);
    for (int i = 1; i <= piece.Waves() * 1.24 + 1; ++i)
        ShowGlyph(printer, origin + GPoint{static_cast<int>(GetWaveStep(i)), 0}, kLineWave);
    EndLines(printer);
}

/// The pedal sign has its pen at the line's reference, level with the line; the release sign ends the line, which
/// runs from the sign's end, back to it where the segment is shorter than the sign.
void PrintPedalLine(GPrint& printer, const LineSpanner& line, const Piece& piece)
{
    constexpr int kSignWidth = 26;
    const GPoint start = PlacedAt(piece.start, line.GetUpDown() ? kPedalLineAbove : kPedalLineBelow);
    const GPoint end = start + GPoint{piece.length, 0};
    ShowGlyph(printer, start, kPedalDown);
    Line(printer, start + GPoint{kSignWidth, 0}, end);
    PrintGlyph(printer, end, kPedalRelease);
    EndLines(printer);
}

void PrintRefrainChange(GPrint& printer, const LineSpanner& change, const Piece& piece)
{
    const GPoint foot = PlacedAt(piece.start, kRefrainLine);
    const GPoint top = foot + GPoint{0, piece.height};
    if (piece.starts) {
        ShowText(printer, PlacedAt(piece.start, kRefrainText),
                 static_cast<char>(change.GetVariant()) + std::string(" ."));
        Line(printer, foot, top);
    }
    Line(printer, top, top + GPoint{piece.length, 0});
}

/// 8va and 15ma above the notes, 8vb and 15mb below.
void PrintOctaveLine(GPrint& printer, const LineSpanner& line, const Piece& piece)
{
    constexpr Glyph kSigns[] = {kOctave8va, kOctave8vb, kOctave15ma, kOctave15mb};
    constexpr int kDashPitch = 9;
    constexpr int kDashLength = 6;
    const int variant = std::clamp(line.GetVariant(), 0, 3);
    const bool above = variant % 2 == 0;
    const Glyph sign = kSigns[variant];
    const GlyphMetrics& metrics = GetMetrics(sign);
    const int signWidth = metrics.left + metrics.right;
    const int signHeight = metrics.up + metrics.down;
    // Half its width to the right of the segment's start, at its reference; its show procedure sets its own font, and
    // leaves it to the next one to set theirs.
    PrintGlyph(printer, piece.start + GPoint{signWidth / 2, 0}, sign);

    const GPoint start = PlacedAt(piece.start, above ? kOctaveLineAbove : kOctaveLineBelow) +
                         GPoint{0, above ? signHeight : -signHeight};
    const int dashes = (piece.length - signWidth) / kDashPitch;
    for (int i = 0; i < dashes; ++i) {
        const int x = start.x + signWidth + i * kDashPitch;
        // Below the notes, after a blank.
        if (above)
            ThinLine(printer, {x, start.y}, {x + kDashLength, start.y});
        else
            Line(printer, {x, start.y}, {x + kDashLength, start.y});
    }
    // At the end of the segment, even where that is left of the first dash.
    const GPoint hook = start + GPoint{piece.length, 0};
    Line(printer, hook, {hook.x, hook.y + (above ? -kDashPitch : kDashPitch)});
    Line(printer, hook, {hook.x - kDashPitch, hook.y});
    EndLines(printer);
}

/// The length of the segment, hooked at both ends towards the notes; above the notes it rises from its reference,
/// below them it hangs from the bracket's depth.
void PrintBend(GPrint& printer, const LineSpanner& bend, const Piece& piece)
{
    const GlyphMetrics& bracket = GetMetrics(kTupletBracket);
    const auto at = [](GPoint point) { return Format("%d PU %d PU", point.x, point.y); };
    const GPoint rise{0, bracket.left};
    SetDashes(printer, bend.GetLineStyle());
    if (bend.GetUpDown()) {
        const GPoint start = PlacedAt(piece.start, kTupletBracket);
        const GPoint corner = start + rise;
        const GPoint end = corner + GPoint{piece.length, 0};
        Line(printer, start, corner);
        printer.PrintLine(Format(" %s moveto \n", at(corner)));
        printer.PrintLine(" 0.5 PU setlinewidth \n");
        printer.PrintLine(Format(" %s lineto \n", at(end)));
        printer.PrintLine(Format(" %s lineto \n", at(end - rise)));
    } else {
        const GPoint corner{piece.start.x + bracket.ref.x, piece.start.y + bracket.right - bracket.ref.y};
        const GPoint end = corner + GPoint{piece.length, 0};
        printer.PrintLine(" 0.5 PU setlinewidth \n");
        printer.PrintLine(Format(" %s moveto %s lineto \n", at(corner + rise), at(corner)));
        printer.PrintLine(Format(" %s lineto \n", at(end)));
        printer.PrintLine(Format(" %s lineto \n", at(end + rise)));
    }
    EndLines(printer);
}

/// Its number in the middle and, unless it has none, a bracket from the first head's left edge to the last head's
/// right edge, open around the number and hooked at its ends towards the notes.
void PrintTupletBracket(GPrint& printer, const LegatQuadra& bracket, const Piece& piece)
{
    const GlyphMetrics& metrics = GetMetrics(kTupletBracket);
    const std::string number = std::to_string(bracket.GetTupleNumber());
    const int numberWidth = MeasureText(number, FontSlot::Text).right;
    // Twice the number's width is left open around it.
    const int gap = piece.start.x + (piece.length - 2 * numberWidth) / 2;
    const int numberX = piece.start.x + (piece.length - numberWidth) / 2;
    ShowText(printer, {numberX, piece.start.y + (bracket.GetUpDown() ? metrics.right : 0)}, number);
    if (!bracket.GetTupleLine()) {
        const int y = piece.start.y + (bracket.GetUpDown() ? metrics.left : metrics.right);
        const int hook = bracket.GetUpDown() ? -metrics.left : metrics.left;
        const int left = piece.start.x - bracket.GetStartFigure()->GetBaseExtents().left;
        const int right = piece.GetRight() + bracket.GetEndFigure()->GetBaseExtents().right;
        // From the left end towards the number, and on from the gap to the right end.
        Line(printer, {left, y + hook}, {left, y});
        Line(printer, {left, y}, {gap, y});
        Line(printer, {gap + 2 * numberWidth, y}, {right, y});
        Line(printer, {right, y}, {right, y + hook});
    }
    EndLines(printer);
}

void PrintPiece(GPrint& printer, const LineSpanner& line, const Piece& piece)
{
    switch (line.GetKind()) {
    case Kind::Forcella: return PrintHairpin(printer, line, piece);
    case Kind::Freccia: return PrintArrow(printer, piece);
    case Kind::Onda: return PrintWavyLine(printer, piece);
    case Kind::TrilloOnda: return PrintTrillLine(printer, piece);
    case Kind::PedaleFinoA: return PrintPedalLine(printer, line, piece);
    case Kind::CambioRit: return PrintRefrainChange(printer, line, piece);
    case Kind::ModifOttava: return PrintOctaveLine(printer, line, piece);
    default: return PrintBend(printer, line, piece);
    }
}

bool IsLineSpanner(Kind kind)
{
    constexpr Kind kKinds[] = {Kind::Forcella,    Kind::Freccia,   Kind::Onda,        Kind::TrilloOnda,
                               Kind::PedaleFinoA, Kind::CambioRit, Kind::ModifOttava, Kind::Bend};
    return std::ranges::find(kKinds, kind) != std::end(kKinds);
}

}  // namespace

/// The curve that the slur or tie builds for the segment, which the printer writes as a sampled crescent or as
/// dashes or dots; this stroke draws the dashes. Nothing where the curve cannot be built.
void PrintSegm(GPrint& printer, const Legatura& slur, const Segm& segment)
{
    if (const std::optional<Slur> curve = slur.GetCurve(segment)) {
        printer.PrintCurve(*curve, static_cast<int>(slur.GetLineStyle()));
        EndLines(printer);
    }
}

void PrintSegm(GPrint& printer, IntEsteso& spanner, const Segm& segment)
{
    if (spanner.GetKind() == Kind::LegatQuadra)
        PrintTupletBracket(printer, static_cast<const LegatQuadra&>(spanner), GetPiece(spanner, segment));
    else if (IsLineSpanner(spanner.GetKind()))
        PrintPiece(printer, static_cast<const LineSpanner&>(spanner), GetPiece(spanner, segment));
    else
        PrintSegm(printer, static_cast<const Legatura&>(spanner), segment);
}

/// Each segment is the active one while it prints; none is once the last has printed.
void Print(GPrint& printer, IntEsteso& spanner)
{
    if (spanner.Segments().empty())
        return;
    if (spanner.GetKind() != Kind::LegatQuadra && !IsLineSpanner(spanner.GetKind()))
        printer.SetColor(spanner.GetShownColor());
    spanner.GoFirstSegm();
    for (const Segm& segment : spanner.Segments()) {
        PrintSegm(printer, spanner, segment);
        spanner.GoNextActiveSegm();
    }
}

}  // namespace partora
