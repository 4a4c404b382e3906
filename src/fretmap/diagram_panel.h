/// The drawn chord, which is edited by clicking its parts.
#pragma once

#include "base/ui/fields.h"
#include "fretmap/chord_editor.h"

#include <wx/textctrl.h>

namespace fretmap {

class DiagramPanel : public wxPanel {
public:
    DiagramPanel(wxWindow* parent, ChordEditor& editor, partora::Action onEdit);

    /// Closes the in-place editors of the name, a finger and the position.
    void RemoveEditors();
    /// Where a point of the drawing lies in the panel.
    wxPoint ToPanel(wxPoint point) const;

private:
    /// A part of the drawing that answers a click.
    struct Spot {
        wxRect area;
        wxString hint;
        partora::Action click;
        /// Parts of the drawing answer any button; the labels on it only the left one.
        bool anyButton = false;
    };

    void DrawChord(wxDC& dc);
    /// Draws the chord out of sight to find the parts that answer a click.
    void MeasureSpots();
    void ClearDiagram(wxDC& dc);
    void DrawBoard(wxDC& dc, const ChordShape& chord);
    void DrawName(wxDC& dc, const ChordShape& chord);
    void DrawString(wxDC& dc, const ChordShape& chord, int string);
    void DrawPosition(wxDC& dc, const ChordShape& chord);
    void DrawPositionArrows(wxDC& dc, wxPoint corner);
    void DrawBarre(wxDC& dc, const ChordShape& chord);

    const Spot* SpotAt(wxPoint point) const;
    void OnPress(const wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    /// A press on the board, away from the labels.
    void ScrClick(wxPoint point, int button);
    void BarreClick();
    /// Mutes an open string or opens a muted one.
    void PlayClick(int string);
    /// The nut and the position's text show the arrows that move the position.
    void CapoClick();
    void TastoClick();
    /// The arrows stay where they are.
    void SpinClick(int frets, wxPoint arrowsCorner);
    void NameClick();
    void NameChange(wxTextCtrl& box);
    /// The name's editor starts where the name does and reaches to near the panel's right edge.
    void PlaceOverName(wxTextCtrl& box);
    void FingClick(int string, const wxRect& label);
    void ListClick(const partora::ListField& list, int string);
    void Edited();

    ChordEditor& m_editor;
    partora::Action m_onEdit;
    std::vector<Spot> m_spots;  ///< Of the last drawing, topmost last.
    wxWindow* m_inPlaceEditor = nullptr;
    bool m_positionArrows = false;
    /// Where the arrows opened; they stay there while the position that they change moves the nut or the text.
    std::optional<wxPoint> m_arrowsCorner;
};

}  // namespace fretmap
