/// A spanner: a symbol that runs from one figure to another, in one segment for each system that it crosses. It lives
/// in its part's spanner list, and no longer than either of its figures.
#pragma once

#include "core/graphics/gdevice.h"
#include "symbols/figura.h"

#include <optional>

namespace partora {

class ListaIntEst;

/// The heights that a segment is held within.
constexpr int kLowestSegment = 3;
constexpr int kHighestSegment = 200;

struct Segm {
    GPoint pos;  ///< lower left
    int width = 0;
    int height = 0;
    bool starts = false;  ///< at the start figure, rather than going on from an earlier system
    bool ends = false;
    int upStems = 0;  ///< of the figures between its ends
    int downStems = 0;
};

/// What a spanner that its command leaves to choose its side chooses it by, as it was when the spanner was made.
struct DirectionInputs {
    int forcedDirection = 1;    ///< 1 above, 2 below: for a slur or bracket, the number of its first figure's layer
    bool forced = false;        ///< the forced direction holds: its first measure has a second voice
    bool stemBetweenUp = true;  ///< the first stem between its ends points up, or there is none
    bool startStemUp = true;
    bool endStemUp = true;
    bool noteFollows = false;  ///< a note or chord stands between its ends in the first one's layer

    /// The side that the inputs force, if any.
    std::optional<bool> GetForcedSide() const
    {
        if (!forced || (forcedDirection != 1 && forcedDirection != 2))
            return std::nullopt;
        return forcedDirection == 1;
    }
    /// A bracket goes to the stems when both ends have them up, and otherwise below.
    bool ChooseBracketSide() const { return GetForcedSide().value_or(startStemUp && endStemUp); }
};

class IntEsteso : public DrawObject {
public:
    ~IntEsteso() override;
    IntEsteso(const IntEsteso&) = delete;
    IntEsteso& operator=(const IntEsteso&) = delete;

    Figura* GetStartFigure() const { return m_start; }
    Figura* GetEndFigure() const { return m_end; }
    bool CanJoin(const Figura& start, const Figura& end) const;
    /// Moves the end or ends that are at `from`. If that would make both ends one, the spanner is deleted.
    void MoveEnd(const Figura& from, Figura& to);
    /// Tells its list that one of its figures has gone to another measure.
    void FigureMoved();
    /// Deletes it from its list.
    void Destroy();

    /// Unique within its part.
    int GetId() const { return m_id; }
    bool IsAbove() const { return m_above; }
    void SetAbove(bool above) { m_above = above; }
    const DirectionInputs& GetDirectionInputs() const { return m_direction; }
    void SetDirectionInputs(const DirectionInputs& inputs) { m_direction = inputs; }
    /// Chooses its side by its direction inputs. Only slurs, ties, tuplet brackets and bends have a rule for it.
    virtual void AutoUpDown() {}
    LineStyle GetLineStyle() const { return m_style; }
    void SetLineStyle(LineStyle style) { m_style = style; }
    PerLayout<Displacement>& EndDisplacements() { return m_endDisplacements; }
    const PerLayout<Displacement>& EndDisplacements() const { return m_endDisplacements; }

    /// Slurs, tuplet brackets and bends lie nearest to the notes and are placed first.
    bool IsSlurLike() const;
    /// Those of the current view.
    std::vector<Segm>& Segments() { return *m_segments; }
    virtual int GetSegmHeight(int width) const = 0;
    /// Makes room for it around its figures.
    virtual void UpdateFigExtents() {}

    Extents GetExtents() const override { return {}; }
    void Draw() override;
    bool IsPointIn(GPoint point) const override;
    void FillLogEntry(EditCommand& entry) const override;
    bool Inspect() override;

protected:
    explicit IntEsteso(Kind kind) : DrawObject(kind) {}

    /// `segment` has the user's displacements applied.
    virtual void DrawSegm(const Segm& segment) const = 0;
    virtual bool HitsSegm(const Segm& segment, GPoint point) const;
    Segm Displace(Segm segment) const;

private:
    friend class ListaIntEst;

    void SetEstremi(Figura* start, Figura* end);

    ListaIntEst* m_list = nullptr;
    Figura* m_start = nullptr;
    Figura* m_end = nullptr;
    int m_id = 0;
    bool m_above = true;
    LineStyle m_style = LineStyle::Solid;
    DirectionInputs m_direction;
    PerLayout<Displacement> m_endDisplacements;
    PerView<std::vector<Segm>> m_segments;
};

}  // namespace partora
