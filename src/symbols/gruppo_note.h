/// A beamed group: eighths and shorter notes and chords, with the rests, spaces and clefs between them.
#pragma once

#include "symbols/nota.h"

namespace partora {

/// With the last two the beam runs between two staves.
enum class GroupStems { Up, Down, Staff12, Staff23 };

/// The shortest stem that a group keeps, in units, for cue and for normal notes.
constexpr int kShortestSmallGroupStem = 5;
constexpr int kPlainGroupStem = 10;

class GruppoNote : public Figura {
public:
    GruppoNote() : Figura(Kind::GruppoNote) {}

    /// The empty state of a figure, with stems up at the plain length and no beam in the window shown. Its members
    /// stay, with the size that they share and the count of figures that they make.
    void InitDefaults() override;

    /// Whether it may stand between the notes of a group.
    static bool IsFiller(const Figura& figure);
    /// Whether it can come next: a group starts with a note, and its notes are all of one size.
    bool CanTake(const Figura& figure) const;
    /// Takes what `CanTake` allows. A rest, space or clef offered to an empty group is passed over and stays with
    /// the caller, as does a figure refused. Answers false only for a refusal.
    bool AddFigura(std::unique_ptr<Figura>& figure);
    /// Whatever it is given, at `index` among its members.
    Figura& InsertFigura(int index, std::unique_ptr<Figura> figure);
    /// A rest that is not of several measures, or a space, after one of its members; false, keeping it with the
    /// caller, for any other figure or where `after` is not a member.
    bool InsertRestAfter(const Figura& after, std::unique_ptr<Figura>& rest);
    /// Hands back a rest or a space of the group; null for any other figure.
    std::unique_ptr<Figura> RemoveRest(const Figura& rest);
    /// Puts `figure` where `old` stood and hands `old` back.
    std::unique_ptr<Figura> ReplaceFigura(const Figura& old, std::unique_ptr<Figura> figure);
    /// Hands back its last member, null when it has none. A note gets a stem of its own from the formatting rules,
    /// or with `ownStemBack` the one it had when the group took it in, and its flags back. Taking them all one by one
    /// dissolves the group.
    std::unique_ptr<Figura> RemoveLastFigura(bool ownStemBack = false);
    /// Hands back any member; a note gets its flags back.
    std::unique_ptr<Figura> RemoveFigura(const Figura& member);
    /// The size of the beam, which a file may give apart from that of its notes.
    void SetBeamSize(bool small) { SetOwnSize(small); }
    /// Of the group and all its members. A chord changes size by its own operations: its stems take the plain length
    /// of the new size on the side they had, and at normal size its notes lose the grace slash.
    void SetSmall(bool small) override;

    std::vector<Nota*> GetNotes() const;
    Nota* GetFirstNota() const;
    Nota* GetLastNota() const;

    GroupStems GetStemDir() const { return m_stems; }
    /// Up and down also give the group the plain stem length of that direction.
    void SetStemDir(GroupStems stems);
    void SetStemUp();
    void SetStemDown();
    /// Positive upwards. Never shorter than 10 units, or 5 for cue notes; 0 counts as upwards.
    int GetStemLength() const { return m_stemLength; }
    void SetStemLength(int length);
    /// The plain stem of that direction for each of its single notes; chords keep theirs.
    void SetNotesStemUp();
    void SetNotesStemDown();
    /// For each member and for the group.
    void SetGroupStatus(FigureStatus status) { SetStatus(status); }

    /// What the formatting rules ask, in staff steps from the middle line.
    int CountStaves() const;
    float GetMean() const;
    float GetMiddle() const;
    float GetDelta() const;
    float GetBeamDistance() const;

    int GetSpacing() const override;
    void PlaceAt(int x) override;
    LayoutPass Layout(LayoutPass pass) override;
    void Draw() override;
    /// Framed, as a chord is.
    void Highlight() override { HighlightByFrame(); }
    void Unhighlight() override { HighlightByFrame(); }
    DrawObject* SelectAt(GPoint point, SelObjType level) override;
    /// With `flag` 7 the group itself when the point is in its box. With 4, 5 or 6 in its box, and with 0 anywhere,
    /// the first of its members that answers, one level deeper; the group's number then stands at its own level.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    /// The group where the path ends at its number, else the member that the path names below it or at its level.
    /// A path that goes on below the group does not select the group itself.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    using Figura::IsInRect;
    /// Takes the run of its members that starts with the first inside the band; the paths name the group and,
    /// one level deeper, the first and the last member of that run. `first` keeps a figure that it names already.
    int IsInRect(const GRect& band, int flag, SelectionPath& first, SelectionPath& last) const override;
    /// Writes the member's number below the group's own, and where the figure is a note of a chord, the note's
    /// number below the chord's. False when the figure is none of its members or their notes.
    bool FindPath(SelectionPath& path, const Figura& figure) const override;
    CommandResult SymCommand(EditCommand& command) override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }

    /// The inner edge of the beams, from which the stems are measured.
    struct BeamLine {
        GPoint anchor;
        float slope = 0;

        int GetY(int x) const { return anchor.y + static_cast<int>(static_cast<float>(x - anchor.x) * slope); }
    };
    const BeamLine& GetBeamLine() const { return *m_beam; }
    /// Where the beam line starts and ends in the window shown, at the group's first and last stem.
    struct BeamEnds {
        GPoint start;
        GPoint end;  ///< its height follows the slope from the start, cut towards zero
        float slope = 0;

        /// On a line parallel to the beam line through `from`, cut towards zero.
        GPoint Along(GPoint from, int x) const
        {
            return {x, from.y + static_cast<int>(static_cast<float>(x - from.x) * slope)};
        }
    };
    /// None where the layout has not placed the group in the window shown, or where its first and last stem stand
    /// one on the other: then it has no beam to show.
    std::optional<BeamEnds> GetBeamEnds() const;
    bool IsCrossStaff() const { return m_stems >= GroupStems::Staff12; }
    int GetBeamPitch() const { return IsSmall() ? 4 : 6; }
    /// Of its shortest note.
    int CountBeams() const;

private:
    /// A beam draws the flags of its notes once it joins two; the only note of a group, as a file may give it,
    /// keeps its own.
    void ShareFlags();

    struct Heights {
        float lowest = 0;
        float highest = 0;
        float sum = 0;
        int notes = 0;
    };

    Heights GetHeights() const;
    void PlaceMembers();
    GPoint PointStems(const std::vector<Nota*>& notes);
    BeamLine FitBeam(const std::vector<Nota*>& notes);
    void ExtendStemsTo(const BeamLine& beam, const std::vector<Nota*>& notes);
    /// What its beams cover between two x.
    GRect GetBeamsBox(int fromX, int toX) const;
    void KeepRestsClearOfBeams();
    /// How far the beam must move out to clear the accidentals between its first and last stem.
    int FindRoomForAccidentals(const std::vector<Nota*>& notes);
    void Measure();
    /// A level of beams within the primary beam: where its line passes the first stem, and from and to the points
    /// of the stems that it joins, while it is open.
    struct BeamLevel {
        GPoint origin;
        std::optional<std::pair<GPoint, GPoint>> open;
    };
    struct BeamLevels {
        BeamEnds ends;
        int direction;  ///< 1 for stems up
        int thickness;
        std::vector<BeamLevel> levels;  ///< from the stems outwards
    };
    void DrawBeams(const std::vector<Nota*>& notes, const BeamEnds& ends) const;
    void DrawBeamLevels(BeamLevels& levels, const Nota* note, int lacking) const;
    /// Two members that stand side by side in a group across staves, with what they need of their neighbours.
    struct CrossStaffPair {
        const Figura& first;
        const Figura& second;
        bool startsGroup;  ///< the first is the group's first note
        bool endsGroup;    ///< the second is its last note
        int levelsAfter;   ///< the secondary levels of the member after the second; below 0 for none
    };
    void DrawCrossStaffBeams(const std::vector<Nota*>& notes, const BeamEnds& ends) const;
    /// The secondary beams between the two: one band for each level that both carry, on the side of the first
    /// note's head, with the second stem drawn on through them when it comes from the other side, and a stub for a
    /// level that only one of them carries, to the right of the group's first note and to the left of any other.
    void DrawCrossStaffPair(const CrossStaffPair& pair, const BeamEnds& ends, int thickness, int pitch) const;

    GroupStems m_stems = GroupStems::Up;
    int m_stemLength = kPlainGroupStem;
    PerView<BeamLine> m_beam;
};

}  // namespace partora
