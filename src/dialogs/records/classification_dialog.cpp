/*
 * Edits a classification record in a dialog of six pages. The constructor ties each control to a
 * field of the record, mostly through a pair of functions, one that shows the value and one that
 * stores it. These hold references into the record, so the record must outlive the dialog. The
 * performers take another way: their page is asked for its list after a successful edit, and
 * EditClassification then hands that list to the record.
 */
#include "dialogs/records/performer_page.h"
#include "dialogs/records/record_lists.h"
#include "dialogs/records/tdf_dialog.h"

#include <string>
#include <vector>

namespace partora {
namespace {

class TDFClassificationRDlg : public TDFDialog {
public:
    TDFClassificationRDlg(DialogMode mode, TDFClassificationR& record)
        : TDFDialog(mode, "Classification dialog", kRecordDialogId, nullptr, kFixedDialogStyle), m_record(record)
    {
        AddMain(AddPage("CR_panel1", "Main"));
        AddClassification(AddPage("CR_panel2", "Classification"));
        AddReview(AddPage("CR_panel3", "Review"));
        AddTonality(AddPage("CR_panel4", "Tonality"));
        Form annotation = AddPage("CR_panel5", "Annotation");
        annotation.Label("A textual description");
        BindMultiLine(annotation, "tc1", record.textualDescription);
        // Built in the constructor's body because it needs a page of its own, which comes after
        // the five others.
        m_performers.emplace(AddPage("CR_panel6", "Performers"), record.performers, IsViewOnly());
    }

    const PerformerLIST& GetPerformers() const { return m_performers->GetPerformers(); }

private:
    /// An empty value, or one that the list lacks, shows the usual row, which OK then stores.
    ChoiceField BindListed(Form& page, const char* name, const char* label, void (*fill)(const ChoiceField&),
                           std::string& value, const char* usual)
    {
        const ChoiceField choice = page.Choice(name, label);
        // The rows have to be there before a value is shown, since Select looks for it among them.
        fill(choice);
        // Both functions run after this call has returned, so they hold the field by copy. `value`
        // must be a field of the record and `usual` a string that lasts, such as the literals
        // passed here.
        BindControl(
            *choice,
            [choice, &value, usual] {
                if (value.empty() || !choice.Select(value))
                    choice.Select(usual);
            },
            [choice, &value] { value = choice.GetSelectedText(); });
        return choice;
    }

    void AddMain(Form page)
    {
        Form dates = page.Row();
        // The date takes the control numbers from 1, and the next free name on this page is tc4.
        BindDate(dates.Box("Date of composition"), 1, m_record.compositionDate, "-");
        // The years keep their sign, so that OK stores a year before Christ as it was.
        Form epoch = dates.Box("Epoch").Row();
        BindInt(epoch, "tc4", "year1", m_record.epochStart, 4);
        epoch.Label("/");
        BindInt(epoch, "tc5", "year2", m_record.epochEnd, 4);
        BindText(page, "tc6", "Author", m_record.author);
        BindText(page, "tc7", "Unique short name", m_record.uniqueShortName);
        const ChoiceField original =
            BindListed(page, "tc8", "Original language", FillLanguageChoice, m_record.originalLanguage, "ITA");
        const ChoiceField own =
            BindListed(page, "tc9", "Language of this classification", FillLanguageChoice, m_record.language, "ITA");
        // A rule answers the control at fault, or null when it is met. Get is negative when no row
        // is chosen, which can happen if the list lacks even the usual row.
        AddRule("Original language is missing", [original] { return original.Get() < 0 ? &*original : nullptr; });
        AddRule("Language of this Classification is missing", [own] { return own.Get() < 0 ? &*own : nullptr; });
        BindText(page, "tc10", "Location of composition", m_record.compositionLocation);
        // The text of the whole row is stored, here "I Italy". If the wording of the rows changes,
        // a value stored earlier is no longer found, and the usual row takes its place.
        BindListed(page, "tc11", "Nationality", FillCountryChoice, m_record.nationality, "I Italy");
        BindText(page, "tc12", "Dedicated to", m_record.dedicatedTo);
        BindText(page, "tc13", "Commitment", m_record.commitment);
        BindText(page, "tc14", "First execution", m_record.firstExecution);
    }

    // The control names start again at tc1 here, so they are unique within a page but not within
    // the dialog.
    void AddClassification(Form page)
    {
        Require("Title is missing", {BindText(page, "tc1", "Title", m_record.title)});
        BindText(page, "tc2", "Parallel title", m_record.parallelTitle);
        BindText(page, "tc3", "Act", m_record.act);
        BindText(page, "tc4", "Movement", m_record.movement);
        const ComboField ensemble = page.Combo("tc5", "Piece type or ensemble");
        FillEnsembleChoice(ensemble);
        // Unlike BindListed, this shows and stores the text as it stands, without asking whether
        // the list has it.
        BindControl(
            *ensemble, [this, ensemble] { ensemble.SetText(m_record.ensemble); },
            [this, ensemble] { m_record.ensemble = ensemble.GetText(); });
        Require("Genre is missing", {BindText(page, "tc6", "Genre", m_record.genre)});
        Require("Style is missing", {BindText(page, "tc7", "Style", m_record.style)});
        BindText(page, "tc8", "Purpose", m_record.purpose);
        BindText(page, "tc9", "Extracted from", m_record.extractedFrom);
        BindText(page, "tc10", "A sequence number", m_record.sequenceNumber);
        BindText(page, "tc11", "Alphanumeric numbering", m_record.alphanumericNumbering);
        BindInt(page, "tc12", "Duration", m_record.duration);
    }

    void AddReview(Form page)
    {
        BindDate(page.Box("Date of review"), 1, m_record.reviewDate, "-");
        BindText(page, "tc4", "Reviewer", m_record.reviewer);
        page.Label("Critical review");
        BindMultiLine(page, "tc5", m_record.criticalReview);
    }

    void AddTonality(Form page)
    {
        BindText(page, "tc1", "Piece tonality", m_record.pieceTonality);
        BindText(page, "tc2", "Instrument", m_record.instrument);
        std::vector<std::string> tonalities;
        // Row n bears the name of index n, so the list must stay complete and in this order for a
        // row number to stand for a tonality.
        for (int index = 0; index < static_cast<int>(kInstrumentTonalityNames.size()); ++index)
            tonalities.push_back(InstrumentTonalityName(index));
        BindChoice(page, "c1", "Instrument tonality", tonalities, m_record.instrumentTonality);
    }

    TDFClassificationR& m_record;
    // Empty until the last statement of the constructor; GetPerformers reads it without a test.
    std::optional<PerformerPage> m_performers;
};

}  // namespace

// The answer is reversed: true means that Edit answered false and the performers were left alone,
// false that the edit went through.
bool EditClassification(DialogMode mode, TDFClassificationR& record)
{
    TDFClassificationRDlg dialog(mode, record);
    if (!dialog.Edit())
        return true;
    // The list belongs to the dialog's page, so it has to be taken over while the dialog still
    // exists.
    record.SetPerformers(dialog.GetPerformers());
    return false;
}

}  // namespace partora
