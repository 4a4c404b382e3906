#include "editor/bars/palette_frame.h"

#include "base/ui/wx_text.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "editor/views/canvas_painting.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <new>
#include <utility>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

namespace partora {
namespace {

constexpr int kCanvasId = 100;
constexpr int kRoom = 10;  ///< around the palette in its window

/// The lowest place over the current score, from the left, that no other palette covers: the music is at the top.
wxPoint FindFreePlace(const wxWindow& newcomer)
{
    const wxWindow& score = Views().GetCurrentFrame()->GetCanvas();
    const wxRect room = score.GetScreenRect().Intersect(wxDisplay(&score).GetClientArea());
    const wxSize size = newcomer.GetSize();
    for (int y = room.GetBottom() - size.y; y >= room.y; y -= size.y) {
        wxRect place({room.x, y}, size);
        const auto covers = [&](const Palette* other) {
            return &other->GetFrame() != &newcomer && other->GetFrame().GetRect().Intersects(place);
        };
        const std::vector<Palette*> palettes = OpenPalettes();
        while (place.GetRight() <= room.GetRight()) {
            const auto other = std::ranges::find_if(palettes, covers);
            if (other == palettes.end())
                return place.GetPosition();
            place.x = (*other)->GetFrame().GetRect().GetRight() + 1;
        }
    }
    return room.GetPosition();
}

/// The screen's button bits of a mouse event; none for the pointer's motion.
int MouseBitsOf(wxEventType type)
{
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK)
        return MouseBits::kLeftDown;
    if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK)
        return MouseBits::kRightDown;
    if (type == wxEVT_LEFT_UP)
        return MouseBits::kLeftUp;
    return type == wxEVT_RIGHT_UP ? MouseBits::kRightUp : 0;
}

void SetStayOnTop(wxTopLevelWindow& window, bool above)
{
    const long style = window.GetWindowStyleFlag();
    window.SetWindowStyleFlag(above ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

/// The palettes stay above the score frames, but no dialog may open hidden below them. A dialog that stays open
/// beside the score, such as the list of changes, joins them above the score frames; while a question waits for its
/// answer, all of them take the place of ordinary windows.
class PalettesMakeWayForDialogs : public wxModalDialogHook, public wxEventFilter {
public:
    PalettesMakeWayForDialogs()
    {
        wxModalDialogHook::Register();
        wxEvtHandler::AddFilter(this);
    }
    ~PalettesMakeWayForDialogs() override { wxEvtHandler::RemoveFilter(this); }

private:
    int Enter(wxDialog*) override
    {
        if (m_asking++ == 0)
            StayOnTop(false);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (m_asking > 0 && --m_asking == 0)
            StayOnTop(true);
    }

    int FilterEvent(wxEvent& event) override
    {
        // What shows while a question is up is that question.
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() && m_asking == 0 &&
            !OpenPalettes().empty()) {
            if (auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject()); dialog && !dialog->IsModal()) {
                std::erase_if(m_beside, [dialog](const wxWeakRef<wxDialog>& open) { return !open || open == dialog; });
                m_beside.emplace_back(dialog);
                SetStayOnTop(*dialog, true);
            }
        }
        return Event_Skip;
    }

    void StayOnTop(bool above)
    {
        for (const Palette* palette : OpenPalettes())
            SetStayOnTop(palette->GetFrame(), above);
        for (const wxWeakRef<wxDialog>& dialog : m_beside) {
            if (dialog)
                SetStayOnTop(*dialog, above);
        }
    }

    int m_asking = 0;
    std::vector<wxWeakRef<wxDialog>> m_beside;
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxMEMenuCanvas, wxScrolledWindow);

wxMEMenuCanvas::wxMEMenuCanvas(wxWindow& parent, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(&parent, kCanvasId, position, size, wxBORDER_SUNKEN, "panel")
{
    SetBackgroundColour(*wxLIGHT_GREY);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxMEMenuCanvas::OnPaint, this);
    // Keys pressed here go nowhere.
    Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    for (const auto* type : {&wxEVT_LEFT_DOWN, &wxEVT_LEFT_DCLICK, &wxEVT_LEFT_UP, &wxEVT_RIGHT_DOWN,
                             &wxEVT_RIGHT_DCLICK, &wxEVT_RIGHT_UP, &wxEVT_MOTION})
        Bind(*type, &wxMEMenuCanvas::OnMouseEvent, this);
}

Canvas* wxMEMenuCanvas::FindShownImage() const
{
    auto* frame = dynamic_cast<wxMEMenuFrame*>(GetParent());
    return frame && ScreenObjectList().FindByWindow(frame) ? &frame->GetImage() : nullptr;
}

void wxMEMenuCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC context(this);
    OnDraw(context);
}

void wxMEMenuCanvas::OnDraw(wxDC& context)
{
    // Palettes keep their places in view slot 0; the score views select themselves again before they draw.
    CurView().CurViewIndex = 0;
    // A window whose palette has gone, as while it is taken down, shows nothing.
    if (Canvas* image = FindShownImage())
        PaintCanvas(context, *image, GetBackgroundColour());
}

void wxMEMenuCanvas::OnMouseEvent(wxMouseEvent& event)
{
    const int buttons = MouseBitsOf(event.GetEventType());
    Canvas* image = FindShownImage();
    wxVORozodFrame* score = Views().GetCurrentFrame();
    if (!image || !score)
        return;
    score->GetCanvas().RunForUser([&] {
        CurView().CurViewIndex = 0;
        // The position is in this window's axis, so what follows the pointer waits, hidden, while it is here. The
        // score's window is current again afterwards.
        Screen().GSelectWindow(image);
        Screen().SetMousePos({event.GetX(), event.GetY()});
        if (buttons != 0)
            Screen().SetMouseButtons(buttons);
        const ScrEvent dispatched = ScreenObjectList().DispatchEvent();
        Screen().GSelectCurrentWindow();
        if (dispatched.answer == ScrEvent::kCloseWindow)
            Screen().GCloseWindow(&score->GetCanvas().GetImage());
    });
}

wxMEMenuFrame::wxMEMenuFrame(Menu& palette, wxWindow* parent, const wxString& title, const wxPoint& position,
                             const wxSize& size)
    : wxMiniFrame(parent, wxID_ANY, title, position, size,
                  wxSTAY_ON_TOP | wxSYSTEM_MENU | wxTINY_CAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR |
                      wxCAPTION | wxCLOSE_BOX,
                  "frame"),
      m_id(static_cast<PaletteId>(palette.GetId())), m_canvas(new wxMEMenuCanvas(*this, {0, 0}, size))
{
    m_image.SetChangeHandler([this] { m_canvas->Refresh(false); });
    Bind(wxEVT_CLOSE_WINDOW, &wxMEMenuFrame::OnClose, this);
}

void wxMEMenuFrame::OnClose(wxCloseEvent&)
{
    ClosePalette(m_id);
}

GPoint wxMEMenuFrame::GetScreenPos() const
{
    // The toolkit keeps the place that the window system reported last, which on a busy display can be one from
    // before the window manager placed the window; the window system itself knows where the window is.
    if (GdkWindow* shown = IsShown() ? gtk_widget_get_window(GetHandle()) : nullptr) {
        GPoint place;
        gdk_window_get_root_origin(shown, &place.x, &place.y);
        return place;
    }
    const wxPoint place = GetPosition();
    return {place.x, place.y};
}

void wxMEMenuFrame::TakeDown()
{
    if (std::exchange(m_takenDown, true))
        return;
    Hide();
    Destroy();
}

void wxMEMenuFrame::SetCaption(std::string_view title)
{
    SetTitle(ToWx(title));
}

void wxMEMenuFrame::FitPalette(Menu& palette)
{
    // The margin that a canvas keeps below the score lies outside this window.
    m_image.Resize(palette.GetWidth() + 1, palette.GetHeight() + Canvas::kMargin);
    const wxSize size = ClientToWindowSize({palette.GetWidth() + kRoom, palette.GetHeight() + kRoom});
    SetSizeHints(size, size);
    SetSize(size);

    // The caption shows what of the title its width holds; the title itself stays whole.
    SetTitle(ToWx(palette.GetTitle()));
    palette.Draw();
}

Palette::Palette(const PaletteInfo& info, bool horizontal)
    : Menu(info.title, static_cast<int>(info.id), 0, horizontal), m_info(info)
{
    Relabel();
}

Palette::~Palette()
{
    if (m_info.onClose)
        m_info.onClose();
    if (m_frame)
        m_frame->TakeDown();
}

void Palette::Relabel()
{
    const std::vector<PaletteItem> items = m_info.items();
    Init(static_cast<int>(items.size()) + 1);
    constexpr int kSide = Button::kSide;
    KeboMenu::SetOrientationItem(*this);
    int index = 1;
    for (const PaletteItem& item : items) {
        if (const auto* label = std::get_if<ButtonLabel>(&item.face))
            SetTextItem(index++, label->text, label->font, item.click, item.group, false, kPaletteButtonColor, kSide,
                        kSide);
        else
            SetDrawItem(index++, std::get<Button::DrawFace>(item.face), item.click, item.group, false,
                        kPaletteButtonColor, kSide, kSide);
    }
    ComputeSize();
    if (m_frame)
        m_frame->FitPalette(*this);
}

void Palette::StorePosition() const
{
    const GPoint place = GetWindowPos();
    Use<WorkSpace>().SetMenuPosition(GetId(), {place.x, place.y, IsHorizontal()});
}

wxMEMenuFrame& ViewManager::OpenPaletteFrame(Palette& palette, GPoint at) const
{
    static PalettesMakeWayForDialogs yielding;
    const bool placeGiven = at.x >= 0 && at.y >= 0;
    auto* frame = new wxMEMenuFrame(palette, nullptr, ToWx(palette.GetTitle()),
                                    placeGiven ? wxPoint(at.x, at.y) : wxDefaultPosition,
                                    {palette.GetWidth() + kRoom, palette.GetHeight() + kRoom});
    palette.SetFrame(*frame);
    // The palette's room is inside the window's borders and caption.
    frame->FitPalette(palette);
    const wxPoint place = placeGiven ? wxPoint(at.x, at.y) : FindFreePlace(*frame);
    frame->Move(place);
    frame->ShowWithoutActivating();
    // A window manager may put a window that it maps where its own rule says, and the next palette would then go
    // where this one was meant to be.
    frame->Move(place);
    return *frame;
}

std::vector<Palette*> OpenPalettes()
{
    std::vector<Palette*> palettes;
    for (ScrObject& object : ScreenObjectList()) {
        if (auto* palette = dynamic_cast<Palette*>(&object))
            palettes.push_back(palette);
    }
    return palettes;
}

Palette* FindActivePalette()
{
    return dynamic_cast<Palette*>(ScreenObjectList().FindActive());
}

Palette* FindPalette(PaletteId id)
{
    return dynamic_cast<Palette*>(ScreenObjectList().FindById(static_cast<int>(id)));
}

void OpenPalette(PaletteId id)
{
    if (FindPalette(id))
        return;
    const wxSize screen = wxGetDisplaySize();
    const MenuPosition stored =
        Use<WorkSpace>().GetMenuPosition(static_cast<int>(id), screen.x, screen.y).value_or(MenuPosition{});
    const PaletteInfo& info = GetPalette(id);
    std::unique_ptr<Palette> palette;
    try {
        palette = std::make_unique<Palette>(info, stored.horizontal);
    } catch (const std::bad_alloc&) {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "KeboMenu", info.builder);
        Views().CheckMenuItemAll(static_cast<int>(id), false);
        return;
    }
    if (!palette->GNewDrawArea(stored.x, stored.y))
        return;
    palette->Draw();
    ScreenObjectList().InsertEnd(std::move(palette));
    Views().CheckMenuItemAll(static_cast<int>(id), true);
}

void ClosePalette(PaletteId id)
{
    if (Palette* palette = FindPalette(id))
        palette->Close();
    Views().CheckMenuItemAll(static_cast<int>(id), false);
}

void OpenAllPalettes()
{
    for (const PaletteInfo& info : GetPalettes())
        OpenPalette(info.id);
}

void RelabelPalette(PaletteId id)
{
    if (Palette* palette = FindPalette(id))
        palette->Relabel();
}

void StorePalettePositions()
{
    for (const Palette* palette : OpenPalettes())
        palette->StorePosition();
}

wxWindow* PaletteDialogOwner::Get() const
{
    if (const Palette* palette = FindActivePalette())
        return &palette->GetFrame();
    // A palette keeps the keys after its click, yet the window that the user works in is still the score.
    wxWindow* owner = DialogOwner::Get();
    wxVORozodFrame* score = Views().GetCurrentFrame();
    return dynamic_cast<wxMEMenuFrame*>(owner) && score ? score : owner;
}

wxWindow* PaletteDialogOwner::PaletteFrame() const
{
    if (const Palette* palette = FindActivePalette())
        return &palette->GetFrame();
    const std::vector<Palette*> open = OpenPalettes();
    return open.empty() ? DialogOwner::Get() : &open.front()->GetFrame();
}

wxWindow* PaletteDialogOwner::WorkFrame() const
{
    // What a palette's button asks concerns the score of the current view.
    wxWindow* owner = Get();
    wxVORozodFrame* score = Views().GetCurrentFrame();
    return dynamic_cast<wxMEMenuFrame*>(owner) && score ? score : owner;
}

namespace KeboMenu {

int CreateNotaMenu()
{
    OpenPalette(PaletteId::Notes);
    return 1;
}
int CreateSmallNotesMenu()
{
    OpenPalette(PaletteId::SmallNotes);
    return 1;
}
int CreateBeamingMenu()
{
    OpenPalette(PaletteId::Beaming);
    return 1;
}
int CreateRestsMenu()
{
    OpenPalette(PaletteId::Rests);
    return 1;
}
int CreateAccidentalsMenu()
{
    OpenPalette(PaletteId::Accidentals);
    return 1;
}
int CreateAugmentationsMenu()
{
    OpenPalette(PaletteId::Augmentations);
    return 1;
}
int CreateRepeatsMenu()
{
    OpenPalette(PaletteId::Repeats);
    return 1;
}
int CreateBarlinesMenu()
{
    OpenPalette(PaletteId::Barlines);
    return 1;
}
int CreateClefsMenu()
{
    OpenPalette(PaletteId::Clefs);
    return 1;
}
int CreateBracketsMenu()
{
    OpenPalette(PaletteId::Brackets);
    return 1;
}
int CreateHorizontalsMenu()
{
    OpenPalette(PaletteId::Horizontals);
    return 1;
}
int CreateRefrainsMenu()
{
    OpenPalette(PaletteId::Refrains);
    return 1;
}
int CreateExpressionsMenu()
{
    OpenPalette(PaletteId::Expressions);
    return 1;
}
int CreateGenericExpMenu()
{
    OpenPalette(PaletteId::GenericSymbols);
    return 1;
}
int CreateOrnamentsMenu()
{
    OpenPalette(PaletteId::Ornaments);
    return 1;
}
int CreateFingeringMenu()
{
    OpenPalette(PaletteId::Fingering);
    return 1;
}
int CreateMutesMenu()
{
    OpenPalette(PaletteId::Mutes);
    return 1;
}
int CreateHarmonicsMenu()
{
    OpenPalette(PaletteId::Harmonics);
    return 1;
}
int CreateBreathGlassMenu()
{
    OpenPalette(PaletteId::BreathGlass);
    return 1;
}
int CreateStringsMenu()
{
    OpenPalette(PaletteId::Strings);
    return 1;
}
int CreatePedalsMenu()
{
    OpenPalette(PaletteId::Pedals);
    return 1;
}
int CreateViolinMenu()
{
    OpenPalette(PaletteId::Violin);
    return 1;
}

void SetOrientationItem(Palette& palette)
{
    // A narrow handle across the palette: upright beside a row of buttons, flat above a column.
    constexpr int kLength = Button::kSide;
    constexpr int kThickness = 12;
    const bool row = palette.IsHorizontal();
    palette.SetTextItem(0, row ? " V" : " H", FontSlot::Text, COrizzontal, 0, false, kPaletteButtonColor,
                        row ? kThickness : kLength, row ? kLength : kThickness);
}

void COrizzontal()
{
    Palette* palette = FindActivePalette();
    if (!palette) {
        ReportError(ErrorArea::Musical, "EC_LISTA_ELEMENTO_NON_PRESENTE", "KeboMenu", "COrizzontal()");
        return;
    }
    palette->SetHorizontal(!palette->IsHorizontal());
    palette->Relabel();
}

}  // namespace KeboMenu
}  // namespace partora
