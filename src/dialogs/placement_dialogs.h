/// The modeless dialogs that move a symbol from where the layout puts it, in the current view, and choose its side.
#pragma once

namespace partora {

class DrawObject;
class IntEsteso;

void ShowEditMarkersDlg(DrawObject& symbol);
/// The dialog of slurs, tuplets, intervals or horizontals, whichever suits the spanner.
void ShowSpannerDlg(IntEsteso& spanner);

}  // namespace partora
