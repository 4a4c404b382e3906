/// The open symbol palettes, each in a small window that floats above the score frames.
#pragma once

#include "core/screen/menu.h"
#include "editor/commands/palettes.h"

#include <wx/minifram.h>
#include <wx/scrolwin.h>

namespace partora {

/// What fills a palette's window. The toolkit can also make one by its name.
class wxMEMenuCanvas : public wxScrolledWindow {
public:
    wxMEMenuCanvas() = default;
    explicit wxMEMenuCanvas(wxWindow& parent);

private:
    wxDECLARE_DYNAMIC_CLASS(wxMEMenuCanvas);
};

class wxMEMenuFrame : public wxMiniFrame {
public:
    explicit wxMEMenuFrame(Menu& palette);

    wxMEMenuCanvas& GetCanvas() const { return *m_canvas; }
    /// Takes the palette's size, and has it drawn.
    void FitPalette(Menu& palette);

private:
    void OnMouse(const wxMouseEvent& event, MouseAction action);

    Canvas m_image{1, 1};
    wxMEMenuCanvas* m_canvas;
};

class Palette : public Menu {
public:
    Palette(const PaletteInfo& info, bool horizontal);
    ~Palette() override;

    wxMEMenuFrame& GetFrame() const { return *m_frame; }
    /// Gives the buttons the faces and clicks that the input state now calls for.
    void Relabel();
    void StorePosition() const;

private:
    const PaletteInfo& m_info;
    wxMEMenuFrame* m_frame;
};

inline ScrList<Palette>& PaletteList()
{
    return Use<ScrList<Palette>>();
}

/// Null when it is not open.
Palette* FindPalette(PaletteId id);

/// These keep the check marks of every Symbols menu in step. None minds a palette that is open, or closed, already.
void OpenPalette(PaletteId id);
void ClosePalette(PaletteId id);
void OpenAllPalettes();
void ClosePalettes();

void RelabelPalette(PaletteId id);
void StorePalettePositions();

namespace KeboMenu {

/// Each opens its palette where the workspace remembers it, as `OpenPalette` does.
void CreateNotaMenu();
void CreateSmallNotesMenu();
void CreateBeamingMenu();
void CreateRestsMenu();
void CreateAccidentalsMenu();
void CreateAugmentationsMenu();
void CreateRepeatsMenu();
void CreateBarlinesMenu();
void CreateClefsMenu();
void CreateBracketsMenu();
void CreateHorizontalsMenu();
void CreateRefrainsMenu();
void CreateExpressionsMenu();
void CreateGenericExpMenu();
void CreateOrnamentsMenu();
void CreateFingeringMenu();
void CreateMutesMenu();
void CreateHarmonicsMenu();
void CreateBreathGlassMenu();
void CreateStringsMenu();
void CreatePedalsMenu();
void CreateViolinMenu();

/// Item 0 of every palette: " V" while its items stand side by side, " H" while they stand one below the other.
void SetOrientationItem(Palette& palette);
/// The click of item 0: turns the palette that the click came to, which keeps its place.
void COrizzontal();

}  // namespace KeboMenu

}  // namespace partora
