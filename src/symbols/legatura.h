/// A slur, or with `Kind::LegaturaValore` a tie.
#pragma once

#include "core/graphics/slur.h"
#include "symbols/int_esteso.h"

namespace partora {

class Legatura : public IntEsteso {
public:
    explicit Legatura(Kind kind = Kind::Legatura) : IntEsteso(kind) {}

    /// The user's shape, or while it has none the one that it was last drawn with: the inset as computed and both
    /// height factors 1.
    const SlurShape& GetShape() const { return m_shape; }
    bool HasUserShape() const { return m_userShape; }
    /// The user's shape, the inset and height factor at each end, which stays until another replaces it.
    void SetShape(const SlurShape& shape)
    {
        m_shape = shape;
        m_userShape = true;
    }
    /// Keeps the shape that it has as the user's.
    void SetUserShape() { m_userShape = true; }
    /// Lets it take the automatic shape again, as it did before the user shaped it.
    void ClearUserShape() { m_userShape = false; }
    /// Gives the curve the user's shape; or takes the automatic shape from the curve.
    void ApplyShape(Slur& slur) const;

    int GetSegmHeight(int width) const override { return width / 8; }
    /// Below when the stems of both ends point up, above otherwise, unless the inputs force a side.
    void AutoUpDown() override;
    void UpdateFigExtents() override;
    /// The curve of one of its segments, where the user has moved it; none without both of its figures.
    std::optional<Slur> GetCurve(const Segm& segment) const { return ComputeEnds(Displace(segment)); }
    /// Of a tie, the height of its end at its start or end note: 2 units beyond the head's middle, on its side. Ties
    /// that leave the notes of one chord on one side lie a staff space apart at least, as those of a third do: each
    /// one nearer the middle of the chord keeps that far from the one beyond it, so that the ties of a second do
    /// not run into one another.
    int GetTieY(bool atStart) const;

private:
    void DrawSegm(const Segm& segment) const override;
    bool HitsSegm(const Segm& segment, GPoint point) const override;

    /// Its ends, side and shape for one segment that has the user's displacements; none without both figures.
    std::optional<Slur> ComputeEnds(const Segm& segment) const;
    /// Whether the curve leaves its start or its end figure upwards; a negative factor bends it the other way.
    bool LeavesAbove(bool atStart) const;
    int GetEndY(const Segm& segment, bool atStart) const;
    /// The heights of the two ends of one segment that reaches one of its figures, or of any segment of a tie.
    std::pair<int, int> GetEndsY(const Segm& segment) const;
    int GetOpenEndY(const Figura& anchored) const;

    mutable SlurShape m_shape;
    bool m_userShape = false;
};

using LegaturaValore = OfKind<Legatura, Kind::LegaturaValore>;

}  // namespace partora
