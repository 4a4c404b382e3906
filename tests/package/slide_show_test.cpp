/*
 * Checks slide shows, their slides and the performances that hold them, from SYNC text to what a
 * viewer is asked to do. The first tests build shows in memory, write them as text or files, and
 * read them back or read hand-written variants. Later ones read the same text through ExecKF,
 * whose first line decides between a score timing and a slide show, and then open it, resolve its
 * slides against the package or change a picture's identifier. Prompts, slide windows and
 * component viewers are replaced by recorders, so the tests compare lists of messages or calls.
 */
#include "base/files.h"
#include "base/service.h"
#include "base/text.h"
#include "package/component_groups.h"
#include "package/component_viewer.h"
#include "package/media_components.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "package/records_only_package.h"
#include "support/recorded_prompts.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace partora {
namespace {

// The line written for a slide anchored at time 500, with object 000013000001, a 600 by 600
// window, offsets 400 and 400, no fading and white as its colour. It carries its own line end, so
// it can be appended directly to a header or to itself.
const std::string kSlideLine = "1 0 500 F 000013000001 600 600 400 400 0 255 255 255\r\n";

// The default, Never, does not survive writing and reading: it comes back as Computed. Pass
// Anchored where a slide has to be the same after a round trip.
Slide TimedSlide(int time, SlideSync sync = SlideSync::Never)
{
    Slide slide;
    slide.time = time;
    slide.sync = sync;
    return slide;
}

// The answer of AddSlide is dropped here, so a list longer than SlideShow::kSlideLimit would give
// a shorter show without failing the test.
SlideShow ShowOf(std::initializer_list<Slide> slides)
{
    SlideShow show;
    for (const Slide& slide : slides)
        show.AddSlide(slide);
    return show;
}

TEST(SlideShow, IsWrittenAndReadBackEqual)
{
    Slide slide = TimedSlide(500, SlideSync::Anchored);
    slide.SetComponentId(ComponentId("000013000001"));
    slide.SetWindowSize(600, 600);
    slide.SetImageOffset(400, 400);
    slide.SetFading(Fading::None, {255, 255, 255});
    SlideShow show = ShowOf({slide});
    show.SetAudioFile("a.wav");
    const std::string file = "SYNC slideshow \"a.wav\" 1\r\n0 0 0 \r\n" + kSlideLine;
    EXPECT_EQ(show.SyncText(show.GetAudioFile()), file);

    // The file follows the recording it is given, whatever the show's own.
    const TemporaryFolder folder;
    show.WriteSync(folder / "show.ett", "b.wav");
    EXPECT_EQ(ReadFile(folder / "show.ett"), "SYNC slideshow \"b.wav\" 1\r\n0 0 0 \r\n" + kSlideLine);
    // A missing folder is not created, and the failed write shows only in the absence of the file.
    show.WriteSync(folder / "missing" / "show.ett", "b.wav");
    EXPECT_FALSE(FileExists(folder / "missing" / "show.ett"));

    SlideShow read;
    EXPECT_TRUE(read.ReadSync(folder / "show.ett"));
    EXPECT_EQ(read.GetAudioFile(), "b.wav");
    // The file was written for b.wav, so the name must be set back to the show's own before the
    // two are compared.
    read.SetAudioFile("a.wav");
    EXPECT_EQ(read, show);
    EXPECT_FALSE(SlideShow().ReadSync(folder / "missing" / "show.ett"));
    // Without a recording the header carries the placeholder NoAudioFile, and the line of zeros is
    // written even when no slides follow.
    EXPECT_EQ(SlideShow().SyncText(""), "SYNC slideshow \"NoAudioFile\" 0\r\n0 0 0 \r\n");
}

TEST(SlideShow, KeepsNoAudioFileAndTellsComputedTimesFromAnchoredOnes)
{
    // The three slides share time 0 and differ only in their sync, so any difference after reading
    // comes from the sync alone.
    const SlideShow show = ShowOf(
        {TimedSlide(0, SlideSync::Never), TimedSlide(0, SlideSync::Computed), TimedSlide(0, SlideSync::Anchored)});
    SlideShow read;
    ASSERT_TRUE(read.ReadSyncText(show.SyncText(show.GetAudioFile())));
    // The placeholder is kept as read and is not turned back into an empty name.
    EXPECT_EQ(read.GetAudioFile(), "NoAudioFile");
    std::vector<SlideSync> flags;
    for (int index = 0; index < read.GetCount(); ++index)
        flags.push_back(read.GetSlide(index).sync);
    // Never and Computed can't be told apart in the file; both are read as Computed.
    EXPECT_EQ(flags, (std::vector{SlideSync::Computed, SlideSync::Computed, SlideSync::Anchored}));

    // A header whose recording is an empty quotation names no recording at all.
    EXPECT_FALSE(SlideShow().ReadSyncText("SYNC slideshow \"\" 1\r\n0 0 0 \r\n" + kSlideLine));
}

TEST(SlideShow, ReadsTheFilesOfOtherWritersAsOurOwn)
{
    // Other numbering, wider spacing, tabs, no line end at the end of the file, lines of zeros that are not zeros, a
    // count with more after it.
    for (const std::string& text : std::vector<std::string>{
             "SYNC  slideshow  \"a.wav\"  1\n0 0 0\n7 3 500 F 000013000001 600 600 400 400 0 255 255 255",
             "SYNC slideshow \"a.wav\" 1\r\nzeros\r\n1\t0\t500\tF\t000013000001\t600 600 400 400 0 255 255 255\r\n",
             "SYNC slideshow \"a.wav\" +1;\r\n0 0 0 \r\n" + kSlideLine}) {
        SlideShow show;
        ASSERT_TRUE(show.ReadSyncText(text)) << text;
        // Stops the test before GetSlide(0) is called on a show without slides.
        ASSERT_EQ(show.GetCount(), 1);
        // The time is the third field. The number that opens the line does not place the slide:
        // the line starting with 7 still gives the slide at index 0.
        EXPECT_EQ(show.GetSlide(0).time, 500);
        EXPECT_EQ(show.GetSlide(0).GetObjectId(), ComponentId("000013000001"));
    }
}

TEST(SlideShow, ReadsNoMoreThanItsCountAndItsLimit)
{
    // The count the header claims, the slide lines really present, the answer of ReadSyncText, the
    // slides kept and the boxes shown.
    struct Case {
        int count, lines;
        bool whole;
        int slides;
        std::size_t boxes;
    };
    // With count 2 and 3 lines, the third line is ignored and the read succeeds. With count 3 and
    // 2 lines it fails, yet the two slides stay. Of 150 slides 100 are kept, and the 50 beyond the
    // limit raise one box between them without making the read fail. With count 102 and 101 lines,
    // both happen: the last slide raises the box and the missing line makes the answer false.
    for (const auto& [count, lines, whole, slides, boxes] :
         {Case{2, 3, true, 2, 0}, Case{3, 2, false, 2, 0}, Case{0, 1, false, 0, 0}, Case{150, 150, true, 100, 1},
          Case{102, 101, false, 100, 1}}) {
        // Made anew for each case, so the number of boxes starts at zero.
        RecordedPrompts prompts;
        std::string text = "SYNC slideshow \"a.wav\" " + std::to_string(count) + "\n0 0 0 \n";
        for (int line = 0; line < lines; ++line)
            text += kSlideLine;
        SlideShow show;
        EXPECT_EQ(show.ReadSyncText(text), whole) << count;
        EXPECT_EQ(show.GetCount(), slides);
        EXPECT_EQ(prompts.messages.size(), boxes);
    }
}

TEST(SlideShow, TakesOnlyAHeaderWithTheWordSyncAndAQuotedRecording)
{
    // The older first line of the SYNC files that time a score is no slide show's.
    for (const std::string header :
         {"SYNC 1", "take.wav 1", "SYNC slideshow take.wav 1", "SYNC slideshow \"take.wav\""}) {
        SlideShow show;
        EXPECT_FALSE(show.ReadSyncText(header + "\r\n0 0 0 \r\n" + kSlideLine)) << header;
        // A valid slide line follows each header, so a count of zero shows that reading stopped at
        // the header.
        EXPECT_EQ(show.GetCount(), 0) << header;
        // The last header does quote a recording but lacks the count; the name is taken only once
        // the whole header has matched.
        EXPECT_EQ(show.GetAudioFile(), "") << header;
    }
}

TEST(SlideShow, TurnsAwayTheSlideBeyondItsLimitWithAnInformationBox)
{
    RecordedPrompts prompts;
    SlideShow show;
    // The slide that reaches the limit is still accepted; the next one is refused and leaves the
    // count at 100.
    for (std::size_t slide = 0; slide < SlideShow::kSlideLimit; ++slide)
        ASSERT_TRUE(show.AddSlide(TimedSlide(0)));
    EXPECT_FALSE(show.AddSlide(TimedSlide(1)));
    EXPECT_EQ(show.GetCount(), 100);
    EXPECT_THAT(prompts.messages, testing::ElementsAre("The Slide cannot be Set Up\n Too many slides"));
    EXPECT_THAT(prompts.captions, testing::ElementsAre(""));
    EXPECT_THAT(prompts.icons, testing::ElementsAre(Icon::Information));
}

TEST(SlideShow, BelongsToItsPackageAndStandsBeforeItsFirstSlideUntilCleared)
{
    RecordsOnlyPackage package;
    SlideShow show(package);
    EXPECT_EQ(show.GetPackage(), &package);
    EXPECT_EQ(show.GetCurrentIndex(), -1);
    EXPECT_EQ(SlideShow().GetPackage(), nullptr);
    show.AddSlide(TimedSlide(10));
    show.Clear();
    EXPECT_EQ(show.GetCount(), 0);
    // Clear leaves the index at 0, not at the -1 of a new show.
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    // Only what the SYNC file holds makes two shows equal.
    EXPECT_EQ(show, SlideShow());
}

TEST(SlideShow, ShowsTheLastSlideWhoseTimeHasCome)
{
    EXPECT_EQ(SlideShow().SlideIndexAt(0), -1);
    const SlideShow show = ShowOf({TimedSlide(10), TimedSlide(20), TimedSlide(20), TimedSlide(30)});
    // Position 19 is before the second slide's 20, so slide 0 stays. At 20 two slides are due and
    // the later one, index 2, wins. Position 0 comes before the first slide's 10 and still gives
    // 0; only an empty show gives -1.
    for (const auto& [position, index] : {std::pair{0, 0}, {19, 0}, {20, 2}, {99, 3}})
        EXPECT_EQ(show.SlideIndexAt(position), index) << position;
}

/// Writes down what a slide asks of its window.
struct RecordingViewer : SlideViewer {
    bool inMediaView = false;
    // Kept in the order of the calls, so a comparison checks the sequence as well as the values.
    std::vector<std::string> calls;

    void SetSlideSize(int width, int height) override { calls.push_back(Format("size %d %d", width, height)); }
    void SetImageDisplayWidth(int width) override { calls.push_back(Format("width %d", width)); }
    void SetSlideTitle(const std::string& title) override { calls.push_back("title " + title); }
    bool IsInMediaView() const override { return inMediaView; }
    void CentreOnScreen() override { calls.push_back("centre"); }
    // Only the red part is written down here and for the fade colour, so a test has to tell its
    // colours apart by red.
    void SetBackground(Slide::Colour colour) override { calls.push_back(Format("background %d", colour.red)); }
    void SetFadeColour(Slide::Colour colour) override { calls.push_back(Format("fade %d", colour.red)); }
    bool LoadSlideImage(const Path& file) override
    {
        // The folder is left out, which keeps the expected text independent of where the package
        // lies.
        calls.push_back("load " + file.filename().string());
        // Reports success without touching the disk, so the picture need not exist.
        return true;
    }
    void ShowViewer() override { calls.push_back("show"); }
};

TEST(Slide, ShowsItselfInItsWindowSizeAndColourAndFadesOnlyByItsBackground)
{
    struct : Package {
        bool PrepareFolder(std::string_view) override { return false; }
    } package;
    Slide slide;
    slide.SetFile("cover.png", "File: Cover");
    // The height is beyond what a slide accepts: 9000 reaches the viewer as 4000.
    slide.SetWindowSize(640, 9000);
    slide.SetImageOffset(300, 200);
    struct Case {
        // A plain number rather than a Fading, so that -1 can be tried as well.
        int style;
        bool inMediaView;
        std::vector<std::string> calls;
    };
    // Styles 0 and 2 set the background, 3 sets the fade colour and -1 sets neither. Centring
    // depends on the view alone and is left out in the media view. The colour comes before the
    // picture is loaded, and the window is shown last.
    for (const auto& [style, inMediaView, calls] :
         {Case{0,
               false,
               {"size 640 4000", "width 300", "title File: Cover", "centre", "background 9", "load cover.png", "show"}},
          Case{2, true, {"size 640 4000", "width 300", "title File: Cover", "background 9", "load cover.png", "show"}},
          Case{3,
               false,
               {"size 640 4000", "width 300", "title File: Cover", "centre", "fade 9", "load cover.png", "show"}},
          Case{-1, false, {"size 640 4000", "width 300", "title File: Cover", "centre", "load cover.png", "show"}}}) {
        slide.SetFading(static_cast<Fading>(style), {9, 0, 0});
        RecordingViewer viewer;
        viewer.inMediaView = inMediaView;
        slide.Show(viewer, package);
        EXPECT_EQ(viewer.calls, calls) << style;
    }
    // A slide without a size keeps the window's.
    slide.SetWindowSize(0, 480);
    RecordingViewer viewer;
    slide.Show(viewer, package);
    EXPECT_EQ(viewer.calls.front(), "width 300");
}

TEST(Performance, LearnsWhatItFollowsFromItsFirstLine)
{
    for (const auto& [line, kind] : {std::pair{"SYNC sym \"take 1.wav\" 120\r\n", SyncedScore::Symbolic},
                                     {"SYNC img \"take 1.wav\" 120", SyncedScore::Image}}) {
        ExecKF performance;
        performance.ReadSyncText(line);
        EXPECT_EQ(performance.fileName, "take 1.wav");
        EXPECT_EQ(performance.scoreKind, kind);
        EXPECT_FALSE(performance.IsSlideShow());
    }
    // Without the whole first form, the line is read as a recording and a count; the kind is what the first form
    // read before it stopped.
    struct Case {
        const char* line;
        const char* file;
        SyncedScore kind;
    };
    // "take1.wav 12" fails at its first word, so the kind is Image and the second form supplies
    // the name. "SYNC sym take1.wav 12" gets as far as sym, which fixes the kind, and then lacks
    // the quotation; read the second way, SYNC is followed by sym instead of a count, so no name
    // is taken. "SYNC 12" does fit the second form and names SYNC as the recording. A leading
    // space already breaks the first form.
    for (const auto& [line, file, kind] :
         {Case{"take1.wav 12\r\n", "take1.wav", SyncedScore::Image},
          Case{"SYNC sym take1.wav 12\r\n", "", SyncedScore::Symbolic},
          Case{"SYNC sym \"take1.wav\"\r\n", "", SyncedScore::Symbolic},
          Case{"SYNC sym \"take1.wav\" x\r\n", "", SyncedScore::Symbolic},
          Case{"SYNC 12\r\n", "SYNC", SyncedScore::Image}, Case{" SYNC sym \"take1.wav\" 1", "", SyncedScore::Image},
          Case{"SYNC sym \"\" 12", "", SyncedScore::Symbolic}, Case{"", "", SyncedScore::Image}}) {
        ExecKF performance;
        // Set beforehand to the kind that is not the default outcome, so the Image cases prove
        // that reading sets it anew.
        performance.scoreKind = SyncedScore::Symbolic;
        performance.ReadSyncText(line);
        EXPECT_EQ(performance.fileName, file) << line;
        EXPECT_EQ(performance.scoreKind, kind) << line;
    }
    // Only the first 199 characters of the line are read, so a recording named past them leaves the line unfinished.
    ExecKF cut;
    // The opening up to the quotation mark takes 10 characters, and 186 letters with .wav make
    // 200, so the cut falls inside the name.
    cut.ReadSyncText("SYNC sym \"" + std::string(186, 'a') + ".wav\" 12\r\n");
    EXPECT_EQ(cut.fileName, "");
    // Here 10 + 181 + 4 + 1 for the closing mark is 196, and the space and the 12 end exactly at
    // 199.
    cut.ReadSyncText("SYNC sym \"" + std::string(181, 'a') + ".wav\" 12\r\n");
    EXPECT_EQ(cut.fileName, std::string(181, 'a') + ".wav");
    ExecKF show;
    show.ReadSyncText("SYNC slideshow \"song.wav\"\r\n");
    // The word slideshow alone makes it a slide show, even though the missing count leaves it
    // without a recording.
    EXPECT_TRUE(show.IsSlideShow());
    EXPECT_EQ(show.fileName, "") << "no count";
}

TEST(Performance, ReadsItsSyncFileAndAnswersWhetherItCouldBeRead)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "take.ett", "SYNC sym \"take1.wav\" 120\r\n0 0 0 F\r\n"));
    ASSERT_TRUE(WriteFile(folder / "show.ett", "SYNC slideshow \"song.wav\" 1\r\n0 0 0 \r\n" + kSlideLine));
    ExecKF performance;
    EXPECT_TRUE(performance.ReadSync(folder / "take.ett"));
    EXPECT_EQ(performance.fileName, "take1.wav");
    EXPECT_EQ(performance.scoreKind, SyncedScore::Symbolic);
    EXPECT_FALSE(performance.ReadSync(folder / "gone.ett"));
    EXPECT_EQ(performance.fileName, "take1.wav") << "what cannot be read changes nothing";
    EXPECT_FALSE(performance.IsSlideShow());
    // The same object read a timing before, so reading a slide show also has to replace what the
    // earlier file left.
    EXPECT_TRUE(performance.ReadSync(folder / "show.ett"));
    EXPECT_TRUE(performance.IsSlideShow());
    EXPECT_EQ(performance.fileName, "song.wav");
}

TEST(Performance, FindsItsSlidesUnderThePackagesPublisher)
{
    struct : Package {
        bool PrepareFolder(std::string_view) override { return false; }
    } package;
    package.Add(std::make_unique<TDFIdentificationR>()).objectId = {"ABCD", "00001"};
    package.Add(std::make_unique<GroupRecord>());
    auto& cover = package.Add(std::make_unique<BitmapKF>("Cover"));
    cover.SetComponentId(ComponentId("ABCD13000001"));
    cover.fileName = "cover.png";
    auto& show = package.Add(std::make_unique<ExecKF>("Show"));
    // Makes the performance a slide show without reading a file.
    show.slideShow.emplace();
    // Both slides carry the publisher WXYZ while the package has ABCD. The rest of the first
    // identifier matches the cover, that of the second matches nothing.
    for (const auto& [id, file] : {std::pair{"WXYZ13000001", "old"}, {"WXYZ13000002", "gone"}}) {
        Slide slide;
        slide.SetComponentId(ComponentId(id));
        slide.SetFile(file + std::string(".png"), file);
        show.slideShow->AddSlide(slide);
    }

    show.ResolveSlides();
    const Slide& found = show.slideShow->GetSlide(0);
    // WXYZ13000001 is found as ABCD13000001, and the slide takes over the cover's identifier, file
    // name and label.
    EXPECT_EQ(found.GetObjectId(), cover.GetComponentId());
    EXPECT_EQ(found.GetFileName() + " " + found.GetLabel(), "cover.png File: Cover");
    // A slide without a match keeps all it had, its foreign publisher included.
    const Slide& missing = show.slideShow->GetSlide(1);
    EXPECT_EQ(missing.GetObjectId(), ComponentId("WXYZ13000002"));
    EXPECT_EQ(missing.GetFileName() + " " + missing.GetLabel(), "gone.png gone");
}

TEST(Performance, ATimingOpensByExecutingItsScoreAndASlideShowByPlayingIt)
{
    struct : ComponentViewer {
        void PlaySlideShow(ExecKF& performance) override { opened.push_back("slides " + performance.GetName()); }
        void ExecuteScore(ExecKF& performance) override { opened.push_back("score " + performance.GetName()); }
        std::vector<std::string> opened;
    } viewer;
    // Open takes no viewer, so this has to stay in scope until both performances have been opened.
    const Provide<ComponentViewer> provided(viewer);
    RecordsOnlyPackage package;
    auto& timing = package.Add(std::make_unique<ExecKF>("Timing"));
    timing.ReadSyncText("SYNC img \"take.wav\" 4\r\n");
    auto& show = package.Add(std::make_unique<ExecKF>("Show"));
    show.ReadSyncText("SYNC slideshow \"take.wav\" 1\r\n0 0 0 \r\n" + kSlideLine);
    EXPECT_TRUE(timing.Open());
    EXPECT_TRUE(show.Open());
    EXPECT_THAT(viewer.opened, testing::ElementsAre("score Timing", "slides Show"));
}

TEST(Performance, ItsSlidesFollowTheirPictureToANewIdentifier)
{
    RecordsOnlyPackage package;
    auto& cover = package.Add(std::make_unique<BitmapKF>("Cover"));
    cover.SetComponentId(ComponentId("ABCD13000001"));
    auto& show = package.Add(std::make_unique<ExecKF>("Show"));
    show.slideShow.emplace();
    // The cover's identifier appears twice, with another between, to show that the change does not
    // stop at the first match.
    for (const char* id : {"ABCD13000001", "ABCD13000002", "ABCD13000001"}) {
        Slide slide;
        slide.SetComponentId(ComponentId(id));
        show.slideShow->AddSlide(slide);
    }
    // A performance without slides in the same package: the change must pass over it and not give
    // it a slide show.
    auto& timing = package.Add(std::make_unique<ExecKF>("Timing"));

    package.ChangeComponentId(cover, ComponentId("ABCD13000007"));
    std::vector<std::string> ids;
    for (int index = 0; index < show.slideShow->GetCount(); ++index)
        ids.push_back(show.slideShow->GetSlide(index).GetObjectId().ToString());
    EXPECT_THAT(ids, testing::ElementsAre("ABCD13000007", "ABCD13000002", "ABCD13000007"));
    EXPECT_FALSE(timing.IsSlideShow());
}

}  // namespace
}  // namespace partora
