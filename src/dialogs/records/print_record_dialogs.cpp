// A print record, its page format and its fingerprint texts.
#include "base/print_params.h"
#include "base/prompts.h"
#include "dialogs/records/tdf_dialog.h"

namespace partora {
namespace {

/// Two lists with their "Add" and "Del" buttons, which only name themselves.
void AddListPair(TDFDialog& dialog, const char* firstTitle, const std::string& messagePrefix)
{
    Form lists = dialog.Body().Row();
    dialog.BindControl(*lists.Box(firstTitle).List("lb1", {}, {22, 6}));
    dialog.BindControl(*lists.Box("Documents").List("lb2", {}, {22, 6}));
    Form buttons = lists.Column();
    dialog.BindControl(*buttons.Button({"b1", 106}, "Add", [=] { MessageBox(messagePrefix + "Add"); }));
    dialog.BindControl(*buttons.Button({"b2", 107}, "Del", [=] { MessageBox(messagePrefix + "Del"); }));
}

/// Works on a copy, so that "Calculate" can read the fields without touching the parameters. The fingerprints that
/// it leads to are written into the parameters themselves at their own OK.
class TDFPrintParamsDlg : public TDFDialog {
public:
    TDFPrintParamsDlg(DialogMode mode, PrintParams& params, const PrintedPage& page, wxWindow* parent)
        : TDFDialog(mode, "Print Parameters", kRecordDialogId, parent, kFixedDialogStyle), m_params(params),
          m_page(page)
    {
        PageBlock& block = m_params.GetPageBlock(page.page);
        Form margins = Body().Box("Margin (mm)").Grid(4);
        BindInt(margins, "tc1", "Top", block.topMargin);
        BindInt(margins, "tc2", "Bottom", block.bottomMargin);
        BindInt(margins, "tc3", "Left", block.leftMargin);
        BindInt(margins, "tc4", "Right", block.rightMargin);
        BindChoice(Body(), "c2", "Page Format", {kPageFormatNames.begin(), kPageFormatNames.end()},
                   m_params.pageFormat);
        BindChoice(Body(), "c1", "Printer Resolution", {"300 dpi", "600 dpi"}, m_params.resolution);
        AddMagnification();
        BindInt(Body(), "tc5", "Line Lenght  (mm)", m_params.lineLength)->Disable();
        AddCount("textctrl4", "N. Staffs/Systems", page.bySystems ? block.systemsPerPage : block.stavesPerPage);
        m_distance = AddCount("textctrl5", "Distance between Staffs:", block.staffDistance);

        Form last = Body().Row();
        const CheckField pageNumber = last.Check("checkbox6", "Print Page No. ");
        pageNumber.Set(block.pageNumber);
        BindControl(*pageNumber, [pageNumber, &block] { block.pageNumber = pageNumber.Get(); });
        last.Space();
        last.Button({"BCalculate", 6028}, "Calculate", [this] { Calculate(); })
            ->Enable(page.staves > 0 && !IsViewOnly());
        BindControl(*AddExtra({"fingerprint", 6024}, "Fingerprint", [this, mode, &params] {
            EditFingerParams(mode, params, this);
            std::ranges::copy(params.fingerprints, m_params.fingerprints);
        }));
    }

    /// With every number in a range that keeps the layout's sums from overflowing.
    PrintParams GetParams() const
    {
        constexpr int kLargest = 9999;
        PrintParams params = m_params;
        PageBlock& block = params.GetPageBlock(m_page.page);
        for (int* number : {&block.topMargin, &block.bottomMargin, &block.leftMargin, &block.rightMargin,
                            &block.stavesPerPage, &block.systemsPerPage, &block.staffDistance})
            *number = std::clamp(*number, -kLargest, kLargest);
        return params;
    }

private:
    void AddMagnification()
    {
        constexpr int kLeastTenths = 5;
        constexpr int kMostTenths = 15;
        const auto factorOf = [](int row) { return static_cast<float>(kLeastTenths + row) / 10; };
        const ChoiceField choice = Body().Choice("choice-mag", "Magnification");
        for (int row = 0; row <= kMostTenths - kLeastTenths; ++row) {
            choice.Append(Format("%.1f", factorOf(row)));
            if (m_page.symbolic && factorOf(row) == m_params.magnification)
                choice.Set(row);
        }
        choice->Enable(m_page.symbolic);
        BindControl(*choice, [=, this] {
            m_params.magnification = choice.Get() < 0 ? m_params.magnification : factorOf(choice.Get());
        });
    }

    /// Without a symbolic score the field stays empty and disabled, and OK stores the 0 that it reads.
    TextField AddCount(const char* name, const char* label, int& value)
    {
        const TextField field = BindInt(Body(), name, label, value);
        if (!m_page.symbolic) {
            field.Set("");
            field->Disable();
        }
        return field;
    }

    void Calculate()
    {
        StoreControls();
        m_distance.SetInt(GetParams().FitStaffDistance(m_page.page, m_page.staves, m_page.bySystems));
    }

    PrintParams m_params;
    PrintedPage m_page;
    TextField m_distance;
};

/// The three lines of text of a fingerprint.
class TDFAddFingerTextDlg : public TDFDialog {
public:
    TDFAddFingerTextDlg(DialogMode mode, PrintParams& params, wxWindow* parent)
        : TDFDialog(mode, "Textual Fingerprint", kRecordDialogId, parent, kFixedDialogStyle)
    {
        for (int line = 1; std::string & text : params.fingerprints) {
            BindText(Body(), Format("textf%d", line), Format("F%d", line), text, 40);
            ++line;
        }
    }
};

/// Leads to the fingerprint texts, which it writes nothing of itself.
class TDFFingerParamsDlg : public TDFDialog {
public:
    TDFFingerParamsDlg(DialogMode mode, PrintParams& params, wxWindow* parent)
        : TDFDialog(mode, "Print Parameters Fingerprint", kRecordDialogId, parent, kFixedDialogStyle)
    {
        AddListPair(*this, "Fingerprint", "");
        BindControl(
            *AddExtra({"b-fing", 6005}, "Add Text", [this, mode, &params] { EditFingerText(mode, params, this); }));
    }
};

/// Names a new print record and chooses what it prints.
class TDFNewPrintDlg : public TDFDialog {
public:
    explicit TDFNewPrintDlg(DialogMode mode) : TDFDialog(mode, "New Print dialog", wxID_ANY, nullptr, kFixedDialogStyle)
    {
        m_name = Body().Text("textctrl5", "Insert Name", 24);
        Form columns = Body().Row();
        m_part = columns.List("listbox1", {"Main Score", "Part1", "Part2", "Part3", "Part4"}, {20, 6});
        m_type =
            columns.Radio("radiobox1", "Select Type", {"Symbolic", "Image Score", "Lyric", "Documents", "Braille"}, 1);
    }

    /// Anything but the main score, chosen or not, is a part.
    void Store(TDFPrintR& record) const
    {
        constexpr PrintType kTypes[] = {PrintType::Symbolic, PrintType::ImageScore, PrintType::Lyrics,
                                        PrintType::Documents, PrintType::Braille};
        record.SetName(m_name.Get());
        record.isPart = m_part.Get() != 0;
        record.printType = kTypes[m_type.Get()];
    }

private:
    TextField m_name;
    ListField m_part;
    RadioField m_type;
};

/// Shows a print record; the parameters that it leads to take effect at their own OK, however this dialog ends.
class TDFPrintRDlg : public TDFDialog {
public:
    TDFPrintRDlg(DialogMode mode, TDFPrintR& record)
        : TDFDialog(mode, "Print Record dialog", kRecordDialogId, nullptr, kFixedDialogStyle)
    {
        AddListPair(*this, "Covers", "On");
        AddExtra({"b3", 108}, "Parameters", [this, mode, &record] { EditPrintParams(mode, record.params, {}, this); });
    }
};

}  // namespace

bool EditFingerText(DialogMode mode, PrintParams& params, wxWindow* parent)
{
    return !TDFAddFingerTextDlg(mode, params, parent).Edit();
}

bool EditFingerParams(DialogMode mode, PrintParams& params, wxWindow* parent)
{
    return !TDFFingerParamsDlg(mode, params, parent).Edit();
}

bool EditNewPrint(DialogMode mode, TDFPrintR& record)
{
    TDFNewPrintDlg dialog(mode);
    if (!dialog.Edit())
        return false;
    dialog.Store(record);
    return true;
}

bool EditPrintRecord(DialogMode mode, TDFPrintR& record)
{
    return !TDFPrintRDlg(mode, record).Edit();
}

bool EditPrintParams(DialogMode mode, PrintParams& params, const PrintedPage& page, wxWindow* parent)
{
    TDFPrintParamsDlg dialog(mode, params, page, parent);
    if (!dialog.Edit())
        return true;
    params = dialog.GetParams();
    return false;
}

}  // namespace partora
