/// What the dialogs of markers, horizontals, intervals, slurs and tuplets do to their symbol.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/slur.h"

#include <optional>

namespace partora {

/// A symbol ignores the members that it has no use for.
struct Placement {
    bool above = false;
    Displacement start;
    Displacement end;
    LineStyle style = LineStyle::Solid;
    std::optional<SlurShape> shape;  ///< None while a slur's shape is automatic.
    int number = 0;                  ///< A tuplet's number, or the character of a refrain change.
    bool withLine = false;

    bool operator==(const Placement&) const = default;
};

/// Whether the symbol's class has a side, above or below, that the user may choose.
bool HasSide(const DrawObject& symbol);

/// Keeps to the layout slot of the view that was current when it was made.
class PlacementEdit {
public:
    explicit PlacementEdit(DrawObject& symbol);
    PlacementEdit(DrawObject& symbol, LayoutSlot slot);

    /// The others need the symbol to exist.
    bool Exists() const { return static_cast<bool>(m_symbol); }
    Placement Read() const;
    void Apply(const Placement& placement) const;
    void Revert() const { Apply(m_start); }

private:
    Handle<DrawObject> m_symbol;
    LayoutSlot m_slot;
    Placement m_start;
};

}  // namespace partora
