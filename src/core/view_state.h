/// The current view. The score is laid out, drawn and edited in one of ten views at a time; this one value says which.
#pragma once

#include "base/handle.h"

#include <array>

namespace partora {

class Canvas;
class ScrObject;
class ScreenWindow;

constexpr int kViewSlots = 10;

enum class ViewKind { Computer = 0, Print = 1 };
enum class ViewScope { FullScore = 0, Part = 2 };
enum class RuskaDebugMode { Off, Armed, Running };

/// Users adjust offsets, spacing and line breaks apart for each of these four. In file order.
enum class LayoutSlot { Main, PrintMain, Part, PrintPart };

constexpr std::array kLayoutSlots{LayoutSlot::Main, LayoutSlot::PrintMain, LayoutSlot::Part, LayoutSlot::PrintPart};

constexpr LayoutSlot GetLayoutSlot(ViewScope scope, ViewKind kind)
{
    return kLayoutSlots[(scope == ViewScope::Part ? 2 : 0) + (kind == ViewKind::Print ? 1 : 0)];
}

struct ViewState {
    int CurViewIndex = 0;
    ViewKind CurViewKind = ViewKind::Computer;
    int CurPartView = 0;  ///< 0 for the full score, else the place of the part shown, from 1.
    partora::ViewScope ViewScope = partora::ViewScope::FullScore;
    bool LineBreakMode = true;
    bool SymbolicView = true;  ///< false for an image score
    bool SeeBarlines = false;  ///< the measure boxes of an image score
    partora::RuskaDebugMode RuskaDebugMode = partora::RuskaDebugMode::Off;
    Handle<ScrObject> CurScrObject;  ///< The score window, if any.
    Handle<Canvas> CurCanvas;        ///< Where the screen device draws; with none it draws nothing.
    Handle<ScreenWindow> CurWindow;  ///< The frame that the view shows, if any.

    bool PartWindowActive() const { return ViewScope == partora::ViewScope::Part; }
    bool IsPrintView() const { return CurViewKind == ViewKind::Print; }
    LayoutSlot CurLayoutSlot() const { return GetLayoutSlot(ViewScope, CurViewKind); }

    /// Part 0 is the full score.
    void ShowPart(int part)
    {
        CurPartView = part;
        ViewScope = part == 0 ? partora::ViewScope::FullScore : partora::ViewScope::Part;
    }
};

namespace detail {
extern constinit ViewState currentView;
}

inline ViewState& CurView()
{
    return detail::currentView;
}

/// Puts the current view back as it was when the scope ends.
class ViewGuard {
public:
    ViewGuard() = default;
    explicit ViewGuard(const ViewState& view) { CurView() = view; }
    ~ViewGuard() { CurView() = m_saved; }
    ViewGuard(const ViewGuard&) = delete;
    ViewGuard& operator=(const ViewGuard&) = delete;

private:
    ViewState m_saved = CurView();
};

/// A value that each view slot has for itself. `*` and `->` give that of the current view.
template <class T>
struct PerView {
    std::array<T, kViewSlots> slots{};

    PerView() = default;
    explicit PerView(const T& initial) { slots.fill(initial); }

    T& operator*() { return slots[CurView().CurViewIndex]; }
    const T& operator*() const { return slots[CurView().CurViewIndex]; }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }
};

/// A value for each layout slot. `*` and `->` give that of the current view.
template <class T>
struct PerLayout {
    std::array<T, kLayoutSlots.size()> slots{};

    PerLayout() = default;
    explicit PerLayout(const T& initial) { slots.fill(initial); }

    T& operator[](LayoutSlot slot) { return slots[static_cast<int>(slot)]; }
    const T& operator[](LayoutSlot slot) const { return slots[static_cast<int>(slot)]; }
    T& operator*() { return (*this)[CurView().CurLayoutSlot()]; }
    const T& operator*() const { return (*this)[CurView().CurLayoutSlot()]; }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }
};

}  // namespace partora
