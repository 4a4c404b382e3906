/// The dialogs about the layers of a part. Users count layers from 1, the answers from 0.
#pragma once

#include "base/ui/dialog.h"

#include <optional>
#include <vector>

namespace partora {

class Spartito;

/// Two layers of a part: the one whose content moves, and the one that receives it.
class MoveLayerDlg : public Dialog {
public:
    explicit MoveLayerDlg(int layers);

    std::pair<int, int> GetLayers() const { return {m_first.Get(), m_second.Get()}; }

private:
    ComboField m_first;
    ComboField m_second;
};

/// The layer to move, and where to.
std::optional<std::pair<int, int>> RunMoveLayerDlg(int layers);
/// Those to split off into a new part; empty when cancelled.
std::vector<int> ChooseLayers(int layers);
/// Modeless: shows chosen layers in colours of their own. 1 when it is shown.
int RunViewLayerDlg(Spartito& part);

}  // namespace partora
