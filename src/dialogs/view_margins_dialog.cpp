#include "dialogs/view_margins_dialog.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"

namespace partora {
namespace {

struct Row {
    const char* name;
    const char* label;
    int PageBlock::*value;
};

constexpr Row kRows[] = {
    {"textctrl90", "Top Margin: ", &PageBlock::topMargin},
    {"textctrl93", "Bottom Margin", &PageBlock::bottomMargin},
    {"textctrl94", "Left Margin", &PageBlock::leftMargin},
    {"textctrl2", "Right Margin", &PageBlock::rightMargin},
    {"textctrl1", "Staff Distance", &PageBlock::staffDistance},
};

/// Far beyond any screen; it keeps the layout's sums in range.
constexpr int kWidestMargin = 9999;

}  // namespace

bool RunCwParamsDlg(PageBlock& block)
{
    Dialog dialog("cwparameters", "Computer View Parameters");
    std::vector<TextField> fields;
    for (const Row& row : kRows)
        fields.emplace_back(dialog.Body().Text(row.name, row.label)).SetInt(block.*row.value);
    dialog.AddOk({"button95", 8895});
    dialog.AddCancel({"button96", 8896});
    dialog.AddExtra({"button97", 8897}, "Help",
                    [] { InfoBoxTitled("Set the margins in the Computer View \n", "Help"); });
    if (!dialog.Run())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        block.*kRows[i].value = std::clamp(fields[i].GetInt(), -kWidestMargin, kWidestMargin);
    return true;
}

}  // namespace partora
