/*
 * Asks for the values of a time signature, key signature, new part, tuplet or refrain change. Each
 * dialog lays out its fields, runs until it is closed, and has its fields turned into a result
 * only if it was confirmed. The key and tuplet dialogs test the input when OK is pressed, whereas
 * a time signature is composed and tested after its dialog has closed.
 */
#include "dialogs/entry_dialogs.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"
#include "dialogs/tuplet_fields.h"

#include <wx/gauge.h>

namespace partora {
namespace {

/// Each mode from seven sharps to seven flats.
constexpr std::pair<const char*, int> kKeys[] = {
    {"Major C#", 7},  {"Major F#", 6},  {"Major B", 5},   {"Major E", 4},   {"Major A", 3},   {"Major D", 2},
    {"Major G", 1},   {"Major C", 0},   {"Major F", 8},   {"Major Bb", 9},  {"Major Eb", 10}, {"Major Ab", 11},
    {"Major Db", 12}, {"Major Gb", 13}, {"Major Cb", 14}, {"Minor A#", 22}, {"Minor D#", 21}, {"Minor G#", 20},
    {"Minor C#", 19}, {"Minor F#", 18}, {"Minor B", 17},  {"Minor E", 16},  {"Minor A", 15},  {"Minor D", 23},
    {"Minor G", 24},  {"Minor C", 25},  {"Minor F", 26},  {"Minor Bb", 27}, {"Minor Eb", 28}, {"Minor Ab", 29},
};

}  // namespace

TimeSignDlg::TimeSignDlg() : Dialog("TimeSignatureDialog", "Time Signature", nullptr, kFixedDialogStyle)
{
    constexpr int kGaugeRange = 10;
    Form& body = Body();
    body.Label("Time ( C =4/4,  c/ =2/2,  num/den )", {"statictext3", 102});
    m_shown = body.Text({"textctrl_ext", 107}, {});
    // An empty gauge, which the layout uses as the line between the two signatures.
    body.Add(new wxGauge(body.Parent(), 6002, kGaugeRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                         wxDefaultValidator, "gauge2"));
    Form row = body.Row();
    m_hasInternal = row.Check({"checkbox_int", 101}, {});
    m_internal = row.Text({"textctrl_int", 109}, {});
    AddOk({"buttonOk", 103}, {}, "Ok");
    AddCancel({"button13", 112});
}

std::optional<std::string> TimeSignDlg::Run()
{
    if (!Dialog::Run())
        return std::nullopt;
    // An unticked box passes no internal signature, whatever text stands in its field.
    const auto result =
        ComposeTimeSignature(m_shown.Get(), m_hasInternal.Get() ? std::optional(m_internal.Get()) : std::nullopt);
    // Passes takes a Verdict, so a result that holds text is turned into an empty one, which
    // stands for no complaint.
    if (!Passes(std::get_if<Complaint>(&result) ? Verdict(std::get<Complaint>(result)) : Verdict()))
        return std::nullopt;
    return std::get<std::string>(result);
}

KeySignDlg::KeySignDlg() : Dialog({"KeySignatureDialog", 106}, "KeySignature")
{
    m_keys = Body().List({"Armat_lb", 107}, {}, {24, 16});
    for (const auto& [name, code] : kKeys)
        m_keys.Append(name);
    // The last entry is empty, and names no key.
    m_keys.Append("");
    // kKeys fills rows 0 to 29 and the empty entry is row 30; refusing that row, and a missing
    // selection, keeps the lookup in Run within the table.
    AddOk({"Ok_b", 108}, [this] { return m_keys.Get() >= 0 && m_keys.Get() < std::ssize(kKeys); });
    AddCancel({"Canc_b", 111}, {}, "Canc");
}

std::optional<int> KeySignDlg::Run()
{
    // The row is the index into kKeys: row 8, "Major F", gives code 8, and row 15, "Minor A#",
    // gives 22.
    return Dialog::Run() ? std::optional(kKeys[m_keys.Get()].second) : std::nullopt;
}

// The constructor leaves the dialog without fields, so this must be called before the dialog is
// run or its getters are used.
void AddPartDlg::Init()
{
    Form box = Body().Box({"Add Part Options", {"staticbox11", 6003}});
    m_name = box.Text({"input_partname", 102}, {"Part Name", {"partname", 106}}, 22);
    // Only a listed count can be chosen: a typed one would make a part without staves.
    m_staves = box.Combo({"choice_staves", 103}, {"Number of Staves", {"number_staves", 107}}, NumberedItems(1, 3),
                         wxCB_READONLY);
    // Row 0 stands for one staff; GetStaves adds the one back.
    m_staves.Set(0);
    AddOk({"ok_button", 6001});
    AddCancel({"cancel_button", 6002});
}

std::optional<EditorDialogs::NewPart> RunAddPartDlg()
{
    AddPartDlg dialog;
    dialog.Init();
    if (!dialog.Dialog::Run())
        return std::nullopt;
    return EditorDialogs::NewPart{dialog.GetPartName(), dialog.GetStaves()};
}

std::optional<EditorDialogs::Tuplet> RunTupletDlg(bool tuplet)
{
    // A default-made value supplies the usual number and line of a tuplet; a refrain change starts
    // at 1 without a line.
    const EditorDialogs::Tuplet usual;
    Dialog dialog("dtuplet", TupletTitle(tuplet), nullptr, kFixedDialogStyle);
    const TupletFields fields(dialog.Body(), tuplet);
    fields.number.SetInt(tuplet ? usual.number : 1);
    fields.line.Set(tuplet && usual.drawLine);
    Form box = dialog.Body().Box(kTupletParameters);
    const RadioField side = box.Radio({"radioUpDown", 18912}, "Draw", {"Up", "Down"});
    // The same form as for a tuplet that exists, whose offsets a new one does not have yet.
    const std::tuple<const char*, int, const char*> offsets[] = {
        {"dxleft", 18913, "dx left"}, {"dxright", 18914, "dx right"}, {"dy", 18915, "dy"}};
    for (std::size_t offset = 0; offset < std::size(offsets); ++offset) {
        const auto& [name, id, label] = offsets[offset];
        box.Text({name, id}, {label, kTupletOffsetLabels[offset]})->Disable();
    }
    // The number is checked when OK is pressed, before GetInt reads it below.
    dialog.AddOk({"button7", 6083}, [&] { return Passes(CheckTupletNumber(fields.number.Get())); });
    dialog.AddCancel({"button5", 6084});
    // The button does nothing and is hidden, as there is no tuplet yet that values could be
    // applied to.
    dialog.AddApply({"buttonApply", 18919}, [] {})->Hide();
    if (!dialog.Run())
        return std::nullopt;
    // The fields are read while `dialog` still exists; row 0 of the side is "Up", so the
    // comparison gives true for it.
    return EditorDialogs::Tuplet{fields.number.GetInt(), side.Get() == 0, fields.line.Get()};
}

}  // namespace partora
