/// A button of a palette, with a text or a drawing for its face.
#pragma once

#include "core/graphics/color.h"
#include "core/graphics/gfont.h"
#include "core/screen/scr_object.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

namespace partora {

class Button : public ScrObject {
public:
    static constexpr int kSide = 25;

    /// Draws a face into the button's rectangle.
    using DrawFace = std::function<void(const GRect&)>;

    /// What a click does. It answers what the button's release answers: 0 when it did nothing, and
    /// `ScrEvent::kCloseWindow` when the score window is to close; an action that answers nothing answers 1.
    class Click {
    public:
        Click() = default;
        Click(std::nullptr_t) {}
        template <class Action>
        requires std::invocable<Action&> &&(!std::same_as<std::remove_cvref_t<Action>, Click>)Click(Action action)
        {
            if constexpr (CanBeEmpty<Action>::value) {
                if (!action)
                    return;
            }
            if constexpr (std::is_void_v<std::invoke_result_t<Action&>>)
                m_action = [action = std::move(action)]() mutable {
                    action();
                    return 1;
                };
            else
                m_action = [action = std::move(action)]() mutable { return static_cast<int>(action()); };
        }

        explicit operator bool() const { return static_cast<bool>(m_action); }
        int operator()() const { return m_action(); }

    private:
        template <class Action>
        struct CanBeEmpty : std::is_pointer<Action> {
        };
        template <class Result>
        struct CanBeEmpty<std::function<Result()>> : std::true_type {
        };

        std::function<int()> m_action;
    };

    Button() : ScrObject(Kind::Button) {}

    /// A marked button shows a check mark. The button comes up.
    void SetTextItem(std::string text, FontSlot font, int height, int width, Click click, bool marked, Color faceColor);
    /// The button stays pressed or up as it is.
    void SetDrawItem(DrawFace draw, int height, int width, Click click, bool marked, Color faceColor);
    void SetSize(int width, int height) { m_extents = {.up = height, .right = width}; }
    /// The button reacts only while its command group is on.
    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    bool IsEnabled() const;
    /// An inactive button ignores input and is drawn without its frame.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    /// A new label on a button of the same size, drawn at once without the check mark. A drawn button has no label:
    /// that is reported, and the text kept all the same.
    void ChangeText(std::string text);
    void ChangeText(std::string text, FontSlot font);

    /// Empty for a drawn face.
    const std::string& GetText() const { return m_text; }
    /// The font of the label; none for a drawn face.
    FontSlot GetFont() const { return m_font; }
    bool IsMarked() const { return m_marked; }
    Color GetFaceColor() const { return m_faceColor; }
    const Click& GetClick() const { return m_click; }
    bool IsPressed() const { return m_pressed; }

    Extents GetExtents() const override { return m_extents; }
    void Draw() override;

    bool LeftDown(GPoint point) override;
    /// For a click, released over itself: it comes up, runs its click, makes the current window active again and
    /// answers what the click answers (1 without one). 0 when released elsewhere.
    int LeftUp(GPoint point) override;

private:
    /// The pixels that a label leaves free inside the button, both sides together.
    static constexpr int kLabelMargin = 4;

    void Paint(bool withMark);
    void DrawLabel() const;
    /// A label in a music font, whose glyphs stand side by side with their ink centred in the button.
    void DrawGlyphLabel(std::string_view label) const;
    /// A label in the text font that its own letters would carry past the frame.
    void DrawFittedLabel(std::string_view label) const;

    std::string m_text;
    FontSlot m_font = FontSlot::None;
    DrawFace m_face;
    Click m_click;
    Extents m_extents{.up = kSide, .right = kSide};
    int m_group = 0;
    bool m_marked = false;
    Color m_faceColor = kPaletteButtonColor;
    bool m_pressed = false;
    bool m_active = true;
};

}  // namespace partora
