#include "dialogs/part_choice_dialog.h"

#include "base/ui/dialog.h"
#include "core/score/score_content.h"
#include "dialogs/edits/entries.h"
#include "dialogs/edits/open_score.h"

namespace partora {

std::vector<int> ChooseParts(int most, const std::string& title)
{
    Dialog dialog("MChoiceDlg", title);
    const ListField list = dialog.Body().List("partlist", {}, {40, 8}, wxLB_MULTIPLE);
    std::vector<int> indexes;
    for (const Spartito& part : CurScore().parts) {
        if (part.GetNumPentagrammi() == 1) {
            list.Append(GetPartLabel(part));
            indexes.push_back(CurScore().parts.IndexOf(&part));
        }
    }

    std::vector<int> rows;
    list.OnChange([&] {
        if (std::ssize(list.GetAll()) > most) {
            list->DeselectAll();
            std::ranges::for_each(rows, [&](int row) { list.Set(row); });
        }
        rows = list.GetAll();
    });
    dialog.AddOk({"buttonok", 10700});
    dialog.AddCancel({"buttoncancel", 10701});
    // The choice is judged once the dialog has closed.
    if (!dialog.Run() || !(rows.size() >= 2 || Passes(Complaint{"Invalid choice", "Error"})))
        return {};
    std::ranges::transform(rows, rows.begin(), [&](int row) { return indexes[row]; });
    return rows;
}

}  // namespace partora
