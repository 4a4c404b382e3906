/// A slur, or with `Kind::LegaturaValore` a tie.
#pragma once

#include "core/graphics/slur.h"
#include "symbols/int_esteso.h"

namespace partora {

class Legatura : public IntEsteso {
public:
    explicit Legatura(Kind kind = Kind::Legatura) : IntEsteso(kind) {}

    /// None while its shape is automatic.
    const std::optional<SlurShape>& GetShape() const { return m_shape; }
    void SetShape(const std::optional<SlurShape>& shape) { m_shape = shape; }

    int GetSegmHeight(int width) const override { return width / 8; }
    /// Below when the stems of both ends point up, above otherwise, unless the inputs force a side.
    void AutoUpDown() override;
    void UpdateFigExtents() override;
    /// The curve of one of its segments, where the user has moved it.
    Slur GetCurve(const Segm& segment) const { return ComputeEnds(Displace(segment)); }

private:
    void DrawSegm(const Segm& segment) const override;
    bool HitsSegm(const Segm& segment, GPoint point) const override { return ComputeEnds(segment).HitTest(point); }

    Slur ComputeEnds(const Segm& segment) const;
    /// Whether the curve leaves its start or its end figure upwards; a negative factor bends it the other way.
    bool LeavesAbove(bool atStart) const;
    int GetEndY(const Segm& segment, bool atStart) const;
    int GetOpenEndY(const Figura& anchored) const;

    std::optional<SlurShape> m_shape;
};

}  // namespace partora
