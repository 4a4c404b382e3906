#include "dialogs/save_ett_dialog.h"

#include "base/ui/dialog.h"

namespace partora {

std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference,
                                         const std::string& wanted, const StoredPerformances& stored)
{
    Dialog dialog("ETTdialog", title);
    const TextField name = dialog.Body().Text("textctrl3", {});
    const ListField existing = dialog.Body().List("listbox7", {}, {40, 7}, wxLB_SORT | wxLB_HSCROLL);
    for (const StoredPerformance& performance : stored) {
        if (performance.reference == reference)
            existing.Append(performance.file);
    }
    name.Set(ProposeTableName(wanted, stored));
    existing.OnChange([&] { name.Set(existing.GetSelectedText()); });
    dialog.AddOk("button5", [&] { return Passes(CheckTableName(name.Get())); });
    dialog.AddCancel("button6");
    return dialog.Run() ? std::optional(WithTableExtension(name.Get())) : std::nullopt;
}

}  // namespace partora
