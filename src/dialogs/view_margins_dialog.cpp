/*
 * Shows one number field for each margin and for the staff distance, and copies them back after
 * OK. One table drives both directions, so a new value needs only a new row.
 */
#include "dialogs/view_margins_dialog.h"

#include "base/prompts.h"

namespace partora {
namespace {

struct Row {
    const char* name;
    const char* labelName;
    const char* label;
    // A pointer to the member lets the same row serve for reading the block and for writing it.
    int PageBlock::*value;
};

constexpr Row kRows[] = {
    {"textctrl90", "statictext89", "Top Margin: ", &PageBlock::topMargin},
    {"textctrl93", "statictext91", "Bottom Margin", &PageBlock::bottomMargin},
    {"textctrl94", "statictext92", "Left Margin", &PageBlock::leftMargin},
    {"textctrl2", "statictext3", "Right Margin", &PageBlock::rightMargin},
    {"textctrl1", "statictext2", "Staff Distance", &PageBlock::staffDistance},
};

/// Far beyond any screen; it keeps the layout's sums in range.
constexpr int kWidestMargin = 9999;

}  // namespace

Dcwparameters::Dcwparameters(const PageBlock& block) : Dialog("cwparameters", "Computer View Parameters")
{
    // The fields are added in table order, and Store depends on field i belonging to row i.
    for (const Row& row : kRows)
        m_fields.emplace_back(Body().Text(row.name, {row.label, row.labelName})).SetInt(block.*row.value);
    SetUnloadedBoxOwner(BoxOwner::PaletteFrame);
    AddOk({"button95", 8895});
    AddCancel({"button96", 8896});
    AddExtra({"button97", 8897}, "Help", [] { MessageBoxAlone("Set the margins in the Computer View \n", "Help"); });
}

void Dcwparameters::Store(PageBlock& block) const
{
    // Values are cut to the range from -9999 to 9999, so a typed 12000 is stored as 9999.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        block.*kRows[i].value = std::clamp(m_fields[i].GetInt(), -kWidestMargin, kWidestMargin);
}

bool RunCwParamsDlg(PageBlock& block)
{
    Dcwparameters dialog(block);
    if (!dialog.Run())
        return false;
    dialog.Store(block);
    return true;
}

}  // namespace partora
