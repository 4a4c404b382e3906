/*
 * Asks whether to print all pages, the current one or a range, and hands the answer back as a kind
 * with two page numbers. The range fields follow the Selected option, and their text is checked
 * when OK is pressed, then turned into numbers after the dialog has ended.
 */
#include "dialogs/image_print_dialog.h"

#include "base/text.h"
#include "dialogs/edits/entries.h"

namespace partora {

ImgScorePrintDlg::ImgScorePrintDlg() : Dialog("imgscoreprintdlg", "Print")
{
    Form box = Body().Box({"Print Pages", "staticbox9"});
    m_all = box.Option("all", "All");
    m_current = box.Option("current", "Current");
    Form range = box.Row();
    m_selected = range.Option("selected", "Selected");
    m_from = range.Text("from", {"From", "statictext12"}, 4);
    m_to = range.Text("to", {"To", "statictext13"}, 4);

    m_all.Tick();
    for (const OptionField& option : {m_all, m_current, m_selected})
        option.OnTick([this] { EnableRange(); });
    // Sets the starting state, both fields read-only, without relying on Tick to raise an event.
    EnableRange();
    // The range is checked only for Selected, so text left over in the read-only fields cannot
    // hold up All or Current.
    AddOk("button14",
          [this] { return GetPrintKind() != PrintKind::Selected || Passes(CheckPageRange(GetFrom(), GetTo())); });
    AddCancel("button15");
}

PrintKind ImgScorePrintDlg::GetPrintKind() const
{
    if (m_current.Get())
        return PrintKind::Current;
    return m_selected.Get() ? PrintKind::Selected : PrintKind::All;
}

void ImgScorePrintDlg::EnableRange() const
{
    // The fields keep what was typed in them.
    m_from->SetEditable(m_selected.Get());
    m_to->SetEditable(m_selected.Get());
}

std::optional<PagesToPrint> RunImgScorePrintDlg()
{
    ImgScorePrintDlg dialog;
    if (!dialog.Run())
        return std::nullopt;
    const PrintKind kind = dialog.GetPrintKind();
    // The other kinds leave both page numbers at 0.
    if (kind != PrintKind::Selected)
        return PagesToPrint{kind};
    return PagesToPrint{kind, LeadingInt(dialog.GetFrom()), LeadingInt(dialog.GetTo())};
}

}  // namespace partora
