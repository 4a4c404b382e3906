/// What the program draws itself and gives input to, the score windows and the palettes, and the lists of them.
#pragma once

#include "base/service.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/draw_object.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/screen_window.h"
#include "core/kind.h"
#include "core/lista.h"
#include "core/screen/mouse.h"
#include "core/view_state.h"

#include <algorithm>
#include <utility>

namespace partora {

/// The function keys count down from this code.
constexpr int kKeyF1 = -59;
constexpr int kFunctionKeys = 10;

/// Each input operation answers 0 when the object did not take the event. A press answers only that it took it; the
/// others answer what taking it did, which the list passes on (`ScrEvent::kCloseWindow` asks for the window to close).
class ScrObject : public DrawObject {
public:
    using DrawObject::DrawObject;

    virtual bool LeftDown(GPoint) { return false; }
    virtual int LeftUp(GPoint) { return 0; }
    virtual int RightDown(GPoint) { return 0; }
    virtual int RightUp(GPoint) { return 0; }
    virtual int KeyDown(int /*key*/) { return 0; }

    /// An object of a view slot takes left presses only while that view is current; of `kEveryView`, in all.
    static constexpr int kEveryView = -1;
    int GetViewSlot() const { return m_viewSlot; }
    void SetViewSlot(int slot) { m_viewSlot = slot; }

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
    int m_viewSlot = kEveryView;
};

/// The palette id of a palette (kind `Kind::Menu`).
int PaletteIdOf(const ScrObject& palette);

/// What `ScrList::DispatchEvent` did with the input that had come.
struct ScrEvent {
    enum class Type { LeftPress = 0, LeftRelease = 1, RightPress = 2, RightRelease = 3, Key = 4, None = 5 };
    /// The answer with which an object asks the window where the event came to close.
    static constexpr int kCloseWindow = 2;

    Type type = Type::None;
    int answer = 0;  ///< of the object that took it
    ScrObject* object = nullptr;
    int key = 0;
    GPoint position;  ///< of the mouse for a button; (0, 0) for a key, or when it did not move
    bool moved = false;
};

/// Owns screen objects and hands them input. An object may leave the list while it handles an event.
template <class T>
class ScrList : public Lista<T> {
public:
    /// At the end: it sees an event only when no object before it took it.
    void Add(std::unique_ptr<T> object) { this->InsertEnd(std::move(object)); }
    /// Takes the object out and destroys it. One that a list with objects does not hold is reported.
    void Delete(const T* object)
    {
        if (!this->IsEmpty() && !this->Remove(object))
            ReportError(ErrorArea::Musical, "EC_LISTA_ELEMENTO_NON_PRESENTE", "ScrList", "Delete()");
    }

    /// These answer the last listed object that matches, or null. By id only palettes are found.
    T* FindById(int id) const
    {
        return FindLast([id](const T& object) { return object.GetKind() == Kind::Menu && PaletteIdOf(object) == id; });
    }
    T* FindByWindow(const ScreenWindow* window) const
    {
        return FindLast([window](const T& object) { return object.GetWindow() == window; });
    }
    T* FindByArea(const Canvas& area) const
    {
        return FindLast([&area](const T& object) { return object.GetDrawArea() == &area; });
    }
    /// The object of the window other than the current one where drawing goes.
    T* FindOtherWindowObject() const
    {
        const Canvas* other = Screen().GetOtherWindow();
        return other ? FindByArea(*other) : nullptr;
    }

    /// Hands the input in the screen's inboxes to the first object that takes it: a left press to one of the current
    /// view slot or of every view, a left release, a right press or release to any; a key that is pending replaces
    /// the button. The mouse came in the window where drawing goes: an object of another window is not offered it,
    /// since the position is in that window's own axis. A palette that a release has closed has left the list
    /// already.
    ScrEvent DispatchEvent() const
    {
        const int bits = GetMouse().Update();
        const GPoint point = GetMouse().GetPos();
        const Canvas* window = CurView().CurCanvas.Get();
        ScrEvent event;
        const auto offer = [this, &event](ScrEvent::Type type, auto&& take) {
            event.type = type;
            for (T& object : *this) {
                const Activation active(*this, object);
                const Handle<T> taker(&object);
                if (const int answer = take(object)) {
                    event.answer = answer;
                    event.object = taker.Get();
                    return;
                }
            }
        };
        const auto inWindow = [window](const T& object) {
            return !object.GetDrawArea() || object.GetDrawArea() == window;
        };
        const int view = CurView().CurViewIndex;
        if (bits & MouseBits::kLeftDown)
            offer(ScrEvent::Type::LeftPress, [point, view, &inWindow](T& object) {
                return int(inWindow(object) &&
                           (object.GetViewSlot() == ScrObject::kEveryView || object.GetViewSlot() == view) &&
                           object.LeftDown(point));
            });
        else if (bits & MouseBits::kLeftUp)
            offer(ScrEvent::Type::LeftRelease,
                  [point, &inWindow](T& object) { return inWindow(object) ? object.LeftUp(point) : 0; });
        else if (bits & MouseBits::kRightDown)
            offer(ScrEvent::Type::RightPress,
                  [point, &inWindow](T& object) { return inWindow(object) ? object.RightDown(point) : 0; });
        else if (bits & MouseBits::kRightUp)
            offer(ScrEvent::Type::RightRelease,
                  [point, &inWindow](T& object) { return inWindow(object) ? object.RightUp(point) : 0; });
        const bool button = event.type != ScrEvent::Type::None;
        if (button)
            event.position = point;
        if (Screen().TakeKeyPending()) {
            event = {};
            event.key = Screen().GetKey();
            offer(ScrEvent::Type::Key, [key = event.key](T& object) { return object.KeyDown(key); });
        }
        event.moved = GetMouse().HasMoved();
        if (event.type == ScrEvent::Type::None && event.moved)
            event.position = point;
        return event;
    }

    /// The object to which the event under way was handed; between events the last listed object that draws into
    /// the active window; null when there is none.
    T* FindActive() const
    {
        if (T* handling = m_active.Get())
            return handling;
        const Canvas* window = CurView().CurCanvas.Get();
        return window ? FindByArea(*window) : nullptr;
    }

private:
    template <class Match>
    T* FindLast(Match match) const
    {
        T* found = nullptr;
        for (T& object : *this) {
            if (match(object))
                found = &object;
        }
        return found;
    }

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

/// The one list of every screen object on screen: the score windows and the palettes.
inline ScrList<ScrObject>& ScreenObjectList()
{
    return Use<ScrList<ScrObject>>();
}

}  // namespace partora
