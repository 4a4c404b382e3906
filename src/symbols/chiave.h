/// A clef: in the header of a staff, or, small, within a layer.
#pragma once

#include "symbols/spazio.h"

#include <span>

namespace partora {

struct ClefInfo {
    Kind kind;
    Glyph normal;
    Glyph small;
    int family;  ///< steps from the clef's line down to an E
    int line;    ///< the staff step that it stands on
    int smallLine;
    int offset;  ///< the bottom line's note, in steps from the bottom line of the treble clef
};

/// In the order of their commands.
std::span<const ClefInfo> GetClefs();
/// The treble clef for a kind that is no clef.
const ClefInfo& GetClefInfo(Kind kind);

class Chiave : public Spazio {
public:
    explicit Chiave(Kind kind, bool small = false);

    void SetClef(Kind kind)
    {
        SetKind(GetClefInfo(kind).kind);
        SetBaseExtents(MeasureGlyph());
    }
    /// The header command that makes a clef of its kind.
    Cmd GetCommand() const;
    int GetClefLine() const;
    /// Steps from its line down to an E: 2 for the G clefs, 5 for the C clefs, 8 for all others.
    int GetClefFamily() const { return GetClefInfo(GetKind()).family; }
    using Figura::PlaceOnStaff;
    /// For a clef that belongs to no layer: `origin` lies on the bottom line.
    void PlaceOnStaff(GPoint origin);
    /// Its line, whatever its staff step: so its line lands on the staff line wherever it is set.
    int GetStaffLift() const override { return GetClefLine() * kStaffStep; }
    Extents MeasureGlyph() const;
    /// Takes the room of the glyph of its new size at once, as a reader or a command sets it.
    void SetSmall(bool small) override;

    /// A figure's, not the none of a space.
    void PlaceAt(int x) override { PlaceOnStaff({x, GetStaffY(GetStaff())}); }
    void Draw() override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    /// Also its command when it is deleted, so that it can be made again.
    void FillLogEntry(EditCommand& entry) const override;

private:
    Glyph GetGlyph() const;
};

/// Each clef shape is a class of its own, of normal size when made.
using CViolino = OfKind<Chiave, Kind::CViolino>;
using CViolino8 = OfKind<Chiave, Kind::CViolino8>;
using CViolino8Sopra = OfKind<Chiave, Kind::CViolino8Sopra>;
using CBasso = OfKind<Chiave, Kind::CBasso>;
using CBasso8 = OfKind<Chiave, Kind::CBasso8>;
using CBasso8Sopra = OfKind<Chiave, Kind::CBasso8Sopra>;
using CBassoOld = OfKind<Chiave, Kind::CBassoOld>;
using CBaritono = OfKind<Chiave, Kind::CBaritono>;
using CTenore = OfKind<Chiave, Kind::CTenore>;
using CTenore8 = OfKind<Chiave, Kind::CTenore8>;
using CContralto = OfKind<Chiave, Kind::CContralto>;
using CMezzoSoprano = OfKind<Chiave, Kind::CMezzoSoprano>;
using CSoprano = OfKind<Chiave, Kind::CSoprano>;
using CPercusBox = OfKind<Chiave, Kind::CPercusBox>;
using CPercus2Lines = OfKind<Chiave, Kind::CPercus2Lines>;
using CTab = OfKind<Chiave, Kind::CTab>;
using CVuota = OfKind<Chiave, Kind::CVuota>;

}  // namespace partora
