/*
 * Reads a multiple selection as sorted rows and builds lists of numbered texts.
 */
#include "base/ui/fields.h"

#include <algorithm>

namespace partora {

std::vector<int> ListField::GetAll() const
{
    wxArrayInt selected;
    m_control->GetSelections(selected);
    std::vector<int> rows(selected.begin(), selected.end());
    std::ranges::sort(rows);
    return rows;
}

Items NumberedItems(int first, int last, const char* format)
{
    Items items;
    // Both ends count: 2 to 4 gives three items, and `last` below `first` none.
    for (int number = first; number <= last; ++number)
        items.push_back(Format(format, number));
    return items;
}

}  // namespace partora
