/// What the symbol palettes hold: the face of each button and what a click on it does.
#pragma once

#include "core/screen/button.h"

#include <span>
#include <variant>

namespace partora {

/// Also the identifier of the palette's menu item, and the key of its place in the workspace.
enum class PaletteId {
    Notes = 78,
    SmallNotes = 80,
    Beaming,
    Rests,
    Accidentals,
    Augmentations,
    Repeats,
    Barlines,
    Clefs,
    Brackets,
    Horizontals,
    Refrains,
    Expressions,
    GenericSymbols,
    Ornaments,
    Fingering,
    Mutes,
    Harmonics,
    BreathGlass,
    Strings,
    Pedals,
    Violin,
};

/// Characters drawn centred on a button: words of the text font, or glyphs of a music font.
struct ButtonLabel {
    ButtonLabel(std::string text, FontSlot font = FontSlot::Text) : text(std::move(text)), font(font) {}
    ButtonLabel(const char* text) : text(text) {}

    std::string text;
    FontSlot font = FontSlot::Text;
};

struct PaletteItem {
    std::variant<ButtonLabel, Button::DrawFace> face;
    Button::Click click;
    /// The command group of the button; 0 reacts always.
    int group = 0;
};

struct PaletteInfo {
    PaletteId id;
    const char* title;
    /// The operation that builds it, as a report that it could not be made names it.
    const char* builder;
    /// As the input state now has them, without the handle.
    std::vector<PaletteItem> (*items)();
    /// Takes back a mode that lasts only while the palette is open.
    void (*onClose)() = nullptr;
};

/// In the order in which they all open.
std::span<const PaletteInfo> GetPalettes();
const PaletteInfo& GetPalette(PaletteId id);

/// Does what a click on the button does, whether or not the palette is open. Buttons count from 1.
void PressPaletteButton(PaletteId id, int button);

namespace KeboMenu {

/// Switches on every command group of the palette buttons.
void InitCommandGroups();

/// The modes of the palettes that new symbols take. The fingering style and the string number's frame last only
/// while their palette is open: asked with the palette closed, each goes back to 0 and answers 0.
int GetFingerKind();
int GetStringKind();
/// 1 for Roman string numbers, 0 for digits.
int GetStringRoman();
/// 1 while new accidentals are drawn in parentheses.
int GetParenthesisMode();

/// The mode buttons: each steps its mode and relabels its palette. The fingering and the string-number buttons
/// report a palette that is not open and answer 0; the numbering switches even then.
int TipoFinger();
int CycleMuteKind();
int ToggleStringRoman();
int CycleStringKind();

}  // namespace KeboMenu
}  // namespace partora
