#include "dialogs/part_choice_dialog.h"

#include "core/score/score_content.h"
#include "dialogs/edits/entries.h"
#include "dialogs/edits/open_score.h"

#include <algorithm>
#include <iterator>

namespace partora {

MutipleChoiceDlg::MutipleChoiceDlg(int most, const std::string& title) : Dialog("MChoiceDlg", title)
{
    m_list = Body().List("partlist", {}, {40, 8}, wxLB_MULTIPLE);
    for (const Spartito& part : CurPartitura().parts) {
        if (part.GetNumPentagrammi() == 1) {
            m_list.Append(GetPartLabel(part));
            m_indexes.push_back(CurPartitura().parts.IndexOf(&part));
        }
    }
    m_list.OnChange([this, most] {
        if (std::ssize(m_list.GetAll()) > most) {
            m_list->DeselectAll();
            std::ranges::for_each(m_rows, [&](int row) { m_list.Set(row); });
        }
        m_rows = m_list.GetAll();
    });
    AddOk({"buttonok", 10700});
    AddCancel({"buttoncancel", 10701});
}

std::vector<int> MutipleChoiceDlg::GetParts() const
{
    std::vector<int> parts;
    std::ranges::transform(m_rows, std::back_inserter(parts), [&](int row) { return m_indexes[row]; });
    return parts;
}

std::vector<int> ChooseParts(int most, const std::string& title)
{
    MutipleChoiceDlg dialog(most, title);
    // The choice is judged once the dialog has closed.
    if (!dialog.Run())
        return {};
    std::vector<int> parts = dialog.GetParts();
    return parts.size() >= 2 || Passes(Complaint{"Invalid choice", "Error", Icon::None}) ? parts : std::vector<int>();
}

}  // namespace partora
