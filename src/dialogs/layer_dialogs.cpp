/*
 * Holds the dialogs that work on the layers of a part: colouring chosen layers in the score,
 * picking two layers to move, and picking several for a split. The last two are modal and return
 * the chosen rows, counted from 0, whereas the colour view stays open beside the score, acts on
 * the part directly and redraws the views after each change.
 */
#include "dialogs/layer_dialogs.h"

#include "base/ui/dialog.h"
#include "core/score/score_services.h"

#include <wx/textctrl.h>

namespace partora {
namespace {

Items LayerNames(int layers)
{
    return NumberedItems(1, layers, "Layer %d");
}

class ViewLayerDlg : public Dialog {
public:
    explicit ViewLayerDlg(Spartito& part) : Dialog("ViewLayer", "View Layer with color"), m_part(&part)
    {
        Form columns = Body().Box({"Select Layer", "staticbox6"}).Row();
        m_layers = columns.List("log", LayerNames(kLayersPerStaff * part.GetNumPentagrammi()), {16, 8});
        Form side = columns.Column();
        // Made directly with the toolkit, since the swatch needs its background colour changed;
        // its parent window deletes it.
        m_swatch = new wxTextCtrl(side.Parent(), wxID_ANY, {}, wxDefaultPosition, side.Measure({8, 1}),
                                  wxTE_READONLY | wxBORDER_SIMPLE, wxDefaultValidator, "color");
        side.Add(m_swatch, {"Color", "statictext3"});

        m_layers.OnChange([this] { ShowSwatch(); });
        m_layers.OnDoubleClick(Guarded([this] { View(); }));
        AddExtra("resetbutton", "Reset", [this] { Reset(); });
        AddApply(
            "viewbutton", [this] { View(); }, "View")
            ->SetDefault();
        // Close resets as well, so that the colours do not stay on after the dialog.
        AddCancel(
            "closebutton", [this] { Reset(); }, "Close");
        // The handle turns false once the part is gone, which ends the dialog's reason to stay
        // open.
        KeepOpenWhile([this] { return static_cast<bool>(m_part); });
    }

private:
    void ShowSwatch()
    {
        wxColour colour;
        const std::uint32_t rgb = ToRgb(GetEditColour(m_layers.Get()));
        // The colour is packed with red in the highest of three bytes: 0xFF8000 gives 255, 128 and
        // 0.
        colour.Set(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        m_swatch->SetBackgroundColour(colour);
        m_swatch->Refresh();
    }

    void View()
    {
        // A negative row means that nothing is selected, which can happen because the View button
        // needs no selection.
        if (m_layers.Get() < 0)
            return;
        m_part->SetLayerColourView(true, m_layers.Get());
        Use<ScoreViews>().RefreshViews(0);
    }

    void Reset()
    {
        // Goes through every possible layer, not just the listed ones, so it needs neither the
        // selection nor the number of staves.
        for (int layer = 0; layer < kMostLayers; ++layer)
            m_part->SetLayerColourView(false, layer);
        Use<ScoreViews>().RefreshViews(0);
    }

    Handle<Spartito> m_part;
    ListField m_layers;
    wxTextCtrl* m_swatch;
};

}  // namespace

MoveLayerDlg::MoveLayerDlg(int layers) : Dialog("MoveLayer", "Move Layer")
{
    Form box = Body().Box({"Select Layers", "staticbox3"});
    // Only the layers can be chosen: a typed text would name none.
    m_first = box.Combo("list1", {"First Layer", "statictext6"}, LayerNames(layers), wxCB_READONLY);
    m_second = box.Combo("list2", {"Second Layer", "statictext7"}, LayerNames(layers), wxCB_READONLY);
    m_first.Set(0);
    m_second.Set(0);
    // The toolkit takes no window identifiers above 32767, so the buttons keep its own.
    AddOk("button4");
    AddCancel("button5");
}

std::optional<std::pair<int, int>> RunMoveLayerDlg(int layers)
{
    // The dialog is still alive when its layers are read, since it is a local object and Run only
    // ends its modal loop.
    MoveLayerDlg dialog(layers);
    return dialog.Run() ? std::optional(dialog.GetLayers()) : std::nullopt;
}

std::vector<int> ChooseLayers(int layers)
{
    Dialog dialog("splitlayers", "Splitting Part");
    dialog.Body().Label("Select Layer");
    const ListField list = dialog.Body().List("layers", LayerNames(layers), {26, 8}, wxLB_MULTIPLE);
    dialog.AddOk("ok");
    dialog.AddCancel("cancel");
    // An empty result means either a cancel or OK with no layer selected; the caller cannot tell
    // them apart.
    return dialog.Run() ? list.GetAll() : std::vector<int>();
}

int RunViewLayerDlg(Spartito& part)
{
    (new ViewLayerDlg(part))->Open();
    // Returned at once, while the dialog is still open, so it says nothing about what the user
    // does there.
    return 1;
}

}  // namespace partora
