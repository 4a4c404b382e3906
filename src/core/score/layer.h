/// One voice of a measure: its figures in time order.
#pragma once

#include "symbols/accordo.h"
#include "symbols/gruppo_note.h"

#include <span>

namespace partora {

constexpr int kMostLayers = 12;
constexpr int kLayersPerStaff = 4;

/// Also the list of its figures, which carries the hook block.
class Layer : public HookBlock {
public:
    Layer(Battuta& measure, int index) : m_measure(measure), m_index(index) {}

    int GetIndex() const { return m_index; }
    bool IsEmpty() const { return m_figures.IsEmpty(); }
    /// At the top level, where a beamed group is one figure.
    const Lista<Figura>& GetFigures() const { return m_figures; }
    /// In playing order: each beamed group replaced by its members, a chord as one figure.
    std::vector<Figura*> GetNested() const;
    /// Visits the figures of `GetNested` in its order, without making the list.
    template <std::invocable<Figura&> Visit>
    void ForEachNested(Visit visit) const
    {
        for (Figura& figure : m_figures) {
            if (figure.GetKind() != Kind::GruppoNote) {
                visit(figure);
                continue;
            }
            for (Figura& member : figure.GetMembers())
                visit(member);
        }
    }
    Figura* GetPreceding(const Figura& figure) const;
    /// What is played next: from a figure before a beamed group its first member, from the last member the figure
    /// after the group, and from a note of a chord what follows the chord. Null at the end.
    Figura* GetFollowing(const Figura& figure) const;

    Figura* FindFiguraNum(int number) const;
    Figura* FindFiguraNested(int number) const;
    /// Also among the notes of chords, which come before their chord.
    Figura* FindFiguraAll(int number) const;
    /// Goes by the innermost numbers, so a path stays good when the beaming changes.
    Figura* FindByPath(const SelectionPath& path) const;

    /// Each of these numbers what has no number, or one that is taken.
    Figura& AddFigura(std::unique_ptr<Figura> figure);
    /// For a reader. What cannot start a group goes before it; what cannot be beamed, or a note of the other size,
    /// ends it, and follows with the rest.
    void AddGroup(std::unique_ptr<GruppoNote> group, std::vector<std::unique_ptr<Figura>> members);
    /// After a figure of `GetNested`, or at the start for null. A note breaks up the beamed group that it enters.
    Figura& InsertAfterNested(const Figura* after, std::unique_ptr<Figura> figure);
    /// Makes a chord of `target` and the note, or adds to one, or replaces a space. Null when they do not go together.
    Nota* InsInAccordo(std::unique_ptr<Nota> note, Figura& target, Side stem, int chordNumber);
    /// The new figure takes over the spanners and syllables of the old one.
    Figura& Replace(Figura& old, std::unique_ptr<Figura> figure);
    /// Deletes a figure at any depth. A chord left with one note gives way to it.
    void RemoveFigure(Figura& figure);
    /// Empties the layer and hands its figures over to the caller.
    std::vector<std::unique_ptr<Figura>> Clear() { return m_figures.Clear(); }

    /// Whether `Note2GruppoNote` would beam two notes or more from `first` to `last`, were the beamed groups among
    /// these top-level figures dissolved first.
    bool CanBeam(const Figura& first, const Figura& last) const;
    /// Beams the top-level figures from `first` to `last`, as far as they can be. Null, after a report, for fewer
    /// than two notes.
    GruppoNote* Note2GruppoNote(Figura& first, Figura& last, std::optional<GroupStems> stems = std::nullopt);
    void DissolveGroup(const Figura& group);
    void DissolveGroups();
    /// Gives the figures between the ends of each tuplet bracket that bracket.
    void SpreadTuplets();
    /// In whole notes, as played.
    float SumDurations() const;
    /// What a tuplet lasts as played, from the figure of `figures` (the layer's `GetNested`) at `at` to the bracket's
    /// end figure, both included. Leaves `at` on the end figure, or past the last figure when the bracket ends in a
    /// later measure.
    float TupletRunDuration(std::span<Figura* const> figures, std::size_t& at, const LegatQuadra& bracket) const;
    /// Beams each beaming unit that the formatting rules give the measure, and each tuplet on its own unless the rules
    /// let it join the notes around it.
    void AutoBeam();

    /// Where it starts after the measure's header.
    PerLayout<Spacing>& Offsets() { return m_offsets; }
    const PerLayout<Spacing>& Offsets() const { return m_offsets; }
    /// In hundredths of a drawing unit, with its offset.
    int GetWidth() const;
    void Place(int x);

private:
    void Admit(Figura& figure);
    std::unique_ptr<Figura> Exchange(Figura& old, std::unique_ptr<Figura> figure);
    void RemoveChordNote(Accordo& chord, Figura& note);
    int GetGraceShift(int index) const;
    void SpanOrnaments() const;

    Battuta& m_measure;
    int m_index;
    int m_nextNumber = 1;
    Lista<Figura> m_figures;
    PerLayout<Spacing> m_offsets;
};

}  // namespace partora
