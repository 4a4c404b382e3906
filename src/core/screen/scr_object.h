/// What the program draws itself and gives input to, the score windows and the palettes, and the lists of them.
#pragma once

#include "core/graphics/canvas.h"
#include "core/graphics/draw_object.h"
#include "core/lista.h"
#include "core/screen/mouse.h"

namespace partora {

/// The function keys count down from this code.
constexpr int kKeyF1 = -59;
constexpr int kFunctionKeys = 10;

/// Each input operation answers whether the object took the event.
class ScrObject : public DrawObject {
public:
    using DrawObject::DrawObject;

    virtual bool LeftDown(GPoint) { return false; }
    virtual bool LeftUp(GPoint) { return false; }
    virtual bool KeyDown(int /*key*/) { return false; }

    /// The image of the window that shows it.
    Canvas* GetDrawArea() const { return m_drawArea.Get(); }
    void SetDrawArea(Canvas* area) { m_drawArea = area; }

private:
    Handle<Canvas> m_drawArea;
};

/// Owns screen objects and hands them input. An object may leave the list while it handles an event.
template <class T>
class ScrList : public Lista<T> {
public:
    T* FindByArea(const Canvas& area) const
    {
        const auto found = std::ranges::find(*this, &area, &ScrObject::GetDrawArea);
        return found == this->end() ? nullptr : &*found;
    }

    /// A button event goes to the object in whose window it happened.
    bool DispatchEvent(const Canvas& area, MouseAction action, GPoint point) const
    {
        T* object = FindByArea(area);
        if (!object || action == MouseAction::Move)
            return false;
        return action == MouseAction::LeftDown ? object->LeftDown(point) : object->LeftUp(point);
    }

    /// A key goes to the first object that takes it.
    bool DispatchKey(int key) const
    {
        return std::ranges::any_of(*this, [key](T& object) { return object.KeyDown(key); });
    }
};

}  // namespace partora
