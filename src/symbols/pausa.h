/// A rest of any value, and the signs that stand for a repeated beat or measure.
#pragma once

#include "symbols/figura.h"

namespace partora {

class Pausa : public Figura {
public:
    /// A rest of no value class, on the middle line, which takes no time.
    Pausa();
    /// A rest of no value class that takes the given time, in wholes.
    explicit Pausa(double nominal);
    /// On its usual staff step.
    explicit Pausa(Kind value);

    void SetValue(Kind value);
    /// A whole rest fills any measure; the rests of several measures have no duration of their own.
    float GetNominalDuration() const override;

    void PlaceAt(int x) override;
    /// A rest of a value keeps the room of its glyph.
    void InitDefaults() override;
    void Draw() override;
    CommandResult SymCommand(EditCommand& command) override;
    /// Gives it the timpani sign of the command's text and value, above when the command came straight from the
    /// palette; the same sign on the same side again changes nothing.
    CommandResult CmdPausaTimpano(EditCommand& command);
    bool Inspect() override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    void WriteMidi(FigureMidiWriter& writer) override { writer.WritePausa(*this); }
};

class Ripetizione : public Figura {
public:
    /// One of no particular sign answers the kind of any figure, and draws nothing.
    explicit Ripetizione(Kind kind = Kind::Figura);

    void PlaceAt(int x) override;
    using Figura::SetPos;
    /// Puts it on the middle line whatever step it had, and gives it the room of its glyph again.
    void SetPos(const DrawObject* staff, GPoint point) override;
    /// Takes the room of its glyph again before it stacks its signs.
    LayoutPass Layout(LayoutPass pass) override;
    /// Takes the room of its glyph again; what a click hits stays the small box of a figure.
    void InitDefaults() override;
    void Draw() override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }

private:
    Glyph GetGlyph() const;
};

using PQuattroBattute = OfKind<Pausa, Kind::PQuattroBattute>;
using PDueBattute = OfKind<Pausa, Kind::PDueBattute>;
using PSemibreve = OfKind<Pausa, Kind::PSemibreve>;
using PMinima = OfKind<Pausa, Kind::PMinima>;
using PSemiminima = OfKind<Pausa, Kind::PSemiminima>;
using PCroma = OfKind<Pausa, Kind::PCroma>;
using PSemicroma = OfKind<Pausa, Kind::PSemicroma>;
using PBiscroma = OfKind<Pausa, Kind::PBiscroma>;
using PSemibiscroma = OfKind<Pausa, Kind::PSemibiscroma>;
using PFusa = OfKind<Pausa, Kind::PFusa>;
using PGenerica = OfKind<Pausa, Kind::PGenerica>;

using RipTempo = OfKind<Ripetizione, Kind::RipTempo>;
using RipBattuta = OfKind<Ripetizione, Kind::RipBattuta>;
using RipMezzaBattuta = OfKind<Ripetizione, Kind::RipMezzaBattuta>;

}  // namespace partora
