/*
 * Drives pictures, recordings, films, pages, lyrics and slide shows through real windows and
 * checks what a user would find there. The tests share one fixture, which owns a temporary folder,
 * a package and a viewer; a test puts components into the package, opens them and looks at the
 * result. Without a media view a component opens in a window of its own, and once a view has been
 * handed to the viewer the contents appear inside that view. Results are read from the windows,
 * from the messages kept in place of dialogs, and from a record of the desktop programs that were
 * started. Much of the work finishes when the event loop runs, so tests settle or poll before they
 * look.
 */
#include "base/directories.h"
#include "base/external_programs.h"
#include "base/ui/data_pictures.h"
#include "core/graphics/canvas.h"
#include "media/audio_sync_frame.h"
#include "media/image/image.h"
#include "media/image_sequence_dlg.h"
#include "media/media_viewer.h"
#include "media/players.h"
#include "media/recordings.h"
#include "media/server_grab.h"
#include "media/tdf_image_frame.h"
#include "package/score_components.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/package_fixture.h"
#include "packagefiles/score/symbolic_score.h"
#include "print/gprint.h"
#include "support/desktop_programs.h"
#include "support/gui/gui_test.h"

#include <functional>
#include <gst/gst.h>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>
#include <wx/colordlg.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/mimetype.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A test that needs the media view calls OpenMediaView before it opens anything; the other tests
// leave it out and so exercise the separate windows. Items returned by the helpers are references
// into the package and last as long as it keeps them.
class Media : public GuiTest {
protected:
    Media()
    {
        // The score directory is set before CreateNew runs, so the package is made with a
        // directory inside the test's own folder.
        StoreDirVariable(kScoreDirVariable, root / "vds");
        // An EXPECT has to do here: the ASSERT macros return from the function they stand in,
        // which a constructor does not allow.
        EXPECT_TRUE(package.CreateNew("Demo"));
    }

    // Writes the content under the given name and drops that file on the package as a user would,
    // so the package itself chooses the kind of component. The caller names the kind that it
    // expects in the template argument.
    template <class Component>
    Component& Drop(const std::string& name, const std::string& content)
    {
        EXPECT_TRUE(WriteFile(root / name, content));
        DropFiles(package, {root / name});
        // The dropped item is taken to be the last in the package. The cast to a reference throws
        // std::bad_cast when the package made another kind of component of the file, which ends
        // the test at this point.
        return dynamic_cast<Component&>(*package.GetItems().back());
    }

    // Draws a picture of one colour, saves it as PNG under a name without a type, and drops those
    // bytes under the wanted name. A name such as "red.jpg" therefore still holds PNG data, which
    // some tests rely on.
    BitmapKF& DropPicture(const std::string& name, Color color)
    {
        // Twice as wide as high, so that a kept proportion shows in the numbers: fitted into 50 by
        // 50 it becomes 50 by 25.
        Canvas canvas(200, 100);
        canvas.Clear(color);
        EXPECT_TRUE(canvas.WritePng(root / "picture"));
        return Drop<BitmapKF>(name, ReadFile(root / "picture").value());
    }

    /// A slide of the picture with every other field at its default.
    static Slide SlideOf(const BitmapKF& picture)
    {
        Slide slide;
        slide.SetComponentId(picture.GetComponentId());
        // The second argument is the text that other tests set to words like "File: first" and
        // find again as the title of the show's window.
        slide.SetFile(picture.fileName, "");
        return slide;
    }

    /// A slide show without slides that follows the recording.
    ExecKF& AddSlideShow(const AudioKF& recording)
    {
        auto& show = package.Add(std::make_unique<ExecKF>("Show"));
        // The emplace is what turns the performance into a slide show; the editor does not open
        // for an ExecKF whose slideShow was left unset.
        show.slideShow.emplace().SetAudioFile(recording.fileName);
        return show;
    }

    // The frame and the view are created with new and belong to the toolkit, which destroys a view
    // along with its parent frame. The view is shown and sized before the viewer learns of it, so
    // whatever is opened next finds it ready.
    TMMCanvas& OpenMediaView()
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
        auto* view = new TMMCanvas(frame);
        view->Show();
        frame->SetClientSize(view->GetViewSize({100, 0}));
        frame->Show();
        viewer.SetMediaView(view);
        return *view;
    }

    /// The grip of the view, with its frame raised and active so that the pointer reaches it.
    wxWindow& ReachGrip(TMMCanvas& view)
    {
        // The cast holds because OpenMediaView gives each view a wxFrame as its parent.
        auto* frame = static_cast<wxFrame*>(view.GetParent());
        frame->Raise();
        // Waits up to two seconds, 200 rounds of 10 ms, for the window manager to make the frame
        // active. After that it goes on in either case, and a drag that misses the grip shows up
        // in the caller's own checks.
        for (int round = 0; round < 200 && !frame->IsActive(); ++round) {
            wxMilliSleep(10);
            Settle();
        }
        return *wxWindow::FindWindowByName("grip", &view);
    }

    /// Presses the grip at its middle, moves the pointer by `by` at once and lets go.
    void DragGrip(const wxWindow& grip, wxSize by)
    {
        // Screen coordinates, because xdotool moves the real pointer. For a grip of 16 by 16 at
        // (300, 200) the press lands at (308, 208), and a move by (80, 40) lets go at (388, 248).
        const wxPoint from = grip.GetScreenRect().GetPosition() + grip.GetSize() / 2;
        const std::string moves = Format("xdotool mousemove %d %d mousedown 1 mousemove %d %d mouseup 1", from.x,
                                         from.y, from.x + by.x, from.y + by.y);
        // The whole gesture goes out in one command, with no pause between press, move and
        // release. A failing ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(std::system(moves.c_str()), 0);
        // The command has ended by now, but its events still have to come back through the server,
        // so the loop gives them at least 200 ms to arrive and be handled.
        for (int round = 0; round < 20; ++round) {
            wxMilliSleep(10);
            Settle();
        }
    }

    // The order of these members matters, since they are destroyed from the last to the first. The
    // viewer is withdrawn before it is destroyed, it goes before the package whose components it
    // shows, and the folder that holds the files goes last.
    TemporaryFolder root;
    RecordedPrompts prompts;
    IdGenerator ids;
    // Declared ahead of the package so that the generator is already provided while the package
    // and its items are made, and still there when they are destroyed.
    Provide<IdGenerator> providedIds{ids};
    TalvoFile package;
    MediaViewer viewer;
    Provide<ComponentViewer> providedViewer{viewer};
};

// The first half reads a PNG under a JPEG name and the second a PostScript text under the same
// name, so it is the content that decides and not the name.
TEST_F(Media, OnlyRasterPicturesAreReadWhateverTheirNames)
{
    const Path file = DropPicture("red.jpg", Color::Red).GetComponentFile();
    const Picture picture = ReadPicture(file, 50, 50).value();
    // The picture of 200 by 100 is scaled by the smaller of 50/200 and 50/100, a quarter, and so
    // comes out as 50 by 25 instead of filling the square.
    EXPECT_EQ(std::pair(picture.width, picture.height), std::pair(50, 25));
    EXPECT_EQ(picture.pixels.front(), 0xFFFF0000);

    // The file is overwritten in place while its component stays in the package, so opening it
    // goes by the usual path and fails at the reading.
    ASSERT_TRUE(WriteFile(file, "%!PS\nshowpage\n"));
    package.GetItems<BitmapKF>().front()->Open();
    // ElementsAre with one entry also proves that reading the good picture before gave no message.
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Couldn't load image")));
}

TEST_F(Media, AnImageLoadsItsFileScaledAndNamesAFileItCannotUse)
{
    const Path file = DropPicture("red.jpg", Color::Red).GetComponentFile();
    Image image;
    ASSERT_TRUE(image.LoadFile(file, 50, 50));
    EXPECT_EQ(std::pair(image.width, image.height), std::pair(50, 25));
    EXPECT_EQ(image.fileName, PathToText(file));
    // The same object is loaded again without limits. A width above 50 shows that the limits of
    // the first call are not carried over.
    ASSERT_TRUE(image.LoadFile(file));
    EXPECT_GT(image.width, 50);

    ASSERT_TRUE(WriteFile(root / "not.png", "plain words"));
    EXPECT_FALSE(image.LoadFile(root / "not.png"));
    // A failed load clears what the earlier good one had left, so a caller does not go on showing
    // the previous picture under a new file's name.
    EXPECT_FALSE(image.bitmap);
    EXPECT_EQ(image.width, 0);
    EXPECT_FALSE(image.LoadFile(root / "gone.png"));
    // The number tells the two failures apart: 5 for a file that is there but holds no picture, 4
    // for one that is missing. The messages stand in the order of the calls.
    EXPECT_THAT(prompts.messages, ElementsAre("error 5 loading image file " + PathToText(root / "not.png"),
                                              "error 4 loading image file " + PathToText(root / "gone.png")));
}

/// A picture is written at the size that fits its print size, or over the whole of it as a page of an image score.
TEST_F(Media, AnImageWritesItsBitmapFittedIntoItsPrintSizeOrOverItForAnImageScore)
{
    Image image;
    ASSERT_TRUE(image.LoadFile(DropPicture("red.jpg", Color::Red).GetComponentFile(), 50, 50));
    // The print size differs in shape from the bitmap of 50 by 25. Fitting takes the smaller of
    // 60/50 = 1.2 and 20/25 = 0.8, which gives 40 by 20; an image score ignores the shape and
    // takes the full 60 by 20.
    image.printWidth = 60;
    image.printHeight = 20;
    // Prints the image to a fresh file and returns the PostScript text, or an empty text if the
    // file cannot be read.
    const auto printed = [&](bool isImageScore) {
        image.isImageScore = isImageScore;
        {
            // The block of its own ends the printer before the file is read back, so that nothing
            // is still held in its buffers.
            GPrint printer(root / "image.ps", {});
            image.PrintPS(printer);
            EXPECT_TRUE(printer.Finish());
        }
        return ReadFile(root / "image.ps").value_or("");
    };
    // The matrix maps the unit square onto 50 columns and 25 rows and turns them over: PostScript
    // counts upwards while the rows come from the top, so y = 1 leads to row 0 and y = 0 to row
    // 25. At 8 bits for a pixel one row needs the 50 bytes of picstr.
    const std::string data = "\n50 25 8 [50 0 0 -25 0 25] {currentfile picstr readhexstring pop} bind image \n";
    EXPECT_THAT(printed(false), HasSubstr("40.000000 PU 20.000000 PU scale\n\n/picstr 50 string def" + data));
    EXPECT_THAT(printed(true), HasSubstr("60.000000 20.000000 scale\n/picstr 50 string def" + data));
    EXPECT_THAT(printed(true), HasSubstr("\n grestore\n"));

    // Without a bitmap the printing still finishes properly and just leaves the picture out.
    image.bitmap.reset();
    EXPECT_THAT(printed(false), Not(HasSubstr("picstr")));
}

TEST_F(Media, APictureOpensInAViewerOfTheToolkitsDefaultSizeUnderItsOwnName)
{
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ASSERT_TRUE(package.GetItems<BitmapKF>().front()->Open());
    TdfImageFrame* shown = nullptr;
    // Open does not return its window, so the list of the toolkit's top-level windows is searched
    // for one of the right type.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* viewer = dynamic_cast<TdfImageFrame*>(window))
            shown = viewer;
    }
    ASSERT_TRUE(shown);
    // A bare frame shows what size the toolkit gives by default on this desktop, which spares the
    // test a fixed number.
    auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
    EXPECT_EQ(shown->GetSize(), plain->GetSize());
    EXPECT_EQ(shown->GetTitle(), picture.GetName());
    plain->Destroy();
    // Dismissing marks the window and the event loop clears it away. Settling here keeps it from
    // turning up in the window list of a later test.
    shown->Dismiss();
    Settle();
}

/// Outside the media view a page and a film open in windows of their own, at their own sizes and in the middle of the
/// screen, under the component's name.
TEST_F(Media, APageAndAFilmOpenAloneAtTheirOwnSizesInTheMiddleOfTheScreen)
{
    struct Case {
        const char* file;
        std::string content;
        wxSize size;
    };
    const Case cases[] = {{"notes.htm", "<p>Notes</p>", {800, 600}}, {"clip.avi", MakeFilm(1), {600, 450}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        // The width in the row picks the kind: 800 stands for the page, any other width for the
        // film. Both branches are cast to ExtKF because the conditional operator needs one common
        // type.
        ExtKF& component = row.size.x == 800 ? static_cast<ExtKF&>(Drop<DocKF>(row.file, row.content))
                                             : static_cast<ExtKF&>(Drop<VideoKF>(row.file, row.content));
        ASSERT_TRUE(component.Open());
        Settle();
        ContentFrame* shown = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            // A window that has been dismissed may still be in the list, so it is passed over;
            // otherwise the page's window could be taken for the film's.
            if (auto* frame = dynamic_cast<ContentFrame*>(window); frame && !frame->IsDismissed())
                shown = frame;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetTitle(), component.GetName());
        EXPECT_EQ(shown->GetSize(), row.size);
        // A busy window manager places the window some time after it is shown, and its frame may shift it by its
        // title bar.
        AwaitFrame(*shown);
        const wxSize screen = wxGetDisplaySize();
        // Computed anew at each call, because the window manager may move the window between two
        // looks.
        const auto middle = [&] { return shown->GetScreenRect().GetPosition() + shown->GetSize() / 2; };
        WaitUntil(
            [&] { return std::abs(middle().x - screen.x / 2) <= 32 && std::abs(middle().y - screen.y / 2) <= 32; });
        // Checked again after the wait so that a failure reports the distance. On a screen 1280
        // wide the middle is 640, so a window 800 wide may start anywhere from 208 to 272.
        EXPECT_LE(std::abs(middle().x - screen.x / 2), 32);
        EXPECT_LE(std::abs(middle().y - screen.y / 2), 32);
        shown->Dismiss();
        Settle();
    }
}

TEST_F(Media, ARecordingPlaysOnBehindAPictureAndComesBackWhenThatCloses)
{
    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    window.Look("media_empty");
    // The recording has to outlast the clicks that follow, since it must still be playing once the
    // picture has been closed.
    AudioKF& recording = Drop<AudioKF>("song.wav", MakeTone(60));
    BitmapKF& first = DropPicture("first.png", Color::Orange);
    const BitmapKF& second = DropPicture("second.png", Color::Teal);

    recording.Open();
    EXPECT_EQ(window.Value("file"), "File: song.wav (wave)");
    window.Look("media_player");
    first.Open();
    // The steps through the package's pictures are offered even where they lead nowhere; the fast ones never.
    for (const char* step : {"start", "previous", "next", "end", "zoomout", "zoomin"})
        EXPECT_TRUE(window.Control(step).IsEnabled()) << step;
    // The fast steps stay disabled for a picture even though a recording is playing behind it.
    for (const char* step : {"fastback", "fastforward"})
        EXPECT_FALSE(window.Control(step).IsEnabled()) << step;
    // The steps do not wrap round. "previous" on the first picture and "next" on the last leave
    // the title as it is, and the button stays enabled.
    window.Click("previous");
    EXPECT_EQ(window.Value("title"), first.GetName());
    window.Click("next");
    EXPECT_EQ(window.Value("title"), second.GetName());
    window.Click("next");
    EXPECT_EQ(window.Value("title"), second.GetName());
    EXPECT_TRUE(window.Control("next").IsEnabled());
    window.Click("start");
    EXPECT_EQ(window.Value("title"), first.GetName());
    window.Click("end");
    EXPECT_EQ(window.Value("title"), second.GetName());
    EXPECT_TRUE(view.HasPlayerFrame());
    window.Look("media_image");

    // Closing the picture uncovers the player of the recording, which has gone on playing all the
    // while, instead of leaving the view empty.
    window.Click("close");
    ASSERT_EQ(view.GetContentMode(), ContentMode::AudioPlayer);
    EXPECT_TRUE(view.GetContentFrame()->GetPlayback()->IsPlaying());
    // Called directly, as an observer of the package would on a removal. The recording itself
    // stays in the package, so this shows what the viewer does by itself: it lets go of the player
    // and empties the view.
    viewer.OnItemRemoving(recording);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    // The transport is disabled as a whole through the panel that holds the play button.
    EXPECT_FALSE(window.Control("play").GetParent()->IsEnabled());

    // A page has neither pictures to step through nor a zoom, and with the recording gone there is
    // nothing to play either.
    Drop<DocKF>("notes.html", "<h1>Programme</h1><p>An evening of songs.</p>").Open();
    EXPECT_EQ(view.GetContentMode(), ContentMode::Document);
    for (const char* control : {"start", "fastback", "previous", "next", "fastforward", "end", "zoomout", "zoomin"})
        EXPECT_FALSE(window.Control(control).IsEnabled()) << control;
    EXPECT_FALSE(window.Control("play").IsEnabled()) << "nothing plays behind the page";
    window.Look("media_document");
}

TEST_F(Media, APictureOpenedInTheMediaViewTakesTheViewerAlreadyThereAndShowsItsZoom)
{
    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    BitmapKF& first = DropPicture("first.png", Color::Orange);
    BitmapKF& second = DropPicture("second.png", Color::Teal);
    ASSERT_TRUE(first.Open());
    // Kept to compare addresses: the same frame after the second Open means that its content was
    // exchanged and no new viewer was made.
    const ContentFrame* shown = view.GetContentFrame();
    ASSERT_EQ(view.GetContentMode(), ContentMode::Image);
    ASSERT_TRUE(second.Open());
    EXPECT_EQ(view.GetContentFrame(), shown);
    EXPECT_EQ(window.Value("title"), second.GetName());
    // The exact zoom depends on the size of the view, so the pattern asks just for a whole
    // percentage above zero.
    EXPECT_THAT(window.Value("zoom"), testing::MatchesRegex("[1-9][0-9]*%"));
}

TEST_F(Media, ARecordingIsShownInBoldOnlyWhileItPlaysBehindWhatTheMediaViewShows)
{
    // Notes each request to set or clear the bold type in the order it comes, with the item's
    // address.
    struct Bolds : PackageObserver {
        void SetItemBold(TDFTreeItemData& item, bool bold) override { marks.emplace_back(&item, bold); }
        std::vector<std::pair<const TDFTreeItemData*, bool>> marks;
    } bolds;
    // Provided before the recording is dropped, so that no request from the package or the viewer
    // is missed.
    const Provide<PackageObserver> providedBolds(bolds);
    AudioKF& recording = Drop<AudioKF>("song.wav", MakeTone(60));
    BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    // Counts the requests to set bold for this recording and leaves out those that clear it. The
    // marks are not emptied between the steps, so the count covers the whole test so far.
    const auto boldRecording = [&] {
        return std::ranges::count(bolds.marks, std::pair<const TDFTreeItemData*, bool>(&recording, true));
    };

    ASSERT_TRUE(recording.Open());
    EXPECT_EQ(boldRecording(), 0) << "a player window of its own";
    // Each of the three cases needs an empty start; a player still open would be taken over by the
    // next Open.
    viewer.CloseAll();
    TMMCanvas& view = OpenMediaView();
    ASSERT_TRUE(recording.Open());
    EXPECT_EQ(boldRecording(), 0) << "the player is what the media view shows";
    viewer.CloseAll();
    picture.Open();
    ASSERT_TRUE(recording.Open());
    EXPECT_EQ(view.GetContentMode(), ContentMode::Image);
    // The two earlier openings added nothing, so this one request comes from playing behind the
    // picture.
    EXPECT_EQ(boldRecording(), 1);
}

TEST_F(Media, ASecondRecordingStopsTheFirstAndPlaysInTheSamePlayerWindow)
{
    AudioKF& first = Drop<AudioKF>("first.wav", MakeTone(60));
    AudioKF& second = Drop<AudioKF>("second.wav", MakeTone(60));
    // Lists the player windows that are still in use; a dismissed one may linger among the
    // top-level windows until the event loop has run.
    const auto players = [] {
        std::vector<MMBoardFrame*> found;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* player = dynamic_cast<MMBoardFrame*>(window); player && !player->IsDismissed())
                found.push_back(player);
        }
        return found;
    };
    ASSERT_TRUE(first.Open());
    ASSERT_EQ(players().size(), 1U);
    MMBoardFrame& player = *players().front();
    EXPECT_EQ(player.GetTitle(), "TALVO Mp3/Wave/MIDI Multirate player");
    EXPECT_EQ(player.GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(player.GetSize(), wxSize(450, 340));
    // Serves for comparison alone. The second recording brings a playback of its own into the same
    // window, so this pointer must not be followed after that.
    const Playback* firstPlayback = player.GetPlayback();
    ASSERT_TRUE(second.Open());
    EXPECT_THAT(players(), ElementsAre(&player));
    EXPECT_EQ(player.GetRecording(), &second);
    EXPECT_NE(player.GetPlayback(), firstPlayback);
    EXPECT_TRUE(player.GetPlayback()->IsPlaying());
    EXPECT_EQ(WindowDriver(player).Value("file"), "File: second.wav (wave)");
    EXPECT_TRUE(player.IsPlaying());
    // Stopping goes back to the start, so the progress is 0, and the same playback can be started
    // again without opening the recording anew.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPlayback()->GetProgress(), 0);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    viewer.CloseAll();
    Settle();
}

/// The player takes a file by the last three letters of its name in any case; anything else, and anything it cannot
/// read, goes to the desktop's audio player.
TEST_F(Media, ARecordingPlaysHereOnlyWhenItsNameEndsInAKnownTypeAndItCanBeRead)
{
    // Stands in for the desktop and notes each program started as a list of words, with the
    // program first and the file last.
    DesktopPrograms desktop("audio-player");
    const std::string mpeg = MakeTone(1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    // "Song.MP3" ends in "MP3" and is taken in spite of its capitals. "take.midi" ends in "idi"
    // and "take.wave" in "ave", so both are turned away although they hold a good tone.
    // "broken.wav" passes by its name and fails when it is read.
    for (const auto& [name, content, here] :
         {std::tuple("Song.MP3", mpeg, true), std::tuple("take.midi", MakeTone(1), false),
          std::tuple("take.wave", MakeTone(1), false),
          std::tuple("broken.wav", std::string("RIFF and then nonsense"), false)}) {
        SCOPED_TRACE(name);
        desktop.started.clear();
        // Files are taken as recordings by their usual names, and renamed after.
        AudioKF& recording = Drop<AudioKF>(std::string(name) + ".wav", content);
        const Path file = recording.GetComponentFile();
        // The file on disk and the component's fileName change together, so that the component
        // still leads to its file under the new name.
        std::filesystem::rename(file, file.parent_path() / name);
        recording.fileName = name;
        EXPECT_TRUE(recording.Open());
        std::vector<MMBoardFrame*> players;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* player = dynamic_cast<MMBoardFrame*>(window); player && !player->IsDismissed())
                players.push_back(player);
        }
        if (here) {
            ASSERT_EQ(players.size(), 1U);
            EXPECT_EQ(players.front()->GetRecording(), &recording);
            EXPECT_THAT(desktop.started, testing::IsEmpty());
            // Editing goes to the desktop's program even for a recording that plays here, so the
            // list of started programs grows from none to one.
            EXPECT_TRUE(recording.Edit());
            ASSERT_EQ(desktop.started.size(), 1U);
            EXPECT_EQ(Path(desktop.started[0].back()).filename(), name);
        } else {
            EXPECT_THAT(players, testing::IsEmpty());
            ASSERT_EQ(desktop.started.size(), 1U);
            EXPECT_EQ(Path(desktop.started[0].back()).filename(), name);
        }
        // The next row counts the open players, so the one from this row has to be gone first.
        viewer.CloseAll();
        Settle();
    }
    // These two questions look at the name alone and need no package. IsMidi accepts the four
    // letters of "MIDI", although the player itself refuses a name that ends so.
    AudioKF longer;
    longer.fileName = "Take.MIDI";
    EXPECT_TRUE(longer.IsMidi());
    longer.fileName = "Song.MP3";
    EXPECT_TRUE(longer.IsMp3());
}

TEST_F(Media, ARecordingWhoseFileHasGoneIsNotAvailable)
{
    TMMCanvas& view = OpenMediaView();
    AudioKF& recording = Drop<AudioKF>("song.wav", MakeTone(1));
    ASSERT_TRUE(std::filesystem::remove(recording.GetComponentFile()));
    // Both actions are called through member pointers, so the one set of checks covers them; the
    // caption of the message is the name of the action.
    for (const auto& [caption, action] : {std::pair("Open", &AudioKF::Open), std::pair("Edit", &AudioKF::Edit)}) {
        SCOPED_TRACE(caption);
        // The record of prompts keeps growing, so it is emptied before each action; otherwise the
        // second would find the first one's warning as well.
        prompts.messages.clear();
        prompts.captions.clear();
        prompts.icons.clear();
        EXPECT_FALSE((recording.*action)());
        EXPECT_THAT(prompts.captions, ElementsAre(caption));
        EXPECT_THAT(prompts.messages,
                    ElementsAre("Sorry! the component:\n" + recording.GetName() + "\nis not available."));
        EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
        EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    }
}

// The same holds for the components of one file of every other kind: none of them is handed on without its file.
TEST_F(Media, AComponentWhoseFileHasGoneIsNotAvailableWhateverItsKind)
{
    DesktopPrograms desktop("viewer");
    TMMCanvas& view = OpenMediaView();
    // The flag says whether Edit is tried too; for the score it is Open alone. Dropping is done
    // for the whole list first, so each component had its file when it joined the package.
    const std::vector<std::pair<ExtKF*, bool>> components{
        {&DropPicture("picture.png", Color::Red), true},
        {&Drop<DocKF>("notes.html", "<p>An evening of songs.</p>"), true},
        {&Drop<VideoKF>("clip.avi", MakeFilm(10)), true},
        {&Drop<ScoreKF>("song.mus", "score"), false}};
    for (const auto& entry : components) {
        ExtKF& component = *entry.first;
        const bool edits = entry.second;
        ASSERT_TRUE(std::filesystem::remove(component.GetComponentFile())) << component.GetName();
        for (const char* caption : {"Open", "Edit"}) {
            if (!edits && std::string_view(caption) == "Edit")
                continue;
            SCOPED_TRACE(component.GetName() + " " + caption);
            prompts.messages.clear();
            prompts.captions.clear();
            prompts.icons.clear();
            EXPECT_FALSE(std::string_view(caption) == "Open" ? component.Open() : component.Edit());
            EXPECT_THAT(prompts.captions, ElementsAre(caption));
            EXPECT_THAT(prompts.messages,
                        ElementsAre("Sorry! the component:\n" + component.GetName() + "\nis not available."));
            EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
            EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
        }
    }
    // Checked once at the end, since the list would show a start from any of the rounds above.
    EXPECT_THAT(desktop.started, testing::IsEmpty());
}

TEST_F(Media, WebPagesShowAsPagesWhateverTypeTheDesktopGivesThem)
{
    // Some desktops list *.htm and *.html as XHTML as well, and the toolkit then reports that type.
    wxTheMimeTypesManager->AddFallback(
        wxFileTypeInfo("application/xhtml+xml", "", "", "XHTML page", "htm", "html", "HTM", "HTML", nullptr));
    const std::string markup = "<h1>Programme</h1><p>An evening of songs.</p>";
    // Beside each name stands what the page must show. For the two web pages that is the heading
    // as plain words; for the text file it is the markup itself, tags included.
    for (const auto& [name, shown] : {std::pair("notes.htm", "Programme"), std::pair("NOTES.HTML", "Programme"),
                                      std::pair("notes.txt", markup.c_str())}) {
        SCOPED_TRACE(name);
        Drop<DocKF>(name, markup).Open();
        auto* page = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("page"));
        ASSERT_TRUE(page);
        EXPECT_THAT(page->ToText().utf8_string(), HasSubstr(shown));
        // A text file keeps its tags as visible words, so the check that they are gone holds for
        // the web pages alone.
        if (std::string_view(name).ends_with("txt"))
            continue;
        EXPECT_THAT(page->ToText().utf8_string(), Not(HasSubstr("<h1>")));
        // The next row looks its page up by the same window name, so this one has to be gone by
        // then or it could be found in place of the new one.
        wxGetTopLevelParent(page)->Destroy();
        wxYield();
    }
}

TEST_F(Media, ALyricShowsAsThePageLyricHtm)
{
    SymbolicScoreStore store;
    const Provide<ScoreStore> providedStore(store);
    // A file left by an earlier run would make the later check pass by itself. Removing a file
    // that is not there is no error, so the result is not looked at.
    std::filesystem::remove(GetOwnTempDir() / "lyric.htm");
    LyrKF& lyric = package.Add(std::make_unique<LyrKF>("Words"));
    lyric.secondText = "words.lkf";
    ASSERT_TRUE(lyric.Open());
    EXPECT_TRUE(FileExists(GetOwnTempDir() / "lyric.htm"));
    auto* page = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("page"));
    ASSERT_TRUE(page);
    // Were the page shown as raw text, its tags would bring in a "<"; none may be left in what the
    // window shows.
    EXPECT_THAT(page->ToText().utf8_string(), Not(HasSubstr("<")));
    wxGetTopLevelParent(page)->Destroy();
    wxYield();
}

TEST_F(Media, ASlideShowIsMadeTimedAndPlayedToItsEnd)
{
    const AudioKF& recording = Drop<AudioKF>("Song.WAV", MakeTone(1));
    const BitmapKF& first = DropPicture("first.png", Color::Orange);
    const BitmapKF& second = DropPicture("second.png", Color::Teal);
    ExecKF& show = package.Add(std::make_unique<ExecKF>("Show"));
    show.slideShow.emplace();

    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    // With neither a recording nor a slide, OK gives a message and leaves the editor open, so the
    // test can go on filling it in.
    editor.Click("BOK");
    EXPECT_THAT(prompts.messages, ElementsAre("Please insert slide informations!"));
    editor.Select("audiofile", recording.GetName());
    for (const BitmapKF* image : {&first, &second}) {
        editor.Select("objectimages", image->GetName());
        editor.Click("BNew");
    }
    // A size below ten pixels on either side gives way to the default square.
    for (const auto& [slide, sizes] : {std::pair("first.png::0", std::array{"700", "500", "300", "200"}),
                                       std::pair("second.png::1", std::array{"5", "700", "300", "8"})}) {
        // The rows are named by picture and number, counted from zero over both pictures: the
        // second picture's slide is 1 and not 0.
        editor.Select("imgsequence", slide);
        // The sizes are typed in the order window width, window height, image x, image y; the
        // counter keeps step with the names.
        for (int field = 0; const char* name : {"winx", "winy", "imgx", "imgy"})
            editor.Type(name, sizes[field++]);
        editor.Click("Accept");
    }
    editor.Look("slide_editor");
    editor.Click("Sync");
    const WindowDriver synchroniser(*FindTopWindow("AudioSyncEditor"));
    synchroniser.Look("synchroniser");
    synchroniser.Click("save");
    synchroniser.Click("dismiss");
    // The slides are in the show although OK was not clicked since they were added: going to the
    // synchroniser and saving there is enough.
    ASSERT_EQ(show.slideShow->GetCount(), 2);
    EXPECT_EQ(show.slideShow->GetSlide(1).time, 20);
    EXPECT_EQ(show.slideShow->GetSlide(0).GetWindowSize(), (Slide::Size{700, 500}));
    EXPECT_EQ(show.slideShow->GetSlide(0).GetImageOffset(), (Slide::Size{300, 200}));
    // The second slide was given 5 by 700 for its window and 300 by 8 for its image. One side
    // under ten is enough to drop the pair, so the 700 and the 300 are lost too and the squares of
    // 600 and 400 take over.
    EXPECT_EQ(show.slideShow->GetSlide(1).GetWindowSize(), (Slide::Size{600, 600}));
    EXPECT_EQ(show.slideShow->GetSlide(1).GetImageOffset(), (Slide::Size{400, 400}));

    viewer.PlaySlideShow(show);
    ASSERT_TRUE(FindTopWindow("SlidingShow"));
    EXPECT_EQ(WindowDriver(*FindTopWindow("SlidingShow")).Title(), "File: " + first.GetName());
    // The window goes by itself once the recording has run out, and the short tone keeps this wait
    // brief.
    while (FindTopWindow("SlidingShow")) {
        wxMilliSleep(10);
        Settle();
    }
}

TEST_F(Media, TheSlideEditorShowsAStoredSlideAsItWillBeStoredAndOffersTheShowEverySlide)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(1));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    // As a SYNC file of another program may give it: a style that has no name, and the default colour.
    Slide stored;
    stored.SetWindowSize(640, 480);
    // The editor lists five styles, so 7 lies outside them. The cast builds a value that the named
    // ones cannot give.
    stored.SetFading(static_cast<Fading>(7), {});
    stored.SetFile("", "File: stored");
    // Fills the show to its limit, so that a slide added later is one too many.
    for (std::size_t slide = 0; slide < SlideShow::kSlideLimit; ++slide)
        show.slideShow->AddSlide(stored);

    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    // A list that tells of a choice without a chosen row.
    wxCommandEvent unchosen(wxEVT_LISTBOX, editor.Control("imgsequence").GetId());
    unchosen.SetEventObject(&editor.Control("imgsequence"));
    unchosen.SetInt(wxNOT_FOUND);
    // The handler runs before this call returns, so its message can be checked on the next line
    // without settling.
    editor.Control("imgsequence").ProcessWindowEvent(unchosen);
    EXPECT_THAT(prompts.messages, ElementsAre("Select an Image in the Sequence!"));
    EXPECT_THAT(prompts.captions, ElementsAre("OnImgSequence"));
    prompts.messages.clear();

    editor.SelectRow("imgsequence", 0);
    EXPECT_EQ(editor.Value("fading"), "None");
    EXPECT_EQ(editor.Control("Color").GetBackgroundColour(), *wxWHITE);
    editor.Select("objectimages", picture.GetName());
    // Three slides are added to a full show, and the deletion below takes one away again, which
    // leaves two above the limit.
    for (int added = 0; added < 3; ++added)
        editor.Click("BNew");
    // The number after the colons starts at zero for the slides added here; the ones already
    // stored are not counted, or it would be far higher than 2.
    EXPECT_EQ(editor.Items("imgsequence").back(), picture.GetName() + "::2");
    EXPECT_EQ(editor.Value("winx"), "640") << "a new slide takes the sizes shown";
    editor.Click("BDelete");
    EXPECT_EQ(editor.Items("imgsequence").back(), picture.GetName() + "::1");
    editor.Click("BOK");
    // Each of the two surplus slides is reported separately, and the show keeps exactly as many
    // slides as the limit allows.
    EXPECT_THAT(prompts.messages, ElementsAre("The Slide cannot be Set Up\n Too many slides",
                                              "The Slide cannot be Set Up\n Too many slides"));
    ASSERT_EQ(show.slideShow->GetCount(), static_cast<int>(SlideShow::kSlideLimit));
    // The style without a name is stored as None, the one the editor displayed for it, and the
    // default colour is stored as plain white.
    EXPECT_EQ(show.slideShow->GetSlide(0).GetFading(), (Slide::Fade{Fading::None, {255, 255, 255}}));
}

TEST_F(Media, TheSlideEditorKeepsAnUpdatedFadingAndGivesANewSlideNoneInTheColourChosenLast)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(1));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    Slide stored = SlideOf(picture);
    stored.SetFading(Fading::None, {200, 0, 0});
    show.slideShow->AddSlide(stored);

    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    editor.Select("audiofile", recording.GetName());
    // Before any slide has been chosen the colour is the default one, which a new slide takes as it is.
    editor.Select("objectimages", picture.GetName());
    // Added before any row is chosen, so this slide gets the default colour and not that of the
    // stored slide.
    editor.Click("BNew");
    EXPECT_EQ(editor.Value("fading"), "None");
    // Choosing the stored slide brings its colour (200, 0, 0) into the editor, where the slides
    // added from here on pick it up.
    editor.SelectRow("imgsequence", 0);
    editor.Select("fading", "Left");
    editor.Click("Accept");
    editor.Click("BNew");
    EXPECT_EQ(editor.Value("fading"), "None") << "a new slide fades in no way";
    editor.SelectRow("imgsequence", 0);
    EXPECT_EQ(editor.Value("fading"), "Left");
    editor.DoubleClick("objectimages", 0);
    EXPECT_EQ(editor.Items("imgsequence").back(), picture.GetName() + "::2") << "a double click adds as \">\" does";
    editor.SelectRow("imgsequence", 0);
    editor.Click("BOK");

    // One slide stored beforehand, two added with the button and one by the double click make
    // four.
    ASSERT_EQ(show.slideShow->GetCount(), 4);
    EXPECT_EQ(show.slideShow->GetSlide(0).GetFading(), (Slide::Fade{Fading::Left, {200, 0, 0}}));
    EXPECT_EQ(show.slideShow->GetSlide(1).GetFading(), (Slide::Fade{Fading::None, {}}));
    // Slide 2 shares the colour of slide 0, which was chosen before it was added, but not its Left
    // fading: the colour carries over and the style does not.
    EXPECT_EQ(show.slideShow->GetSlide(2).GetFading(), (Slide::Fade{Fading::None, {200, 0, 0}}));
}

TEST_F(Media, TheSlideEditorNamesNumbersAndLabelsItsControls)
{
    ExecKF& show = AddSlideShow(Drop<AudioKF>("take.wav", MakeTone(1)));
    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    EXPECT_EQ(editor.Title(), "Editing Image Sequence");
    // The ids are fixed numbers that these controls are known by. The label is compared for
    // buttons alone, so the entries left empty for other controls are not checked.
    for (const auto& [name, id, label] : {std::tuple{"BNew", 6011, ">"},
                                          {"BDelete", 6010, "<"},
                                          {"Sync", 6025, "Synchronisation"},
                                          {"BSetColor", 6009, "Set Color"},
                                          {"Accept", 6029, "Update"},
                                          {"BOK", 105, "OK"},
                                          {"BCancel", 6012, "Cancel"},
                                          {"audiofile", 6035, ""},
                                          {"objectimages", 104, ""},
                                          {"imgsequence", 6026, ""},
                                          {"winx", 6005, ""},
                                          {"winy", 6006, ""},
                                          {"imgx", 6007, ""},
                                          {"imgy", 6008, ""},
                                          {"Color", 6018, ""},
                                          {"fading", 6036, ""}}) {
        const wxWindow& control = editor.Control(name);
        EXPECT_EQ(control.GetId(), id) << name;
        if (dynamic_cast<const wxButton*>(&control)) {
            EXPECT_EQ(control.GetLabel().utf8_string(), label) << name;
        }
    }
    EXPECT_EQ(editor.Items("fading"), (std::vector<std::string>{"None", "Left", "Right", "Xor", "Over"}));
    std::vector<std::string> texts;
    // A std::function, because a lambda held in auto cannot name itself to go down into the
    // children. Each child's own text is taken before its children are searched, so nested panels
    // are covered at any depth.
    const std::function<void(const wxWindow&)> collect = [&](const wxWindow& window) {
        for (const wxWindow* child : window.GetChildren()) {
            if (dynamic_cast<const wxStaticText*>(child) || dynamic_cast<const wxStaticBox*>(child))
                texts.push_back(child->GetLabel().utf8_string());
            collect(*child);
        }
    };
    collect(editor.Window());
    // Other texts in the dialog are allowed. The comparison is exact, so the blanks after "Fading
    // Style" belong to the label.
    for (const char* text :
         {"Audio File", "Object Images", "Image Sequence", "Image Details", "Win X", "Y", "Image X", "Fading Style   "})
        EXPECT_THAT(texts, testing::Contains(text));
    editor.Click("BCancel");
    Settle();
}

TEST_F(Media, ANewSlideShowReplacesThePerformancesSlidesAtOnceAndFollowsNoRecordingYet)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(1));
    ExecKF& show = AddSlideShow(recording);
    show.fileName = recording.fileName;
    show.slideShow->AddSlide(SlideOf(DropPicture("cover.png", Color::Orange)));

    // With true as the first argument the dialog starts a new show. The old slides are gone as
    // soon as it opens, before OK is clicked, and the Cancel at the end closes it after that has
    // happened.
    OpenSlideShowDialog(true, show);
    ASSERT_TRUE(show.IsSlideShow());
    EXPECT_EQ(show.slideShow->GetCount(), 0);
    // The new slide show has to be tied to the package again, as it takes the place of the one
    // that was there.
    EXPECT_EQ(show.slideShow->GetPackage(), &package);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    EXPECT_THAT(editor.Items("imgsequence"), testing::IsEmpty());
    // The recording chosen is the one the show follows, not the one the performance was read with.
    EXPECT_EQ(editor.Value("audiofile"), "");
    editor.Click("BCancel");
    Settle();
}

TEST_F(Media, TheSlideEditorOfAShowWhoseRecordingHasGoneChoosesNoRecording)
{
    Drop<AudioKF>("take.wav", MakeTone(1));
    ExecKF& show = package.Add(std::make_unique<ExecKF>("Show"));
    // Another recording is in the package, so an empty choice shows that the editor does not fall
    // back on the first one it can find.
    show.slideShow.emplace().SetAudioFile("gone.wav");

    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    EXPECT_EQ(editor.Value("audiofile"), "");
    editor.Click("BCancel");
    Settle();
}

TEST_F(Media, EachSlideIsShownOnceWhenItsTimeComesCentredInItsColour)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(30));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    Slide first = SlideOf(picture);
    first.SetWindowSize(300, 200);
    first.SetFading(Fading::None, {200, 0, 0});
    first.SetFile(picture.fileName, "File: first");
    // A copy of the first slide, so whatever is not set below, such as the component, is the same
    // for both.
    Slide unsized = first;
    // The latest possible time keeps this slide from coming up by itself while the recording
    // plays; the test calls for it below.
    unsized.time = std::numeric_limits<int>::max();
    unsized.SetWindowSize(0, 0);
    unsized.SetFading(static_cast<Fading>(-1), {0, 0, 200});
    unsized.SetFile(picture.fileName, "File: unsized");
    show.slideShow->AddSlide(first);
    show.slideShow->AddSlide(unsized);

    viewer.PlaySlideShow(show);
    auto* frame = dynamic_cast<TdfImageFrame*>(FindTopWindow("SlidingShow"));
    ASSERT_TRUE(frame);
    const wxWindow& canvas = *wxWindow::FindWindowByName("image", frame);
    EXPECT_EQ(frame->GetClientSize(), wxSize(300, 200));
    EXPECT_EQ(canvas.GetBackgroundColour(), wxColour(200, 0, 0));
    // The result tells whether a slide was put on screen. The first one has been there since the
    // show began, so asking again for time 0 changes nothing and gives false.
    EXPECT_FALSE(frame->GetSlideThread().ShowSlideAt(0, *frame)) << "already on screen";
    // The position slider moves the recording through the slide thread.
    const AudioThread& audio = dynamic_cast<SoundPlayback&>(*frame->GetPlayback()).GetAudio();
    // Playing goes on during the check, so the position may differ from the middle by a tenth of
    // the length.
    frame->GetSlideThread().SeekAudio(audio.GetLength() / 2);
    EXPECT_NEAR(audio.GetPosition(), audio.GetLength() / 2, audio.GetLength() / 10);

    // Moved into the corner so that centring leaves a trace; a window that was in the middle
    // already would look the same afterwards.
    frame->Move(0, 0);
    // Asking for the latest time picks the second slide. It has no size of its own, so the window
    // keeps the 300 by 200 of the first.
    ASSERT_TRUE(frame->GetSlideThread().ShowSlideAt(std::numeric_limits<int>::max(), *frame));
    EXPECT_EQ(WindowDriver(*frame).Title(), "File: unsized");
    EXPECT_EQ(frame->GetClientSize(), wxSize(300, 200));
    EXPECT_NE(frame->GetPosition(), wxPoint(0, 0)) << "centred again";
    EXPECT_EQ(canvas.GetBackgroundColour(), wxColour(200, 0, 0)) << "a style out of range leaves the background";
    frame->Close();
    Settle();
}

TEST_F(Media, ASecondSlideShowClosesTheWindowOfTheFirstAndAnEmptyShowShowsNothing)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(30));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    std::vector<TdfImageFrame*> windows;
    // Both shows follow the same recording, and the title, taken from the slide's text, tells
    // which of them is on screen.
    for (const char* name : {"First", "Second"}) {
        ExecKF& show = AddSlideShow(recording);
        show.SetName(name);
        Slide slide = SlideOf(picture);
        slide.SetFile(picture.fileName, std::string("File: ") + name);
        show.slideShow->AddSlide(slide);
        viewer.PlaySlideShow(show);
        Settle();
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* frame = dynamic_cast<TdfImageFrame*>(window); frame && !frame->IsDismissed())
                windows.push_back(frame);
        }
        // In the second round one window is left in use, so starting the second show has dismissed
        // that of the first.
        ASSERT_EQ(windows.size(), 1U) << name;
        EXPECT_EQ(WindowDriver(*windows.front()).Title(), std::string("File: ") + name);
        // The list is emptied after the first round alone; the window of the second show stays in
        // it for the checks below.
        if (std::string_view(name) == "First")
            windows.clear();
    }

    // This slide thread is used without being started: its slide show is set by hand and one call
    // is made. With no slides it returns false and leaves the window as it was.
    const SlideShow empty;
    ImageSequenceThread thread;
    thread.slideShow = &empty;
    EXPECT_FALSE(thread.ShowSlideAt(0, *windows.front()));
    EXPECT_EQ(WindowDriver(*windows.front()).Title(), "File: Second");
    ASSERT_TRUE(windows.front()->GetPlayback()->IsPlaying());
    // The window is dismissed and its playback released at once, while the frame itself lasts
    // until the event loop runs; that is why it can still be asked about both before Settle.
    windows.front()->EndSlideShow();
    EXPECT_TRUE(windows.front()->IsDismissed());
    EXPECT_EQ(windows.front()->GetPlayback(), nullptr);
    Settle();
}

TEST_F(Media, TheSlideEditorReadsASizeThatIsNoWholeNumberAsNoughtAndOffersGreysForTheBackground)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(1));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    show.slideShow->SetAudioFile("");
    // A performance that times a score has no slides to edit.
    OpenSlideShowDialog(package.Add(std::make_unique<ExecKF>("Timing")));
    EXPECT_FALSE(FindTopWindow("EditImageSequence"));

    OpenSlideShowDialog(show);
    const WindowDriver editor(*FindTopWindow("EditImageSequence"));
    editor.Select("objectimages", picture.GetName());
    editor.Click("BNew");
    editor.Click("Sync");
    EXPECT_THAT(prompts.messages, ElementsAre("Please insert slide informations!")) << "no recording chosen";
    EXPECT_THAT(prompts.captions, ElementsAre("Message"));
    editor.Select("audiofile", recording.GetName());
    // A text with a letter in it counts as nought, even when it begins with digits: "700x" is not
    // read as 700.
    for (const auto& [name, typed] : {std::pair{"winx", "700x"}, {"winy", "500"}, {"imgx", "12x"}, {"imgy", "300"}})
        editor.Type(name, typed);
    // Registered before the click, because the chooser is modal and the click does not return
    // until it has been closed.
    InNextDialog([](const WindowDriver& chooser) {
        EXPECT_EQ(chooser.Title(), "Choose the background colour");
        auto& dialog = dynamic_cast<wxColourDialog&>(chooser.Window());
        // The custom colours run from black in even steps of 16, so the third, number 2, is (32,
        // 32, 32).
        for (int grey = 0; grey < wxColourData::NUM_CUSTOM; ++grey)
            EXPECT_EQ(dialog.GetColourData().GetCustomColour(grey), wxColour(16 * grey, 16 * grey, 16 * grey));
        // The colour on OK is the system chooser's own; leaving it keeps the colour there was.
        dialog.EndModal(wxID_CANCEL);
    });
    editor.Click("BSetColor");
    EXPECT_EQ(editor.Control("Color").GetBackgroundColour(), *wxWHITE);
    editor.Click("Accept");
    EXPECT_EQ(editor.Value("winx"), "700x") << "the fields keep what was typed";
    editor.Click("BOK");

    ASSERT_EQ(show.slideShow->GetCount(), 1);
    const Slide& slide = show.slideShow->GetSlide(0);
    // "700x" counts as 0, which is below ten, so the good 500 beside it is dropped too and the
    // window becomes 600 by 600. In the same way "12x" and 300 give way to 400 by 400.
    EXPECT_EQ(slide.GetWindowSize(), (Slide::Size{600, 600}));
    EXPECT_EQ(slide.GetImageOffset(), (Slide::Size{400, 400}));
    EXPECT_EQ(slide.GetFading(), (Slide::Fade{Fading::None, {255, 255, 255}}));
}

/// "NoAudioFile", as a show written without a recording names it, is no recording of the package.
TEST_F(Media, ASlideShowWithoutARecordingShowsNothing)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(30));
    ExecKF& show = AddSlideShow(recording);
    show.slideShow->SetAudioFile("NoAudioFile");
    // With a slide in place the show is not empty, so it is the lack of a recording that keeps the
    // window from opening.
    show.slideShow->AddSlide(SlideOf(DropPicture("cover.png", Color::Orange)));
    viewer.PlaySlideShow(show);
    Settle();
    EXPECT_FALSE(FindTopWindow("SlidingShow"));
}

TEST_F(Media, DeletingTheRecordingEndsItsSlideShowAndTakesThePerformanceAtTheNextSave)
{
    // Passes removals on to the viewer. It holds a reference, so the viewer has to outlive it; the
    // fixture sees to that, as this object is local to the test.
    struct Forward : PackageObserver {
        explicit Forward(MediaViewer& viewer) : viewer(viewer) {}
        void OnItemRemoving(TDFTreeItemData& item) override { viewer.OnItemRemoving(item); }
        MediaViewer& viewer;
    } observer(viewer);
    const Provide<PackageObserver> providedObserver(observer);
    AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(30));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    // Names the file that the performance is saved to in the package's folder.
    show.secondText = "Show.ett";
    show.slideShow->AddSlide(SlideOf(picture));
    ASSERT_TRUE(package.Save(Report::No));
    const Path file = package.GetFolder() / "Show.ett";
    ASSERT_TRUE(std::filesystem::exists(file));

    viewer.PlaySlideShow(show);
    ASSERT_TRUE(FindTopWindow("SlidingShow"));
    // Removing the recording does two things at once: the observer tells the viewer, which ends
    // the show, and the performance that follows the recording leaves the package with it.
    EXPECT_TRUE(RemoveItem(recording));
    Settle();
    EXPECT_FALSE(FindTopWindow("SlidingShow"));
    EXPECT_THAT(package.GetItems<ExecKF>(), testing::IsEmpty());
    // The file outlives its component until the package is saved, so the removal by itself does
    // not touch what is on disk.
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Media, ASlideShowOpensSquareAloneAndOffersOnlyItsTransportInTheMediaView)
{
    const AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(30));
    const BitmapKF& picture = DropPicture("cover.png", Color::Orange);
    ExecKF& show = AddSlideShow(recording);
    show.slideShow->AddSlide(SlideOf(picture));

    // Played before there is a media view, so the show gets a window of its own.
    viewer.PlaySlideShow(show);
    ASSERT_TRUE(FindTopWindow("SlidingShow"));
    EXPECT_EQ(FindTopWindow("SlidingShow")->GetSize(), wxSize(400, 400));

    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    // The same show again, now with a view to go to. It is the viewer that picks the place; the
    // call is no different.
    viewer.PlaySlideShow(show);
    Settle();
    ASSERT_EQ(view.GetContentMode(), ContentMode::SlideShow);
    for (const char* step : {"start", "fastback", "previous", "next", "fastforward", "end", "zoomout"})
        EXPECT_FALSE(window.Control(step).IsEnabled()) << step;
    for (const char* transport : {"stop", "play", "slower", "faster"})
        EXPECT_TRUE(window.Control(transport).IsEnabled()) << transport;
    // State 1 stands for playing, when the button offers a pause; 0 stands for the opposite.
    EXPECT_EQ(view.GetPlayState(), 1) << "the play button offers to pause";
    window.Look("media_slide_show");
}

TEST_F(Media, TimingAScoreAddsItsPerformance)
{
    AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(2));
    const WindowDriver synchroniser(*AudioSyncFrame::OpenForScore(nullptr, recording, 4, SyncedScore::Symbolic));
    synchroniser.Click("save");
    // Saving in the synchroniser is what adds the performance. No performance was in the package
    // before, so it is the first, and at(0) throws if none was added.
    const ExecKF& performance = *package.GetItems<ExecKF>().at(0);
    EXPECT_EQ(performance.GetAudioFile(), "take.wav");
    EXPECT_THAT(package.ReadComponentFile(performance, performance.secondText).value(), HasSubstr("\n4 500 80 C\n"));
}

TEST_F(Media, TheMeasureSequenceOfAScannedScoreIsStoredOnOkAndKeptOnCancel)
{
    AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(2));
    AudioSyncFrame& frame = *AudioSyncFrame::OpenForScore(nullptr, recording, 4, SyncedScore::Image);
    const WindowDriver synchroniser(frame);
    // Reads the performance from the package anew at each call, so two results can be compared to
    // see whether anything was stored in between.
    const auto stored = [&] {
        const ExecKF& performance = *package.GetItems<ExecKF>().at(0);
        return package.ReadComponentFile(performance, performance.secondText).value();
    };
    // The sequence starts as the one range of measures 1 to 4; this adds a repeat of 2 to 3. The
    // OK stores it straight away, as the text is read next without a save in the synchroniser.
    InNextDialog([](const WindowDriver& sequence) {
        EXPECT_EQ(sequence.Items("lb"), std::vector<std::string>{"1-4"});
        sequence.Click("new");
        sequence.Type("from", "2");
        sequence.Type("to", "3");
        sequence.Click("save");
        sequence.Click("ok");
    });
    synchroniser.Click("sequence");
    const std::string repeated = stored();
    // Four measures and the two repeated ones make six steps.
    EXPECT_EQ(dynamic_cast<wxListView&>(synchroniser.Control("steps")).GetItemCount(), 6);
    // Deletes the first range and then cancels. Both the stored text and the list of steps must
    // come out as they were.
    InNextDialog([](const WindowDriver& sequence) {
        EXPECT_EQ(sequence.Items("lb"), (std::vector<std::string>{"1-4", "2-3"}));
        sequence.SelectRow("lb", 0);
        sequence.Click("delete");
        sequence.Click("cancel");
    });
    synchroniser.Click("sequence");
    EXPECT_EQ(stored(), repeated);
    EXPECT_EQ(dynamic_cast<wxListView&>(synchroniser.Control("steps")).GetItemCount(), 6);
    // After the header and the line of the start, a line for each step begins with its measure.
    std::istringstream lines(repeated);
    std::vector<int> measures;
    for (std::string line; std::getline(lines, line);)
        measures.push_back(std::atoi(line.c_str()));
    // The two noughts in front are the header, where atoi finds no number and gives 0, and the
    // line of the start. Then follow 1 to 4 and the repeated 2 and 3.
    EXPECT_THAT(measures, ElementsAre(0, 0, 1, 2, 3, 4, 2, 3));
    EXPECT_THAT(frame.GetMeasureSequence(), ElementsAre("1", "2", "3", "4", "2", "3"));

    // An entry that is no number is left out and the rest is kept. If nothing usable remains, as
    // with the lone "x" below, the sequence from before stays in force.
    frame.SetMeasureSequence({"1", "2", "x", "4"});
    EXPECT_THAT(frame.GetMeasureSequence(), ElementsAre("1", "2", "4"));
    frame.SetMeasureSequence({"x"});
    EXPECT_THAT(frame.GetMeasureSequence(), ElementsAre("1", "2", "4"));
    // The header still ends in 4, although the sequence has just three steps by now.
    synchroniser.Click("save");
    EXPECT_THAT(stored(), testing::StartsWith("SYNC img \"take.wav\" 4\n0 0 0 \n1 "));
}

TEST_F(Media, TheGripResizesTheViewWithinTheScreenUnlessTheSizeIsKept)
{
    TMMCanvas& view = OpenMediaView();
    const wxWindow& grip = ReachGrip(view);
    const wxSize before = view.GetExtraSize();

    // The view grows by exactly the way the pointer went, so the extra size is compared with its
    // value before the drag.
    DragGrip(grip, {80, 40});
    EXPECT_EQ(view.GetExtraSize(), before + wxSize(80, 40));
    // A negative side is refused, and so is an extra as large as the display, since the whole view
    // would then be larger than the screen. The size check at the end shows that neither attempt
    // changed anything.
    EXPECT_FALSE(view.ResizeTo({-1, 0}));
    EXPECT_FALSE(view.ResizeTo(wxGetDisplaySize()));
    view.SetResizable(false);
    DragGrip(grip, {-80, -40});
    EXPECT_EQ(view.GetExtraSize(), before + wxSize(80, 40));
}

/// The controls are placed anew and the ground is drawn anew at the view's new size.
TEST_F(Media, AResizedViewPlacesItsControlsAndDrawsItsGroundAtItsNewSize)
{
    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    // The second size is smaller than the first, so the view is tried both growing and shrinking.
    for (const wxSize extra : {wxSize(260, 120), wxSize(120, 40)}) {
        ASSERT_TRUE(view.ResizeTo(extra));
        // The desktop resizes the window in its own time, and may hand over a size that it had given before.
        for (int round = 0, kept = 0; round < 300 && kept < 10; ++round) {
            wxMilliSleep(10);
            Settle();
            // The size must hold for ten rounds in a row. If an older size comes in late the count
            // starts again from 0, so a passing match is not taken for the end.
            kept = view.GetExtraSize() == extra ? kept + 1 : 0;
        }
        const wxWindow& area = *view.GetContentArea();
        EXPECT_EQ(view.GetExtraSize(), extra);
        ASSERT_EQ(view.GetSkin().GetSize(), area.GetClientSize());
        const wxImage ground = view.GetSkin().ConvertToImage();
        const int middle = ground.GetHeight() / 2;
        // At half the width the middle row must differ from the one seven below it, which shows a
        // line drawn there. Further left, at a sixteenth of the width, two neighbouring rows look
        // alike.
        EXPECT_NE(ground.GetRed(ground.GetWidth() / 2, middle), ground.GetRed(ground.GetWidth() / 2, middle + 7))
            << "a staff line across the middle";
        EXPECT_EQ(ground.GetRed(ground.GetWidth() / 16, middle), ground.GetRed(ground.GetWidth() / 16, middle + 1));
        // The grip keeps to the lower right corner and the transport to the foot of the view.
        const wxRect grip = window.Control("grip").GetRect(), client = view.GetClientRect();
        // GetRight gives the last pixel inside, so one is added on both sides to compare edges; 6
        // is the gap. In a client area 800 wide the grip's GetRight is 793, and 793 + 1 + 6 equals
        // 799 + 1.
        EXPECT_EQ(grip.GetRight() + 1 + 6, client.GetRight() + 1);
        const wxRect transport = window.Control("play").GetParent()->GetRect();
        EXPECT_GT(transport.GetTop(), area.GetRect().GetBottom());
        EXPECT_LE(transport.GetBottom(), client.GetBottom());
    }
}

TEST_F(Media, TheViewsControlsAreFoundByTheirNumbers)
{
    TMMCanvas& view = OpenMediaView();
    std::vector<std::string> names;
    // The numbers run from 1 to 14, in the order of the names expected below. A number that finds
    // nothing appears as "none", so a gap would show in its place.
    for (int id = 1; id <= 14; ++id) {
        const wxWindow* control = view.FindControl(id);
        names.push_back(control ? control->GetName().utf8_string() : "none");
    }
    EXPECT_THAT(names, ElementsAre("start", "fastback", "previous", "next", "fastforward", "end", "zoomout", "zoomin",
                                   "stop", "play", "slower", "position", "faster", "volume"));
    // Just outside the range on either side the answer is a null pointer, which callers can test
    // for.
    EXPECT_EQ(view.FindControl(0), nullptr);
    EXPECT_EQ(view.FindControl(15), nullptr);
    // Control 12 is the one named "position" in the list above; the cast to a slider in the next
    // check rests on that.
    view.SetSlidePosition(40);
    EXPECT_EQ(static_cast<wxSlider*>(view.FindControl(12))->GetValue(), 40);
    const WindowDriver window(*view.GetParent());
    EXPECT_EQ(view.FindControl(10), &window.Control("play"));
    EXPECT_EQ(view.FindControl(3), &window.Control("previous"));
}

/// The play button offers to pause while something plays, and to play once that has gone.
TEST_F(Media, ThePlayButtonShowsWhetherItPlaysOrPauses)
{
    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    // Takes the picture that the button bears at this moment as an image of its own, so earlier
    // pictures can be kept and compared with later ones.
    const auto shown = [&] {
        return static_cast<wxBitmapButton&>(window.Control("play")).GetBitmap().ConvertToImage();
    };
    // The sizes are compared first, so that the comparison of bytes does not run past the end of
    // the smaller image. wxImage keeps three bytes for a pixel.
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    const wxImage play = shown();
    EXPECT_EQ(view.GetPlayState(), 0);
    // Setting the state changes the number alone; the button keeps its old picture until
    // RefreshPlayButton draws it.
    view.SetPlayState(1);
    EXPECT_TRUE(same(shown(), play)) << "until it is redrawn";
    view.RefreshPlayButton();
    const wxImage pause = shown();
    EXPECT_FALSE(same(pause, play));

    AudioKF& recording = Drop<AudioKF>("song.wav", MakeTone(60));
    // Back to the state of rest, so that the pause found after Open comes from the opening and not
    // from the steps before.
    view.SetPlayState(0);
    view.RefreshPlayButton();
    recording.Open();
    EXPECT_EQ(view.GetPlayState(), 1);
    EXPECT_TRUE(same(shown(), pause));
    viewer.OnItemRemoving(recording);
    EXPECT_EQ(view.GetPlayState(), 0);
    EXPECT_TRUE(same(shown(), play));
}

/// On a slow machine the toolkit can hand over a release that it placed on the grip before the view grew under it:
/// the view still follows the pointer, and no further.
TEST_F(Media, TheGripFollowsThePointerWhenItsEventsComeLate)
{
    TMMCanvas& view = OpenMediaView();
    wxWindow& grip = ReachGrip(view);
    const wxSize before = view.GetExtraSize();
    // Both points are relative to the grip, as the toolkit gives them in mouse events.
    const wxPoint pressed(grip.GetSize().x / 2, grip.GetSize().y / 2), released = pressed + wxPoint(80, 40);
    // The same place on the screen, worked out before the view grows. Once the grip has moved, the
    // relative point stands for another place, while this one stays put.
    const wxPoint pointer = grip.ClientToScreen(released);
    ASSERT_EQ(std::system(Format("xdotool mousemove %d %d", pointer.x, pointer.y).c_str()), 0);
    // Hands an event straight to the grip's handler, so the test and not the desktop decides on
    // its position. The left button counts as down for the press and the move, and as up for the
    // release.
    const auto send = [&grip](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetEventObject(&grip);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        grip.GetEventHandler()->ProcessEvent(event);
    };

    send(wxEVT_LEFT_DOWN, pressed);
    send(wxEVT_MOTION, released);
    // Waits, two seconds at most, until the grip has moved with the growing view, which shows when
    // the relative point no longer falls on the pointer.
    for (int round = 0; round < 200 && grip.ClientToScreen(released) == pointer; ++round) {
        wxMilliSleep(10);
        Settle();
    }
    // The release still carries (80, 40) from the pressed point, though the grip has gone that far
    // already. Adding it once more would make the view grow by (160, 80); the size must stay at
    // (80, 40).
    send(wxEVT_LEFT_UP, released);
    EXPECT_EQ(view.GetExtraSize(), before + wxSize(80, 40));
}

/// A film starts and starts again without waiting on the server. Its sink does not connect to the server from a
/// streaming thread, where, should the GUI thread hold the server grabbed just then, each would wait for the other.
TEST_F(Media, AFilmStartsWhileTheServerIsHeld)
{
    TMMCanvas& view = OpenMediaView();
    EXPECT_TRUE(Drop<VideoKF>("good.avi", MakeFilm(10)).Open());
    // Checked right after Open, before waiting for the film to play, so that the three seconds
    // cover its loading.
    ASSERT_TRUE(XlibStaysFreeWhileServerGrabbed(std::chrono::seconds(3))) << "as the film loads";
    Playback& playback = *view.GetContentFrame()->GetPlayback();
    // The film starts while events are handled, so the loop lets them run for up to six seconds,
    // 300 rounds of 20 ms, and stops as soon as it plays.
    for (int round = 0; round < 300 && !playback.IsPlaying(); ++round) {
        wxMilliSleep(20);
        Settle();
    }
    ASSERT_TRUE(playback.IsPlaying());

    // Stopped and started with nothing in between, so that the next check falls into the second
    // start.
    playback.Stop();
    playback.Play();
    EXPECT_TRUE(XlibStaysFreeWhileServerGrabbed(std::chrono::seconds(3))) << "as it starts again";
    for (int round = 0; round < 300 && !playback.IsPlaying(); ++round) {
        wxMilliSleep(20);
        Settle();
    }
    EXPECT_TRUE(playback.IsPlaying());
}

/// The picture of a film in the package tree.
TEST_F(Media, AFilmPlayerShowsAPictureOfItsOwn)
{
    auto* player = new VideoPlayer(nullptr, "clip.avi");
    // Taken from the player before it is dismissed, as the window does not outlive the settling
    // below.
    const wxImage icon = wxBitmap(player->GetIcons().GetIcon(32)).ConvertToImage();
    player->Dismiss();
    Settle();
    ASSERT_TRUE(icon.IsOk());
    // Gathers the distinct colours; a blank icon would give just one, so more than two speak for a
    // drawing.
    std::set<std::tuple<int, int, int>> colours;
    for (int x = 0; x < icon.GetWidth(); ++x) {
        for (int y = 0; y < icon.GetHeight(); ++y)
            colours.emplace(icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y));
    }
    EXPECT_GT(colours.size(), 2U) << "a picture, not a blank";
    const wxImage film = wxBitmap(LoadFrameIcon("tree/tdfvideofile.svg").GetIcon(32)).ConvertToImage();
    ASSERT_EQ(film.GetSize(), icon.GetSize());
    // Byte by byte the same as the picture in the package tree, three bytes for a pixel. The sizes
    // were asserted equal before, so both buffers are long enough.
    EXPECT_TRUE(std::equal(icon.GetData(), icon.GetData() + 3 * icon.GetWidth() * icon.GetHeight(), film.GetData()));
}

/// A good film plays here; one that the toolkit cannot play goes to the desktop's player, which tells what is wrong.
TEST_F(Media, AFilmThatCannotBePlayedHereGoesToTheDesktopsPlayer)
{
    DesktopPrograms desktop("film-player");
    TMMCanvas& view = OpenMediaView();

    for (const auto& [name, content, plays] :
         {std::tuple("good.avi", MakeFilm(10), true),
          std::tuple("damaged.avi", std::string("RIFF and then nonsense"), false)}) {
        // Open succeeds for the damaged film as well: that it cannot be played turns out later,
        // while the events are handled.
        EXPECT_TRUE(Drop<VideoKF>(name, content).Open());
        // Longer than a film may take to start.
        for (const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(6);
             std::chrono::steady_clock::now() < due;) {
            // The full six seconds pass for both rows. The damaged film needs time to fail, and
            // the good one must prove that it is not handed over after a while.
            wxMilliSleep(20);
            Settle();
        }
        EXPECT_EQ(view.GetContentMode(), plays ? ContentMode::VideoPlayer : ContentMode::Nothing) << name;
        if (plays) {
            EXPECT_TRUE(view.GetContentFrame()->GetPlayback()->IsPlaying());
            EXPECT_THAT(desktop.started, testing::IsEmpty());
        } else {
            // The good film started no program, so the one entry belongs to the damaged film, and
            // its window has left the view.
            ASSERT_EQ(desktop.started.size(), 1U);
            EXPECT_EQ(desktop.started[0].at(0), "film-player");
            EXPECT_EQ(Path(desktop.started[0].back()).filename(), name);
        }
    }
}

/// Without the media framework's player the film goes to the desktop's player at once, with no window of its own.
TEST_F(Media, AFilmGoesToTheDesktopsPlayerWhenThisPlatformCannotPlayOne)
{
    DesktopPrograms desktop("film-player");
    TMMCanvas& view = OpenMediaView();
    EXPECT_TRUE(IsVideoPlayerUsable());

    // The registry belongs to the whole process, so what is removed here is missing for later
    // tests too until it is put back.
    GstRegistry* registry = gst_registry_get();
    // The lookup gives a reference of its own, which keeps the feature alive while it is out of
    // the registry.
    GstPluginFeature* player = gst_registry_lookup_feature(registry, "playbin");
    ASSERT_TRUE(player);
    gst_registry_remove_feature(registry, player);
    EXPECT_FALSE(IsVideoPlayerUsable());
    EXPECT_TRUE(Drop<VideoKF>("good.avi", MakeFilm(1)).Open());
    // Put back before the next ASSERT, which could leave the test early and take the player from
    // the tests that follow.
    gst_registry_add_feature(registry, player);
    // Releases the reference from the lookup; the registry holds its own again by now.
    gst_object_unref(player);

    ASSERT_EQ(desktop.started.size(), 1U);
    EXPECT_EQ(Path(desktop.started[0].back()).filename(), "good.avi");
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    // The answer follows the registry as it stands and is not remembered from the earlier
    // question.
    EXPECT_TRUE(IsVideoPlayerUsable());
}

}  // namespace
}  // namespace partora
