/// The open symbol palettes, each in a small window that floats above the score frames.
#pragma once

#include "core/screen/menu.h"
#include "editor/commands/palettes.h"

#include <wx/minifram.h>

namespace partora {

class wxMEMenuFrame : public wxMiniFrame {
public:
    explicit wxMEMenuFrame(Menu& palette);

    wxWindow& GetCanvas() const { return *m_canvas; }
    /// Takes the palette's size, and has it drawn.
    void FitPalette(Menu& palette);

private:
    void OnMouse(const wxMouseEvent& event, MouseAction action);

    Canvas m_image{1, 1};
    wxWindow* m_canvas;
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

}  // namespace partora
