/// The mixer's list of parts. A right click on an instrument or a channel offers the others in its place.
#pragma once

#include "base/ui/fields.h"
#include "midi/orchestration.h"

#include <wx/listctrl.h>

namespace partora {

class ListCtrl : public wxListCtrl {
public:
    /// The rows must outlive it.
    ListCtrl(wxWindow* parent, std::vector<Orchestration::Row>& rows);

    /// One line for each row, numbered from 1, as the rows are now.
    void Fill();
    /// Shows the rows as they are now.
    void ShowRows();

private:
    enum Column { Number, Status, Name, Instrument, Channel };

    ChoiceField MakeChoice(const char* name, int id, const Items& items);
    void OfferChoiceAt(long row, int x);
    void HideChoices();

    std::vector<Orchestration::Row>& m_rows;
    ChoiceField m_instruments;
    ChoiceField m_channels;
    long m_editedRow = 0;
};

}  // namespace partora
