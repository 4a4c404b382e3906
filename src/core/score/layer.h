/// One voice of a measure: its figures in time order.
#pragma once

#include "core/score/score_midi_writer.h"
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
    /// Its figures' sound, in the track that the writer is writing.
    void WriteMidi(ScoreMidiWriter& writer) const { writer.WriteLayer(*this); }
    bool IsEmpty() const { return m_figures.IsEmpty(); }
    /// At the top level, where a beamed group is one figure.
    const ListaFigure& GetFigures() const { return m_figures; }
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
    /// The figures of `GetNested` one at a time: the walk of its list of figures.
    Figura* GetFirstNested() const { return m_figures.GetFirstNested(); }
    Figura* GetNextNested() const { return m_figures.GetNextNested(); }
    Figura* GetPreceding(const Figura& figure) const;
    Figura* GetFollowing(const Figura& figure) const { return m_figures.GetFollowing(figure); }

    /// The number that the next figure without one receives, which its list of figures keeps. It never falls to a
    /// number in use.
    int GetNextNum() const { return m_figures.GetNextNum(); }
    void SetNextNum(int number);
    /// How many figures it holds in playing order: a beamed group by its members, a chord as one.
    int CountFigures() const { return static_cast<int>(GetNested().size()); }
    /// Its place in playing order, from 0; -1 when it is not there. For null, `CountFigures`.
    int IndexNested(const Figura* figure) const;
    bool Contains(const Figura& figure) const { return m_figures.Contains(figure); }

    Figura* FindFiguraNum(int number) const { return m_figures.FindFiguraNum(number); }
    Figura* FindFiguraNested(int number) const { return m_figures.FindFiguraNested(number); }
    Figura* FindFiguraAll(int number) const { return m_figures.FindFiguraAll(number); }
    /// Goes by the innermost numbers, so a path stays good when the beaming changes.
    Figura* FindByPath(const SelectionPath& path) const;
    /// Writes into the path the numbers by which it finds the figure: that of the top-level figure that holds it,
    /// and those within. False, with the number of its last top-level figure written, when it does not hold it.
    bool LocateFigura(SelectionPath& path, const Figura& figure) const;

    /// Each of these numbers what has no number, or one that is taken.
    Figura& AddFigura(std::unique_ptr<Figura> figure);
    /// For a reader. What cannot start a group goes before it; what cannot be beamed, or a note of the other size,
    /// ends it, and follows with the rest. Answers the group, or null when it holds nothing and so was dropped.
    GruppoNote* AddGroup(std::unique_ptr<GruppoNote> group, std::vector<std::unique_ptr<Figura>> members);
    /// At the start.
    Figura& InsertTop(std::unique_ptr<Figura> figure);
    /// Right after a figure at its top level; nothing is inserted, and the answer is null, when `after` is not there
    /// (the figure is numbered all the same).
    Figura* InsertAfterNumbered(const Figura& after, std::unique_ptr<Figura> figure);
    /// After a figure of `GetNested`, or at the start for null. A note breaks up the beamed group that it enters.
    Figura& InsertAfterNested(const Figura* after, std::unique_ptr<Figura> figure);
    /// Where a new figure goes: after the figure of `GetNested` numbered `reference`, or at the start.
    struct InsertionPlace {
        int reference = 0;
        bool atStart = false;
    };
    /// The insertions of the measure's commands. Each answers the new figure's number, or 0 when it is refused
    /// (reported, unless the user cancelled or the code names nothing); a refused figure is not kept. `number`, when
    /// not 0, is the one that the figure comes with. The pending command, if any, gives the figure its colour and
    /// grace size, and learns what was inserted.
    int InsNota(Kind kind, int step, int staff, Side stem, bool intoChord, InsertionPlace place, HeadKind head,
                int number = 0, int chordNumber = 0, EditCommand* pending = nullptr);
    /// Without a step, the rest takes its own. With `replaceSpace` it takes the place of the space numbered
    /// `place.reference`.
    int InsPausa(Kind kind, std::optional<int> step, int staff, bool replaceSpace, InsertionPlace place, int number = 0,
                 EditCommand* pending = nullptr);
    /// A space of that size in percent (code 0), or a small clef or a key signature by its command code.
    int InsSpazio(InsertionPlace place, int spaceCode, int staff, int ratio, int number = 0,
                  EditCommand* pending = nullptr);
    int InsRipetizione(Kind kind, InsertionPlace place, int staff, int number = 0, EditCommand* pending = nullptr);
    /// Makes a chord of `target` and the note, or adds to one, or replaces a space. Null when they do not go together.
    Nota* InsInAccordo(std::unique_ptr<Nota> note, Figura& target, Side stem, int chordNumber);
    /// The new figure takes the old one's place, with a number of its own, and takes over its spanners and
    /// syllables; the old one goes.
    Figura& ReplaceNumbered(Figura& old, std::unique_ptr<Figura> figure);
    /// Takes a figure out at any depth and hands it over; a rest or space leaves its beamed group, anything else
    /// dissolves it. A chord left with one note gives way to that note.
    std::unique_ptr<Figura> RemoveFigure(Figura& figure);
    /// Empties the layer and hands its figures over to the caller.
    std::vector<std::unique_ptr<Figura>> Clear() { return m_figures.Clear(); }
    /// Hands one of its top-level figures over to the caller; null for any other.
    std::unique_ptr<Figura> Take(const Figura& figure) { return m_figures.Take(&figure); }
    /// Unlinks its last top-level figure and hands it over; null when it is empty.
    std::unique_ptr<Figura> TakeLast() { return m_figures.RemoveLast(); }
    std::pair<int, int> GetStaffRange() const { return m_figures.GetStaffRange(); }

    /// Whether `Note2GruppoNote` would beam two notes or more from `first` to `last`, were the beamed groups among
    /// these top-level figures dissolved first.
    bool CanBeam(const Figura& first, const Figura& last) const;
    /// Whether `Note2GruppoNote` would beam two notes or more from `first` to `last` as the layer stands.
    bool WouldBeam(const Figura& first, const Figura& last) const;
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
    /// What its top-level figures take, in hundredths of a drawing unit; where it starts is not counted.
    int GetWidth() const;
    /// Places its figures from `x` on, and reaches each tremolo and glissando to the note after it.
    void Place(int x);
    /// Each of its top-level figures lays itself out.
    void LayoutFigures(LayoutPass pass) const;
    /// Each note and chord at its top level takes the length of stem that the formatting rules give it, pointing
    /// where it points; the notes of beamed groups keep the stems of their beam.
    void RefreshStems() const;
    /// Each of its top-level figures draws itself.
    void DrawAll() const;

private:
    /// The top-level figures from `first` to `last`; none when `first` is not one of them.
    std::vector<const Figura*> GetTopLevelRun(const Figura& first, const Figura& last) const;
    void Prepare(Figura& figure, int staff, int number, const EditCommand* pending) const;
    int Finish(const Figura& figure, EditCommand* pending) const;
    /// Whether the measure's fullest layer has room for no more.
    bool IsFull() const;
    void Admit(Figura& figure);
    /// A note that stands in the layer by itself draws its own flags.
    static void GiveOwnFlags(Figura& figure);
    /// Down, up or by the formatting rules; a mode that names none of these sets no stem.
    static void SetStemByMode(Nota& note, Side stem);
    std::unique_ptr<Figura> Exchange(Figura& old, std::unique_ptr<Figura> figure);
    std::unique_ptr<Figura> RemoveChordNote(Accordo& chord, Figura& note);
    int GetGraceShift(int index) const;
    void SpanOrnaments() const;

    Battuta& m_measure;
    int m_index;
    ListaFigure m_figures;
    PerLayout<Spacing> m_offsets;
};

}  // namespace partora
