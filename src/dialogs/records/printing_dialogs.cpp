// The options of a print run, and the code that it works into the score.
#include "base/service.h"
#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"
#include "dialogs/records/record_dialogs.h"

namespace partora {
namespace {

struct CodeField {
    const char* name;
    const char* label;
    std::size_t width;
    const std::string& (WatermarkCode::*get)() const;
    void (WatermarkCode::*set)(std::string_view);
};

using Code = WatermarkCode;
constexpr CodeField kCodeFields[] = {
    {"textctrl3", "Copyright owner (4 char)", Code::kPublisherWidth, &Code::GetPublisher, &Code::SetPublisher},
    {"textctrl4", "Component type (4 char)", Code::kKindWidth, &Code::GetKind, &Code::SetKind},
    {"textctrl5", "Component ID (4 char)", Code::kNumberWidth, &Code::GetNumber, &Code::SetNumber},
    {"textctrl6", "LDID (6 char)", Code::kDistributorWidth, &Code::GetDistributor, &Code::SetDistributor},
};

}  // namespace

/// The code that a print run works into the score, and its kind. There is no Cancel: the close box ends it unconfirmed.
class waterdlg : public Dialog {
public:
    /// It belongs over the editor's palettes.
    explicit waterdlg(WatermarkCode& code)
        : Dialog("dialog1", "Insert Watermark", Use<DialogOwner>().PaletteFrame()), m_code(&code)
    {
        Form box = Body().Box("Watermark data");
        for (const CodeField& field : kCodeFields)
            m_fields.emplace_back(box.Text(field.name, field.label)).Set((code.*field.get)());
        m_type = Body().Radio("radiobox1", "Watermark Type", {"Staff Modulation", "Line Hiding"});
        // A type that neither button names leaves the first one chosen.
        if (const int type = static_cast<int>(code.GetType()); type == 0 || type == 1)
            m_type.Set(type);
        // Confirming enables the watermark at once and ends the dialog with the button's own number; the fields
        // follow once the dialog has ended.
        AddOk({"button2", kConfirmed}, [this] {
            m_code->SetFlag(true);
            EndModal(kConfirmed);
            return false;
        });
    }

    /// How the dialog ends when "OK" confirms it.
    static constexpr int kConfirmed = 101;

    /// Each field cut to its width or padded with "0", then the kind.
    void StoreCode() const
    {
        for (auto typed = m_fields.begin(); const CodeField& field : kCodeFields)
            (m_code->*field.set)((typed++)->Get().append(field.width, '0'));
        m_code->SetType(static_cast<WatermarkCode::Type>(m_type.Get()));
    }

private:
    WatermarkCode* m_code;
    std::vector<TextField> m_fields;
    RadioField m_type;
};

bool EditWatermarkCode(WatermarkCode& code)
{
    waterdlg dialog(code);
    dialog.Run();
    if (dialog.GetReturnCode() != waterdlg::kConfirmed)
        return false;
    dialog.StoreCode();
    return true;
}

namespace {

/// The options of one print run: real or empty pages, where their numbers go, and whether the watermark is worked in.
/// Like the code it leads to, it belongs over the editor's palettes.
class TDFPrintDlg : public Dialog {
public:
    TDFPrintDlg(WatermarkCode& code, bool watermarkPermitted)
        : Dialog("tdfprintw", "Printing", Use<DialogOwner>().PaletteFrame())
    {
        m_pages = Body().Radio("check-RE", "", {"Real", "Empty"});
        m_firstNumber = Body().Text("firstpagenum", "First page numbering");
        m_firstNumber.Set("1");
        m_position = Body().Choice("pagenumpos", "Page num position", {"Center", "Right", "Left Right"});
        m_position.Select("Right");

        Form row = Body().Row();
        m_watermark = row.Check("cb1", "Enable Watermark");
        // Ticked whether or not it may be changed.
        m_watermark.Set(true);
        m_watermark->Enable(watermarkPermitted);
        row.Space();
        wxButton* options = row.Button({"b1", 6048}, "Options", [&code] { EditWatermarkCode(code); });
        options->Enable(watermarkPermitted);
        m_watermark.OnChange([watermark = m_watermark, options] { options->Enable(watermark.Get()); });
        // Each button ends the dialog with its own number.
        AddOk({"b-ok", kConfirmed}, [this] {
            EndModal(kConfirmed);
            return false;
        });
        AddCancel({"b-del", kCancelled}, [this] { EndModal(kCancelled); });
    }

    static constexpr int kConfirmed = 6039;
    static constexpr int kCancelled = 6040;

    void Store(PrintJobSettings& settings, WatermarkCode& code) const
    {
        constexpr PageNumberPosition kPositions[] = {PageNumberPosition::Centre, PageNumberPosition::Right,
                                                     PageNumberPosition::Alternating};
        settings = {m_pages.Get() == 1, m_firstNumber.Get(), kPositions[m_position.Get()]};
        code.SetFlag(m_watermark.Get());
    }

private:
    RadioField m_pages;
    TextField m_firstNumber;
    ChoiceField m_position;
    CheckField m_watermark;
};

}  // namespace

bool ShowPrintingDialog(PrintJobSettings& settings, WatermarkCode& code, bool watermarkPermitted)
{
    TDFPrintDlg dialog(code, watermarkPermitted);
    dialog.Run();
    if (dialog.GetReturnCode() != TDFPrintDlg::kConfirmed)
        return false;
    dialog.Store(settings, code);
    return true;
}

}  // namespace partora
