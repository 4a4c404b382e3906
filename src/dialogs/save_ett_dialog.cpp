/*
 * Asks for a table name, starting from a proposed one, and turns it into a file name after OK. The
 * constructor does all the filling; afterwards the typed field alone holds the answer, and a click
 * in the list merely overwrites it.
 */
#include "dialogs/save_ett_dialog.h"

#include "base/service.h"
#include "base/ui/active_frame.h"

namespace partora {

ETTDial::ETTDial(const std::string& title, const std::string& reference, const std::string& name,
                 const StoredPerformances& stored, std::size_t longest)
    : Dialog("ETTdialog", title, Use<DialogOwner>().PaletteFrame()), m_longest(longest)
{
    SetUnloadedBoxOwner(BoxOwner::PaletteFrame);
    m_typed = Body().Text("textctrl3", {});
    m_existing = Body().List("listbox7", {}, {40, 7}, wxLB_SORT | wxLB_HSCROLL);
    for (const StoredPerformance& performance : stored) {
        if (performance.reference == reference)
            m_existing.Append(performance.file);
    }
    // The proposal is given every stored table, not only those listed for this reference.
    m_typed.Set(ProposeTableName(name, stored));
    m_existing.OnChange([this] { m_typed.Set(m_existing.GetSelectedText()); });
    // A name that does not pass the check keeps the dialog open.
    AddOk("button5", [this] { return Passes(CheckTableName(m_typed.Get(), m_longest)); });
    AddCancel("button6");
}

std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference, std::string& name,
                                         const StoredPerformances& stored, std::size_t longest)
{
    ETTDial dialog(title, reference, name, stored, longest);
    // Cancelling leaves the caller's name untouched.
    if (!dialog.Run())
        return std::nullopt;
    name = dialog.GetTypedName();
    return WithTableExtension(name);
}

}  // namespace partora
