/*
 * Maps a key press to a performance command, the beaming switch or a press of a palette button.
 * Fixed keys are tried first, then keypad keys are translated to their main-block equivalents, and
 * the result is looked up as a digit or in the table. The caller learns from the result whether
 * the key was used.
 */
#include "editor/commands/shortcuts.h"

#include "editor/bars/palette_frame.h"
#include "editor/commands/palettes.h"
#include "editor/commands/performance_commands.h"
#include "editor/commands/view_commands.h"

#include <wx/defs.h>

namespace partora {
namespace {

/// A key that stands for a palette button.
struct Shortcut {
    // Compared after FromKeypad has run, so keypad digits and the keypad's divide key must be
    // entered here as the keys they become.
    int key;
    PaletteId palette;
    int button;
};

constexpr Shortcut kShortcuts[] = {
    {'9', PaletteId::Beaming, 3},
    {'S', PaletteId::Accidentals, 2},
    {WXK_NUMPAD_ADD, PaletteId::Accidentals, 2},
    {'F', PaletteId::Accidentals, 5},
    {WXK_NUMPAD_SUBTRACT, PaletteId::Accidentals, 5},
    {'N', PaletteId::Accidentals, 7},
    {WXK_NUMPAD_MULTIPLY, PaletteId::Accidentals, 7},
    {'X', PaletteId::Accidentals, 8},
    {'V', PaletteId::Accidentals, 9},
    {WXK_NUMPAD_DECIMAL, PaletteId::Augmentations, 1},
    {'=', PaletteId::Augmentations, 4},
    {'G', PaletteId::SmallNotes, 3},
};

/// The key of the main block that does the same.
int FromKeypad(int key, bool forRests)
{
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        return '0' + key - WXK_NUMPAD0;
    // The divide key depends on the mode: as '=' it presses Augmentations button 4, as 'G'
    // SmallNotes button 3.
    if (key == WXK_NUMPAD_DIVIDE)
        return forRests ? '=' : 'G';
    return key;
}

bool RunPaletteShortcut(int key, bool forRests)
{
    if (key >= '0' && key <= '8') {
        // 8 is the breve, or the rest of that length, which is the second of its palette.
        const int shorter = '8' - key;
        // Shorter values lie further along the palette, and rests start one button later. Key '4'
        // gives 4 steps, so button 5 of Notes or button 6 of Rests.
        PressPaletteButton(forRests ? PaletteId::Rests : PaletteId::Notes, shorter + (forRests ? 2 : 1));
        return true;
    }
    const auto found = std::ranges::find(kShortcuts, key, &Shortcut::key);
    if (found == std::end(kShortcuts))
        return false;
    PressPaletteButton(found->palette, found->button);
    return true;
}

}  // namespace

bool RunShortcut(int key, bool forRests)
{
    switch (key) {
    case WXK_LEFT: Performance().DecreaseRate(); return true;
    case WXK_UP: Performance().Standby(); return true;
    case WXK_RIGHT: Performance().IncreaseRate(); return true;
    case 'B': KeboMenu::ToggleAutoBeaming(); return true;
    }
    return RunPaletteShortcut(FromKeypad(key, forRests), forRests);
}

}  // namespace partora
