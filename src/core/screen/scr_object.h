/// What the program draws itself and gives input to, the score windows and the palettes, and the lists of them.
#pragma once

#include "core/graphics/canvas.h"
#include "core/graphics/draw_object.h"
#include "core/graphics/screen_window.h"
#include "core/lista.h"
#include "core/screen/mouse.h"

#include <algorithm>
#include <utility>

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
    /// The frame of its own, if it has one; closed when the object closes.
    ScreenWindow* GetWindow() const { return m_window.Get(); }
    void SetWindow(ScreenWindow* window) { m_window = window; }
    /// Where its frame stands on the screen; (0, 0) without one.
    GPoint GetWindowPos() const { return m_window ? m_window->GetScreenPos() : GPoint{}; }

private:
    Handle<Canvas> m_drawArea;
    Handle<ScreenWindow> m_window;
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

    /// The object to which the event under way was handed; null between events, and once the object is gone.
    T* FindActive() const { return m_active.Get(); }

    /// A button event goes to the object in whose window it happened.
    bool DispatchEvent(const Canvas& area, MouseAction action, GPoint point) const
    {
        T* object = FindByArea(area);
        if (!object || action == MouseAction::Move)
            return false;
        const Activation active(*this, *object);
        return action == MouseAction::LeftDown ? object->LeftDown(point) : object->LeftUp(point);
    }

    /// A key goes to the first object that takes it.
    bool DispatchKey(int key) const
    {
        return std::ranges::any_of(*this, [this, key](T& object) {
            const Activation active(*this, object);
            return object.KeyDown(key);
        });
    }

private:
    /// While an object handles its event.
    class Activation {
    public:
        Activation(const ScrList& list, T& object) : m_list(list), m_outer(std::exchange(list.m_active, &object)) {}
        ~Activation() { m_list.m_active = m_outer; }
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;

    private:
        const ScrList& m_list;
        Handle<T> m_outer;
    };

    mutable Handle<T> m_active;
};

}  // namespace partora
