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

    LineStyle GetLineType() const { return m_style; }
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

}  // namespace partora
