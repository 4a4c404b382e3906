/*
 * Runs a record dialog from its bound fields to the written-back record. Binding a control shows
 * its value at once and queues the actions that refill, store or disable it later. OK runs the
 * rules when editing, and a failure keeps the dialog open with the first control at fault in
 * focus. After OK, the store actions run in the order of binding. The actions hold references to
 * the edited values, so these must outlive the dialog, and all binding has to be done before it is
 * shown.
 */
#include "dialogs/records/tdf_dialog.h"

#include "base/prompts.h"

#include <wx/notebook.h>
#include <wx/settings.h>

namespace partora {
namespace {

constexpr int kMargin = 8;          // between the content area and the left, top and right edges
constexpr int kButtonBand = 44;     // below the content area
constexpr int kButtonsMiddle = 21;  // above the bottom edge
// With the margins above, the frame adds 2 * 8 = 16 pixels to the width and 8 + 44 = 52 to the
// height.
constexpr int kFrameWidth = 2 * kMargin;
constexpr int kFrameHeight = kMargin + kButtonBand;

}  // namespace

TDFDialog::TDFDialog(DialogMode mode, std::string_view title, int id, wxWindow* parent, long style)
    : Dialog({"dialogBox", id}, title, parent, style), m_mode(mode)
{
    AddOk(
        {"ok_b", wxID_OK}, [this] { return OnOK(); }, "Ok");
    // When viewing there is nothing to cancel, so OK is the only button.
    if (!IsViewOnly())
        AddCancel({"cancel_b", wxID_CANCEL});
    CentreButtons();
    SetFrame(kMargin, kButtonBand, kButtonsMiddle);
}

Form TDFDialog::AddPage(const char* name, std::string_view tab)
{
    // The notebook is made with the first page, so a dialog that uses only Body has none and
    // m_notebook stays null.
    if (!m_notebook) {
        m_notebook = new wxNotebook(this, kRecordDialogId, wxDefaultPosition, wxDefaultSize, 0, "notebook");
        Body().Add(m_notebook, {}, Stretch::Yes);
        // A key is released where the focus is, so every control of the dialog listens, once they all exist.
        Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
            ListenForPageKeys(*this);
            // Skipping lets the toolkit's own handling of the event run as well.
            event.Skip();
        });
    }
    // The notebook is the page's parent and destroys it.
    auto* page = new wxPanel(m_notebook);
    page->SetName(name);
    m_notebook->AddPage(page, ToWx(tab));
    // Wide enough for all tabs, which would otherwise scroll.
    m_tabsWidth += GetTextExtent(ToWx(tab)).x + FromDIP(40);
    // The form has to exist before the next line, which relies on the sizer that it gives the
    // page.
    Form form(*page);
    // The width is a running total, so the last page asks for the most and the notebook takes the
    // widest. With tab texts of 60 and 90 pixels at normal scale, the first page asks for 100 and
    // the second for 100 + 130 = 230.
    page->GetSizer()->SetMinSize(m_tabsWidth, wxDefaultCoord);
    return form;
}

bool TDFDialog::OnOK()
{
    if (IsViewOnly() || CheckInput())
        return true;
    std::string errors;
    for (const std::string& error : m_errors)
        errors += error + "\n";
    MessageBox(errors, "Not valid input", Icon::Warning);
    // The page that holds the control at fault comes forward, and the control takes the focus.
    if (m_focusControl) {
        // Without a notebook the loop does not run. The page is turned before the focus is set,
        // because a control on a hidden page cannot take it.
        for (std::size_t page = 0; m_notebook && page < m_notebook->GetPageCount(); ++page) {
            if (m_notebook->GetPage(page)->IsDescendant(m_focusControl))
                m_notebook->SetSelection(page);
        }
        m_focusControl->SetFocus();
    }
    return false;
}

void TDFDialog::OnKeyUp(wxKeyEvent& key)
{
    key.Skip();
    if (key.GetKeyCode() != WXK_PAGEUP && key.GetKeyCode() != WXK_PAGEDOWN)
        return;
    const int page = m_notebook->GetSelection() + (key.GetKeyCode() == WXK_PAGEUP ? -1 : 1);
    // Clamping stops at the ends instead of wrapping: with three pages, Page Down on index 2 gives
    // 3, which becomes 2 again.
    m_notebook->SetSelection(std::clamp(page, 0, static_cast<int>(m_notebook->GetPageCount()) - 1));
}

void TDFDialog::ListenForPageKeys(wxWindow& window)
{
    window.Bind(wxEVT_KEY_UP, &TDFDialog::OnKeyUp, this);
    for (wxWindow* child : window.GetChildren())
        ListenForPageKeys(*child);
}

void TDFDialog::BindControl(wxWindow& control, Action store)
{
    BindControl(control, {}, std::move(store));
}

void TDFDialog::BindControl(wxWindow& control, Action fill, Action store)
{
    m_bound.push_back(&control);
    // An empty action is not queued, since calling an empty std::function throws. The control is
    // still listed above, so viewing disables it in any case.
    if (fill) {
        fill();
        m_fills.push_back(std::move(fill));
    }
    if (store)
        m_stores.push_back(std::move(store));
}

TextField TDFDialog::BindText(Form& form, const ControlName& name, const Caption& label, std::string& value,
                              int columns)
{
    const TextField field = form.Text(name, label, columns);
    BindControl(
        *field, [field, &value] { field.Set(value); }, [field, &value] { value = field.Get(); });
    return field;
}

TextField TDFDialog::BindMultiLine(Form& form, const ControlName& name, std::string& value)
{
    const TextField field = form.MultiLine(name, {40, 6});
    BindControl(
        *field, [field, &value] { field.Set(value); }, [field, &value] { value = field.Get(); });
    return field;
}

TextField TDFDialog::BindInt(Form& form, const ControlName& name, const Caption& label, int& value, int columns)
{
    const TextField field = form.Text(name, label, columns);
    BindControl(
        *field, [field, &value] { field.SetInt(value); }, [field, &value] { value = field.GetInt(); });
    return field;
}

std::array<TextField, 3> TDFDialog::BindDate(Form box, int firstField, DateValue& date, std::string_view between,
                                             const wxFont& betweenFont)
{
    Form row = box.Row();
    // The init-capture keeps the starting number while firstField counts up, so the separator is
    // left out before the first field only. Starting from 5, the fields are tc5, tc6 and tc7.
    const auto add = [&, first = firstField](const char* label, int DateValue::*part, int columns) {
        if (!between.empty() && firstField != first) {
            const LabelField dash = row.Label(between);
            if (betweenFont.IsOk())
                dash->SetFont(betweenFont);
        }
        const TextField field = row.Text(Format("tc%d", firstField++), label, columns);
        BindControl(*field, [field, &date, part] { field.SetInt(date.*part); }, {});
        return field;
    };
    // A braced list is evaluated from left to right, which ties the numbering to the order year,
    // month, day.
    const std::array fields{add("yyyy", &DateValue::year, 4), add("mm", &DateValue::month, 2),
                            add("gg", &DateValue::day, 2)};
    // One action stores all three parts together, which is why the fields are bound without a
    // store of their own. SetDate takes month, day, year, unlike the order on screen.
    m_stores.push_back([fields, &date] { date.SetDate(fields[1].GetInt(), fields[2].GetInt(), fields[0].GetInt()); });
    return fields;
}

void TDFDialog::AddRule(std::string message, std::function<wxWindow*()> offender)
{
    m_rules.emplace_back(std::move(message), std::move(offender));
}

void TDFDialog::Require(std::string message, std::vector<TextField> fields)
{
    AddRule(std::move(message), [fields = std::move(fields)]() -> wxWindow* {
        const auto empty = std::ranges::find(fields, "", &TextField::Get);
        // The double dereference goes from the iterator to the field and on to its window. An
        // empty list of fields passes.
        return empty == fields.end() ? nullptr : &**empty;
    });
}

bool TDFDialog::CheckInput()
{
    m_errors.clear();
    m_focusControl = nullptr;
    for (const auto& [message, offender] : m_rules) {
        if (wxWindow* control = offender()) {
            m_errors.push_back(message);
            // Keeps the first control at fault: when the second and third rules fail, both
            // messages are listed but the second rule's control gets the focus.
            m_focusControl = m_focusControl ? m_focusControl : control;
        }
    }
    return m_errors.empty();
}

bool TDFDialog::Edit()
{
    if (IsViewOnly())
        DisableControls();
    if (!Run())
        return false;
    StoreControls();
    return true;
}

void TDFDialog::FitToPanel(const wxWindow& panel)
{
    // GetMetric answers -1 where the platform does not know the height, which must not shrink the
    // dialog. A panel of 400 x 300 with a 23-pixel caption gives 416 x 375.
    const int caption = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this));
    SetSize(panel.GetSize() + wxSize(kFrameWidth, kFrameHeight + caption));
}

void TDFDialog::FitToNotebook(const wxWindow& notebook)
{
    SetSize(notebook.GetSize() + wxSize(kFrameWidth, kFrameHeight));
}

void TDFDialog::FillControls() const
{
    for (const Action& fill : m_fills)
        fill();
}

void TDFDialog::StoreControls() const
{
    for (const Action& store : m_stores)
        store();
}

void TDFDialog::DisableControls() const
{
    for (wxWindow* control : m_bound)
        control->Disable();
}

}  // namespace partora
