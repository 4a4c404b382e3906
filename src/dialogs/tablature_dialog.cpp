/*
 * Lets the user pick a chord shape from a chords file by number of strings, tonic, name and
 * variant. A change at one level refills the levels below it in that order and ends in Choose,
 * which sets the result and redraws the preview. The result therefore always follows the lists,
 * and is empty when no variant fits.
 */
#include "dialogs/tablature_dialog.h"

#include "base/ui/dialog.h"
#include "dialogs/preview.h"
#include "symbols/dita_file.h"

namespace partora {
namespace {

template <class List>
void Fill(const List& list, const Items& items)
{
    // An empty list shows a disabled "None" row. A combo selects that row; otherwise it starts
    // with no selection, and the caller restores the earlier choice.
    list.SetItems(items.empty() ? Items{"None"} : items);
    list->Enable(!items.empty());
    if constexpr (std::is_same_v<List, ComboField>)
        list.Set(items.empty() ? 0 : wxNOT_FOUND);
}

/// Each list narrows the next, and keeps its choice where it can.
class TablDial : public Dialog {
public:
    explicit TablDial(const Path& chordsFile) : Dialog("Tabl_Dial", "Tablature Dialog"), m_file(chordsFile)
    {
        Form columns = Body().Row();
        Form box = columns.Box({"Tablature", "MyBorder"});
        m_strings = box.Combo("NStrings", {"Strings", "Lab_NStrings"}, NumberedItems(2, 9), wxCB_READONLY);
        m_tonics = box.Combo("Notes", {"Tonic Note", "Lab_Notes"}, {}, wxCB_READONLY);
        m_names = box.Combo("Names", {"Chord Name", "Lab_Names"}, {}, wxCB_READONLY);
        m_variantList = box.List("VarsList", {}, {58, 5});
        m_variantList->SetFont(wxFontInfo(GetFont().GetPointSize() - 1).Family(wxFONTFAMILY_TELETYPE));
        m_preview = columns.Box({"Preview", "PreviewBox"}).Picture("preview", RenderChosen());
        AddOk("BtnOK");
        AddCancel("BtnCan");

        m_strings.OnChange([this] { FillTonics(); });
        m_tonics.OnChange([this] { FillNames(m_tonics.GetSelectedText()); });
        m_names.OnChange([this] { FillVariants(m_names.GetSelectedText()); });
        m_variantList.OnChange([this] { Choose(m_variantList.Get()); });
        m_strings.Select("6");
        // Fills the whole chain for the first display. It has to come after the preview is made,
        // because the chain ends by setting the preview's bitmap.
        FillTonics();
    }

    const std::optional<ChordShape>& GetChosen() const { return m_chosen; }

private:
    // Read from the row's text, not its index, so the list need not start at zero.
    int CountStrings() const { return LeadingInt(m_strings.GetSelectedText()); }

    void FillTonics()
    {
        Items tonics;
        m_file.GetTonics(CountStrings(), tonics);
        Fill(m_tonics, tonics);
        // Counting in the tonics themselves keeps the "None" row from passing as a choice. An
        // empty string tells the next level that nothing is chosen.
        FillNames(std::ranges::count(tonics, m_tonic) && m_tonics.Select(m_tonic) ? m_tonic : "");
    }

    void FillNames(std::string tonic)
    {
        // Carries the kind of chord over to the new tonic: from tonic "C" and name "Cm7", a change
        // to "D" looks for "D" + "m7" = "Dm7". This must happen before m_tonic is overwritten, and
        // relies on m_name being no shorter than the old tonic, or substr throws.
        const std::string sameKind = m_name.empty() ? tonic : tonic + m_name.substr(m_tonic.size());
        m_tonic = std::move(tonic);
        Items names;
        m_file.GetNames(CountStrings(), m_tonic, names);
        Fill(m_names, names);
        FillVariants(std::ranges::count(names, sameKind) && m_names.Select(sameKind) ? sameKind : "");
    }

    void FillVariants(std::string name)
    {
        m_name = std::move(name);
        std::vector<std::string> comments;
        std::vector<int> variants;
        // The three vectors run in parallel: index i is the same variant in each, and the same row
        // of the list.
        m_file.GetVariants(CountStrings(), m_name, &comments, &variants, &m_variants);
        Items lines;
        for (std::size_t i = 0; i < m_variants.size(); ++i)
            lines.push_back(Format("%-30s %d %-25s", m_variants[i].GetShape().name, variants[i], comments[i]));
        if (m_name.empty()) {
            Fill(m_variantList, lines);
        } else {
            // A name whose records are gone since it was listed leaves the list empty and open.
            m_variantList.SetItems(lines);
            m_variantList->Enable();
        }
        // The first variant becomes the result at once, without a click.
        Choose(0);
    }

    void Choose(int row)
    {
        m_chosen.reset();
        // A row of -1, for no selection, or one past the end leaves nothing chosen, so the preview
        // is drawn without a diagram.
        if (row >= 0 && row < std::ssize(m_variants))
            m_chosen = m_variants[row].GetShape();
        m_preview->SetBitmap(RenderChosen());
    }

    wxBitmap RenderChosen() const
    {
        return RenderPreview({78, 110}, {34, 55}, [this](GPoint centre) {
            if (!m_chosen)
                return;
            // The diagram is a temporary built from the shape, so placing it does not move the
            // entries of m_variants.
            DitaCorde diagram(*m_chosen);
            diagram.SetPos(centre);
            diagram.Draw();
        });
    }

    DitaFile m_file;
    std::string m_tonic;
    std::string m_name;
    std::vector<DitaCorde> m_variants;
    std::optional<ChordShape> m_chosen;
    ComboField m_strings;
    ComboField m_tonics;
    ComboField m_names;
    ListField m_variantList;
    wxStaticBitmap* m_preview = nullptr;
};

}  // namespace

std::optional<ChordShape> RunTablatureDlg(const Path& chordsFile)
{
    TablDial dialog(chordsFile);
    // OK without a chosen variant gives the same empty answer as Cancel. The shape is copied out
    // before the dialog is destroyed.
    return dialog.Run() ? dialog.GetChosen() : std::nullopt;
}

}  // namespace partora
