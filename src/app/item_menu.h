/// The pop-up menus of the package tree.
#pragma once

#include "app/package_tree.h"

#include <wx/menu.h>

namespace partora {

/// What suits the selected nodes. Entries that change the package are greyed when it cannot be saved.
std::unique_ptr<wxMenu> BuildItemMenu(const Package& package, const std::vector<TreeNode>& selection);

}  // namespace partora
