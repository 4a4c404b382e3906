/// A sign attached to a figure, above or below it. Those that are one glyph or one word are rows of a table.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gfont.h"

#include <memory>
#include <optional>
#include <span>

namespace partora {

class Figura;

/// A figure has room for one sign in each slot, but for two accidentals and five articulations.
enum class SignSlot {
    Annotation,
    Fermata,
    ChordDiagram,
    Glasses,
    Dots,
    StringNumber,
    BowDirection,
    BowPart,
    BowPosition,
    Instrument,  ///< arco, pizzicato, a pedal mark or a timpani text
    Ornament,
    Accidental,
    Harmonic,
    Fingering,
    Articulation,
    Mute,
    StemStrokes,
    Breath,
    Dynamic,
    Text,
    Arpeggio,
};

SignSlot GetSlot(Kind kind);

class Indicazione : public DrawObject {
public:
    explicit Indicazione(Kind kind) : DrawObject(kind), m_slot(partora::GetSlot(kind)) {}
    /// The sign of that kind in the class of its family, for the kinds that need nothing besides.
    static std::unique_ptr<Indicazione> Make(Kind kind);

    SignSlot GetSlot() const { return m_slot; }
    Figura* GetOwner() const { return m_owner; }
    /// The slots of the signs that belong to a sign of that kind and go with it: the bowing sign holds the bow's
    /// direction, part and position and the string number, the pizzicato the string number.
    static std::span<const SignSlot> GetHeldSlots(Kind kind);
    /// The same slots in the order they are drawn after the sign: the bow's direction, position and part, and the
    /// string number last.
    static std::span<const SignSlot> GetHeldDrawOrder(Kind kind);

    bool IsAbove() const { return m_placement != 0; }
    void SetAbove(bool above) { m_placement = above ? 1 : 0; }
    /// 0 below, 1 above. A string number or a sign of the bow placed by the rules keeps their answer, 2 and 3 for a
    /// beam's direction between two staves, which also stand above.
    int GetPlacement() const { return m_placement; }
    /// `Side::Automatic` asks the formatting rules about `figure`; a side of no other name changes nothing.
    void SetPlacement(Side side, const Figura& figure);

    /// Whether both would look the same, side apart.
    virtual bool Equals(const Indicazione& other) const { return GetKind() == other.GetKind(); }
    virtual Glyph GetGlyph() const;

    Extents GetExtents() const override;
    /// Of all that it draws, labels included; its figure keeps its neighbours clear of this.
    virtual Extents GetDrawnExtents() const { return GetExtents(); }
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;

protected:
    /// For the signs whose deletion alone is not undone: the entry names the figure, which gives them back, with the
    /// sign's kind, colour and side.
    void FillEntryOfFigure(EditCommand& entry) const;
    /// For a family whose members keep their slot whatever their kind.
    Indicazione(Kind kind, SignSlot slot) : DrawObject(kind), m_slot(slot) {}

private:
    friend class Figura;

    SignSlot m_slot;
    int m_placement = 1;
    Figura* m_owner = nullptr;
};

/// An articulation. Its figure, once it carries it, is the note that it belongs to.
class Espressione : public Indicazione {
protected:
    explicit Espressione(Kind kind) : Indicazione(kind, SignSlot::Articulation) {}
};

/// The seven articulations of a fixed glyph.
using Staccato = OfKind<Espressione, Kind::Staccato>;
using Tenuto = OfKind<Espressione, Kind::Tenuto>;
using Martellato = OfKind<Espressione, Kind::Martellato>;
using Accento = OfKind<Espressione, Kind::Accento>;
using Sforzato = OfKind<Espressione, Kind::Sforzato>;
using MartDolce = OfKind<Espressione, Kind::MartDolce>;
using PuntoAllung = OfKind<Espressione, Kind::PuntoAllung>;

/// A sign of a family whose members each have a variant. One made from a code that names none has no kind and no
/// variant, and neither draws nor takes room.
class VariantSign : public Indicazione {
public:
    char GetVariant() const { return m_variant; }
    /// One of no variant stays where it is.
    using Indicazione::SetPos;
    void SetPos(GPoint point) override;
    GPoint MovePos(GPoint delta) override;
    Extents GetExtents() const override;
    void Draw() override;
    bool IsPointIn(GPoint point) const override;

protected:
    explicit VariantSign(SignSlot slot) : Indicazione(Kind::None, slot) {}
    void SetVariant(Kind kind, char variant);

private:
    char m_variant = 0;
};

/// A mute sign: a glyph for strings ('a') or for brass ('o'), or the written words ('t').
class Sordina : public VariantSign {
public:
    /// One of no variant is never the sign that a path names.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// Where its glyph or its words stand in the current view; (0, 0) for one of no variant.
    GPoint GetPosition() const { return GetVariant() != 0 ? GetPos() : GPoint{}; }

protected:
    /// `first` is the code of the family's brass sign; its strings sign and its words follow.
    Sordina(int code, int first);
};

/// Mute on: 102 brass, 103 strings, 104 "Sord.".
class ConSord : public Sordina {
public:
    explicit ConSord(int code) : Sordina(code, static_cast<int>(Kind::ConSordBrass)) {}
};

/// Mute off: 106 brass, 107 strings, 108 "Via sord.".
class ViaSord : public Sordina {
public:
    explicit ViaSord(int code) : Sordina(code, static_cast<int>(Kind::ViaSordBrass)) {}
};

/// A harmonic: 110 for strings ('a'), 111 for brass ('o').
class Armonici : public VariantSign {
public:
    explicit Armonici(int code);
};

/// A sign of how an instrument is played: the string signs, the pedal marks and the chord diagram. One made as
/// itself is of no particular technique: it has no kind and neither draws nor takes room.
class Strumento : public Indicazione {
public:
    Strumento() : Indicazione(Kind::None, SignSlot::Instrument) {}

    /// What a command addresses among this sign and those that it holds; a sign of no string technique holds none.
    virtual Indicazione* GetAttachedFor(const EditCommand& /*command*/) { return nullptr; }

protected:
    explicit Strumento(Kind kind) : Indicazione(kind) {}
    Strumento(Kind kind, SignSlot slot) : Indicazione(kind, slot) {}
};

/// A piano pedal mark, kept where the figure keeps its technique sign. One of no particular kind draws nothing.
class Pedal : public Strumento {
public:
    Pedal() : Strumento(Kind::Pedal) {}

protected:
    explicit Pedal(Kind kind) : Strumento(kind) {}
};

/// Signs of one glyph, which differ in their kind alone.
using Occhiali = OfKind<Indicazione, Kind::Occhiali>;

/// The breath mark of a space, always above: its log entry carries no side.
class PrFiato : public Indicazione {
public:
    PrFiato() : Indicazione(Kind::PrFiato) {}
    void FillLogEntry(EditCommand& entry) const override { FillKindAndColor(entry); }
};

/// A technique sign of the strings, which holds the string number beside it on its figure.
class Violino : public Strumento {
public:
    /// Of no particular technique, as a `Strumento` made as itself.
    Violino() : Strumento(Kind::None, SignSlot::Instrument) {}

    /// 222-229 give the string 0-7, roman and framed as the string-number palette has it (as logged, for a command
    /// carried out again). The same number again is refused; another replaces it.
    CommandResult CmdViolinoCorda(EditCommand& command, Side mode);

    /// The sign itself answers first; then, with `flag` 0, the string number that it holds.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// 222-229 its string number; 282 the sign itself when it is a pizzicato.
    Indicazione* GetAttachedFor(const EditCommand& command) override;
    /// Takes its string number off its figure.
    bool DeleteSym(const DrawObject& symbol) override;

protected:
    explicit Violino(Kind kind) : Strumento(kind) {}

    /// The first of the signs in those slots of its figure that answers.
    int SelectHeld(std::span<const SignSlot> slots, GPoint point, DrawObject*& found, SelectionPath& path) const;
    int SelectHeldByKind(std::span<const SignSlot> slots, const SelectionPath& path, DrawObject*& found) const;
};

/// The bowing sign, which holds the bow's direction, part and position and the string number. They hang on its figure
/// beside it, each in a slot of its own, and go with it. The word "Arco" is shown only when the sign's own command
/// asks for it; a sign without it only holds the others, takes no room and answers no click.
class Arco : public Violino {
public:
    /// In the log entry of a sign that it holds: the side of the bowing sign, which an undo that makes it again gives
    /// it. The commands of those signs leave that argument unread.
    static constexpr int kArgHolderSide = 3;
    /// In the log entry of its word: where a sign that showed no word stood before the word moved it, 1 below and 2
    /// above; 0 when the word came with the sign.
    static constexpr int kArgSideWithoutWord = 3;

    Arco() : Violino(Kind::Arco) {}

    void ShowArco(bool shown) { m_shown = shown; }
    bool IsArcoShown() const { return m_shown; }

    /// Once it hangs on a figure, each takes the place of the sign of its kind there: an up-bow or down-bow sign, the
    /// tip or the frog, "pont." or "tast.". The sign as stored, or null when there is no figure or the kind does not
    /// belong there.
    Indicazione* SetDirezArco(std::unique_ptr<Indicazione> sign)
    {
        return Hold(SignSlot::BowDirection, std::move(sign));
    }
    Indicazione* SetParteArco(std::unique_ptr<Indicazione> sign) { return Hold(SignSlot::BowPart, std::move(sign)); }
    Indicazione* SetPosizArco(std::unique_ptr<Indicazione> sign)
    {
        return Hold(SignSlot::BowPosition, std::move(sign));
    }
    /// Null when there is none.
    Indicazione* GetPosizArco() const;

    /// The bowing commands of its figure: the string numbers, the word itself and the bow's six signs; any other
    /// command is not one of its own.
    CommandResult ArcoCommand(EditCommand& command, Side mode);
    CommandResult CmdArco(EditCommand& command, Side mode);
    CommandResult CmdArcoPunta(EditCommand& command, Side mode);
    CommandResult CmdArcoTallone(EditCommand& command, Side mode);
    CommandResult CmdArcoTastiera(EditCommand& command, Side mode);
    CommandResult CmdArcoPonticello(EditCommand& command, Side mode);
    CommandResult CmdArcoArcoSu(EditCommand& command, Side mode);
    CommandResult CmdArcoArcoGiu(EditCommand& command, Side mode);
    /// For a bow sign or a string number that cannot be made for want of memory: the report under its command, and
    /// the refusal to answer; none for another command.
    static std::optional<CommandResult> ReportMemoryFault(Cmd command);

    Extents GetExtents() const override;
    void Draw() override;
    bool IsPointIn(GPoint point) const override;
    /// As the string signs do; then, with `flag` 0, its direction, bow part and position, in this order.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// 281 the sign itself; each command of a bow sign the sign that it would make, when that one is there; else as
    /// the string signs answer.
    Indicazione* GetAttachedFor(const EditCommand& command) override;
    /// Takes its position, tip or frog sign, or direction off its figure, in this order; else as the string signs do.
    /// The sign itself stays, with or without its word.
    bool DeleteSym(const DrawObject& symbol) override;

private:
    Indicazione* Hold(SignSlot slot, std::unique_ptr<Indicazione> sign);
    /// A sign of that kind where it belongs; the same kind on the side of the bowing sign itself is refused.
    CommandResult CmdBowSign(EditCommand& command, Side mode, Kind kind);

    bool m_shown = false;
};
using Pizzicato = OfKind<Violino, Kind::Pizzicato>;

/// The signs of one family hang on their figure in the family's slot. One made as the family itself has the kind
/// given here and no sign of its own; each member is made with its own kind.
template <SignSlot kSlot, Kind kAsItself = Kind::None>
class SignFamily : public Indicazione {
public:
    SignFamily() : Indicazione(kAsItself, kSlot) {}

protected:
    explicit SignFamily(Kind kind) : Indicazione(kind) {}
};

/// The direction of the bow, up or down. One made as itself has no kind and neither draws nor takes room.
class DirezArco : public SignFamily<SignSlot::BowDirection> {
protected:
    using SignFamily::SignFamily;
};
using ArcoGiu = OfKind<DirezArco, Kind::ArcoGiu>;
using ArcoSu = OfKind<DirezArco, Kind::ArcoSu>;

/// The part of the bow to play with, the tip or the frog. One made as itself has no kind and neither draws nor
/// takes room.
class ParteArco : public SignFamily<SignSlot::BowPart> {
protected:
    using SignFamily::SignFamily;
};
using Punta = OfKind<ParteArco, Kind::Punta>;
using Tallone = OfKind<ParteArco, Kind::Tallone>;

/// Where the bow is drawn, written as a word: near the bridge or over the fingerboard. One made as itself is a text
/// of no words: it keeps the kind of a text, draws nothing, and its room is the text font's height alone.
class PosizArco : public SignFamily<SignSlot::BowPosition, Kind::Text> {
public:
    Extents GetExtents() const override;

protected:
    using SignFamily::SignFamily;
};
using Tastiera = OfKind<PosizArco, Kind::Tastiera>;
using Ponticello = OfKind<PosizArco, Kind::Ponticello>;

class PedalDown : public Pedal {
public:
    PedalDown() : Pedal(Kind::PedalDown) {}
};

class PedalUp : public Pedal {
public:
    PedalUp() : Pedal(Kind::PedalUp) {}
};

}  // namespace partora
