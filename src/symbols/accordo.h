/// A chord: notes of one value on one stem. Each note keeps its head, accidentals, dots and fingering; the stem and
/// all other signs are the chord's.
#pragma once

#include "symbols/nota.h"
#include "symbols/value_signs.h"

namespace partora {

class Accordo : public Nota {
public:
    explicit Accordo(Kind value);

    /// Whether a sign in that slot stays with its note.
    static bool BelongsToHead(SignSlot slot);

    /// False for a note of another value, or on a step that is taken.
    bool CanTake(const Nota& note) const;
    /// Null when `CanTake` refuses the note, which then stays with the caller.
    Nota* AddNota(std::unique_ptr<Nota>&& note);
    std::unique_ptr<Figura> RemoveNota(const Figura& note);
    /// The lowest and the highest note. A chord in a layer is never empty.
    Nota& GetFirstNota() const { return static_cast<Nota&>(*GetMembers().GetFirst()); }
    Nota& GetLastNota() const { return static_cast<Nota&>(*GetMembers().GetLast()); }
    /// Writes the sequence number of `note`, when it is one of its notes, into the path: where a note of a chord in a
    /// beamed group stands when `inGroup`, else where one of a chord of the layer does.
    bool LocateNota(SelectionPath& path, const Figura& note, bool inGroup) const;
    int CountNotesAbove() const;
    int CountNotesBelow() const;
    /// One to three dots on the chord and on each of its notes, in place of those they had; any other count changes
    /// nothing. With `reset` the automatic spacing follows the new duration.
    void SetPuntiValore(int count, bool reset);

    /// Each of these answers `Refused` and changes nothing where the chord is of that size already. Every note and the
    /// chord take the size, and a stem the plain length of it on the side that it had.
    CommandResult MakeSmall();
    /// Also takes the grace slash away, and a graced chord plays again.
    CommandResult MakeNormal();
    /// Only for a chord of eighth notes whose flag shows and is not slashed yet: small, with every note slashed.
    CommandResult MakeAcciaccatura();
    /// A new arpeggio as high as the chord; `Refused` where it has one already.
    CommandResult CmdAccordoArpeggio(EditCommand& command, ArpeggioDirection direction = ArpeggioDirection::None);
    CommandResult CmdAccordoArpeggioUp(EditCommand& command)
    {
        return CmdAccordoArpeggio(command, ArpeggioDirection::Up);
    }

    /// The side of the stem of the note that the chord was made from. The note that is left when the others go takes
    /// it again, so that a chord made and taken back leaves the note as it was. Automatic for a chord that was read.
    Side GetFormerStem() const { return m_formerStem; }
    void SetFormerStem(Side side) { m_formerStem = side; }

    bool IsFingeringAbove() const { return m_fingeringAbove; }
    void SetFingeringSide(bool above) { m_fingeringAbove = above; }
    /// Also puts the fingerings above again. The notes stay.
    void InitDefaults() override;

    void PlaceAt(int x) override;
    /// In a measure the chord stands where the note nearest to the tip of its stem does: on that note's staff at
    /// `point`'s x, raised by that note's step. Its notes stay where they are; placed by `SetPos` they follow.
    int PlaceOnStaff(const DrawObject* staff, GPoint point) override;
    /// The heads about a stem going up from the lowest note, or down from the highest, and the box that they give.
    void ArrangeStemUp() { ArrangeAlongStem(false); }
    void ArrangeStemDown() { ArrangeAlongStem(true); }
    /// Each note with a glyph for a head takes the one that the rules choose, and the chord that of the highest; every
    /// note takes the chord's foot of the stem.
    void SetHeadCodes();
    /// The accidentals of its notes from the highest down, then their dots beside the heads.
    void PlaceAccidentalsAndDots();
    /// Arranges its notes about the stem again, and takes the box that they give.
    void UpdateStemExtents() override;
    /// A chord's heads may change sides with its stem's length, so it is placed again whole.
    void FitStem() override { PlaceAt(GetPos().x); }
    LayoutPass Layout(LayoutPass pass) override;
    void Draw() override;
    /// Framed, as a measure is: a tint would not reach its notes.
    void Highlight() override { HighlightByFrame(); }
    /// Draws the frame again, which takes it away.
    void Unhighlight() override { HighlightByFrame(); }
    DrawObject* SelectAt(GPoint point, SelObjType level) override;
    /// With `flag` 4 or 5 the chord itself; with 0 or 6 within its box one of its notes, else one of its signs or an
    /// accidental, dots or fingering of one of its notes. The path takes the chord's number at its depth and, for
    /// what belongs to a note, the note's one deeper.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    /// The chord itself for `flag` 4, and for 0 or 5 by a path that ends at it; a note by a path into it for 6; with
    /// 0, a sign of the chord, or an accidental or fingering of the note that the path goes on to.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    CommandResult SymCommand(EditCommand& command) override;
    /// The chord's own signs; an accidental or a fingering of the note that the command's path names; for any other
    /// command that note itself.
    DrawObject* GetAttachedFor(const EditCommand& command) override;
    /// Its own signs and those of its notes, as a figure's; also one of its notes, which leaves it. In a measure the
    /// measure takes the note out, so that a chord left with one note gives way to that note.
    bool DeleteSym(const DrawObject& symbol) override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    void WriteMidi(FigureMidiWriter& writer) override { writer.WriteAccordo(*this); }

private:
    void TakeFirstNote(const Nota& note);
    void Resize(bool small);
    Nota* FindNota(const SelectionPath& path) const;
    /// From the foot of the stem to its tip.
    std::vector<Nota*> GetNotesAlongStem() const { return GetNotesAlongStem(GetStemLength() < 0); }
    std::vector<Nota*> GetNotesAlongStem(bool down) const;
    void ArrangeAlongStem(bool down);
    void FollowNotes();
    void ArrangeHeads() override;
    void PlaceAccidentals() override;
    void PlaceDots();
    void PlaceArpeggio();
    void PlaceFingerings();

    bool m_fingeringAbove = true;
    Side m_formerStem = Side::Automatic;
};

}  // namespace partora
