/// A beamed group: eighths and shorter notes and chords, with the rests, spaces and clefs between them.
#pragma once

#include "symbols/nota.h"

namespace partora {

/// With the last two the beam runs between two staves.
enum class GroupStems { Up, Down, Staff12, Staff23 };

class GruppoNote : public Figura {
public:
    GruppoNote() : Figura(Kind::GruppoNote) {}

    /// Whether it may stand between the notes of a group.
    static bool IsFiller(const Figura& figure);
    /// Whether it can come next: a group starts with a note, and its notes are all of one size.
    bool CanTake(const Figura& figure) const;
    Figura& AddFigura(std::unique_ptr<Figura> figure)
    {
        return InsertFigura(GetMembers().GetCount(), std::move(figure));
    }
    Figura& InsertFigura(int index, std::unique_ptr<Figura> figure);
    std::unique_ptr<Figura> RemoveFigura(const Figura& member) { return Release(member); }
    /// The size of the beam, which a file may give apart from that of its notes.
    void SetBeamSize(bool small) { SetOwnSize(small); }

    std::vector<Nota*> GetNotes() const;
    Nota* GetFirstNota() const;
    Nota* GetLastNota() const;

    GroupStems GetStemDir() const { return m_stems; }
    void SetStemDir(GroupStems stems) { m_stems = stems; }

    /// What the formatting rules ask, in staff steps from the middle line.
    int CountStaves() const;
    float GetMean() const;
    float GetMiddle() const;
    float GetDelta() const;
    float GetBeamDistance() const;

    int GetSpacing() const override;
    void PlaceAt(int x) override;
    void Layout(LayoutPass pass) override;
    void Draw() override;
    /// Framed, as a chord is.
    void Highlight() override { HighlightByFrame(); }
    using Figura::SelectAt;
    DrawObject* SelectAt(GPoint point, SelObjType level) override;
    CommandResult SymCommand(EditCommand& command) override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }

    /// The inner edge of the beams, from which the stems are measured.
    struct BeamLine {
        GPoint anchor;
        float slope = 0;

        int GetY(int x) const { return anchor.y + static_cast<int>(static_cast<float>(x - anchor.x) * slope); }
    };
    const BeamLine& GetBeamLine() const { return *m_beam; }
    bool IsCrossStaff() const { return m_stems >= GroupStems::Staff12; }
    int GetBeamPitch() const { return IsSmall() ? 4 : 6; }
    /// Of its shortest note.
    int CountBeams() const;

private:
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
    void DrawBeams(const std::vector<Nota*>& notes) const;
    void DrawBeam(int level, int fromX, int toX, bool stemUp) const;

    GroupStems m_stems = GroupStems::Up;
    PerView<BeamLine> m_beam;
};

}  // namespace partora
