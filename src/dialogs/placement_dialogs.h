/// The modeless dialogs that move a symbol from where the layout puts it, in the current view, and choose its side.
#pragma once

namespace partora {

class DrawObject;
class IntEsteso;

/// Each edits the layout slot that the two flags name: the full score or a part, the print or the computer view.
/// Each answers true when the dialog is shown.

/// The side can be chosen unless `sideDisabled`; a symbol whose class has no side keeps its own whatever is chosen.
bool ShowEditMarkersDlg(DrawObject& symbol, bool fullScore, bool printView, bool sideDisabled);
/// The left and right x offsets and the height of any spanner.
bool OpenEditHorizontalsDlg(IntEsteso& spanner, bool fullScore, bool printView, bool sideDisabled);
/// The four offsets and the line style of a bend or a hairpin.
bool OpenEditIntervalsDlg(IntEsteso& spanner, bool fullScore, bool printView);
/// The dialog of slurs, tuplets, intervals or horizontals, whichever suits the spanner.
void ShowSpannerDlg(IntEsteso& spanner);

namespace KeboMenu {

/// The slur dialog for a slur or a tie, in the current view's layout slot, beside the score: 1 when it cannot be
/// made, else whether it is shown.
int EditSlur(IntEsteso& slur);

}  // namespace KeboMenu
/// For a tuplet bracket, or without `tuplet` a refrain change.
bool ShowEditTupletDlg(IntEsteso& spanner, bool fullScore, bool printView, bool tuplet);

}  // namespace partora
