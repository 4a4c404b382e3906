/*
 * Builds the metronome dialog and the generic text dialog, together with the dx and dy fields they
 * share. Each constructor fills its fields from an entry, the dialog runs, and GetEntry makes a
 * new entry from what the fields then hold. The caller's entry is not touched, and a cancelled
 * dialog gives nullopt. A tempo mark travels as one string, words and beat data joined by a star,
 * which the constructor takes apart and GetEntry puts together again.
 */
#include "dialogs/text_dialogs.h"

#include "dialogs/edits/entries.h"

#include <wx/font.h>

namespace partora {

OffsetFields::OffsetFields(Form row, Displacement offset, bool shown, const Caption& dxLabel, const Caption& dyLabel)
    : m_dx(row.Text("dx", dxLabel)), m_dy(row.Text("dy", dyLabel))
{
    // The fields stay empty here, and Get then reads both as 0.
    if (!shown)
        return;
    m_dx.SetReal(offset.dx);
    m_dy.SetReal(offset.dy);
}

DMetronome::DMetronome(const MetronomeEntry& initial) : Dialog("dmetronome", "Metronome"), m_initial(initial.text)
{
    SetUnloadedBoxOwner(BoxOwner::PaletteFrame);
    Form& body = Body();
    m_movement = body.Text("textctrl17", {"Movement", "statictext15"}, 26);
    Form columns = body.Row();
    m_beat = columns.List("listbox14", {"2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128"}, {10, 10});
    Form side = columns.Column();
    m_dotted = side.Check("checkbox2", "Point");
    m_perMinute = side.Text("textctrl18", {"Num.Fig./min", "statictext16"});
    m_offset =
        OffsetFields(body.Row(), initial.offset, !initial.text.empty(), {"dx", "statictext3"}, {"dy", "statictext4"});

    // Each field after the movement is read as far as the text goes. Words read from a score text may hold a star,
    // so the fields follow the last one.
    const std::size_t star = m_initial.rfind('*');
    // Without a star the position is npos, so the whole text becomes the movement and the rest is
    // empty. "Allegro*30120" splits into "Allegro", row 3 (1/4), no dot, and 120.
    m_movement.Set(m_initial.substr(0, star));
    const std::string rest = star == std::string::npos ? "" : m_initial.substr(star + 1);
    // One digit is enough, because the list has nine rows, numbered 0 to 8.
    if (!rest.empty())
        m_beat.Set(rest[0] - '0');
    if (rest.size() > 1)
        m_dotted.Set(rest[1] == '1');
    if (rest.size() > 2)
        m_perMinute.Set(rest.substr(2));

    // The second argument lets a mark without a beat through when it is words alone.
    AddOk("button21", [this] {
        return Passes(CheckMetronome(m_movement.Get(), m_beat.Get() >= 0 || IsWordsAlone())) &&
               (AllDigits(m_perMinute.Get()) || Passes(Complaint{"Please insert a number!", "Message", Icon::None}));
    });
    AddCancel("button22");
}

bool DMetronome::IsWordsAlone() const
{
    // Looks at the text the dialog was opened with, not at the edited movement. "Allegro*" may
    // stay without a beat, but a new mark starts from an empty text and so never counts as words
    // alone.
    return m_initial.ends_with('*') && m_beat.Get() < 0 && m_perMinute.Get().empty();
}

MetronomeEntry DMetronome::GetEntry() const
{
    // The inverse of the constructor's parsing: row 3, no dot and "120" give "30120". Words alone
    // give an empty tail, so the result ends in the star and is known as words alone when it is
    // opened again.
    const std::string tail = IsWordsAlone() ? "" : Format("%d%d%s", m_beat.Get(), m_dotted.Get(), m_perMinute.Get());
    return {m_movement.Get() + "*" + tail, m_offset.Get()};
}

std::optional<MetronomeEntry> RunMetronomeDlg(const MetronomeEntry& initial)
{
    DMetronome dialog(initial);
    return dialog.Run() ? std::optional(dialog.GetEntry()) : std::nullopt;
}

GenericTextDlg::GenericTextDlg(const GenericTextEntry& initial, bool mayHide) : Dialog("generictext", "Generic Text")
{
    constexpr std::size_t kLongestText = 30;
    // A text that is already longer than 30 keeps its own length as the limit, so GetEntry does
    // not cut it merely because the dialog was opened: 45 characters in allow 45 out.
    m_longest = std::max(kLongestText, initial.text.size());

    Form& body = Body();
    m_text = body.Text("gentext", {"Text", "statictext3"}, kLongestText);
    constexpr int kTextPoints = 10;
    m_text->SetFont(wxFont(kTextPoints, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_text.Set(initial.text);
    m_hidden = body.Check("hidden", "Hidden");
    m_hidden.Set(initial.hidden);
    // A disabled box still shows the flag it was given, so GetEntry hands it back unchanged.
    m_hidden->Enable(mayHide);
    m_side = body.Radio("pos", "Draw", {"Up", "Down"});
    // Row 0 is Up; GetEntry turns the row back into the flag by comparing with 0.
    m_side.Set(initial.above ? 0 : 1);
    m_offset = OffsetFields(body.Row(), initial.offset, true, {"dx", "statictext3"}, {"dy", "statictext4"});

    // These texts have one alignment and one font, which the dialog only shows.
    Form look = body.Row();
    const ChoiceField align = look.Choice("align", {"Align", "statictext4"}, {"Left", "Right", "Centre"});
    align.Set(0);
    align->Disable();
    look.Button("font", "Font", [] {})->Disable();

    AddOk({"buttonok", wxID_OK});
    AddCancel({"buttoncanc", wxID_CANCEL});
}

GenericTextEntry GenericTextDlg::GetEntry() const
{
    return {m_text.Get().substr(0, m_longest), m_side.Get() == 0, m_hidden.Get(), m_offset.Get(), 0, m_font};
}

std::optional<GenericTextEntry> RunGenericTextDlg(const GenericTextEntry& initial, bool mayHide)
{
    GenericTextDlg dialog(initial, mayHide);
    return dialog.Run() ? std::optional(dialog.GetEntry()) : std::nullopt;
}

}  // namespace partora
