#include "dialogs/text_dialogs.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"

#include <wx/font.h>

namespace partora {
namespace {

class OffsetFields {
public:
    /// Fields left empty read as 0.
    OffsetFields(Form row, Displacement offset, bool shown = true)
        : m_dx(row.Text("dx", "dx")), m_dy(row.Text("dy", "dy"))
    {
        if (!shown)
            return;
        m_dx.SetReal(offset.dx);
        m_dy.SetReal(offset.dy);
    }

    Displacement Get() const { return {m_dx.GetReal(), m_dy.GetReal()}; }

private:
    TextField m_dx;
    TextField m_dy;
};

}  // namespace

std::optional<MetronomeEntry> RunMetronomeDlg(const MetronomeEntry& initial)
{
    Dialog dialog("dmetronome", "Metronome");
    Form& body = dialog.Body();
    const TextField movement = body.Text("textctrl17", "Movement", 26);
    Form columns = body.Row();
    const ListField beat =
        columns.List("listbox14", {"2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128"}, {10, 10});
    Form side = columns.Column();
    const CheckField dotted = side.Check("checkbox2", "Point");
    const TextField perMinute = side.Text("textctrl18", "Num.Fig./min");
    // A new mark has no place yet to show.
    const OffsetFields offset(body.Row(), initial.offset, !initial.text.empty());

    const std::size_t star = initial.text.rfind('*');
    movement.Set(initial.text.substr(0, star));
    if (star != std::string::npos && initial.text.size() > star + 2) {
        beat.Set(initial.text[star + 1] - '0');
        dotted.Set(initial.text[star + 2] == '1');
        perMinute.Set(initial.text.substr(star + 3));
    }

    // A mark that is words alone may stay so.
    const auto wordsAlone = [&] { return initial.text.ends_with('*') && beat.Get() < 0 && perMinute.Get().empty(); };
    dialog.AddOk("button21", [&] {
        return Passes(CheckMetronome(movement.Get(), beat.Get() >= 0 || wordsAlone())) &&
               (AllDigits(perMinute.Get()) || Passes(Complaint{"Please insert a number!"}));
    });
    dialog.AddCancel("button22");
    if (!dialog.Run())
        return std::nullopt;
    const std::string tail = wordsAlone() ? "" : Format("%d%d%s", beat.Get(), dotted.Get(), perMinute.Get());
    return MetronomeEntry{movement.Get() + "*" + tail, offset.Get()};
}

std::optional<GenericTextEntry> RunGenericTextDlg(const GenericTextEntry& initial, bool mayHide)
{
    constexpr std::size_t kLongestText = 30;
    const std::size_t longest = std::max(kLongestText, initial.text.size());

    Dialog dialog("generictext", "Generic Text");
    Form& body = dialog.Body();
    const TextField text = body.Text("gentext", "Text", kLongestText);
    constexpr int kTextPoints = 10;
    text->SetFont(wxFont(kTextPoints, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    text.Set(initial.text);
    text->SetMaxLength(longest);
    const CheckField hidden = body.Check("hidden", "Hidden");
    hidden.Set(initial.hidden);
    hidden->Enable(mayHide);
    const RadioField side = body.Radio("pos", "Draw", {"Up", "Down"});
    side.Set(initial.above ? 0 : 1);
    const OffsetFields offset(body.Row(), initial.offset);

    // These texts have one alignment and one font, which the dialog only shows.
    Form look = body.Row();
    const ChoiceField align = look.Choice("align", "Align", {"Left", "Right", "Centre"});
    align.Set(0);
    align->Disable();
    look.Button("font", "Font", [] {})->Disable();

    dialog.AddOk({"buttonok", wxID_OK});
    dialog.AddCancel({"buttoncanc", wxID_CANCEL});
    if (!dialog.Run())
        return std::nullopt;
    return GenericTextEntry{text.Get().substr(0, longest), side.Get() == 0, hidden.Get(), offset.Get()};
}

}  // namespace partora
