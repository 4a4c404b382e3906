#include "base/external_programs.h"
#include "core/graphics/canvas.h"
#include "media/audio_sync_frame.h"
#include "media/image/image.h"
#include "media/image_sequence_dlg.h"
#include "media/media_viewer.h"
#include "media/recordings.h"
#include "packagefiles/package_fixture.h"
#include "support/gui/gui_test.h"

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Media : public GuiTest {
protected:
    Media()
    {
        SetDirVariable(kScoreDirVariable, root / "vds");
        EXPECT_TRUE(package.CreateNew("Demo"));
    }

    template <class Component>
    Component& Drop(const std::string& name, const std::string& content)
    {
        EXPECT_TRUE(WriteFile(root / name, content));
        DropFiles(package, {root / name});
        return dynamic_cast<Component&>(*package.GetItems().back());
    }

    BitmapKF& DropPicture(const std::string& name, Color color)
    {
        Canvas canvas(200, 100);
        canvas.Clear(color);
        EXPECT_TRUE(canvas.WritePng(root / "picture"));
        return Drop<BitmapKF>(name, ReadFile(root / "picture").value());
    }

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

    TemporaryFolder root;
    RecordedPrompts prompts;
    IdGenerator ids;
    Provide<IdGenerator> providedIds{ids};
    TalvoFile package;
    MediaViewer viewer;
    Provide<ComponentViewer> providedViewer{viewer};
};

TEST_F(Media, OnlyRasterPicturesAreReadWhateverTheirNames)
{
    const Path file = DropPicture("red.jpg", Color::Red).GetComponentFile();
    const Picture picture = ReadPicture(file, 50, 50).value();
    EXPECT_EQ(std::pair(picture.width, picture.height), std::pair(50, 25));
    EXPECT_EQ(picture.pixels.front(), 0xFFFF0000);

    ASSERT_TRUE(WriteFile(file, "%!PS\nshowpage\n"));
    package.GetItems<BitmapKF>().front()->Open();
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Couldn't load image")));
}

TEST_F(Media, ARecordingPlaysOnBehindAPictureAndComesBackWhenThatCloses)
{
    TMMCanvas& view = OpenMediaView();
    const WindowDriver window(*view.GetParent());
    window.Look("media_empty");
    AudioKF& recording = Drop<AudioKF>("song.wav", MakeTone(60));
    BitmapKF& first = DropPicture("first.png", Color::Orange);
    const BitmapKF& second = DropPicture("second.png", Color::Teal);

    recording.Open();
    EXPECT_EQ(window.Value("file"), "File: song.wav (wave)");
    window.Look("media_player");
    first.Open();
    window.Click("next");
    EXPECT_EQ(window.Value("title"), second.name);
    EXPECT_TRUE(view.HasPlayerFrame());
    window.Look("media_image");

    window.Click("close");
    ASSERT_EQ(view.GetContentMode(), ContentMode::AudioPlayer);
    EXPECT_TRUE(view.GetContentFrame()->GetPlayback()->IsPlaying());
    viewer.OnItemRemoving(recording);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    EXPECT_FALSE(window.Control("play").GetParent()->IsEnabled());

    Drop<DocKF>("notes.html", "<h1>Programme</h1><p>An evening of songs.</p>").Open();
    EXPECT_EQ(view.GetContentMode(), ContentMode::Document);
    window.Look("media_document");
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
    editor.Click("BOK");
    EXPECT_THAT(prompts.messages, ElementsAre("Please insert slide informations!"));
    editor.Select("audiofile", recording.name);
    for (const BitmapKF* image : {&first, &second}) {
        editor.Select("objectimages", image->name);
        editor.Click("BNew");
    }
    editor.Look("slide_editor");
    editor.Click("Sync");
    const WindowDriver synchroniser(*FindTopWindow("AudioSyncEditor"));
    synchroniser.Look("synchroniser");
    synchroniser.Click("save");
    synchroniser.Click("dismiss");
    EXPECT_EQ(show.slideShow->slides.at(1).time, 20);
    EXPECT_EQ(show.slideShow->slides.at(1).window, (Slide::Size{600, 600}));

    viewer.PlaySlideShow(show);
    ASSERT_TRUE(FindTopWindow("SlidingShow"));
    EXPECT_EQ(WindowDriver(*FindTopWindow("SlidingShow")).Title(), "File: " + first.name);
    while (FindTopWindow("SlidingShow")) {
        wxMilliSleep(10);
        Settle();
    }
}

TEST_F(Media, TimingAScoreAddsItsPerformance)
{
    AudioKF& recording = Drop<AudioKF>("take.wav", MakeTone(2));
    const WindowDriver synchroniser(*AudioSyncFrame::OpenForScore(nullptr, recording, 4, SyncedScore::Symbolic));
    synchroniser.Click("save");
    const ExecKF& performance = *package.GetItems<ExecKF>().at(0);
    EXPECT_EQ(performance.GetAudioFile(), "take.wav");
    EXPECT_THAT(package.ReadComponentFile(performance, performance.secondText).value(), HasSubstr("\n4 500 80 C\n"));
}

/// A good film plays here; one that the toolkit cannot play goes to the desktop's player, which tells what is wrong.
TEST_F(Media, AFilmThatCannotBePlayedHereGoesToTheDesktopsPlayer)
{
    struct Desktop : Launcher, FileAssociations {
        bool Start(const Arguments& arguments, PathSearch) override
        {
            started.push_back(arguments);
            return true;
        }
        std::optional<Arguments> FindOpenCommand(const std::string&) override { return Arguments{"film-player"}; }

        std::vector<Arguments> started;
        Provide<Launcher> launcher{*this};
        Provide<FileAssociations> associations{*this};
    } desktop;
    TMMCanvas& view = OpenMediaView();

    for (const auto& [name, content, plays] :
         {std::tuple("good.avi", MakeFilm(10), true),
          std::tuple("damaged.avi", std::string("RIFF and then nonsense"), false)}) {
        EXPECT_TRUE(Drop<VideoKF>(name, content).Open());
        // Longer than a film may take to start.
        for (const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(6);
             std::chrono::steady_clock::now() < due;) {
            wxMilliSleep(20);
            Settle();
        }
        EXPECT_EQ(view.GetContentMode(), plays ? ContentMode::VideoPlayer : ContentMode::Nothing) << name;
        if (plays) {
            EXPECT_TRUE(view.GetContentFrame()->GetPlayback()->IsPlaying());
            EXPECT_THAT(desktop.started, testing::IsEmpty());
        } else {
            ASSERT_EQ(desktop.started.size(), 1U);
            EXPECT_EQ(desktop.started[0].at(0), "film-player");
            EXPECT_EQ(Path(desktop.started[0].back()).filename(), name);
        }
    }
}

}  // namespace
}  // namespace partora
