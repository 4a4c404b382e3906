/// The bar line that ends a measure.
#pragma once

#include "base/name_table.h"
#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"
#include "core/score/pentagramma.h"

namespace partora {

/// The names of the bar lines in the XML score.
inline constexpr Named<Kind> kBarXMLTypes[] = {
    {Kind::BSingola, "SINGLE"},          {Kind::BDoppia, "DOUBLE"},       {Kind::BFinale, "END"},
    {Kind::BInizioRit, "START_REFRAIN"}, {Kind::BFineRit, "END_REFRAIN"}, {Kind::BInizioFine, "START_END_REFRAIN"},
    {Kind::BInvisibile, "INVISIBLE"},
};

class Barra : public DrawObject {
public:
    /// The line style and the repeat sign are for the single bar line only. One made without a kind is none of the
    /// bar lines: the measure and the readers always say which they want.
    explicit Barra(Kind kind = Kind::None, LineStyle style = LineStyle::Solid, bool repeatSign = false)
        : DrawObject(kind), m_style(style), m_repeatSign(repeatSign)
    {
    }

    /// None for any other command.
    static std::optional<Barra> FromCommand(const EditCommand& command);
    /// By `GetBarKind`; a single bar line for any other value.
    static Barra OfBarKind(int barKind);

    /// 0 single, 1 double, 2 final, 3 start-repeat, 4 end-repeat, 5 end-and-start-repeat, 6 invisible.
    int GetBarKind() const;
    /// Only a single bar line has a style of its own; the others are drawn solid.
    LineStyle GetLineType() const { return GetKind() == Kind::BSingola ? m_style : LineStyle::Solid; }
    void SetLineType(LineStyle style)
    {
        if (GetKind() == Kind::BSingola)
            m_style = style;
    }
    bool HasRepeatSign() const { return m_repeatSign; }
    /// Unstretched, it runs from the bottom line of such a staff to its top line, in every view.
    void SetStaffLines(int lines) { m_staffLines = Pentagramma::KeptLines(lines); }
    int GetStaffLines() const { return m_staffLines; }
    /// How far the line layout stretches it beyond its staff in the current view: up, and down to the part below.
    void SetExtent(int up, int down)
    {
        m_stretch->up = up;
        m_stretch->lineDown = down;
    }
    /// How far its part's lowest staff lies below its first staff's own lines, in the current view.
    void SetPartStretch(int down) { m_stretch->partDown = down; }
    /// Its name in the XML score; empty for a bar line of no kind.
    const char* GetXMLType() const { return NameOf(kBarXMLTypes, GetKind()); }

    Extents GetExtents() const override;
    void Draw() override;
    /// The dots or the repeat sign, on the staff whose bottom line is at `y`.
    void DrawSign(int y) const;

private:
    LineStyle m_style;
    bool m_repeatSign;
    int m_staffLines = 5;  ///< of that staff: a whole staff would keep a length and distances for each view
    /// Beyond the staff's own lines.
    struct Stretch {
        int up = 0;
        int lineDown = 0;
        int partDown = 0;
    };

    PerView<Stretch> m_stretch;
};

/// A single bar line, solid when made, with or without the repeat sign before it.
class BSingola : public Barra {
public:
    explicit BSingola(bool repeatSign = false) : Barra(Kind::BSingola, LineStyle::Solid, repeatSign) {}
};

using BDoppia = OfKind<Barra, Kind::BDoppia>;
using BFinale = OfKind<Barra, Kind::BFinale>;
using BInizioRit = OfKind<Barra, Kind::BInizioRit>;
using BFineRit = OfKind<Barra, Kind::BFineRit>;
using BInizioFine = OfKind<Barra, Kind::BInizioFine>;
using BInvisibile = OfKind<Barra, Kind::BInvisibile>;

}  // namespace partora
