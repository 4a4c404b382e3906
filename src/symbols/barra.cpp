/*
 * Makes bar lines from commands or bar kind numbers, measures them and draws them. Drawing is
 * split in two: Draw rules the vertical lines over the full stretched height, while DrawSign puts
 * the repeat dots or the repeat sign on one staff. Both take their horizontal offsets from the
 * metrics of the dot glyphs, as GetExtents does for the width, so the three must change together.
 */
#include "symbols/barra.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {

using namespace glyph;

namespace {

/// In the order of `Barra::GetBarKind`.
constexpr Kind kByBarKind[] = {Kind::BSingola, Kind::BDoppia,     Kind::BFinale,    Kind::BInizioRit,
                               Kind::BFineRit, Kind::BInizioFine, Kind::BInvisibile};

}  // namespace

std::optional<Barra> Barra::FromCommand(const EditCommand& command)
{
    // In command order, which differs from that of kByBarKind: offset 2 is the start-repeat here,
    // while bar kind 2 is the final bar line.
    constexpr Kind kKinds[] = {Kind::BSingola,    Kind::BDoppia, Kind::BInizioRit, Kind::BFineRit,
                               Kind::BInizioFine, Kind::BFinale, Kind::BInvisibile};
    const Cmd id = command.CommandId;
    // The argument is clamped before the cast, so a style of 7 becomes 2 and a negative one 0.
    if (id == Cmd::SingleBar)
        return Barra(Kind::BSingola, static_cast<LineStyle>(std::clamp<int>(command.ArgV[0], 0, 2)));
    // The repeat sign is a flag on a solid single bar line, not a kind of its own, so GetBarKind
    // gives 0 for it too.
    if (id == Cmd::RepeatSignBar)
        return Barra(Kind::BSingola, LineStyle::Solid, true);
    if (IsBetween(id, Cmd::SingleBar, Cmd::InvisibleBar))
        return Barra(kKinds[id - Cmd::SingleBar]);
    return std::nullopt;
}

int Barra::GetBarKind() const
{
    const auto* found = std::ranges::find(kByBarKind, GetKind());
    // A kind outside the table, such as Kind::None, counts as 0, the same as a single bar line.
    return found == std::end(kByBarKind) ? 0 : static_cast<int>(found - std::begin(kByBarKind));
}

Barra Barra::OfBarKind(int barKind)
{
    return Barra(barKind >= 0 && barKind < std::ssize(kByBarKind) ? kByBarKind[barKind] : Kind::BSingola);
}

Extents Barra::GetExtents() const
{
    const int start = GetMetrics(kStartRepeatDots).right;
    const int end = GetMetrics(kEndRepeatDots).right;
    Extents extents{Pentagramma::TopLineOf(m_staffLines) + m_stretch->up,
                    Pentagramma::DropOf(m_staffLines) + m_stretch->lineDown + m_stretch->partDown};
    switch (GetKind()) {
    case Kind::BDoppia: extents.right = 3; break;
    case Kind::BFinale: extents.right = 5; break;
    case Kind::BInizioRit: extents.right = start; break;
    case Kind::BFineRit: extents.right = end; break;
    // Wide enough for the end-repeat with the start-repeat set directly after it.
    case Kind::BInizioFine: extents.right = end + start; break;
    default: break;
    }
    return extents;
}

void Barra::Draw()
{
    const GRect rect = GetRect();
    const auto thin = [&](int x) {
        CurDevice().DrawLine({rect.left + x, rect.bottom}, {rect.left + x, rect.top}, GetLineType());
    };
    const auto thick = [&](int from, int to) {
        CurDevice().DrawRect({{rect.left + from, rect.top}, {rect.left + to, rect.bottom}}, true);
    };
    const GlyphMetrics& end = GetMetrics(kEndRepeatDots);
    const Kind kind = GetKind();

    CurDevice().SetColor(GetShownColor());
    // A range test, so it depends on the order in which the Kind enumerators are declared.
    if (IsBetween(kind, Kind::BSingola, Kind::BFinale))
        thin(0);
    if (kind == Kind::BDoppia)
        thin(3);
    if (kind == Kind::BFinale)
        thick(3, 5);
    if (kind == Kind::BFineRit || kind == Kind::BInizioFine) {
        // The thin line stands at the reference point of the end-repeat dots, and the thick one
        // starts 3 further on and fills up to the glyph's right edge.
        thin(end.ref.x);
        thick(end.ref.x + 3, end.right);
    }
    if (kind == Kind::BInizioRit || kind == Kind::BInizioFine) {
        // In the combined bar line the start-repeat begins where the end-repeat stops: with a
        // right edge of 12, the thick line runs from 12 to 14 and the thin one stands at 17.
        const int x = kind == Kind::BInizioFine ? end.right : 0;
        thick(x, x + 2);
        thin(x + 5);
    }
}

void Barra::DrawSign(int y) const
{
    const GPoint point{GetPos().x, y};
    const Kind kind = GetKind();
    if (m_repeatSign)
        DrawGlyph(point, kBarRepeatSign);
    if (kind == Kind::BFineRit || kind == Kind::BInizioFine)
        DrawGlyphAtPen(point, kEndRepeatDots);
    // Shifted by the same right edge as the lines in Draw, so that the dots keep their distance
    // from them.
    if (kind == Kind::BInizioRit || kind == Kind::BInizioFine)
        DrawGlyphAtPen(point + GPoint{kind == Kind::BInizioFine ? GetMetrics(kEndRepeatDots).right : 0, 0},
                       kStartRepeatDots);
}

}  // namespace partora
