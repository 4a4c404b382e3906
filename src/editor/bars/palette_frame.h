/// The open symbol palettes, each in a small window that floats above the score frames.
#pragma once

#include "base/ui/active_frame.h"
#include "core/screen/menu.h"
#include "editor/commands/palettes.h"

#include <wx/minifram.h>
#include <wx/scrolwin.h>

namespace partora {

/// What fills a palette's window: it shows the palette's image and hands the mouse to the open palettes. The
/// toolkit can also make one by its name, with no palette window to serve; it then shows and does nothing.
class wxMEMenuCanvas : public wxScrolledWindow {
public:
    wxMEMenuCanvas() = default;
    wxMEMenuCanvas(wxWindow& parent, const wxPoint& position, const wxSize& size);

    void OnPaint(wxPaintEvent& event);
    void OnDraw(wxDC& context) override;
    /// The left and right buttons go to the palette of this window, the pointer's motion to the open palettes;
    /// the middle button is not taken.
    void OnMouseEvent(wxMouseEvent& event);

private:
    /// The image of the palette that this window shows, while that palette is open.
    Canvas* FindShownImage() const;

    wxDECLARE_DYNAMIC_CLASS(wxMEMenuCanvas);
};

class wxMEMenuFrame : public wxMiniFrame, public ScreenWindow {
public:
    /// At the place asked for, which the window system may still change.
    wxMEMenuFrame(Menu& palette, wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);

    wxMEMenuCanvas& GetCanvas() const { return *m_canvas; }
    Canvas& GetImage() { return m_image; }
    Canvas& GetClientImage() override { return m_image; }
    GPoint GetScreenPos() const override;
    void SetCaption(std::string_view title) override;
    void CloseSelf() override { Close(); }
    /// Hides it and has the toolkit destroy it; once.
    void TakeDown();
    /// Takes the palette's size, and has it drawn.
    void FitPalette(Menu& palette);
    /// The user closes the window: the palette closes.
    void OnClose(wxCloseEvent& event);

private:
    PaletteId m_id;
    bool m_takenDown = false;
    Canvas m_image{1, 1};
    wxMEMenuCanvas* m_canvas;
};

/// Its window is made by `GNewDrawArea`; from then on the palette is in the list of open palettes.
class Palette : public Menu {
public:
    Palette(const PaletteInfo& info, bool horizontal);
    ~Palette() override;

    wxMEMenuFrame& GetFrame() const { return *m_frame; }
    /// Its window, which it takes down when it goes.
    void SetFrame(wxMEMenuFrame& frame) { m_frame = &frame; }
    /// Gives the buttons the faces and clicks that the input state now calls for.
    void Relabel();
    void StorePosition() const;

private:
    const PaletteInfo& m_info;
    Handle<wxMEMenuFrame> m_frame;
};

/// The open palettes, in their order in the screen-object list.
std::vector<Palette*> OpenPalettes();
/// The palette to which the event under way was handed, if it is one.
Palette* FindActivePalette();

/// Null when it is not open.
Palette* FindPalette(PaletteId id);

/// These keep the check marks of every Symbols menu in step. None minds a palette that is open, or closed, already.
void OpenPalette(PaletteId id);
void ClosePalette(PaletteId id);
void OpenAllPalettes();

void RelabelPalette(PaletteId id);
void StorePalettePositions();

/// A dialog that a palette's button opens belongs over that palette's window.
class PaletteDialogOwner : public DialogOwner {
public:
    wxWindow* Get() const override;
    /// The palette that the event under way was handed to, else the first open one, else the window in use.
    wxWindow* PaletteFrame() const override;
    /// The frame of the current view in place of a palette, else the window in use.
    wxWindow* WorkFrame() const override;
};

namespace KeboMenu {

/// Each opens its palette where the workspace remembers it, as `OpenPalette` does.
int CreateNotaMenu();
int CreateSmallNotesMenu();
int CreateBeamingMenu();
int CreateRestsMenu();
int CreateAccidentalsMenu();
int CreateAugmentationsMenu();
int CreateRepeatsMenu();
int CreateBarlinesMenu();
int CreateClefsMenu();
int CreateBracketsMenu();
int CreateHorizontalsMenu();
int CreateRefrainsMenu();
int CreateExpressionsMenu();
int CreateGenericExpMenu();
int CreateOrnamentsMenu();
int CreateFingeringMenu();
int CreateMutesMenu();
int CreateHarmonicsMenu();
int CreateBreathGlassMenu();
int CreateStringsMenu();
int CreatePedalsMenu();
int CreateViolinMenu();

/// Item 0 of every palette: " V" while its items stand side by side, " H" while they stand one below the other.
void SetOrientationItem(Palette& palette);
/// The click of item 0: turns the palette that the click came to, which keeps its place.
void COrizzontal();

}  // namespace KeboMenu

}  // namespace partora
