/*
 * Lists the glyphs of a music font, edits the six metrics of the selected one and previews it with
 * its bounding box. Typed numbers reach the table in memory only through StoreFields, which runs
 * before another row is shown and before the table is written. Saving then writes the table,
 * reloads the slot's fonts on the screen and redraws the score views. Fields and metrics are tied
 * by position alone: field i edits the number that the pointer at i from NumbersOf leads to.
 */
#include "dialogs/font_table_dialog.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_services.h"
#include "dialogs/preview.h"

namespace partora {
namespace {

constexpr const char* kDialogName = "tableedit";

/// In the order of the fields "tc1" to "tc6".
std::array<int*, 6> NumbersOf(GlyphMetrics& metrics)
{
    // The order must match that of the labels in AddNumbers, since nothing else links a field to
    // its metric. The pointers lead into the table's own entry, so writing through them changes
    // the table.
    return {&metrics.up, &metrics.down, &metrics.left, &metrics.right, &metrics.ref.x, &metrics.ref.y};
}

void DrawBoundingBox(GPoint reference, const GlyphMetrics& metrics)
{
    constexpr int kOvershoot = 10;
    Screen().SetColor(Color::Blue);
    // The cross passes through the reference point and sticks out 10 beyond each extent: with up
    // 30 and down 5 this line runs from 15 below the reference y to 40 above it.
    Screen().DrawLine(reference - GPoint{0, metrics.down + kOvershoot}, reference + GPoint{0, metrics.up + kOvershoot});
    Screen().DrawLine(reference - GPoint{metrics.left + kOvershoot, 0},
                      reference + GPoint{metrics.right + kOvershoot, 0});
    // Lines, not a rectangle, so that the far sides stand on the glyph's extents too.
    const GRect box = GRect::FromExtents(reference, metrics.GetExtents());
    Screen().SetColor(kHighlightColor);
    Screen().DrawLine({box.left, box.bottom}, {box.right, box.bottom});
    Screen().DrawLine({box.left, box.bottom}, {box.left, box.top});
    Screen().DrawLine({box.right, box.bottom}, {box.right, box.top});
    Screen().DrawLine({box.left, box.top}, {box.right, box.top});
}

/// Slots 0 and 1 always hold the two music fonts that come with the program.
std::string FontFileOf(FontSlot slot)
{
    switch (slot) {
    case FontSlot::Music: return "musica__.fon";
    case FontSlot::SmallMusic: return "musica2_.fon";
    default: return Screen().GetFont(slot).GetName();
    }
}

class TDFTableDlg : public Dialog {
public:
    TDFTableDlg(std::unique_ptr<FontDetails> table, FontSlot slot)
        : Dialog(kDialogName, "Table of Font Details "), m_slot(slot), m_fontFile(FontFileOf(slot)),
          m_table(std::move(table))
    {
        m_table->ReadTable(m_fontFile);
        Form columns = Body().Row();
        m_list = columns.Box({"Symbols", "st1"}).List("symbol_list", {}, {22, 12});
        for (const GlyphCode code : m_table->ListEntries())
            m_list.Append((*m_table)[code].name);
        m_list.OnChange([this] { SelectRow(); });
        AddNumbers(columns.Column());

        Form preview = columns.Box({"Preview", "staticbox1"});
        // No glyph is current yet, so the drawing returns before it reads the check box, which is
        // only made on the next line.
        m_preview = preview.Picture("preview", RenderGlyph());
        m_showBox = preview.Check("checkbox1", "Show Bounding Box");
        m_showBox.Set(true);

        AddOk("buttonOK", [this] { return Save(); });
        // The picture is redrawn only after a successful save, when the slot's tables have been
        // reloaded.
        AddApply("buttonupdate", [this] {
            if (Save())
                m_preview->SetBitmap(RenderGlyph());
        });
        AddCancel("buttoncancel");
    }

private:
    void AddNumbers(Form column)
    {
        // The labels "st4" to "st9" stand beside the fields "tc1" to "tc6".
        constexpr std::size_t kFirstFieldLabel = 4;
        const auto add = [&](Form box, std::initializer_list<const char*> labels) {
            for (const char* label : labels) {
                // Counting the fields made so far lets the numbering run on across both boxes: the
                // margins get 1 to 4 and the position 5 and 6. Field "tc5" thus pairs with label
                // "st8".
                const std::size_t field = m_numbers.size() + 1;
                m_numbers.push_back(
                    box.Text(Format("tc%zu", field), {label, Format("st%zu", field + kFirstFieldLabel - 1)}, 5));
            }
        };
        add(column.Box({"Margins", "st2"}), {"up", "down", "left", "right"});
        add(column.Box({"Position", "st3"}), {"horiz.", "vert."});
    }

    void StoreFields()
    {
        // Without a current glyph the loop does not run. Numbers are held to four digits, so 12000
        // is stored as 9999.
        for (std::size_t i = 0; m_current && i < m_numbers.size(); ++i)
            *NumbersOf((*m_table)[*m_current].metrics)[i] = std::clamp(m_numbers[i].GetInt(), -9999, 9999);
    }

    void SelectRow()
    {
        if (m_list.Get() < 0)
            return;
        // The fields still show the previous glyph here, so its numbers must be stored before they
        // are overwritten below.
        StoreFields();
        const int entry = m_table->FindByListRow(m_list.Get());
        if (entry < 0) {
            // With no current glyph, StoreFields writes nothing, and the numbers left in the
            // fields go to no entry.
            m_current.reset();
            return;
        }
        const auto code = static_cast<GlyphCode>(entry);
        for (std::size_t i = 0; i < m_numbers.size(); ++i)
            m_numbers[i].SetInt(*NumbersOf((*m_table)[code].metrics)[i]);
        // Set only once the fields hold this glyph's numbers; set earlier, a store in between
        // would give it those of the previous glyph.
        m_current = code;
        m_preview->SetBitmap(RenderGlyph());
    }

    wxBitmap RenderGlyph()
    {
        return RenderPreview({95, 100}, {10, 60}, [this](GPoint pen) {
            if (!m_current)
                return;
            DrawGlyphAtPen(pen, {*m_current, m_slot});
            // The metrics are measured from the reference point, which lies at the pen minus
            // `ref`: a `ref` of (3, 2) puts it 3 less in x and 2 less in y.
            if (const GlyphMetrics& metrics = (*m_table)[*m_current].metrics; m_showBox.Get())
                DrawBoundingBox(pen - metrics.ref, metrics);
        });
    }

    bool Save()
    {
        StoreFields();
        // After a failed write the screen keeps its loaded tables, while the edits stay in this
        // dialog's table for another try.
        if (!m_table->WriteTable(m_fontFile)) {
            MessageBox(Format("Error writing font table: \"%s\"", TableNameOf(m_fontFile)), "Error!", Icon::Error);
            return false;
        }
        Screen().ReloadFontTables(m_slot);
        Use<ScoreViews>().RefreshViews(0);
        return true;
    }

    FontSlot m_slot;
    std::string m_fontFile;
    std::unique_ptr<FontDetails> m_table;
    std::optional<GlyphCode> m_current;
    ListField m_list;
    std::vector<TextField> m_numbers;
    CheckField m_showBox;
    wxStaticBitmap* m_preview = nullptr;
};

}  // namespace

// The dialog takes the table over only at the last step; a refused call destroys it with the
// parameter.
bool EditFontDetails(std::unique_ptr<FontDetails> table, FontSlot slot)
{
    if (Dialog::FindOpen(kDialogName))
        return false;
    // Only the slots beyond the two music fonts can give an empty name.
    if (FontFileOf(slot).empty()) {
        InfoBox("This font is not loaded");
        return false;
    }
    (new TDFTableDlg(std::move(table), slot))->Open();
    return true;
}

}  // namespace partora
