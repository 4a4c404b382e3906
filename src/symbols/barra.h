/// The bar line that ends a measure.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"
#include "core/score/pentagramma.h"

namespace partora {

class Barra : public DrawObject {
public:
    /// The line style and the repeat sign are for the single bar line only.
    explicit Barra(Kind kind = Kind::BSingola, LineStyle style = LineStyle::Solid, bool repeatSign = false)
        : DrawObject(kind), m_style(style), m_repeatSign(repeatSign)
    {
    }

    /// None for any other command.
    static std::optional<Barra> FromCommand(const EditCommand& command);

    /// 0 single, 1 double, 2 final, 3 start-repeat, 4 end-repeat, 5 end-and-start-repeat, 6 invisible.
    int GetBarKind() const;
    LineStyle GetLineType() const { return m_style; }
    /// Only a single bar line has a style of its own; the others are drawn solid.
    void SetLineType(LineStyle style)
    {
        if (GetKind() == Kind::BSingola)
            m_style = style;
    }
    bool HasRepeatSign() const { return m_repeatSign; }
    /// Unstretched, it runs from the bottom line of such a staff to its top line, in every view.
    void SetStaffLines(int lines) { m_staff = Pentagramma(lines); }
    /// How far it reaches above and below the bottom line of its first staff, in the current view.
    void SetExtent(int up, int down) { *m_stretch = {up - m_staff.GetTopLine(), down - m_staff.GetDrop()}; }

    Extents GetExtents() const override;
    void Draw() override;
    /// The dots or the repeat sign, on the staff whose bottom line is at `y`.
    void DrawSign(int y) const;

private:
    LineStyle m_style;
    bool m_repeatSign;
    Pentagramma m_staff;
    PerView<std::pair<int, int>> m_stretch;  ///< beyond the staff's own lines
};

/// A single bar line, solid when made, with or without the repeat sign before it.
class BSingola : public Barra {
public:
    explicit BSingola(bool repeatSign = false) : Barra(Kind::BSingola, LineStyle::Solid, repeatSign) {}
};

using BDoppia = OfKind<Barra, Kind::BDoppia>;
using BFinale = OfKind<Barra, Kind::BFinale>;
using BInizioRit = OfKind<Barra, Kind::BInizioRit>;
using BFineRit = OfKind<Barra, Kind::BFineRit>;
using BInizioFine = OfKind<Barra, Kind::BInizioFine>;
using BInvisibile = OfKind<Barra, Kind::BInvisibile>;

}  // namespace partora
