/// The open symbol palettes, each in a small window that floats above the score frames.
#pragma once

#include "core/screen/menu.h"
#include "editor/commands/palettes.h"

#include <wx/minifram.h>
#include <wx/scrolwin.h>

namespace partora {

/// What fills a palette's window: it shows the palette's image and hands the mouse to the open palettes. It can
/// also be made by its class name, with no window to serve, and then shows and does nothing.
class wxMEMenuCanvas : public wxScrolledWindow {
public:
    wxMEMenuCanvas() = default;
    wxMEMenuCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size);

    void OnPaint(wxPaintEvent& event);
    void OnDraw(wxDC& context) override;
    /// Left presses and releases go to the palette of this window; the palettes take no right button and no
    /// motion, which reach none of them.
    void OnMouseEvent(wxMouseEvent& event);

private:
    /// The image of the palette that this window shows, while that palette is open.
    Canvas* FindShownImage() const;

    wxDECLARE_DYNAMIC_CLASS(wxMEMenuCanvas);
};

class wxMEMenuFrame : public wxMiniFrame {
public:
    explicit wxMEMenuFrame(Menu& palette);

    wxMEMenuCanvas& GetCanvas() const { return *m_canvas; }
    Canvas& GetImage() { return m_image; }
    /// Takes the palette's size, and has it drawn.
    void FitPalette(Menu& palette);
    /// The user closes the window: the palette closes.
    void OnClose(wxCloseEvent& event);

private:
    PaletteId m_id;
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

}  // namespace partora
