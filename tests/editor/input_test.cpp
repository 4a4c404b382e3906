// Writing music with the real pointer and keyboard.
#include "editor/commands/shortcuts.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "editor/logs/log_file.h"

#include <gmock/gmock.h>
#include <wx/clipbrd.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Input reaches the frames as real events, so a helper that acts also waits for the effect in the
// score or in the pending command. The order is Open, then Arm, then Enter: a click places a note
// only while a note command is pending.
class Writing : public EditorTest {
protected:
    void Enter(wxVORozodFrame& frame, MeasurePosition position, int step)
    {
        // The count is taken before the click. Taken afterwards it could already include the new
        // figure, and the wait for a larger number would run out. The wait also runs out when no
        // command that adds a figure is pending.
        const std::size_t before = Measure(1, position).GetNested().size();
        Click(frame.GetCanvas(), PointAtEnd(frame, Measure(1, position), step));
        WaitFor([&] { return Measure(1, position).GetNested().size() > before; });
    }

    // The wait looks at the frame that got the keys. A command that is already pending satisfies
    // it at once, so consecutive calls should expect different commands, or the second proves
    // nothing about its keys.
    void Arm(wxVORozodFrame& frame, const std::string& keys, Cmd expected)
    {
        Type(frame, keys);
        WaitFor([&] { return Pending(frame).CommandId == expected; });
    }

    // The index counts the figures as they stand now in measure 1 of part 1. Deleting or beaming
    // figures shifts or removes indices, so look a figure up again after such a step.
    static Figura& Figure(int index) { return *Measure(1, 1).GetNested().at(index); }

    /// A note entered in the full score stands out in grey, in every view, until the edits are committed.
    static bool IsInked(wxVORozodFrame& frame, const Figura& note, Color colour)
    {
        // One pixel beside the note's point is compared for an exact colour match. The answer is
        // true only after the frame has redrawn its image, which is why callers poll it.
        const wxPoint head = PointOf(frame, note);
        return frame.GetCanvas().GetImage().GetPixel(head.x + 1, head.y - 1) == ToRgb(colour);
    }
};

TEST_F(Writing, ADigitAndAClickMakeANoteThatEveryViewShows)
{
    wxVORozodFrame& part = Open(1);
    m_workspace.SetWindowRect(kScoreWindowName, {500, 300, 1000, 800});
    wxVORozodFrame& full = Open();

    Arm(full, "key 5", Cmd{102});
    EXPECT_EQ(Prompt(full), " Quarter note: Select Note position");
    // The key was typed in the full score alone, yet both views must hold the same pending
    // command.
    for (wxVORozodFrame* frame : {&full, &part}) {
        const EditCommand& command = Pending(*frame);
        EXPECT_EQ(command.CommandId, Cmd{102});
        EXPECT_EQ(command.SelectionType, SelectionType::Insertion);
        EXPECT_THAT(std::span(command.ArgV).first(4), ElementsAre(0, 1, 2, 2));
    }

    Enter(full, 1, 5);
    ASSERT_THAT(Figures(1, 1), ElementsAre(Kind::NSemiminima));
    EXPECT_EQ(Figure(0).GetStaffStep(), 5);
    // The figure is in the score before the views need have been repainted, so the colours are
    // waited for and not checked once.
    WaitFor([&] { return IsInked(full, Figure(0), Color::Grey) && IsInked(part, Figure(0), Color::Grey); });
    EXPECT_THAT(m_prompts.messages, IsEmpty());
    // The master logs its own edit as new, numbered 0 and not received.
    ASSERT_EQ(Log().GetEntries().size(), 1U);
    const LogEntry& logged = Log().GetEntries().front();
    EXPECT_EQ(logged.command.CommandId, Cmd{102});
    EXPECT_THAT(logged.origins, ElementsAre("Local", "Davavorir", "None"));
    EXPECT_EQ(logged.number, 0);
    EXPECT_FALSE(logged.remote);
    EXPECT_TRUE(logged.marked);
}

// The second press of a quick pair comes as a double click, and is a press all the same: quick entry loses no note.
// The window is the drawing size of its canvas, and the score may be drawn higher: all of it takes clicks.
TEST_F(Writing, ANoteGoesWhereverTheScoreIsDrawnAlsoAboveTheWindowsHeight)
{
    wxVORozodFrame& frame = Open();
    wxVORozodCanvas& canvas = frame.GetCanvas();
    WaitFor([&] { return !canvas.GetWindow()->NeedsLayout(); });
    // FlipY turns an image row into the window's upward coordinate. Row 0 is the top of the
    // picture, so this asks whether the highest drawn row still counts as inside the window.
    canvas.RunInView([&] { EXPECT_TRUE(canvas.GetWindow()->IsPointIn({100, canvas.GetImage().FlipY(0)})); });

    frame.SetClientSize(760, 200);
    // The new size takes several rounds of events to arrive. The loop repaints until the canvas is
    // lower than the frame's 200 pixels, the window's height is the canvas height less the margin,
    // and no layout is outstanding; only then are points worth computing.
    WaitFor([&] {
        canvas.Refresh();
        canvas.Update();
        Settle();
        const KeboWindow& window = *canvas.GetWindow();
        return canvas.GetClientSize().y < 200 && window.GetHeight() == canvas.GetClientSize().y - Canvas::kMargin &&
               !window.NeedsLayout();
    });
    const wxPoint place = PointAtEnd(frame, Measure(1, 1), 5);
    // If the place lay within the window's height, the click below would succeed without testing
    // anything, so the test stops here.
    ASSERT_GT(canvas.GetImage().FlipY(place.y), canvas.GetWindow()->GetHeight()) << "above the window's height";
    Arm(frame, "key 5", Cmd{102});
    Enter(frame, 1, 5);
    EXPECT_THAT(Figures(1, 1), ElementsAre(Kind::NSemiminima));
}

TEST_F(Writing, EachClickOfADoubleClickPutsInANote)
{
    wxVORozodFrame& frame = Open();
    Arm(frame, "key 5", Cmd{102});
    // The typed mousemove command works in screen coordinates, while PointAtEnd answers in those
    // of the canvas.
    const wxPoint place = frame.GetCanvas().ClientToScreen(PointAtEnd(frame, Measure(1, 1), 5));
    // Both clicks go out in one command, 60 ms apart. Two calls of Enter would wait for the first
    // note in between, and the pair might no longer count as a double click.
    Type(frame, Format("mousemove %d %d click --repeat 2 --delay 60 1", place.x, place.y));
    WaitFor([&] { return Figures(1, 1).size() == 2; });
}

TEST_F(Writing, TheNoteKeysOfAnImageViewArmTheNoteForTheScoresViews)
{
    wxVORozodFrame& score = Open();
    ASSERT_TRUE(Main(nullptr, std::make_unique<BlankPages>(), 0));
    wxVORozodFrame& image = *Views().GetCurrentFrame();
    // Keys go to the active window, so typing must not begin before the new image view has become
    // active.
    WaitFor([&] { return image.IsActive(); });
    Type(image, "key 5");
    // Arm does not fit here: it waits on the frame that gets the keys, and this one stays without
    // the note command.
    WaitFor([&] { return Pending(score).CommandId == Cmd{102}; });
    EXPECT_EQ(Prompt(image), " Quarter note: Select Note position");
    EXPECT_NE(Pending(image).CommandId, Cmd{102}) << "the pages take no note";
}

TEST_F(Writing, AfterAnUndoNoViewWaitsForAClickAndThePromptSaysSo)
{
    wxVORozodFrame& part = Open(1);
    wxVORozodFrame& full = Open();
    Arm(full, "key 5", Cmd{102});
    Enter(full, 1, 5);
    // Undo takes back more than the note: the command that would have stayed pending for the next
    // click is dropped as well, also in the part view, which got no input.
    Choose(full, 30);
    EXPECT_TRUE(Figures(1, 1).empty());
    for (wxVORozodFrame* frame : {&full, &part}) {
        EXPECT_EQ(Pending(*frame).CommandId, Cmd::Nothing);
        EXPECT_EQ(Prompt(*frame), " Editing");
    }
}

TEST_F(Writing, EnterOrShiftTurnsTheDigitsIntoRests)
{
    wxVORozodFrame& frame = Open();
    // The same digit 8 gives 109 while Return is held and 99 once it is up. The keyup at the end
    // matters, because a key left down would carry over into the next line.
    Arm(frame, "keydown Return key 8 keyup Return", Cmd{109});
    Arm(frame, "key 8", Cmd{99});
    // Letting go of either key gives the digits back to the notes, though the other is still held.
    Arm(frame, "keydown Return keydown shift keyup shift key 5 keyup Return", Cmd{102});
    Arm(frame, "key shift+0", Cmd{117});
    Arm(frame, "key ctrl+s", Cmd::Sharp);
    Arm(frame, "key KP_Subtract", Cmd::Flat);
    Arm(frame, "key equal", Cmd::Tie);
    // This key switches an option and arms no command, so the menu's check mark is what can be
    // waited for.
    Type(frame, "key b");
    WaitFor([&] { return !frame.GetMenus().IsChecked(menu::kAutoBeaming); });
    EXPECT_FALSE(m_options.AutoBeaming);
}

TEST_F(Writing, AKeyChoosesItsNoteAndThenGoesToTheScreenObjectsWhichMayTakeIt)
{
    class KeyTaker : public ScrObject {
    public:
        std::vector<int> keys;

        Extents GetExtents() const override { return {}; }
        void Draw() override {}
        int KeyDown(int key) override
        {
            keys.push_back(key);
            return 1;
        }
    };
    wxVORozodFrame& frame = Open();
    // The list takes ownership, and the reference stays usable only until Delete at the end of the
    // test. The object has to leave the list there, since its class is local to this test.
    auto owned = std::make_unique<KeyTaker>();
    KeyTaker& taker = *owned;
    ScreenObjectList().InsertEnd(std::move(owned));
    Arm(frame, "key 5", Cmd{102});
    Type(frame, "key F2");
    // The 5 is recorded although it has already armed a note. F2 arrives as one less than kKeyF1,
    // so function keys count downwards in this key numbering.
    EXPECT_THAT(taker.keys, ElementsAre('5', kKeyF1 - 1));
    ScreenObjectList().Delete(&taker);
}

TEST_F(Writing, EveryReleasedKeyIsPassedOn)
{
    wxVORozodFrame& frame = Open();
    for (const int code : {int(WXK_RETURN), int(WXK_SHIFT), int('8')}) {
        // A new event starts out unskipped, so GetSkipped below shows that a handler passed this
        // very key on. Return and shift matter most, as their release also ends the rests.
        wxKeyEvent key(wxEVT_KEY_UP);
        key.m_keyCode = code;
        key.SetEventObject(&frame.GetCanvas());
        EXPECT_FALSE(frame.GetCanvas().GetEventHandler()->ProcessEvent(key)) << code;
        EXPECT_TRUE(key.GetSkipped()) << code;
    }
}

TEST_F(Writing, EachSignKeyArmsTheCommandOfItsPaletteButton)
{
    struct Case {
        int key;
        bool forRests;
        int command;
    };
    // Answers the tuplet question at once with a default Tuplet, so that a key which asks for one
    // arms its command without a user.
    struct Triplets : EditorDialogs {
        std::optional<Tuplet> RunTupletDlg(bool) override { return Tuplet{}; }
    };
    const Fresh<Triplets, EditorDialogs> dialogs;
    wxVORozodFrame& frame = Open();
    // clang-format off
    for (const Case& row : {
             // The flag can change what a key means: the keypad's divide key gives 257 for notes
             // but 55 for rests, the same command that the equals sign gives for notes.
             Case{'9', false, 60}, {WXK_NUMPAD9, false, 60}, {'S', false, 230}, {WXK_NUMPAD_ADD, false, 230},
             {'F', false, 233}, {WXK_NUMPAD_SUBTRACT, false, 233}, {'N', false, 236}, {WXK_NUMPAD_MULTIPLY, false, 236},
             {'X', false, 239}, {'V', false, 240}, {WXK_NUMPAD_DECIMAL, false, 174}, {'=', false, 55},
             {'G', false, 257}, {WXK_NUMPAD_DIVIDE, false, 257}, {WXK_NUMPAD_DIVIDE, true, 55},
             {WXK_NUMPAD0, false, 107}, {WXK_NUMPAD8, true, 109}, {'1', true, 116}}) {
        // clang-format on
        frame.GetCanvas().RunForUser([&] { EXPECT_TRUE(RunShortcut(row.key, row.forRests)) << row.key; });
        // The shortcut ran directly and not through typed input, so the pending command can be
        // read without waiting.
        EXPECT_EQ(static_cast<int>(Pending(frame).CommandId), row.command) << row.key << " " << row.forRests;
    }
}

TEST_F(Writing, PalettesAddSignsBetweenTheKeysOfTheScore)
{
    wxVORozodFrame& frame = Open();
    Choose(frame, 60);
    ASSERT_EQ(OpenPalettes().size(), 22U);

    ClickButton(PaletteId::Notes, 4);
    WaitFor([&] { return Pending(frame).CommandId == Cmd{102}; });
    // The note command stays pending after each click, so one press of the button serves all four
    // notes. They become figures 0 to 3, which the steps below address by index.
    for (const int step : {2, 4, 7, 11})
        Enter(frame, 1, step);

    Arm(frame, "key s", Cmd::Sharp);
    Click(frame.GetCanvas(), PointOf(frame, Figure(1)));
    WaitFor([&] { return Figure(1).FindSign(Kind::Diesis); });

    ClickButton(PaletteId::Horizontals, 1);
    WaitFor([&] { return Pending(frame).CommandId == Cmd::Slur; });
    // A slur takes two clicks, its first note and then its last. The wait therefore looks for the
    // spanner on figure 3.
    Click(frame.GetCanvas(), PointOf(frame, Figure(0)));
    Click(frame.GetCanvas(), PointOf(frame, Figure(3)));
    WaitFor([&] { return Figure(3).GetSpanners().size() == 1; });

    Arm(frame, "key 4", Cmd{103});
    for (const int step : {8, 7, 6, 5, 4, 3, 2, 1})
        Enter(frame, 2, step);
    // The screenshot is optional and is taken only when the environment names a folder. The
    // pointer first moves 60 pixels aside from the last note entered.
    if (const char* folder = std::getenv("PARTORA_PICTURES")) {
        Type(frame, "mousemove_relative 60 0");
        EXPECT_EQ(std::system(Format("import -window root %s/editor.png", folder).c_str()), 0);
    }

    Press(frame, ToolId::Delete);
    Click(frame.GetCanvas(), PointOf(frame, Figure(2)));
    WaitFor([&] { return Figures(1, 1).size() == 3; });
    EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(Writing, ARubberBandBeamsNotesOrCopiesAPicture)
{
    // Switched off before the notes are entered, so that the group found later can only come from
    // the rubber band.
    m_options.AutoBeaming = false;
    wxVORozodFrame& frame = Open();
    Arm(frame, "key 4", Cmd{103});
    Enter(frame, 1, 2);
    Enter(frame, 1, 3);
    // Both corners are worked out while the notes are still two figures. After the beaming the
    // measure holds a single group, and Figure(1) would be out of range.
    const wxPoint from = PointOf(frame, Figure(0)) - wxPoint(10, 35);
    const wxPoint to = PointOf(frame, Figure(1)) + wxPoint(14, 30);

    frame.GetCanvas().RunForUser([] { PressPaletteButton(PaletteId::Beaming, 1); });
    Drag(frame.GetCanvas(), from, to);
    WaitFor([&] { return Figures(1, 1) == std::vector{Kind::GruppoNote}; });

    Choose(frame, 125);
    Drag(frame.GetCanvas(), from, to);
    WaitFor([&] { return !m_prompts.messages.empty(); });
    EXPECT_THAT(m_prompts.messages, ElementsAre("The sub-image selected is in the clipboard"));
    EXPECT_THAT(m_prompts.captions, ElementsAre("Message"));
    wxBitmapDataObject picture;
    // The clipboard must be open while GetData reads it; the locker closes it again at the end of
    // the test.
    const wxClipboardLocker opened;
    ASSERT_TRUE(wxTheClipboard->GetData(picture));
    // The picture has exactly the size of the band: the distance between the notes plus 10 + 14
    // pixels in width, and their difference in height plus 35 + 30.
    EXPECT_EQ(picture.GetBitmap().GetSize(), wxSize(to.x - from.x, to.y - from.y));
}

TEST_F(Writing, TheHandleTurnsAPaletteWhichOpensThatWayAgain)
{
    wxVORozodFrame& frame = Open();
    Choose(frame, 95);
    // The palette is looked up on each call, so no reference outlives a rebuilt or closed one. A
    // handle whose right extent is less than its upper one counts as narrow. Its letter names the
    // direction a click turns to: V while the palette is horizontal, H afterwards.
    const auto handle = [] {
        const Button& item = FindPalette(PaletteId::Mutes)->GetItem(0);
        const Extents size = item.GetExtents();
        return item.GetText() + (size.right < size.up ? " narrow" : " flat");
    };
    EXPECT_EQ(handle(), " V narrow");
    ClickButton(PaletteId::Mutes, 0);
    WaitFor([] { return !FindPalette(PaletteId::Mutes)->IsHorizontal(); });
    EXPECT_EQ(handle(), " H flat");
    Choose(frame, 95);
    EXPECT_EQ(FindPalette(PaletteId::Mutes), nullptr);

    // Choosing 95 opens the palette when it is closed and closes it when it is open. This third
    // choice opens it again, and it must still be taller than wide.
    Choose(frame, 95);
    const wxSize size = FindPalette(PaletteId::Mutes)->GetFrame().GetClientSize();
    EXPECT_GT(size.y, size.x);
    ClickButton(PaletteId::Mutes, 1);
    WaitFor([] { return FindPalette(PaletteId::Mutes)->GetItem(1).GetText() == "Flt"; });
    ClickButton(PaletteId::Mutes, 2);
    WaitFor([&] { return Pending(frame).CommandId == Cmd{276}; });
}

}  // namespace
}  // namespace partora
