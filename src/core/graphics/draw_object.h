/// The root of all that is drawn in a score window: symbols, measures, parts, palette buttons.
#pragma once

#include "base/handle.h"
#include "core/edit_command.h"
#include "core/graphics/color.h"
#include "core/graphics/geometry.h"
#include "core/view_state.h"

namespace partora {

class SymbolVisitor;

/// How far the user has moved a symbol from where the layout puts it, in staff spaces.
struct Displacement {
    float dx = 0;
    float dy = 0;

    /// In drawing units, truncated.
    GPoint ToUnits() const;
    bool operator==(const Displacement&) const = default;
};

/// Positions are those of the current view; each view slot has its own.
class DrawObject : public Watchable {
public:
    explicit DrawObject(Kind kind = Kind::None) : m_kind(kind) {}
    DrawObject(const DrawObject&) = default;
    DrawObject& operator=(const DrawObject&) = default;
    virtual ~DrawObject() = default;

    Kind GetKind() const { return m_kind; }

    Color GetColor() const { return m_color; }
    virtual void SetColor(Color color) { m_color = color; }
    Color GetSavedColor() const { return m_savedColor; }
    virtual void SaveColor(Color color) { m_savedColor = color; }

    /// The extents around the reference point.
    virtual int GetVU2Up() const = 0;
    virtual int GetVU2Dwn() const = 0;
    virtual int GetVU2Lft() const = 0;
    virtual int GetVU2Rgt() const = 0;
    int GetWidth() const { return GetVU2Lft() + GetVU2Rgt(); }
    int GetHeight() const { return GetVU2Up() + GetVU2Dwn(); }
    /// Without the user's displacement.
    GRect GetRect() const { return GRect::FromExtents(GetPos(), GetVU2Lft(), GetVU2Rgt(), GetVU2Up(), GetVU2Dwn()); }

    GPoint GetPos() const { return *m_position; }
    /// `point` is relative to the position of `reference`, if there is one.
    virtual void SetPos(const DrawObject* reference, GPoint point);
    virtual void MovePos(GPoint delta) { *m_position += delta; }

    PerLayout<Displacement>& Displacements() { return m_displacements; }
    const PerLayout<Displacement>& Displacements() const { return m_displacements; }
    GPoint GetCurOffset() const { return m_displacements->ToUnits(); }
    /// Where it is drawn: its position and the user's displacement.
    GPoint GetShownPos() const { return GetPos() + GetCurOffset(); }

    virtual void Draw() = 0;
    /// Redraws it in the highlight colour. Highlighting twice loses its own colour.
    virtual void Highlight();
    virtual void Unhighlight();

    /// Whether a rubber band takes it in; the displacement does not count.
    virtual bool IsInRect(const GRect& band) const { return GetRect().IsInside(band); }
    virtual bool IsPointIn(GPoint point) const { return GetRect().Contains(point - GetCurOffset()); }
    /// What a click hits, or null. On the way down each object writes its own entry of the path; a plain symbol does
    /// so only when the click looks for symbols.
    virtual DrawObject* SelectAt(GPoint point, SelObjType level, SelectionPath& path);
    /// The attached sign that the path names, if it is this one or one of its own.
    virtual DrawObject* SelectByKind(const SelectionPath& path);

    virtual CommandResult SymCommand(EditCommand& command);
    /// Deletes `symbol` if it is attached to this object.
    virtual bool DeleteSym(DrawObject* /*symbol*/) { return false; }
    /// Writes into a log entry what is needed to make this symbol again.
    virtual void FillLogEntry(EditCommand& /*entry*/) const {}
    /// Logs each attached sign as a copy of `deletion` that the sign has filled.
    virtual void LogAttached(SymbolLog& /*log*/, const EditCommand& /*deletion*/) const {}

    /// Opens the dialog that shows and edits its properties. True when the user confirmed, or it stays open.
    virtual bool Inspect();
    /// The one door through which file formats reach a symbol's class.
    virtual void Accept(SymbolVisitor& /*visitor*/) const {}

protected:
    void SetKind(Kind kind) { m_kind = kind; }

private:
    Kind m_kind;
    Color m_color = kForeColor;
    Color m_savedColor = kForeColor;
    PerView<GPoint> m_position;
    PerLayout<Displacement> m_displacements;
};

/// The dialog that edits an object's displacement in the current view.
class MarkerInspector {
public:
    virtual ~MarkerInspector() = default;
    virtual bool RunEditMarkersDlg(DrawObject& /*object*/) { return false; }
};

}  // namespace partora
