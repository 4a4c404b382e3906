/*
 * Builds a dialog whose rows mirror the filtered lines of the action log, and turns its buttons
 * into calls on that log. No pointer to the dialog is kept: showing, refreshing and closing look
 * it up by kName, so a list that is gone is simply not found. Choosing a row writes its number
 * into the log, where Undo and Find read it back. The log's change handler leads to Fill, so the
 * rows are made anew when the log reports a change.
 */
#include "editor/views/changes_list.h"

#include "base/prompts.h"
#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"
#include "editor/logs/log_file.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

#include <wx/app.h>
#include <wx/listctrl.h>

namespace partora {
namespace {

constexpr const char* kName = "changes";

class ACLDialog : public Dialog {
public:
    explicit ACLDialog(const std::string& title) : Dialog(kName, title, Use<DialogOwner>().PaletteFrame())
    {
        m_list = new wxListView(Body().Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_THEME, wxDefaultValidator,
                                "listbox14");
        // A fixed-width font lets the width of an M stand for other characters, so the sizes below
        // count in characters. With an M of 8 by 16 pixels the column is 560 wide and the list at
        // least 576 by 256.
        m_list->SetFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE));
        const wxSize character = m_list->GetTextExtent("M");
        m_list->AppendColumn("", wxLIST_FORMAT_LEFT, 70 * character.x);
        m_list->SetMinSize({72 * character.x, 16 * character.y});
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED,
                     [](const wxListEvent& event) { Log().SetSelected(static_cast<int>(event.GetIndex())); });
        m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [](const wxListEvent& event) {
            InfoBoxTitled(Log().DumpEntry(static_cast<std::size_t>(event.GetIndex())),
                          "Complete Symbolic Command Received");
        });
        Body().Add(m_list, {}, Stretch::Yes);

        const auto notImplemented = [] { InfoBoxTitled("Not yet implemented", "Help"); };
        AddExtra("button20", "Undo Last", [] { Log().UndoLast(); });
        // Undoing counts the selected line over all entries, where the lines show only those that pass the filter.
        AddExtra("button28", "Undo", OnSelected("Select a Command", [](std::size_t) {
                     Log().UndoEntry(static_cast<std::size_t>(Log().GetSelected()));
                 }));
        AddExtra("button22", "Find", Find);
        AddExtra("button29", "Dependencies",
                 OnSelected("Select a Command", [this](std::size_t entry) { ShowDependencies(entry); }));
        AddExtra("button23", "Filter", notImplemented);
        AddExtra("button1", "?", notImplemented);
        AddCancel("button2", {}, "Close");

        Fill();
        // The handler holds no pointer to this dialog but looks it up again, so a call after the
        // list has closed finds nothing to fill.
        Log().SetChangeHandler([] { RefreshChangesList(); });
    }

    /// The rows show the entries that pass the filter, filled anew, so that no row stays selected.
    void Fill()
    {
        const BusyCursor busy;
        m_list->DeleteAllItems();
        const std::vector<std::string> lines = Log().DisplayLines();
        for (long row = 0; row < static_cast<long>(lines.size()); ++row) {
            m_list->InsertItem(row, ToWx(lines[static_cast<std::size_t>(row)]));
            // Row i takes its colour from entry i, so DisplayLines and this call must count the
            // same entries in the same order.
            const bool done = Log().GetEntry(static_cast<std::size_t>(row), true)->done;
            m_list->SetItemTextColour(row, done ? *wxRED : m_list->GetTextColour());
        }
    }

private:
    // Wraps a button's action so that the row is read at the click, not when the button is made.
    // With no row selected, GetFirstSelected gives -1 and only the complaint is shown. The
    // complaint is kept as a bare pointer, so it must outlive the dialog, as a literal does.
    Action OnSelected(const char* complaint, std::function<void(std::size_t)> action)
    {
        return [this, complaint, action] {
            const long row = m_list->GetFirstSelected();
            if (row < 0)
                return InfoBox(complaint);
            // Undo reads the number back from the log instead of using its argument, so it has to
            // be there before the action runs.
            Log().SetSelected(static_cast<int>(row));
            action(static_cast<std::size_t>(row));
        };
    }

    void ShowDependencies(std::size_t entry)
    {
        Log().BuildDisplay(false);
        m_list->Select(static_cast<long>(entry));
        Log().SetSelected(static_cast<int>(entry));
        m_list->SetItemTextColour(static_cast<long>(entry), {0, 225, 0});
        for (const std::size_t other : Log().FindDependents(entry))
            m_list->SetItemTextColour(static_cast<long>(other), {25, 225, 0});
    }

    /// The entry last chosen, counted over the rows, where undoing counts all entries. It stays chosen while the
    /// list is filled anew.
    static void Find()
    {
        if (Log().GetSelected() < 0)
            return InfoBox("Select a Command.");
        const LogEntry* entry = Log().GetEntry(static_cast<std::size_t>(Log().GetSelected()), true);
        const Selection found = entry ? UndoLogFile::LocateSymbol(entry->command) : Selection{};
        if (!found.measure)
            return InfoBox("Can't Find Object.");
        // RunForUser makes the frame's view the current one and brings its layout up to date
        // first, so that CurWindow means the window of that frame.
        Views().GetCurrentFrame()->GetCanvas().RunForUser([&] {
            CurWindow().GotoMeasureVisible(found.measure->Position());
            const Handle<DrawObject> shown =
                CurWindow().Shows(found.measure) ? (found.object ? found.object : found.measure) : nullptr;
            if (shown)
                shown->Highlight();
            InfoBox(found.object ? "The symbol is highlight in red" : "The symbol is highlight in yellow");
            if (shown)
                shown->Unhighlight();
        });
        Views().RefreshAll();
    }

    wxListView* m_list;
};

/// Shown or not, but not one that is on its way out.
ACLDialog* FindList()
{
    return dynamic_cast<ACLDialog*>(Dialog::FindOpen(kName));
}

void CloseList()
{
    if (ACLDialog* list = FindList())
        list->Destroy();
}

}  // namespace

bool ShowChangesList(const std::string& title)
{
    if (ACLDialog* list = FindList()) {
        list->Show();
        list->Raise();
        list->Fill();
        return true;
    }
    // Asked before the dialog is made, so that a false result leaves nothing behind. A list that
    // is already open keeps its first title.
    if (!Dialog::CanLoad(kName, BoxOwner::PaletteFrame))
        return false;
    (new ACLDialog(title))->Open();
    return true;
}

void CloseChangesList()
{
    CloseList();
}

void ChangesListWindow::Open(const std::string& title)
{
    ShowChangesList(title);
}

void ChangesListWindow::Close()
{
    CloseChangesList();
}

void RefreshChangesList()
{
    if (ACLDialog* list = FindList())
        list->IsShown() ? list->Fill() : CloseList();
}

}  // namespace partora
