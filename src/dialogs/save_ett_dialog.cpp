#include "dialogs/save_ett_dialog.h"

#include "base/ui/dialog.h"

namespace partora {

std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference, std::string& name,
                                         const StoredPerformances& stored)
{
    Dialog dialog("ETTdialog", title);
    const TextField typed = dialog.Body().Text("textctrl3", {});
    const ListField existing = dialog.Body().List("listbox7", {}, {40, 7}, wxLB_SORT | wxLB_HSCROLL);
    for (const StoredPerformance& performance : stored) {
        if (performance.reference == reference)
            existing.Append(performance.file);
    }
    typed.Set(ProposeTableName(name, stored));
    existing.OnChange([&] { typed.Set(existing.GetSelectedText()); });
    dialog.AddOk("button5", [&] { return Passes(CheckTableName(typed.Get())); });
    dialog.AddCancel("button6");
    if (!dialog.Run())
        return std::nullopt;
    name = typed.Get();
    return WithTableExtension(name);
}

}  // namespace partora
