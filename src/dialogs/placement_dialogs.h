/// The modeless dialogs that move a symbol from where the layout puts it, in the current view, and choose its side.
#pragma once

namespace partora {

class DrawObject;
class IntEsteso;

void ShowEditMarkersDlg(DrawObject& symbol);
/// The left and right x offsets and the height of any spanner.
void OpenEditHorizontalsDlg(IntEsteso& spanner);
/// The four offsets and the line style of a bend or a hairpin.
void OpenEditIntervalsDlg(IntEsteso& spanner);
/// The dialog of slurs, tuplets, intervals or horizontals, whichever suits the spanner.
void ShowSpannerDlg(IntEsteso& spanner);

}  // namespace partora
