/// The root of all that is drawn in a score window: symbols, measures, parts, palette buttons.
#pragma once

#include "base/handle.h"
#include "base/service.h"
#include "core/edit_command.h"
#include "core/graphics/color.h"
#include "core/graphics/geometry.h"
#include "core/hook_block.h"
#include "core/view_state.h"

#include <functional>
#include <optional>

namespace partora {

class SymbolVisitor;

/// The farthest that a file may move a symbol either way; a larger offset reads back as this.
constexpr double kFarthestOffset = 10'000;

/// An offset that the user gives, as a file will give it back: held within the farthest, and 0 for no number.
float HeldOffset(double offset);

/// How far the user has moved a symbol from where the layout puts it, in staff spaces.
struct Displacement {
    float dx = 0;
    float dy = 0;

    /// In drawing units, truncated.
    GPoint ToUnits() const;
    bool operator==(const Displacement&) const = default;
};

/// Positions are those of the current view; each view slot has its own.
class DrawObject : public HookBlock, public Watchable {
public:
    explicit DrawObject(Kind kind = Kind::None) : m_kind(kind) {}
    DrawObject(const DrawObject&) = default;
    DrawObject& operator=(const DrawObject&) = default;
    ~DrawObject() override = default;

    Kind GetKind() const { return m_kind; }

    /// While it is highlighted, the highlight colour.
    Color GetColor() const { return m_color.own; }
    void SetColor(Color color) { m_color.own = color; }
    /// The colour that `Unhighlight` gives back.
    void SaveColor(Color color) { m_color.saved = color; }
    Color GetSavedColor() const { return m_color.saved; }
    /// Its own colour, which a highlight only lends it: what files and copies take.
    Color GetKeptColor() const { return m_color.Kept(); }
    /// A colour that marks it for a while, as sounding, found or linked. Unlike its own, it is never saved.
    void SetTint(std::optional<Color> tint) { m_tint = tint; }
    Color GetShownColor() const { return m_tint.value_or(m_color.own); }

    virtual Extents GetExtents() const = 0;
    int GetVU2Up() const { return GetExtents().up; }
    int GetVU2Dwn() const { return GetExtents().down; }
    int GetVU2Lft() const { return GetExtents().left; }
    int GetVU2Rgt() const { return GetExtents().right; }
    int GetWidth() const { return GetVU2Lft() + GetVU2Rgt(); }
    int GetHeight() const { return GetVU2Up() + GetVU2Dwn(); }
    /// Without the user's displacement.
    GRect GetRect() const { return GRect::FromExtents(GetPos(), GetExtents()); }

    GPoint GetPos() const { return *m_position; }
    /// `point` is relative to the position of `reference`, if there is one.
    void SetPos(const DrawObject* reference, GPoint point);
    /// A symbol that draws nothing of its own may stay where it is.
    virtual void SetPos(GPoint point) { *m_position = point; }
    /// Answers where it is now.
    virtual GPoint MovePos(GPoint delta) { return *m_position += delta; }

    PerLayout<Displacement>& Displacements() { return m_displacements; }
    const PerLayout<Displacement>& Displacements() const { return m_displacements; }
    GPoint GetCurOffset() const { return m_displacements->ToUnits(); }
    /// The displacement in drawing units in the full score or a part, in the computer or the print view.
    int GetOffsetX(bool fullScore, bool print) const { return OffsetIn(fullScore, print).x; }
    int GetOffsetY(bool fullScore, bool print) const { return OffsetIn(fullScore, print).y; }
    int GetCurOffsetX() const { return GetCurOffset().x; }
    int GetCurOffsetY() const { return GetCurOffset().y; }
    /// Where it is drawn: its position and the user's displacement.
    GPoint GetShownPos() const { return GetPos() + GetCurOffset(); }

    virtual void Draw() = 0;
    /// Saves its colour and draws it in the highlight colour, which it keeps until `Unhighlight`. A second highlight
    /// keeps the colour saved by the first.
    virtual void Highlight();
    /// Takes back the colour saved by `Highlight`, and draws it.
    virtual void Unhighlight();

    /// Whether a rubber band takes it in; the displacement does not count.
    virtual bool IsInRect(const GRect& band) const { return GetRect().IsInside(band); }
    virtual bool IsInRectRaw(const GRect& band) const { return GetRect().IsInside(band); }
    virtual bool IsPointIn(GPoint point) const { return GetRect().Contains(point - GetCurOffset()); }
    /// Answers 1 when the point hits it where it is drawn. With `flag` 0 it is also chosen: `found` is it and the
    /// path names its kind as the symbol meant; otherwise `found` stays null.
    virtual int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path);
    /// Answers 1 when the path means a symbol of its kind; with `flag` 0 it is chosen as by `SelectAt`.
    virtual int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found);
    /// Deletes the symbol when it is one of those attached to this object. Nothing is attached to the base.
    virtual bool DeleteSym(const DrawObject& /*symbol*/) { return false; }
    /// Hands each symbol attached to it to `log`, which makes a log entry of it.
    virtual void LogAttached(const std::function<void(const DrawObject&)>& /*log*/) const {}

    /// A command for the object as a whole. No object takes one: the base reports it and answers `Unknown`.
    virtual CommandResult Command(EditCommand& command);
    virtual CommandResult SymCommand(EditCommand& command);
    /// Writes into a log entry what is needed to make this symbol again.
    virtual void FillLogEntry(EditCommand& /*entry*/) const {}
    /// Writes into a log entry what is needed to make this symbol again on the figure that it is deleted with, which
    /// gives it back when it comes back. As `FillLogEntry`, but for the signs whose own deletion cannot be undone.
    virtual void FillLogEntryWithFigure(EditCommand& entry) const { FillLogEntry(entry); }

    /// Whether the user asked to see how the formatting rules decide about it.
    bool IsTraced() const { return m_traced; }
    void SetTraced(bool traced) const { m_traced = traced; }

    /// Opens the dialog that shows and edits its properties. True when the user confirmed, or it stays open.
    virtual bool Inspect();
    /// The one door through which file formats reach a symbol's class.
    virtual void Accept(SymbolVisitor& /*visitor*/) const {}

protected:
    void SetKind(Kind kind) { m_kind = kind; }
    /// Writes the kind and colour, which every entry of the action log has.
    void FillKindAndColor(EditCommand& entry) const;
    /// The highlight of what holds other symbols: a frame in the frame colour, so that they stay as they are.
    void HighlightByFrame();

private:
    GPoint OffsetIn(bool fullScore, bool print) const
    {
        return m_displacements[GetLayoutSlot(fullScore ? ViewScope::FullScore : ViewScope::Part,
                                             print ? ViewKind::Print : ViewKind::Computer)]
            .ToUnits();
    }

    /// A copy is never highlighted: it takes the colour that the original keeps.
    struct Colors {
        Color own = kForeColor;
        Color saved = kForeColor;
        bool highlighted = false;

        Colors() = default;
        Colors(const Colors& other) : own(other.Kept()), saved(other.saved) {}
        Colors& operator=(const Colors& other)
        {
            own = other.Kept();
            saved = other.saved;
            highlighted = false;
            return *this;
        }
        Color Kept() const { return highlighted ? saved : own; }
    };

    Kind m_kind;
    Colors m_color;
    std::optional<Color> m_tint;
    mutable bool m_traced = false;
    PerView<GPoint> m_position;
    PerLayout<Displacement> m_displacements;
};

/// A member of a family of symbols that differs from its base in its kind alone, made without arguments.
template <class Base, Kind kKind>
class OfKind : public Base {
public:
    OfKind() : Base(kKind) {}
};

/// The edit command that the current score has pending, for the symbols that read its colour and log fields.
class PendingCommand {
public:
    virtual ~PendingCommand() = default;
    virtual const EditCommand* Get() const { return nullptr; }
};

/// None while no score window is open.
inline const EditCommand* GetCurrentEditCommand()
{
    return Use<PendingCommand>().Get();
}

/// Hands the command to the object; running out of memory on the way is reported under the object's class and
/// answered as a refusal, so that the score goes on.
CommandResult DispatchSymCommand(DrawObject& object, EditCommand& command);

/// The dialog that edits an object's displacement in the current view.
class MarkerInspector {
public:
    virtual ~MarkerInspector() = default;
    virtual bool RunEditMarkersDlg(DrawObject& /*object*/) { return false; }
};

}  // namespace partora
