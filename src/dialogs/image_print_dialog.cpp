#include "dialogs/image_print_dialog.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"

namespace partora {

std::optional<PagesToPrint> RunImgScorePrintDlg()
{
    Dialog dialog("imgscoreprintdlg", "Print");
    Form box = dialog.Body().Box("Print Pages");
    const OptionField all = box.Option("all", "All");
    const OptionField current = box.Option("current", "Current");
    Form range = box.Row();
    const OptionField selected = range.Option("selected", "Selected");
    const TextField from = range.Text("from", "From", 4);
    const TextField to = range.Text("to", "To", 4);

    const auto enableRange = [&] {
        from->Enable(selected.Get());
        to->Enable(selected.Get());
    };
    for (const OptionField& option : {all, current, selected})
        option.OnTick(enableRange);
    enableRange();
    dialog.AddOk("button14", [&] { return !selected.Get() || Passes(CheckPageRange(from.Get(), to.Get())); });
    dialog.AddCancel("button15");

    if (!dialog.Run())
        return std::nullopt;
    if (selected.Get())
        return PagesToPrint{PrintKind::Selected, from.GetInt(), to.GetInt()};
    return PagesToPrint{current.Get() ? PrintKind::Current : PrintKind::All};
}

}  // namespace partora
