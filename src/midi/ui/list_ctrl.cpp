/*
 * Shows the mixer's rows as a table and edits two of their columns in place. The list works
 * directly on the caller's vector: a right click lays one of two hidden choices over the clicked
 * cell, and picking from it writes to the row in `m_editedRow` and shows the rows again. `Fill`
 * makes the lines, which `ShowRows` then only rewrites, so a change in the number of rows needs
 * `Fill`.
 */
#include "midi/ui/list_ctrl.h"

#include "midi/general_midi.h"
#include "midi/song.h"

namespace partora {
namespace {

constexpr int kListId = 1;
constexpr int kInstrumentChoiceId = 9900;
constexpr int kChannelChoiceId = 9990;
constexpr const char* kNone = "(None)";
constexpr const char* kChannelFormat = "Ch. %d";

std::string InstrumentText(std::optional<int> program)
{
    // Programs count from 0 but are shown from 1; `at` throws for a program beyond the names.
    return program ? Format("%s (%d)", kGeneralMidiNames.at(*program), *program + 1) : kNone;
}

Items InstrumentItems()
{
    // "(None)" takes position 0, so program p stands at position p + 1.
    Items items{kNone};
    for (int program = 0; program < std::ssize(kGeneralMidiNames); ++program)
        items.push_back(InstrumentText(program));
    return items;
}

}  // namespace

ListCtrl::ListCtrl(wxWindow* parent, std::vector<Orchestration::Row>& rows)
    : wxListCtrl(parent, kListId, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_THEME,
                 wxDefaultValidator, "list"),
      m_rows(rows), m_instruments(MakeChoice("instrument", kInstrumentChoiceId, InstrumentItems())),
      m_channels(MakeChoice("channel", kChannelChoiceId, NumberedItems(0, kMidiChannels - 1, kChannelFormat)))
{
    // The columns must be added in the order of the `Column` enum, whose values serve as their
    // indexes.
    for (const auto& [title, characters] :
         {std::pair{"Trk", 6}, {"Mute", 9}, {"Track Name", 32}, {"Instrument", 34}, {"Channel", 14}})
        AppendColumn(title, wxLIST_FORMAT_LEFT, characters * GetCharWidth());
    Fill();

    m_instruments.OnChange([this] {
        // Position 0 clears the program, position 1 means program 0.
        m_rows[m_editedRow].program = m_instruments.Get() > 0 ? std::optional(m_instruments.Get() - 1) : std::nullopt;
        ShowRows();
    });
    m_channels.OnChange([this] {
        m_rows[m_editedRow].channel = m_channels.Get();
        ShowRows();
    });
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
         [this](wxListEvent& event) { OfferChoiceAt(event.GetIndex(), event.GetPoint().x); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        HideChoices();
        // Lets the list handle the click as well, for instance to select a line.
        event.Skip();
    });
}

ChoiceField ListCtrl::MakeChoice(const char* name, int id, const Items& items)
{
    // The list is the parent, so it destroys the control, and cell rectangles can serve as the
    // control's position.
    auto* choice =
        new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, ToWxArray(items), 0, wxDefaultValidator, name);
    choice->Hide();
    return ChoiceField(choice);
}

void ListCtrl::Fill()
{
    HideChoices();
    DeleteAllItems();
    for (long row = 0; row < std::ssize(m_rows); ++row)
        InsertItem(row, std::to_string(row + 1));
    ShowRows();
}

void ListCtrl::ShowRows()
{
    // A choice left open would cover a cell that has just been rewritten.
    HideChoices();
    long index = 0;
    for (const Orchestration::Row& row : m_rows) {
        // Indexed by the row's status, so the order of the texts must match that enum.
        constexpr const char* kStatus[] = {"Play", "Mute", "Solo"};
        SetItem(index, Status, kStatus[static_cast<int>(row.status)]);
        SetItem(index, Name, ToWx(row.partName.empty() ? kNone : row.partName));
        SetItem(index, Instrument, InstrumentText(row.program));
        SetItem(index, Channel, Format(kChannelFormat, row.channel));
        ++index;
    }
}

void ListCtrl::OfferChoiceAt(long row, int x)
{
    // While one choice is open, `m_editedRow` must not move to another row beneath it.
    if (m_instruments->IsShown() || m_channels->IsShown())
        return;
    m_editedRow = row;
    // The reverse of the step in `OnChange`: no program gives 0, program 40 gives 41.
    m_instruments.Set(m_rows[row].program.value_or(-1) + 1);
    m_channels.Set(m_rows[row].channel);
    for (const auto& [column, choice] : {std::pair{Instrument, m_instruments}, {Channel, m_channels}}) {
        wxRect cell;
        // A click in any other column matches neither cell and opens nothing.
        if (!GetSubItemRect(row, column, cell) || x < cell.x || x > cell.GetRight())
            continue;
        const int height = choice->GetBestSize().y;
        // Centred on the cell, but kept above the list's lower edge. A choice 24 high on a cell at
        // 100 that is 20 high goes to 98; in a list 110 high, to 86.
        choice->SetSize(cell.x, std::min(cell.y + (cell.height - height) / 2, GetSize().y - height), cell.width,
                        height);
        choice->Show();
        choice->Raise();
    }
}

void ListCtrl::HideChoices()
{
    m_instruments->Hide();
    m_channels->Hide();
}

}  // namespace partora
