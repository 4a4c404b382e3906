/*
 * Lets the user enter a search query as text, on a piano keyboard or with note-value keys. The two
 * notation dialogs share an editor that holds the query text and redraws it as glyphs after each
 * change, whether typed or made by a key. Keys only append to or rewrite that text, so the text
 * field is the single source of the answer. Buttons are added when the dialog is asked to run,
 * after its other controls, and the text is returned only if the user accepts.
 */
#include "analysis/ui/query_dialogs.h"

#include "analysis/search/query_text.h"
#include "analysis/values/an_note.h"
#include "base/ui/dialog.h"

#include <wx/colour.h>
#include <wx/gbsizer.h>

#include <functional>

namespace partora::analysis {

namespace {

constexpr int kQueryId = 6200;
const wxColour kQueryBackground(0xC0, 0xC0, 0xC0);

// The size is in points, and the face is one of the notation fonts whose characters draw notes.
wxFont NotationFont(std::string_view face, int points)
{
    return wxFontInfo(points).FaceName(ToWx(face));
}

/// The small face in which the dialog writes its keys, its query and its buttons.
Form& WriteIn(const char* face, Dialog& dialog)
{
    const wxFont font = wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName(face);
    dialog.SetFont(font);
    dialog.Body().Parent()->SetFont(font);
    return dialog.Body();
}

// The buttons go in last, and the focus moves to the query so that the user can type at once. An
// accepted empty query is an empty string, which differs from the missing value of a cancelled
// dialog.
std::optional<std::string> RunSearch(Dialog& dialog, TextField query)
{
    dialog.AddOk({"search", wxID_OK}, {}, "Search");
    dialog.AddCancel({"cancel", wxID_CANCEL});
    query->SetFocus();
    return dialog.Run() ? std::optional(query.Get()) : std::nullopt;
}

/// The query in notation above its text, which can also be typed.
class QueryEditor {
public:
    using Notation = std::string (*)(std::string_view query);

    // The change handler holds this object's address, so an editor must stay where it was
    // constructed, as it does as a member of its dialog.
    QueryEditor(Form& form, int displayId, const wxFont& font, Notation notation)
        : m_display(form.Text({"notation", displayId}, "", 40, wxTE_READONLY)),
          m_query(form.Text({"query", kQueryId}, "", 40)), m_notation(notation)
    {
        m_display->SetFont(font);
        // Comes after SetFont because the character height depends on the font. The display gets
        // the height of one line of notation plus one line of the query.
        m_display->SetMinSize({m_display->GetMinWidth(), m_display->GetCharHeight() + m_query->GetCharHeight()});
        m_query.OnChange([this] { ShowNotation(); });
        ShowNotation();
    }

    TextField GetField() const { return m_query; }
    void Append(const std::string& note) const { Set(m_query.Get() + note); }
    void Rewrite(Notation change) const { Set(change(m_query.Get())); }

private:
    // Changes made by keys come through here. The cursor goes to the end so that typing continues
    // after the new note, and the notation is redrawn explicitly.
    void Set(const std::string& query) const
    {
        m_query.Set(query);
        m_query->SetInsertionPointEnd();
        ShowNotation();
    }

    void ShowNotation() const
    {
        m_display.Set(Drawable(m_notation(m_query.Get())));
        m_display->SetInsertionPointEnd();
    }

    TextField m_display;
    TextField m_query;
    Notation m_notation;
};

// The button belongs to its parent window, and the action is moved into the handler, so whatever
// the action captures must live as long as the button.
wxButton* MakeKey(wxWindow* parent, const ControlName& name, const wxString& label, Action action)
{
    auto* key = new wxButton(parent, name.id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                             wxDefaultValidator, ToWx(name.name));
    key->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
    return key;
}

/// Each natural takes two columns. Above the gap between two lie the sharp of the lower and the flat of the upper.
wxSizer* MakeKeyboard(wxWindow* parent, const std::function<void(const std::string&)>& appendNote)
{
    constexpr int kNaturals = std::ssize(kNoteGlyphs);
    constexpr int kFirstNaturalId = 6029;

    // Half the width of a natural, and one third of its height. Cells without a key take this size
    // too, which keeps the gaps in the upper row open.
    const wxSize unit(5 * parent->GetCharWidth() / 2, parent->GetCharHeight());
    auto* keyboard = new wxGridBagSizer;
    keyboard->SetEmptyCellSize(unit);
    const auto addKey = [&](Pitch pitch, int id, const wxString& label, wxGBPosition place, wxGBSpan span) {
        // The written octave is one less than the stored one: a G whose octave is 4 is named G3.
        // Its key appends "G3,;", a pitch with nothing between the comma and the semicolon.
        const std::string name = PitchClassText(pitch) + std::to_string(pitch.octave - 1);
        // Each key copies appendNote and the name, because both locals are gone by the time it is
        // pressed.
        wxButton* key = MakeKey(parent, {name, id}, label, [appendNote, name] { appendNote(name + ",;"); });
        key->SetToolTip(ToWx(name));
        keyboard->Add(key, place, span, wxEXPAND);
        return key;
    };

    for (int i = 0; i < kNaturals; ++i) {
        const Pitch pitch = Pitch::FromStep(kLowestQueryStep + i);
        // Natural i covers columns 2i and 2i + 1 of the lower row: the first takes 0 and 1, the
        // second 2 and 3.
        wxButton* key = addKey(pitch, kFirstNaturalId + i, ToWx(PitchClassText(pitch)), {1, 2 * i}, {1, 2});
        key->SetMinSize({2 * unit.x, 3 * unit.y});
    }
    // Stops one short of the last natural, since each pair needs an upper neighbour. For i = 0 the
    // sharp stands in column 1 and the flat in column 2, either side of the border between the two
    // naturals.
    for (int i = 0, id = kFirstNaturalId + kNaturals; i + 1 < kNaturals; ++i) {
        const Pitch sharp = Pitch::FromStep(kLowestQueryStep + i, Accidental::Sharp);
        // There is no black key between E and F or between B and C. Skipping leaves id unchanged,
        // so the ids of the sharps and flats run on without holes.
        if (sharp.letter == Letter::E || sharp.letter == Letter::B)
            continue;
        const Pitch flat = Pitch::FromStep(kLowestQueryStep + i + 1, Accidental::Flat);
        for (wxButton* key :
             {addKey(sharp, id, "#", {0, 2 * i + 1}, {1, 1}), addKey(flat, id + 1, "b", {0, 2 * i + 2}, {1, 1})}) {
            key->SetBackgroundColour(wxColour(48, 48, 48));
            key->SetForegroundColour(*wxWHITE);
            key->SetMinSize({unit.x, 2 * unit.y});
        }
        id += 2;
    }
    return keyboard;
}

/// "Search melody": a keyboard from G3 to C6 whose keys append their notes to the query.
class MelodicQueryDialog : public Dialog {
public:
    // WriteIn runs while m_editor is being initialized, so the small font is set before any
    // control is made. The keyboard is added in the body and thus follows the two text fields.
    MelodicQueryDialog()
        : Dialog({"dialogmelodic", 6023}, "Search melody", nullptr, wxCAPTION),
          m_editor(WriteIn("Arial", *this), 6027, NotationFont(kMelodyFontFace, 36), PitchGlyphText)
    {
        SetBackgroundColour(kQueryBackground);
        Body().Add(MakeKeyboard(Body().Parent(), [this](const std::string& text) { AppendNote(text); }));
    }

    /// The query grows by the note, and is shown again in notation.
    void AppendNote(const std::string& text) const { m_editor.Append(text); }
    std::optional<std::string> Ask() { return RunSearch(*this, m_editor.GetField()); }

private:
    QueryEditor m_editor;
};

/// "Search rhythm": seven values from the whole note to the sixty-fourth, a dot and a tie.
class RhythmQueryDialog : public Dialog {
public:
    RhythmQueryDialog()
        : Dialog({"dialog6", 6202}, "Search rhythm", nullptr, wxCAPTION | wxRAISED_BORDER),
          m_font(NotationFont(kRhythmFontFace, 18)),
          m_editor(WriteIn("MS Sans Serif", *this), 6203, m_font, RhythmGlyphText)
    {
        SetBackgroundColour(kQueryBackground);
        Body().Add(MakeValueKeys());
    }

    /// The query grows by the value, and is shown again in notation.
    void AppendDuration(const std::string& text) const { m_editor.Append(text); }
    /// The last value, when plain, becomes dotted.
    void OnDot() const { m_editor.Rewrite(DotLastNote); }
    /// The last value joins the one before it.
    void OnTie() const { m_editor.Rewrite(TieLastNote); }
    std::optional<std::string> Ask() { return RunSearch(*this, m_editor.GetField()); }

private:
    // Ids are handed out in order of creation from 6204, the values first, then the dot and the
    // tie. Making the keys in another order would renumber them.
    wxSizer* MakeValueKeys()
    {
        wxWindow* parent = Body().Parent();
        int id = 6204;
        const auto addKey = [&](wxSizer* row, const std::string& name, char glyph, Action action) {
            wxButton* key = MakeKey(parent, {name, id++}, wxString(glyph), std::move(action));
            key->SetFont(m_font);
            key->SetToolTip(ToWx(name));
            row->Add(key, 1, wxEXPAND);
        };
        auto* values = new wxGridSizer(1, 0, 0, 4);
        for (int i = 0; i < std::ssize(kValueGlyphs); ++i) {
            // Each value is half the one before: i = 0 gives 1/1, i = 2 gives 1/4 and i = 6 gives
            // 1/64. The quarter key appends "_,1/4;", with an underscore where a melody key writes
            // the pitch.
            const std::string value = Format("1/%d", 1 << i);
            addKey(values, value, kValueGlyphs[i], [this, value] { AppendDuration("_," + value + ";"); });
        }
        // The dot above the tie, right of the values.
        auto* marks = new wxBoxSizer(wxVERTICAL);
        addKey(marks, "dot", kDotGlyph, [this] { OnDot(); });
        addKey(marks, "tie", kTieGlyph, [this] { OnTie(); });
        auto* keys = new wxBoxSizer(wxHORIZONTAL);
        // Seven shares for the seven values and one for the marks, so that all keys come out about
        // equally wide.
        keys->Add(values, 7, wxEXPAND);
        keys->AddSpacer(4 * parent->GetCharWidth());
        keys->Add(marks, 1, wxEXPAND);
        return keys;
    }

    // Must be declared before m_editor, whose initializer already uses it.
    wxFont m_font;
    QueryEditor m_editor;
};

}  // namespace

std::optional<std::string> RunTextQueryDialog()
{
    Dialog dialog("dialog1", "dialog1");
    const TextField query = dialog.Body().Box("Search for:").Text({"query", 105}, "", 40);
    Form into = dialog.Body().Box("Search into :");
    // The boxes start ticked and take the ids 102, 103 and 104 in this order.
    for (int id = 102; const char* label : {"Notes", "Rhythm", "Intervals"})
        into.Check({label, id++}, label).Set(true);
    return RunSearch(dialog, query);
}

// The temporary dialog lives until the end of the statement, so the query is read while its
// controls still exist.
std::optional<std::string> RunMelodicQueryDialog()
{
    return MelodicQueryDialog().Ask();
}

std::optional<std::string> RunRhythmQueryDialog()
{
    return RhythmQueryDialog().Ask();
}

}  // namespace partora::analysis
