/*
 * Paints the editor's chord and turns presses on the painting into edits. Painting and hit testing
 * share one pass: the Draw methods add a Spot, with its area and action, for each part that
 * answers a click, and ClearDiagram empties that list at the start of every pass. OnPress repeats
 * the pass off screen, looks up the spot, closes open editors, runs the action or edits the board,
 * and ends in Edited, which repaints and tells the owner. Spots and Draw methods use drawing
 * coordinates, while child controls and mouse events use panel coordinates, and ToPanel links the
 * two.
 */
#include "fretmap/diagram_panel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace fretmap {

using namespace partora;

namespace {

constexpr const char* kChangeHint = "Click to change...";
constexpr const char* kBoardHint = "Left Click to set frets, Right to set \"barr\xE8\"";
constexpr int kNameTop = 8;
constexpr int kMarkBottom = 74;
constexpr int kFingerTop = 286;
constexpr int kNutHeight = 8;
constexpr int kBarreHeight = 8;
const wxSize kDot(22, 30);
/// The two arrows that move the position, one above the other.
const wxSize kArrows(16, 22);

wxFont Serif(int pixels)
{
    return wxFontInfo(wxSize(0, pixels)).Family(wxFONTFAMILY_ROMAN).FaceName("Times New Roman");
}

wxFont NameFont()
{
    return Serif(32);
}

wxFont LabelFont()
{
    return Serif(21);
}

wxFont MarkFont()
{
    return wxFontInfo(wxSize(0, 19)).Family(wxFONTFAMILY_SWISS).FaceName("Arial");
}

// Only a stored '9' is shown as something else, the T. FingClick also uses this text to find the
// row to select, so it has to agree with the rows there.
std::string FingerText(char finger)
{
    return std::string(1, finger == '9' ? 'T' : finger);
}

/// Answers where the text lies.
wxRect DrawCentred(wxDC& dc, const wxString& text, int x, int top)
{
    // The text is measured in the font that the DC has now, so callers set the font first.
    const int width = dc.GetTextExtent(text).x;
    dc.DrawText(text, x - width / 2, top);
    return {x - width / 2, top, width, dc.GetCharHeight()};
}

/// The area of a label that answers a click, which is at least as wide as a dot.
wxRect ClickArea(const wxRect& label)
{
    // A label 10 wide at x 100 gives an area 22 wide from x 94, about the same centre.
    const int reach = std::max(label.width, kDot.x);
    return {label.x + label.width / 2 - reach / 2, label.y, reach, label.height};
}

}  // namespace

DiagramPanel::DiagramPanel(wxWindow* parent, ChordEditor& editor, Action onEdit)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, {kDiagramWidth, kDiagramHeight},
              wxBORDER_THEME | wxFULL_REPAINT_ON_RESIZE, "Panel"),
      m_editor(editor), m_onEdit(std::move(onEdit))
{
    // With this style the system does not erase the background first, so ClearDiagram has to fill
    // the whole panel on each painting.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        DrawChord(dc);
    });
    // The second press of a quick pair arrives as a double click instead of a press. Without those
    // events, fast clicking on an arrow or a string would lose every other click.
    for (const auto& press : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                              wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK})
        Bind(press, [this](wxMouseEvent& event) { OnPress(event); });
    Bind(wxEVT_MOTION, &DiagramPanel::OnMotion, this);
}

wxPoint DiagramPanel::ToPanel(wxPoint point) const
{
    // The drawing is centred across the panel but stays at its top: a client width of 565 shifts
    // it by (565 - 465) / 2 = 50. Subtracting ToPanel({0, 0}) goes the other way.
    return point + wxPoint((GetClientSize().x - kDiagramWidth) / 2, 0);
}

void DiagramPanel::MeasureSpots()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, even while the panel has no size.
    wxBitmap canvas(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(canvas);
    DrawChord(dc);
}

void DiagramPanel::ClearDiagram(wxDC& dc)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // This ends the life of every Spot, so a pointer from SpotAt must not be used after a new
    // drawing.
    m_spots.clear();
}

void DiagramPanel::DrawChord(wxDC& dc)
{
    ClearDiagram(dc);
    if (!m_editor.Chord())
        return;

    const ChordShape& chord = m_editor.Chord()->Shape();
    // From here on the Draw methods work in drawing coordinates, whatever the panel's width.
    // Clearing came before the shift.
    dc.SetDeviceOrigin(ToPanel({0, 0}).x, 0);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetTextForeground(*wxBLACK);
    DrawBoard(dc, chord);
    DrawName(dc, chord);
    for (int string = 0; string < CountStrings(chord); ++string)
        DrawString(dc, chord, string);
    DrawPosition(dc, chord);
    DrawBarre(dc, chord);
}

void DiagramPanel::DrawBoard(wxDC& dc, const ChordShape& chord)
{
    // At the nut the nut itself is the top of the board.
    for (int row = chord.position > 0 ? 0 : 1; row <= kRows; ++row)
        dc.DrawLine(StringX(chord, 0), FretY(row), StringX(chord, CountStrings(chord) - 1), FretY(row));
    for (int string = 0; string < CountStrings(chord); ++string)
        dc.DrawLine(StringX(chord, string), FretY(0), StringX(chord, string), FretY(kRows));
}

void DiagramPanel::DrawName(wxDC& dc, const ChordShape& chord)
{
    dc.SetFont(NameFont());
    // The extra 32 pixels on either side keep a short or empty name easy to hit: even without text
    // the area is 22 + 64 = 86 wide.
    const wxRect area = ClickArea(DrawCentred(dc, ToWx(chord.name), kCentreX, kNameTop)).Inflate(kStringGap, 0);
    m_spots.push_back({area, "Click to modify...", [this] { NameClick(); }});
}

void DiagramPanel::DrawString(wxDC& dc, const ChordShape& chord, int string)
{
    const int x = StringX(chord, string);
    if (const std::optional<int> row = RowOf(chord, string)) {
        // The dot is centred in its row: in row 1, from y 84 to 124, it starts at 124 - (40 + 30)
        // / 2 = 89 and leaves 5 pixels above and below.
        dc.DrawEllipse({x - kDot.x / 2, FretY(*row) - (kRowHeight + kDot.y) / 2}, kDot);
        dc.SetFont(LabelFont());
        const wxRect label = DrawCentred(dc, ToWx(FingerText(chord.fingers[string])), x, kFingerTop);
        m_spots.push_back({ClickArea(label), kChangeHint, [this, string, label] { FingClick(string, label); }});
    } else {
        dc.SetFont(MarkFont());
        const wxRect label = DrawCentred(dc, chord.frets[string], x, kMarkBottom - dc.GetCharHeight());
        m_spots.push_back({ClickArea(label), kChangeHint, [this, string] { PlayClick(string); }});
    }
}

void DiagramPanel::DrawPosition(wxDC& dc, const ChordShape& chord)
{
    const int left = StringX(chord, 0);
    const int right = StringX(chord, CountStrings(chord) - 1);
    wxRect area(left + 1, kBoardTop - kNutHeight + 1, right - left + 1, kNutHeight);
    // The nut answers any button, the position label only a click.
    const bool atNut = chord.position == 0;
    if (atNut) {
        dc.DrawRectangle(area);
    } else {
        const wxString text = Format("%d fr", chord.position);
        dc.SetFont(LabelFont());
        area = wxRect(wxPoint(right + 35, kBoardTop + 2), dc.GetTextExtent(text));
        dc.DrawText(text, area.GetPosition());
    }
    m_spots.push_back({area, kChangeHint, [this, atNut] { atNut ? CapoClick() : TastoClick(); }, atNut});
    if (m_positionArrows) {
        // Under the right end of the nut, or left of the position's text, as they were when they opened.
        if (!m_arrowsCorner) {
            // The corner is worked out in the first drawing after the arrows open and then kept
            // until RemoveEditors resets it.
            m_arrowsCorner = atNut ? wxPoint(area.GetRight() + 1 - kArrows.x + 30, area.GetBottom() + 1)
                                   : wxPoint(area.x - kArrows.x - 5, area.y);
        }
        DrawPositionArrows(dc, *m_arrowsCorner);
    }
}

void DiagramPanel::DrawPositionArrows(wxDC& dc, wxPoint corner)
{
    const wxSize arrowSize(kArrows.x, kArrows.y / 2);
    // Up the neck's picture is towards the nut, so the upper arrow lowers the position.
    for (const int frets : {-1, 1}) {
        const wxRect area(corner + wxPoint(0, frets > 0 ? arrowSize.y : 0), arrowSize);
        const wxPoint centre = area.GetPosition() + arrowSize / 2;
        // The sign of the step flips the triangle: for -1 the base lies at y 3 and the tip at -3,
        // so it points up; for 1 it points down.
        const wxPoint arrow[] = {{-5, -3 * frets}, {5, -3 * frets}, {0, 3 * frets}};
        dc.DrawPolygon(std::size(arrow), arrow, centre.x, centre.y);
        // The corner travels with the action because OnPress calls RemoveEditors, which forgets
        // it, before the action runs.
        m_spots.push_back({area, kChangeHint, [this, frets, corner] { SpinClick(frets, corner); }});
    }
}

void DiagramPanel::DrawBarre(wxDC& dc, const ChordShape& chord)
{
    const std::optional<BarrePlace> place = PlaceBarre(chord);
    if (!place)
        return;
    const wxRect area(place->left, place->top, place->width, kBarreHeight);
    wxGraphicsPath arc = dc.GetGraphicsContext()->CreatePath();
    const double middle = area.x + area.width / 2.0;
    // Two curves between the same ends enclose a crescent. With the area's top at 74 the ends lie
    // at 81 and the control points at 66 and 74, so the curves peak at 73.5 and 77.5: 4 pixels
    // thick in the middle, tapering to points.
    arc.MoveToPoint(area.x, area.GetBottom());
    arc.AddQuadCurveToPoint(middle, area.y - kBarreHeight, area.x + area.width, area.GetBottom());
    arc.AddQuadCurveToPoint(middle, area.y, area.x, area.GetBottom());
    dc.GetGraphicsContext()->DrawPath(arc);
    m_spots.push_back({area, "Click to erase", [this] { BarreClick(); }, true});
}

const DiagramPanel::Spot* DiagramPanel::SpotAt(wxPoint point) const
{
    // The search runs backwards so that, where areas overlap, the part drawn last and seen on top
    // gets the press.
    const auto found =
        std::find_if(m_spots.rbegin(), m_spots.rend(), [&](const Spot& spot) { return spot.area.Contains(point); });
    return found == m_spots.rend() ? nullptr : &*found;
}

void DiagramPanel::OnPress(const wxMouseEvent& event)
{
    // The spots must be those of the present chord at the panel's present size, whether or not the window
    // system has asked for a painting since either changed.
    MeasureSpots();
    if (!m_editor.Chord())
        return;
    const wxPoint point = event.GetPosition() - ToPanel({0, 0});
    const Spot* spot = SpotAt(point);
    // A right or middle press on a label is dropped here, before anything is closed, so an open
    // editor survives it.
    if (spot && !spot->anyButton && event.GetButton() != wxMOUSE_BTN_LEFT)
        return;
    // Open editors close before the action runs, because the action may open a new one that would
    // otherwise be closed at once.
    RemoveEditors();
    if (spot)
        Action(spot->click)();
    else
        ScrClick(point, event.GetButton());
    Edited();
}

void DiagramPanel::ScrClick(wxPoint point, int button)
{
    // Only the left and the right button edit the board; any press has closed the editors.
    if (const std::optional<Stop> stop = StopAt(m_editor.Chord()->Shape(), point.x, point.y)) {
        if (button == wxMOUSE_BTN_RIGHT)
            m_editor.BarreAt(*stop);
        else if (button == wxMOUSE_BTN_LEFT)
            m_editor.ToggleStop(*stop);
    }
}

void DiagramPanel::BarreClick()
{
    m_editor.RemoveBarre();
}

void DiagramPanel::PlayClick(int string)
{
    m_editor.ToggleMuted(string);
}

void DiagramPanel::CapoClick()
{
    // The arrows are painted rather than being controls, so a flag is enough; the repaint from
    // Edited shows them.
    m_positionArrows = true;
    m_editor.Touch();
}

void DiagramPanel::TastoClick()
{
    CapoClick();
}

void DiagramPanel::SpinClick(int frets, wxPoint arrowsCorner)
{
    // RemoveEditors has just hidden the arrows. Setting both members again keeps them open under
    // the pointer for the next click.
    m_positionArrows = true;
    m_arrowsCorner = arrowsCorner;
    m_editor.ShiftPosition(frets);
}

void DiagramPanel::OnMotion(wxMouseEvent& event)
{
    const Spot* spot = SpotAt(event.GetPosition() - ToPanel({0, 0}));
    const wxString hint = spot ? spot->hint : ToWx(m_editor.Chord() ? kBoardHint : "");
    // The tooltip and cursor are touched only when the hint changes, not on every mouse movement.
    // The spots are those of the last drawing; nothing is measured here.
    if (hint != GetToolTipText()) {
        SetToolTip(hint);
        SetCursor(spot ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
}

void DiagramPanel::NameClick()
{
    auto* box = new wxTextCtrl(this, wxID_ANY, ToWx(m_editor.Chord()->GetName()), wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE, wxDefaultValidator, "EdName");
    box->SetFont(NameFont());
    // The box is placed by the width of its text, so its font must be set already.
    PlaceOverName(*box);
    box->SetFocus();
    box->SelectAll();
    TextField(box).OnChange([this, box] { NameChange(*box); });
    m_inPlaceEditor = box;
}

void DiagramPanel::NameChange(wxTextCtrl& box)
{
    // Each keystroke goes straight into the chord, so closing the box needs no final step to save
    // the name.
    m_editor.SetName(FromWx(box.GetValue()));
    Edited();
    PlaceOverName(box);
}

void DiagramPanel::PlaceOverName(wxTextCtrl& box)
{
    constexpr int kInset = 10;
    // The left edge follows the centred name: text 100 wide starts at 232 - 50 = 182 in the
    // drawing, and moves left as the name grows.
    const int left = ToPanel({kCentreX - box.GetTextExtent(box.GetValue()).x / 2, 0}).x;
    box.SetSize(left, kNameTop / 2, GetClientSize().x - kInset - left, box.GetCharHeight() + kNameTop);
}

void DiagramPanel::FingClick(int string, const wxRect& label)
{
    constexpr int kWidth = 40;
    const Items fingers = {"1", "2", "3", "4", "T"};
    const ListField list(new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, ToWxArray(fingers), 0,
                                       wxDefaultValidator, Format("EdF%d", string + 1)));
    list->SetFont(LabelFont());
    const wxPoint corner = ToPanel(label.GetPosition());
    // The list is two label heights tall, so its five rows have to scroll.
    list->SetSize(corner.x, corner.y, kWidth, 2 * label.height);
    // Taking the focus selects the first row, so the finger is chosen after it.
    list->SetFocus();
    list.Select(FingerText(m_editor.Chord()->GetFinger(string)));
    list.OnChange([this, list, string] { ListClick(list, string); });
    m_editor.Touch();
    m_inPlaceEditor = &*list;
}

void DiagramPanel::ListClick(const ListField& list, int string)
{
    if (list.Get() >= 0)
        m_editor.SetFinger(string, list.GetSelectedText().front());
    Edited();
}

void DiagramPanel::RemoveEditors()
{
    if (m_inPlaceEditor)
        std::exchange(m_inPlaceEditor, nullptr)->Destroy();
    m_positionArrows = false;
    m_arrowsCorner.reset();
    Refresh();
}

void DiagramPanel::Edited()
{
    Refresh();
    m_onEdit();
}

}  // namespace fretmap
