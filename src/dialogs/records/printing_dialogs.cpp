// The options of a print run, and the code that it works into the score.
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

bool EditWatermarkCode(WatermarkCode& code)
{
    Dialog dialog("dialog1", "Insert Watermark");
    Form box = dialog.Body().Box("Watermark data");
    std::vector<TextField> fields;
    for (const CodeField& field : kCodeFields)
        fields.emplace_back(box.Text(field.name, field.label)).Set((code.*field.get)());
    const RadioField type = dialog.Body().Radio("radiobox1", "Watermark Type", {"Staff Modulation", "Line Hiding"});
    type.Set(static_cast<int>(code.GetType()));
    dialog.AddOk({"button2", 101});
    if (!dialog.Run())
        return false;

    for (auto typed = fields.begin(); const CodeField& field : kCodeFields) {
        const std::string padded = (typed++)->Get().append(field.width, '0');
        (code.*field.set)(padded);
    }
    code.SetType(static_cast<WatermarkCode::Type>(type.Get()));
    code.SetFlag(true);
    return true;
}

bool ShowPrintingDialog(PrintJobSettings& settings, WatermarkCode& code, bool watermarkPermitted)
{
    constexpr PageNumberPosition kPositions[] = {PageNumberPosition::Centre, PageNumberPosition::Right,
                                                 PageNumberPosition::Alternating};
    Dialog dialog("tdfprintw", "Printing");
    Form& body = dialog.Body();
    const RadioField pages = body.Radio("check-RE", "", {"Real", "Empty"});
    const TextField firstNumber = body.Text("firstpagenum", "First page numbering");
    firstNumber.Set("1");
    const ChoiceField position = body.Choice("pagenumpos", "Page num position", {"Center", "Right", "Left Right"});
    position.Select("Right");

    Form row = body.Row();
    const CheckField watermark = row.Check("cb1", "Enable Watermark");
    // Ticked whether or not it may be changed.
    watermark.Set(true);
    watermark->Enable(watermarkPermitted);
    row.Space();
    wxButton* options = row.Button({"b1", 6048}, "Options", [&] { EditWatermarkCode(code); });
    options->Enable(watermarkPermitted);
    watermark.OnChange([=] { options->Enable(watermark.Get()); });
    dialog.AddOk({"b-ok", 6039});
    dialog.AddCancel({"b-del", 6040});
    if (!dialog.Run())
        return false;

    settings = {pages.Get() == 1, firstNumber.Get(), kPositions[position.Get()]};
    code.SetFlag(watermark.Get());
    return true;
}

}  // namespace partora
