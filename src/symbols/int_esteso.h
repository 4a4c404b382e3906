/// A spanner: a symbol that runs from one figure to another, in one segment for each system that it crosses. It lives
/// in its part's spanner list, and no longer than either of its figures.
#pragma once

#include "core/graphics/gdevice.h"
#include "symbols/figura.h"

#include <optional>
#include <string_view>
#include <vector>

namespace partora {

class ListaIntEst;

/// The heights that a segment is held within.
constexpr int kLowestSegment = 3;
constexpr int kHighestSegment = 200;

/// The piece of a spanner that lies on one system.
struct Segm {
    GPoint pos;  ///< lower left
    int width = 0;
    int height = 0;
    bool starts = false;  ///< at the start figure, rather than going on from an earlier system
    bool ends = false;    ///< at the end figure, rather than going on to a later one
    int upStems = 0;      ///< of the figures between its ends
    int downStems = 0;
    int figures = 0;  ///< between its ends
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

/// Whatever runs from one place of the score to another. Made as itself it has no kind of its own.
class Intervallo : public DrawObject {
public:
    explicit Intervallo(Kind kind = Kind::None) : DrawObject(kind) {}
};

class IntEsteso : public Intervallo {
public:
    ~IntEsteso() override;
    IntEsteso(const IntEsteso&) = delete;
    IntEsteso& operator=(const IntEsteso&) = delete;

    Figura* GetStartFigure() const { return m_start; }
    Figura* GetEndFigure() const { return m_end; }
    bool CanJoin(const Figura& start, const Figura& end) const;
    /// False, with nothing changed, when both are one figure or either cannot carry such a spanner. An end may be
    /// absent only while the spanner belongs to no part.
    bool SetEstremi(Figura* start, Figura* end, bool upDown);
    /// Moves the end or ends that are at `from`. If that would make both ends one, the spanner is deleted.
    void MoveEnd(const Figura& from, Figura& to);
    /// Tells its list that `figure`, one of its ends, goes to `measure`.
    void FigureMoved(const Figura& figure, Battuta* measure);
    /// Deletes it from its list.
    void Destroy();
    /// The measure of its start figure for `which` 1, of its end figure for any other.
    Battuta* GetBattEstremo(int which) const { return (which == 1 ? m_startMeasure : m_endMeasure).Get(); }
    void SetBattEstremo(int which, Battuta* measure);

    /// Unique within its part, which gives it.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    /// True above its figures, false below.
    bool GetUpDown() const { return m_above; }
    void SetUpDown(bool above) { m_above = above; }
    const DirectionInputs& GetDirectionInputs() const { return m_direction; }
    void SetDirectionInputs(const DirectionInputs& inputs) { m_direction = inputs; }
    /// Chooses its side by its direction inputs. Only slurs, ties, tuplet brackets and bends have a rule for it.
    virtual void AutoUpDown() {}
    /// Only slurs, ties, hairpins and bends have a line style; the others keep none and answer solid.
    LineStyle GetLineStyle() const { return m_style; }
    void SetLineStyle(LineStyle style);
    PerLayout<Displacement>& EndDisplacements() { return m_endDisplacements; }
    const PerLayout<Displacement>& EndDisplacements() const { return m_endDisplacements; }

    /// Slurs, tuplet brackets and bends lie nearest to the notes and are placed first.
    bool IsSlurLike() const;
    /// Those of the current view, one for each system that it crosses on the page, in order.
    std::vector<Segm>& Segments() { return *m_segments; }
    const std::vector<Segm>& Segments() const { return *m_segments; }
    virtual int GetSegmHeight(int width) const = 0;
    /// Makes room for it around its figures.
    virtual void UpdateFigExtents() {}

    // The segment operations of the current view work on its active segment, and report when there is none.
    /// The first segment becomes active; any later one follows the active segment, in place of those after it.
    void AddSegm();
    void ClearSegms();
    /// Null when it has none in the current view.
    Segm* GetFirstSegm();
    void GoFirstSegm();
    /// After the last, none is active.
    void GoNextActiveSegm();
    void SetAbsPosX(int x);
    void SetAbsPosY(int y);
    void SetWidth(int width);
    /// Held within `kLowestSegment` and `kHighestSegment`.
    void SetHeight(int height);
    /// How far a hairpin stands open at its wide end. The active segment takes the height that the hairpin glyph
    /// asks for (held as `SetHeight` holds it); the opening is that glyph's height less its rise above the line.
    /// Without an active segment it is reported, and the opening is answered all the same.
    int GetOpening();
    /// (0, 0) when none is active.
    GPoint GetAbsPos() const;
    /// That width, and the height that its class needs for it.
    void SizeSegm(int width);
    /// Counts a figure between its ends that the active segment passes, with the direction of its stem.
    void UpdateGambiInterni(const Figura& figure);
    /// Whether the start figure lies in the current view, so that it begins there rather than going on. Also marks
    /// the active segment as the one that begins. Cleared with the segments.
    bool GetStartInView() const { return m_view->startsIn; }
    void SetStartInView(bool starts);
    /// Whether the segment sized last in the current view finishes at the end figure, rather than running on beyond
    /// the page. Also marks the active segment. Cleared with the segments.
    bool GetEndInView() const { return m_view->endsIn; }
    void SetEndInView(bool ends);
    /// Whether the layout has passed its end figure. One for all views.
    bool GetEnded() const { return m_ended; }
    void SetEnded(bool ended) { m_ended = ended; }
    /// The user's displacement of its end in the current view, in drawing units.
    int GetCurEndOffsetX() const { return m_endDisplacements->ToUnits().x; }
    int GetCurEndOffsetY() const { return m_endDisplacements->ToUnits().y; }

    /// While a segment is active, its height above and its width to the right; nothing otherwise.
    Extents GetExtents() const override;
    /// As `GetExtents`, but a spanner asked by name for its height or width reports that no segment is active.
    int GetVU2Up() const;
    int GetVU2Rgt() const;
    void Draw() override;
    bool IsPointIn(GPoint point) const override;
    /// A hit on any of its segments of the current view chooses it, whatever the flag, and writes its number (not its
    /// kind) into the path, where `SelectByKind` finds it again.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    void FillLogEntry(EditCommand& entry) const override;
    /// A spanner hands itself to the log, which describes it by `FillLogEntry`.
    void LogAttached(const std::function<void(const DrawObject&)>& log) const override { log(*this); }
    bool Inspect() override;

protected:
    explicit IntEsteso(Kind kind) : Intervallo(kind) {}

    /// `segment` has the user's displacements applied.
    virtual void DrawSegm(const Segm& segment) const = 0;
    virtual bool HitsSegm(const Segm& segment, GPoint point) const;
    Segm Displace(Segm segment) const;
    /// Gives the segment of the current view from which `displaced` was made that height, where its drawing found it
    /// to begin.
    void KeepSegmY(const Segm& displaced, int y) const;
    /// Makes room at both figures, on its side, for a bracket as tall as its class makes it, where the first segment
    /// of the current view lies.
    void GrowFiguresUnderBracket();

private:
    friend class ListaIntEst;

    bool CanEnd(Kind figure) const;
    void Attach(Figura* start, Figura* end);
    /// Reports a segment operation that has no active segment to work on.
    std::optional<std::size_t> GetActive(std::string_view method) const;

    ListaIntEst* m_list = nullptr;
    Figura* m_start = nullptr;
    Figura* m_end = nullptr;
    Handle<Battuta> m_startMeasure;
    Handle<Battuta> m_endMeasure;
    int m_id = 0;
    bool m_above = true;
    bool m_ended = false;
    LineStyle m_style = LineStyle::Solid;
    DirectionInputs m_direction;
    PerLayout<Displacement> m_endDisplacements;
    /// A curve's drawing keeps in its segment the height at which it began.
    mutable PerView<std::vector<Segm>> m_segments;
    PerView<std::optional<std::size_t>> m_active;
    struct InView {
        bool startsIn = false;
        bool endsIn = false;
    };
    PerView<InView> m_view;
};

}  // namespace partora
