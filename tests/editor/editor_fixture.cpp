/*
 * Drives the editor's real windows for the tests: the constructor fills a score of two parts, Open
 * brings a frame on it to the screen, and the helpers send that frame input or read back what came
 * of it. Choose and Press hand a command or a button event straight to the program, while Click,
 * Drag, ClickButton and Type run xdotool, so that the input takes the way through the X server.
 * PointOf and PointAtEnd give canvas pixels, which MoveTo turns into places on the screen. A frame
 * has to be opened before the helpers that take one, and the destructor closes the editor before
 * the members that serve it go.
 */
#include "editor/editor_fixture.h"

#include "base/ui/wx_text.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace partora {
namespace {

/// Waits until the window manager and this program have seen what it did.
void Xdotool(const std::string& arguments)
{
    // The shell runs the line, which is why Open can redirect the output. A failed assertion
    // leaves this function alone; the caller goes on.
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    // Five rounds make 75 ms at least, with the events handled after each pause.
    for (int round = 0; round < 5; ++round) {
        wxMilliSleep(15);
        GuiTest::Settle();
    }
}

std::string MoveTo(const wxWindow& window, wxPoint pixel)
{
    const wxPoint place = window.ClientToScreen(pixel);
    return Format("mousemove %d %d ", place.x, place.y);
}

wxPoint ToPixel(const wxVORozodCanvas& canvas, GPoint point)
{
    // Score points count upwards from the bottom, pixels downwards, hence the flip before the
    // scrolling is taken off.
    return canvas.CalcScrolledPosition({point.x, canvas.GetImage().FlipY(point.y)});
}

}  // namespace

EditorTest::EditorTest()
{
    EXPECT_TRUE(m_errors.LoadErrFiles());
    InitEditor(EditorStage::Start);
    Spartito& flute = m_score.AddNewSpartito(0, 1, "Flute");
    while (flute.GetNumBattute() < 8)
        flute.GetMeasures().AddBattuta(flute.GetNumBattute() + 1);
    m_score.AddNewSpartito(1, 1, "Oboe");
    // The layout of a first start, whatever the tests before left in the configuration.
    m_workspace.Load();
    for (int palette = 78; palette <= 100; ++palette)
        m_workspace.SetMenuPosition(palette, {});
    m_workspace.SetWindowRect(kScoreWindowName, {20, 20, 1000, 800});
}

EditorTest::~EditorTest()
{
    CloseEditor();
    Settle();
}

wxVORozodFrame& EditorTest::Open(int part)
{
    EXPECT_TRUE(OpenSymbolicView(nullptr, part));
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    // Keys from xdotool go to the window that has the focus, so a test may type as soon as this
    // returns.
    WaitFor([&] { return frame.GetCanvas().HasFocus() && frame.IsActive(); });
    Xdotool("getactivewindow >/dev/null");
    EXPECT_EQ(frame.GetClientSize().x, Use<WorkSpace>().GetWindowRect(kScoreWindowName)->w);
    return frame;
}

void EditorTest::InView(wxVORozodFrame& frame, const std::function<void()>& action)
{
    bool ran = false;
    frame.GetCanvas().RunInView([&] {
        ran = true;
        action();
    });
    EXPECT_TRUE(ran) << "the view did not run the action";
}

void EditorTest::WaitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 500; ++round) {
        Settle();
        if (condition())
            return;
        wxMilliSleep(10);
    }
    // Thrown after 500 rounds, five seconds at least, since a mere expectation would let the test
    // go on without its condition.
    throw std::runtime_error("waited in vain");
}

void EditorTest::Choose(wxVORozodFrame& frame, int menuItem)
{
    EXPECT_TRUE(frame.ProcessCommand(menuItem)) << menuItem;
}

void EditorTest::Press(wxVORozodFrame& frame, ToolId tool)
{
    wxButton& button = frame.GetTools().GetTool(tool);
    EXPECT_TRUE(button.IsShown());
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    button.ProcessWindowEvent(event);
}

void EditorTest::Click(wxWindow& window, wxPoint pixel)
{
    Xdotool(MoveTo(window, pixel) + "click 1");
}

void EditorTest::Drag(wxWindow& window, wxPoint from, wxPoint to)
{
    // Press and release are two calls, so that the program has handled the press before the
    // pointer moves on.
    Xdotool(MoveTo(window, from) + "mousedown 1");
    Xdotool(MoveTo(window, to) + "mouseup 1");
}

void EditorTest::ClickButton(PaletteId id, int button)
{
    Xdotool("sleep 0.2");
    const Palette& palette = *FindPalette(id);
    const GPoint centre = palette.GetItemRect(button).Center();
    Click(palette.GetFrame().GetCanvas(), {centre.x, palette.GetDrawArea()->FlipY(centre.y)});
}

void EditorTest::Type(wxVORozodFrame& frame, const std::string& keys)
{
    WaitFor([&] { return frame.IsActive(); });
    Xdotool(keys);
}

Battuta& EditorTest::Measure(int part, MeasurePosition position)
{
    return *CurPartitura().parts.GetAt(part - 1)->GetMeasures().At(position);
}

std::vector<Kind> EditorTest::Figures(int part, MeasurePosition position)
{
    std::vector<Kind> kinds;
    for (const Figura& figure : Measure(part, position).GetLayer(0).GetFigures())
        kinds.push_back(figure.GetKind());
    return kinds;
}

wxPoint EditorTest::PointAtEnd(wxVORozodFrame& frame, const Battuta& measure, int step)
{
    const ViewGuard view(frame.GetCanvas().GetView());
    // Four units left of the right edge keep the point inside the measure.
    return ToPixel(frame.GetCanvas(), measure.GetPos() + GPoint{measure.GetVU2Rgt() - 4, step * kStaffStep});
}

wxPoint EditorTest::PointOf(wxVORozodFrame& frame, const DrawObject& symbol)
{
    const ViewGuard view(frame.GetCanvas().GetView());
    return ToPixel(frame.GetCanvas(), symbol.GetPos());
}

std::string EditorTest::Prompt(wxVORozodFrame& frame)
{
    return FromWx(frame.GetTools().GetPromptField().GetValue());
}

}  // namespace partora
