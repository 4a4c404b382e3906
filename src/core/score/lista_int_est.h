/// The spanners of a part. They are kept apart from the measures, since each joins two figures anywhere in it.
#pragma once

#include "core/score/layer.h"
#include "core/score/system.h"
#include "symbols/int_esteso.h"

#include <array>
#include <span>

namespace partora {

class ListaIntEst : public HookBlock {
public:
    auto begin() const { return m_spanners.begin(); }
    auto end() const { return m_spanners.end(); }
    int GetCount() const { return m_spanners.GetCount(); }
    IntEsteso* FindByNumber(int id) const;
    /// The number that `Add` gives when it is asked for none, or for one that is taken.
    int GetNextNum() const { return m_nextId; }
    /// Never below a number that a spanner holds while numbers are still given in turn, so that none is given twice.
    void SetNextNum(int number);
    /// The spanner that a selection path names by its number.
    IntEsteso* SelectByPath(const SelectionPath& path) const { return FindByNumber(path.symbol); }
    /// The first after `after` in the list (from the first without it) that starts, or ends, at `figure`.
    IntEsteso* FindByStart(const Figura& figure, const IntEsteso* after = nullptr) const
    {
        return FindAfter(after, &IntEsteso::GetStartFigure, figure);
    }
    IntEsteso* FindByEnd(const Figura& figure, const IntEsteso* after = nullptr) const
    {
        return FindAfter(after, &IntEsteso::GetEndFigure, figure);
    }

    /// Null, after a report, when it cannot join those figures. It gets `id` unless that is 0 or taken.
    IntEsteso* Add(std::unique_ptr<IntEsteso> spanner, Figura& start, Figura& end, int id = 0);
    /// For a reader. It replaces the one that has that `id`, and is dropped, with a report, when an end is missing,
    /// they are reversed or they cannot be joined.
    void Restore(std::unique_ptr<IntEsteso> spanner, Figura* start, Figura* end, int id = 0);
    /// Makes the spanner of a command. `start` must come before `end`. A slur or tuplet bracket that the command
    /// leaves to choose its side keeps `shape` and chooses by it.
    IntEsteso* AddSpanner(const EditCommand& command, Figura& start, Figura& end, const DirectionInputs& shape = {});
    /// Ties every note of `start` to the note of the same step in `end`, and answers the last tie. Two chords are tied
    /// note by note from the lowest, and not at all unless each pair on one staff is of one step.
    /// A tie between two notes left to choose its side chooses by their `stems` alone. Null, after a report and with
    /// no tie made, when one of them cannot be made.
    IntEsteso* AddTie(const EditCommand& command, Figura& start, Figura& end, const DirectionInputs& stems = {});
    /// Hands the spanners that start or end at `from` to `to`, which takes its place; a tie stays with its note when
    /// `to` is a chord. One that cannot join its new ends goes.
    void MoveEnds(const Figura& from, Figura& to);
    bool DeleteSpanner(const DrawObject* spanner);
    /// Deletes those that end at `figure`, then those that start there.
    void RemoveFor(const Figura& figure);
    /// Deletes those whose first or last measure it is.
    void RemoveForBattuta(const Battuta& measure);
    void DeleteAll();
    /// Takes over the spanners of `other` whose figures both belong to `part`, and deletes those that only one does.
    void TakeFrom(ListaIntEst& other, const Spartito& part);
    /// Takes over those of `other` that start at a figure of `measure` (a note of a chord counting as its chord) and
    /// end at one of `part`.
    void TakeStartingIn(ListaIntEst& other, const Battuta& measure, const Spartito& part);

    /// The spanners of each layer that have started and not yet ended, carried from one measure to the next.
    using OpenSpanners = std::array<std::vector<const IntEsteso*>, kMostLayers>;
    /// Tells each figure of `measure`, layer by layer in their order (and the notes of a chord after it), which
    /// spanners end there, which go on over it and which start there.
    void Reattach(const Battuta& measure, OpenSpanners& open) const;

    /// Finds the spanners that touch the page and cuts them into segments.
    void CutIntoSegments(std::span<const System> systems);
    /// Stacks the segments outwards from the figures that they pass.
    void Place(std::span<const System> systems, bool slurLike);
    /// Once the figures are laid out: each tie that starts on the page begins beyond the signs of its note that stand
    /// where it starts.
    void StartTiesPastSigns();
    void DrawAll() const;
    /// Those that touch the page of the current view.
    std::span<const Handle<IntEsteso>> GetShown() const { return *m_shown; }
    /// Of those that overlap at the point, the first in the list.
    IntEsteso* SelectAt(GPoint point) const;
    /// Told when a figure with spanners goes to another measure, or a spanner to other figures.
    void EndsMoved() { m_crossingIndexed = false; }

private:
    /// Which segment lies in which system.
    struct Piece {
        Handle<IntEsteso> spanner;
        std::size_t segment;
        std::size_t system;
    };

    /// `wanted` when it is free. Paths and logs hold numbers in 16 bits: once those have all been given, the free ones
    /// are given again in turn.
    std::optional<int> NewId(int wanted);
    IntEsteso* FindAfter(const IntEsteso* after, Figura* (IntEsteso::*end)() const, const Figura& figure) const;
    void CutIntoSegments(IntEsteso& spanner, std::span<const System> systems);
    /// One sweep over the measures of a system, for the pieces (indices of `m_pieces`) that lie in it; `ys` holds the
    /// track of each piece.
    void StackLine(const std::vector<Battuta*>& measures, const std::vector<std::size_t>& pieces, std::vector<int>& ys,
                   bool secondSweep) const;
    /// Lifts the listed pieces clear of the figure, or of the staff at a bar line when `figure` is null, and of those
    /// listed before them.
    void StackAt(const Battuta& measure, const Figura* figure, const std::vector<std::size_t>& listed,
                 const std::vector<std::size_t>& pieces, std::vector<int>& ys) const;
    std::vector<std::size_t> GetStacked(const std::vector<std::size_t>& listed, const std::vector<std::size_t>& pieces,
                                        const Figura* figure) const;
    void CountPassedStems(std::size_t index, const std::vector<Battuta*>& measures) const;
    /// Around what a spanner draws of one of its segments.
    static std::optional<GRect> GetDrawnBox(const IntEsteso& spanner, const Segm& segment);
    /// Adds those that start before `first` and end after `last`, with neither end on the measures between.
    void FindCrossing(MeasurePosition first, MeasurePosition last, std::vector<IntEsteso*>& found);
    void IndexCrossing();

    Lista<IntEsteso> m_spanners;
    int m_nextId = 1;
    bool m_numbersRanOut = false;
    PerView<std::vector<Handle<IntEsteso>>> m_shown;
    std::vector<Piece> m_pieces;  ///< of the layout under way
    /// What the slurs of the system under way cover, once they have been placed.
    std::vector<std::pair<const Piece*, std::optional<GRect>>> m_curves;

    // Those that may pass over a whole system, by start measure, so that a page finds them without looking at every
    // spanner. Each node of the tree holds the measure where its range's latest end lies. The measures are kept
    // rather than their positions, which inserting and deleting other measures shifts but does not reorder.
    bool m_crossingIndexed = false;
    std::vector<IntEsteso*> m_byStart;
    std::vector<const Battuta*> m_latestEnd;
};

}  // namespace partora
