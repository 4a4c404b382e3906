/*
 * Exercises how a package is written to disk and read back: saving, copying, packing, unpacking,
 * exporting and importing, with failures put in on the way. The tests share one fixture, whose
 * package lives in the folder `demo` and whose `prompts` hold scripted answers and gather the
 * messages for the user. A typical test edits the package, runs an operation, and compares the
 * text of a folder with that of the package in memory or with a text taken earlier. Conditions
 * that make writing fail are held by objects for the length of a scope, and the read-only checks
 * run in a forked child, so that the test process itself keeps its normal view of the disk.
 */
#include "package/performance_component.h"
#include "package/print_record.h"
#include "packagefiles/commands/file_commands.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/package_fixture.h"
#include "support/failing_disk.h"
#include "support/owner_only.h"
#include "support/read_only_medium.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace partora {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The two ways in which a child process can see a folder as a read-only medium: through a disk that answers as one
/// does, which any machine allows, and on the folder itself mounted read-only, where the system lets a process of this
/// user have a mount namespace of its own.
enum class Medium { AnsweringDisk, ReadOnlyMount };

// Used by the `<< medium` in the expectations below, so that a failure names the medium in words
// instead of a number.
std::ostream& operator<<(std::ostream& out, Medium medium)
{
    return out << (medium == Medium::AnsweringDisk ? "a disk answering as a read-only medium" : "a read-only mount");
}

// Changes the calling process for good: it moves into a namespace of its own and is not brought
// back. Hence it is called in a forked child. The steps are chained with &&, so the first one that
// the system refuses ends the attempt with false, and those already done stay in effect.
bool MountReadOnly(const Path& folder)
{
    // The fallback for a process that may not make a mount namespace directly. A new user
    // namespace made in the same call gives it the capabilities that mounting needs, but only
    // inside that namespace.
    const auto ownUserNamespace = [] {
        const auto put = [](const char* file, const std::string& text) { return WriteFile(file, text); };
        // Both ids are read before unshare, because in a fresh user namespace without a mapping
        // the system reports the overflow id in place of the real one.
        const std::string uid = std::to_string(getuid());
        const std::string gid = std::to_string(getgid());
        // The order matters: an unprivileged process may write gid_map only after setgroups has
        // been set to "deny". A map line gives the id inside, the id outside and the length of the
        // range, so for user 1000 the text "0 1000 1" makes that single user number 0 inside.
        return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && put("/proc/self/setgroups", "deny") &&
               put("/proc/self/uid_map", "0 " + uid + " 1") && put("/proc/self/gid_map", "0 " + gid + " 1");
    };
    // The plain namespace is tried first, the user namespace only when that is refused. Making
    // every mount private comes next, so that nothing mounted here spreads back to the parent's
    // namespace. The folder is then bound onto itself to become a mount point, and needs a second
    // call to become read-only, since Linux ignores MS_RDONLY in the call that creates a bind
    // mount.
    return (unshare(CLONE_NEWNS) == 0 || ownUserNamespace()) &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

/// The folder and all below it as a read-only medium keeps them: kinds, modes, times of change and bytes.
std::string StateOf(const Path& folder)
{
    // Built up as plain text, so that two states are compared with == and a failed comparison
    // prints which entry differs.
    std::string state;
    const auto note = [&](const Path& entry) {
        struct stat seen {};
        // lstat describes a symbolic link itself and not its target. An entry that cannot be
        // examined adds nothing to the text.
        if (lstat(entry.c_str(), &seen) != 0)
            return;
        // The path is relative, "." for the folder itself. The mode is in octal with the kind of
        // entry in it, so a regular file with mode 0644 shows as 100644. The time goes down to
        // nanoseconds, which reveals a file rewritten with the same bytes.
        state += Format("%s %o %jd.%ld %jd\n", PathToText(entry.lexically_relative(folder)).c_str(),
                        static_cast<unsigned>(seen.st_mode), static_cast<std::intmax_t>(seen.st_mtim.tv_sec),
                        seen.st_mtim.tv_nsec, static_cast<std::intmax_t>(seen.st_size));
        // Only regular files have bytes to read. One that cannot be read is noted as such, so it
        // still differs from an empty file.
        if (S_ISREG(seen.st_mode))
            state += ReadFile(entry).value_or("(unreadable)") + "\n";
    };
    note(folder);
    // The order in which a directory is walked is unspecified, so the paths are collected and
    // sorted first. Without that, two texts of an unchanged folder could differ.
    std::vector<Path> entries;
    std::error_code error;
    // With the error code given to both the constructor and increment, trouble in the walk ends
    // the loop instead of throwing.
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        entries.push_back(entry->path());
    std::ranges::sort(entries);
    std::ranges::for_each(entries, note);
    return state;
}

/// Runs the checks in a child process that sees the folder on the medium. False, having run nothing, when that is a
/// read-only mount and the system allows none. Since a read-only medium takes no change, the folder has to come out
/// as it went in: a change that went past the answering disk shows here.
bool RunOnReadOnlyMedium(Medium medium, const Path& folder, const std::function<void()>& checks)
{
    // The child's exit code for "nothing was run". It has to differ from the 0 and 1 with which a
    // child that ran the checks ends.
    constexpr int kNoNamespace = 77;
    // Taken in the parent before the fork, so that it is at hand for the comparison after the
    // child has ended.
    const std::string before = StateOf(folder);
    const pid_t child = fork();
    if (child == 0) {
        // Nothing may leave the child but its answer: the fixture's end belongs to the parent.
        const auto check = [&] {
            // An exception that left this lambda would unwind through the child's copy of the
            // running test and past the _exit below. Recorded as a failure, it turns into exit
            // code 1 instead.
            try {
                checks();
            } catch (const std::exception& exception) {
                ADD_FAILURE() << exception.what();
            }
        };
        if (medium == Medium::AnsweringDisk) {
            // Has to outlive the checks, which is why they are called inside this scope.
            const ReadOnlyMedium disk(folder);
            check();
        } else if (MountReadOnly(folder)) {
            check();
        } else {
            // The folder could not be mounted, and the checks have not been called at this point.
            _exit(kNoNamespace);
        }
        // _exit ends the child without running destructors or exit handlers, which would otherwise
        // act on files that the parent still uses. Failures recorded in the child live in its own
        // memory, so the exit code is the only way they reach the parent.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal counts as having run, so that a crash is reported below and not
    // taken for a system without namespaces.
    const bool ran = !WIFEXITED(status) || WEXITSTATUS(status) != kNoNamespace;
    // Accepts exit codes 0 and 77. The number printed is the raw wait status, which on Linux
    // carries the exit code in its second byte: 256 stands for exit code 1.
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || !ran)) << medium << ": " << status;
    // Compared in the parent, whose view of the folder is the ordinary one.
    EXPECT_EQ(StateOf(folder), before) << medium;
    return ran;
}

// Adds to the common fixture one richly filled package, for the tests that need many kinds of
// component at once.
class Saving : public PackageTest {
protected:
    // The names and the order of adding matter: tests below list the components and the packed
    // files exactly, so a component added here has to be added to those lists too.
    void FillPackage()
    {
        // The second part is set in the score here and announced as an item on the next line. A
        // part without that announcement has a test of its own further down.
        ScoreOf(package).parts = {"do", "re"};
        package.InsertPartItem(2, "Viola");
        ScoreOf(package).lyric = &package.NewLyricComponent("", 1, "ITA", "Words");
        ScoreOf(package).words = "la la";
        // The byte outside ASCII and the angle brackets are there to show that such text survives
        // being written into markup and read again.
        Drop<AudioKF>("song.mp3", "sound").recording = {90, 44100, "Mah\xe8r", "Hall", "<dry>"};
        Outside("page_file/logo.gif", "logo");
        Drop<DocKF>("page.html").author = "Anna";
        Drop<SymKFExtra>("ruska.txt", "own rules");

        auto show = std::make_unique<ExecKF>("Show");
        show->secondText = "Show.ett";
        // The slide refers to its picture by component id and not by file name. The packing test
        // follows that id back to a file and expects the bytes "picture".
        Slide cover;
        cover.SetComponentId(Drop<BitmapKF>("cover.png", "picture").GetComponentId());
        cover.time = 500;
        // The sound, in contrast, is named by its file, so song.mp3 has to be dropped into the
        // package under this very name.
        show->slideShow.emplace().SetAudioFile("song.mp3");
        show->slideShow->AddSlide(cover);
        package.Add(std::move(show));
        package.StorePerformance("beat.ett", "SYNC sym \"noaudio\" 1\r\n");
    }
};

// Fills records with values that are easily lost, saves, and reads the result into a second
// object, so that nothing left over in the first can hide a field that was not written.
TEST_F(Saving, RecordsAndFlagsComeBack)
{
    TDFIdentificationR& identification = *package.GetIdentification();
    // Set to empty on purpose: the value read back has to be empty too, and not some default.
    identification.publisher = "";
    identification.isxx[0] = {IsxxType::Isrc, "IT-1"};
    identification.publishingStatus = PublishingStatus::Master;
    // Month, day, year. 2000 is a leap year, as it is divisible by 400, so the 29th of February is
    // a valid date. It is read back below with the day first, as 29/02/2000.
    identification.preparationDate.SetDate(2, 29, 2000);
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    // One text with a byte outside ASCII, quotes, a line break, an ampersand and angle brackets,
    // which are the characters that markup has to escape or keep.
    work.criticalReview = "Tr\xe8s \"bien\"\n& <vif>";
    work.performers = {{"Anna-Maria", "Soprano"}};
    work.instrumentTonality = InstrumentTonality::G;
    work.visible = false;
    auto& print = package.Add(std::make_unique<TDFPrintR>("Opening"));
    print.params = {{"a", "", "c"}, PageFormat::A3R, Resolution::Dpi300, 1.1F, 90, {1, 2, 3, 4, 5, 6, 7, true}};
    package.GetSymbolicScore(1)->autoload = true;
    SymKFMainScore& score = *package.GetSymbolicScore(1);
    // The algorithm is passed back unchanged, so only the code is new and the parameter is
    // emptied. The end of the test expects exactly these three.
    score.SetWatermark("WM-7", score.GetWatermark().algorithm, "");
    ASSERT_TRUE(package.Save(Report::No));
    // Only a hidden item and one that opens with the package say so.
    const std::string header = ReadFile(demo / "Demo.tdf").value();
    for (const char* flag : {"HIDDEN", "AUTOLOAD"}) {
        // The first place where the flag is TRUE has to be the last place where the flag is
        // mentioned at all, so no second item can carry it.
        EXPECT_EQ(header.find(flag + std::string("=\"TRUE\"")), header.rfind(flag)) << flag;
        // Needed besides the line above, since two searches that both find nothing return the same
        // npos and would pass as equal.
        EXPECT_NE(header.find(flag + std::string("=\"TRUE\"")), std::string::npos) << flag;
    }

    TalvoFile read;
    ASSERT_TRUE(read.Load(demo / "Demo.tdf"));
    EXPECT_EQ(ContentsOf(read), ContentsOf(package));
    EXPECT_EQ(read.GetIdentification()->publisher, "");
    EXPECT_EQ(read.GetIdentification()->GetFieldText("DATEOFPREPARATION-DMY"), "29/02/2000");
    // A lookup for ENG is expected to come back with the text that was stored under FR.
    EXPECT_EQ(read.FindClassification("ENG")->criticalReview, work.criticalReview);
    EXPECT_EQ(read.FindClassification("FR")->performers.at(0).name, "Anna-Maria");
    EXPECT_FALSE(read.FindClassification("FR")->visible);
    EXPECT_EQ(read.GetItems<TDFPrintR>().at(0)->params, print.params);
    EXPECT_TRUE(read.GetSymbolicScore(1)->autoload);
    const WatermarkInfo mark = read.GetSymbolicScore(1)->GetWatermark();
    EXPECT_EQ(std::tuple(mark.code, mark.algorithm, mark.parameter), std::tuple("WM-7", "watermark type", ""));
    // Filling the fields during a load must not count as an edit.
    EXPECT_FALSE(read.IsModified());
}

TEST_F(Saving, EachComponentSavesItsOwnDescriptorAndTheHeaderAloneDescribesLyricsFontsRulesAndTimings)
{
    FillPackage();
    ASSERT_TRUE(package.Save(Report::No));
    // Sorts the components by whether SaveDescriptor returns a text, keeping the order of the
    // package, which the two lists at the end rely on.
    std::vector<std::string> described, headerOnly;
    for (const TDFRefModel* component : package.GetItems<TDFRefModel>()) {
        const auto descriptor = SaveDescriptor(*component);
        (descriptor ? described : headerOnly).push_back(component->GetName());
        // A score's descriptor is only the head of its file.
        if (descriptor && component->GetKind() == ItemKind::SymbolicScore) {
            // The rest of the file after the descriptor is the music itself, so only the beginning
            // is compared.
            EXPECT_THAT(ReadFile(demo / component->secondText).value(), testing::StartsWith(*descriptor));
        } else if (descriptor) {
            // For the other kinds, the file named by `secondText` holds the descriptor and nothing
            // more.
            EXPECT_EQ(ReadFile(demo / component->secondText), *descriptor) << component->GetName();
        }
    }
    EXPECT_THAT(described,
                ElementsAre("Main Score", "Single Part", "Viola", "song.mp3", "page.html", "cover.png", "Show"));
    EXPECT_THAT(headerOnly, ElementsAre("Words", "ruska.txt", "beat.ett"));
}

TEST_F(Saving, ARecordingsDescriptorLeavesOutWhatIsNotKnown)
{
    AudioKF& take = Drop<AudioKF>("take.wav", "sound");
    // The descriptor of a recording about which nothing has been filled in: the sample rate and
    // the watermark appear with their defaults, while duration, size, checksum and director have
    // no element at all.
    const std::string fresh = SaveDescriptor(take).value();
    for (const char* written :
         {"<AKF>", "TYPE=\"WAVE\"", "SAMPLES.RATE=\"96000\"", "<WM.Code>watermark</WM.Code>",
          "<WM.Algorithm>watermark type</WM.Algorithm>", "<WM.Parameter>watermark parameters</WM.Parameter>"})
        EXPECT_THAT(fresh, HasSubstr(written));
    for (const char* left : {"<Duration", "<Dimension", "<Checksum", "<Director"})
        EXPECT_THAT(fresh, Not(HasSubstr(left)));
    // Its name, identifiers and descriptor file, in the descriptor and in the header.
    EXPECT_THAT(fresh, HasSubstr("<SCOREID>" + take.GetScoreId().GetText() + "</SCOREID>"));
    EXPECT_THAT(fresh, HasSubstr("<TDFCID>" + take.GetComponentId().ToString() + "</TDFCID>"));
    EXPECT_THAT(fresh, HasSubstr("<Textual_description>take.wav</Textual_description>"));
    ASSERT_TRUE(package.Save(Report::No));
    const std::string header = ReadFile(demo / "Demo.tdf").value();
    // The descriptor file takes its name from the media file, with the dot turned into a hyphen:
    // take.wav gives take-wav.AKF.
    EXPECT_THAT(header, HasSubstr("<Filename>take-wav.AKF</Filename>"));
    EXPECT_THAT(header, HasSubstr("<Textual_description>take.wav</Textual_description>"));

    // Once the values are known, their elements have to appear. The watermark goes the other way:
    // its parameter is emptied, and the element that was there before has to go.
    take.recording.duration = 90;
    take.size = 7;
    take.checksum = "sum";
    take.SetWatermark("code", "type", "");
    const std::string known = SaveDescriptor(take).value();
    for (const char* written : {"<Duration>90</Duration>", "<Dimension>7</Dimension>", "<Checksum>sum</Checksum>"})
        EXPECT_THAT(known, HasSubstr(written));
    EXPECT_THAT(known, Not(HasSubstr("WM.Parameter")));
}

// Takes the full package through save, pack, load and unpack. The text taken after the save is the
// yardstick for the packed form, and the files in `demo` are the yardstick for the unpacked one.
TEST_F(Saving, SavesEverythingAndSoDoPackAndUnpack)
{
    FillPackage();
    ASSERT_TRUE(package.Save(Report::No));
    const std::string contents = ContentsOf(package);
    // The picture lies in a subfolder and is not a component of its own, so this makes sure that
    // the yardstick covers it before other texts are compared with it.
    ASSERT_THAT(contents, HasSubstr("page_file/logo.gif: logo"));
    EXPECT_EQ(ContentsOf(demo), contents);

    ASSERT_TRUE(package.Pack("Small"));
    // Packing leaves the header and one archive for each of the groups listed, in place of the
    // single files.
    EXPECT_THAT(ListFolder(package.GetFolder()),
                ElementsAre("Small.tdf", "cover-png-img.tmo", "page-html-doc.tmo", "song-mp3-aud.tmo", "symbolic.tmo"));
    // Emptied so that the expectation after the load can only be met by rules that came out of the
    // package.
    store.rules = "";
    ASSERT_TRUE(package.Load(root / "vds/Small.tdf"));
    EXPECT_TRUE(package.IsPacked());
    EXPECT_EQ(store.rules, "own rules");
    EXPECT_EQ(ContentsOf(package), contents);
    // A full path of another system is asked for, and the recording is found by the last part of
    // it.
    EXPECT_EQ(AudioKF::GetAudioStreamByFileName(package, "C:\\any\\song.mp3")->ReadAll(), "sound");
    // The timing of the score follows the metronome alone.
    for (ExecKF* performance : package.GetItems<ExecKF>())
        EXPECT_TRUE(performance->PrepareForExecution()) << performance->GetName();
    EXPECT_EQ(ReadFile(package.GetWorkDir() / package.GetItems<ExecKF>()[0]->slideShow->GetSlide(0).GetFileName()),
              "picture");
    EXPECT_THAT(prompts.messages, ElementsAre());

    ASSERT_TRUE(package.Unpack("Demo", root / "again"));
    // The lists are compared first and end the test when they differ. The loop below goes by the
    // names in `demo` alone and would not notice a surplus file.
    ASSERT_EQ(ListFolder(root / "again"), ListFolder(demo));
    for (const std::string& file : ListFolder(demo))
        EXPECT_EQ(ReadFile(root / "again" / file), ReadFile(demo / file)) << file;
}

// Runs an operation again and again, letting one more disk step succeed each time, until it gets
// through. That puts a failure at every step in turn without the test having to know how many
// steps there are.
TEST_F(Saving, AFailureAtAnyStepLeavesThePackageWhollyOldOrWhollyNew)
{
    // `target` names the package that the operation writes, and `startsPacked` tells whether
    // `demo` has to hold the packed form beforehand.
    struct Operation {
        const char* name;
        const char* target;
        bool startsPacked;
        std::function<bool()> run;
    };
    const Operation operations[] = {
        {"save", "Demo", false, [&] { return package.Save(Report::No); }},
        {"save as", "Copy", false, [&] { return package.SaveAs("Demo", root / "vds/Copy.tdf"); }},
        {"pack in place", "Demo", false, [&] { return package.Pack("Demo"); }},
        {"pack over another", "Other", false, [&] { return package.Pack("Other", root / "vds/Other.tdf"); }},
        {"unpack in place", "Demo", true, [&] { return package.Unpack("Demo"); }},
    };
    Drop<AudioKF>("song.mp3");
    Drop<BitmapKF>("old.png");
    // Prepares what the rounds start from: the saved package, a second one to be packed over, and
    // a packed form kept aside in a folder of its own.
    ASSERT_TRUE(package.Save(Report::No) && package.CopyTo(root / "vds/Other.tdf") &&
                package.Pack("Demo", root / "packed"));
    // Moved away as the untouched original. Each round below copies it back, so that no round sees
    // what an earlier failure left behind.
    std::filesystem::rename(root / "vds", root / "start");

    for (const auto& [name, target, startsPacked, run] : operations) {
        const Path folder = TalvoFile::FolderFor(target);
        std::string after;
        // Round -1 runs without a failing disk and records the wanted result. Rounds 0, 1, 2 and
        // so on then fail after that many good steps, and the loop ends with the first round in
        // which the operation succeeds.
        for (int goodSteps = -1, done = false; !done; ++goodSteps) {
            SCOPED_TRACE(Format("%s, %d good steps", name, goodSteps));
            std::filesystem::remove_all(root / "vds");
            std::filesystem::copy(root / "start", root / "vds", std::filesystem::copy_options::recursive);
            if (startsPacked) {
                std::filesystem::remove_all(demo);
                std::filesystem::copy(root / "packed", demo);
            }
            // Read before the load and the edits, as this is the state that a failed operation may
            // leave.
            const std::string before = ContentsOf(folder);
            ASSERT_TRUE(package.Load(demo));
            // A changed part and a removed picture make the old and the new version differ both in
            // the bytes of a file and in the set of files.
            ScoreOf(package).parts[0] = "edited";
            package.Remove(*package.GetItems<BitmapKF>().at(0));
            if (goodSteps < 0) {
                ASSERT_TRUE(run());
                // Taken from the package and not from the folder, so the later rounds compare what
                // is on disk with what the package itself holds.
                after = ContentsOf(package);
                continue;
            }

            prompts.messages.clear();
            {
                // Limited to this block, so that the comparisons below read the folder through the
                // ordinary disk.
                const FailingDisk disk(goodSteps);
                done = run();
                // Success and a failed step exclude each other: an operation may not report
                // success after a refused step, nor failure when none was refused.
                ASSERT_NE(done, disk.HasFailed());
            }
            EXPECT_EQ(package.IsModified(), !done);
            // A failure is told to the user exactly once, and a success says nothing.
            EXPECT_EQ(prompts.messages.size(), done ? 0 : 1);
            // After success only the new version will do. After a failure the old one or the new
            // one is accepted, as the step may have failed when the new version had already taken
            // effect, but no mixture of the two.
            EXPECT_THAT(ContentsOf(folder), testing::AnyOf(done ? after : before, after));
        }
    }
}

TEST_F(Saving, KeepsTheModesOfTheFilesItReplacesAndLeavesReadOnlyOnesAlone)
{
    namespace fs = std::filesystem;
    // Mode 0600. It differs from what a newly made file usually gets, so a replacement that did
    // not take over the mode would show.
    constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    Drop<AudioKF>("song.mp3");
    ASSERT_TRUE(package.Save(Report::No));
    for (const char* file : {"Demo.tdf", "main.skf", "1.singlepart.skf"})
        fs::permissions(demo / file, kPrivate);
    ScoreOf(package).parts[0] = "edited";
    package.SetModified();
    ASSERT_TRUE(package.Save(Report::No));
    for (const char* file : {"Demo.tdf", "main.skf", "1.singlepart.skf"})
        EXPECT_EQ(fs::status(demo / file).permissions(), kPrivate) << file;

    // The edit that follows touches only a part, yet the read-only descriptor of the recording is
    // enough to stop the whole save.
    fs::permissions(demo / "song-mp3.AKF", kReadOnly);
    const std::string saved = ContentsOf(demo);
    ScoreOf(package).parts[0] = "again";
    package.SetModified();
    EXPECT_FALSE(package.Save(Report::No));
    EXPECT_THAT(prompts.messages, ElementsAre(testing::EndsWith("Demo.tdf:\nsong-mp3.AKF: it is read-only")));
    EXPECT_EQ(fs::status(demo / "song-mp3.AKF").permissions(), kReadOnly);
    // The other files stay as they were too, including the part that was edited.
    EXPECT_EQ(ContentsOf(demo), saved);
    EXPECT_TRUE(package.IsModified());
}

/// The system refuses to let this program write a file past a size, as a full disk would.
class FileSizeLimit {
public:
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead, and the code under test can report it. The old
    // handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again,
        // so touching that one would make the destructor's restoring fail.
        const rlimit limit{bytes, m_previous.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The limit goes back before the handler does, so there is no moment at which the low limit
    // meets the default action of the signal.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    // The limits and the handler found by the constructor. The destructor needs both unchanged,
    // and two of these objects have to end in the reverse order of their making.
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

TEST_F(Saving, ASaveThatTheDiskRefusesSaysWhyAndLeavesTheOldPackage)
{
    ASSERT_TRUE(package.Save(Report::No));
    const std::string saved = ContentsOf(demo);
    // A part of 1,048,576 characters against the limit of 65,536 bytes set below, so its file
    // cannot be written in full.
    ScoreOf(package).parts[0] = std::string(1 << 20, 'x');
    package.SetModified();
    {
        // The block ends the limit before the last line, where the same save has to succeed.
        const FileSizeLimit limit(64 << 10);
        EXPECT_FALSE(package.Save(Report::No));
    }
    // The message has to end with the system's own reason for the refusal.
    EXPECT_THAT(prompts.messages, ElementsAre(testing::AllOf(HasSubstr("could not be saved in"),
                                                             testing::EndsWith(std::strerror(EFBIG)))));
    EXPECT_EQ(ContentsOf(demo), saved);
    EXPECT_TRUE(package.IsModified() && package.Save(Report::No));
}

TEST_F(Saving, ASaveOverAnotherSaveSinceTheOpeningIsMadeOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(package.Save(Report::No));
    // Stands for another program: it opens the same folder and saves after the first package did,
    // so the first no longer knows the latest state on disk.
    TalvoFile other;
    ASSERT_TRUE(other.Load(demo));
    ScoreOf(other).parts[0] = "theirs";
    other.SetModified();
    ASSERT_TRUE(other.Save(Report::No));

    ScoreOf(package).parts[0] = "mine";
    package.SetModified();
    // No answer has been queued, and the save is expected to count that as a refusal.
    EXPECT_FALSE(package.Save(Report::No));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("the other program's changes will be lost")));
    EXPECT_THAT(ContentsOf(demo), HasSubstr("theirs"));
    EXPECT_TRUE(package.IsModified());

    prompts.answers.push_back(Answer::Yes);
    // One Yes serves two saves. The second has to pass without a question, since the latest state
    // on disk is now this package's own.
    EXPECT_TRUE(package.Save(Report::No) && package.Save(Report::No));
    EXPECT_THAT(ContentsOf(demo), HasSubstr("mine"));
    // One message from the refused save and one from the confirmed save.
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(Saving, AFolderThatCannotBeLockedIsSaidSoAndSavedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    const auto part = ReadFile(demo / "1.singlepart.skf");
    // Write and search permission without read permission: files can still be reached by name and
    // created, but the folder itself cannot be opened for reading.
    std::filesystem::permissions(demo, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    RunAsOwnerOnly([&] {
        ASSERT_TRUE(package.Load(demo));
        EXPECT_THAT(prompts.messages,
                    ElementsAre(HasSubstr("cannot be locked against other programs (Permission denied)")));
        ScoreOf(package).parts[0] = "mine";
        package.SetModified();
        // Cleared so that the next expectation sees the question of the save alone, without the
        // message of the load.
        prompts.messages.clear();
        EXPECT_FALSE(package.Save(Report::No));
        EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Save anyway?")));
        // Until the user has agreed, the file on disk has to stay as it was.
        EXPECT_EQ(ReadFile(demo / "1.singlepart.skf"), part);
        prompts.answers.push_back(Answer::Yes);
        EXPECT_TRUE(package.Save(Report::No));
    });
    // Listing a folder needs read permission, so it is given back before the contents are
    // gathered.
    std::filesystem::permissions(demo, std::filesystem::perms::owner_all);
    EXPECT_THAT(ContentsOf(demo), HasSubstr("mine"));
}

// An identifier is worth something only if it is not given out twice, so one whose count could not
// be stored is withheld. The component stays in the package without an identifier, and the save
// refuses it by name.
TEST_F(Saving, NoIdentifierIsGivenOutWhileItsCountCannotBeStoredAndTheUserIsTold)
{
    const Path settings = ConfigDir() / "settings.ini";
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read);
    IdGenerator other;
    other.Load();
    EXPECT_EQ(other.NewComponentId(IdKind::Audio), std::nullopt);
    const AudioKF& audio = Drop<AudioKF>("song.mp3");
    EXPECT_FALSE(audio.GetComponentId().IsValid());
    EXPECT_FALSE(package.Save(Report::No));
    const std::string told = "their count cannot be stored in " + PathToText(settings) + " (it is read-only)";
    // The reason comes up twice, and after it the save names the component that is left without an
    // identifier.
    EXPECT_THAT(prompts.messages,
                ElementsAre(HasSubstr(told), HasSubstr(told), HasSubstr("song.mp3: it has no identifier")));

    std::filesystem::permissions(settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // With the settings writable again, saving is enough for the recording to get its identifier;
    // it need not be added anew.
    ASSERT_TRUE(package.Save(Report::No) && package.Load(demo));
    const ComponentId saved = package.GetItems<AudioKF>().at(0)->GetComponentId();
    EXPECT_TRUE(saved.IsValid());
    // `other` loaded its count before the recording got its identifier. Going by that old count
    // alone, it could hand out the same one again.
    EXPECT_NE(other.NewComponentId(IdKind::Audio), saved);
}

TEST_F(Saving, ASaveThatTookEffectOnAReadOnlyMediumOpensFinishedAndReadOnlyAndSaysWhy)
{
    ASSERT_TRUE(package.Save(Report::No));
    ScoreOf(package).parts[0] = "re";
    package.SetModified();
    // The edited package is written elsewhere, so `demo` still holds the old version. These files
    // are then laid into `.saved` as a version that took effect but was not moved into place.
    ASSERT_TRUE(package.CopyTo(root / "next"));
    const std::string next = ContentsOf(root / "next");
    package.Close();
    // The next version has taken effect, but was not put in place before the medium became read-only.
    for (const std::string& file : ListFolder(root / "next"))
        ASSERT_TRUE(EnsurePath(demo / ".saved/files") && CopyFile(root / "next" / file, demo / ".saved/files" / file));
    ASSERT_TRUE(WriteFile(demo / ".saved/removals", ""));

    for (const Medium medium : {Medium::AnsweringDisk, Medium::ReadOnlyMount}) {
        // The child inherits a copy of this list and expects exactly one message after its load,
        // so the list has to be empty before the fork.
        prompts.messages.clear();
        // What the lambda does to the package happens in the child's memory. The parent's package
        // stays closed, and the second medium starts from the same state as the first.
        const bool ran = RunOnReadOnlyMedium(medium, demo, [&] {
            ASSERT_TRUE(package.Load(demo));
            // The package shows the version waiting in `.saved`, although the files in place are
            // still the old ones.
            EXPECT_EQ(ContentsOf(package), next);
            EXPECT_THAT(prompts.messages,
                        ElementsAre(HasSubstr("its folder cannot be written (Read-only file system)")));
            EXPECT_FALSE(package.Save(Report::Yes));
            EXPECT_THAT(prompts.messages.back(), HasSubstr("Use \"Save As...\" to keep the changes."));
            EXPECT_TRUE(package.SaveAs("Copy"));
        });
        if (!ran) {
            // A system that allows no mount is noted in the test's results and does not fail the
            // test.
            RecordProperty("read_only_mount", "not allowed here");
            continue;
        }
        // The finished version cannot be put in place on such a medium, so the folder that holds
        // it has to be still there.
        EXPECT_TRUE(DirExists(demo / ".saved")) << medium;
        EXPECT_THAT(ContentsOf(root / "vds/Copy.tdf"), HasSubstr("re\n")) << medium;
        // The copy lies outside the read-only folder and outlives the child. Without its removal,
        // the second medium would find the name taken.
        std::filesystem::remove_all(root / "vds/Copy.tdf");
    }
}

TEST_F(Saving, WhatAKilledSaveLeftBehindIsIgnoredAndCleared)
{
    ASSERT_TRUE(package.Save(Report::No));
    const std::string saved = ContentsOf(package);
    // `.saving` holds a save that was still being written, unlike `.saved` in the test above,
    // whose version had taken effect. Its files therefore do not count.
    ASSERT_TRUE(EnsurePath(demo / ".saving/files") && WriteFile(demo / ".saving/files/stale.txt", "half"));
    // A half-written header under the real name, which would spoil the package if it were taken
    // for the current one.
    ASSERT_TRUE(WriteFile(demo / ".saving/files/Demo.tdf", "half"));

    EXPECT_EQ(ContentsOf(demo), saved);
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ListFolder(demo), ElementsAre("1.singlepart.skf", "Demo.tdf", "main.skf"));
}

TEST_F(Saving, AFileThatVanishedDoesNotStopTheRestAndWhatNeedsItIsNamedAndLeftOut)
{
    Drop<AudioKF>("song.mp3");
    Drop<DocKF>("notes.txt");
    // The recording's media file disappears behind the package's back, while its item and its
    // descriptor remain.
    std::filesystem::remove(demo / "song.mp3");
    EXPECT_TRUE(package.Pack("Demo") && package.Unpack("Demo"));
    EXPECT_THAT(prompts.messages,
                ElementsAre("Demo is saved, but without these, since their files are gone:\nsong.mp3: song.mp3"));
    // The recording is left out as a whole, including its descriptor, so the listing below has no
    // song-mp3.AKF either.
    EXPECT_THAT(NamesOf(ItemKind::Audio), testing::IsEmpty());
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("notes.txt"));
    EXPECT_THAT(ListFolder(demo),
                ElementsAre("1.singlepart.skf", "Demo.tdf", "main.skf", "notes-txt.dKF", "notes.txt"));
    EXPECT_EQ(ContentsOf(demo), ContentsOf(package));
}

TEST_F(Saving, ANewComponentTakesNothingFromAFileUnderItsDescriptorsNameAndIsSavedWhole)
{
    DocKF& document = Drop<DocKF>("notes.txt");
    EXPECT_TRUE(document.descriptorPending);
    document.author = "Anna";
    // The stray file lies exactly where the descriptor of the new document will be written, and
    // names another author.
    ASSERT_TRUE(WriteFile(demo / document.secondText, "<DKF><Author>Stray</Author></DKF>"));

    EXPECT_TRUE(package.LoadComponentIfNeeded(document));
    // The flag is cleared although nothing was taken from the file. From here on the component
    // counts as loaded, and a later call has no reason to read it.
    EXPECT_FALSE(document.descriptorPending);
    EXPECT_EQ(document.author, "Anna");
    ASSERT_TRUE(package.Save(Report::No) && package.Load(demo));
    EXPECT_EQ(package.GetItems<DocKF>().at(0)->author, "Anna");
}

TEST_F(Saving, APartThatNobodyAnnouncedIsSavedToo)
{
    // The second part goes straight into the score, with no item inserted for it and no
    // SetModified. The save has to find it by itself.
    ScoreOf(package).parts = {"do", "re"};
    ASSERT_TRUE(package.Save(Report::No) && package.Load(demo));
    EXPECT_THAT(ScoreOf(package).parts, ElementsAre("do", "re"));
}

TEST_F(Saving, APackedPackageSaysThatItCannotBeSavedAndKeepsItsEdits)
{
    ASSERT_TRUE(package.Pack("Small"));
    ScoreOf(package).parts[0] = "edited";
    package.SetModified();
    // Edits in a packed package stay in memory only. The refusal must not drop them, as the
    // unpacking below has to write them out.
    EXPECT_FALSE(package.Save(Report::Yes));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("cannot be saved")));
    // With no answer queued the edits are not given up, which shows that the package still counts
    // as modified after the refused save.
    EXPECT_FALSE(ConfirmDiscard(package));

    ASSERT_TRUE(package.Unpack("Large"));
    EXPECT_THAT(ContentsOf(root / "vds/Large.tdf"), HasSubstr("edited"));
}

TEST_F(Saving, NoOtherPackageIsReplacedUnasked)
{
    Drop<AudioKF>("song.mp3");
    ASSERT_TRUE(package.Save(Report::No));
    const std::string saved = ContentsOf(demo);

    ASSERT_TRUE(package.CreateNew("Second"));
    EXPECT_FALSE(package.SaveAs("Demo"));
    // A name with a path in it has to be refused as well, for a copy here and for a new package on
    // the next line.
    EXPECT_FALSE(package.SaveAs("../Demo"));
    EXPECT_FALSE(package.CreateNew("../Demo"));
    // Two names for two answers: after No to replacing Demo the name is asked for again, and Yes
    // to the same name lets it through.
    prompts.texts = {"Demo", "Demo"};
    prompts.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(package.CreateNew(AskNewPackageName().value()));
    // Agreeing to replace the package does not touch it yet. Its files go with the save below,
    // which also removes the song of the old package.
    EXPECT_EQ(ContentsOf(demo), saved);

    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ListFolder(demo), Not(Contains("song.mp3")));
}

TEST_F(Saving, WhatTheHeaderHoldsBesideTheItemsThatItKnowsIsWrittenBackByEverySave)
{
    Drop<AudioKF>("song.mp3");
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    // As another version, or a hand at a text editor, leaves it: line ends of another system, a kind of component
    // that is not known here, an item whose name is spelled in another case.
    const std::string other =
        "\t<Synthesizer PATCH=\"7\">\r\n\t\t<Filename>patch.syx</Filename>\r\n\t</Synthesizer>\r\n"
        "\t<audio>\r\n\t\t<Filename>take.AKF</Filename>\r\n\t</audio>\r\n";
    // Turns the whole header to the other line ends, so the fields that are known here are read in
    // that form too.
    std::string header = ReplaceAll(ReadFile(demo / "Demo.tdf").value(), "\n", "\r\n");
    // Inserted before the known recording. If that tag were not there, find would return npos and
    // insert would throw, so the test cannot go on with an unchanged header.
    header.insert(header.find("\t<Audio>"), other);
    ASSERT_TRUE(WriteFile(demo / "Demo.tdf", header));

    // The foreign elements are expected with their attributes, spelling and indentation as they
    // were, but with plain line feeds.
    const auto kept = AllOf(
        HasSubstr("<Synthesizer PATCH=\"7\">\n\t\t<Filename>patch.syx</Filename>\n\t</Synthesizer>"),
        HasSubstr("<audio>\n\t\t<Filename>take.AKF</Filename>\n\t</audio>"), HasSubstr("<Content>song.mp3</Content>"));
    ASSERT_TRUE(package.Load(demo));
    // The element spelled `<audio>` does not become a recording. It is kept as text, and only the
    // item spelled as expected is loaded.
    EXPECT_THAT(NamesOf(ItemKind::Audio), ElementsAre("song.mp3"));
    package.SetModified();
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ReadFile(demo / "Demo.tdf").value(), kept);
    ASSERT_TRUE(package.SaveAs("Copy"));
    EXPECT_THAT(ReadFile(root / "vds/Copy.tdf/Copy.tdf").value(), kept);

    // Saved again, it is the same.
    const std::string saved = ReadFile(root / "vds/Copy.tdf/Copy.tdf").value();
    package.SetModified();
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_EQ(ReadFile(root / "vds/Copy.tdf/Copy.tdf"), saved);
    EXPECT_THAT(prompts.messages, Not(Contains(HasSubstr("Error"))));
}

TEST_F(Saving, ACopyHasItsOwnIdentityAndTheUsersLooseFiles)
{
    // A file that no item of the package refers to. The copy has to bring it along all the same.
    ASSERT_TRUE(WriteFile(demo / "notes.txt", "mine"));
    const ObjectId first = package.GetObjectId();
    ASSERT_TRUE(package.SaveAs("Copy"));
    EXPECT_NE(package.GetObjectId(), first);
    EXPECT_EQ(ReadFile(root / "vds/Copy.tdf/notes.txt"), "mine");
}

TEST_F(Saving, ExportLeavesThePackageWhereItIsAndImportBringsItHome)
{
    Drop<AudioKF>("song.mp3");
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(ExportPackage(package));
    // Unlike SaveAs, an export does not move the package to the new place: later saves still go to
    // `demo`.
    EXPECT_EQ(package.GetFolder(), demo);
    const std::string contents = ContentsOf(demo);

    package.Close();
    // A closed package has nowhere to be saved to, so this has to be refused and must not write an
    // empty package over the files.
    EXPECT_FALSE(package.Save(Report::No));
    // The original is removed, so that what is found in `demo` afterwards can only have come from
    // the exported copy.
    std::filesystem::remove_all(demo);
    prompts.paths = {root / "vds/export/Demo.tdf"};
    ASSERT_TRUE(ImportPackage(package));
    EXPECT_EQ(package.GetFolder(), demo);
    EXPECT_EQ(ContentsOf(demo), contents);
}

/// Each of `edits` puts its second text in place of its first, which has to be there.
std::string Edited(std::string text, std::initializer_list<std::pair<std::string_view, std::string_view>> edits)
{
    // The edits are made one after another on the same text, each at the first place found. A
    // place that occurs twice is changed once, and a later edit also sees what the earlier ones
    // put in.
    for (const auto& [place, replacement] : edits) {
        const std::size_t at = text.find(place);
        EXPECT_NE(at, text.npos) << place;
        // A missing text has already been reported above. It is passed over here because replace
        // would throw for npos.
        if (at != text.npos)
            text.replace(at, place.size(), replacement);
    }
    return text;
}

TEST_F(Saving, WhatARecordOrAComponentHoldsBesideItsFieldsIsWrittenBackByEverySaveOnceAndInItsPlace)
{
    auto work = std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("ITA"));
    work->SetPerformers({{"Anna", "Soprano"}});
    package.Add(std::move(work));
    package.Add(std::make_unique<TDFPrintR>("Score"));
    package.GetIdentification()->isxx[0] = {IsxxType::Isbn, "88-1"};
    Drop<AudioKF>("song.mp3");
    package.NewLyricComponent("", 1, "ITA", "Words");
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();

    // As a newer version writes them: after the fields of their element, and a field that this one leaves out for
    // being empty comes back to hold what another version put into it.
    const std::string header = Edited(
        ReadFile(demo / "Demo.tdf").value(),
        {{"<TDF CONDITION=\"FULL\">", "<TDF CONDITION=\"FULL\" ORIGIN=\"other\">"},
         {"<Identification>", "<Identification REVISED=\"TRUE\">"},
         {"PUBLISHING_STATUS=\"OTHER\">-</Publisher>", "PUBLISHING_STATUS=\"OTHER\" COUNTRY=\"IT\">-</Publisher>"},
         {"<ISxx TYPE=\"ISBN\" CODE=\"88-1\"/>\n",
          "<ISxx TYPE=\"ISBN\" CODE=\"88-1\" EDITION=\"2\"/>\n"
          "\t\t<LocalDistributor>\n\t\t\t<LD_REGION>North</LD_REGION>\n\t\t</LocalDistributor>\n"
          "\t\t<Mood>calm</Mood>\n\t\t<ISxx TYPE=\"ISSN\" CODE=\"0000-0019\"/>\n"},
         {"<Groups/>", "<Groups>\n\t\t<Pack NAME=\"old.tmo\"/>\n\t</Groups>"},
         {"xml:lang=\"ITA\">", "xml:lang=\"ITA\" SOURCE=\"catalogue\">"},
         {"<Performer ROLE=\"Soprano\">Anna</Performer>\n",
          "<Performer ROLE=\"Soprano\" VOICE=\"lyric\">Anna</Performer>\n\t\t\t<Conductor>Bo</Conductor>\n"},
         {"\t\t</Performers>\n", "\t\t</Performers>\n\t\t<Criticalreview SCORE=\"4\"/>\n\t\t<Key>D</Key>\n"},
         {"</Printing>", "\t<Paper>matt</Paper>\n\t</Printing>"},
         {"<Audio>", "<Audio VOLUME=\"3\">"},
         {"<Content>song.mp3</Content>\n", "<Content>song.mp3</Content>\n\t\t<Cover>front.png</Cover>\n"},
         {"<Watermark>", "<Watermark STRENGTH=\"5\">"},
         {"<Language>ITA</Language>\n", "<Language>ITA</Language>\n\t\t<Rhyme>AABB</Rhyme>\n"},
         {"</TDF>", "\t<Synthesizer PATCH=\"7\"/>\n</TDF>"}});
    // The closing tag of the descriptor stands at the margin, so the new element before it brings
    // its own tab.
    const std::string descriptor =
        Edited(ReadFile(demo / "song-mp3.AKF").value(),
               {{"<AKF>", "<AKF VERSION=\"2\">"},
                {"SAMPLES.RATE=\"96000\">", "SAMPLES.RATE=\"96000\" CHANNELS=\"2\">"},
                {"<Quality_Level>0</Quality_Level>\n", "<Quality_Level>0</Quality_Level>\n\t\t<Mood>calm</Mood>\n"},
                {"</AKF>", "\t<Lyricist>Bo</Lyricist>\n</AKF>"}});
    const std::string score =
        Edited(ReadFile(demo / "main.skf").value(), {{"<SKF_Main>", "<SKF_Main EDITOR=\"other\">"},
                                                     {"<Font_FON/>", "\t<Origin>other</Origin>\n<Font_FON/>"}});
    ASSERT_TRUE(WriteFile(demo / "main.skf", score));
    // A field that the record writes is never kept besides, though the file repeat it or leave it empty.
    const std::string repeating = Edited(
        header,
        {{"<Music_Geographic_Area>",
          "<Publisher>Old</Publisher>\n\t\t<Catalog_ID></Catalog_ID>\n\t\t<Music_Geographic_Area>"},
         {"<Title>-</Title>", "<Title>-</Title>\n\t\t<Title>Old</Title>\n\t\t<Act/>"},
         {"<Filename>song-mp3.AKF</Filename>", "<Filename>song-mp3.AKF</Filename>\n\t\t<Filename>old.AKF</Filename>"}});
    // The file gets the repeated and empty fields, but the expectation after the save is `header`,
    // which lacks them. So the repeats have to vanish while the foreign fields stay in their
    // places.
    ASSERT_TRUE(WriteFile(demo / "Demo.tdf", repeating));
    // The descriptor is treated alike: a second SCOREID is put into the file and may not come
    // back.
    ASSERT_TRUE(WriteFile(demo / "song-mp3.AKF",
                          Edited(descriptor, {{"</Watermark>", "</Watermark>\n\t<SCOREID>old</SCOREID>"}})));

    ASSERT_TRUE(package.Load(demo));
    EXPECT_EQ(package.GetItemsOfKind(ItemKind::Classification).size(), 1);
    // An entry of a type that is not known here takes no place among those that the record holds.
    EXPECT_EQ(package.GetIdentification()->GetFieldText("ISXX2-CODE"), "");
    // Nothing was edited since the load, yet the files have to be written anew, since those on
    // disk still hold the repeats.
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_EQ(ReadFile(demo / "Demo.tdf"), header);
    EXPECT_EQ(ReadFile(demo / "song-mp3.AKF"), descriptor);
    EXPECT_EQ(ReadFile(demo / "main.skf"), score);
    // Saved a second time, because fields kept aside could be added again with every save. The
    // texts have to stay the same to the byte.
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_EQ(ReadFile(demo / "Demo.tdf"), header);
    EXPECT_EQ(ReadFile(demo / "song-mp3.AKF"), descriptor);

    // A copy has an identity of its own, and otherwise the same.
    ASSERT_TRUE(package.SaveAs("Copy"));
    // The copy's new identifier together with the brackets around it, so that the replacement
    // below hits whole values and not digits inside other numbers.
    const std::string id = ">" + package.GetObjectId().GetText() + "<";
    const Path copy = root / "vds/Copy.tdf";
    EXPECT_EQ(ReadFile(copy / "Copy.tdf"), ReplaceAll(header, ">000000001<", id));
    EXPECT_EQ(ReadFile(copy / "song-mp3.AKF"), ReplaceAll(descriptor, ">000000001<", id));

    // Packed and unpacked again, they come back whole.
    ASSERT_TRUE(package.Pack("Packed"));
    // Of the header, packing changes only the condition. The identifier is still that of the copy,
    // as neither packing nor unpacking gives a new one.
    EXPECT_EQ(ReadFile(root / "vds/Packed.tdf/Packed.tdf"),
              ReplaceAll(ReplaceAll(header, ">000000001<", id), "CONDITION=\"FULL\"", "CONDITION=\"PACKED\""));
    ASSERT_TRUE(package.Unpack("Unpacked"));
    EXPECT_EQ(ReadFile(root / "vds/Unpacked.tdf/Unpacked.tdf"), ReplaceAll(header, ">000000001<", id));
    EXPECT_EQ(ReadFile(root / "vds/Unpacked.tdf/song-mp3.AKF"), ReplaceAll(descriptor, ">000000001<", id));
    EXPECT_THAT(prompts.messages, Not(Contains(HasSubstr("Error"))));
}

}  // namespace
}  // namespace partora
