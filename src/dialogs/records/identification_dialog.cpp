/*
 * Edits an identification record in a dialog of two pages, whose constructor ties the controls to
 * the record's fields and adds the rules for the required ones. The bindings refer to the record
 * itself, so it must outlive the dialog. Most fields go straight through the shared helpers, while
 * the version and the ISxx types convert between text and value here.
 */
#include "dialogs/records/tdf_dialog.h"

namespace partora {
namespace {

class TDFIdentificationRDlg : public TDFDialog {
public:
    TDFIdentificationRDlg(DialogMode mode, TDFIdentificationR& record)
        : TDFDialog(mode, "Identification dialog", kRecordDialogId, nullptr, kFixedDialogStyle)
    {
        AddOrigin(AddPage("IdR_panel1", "Part1"), record);
        AddDistribution(AddPage("IdR_panel2", "Part2"), record);
    }

private:
    void AddOrigin(Form page, TDFIdentificationR& record)
    {
        Form id = page.Box("TDFID").Row();
        const TextField code = BindText(id, "tc1", "code", record.objectId.publisher, 6);
        const TextField number = BindText(id, "tc2", "number", record.objectId.number, 6);
        Require("TDFID is missing", {number, code});
        const auto date = BindDate(page.Box("Date of preparation"), 3, record.preparationDate, "-",
                                   wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
        // The pair of iterators makes a list of the date's fields, so that they all come under one
        // rule and one message.
        Require("Date Of Preparation is missing", {date.begin(), date.end()});
        Require("Version is missing", {BindVersion(page, record)});
        Require("Publisher is missing", {BindText(page, "tc7", "Publisher", record.publisher)});
        BindText(page, "tc8", "Second Publisher", record.secondPublisher);
        Require("Music Geographic Area is missing",
                {BindText(page, "tc9", "Music Geographic Area", record.musicGeographicArea)});
    }

    // One text field stands for two whole numbers: "2.10" is stored as 2 and 10, so it differs
    // from "2.1".
    TextField BindVersion(Form& page, TDFIdentificationR& record)
    {
        const TextField version = page.Text("tc6", "Version");
        BindControl(
            *version, [version, &record] { version.Set(Format("%d.%d", record.majorVersion, record.minorVersion)); },
            [version, &record] {
                const std::string text = version.Get();
                const std::size_t point = text.find('.');
                record.majorVersion = LeadingInt(text);
                // Without the test for a missing point, npos + 1 would wrap round to 0 and the
                // whole text would be read again: "3" would become 3.3 instead of 3.0.
                record.minorVersion = point == text.npos ? 0 : LeadingInt(text.substr(point + 1));
            });
        return version;
    }

    void AddDistribution(Form page, TDFIdentificationR& record)
    {
        Form numbers = page.Box("ISxx").Grid(2);
        // Each row takes two names, tc1 and tc2, then tc3 and tc4. As the quality level is tc7,
        // there is room for three rows. The loop variable is a reference because the bindings keep
        // pointing at the record's own entries.
        for (int field = 1; IsxxCode & isxx : record.isxx) {
            BindIsxxType(numbers, Format("tc%d", field++), isxx.type);
            BindText(numbers, Format("tc%d", field++), {}, isxx.code);
        }
        // The level is shown as the unsigned number of its low sixteen bits.
        const TextField quality = page.Text("tc7", "Quality Level", 6);
        // A level of -1, for instance, is shown as 65535.
        BindControl(
            *quality, [quality, &record] { quality.SetInt(record.qualityLevel & 0xFFFF); },
            [quality, &record] { record.qualityLevel = quality.GetInt(); });
        const ChoiceField status =
            BindChoice(page, "c1", "Publishing status", {"published", "unpublished", "master", "internet "},
                       record.publishingStatus);
        // Get is negative while no row is chosen; the rule then points to the control.
        AddRule("Publishing Status is missing", [status] { return status.Get() < 0 ? &*status : nullptr; });
        BindText(page, "tc8", "Catalogue identification", record.catalogId);
        BindText(page, "tc9", "ServerURL", record.uri);
        BindText(page, "tc10", "Location Publishing", record.publishingLocation);
        BindText(page, "tc11", "Local Distributor ID", record.localDistributorId);
        BindText(page, "tc12", "Local Distributor Name", record.localDistributorName);
        BindText(page, "tc13", "Responsible Name", record.responsibleName);
    }

    /// A text that names no type keeps the one that the row had.
    void BindIsxxType(Form& form, const ControlName& name, IsxxType& type)
    {
        const TextField field = form.Text(name, {}, 6);
        BindControl(
            *field, [field, &type] { field.Set(NameOf(type, kIsxxTypeNames)); },
            [field, &type] {
                // The name must match exactly. Its position in the table becomes the enum's value,
                // so the table has to follow the order of IsxxType.
                const auto found = std::ranges::find(kIsxxTypeNames, field.Get());
                if (found != kIsxxTypeNames.end())
                    type = static_cast<IsxxType>(found - kIsxxTypeNames.begin());
            });
    }
};

}  // namespace

// Answers true when Edit answers false, as EditClassification does.
bool ShowIdentificationDialog(DialogMode mode, TDFIdentificationR& record)
{
    return !TDFIdentificationRDlg(mode, record).Edit();
}

}  // namespace partora
