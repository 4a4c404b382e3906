/*
 * Checks how loading, saving, committing, importing and other immediate commands change the
 * session's names, the files on disk and the messages shown to the user. A fixture puts a small
 * score text into a temporary score-text directory and replaces score reading, score writing, the
 * MIDI calls and the action log with recorders. A test sets a pending command, runs it with
 * DoCommandImmediate(), or calls Load() directly, and then compares the session, the prompts and
 * the recorders. The directory variable is set before each test and put back afterwards.
 */
#include "base/directories.h"
#include "support/score/test_score.h"

#include <gmock/gmock.h>

#include <sstream>

namespace partora {
namespace {

// Takes the place of real score reading and writing while it lives. Reading never fails here and
// yields an empty score, so a load that fails in these tests was given up before it reached this
// class.
struct EmptyScores : ScoreFiles {
    Provide<ScoreFiles> provided{*this};

    std::vector<Path> read;
    std::optional<ScoreContent> ReadScoreText(const Path& path) override
    {
        read.push_back(path);
        return ScoreContent{};
    }
    bool WriteScoreText(const ScoreContent&, const Path& path) override
    {
        // The text written names no part file, whatever the score holds, and an empty part file
        // goes beside it: new.vds brings 1.new.vds. SetUp writes a text with a SRC line, so a test
        // can tell a saved file from the one that was loaded.
        return WriteFile(path, "BP\nEP\n") && WriteFile(path.parent_path() / ("1." + path.filename().string()), "");
    }
    int exports = 0;
    bool ExportMidi(ScoreContent&) override { return ++exports > 0; }
    std::vector<int> importChoices;
    /// One part, named after the file; "silent" has none, and "broken" cannot be read.
    bool ImportMidi(ScoreContent& score, const Path& path, int track, int key) override
    {
        // Kept before the name is looked at, so a failed import leaves its choices here too.
        importChoices = {track, key};
        if (path.stem() == "broken")
            return false;
        if (path.stem() != "silent")
            score.parts.AppendPart(std::make_unique<Spartito>(1, path.stem().string()));
        return true;
    }
};

// Records the header of each log and writes a fixed word in place of the edits, so a test can
// check both that a log was attempted and whether its file was replaced.
struct WrittenLog : ActionLog {
    struct Header {
        Path path;
        std::string scoreFile;
        std::string scoreDir;
        int value;
    };
    // Mutable because WriteACL is const and still has to record its call.
    mutable std::vector<Header> written;
    int cleared = 0;
    Provide<ActionLog> provided{*this};

    void Clear() override { ++cleared; }

    bool WriteACL(const Path& path, const std::string& scoreFile, const std::string& scoreDir, int value,
                  const std::function<bool()>& mayReplace, std::optional<std::string>* version) const override
    {
        // Recorded before ReplaceFile decides, so an entry shows that a write was attempted, not
        // that it succeeded. When written stays empty, the save was given up before it came here.
        written.push_back({path, scoreFile, scoreDir, value});
        bool refused = false;
        // The caller's question and file version are handed on unchanged, so the handling of
        // another program's save is really exercised. Whether the write was refused or failed is
        // not passed back; the caller sees false for both.
        return ReplaceFile(path, "log", mayReplace, refused, version);
    }
};

/// A score text with one part file, in a score-text directory of its own.
class Saving : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(EnsureDir(m_folder), DirReady::Yes);
        // Load below gets a bare name, so the variable has to point to the folder first.
        ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, m_folder));
        // The SRC line names the part file. EmptyScores does not read it, but the copy made for a
        // log does, and the log tests expect the line to be rewritten there.
        ASSERT_TRUE(WriteFile(m_folder / "song.vds", "BP\nSRC 1.song.vds\nEP\n"));
        ASSERT_TRUE(WriteFile(m_folder / "1.song.vds", "the part\n"));
        ASSERT_TRUE(m_score.editor.Load("song.vds"));
    }
    // A variable that was not set is put back as an empty path, which the tests also use for
    // having no directory.
    void TearDown() override { StoreDirVariable(kScoreDirVariable, m_before.value_or(Path())); }

    // The mode is kept in the editor and the name travels as the command's text, so both are set
    // before the command runs. Questions are answered from m_score.prompts.answers; where a
    // question comes up with no answer queued, the tests expect the save to be refused.
    bool Save(Partitura::SaveMode mode, const std::string& name)
    {
        m_score.editor.SetSaveMode(mode);
        m_score.editor.SetCommand(MakeCommand(Cmd::Save, {}, name));
        return m_score.editor.DoCommandImmediate();
    }

    // Read while the fixture is built, before SetUp stores its own directory, so that TearDown has
    // the earlier value.
    std::optional<Path> m_before = GetDirVariable(kScoreDirVariable);
    TemporaryFolder m_root;
    // Built from m_root, so it has to be declared after it.
    Path m_folder = m_root / "vds";
    EmptyScores m_files;
    WrittenLog m_log;
    // Declared last, so both recorders are in place before the score is built and remain until it
    // is destroyed.
    TestScore m_score;
};

TEST_F(Saving, AMissingScoreTextIsReportedOnlyWhenThereIsAScoreTextDirectory)
{
    const Path missing = m_root / "missing.vds";
    // Drops what SetUp's load may have said, so that the checks below see this test's messages
    // alone.
    m_score.prompts.messages.clear();
    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, Path()));
    EXPECT_FALSE(m_score.editor.Load(PathToText(missing)));
    EXPECT_FALSE(m_score.editor.Load("missing.vds"));
    EXPECT_THAT(m_score.prompts.messages, testing::IsEmpty());

    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, m_folder));
    EXPECT_FALSE(m_score.editor.Load("missing.vds"));
    EXPECT_THAT(m_score.prompts.messages, testing::ElementsAre(testing::HasSubstr("Load()")));
}

TEST_F(Saving, ARelativeNameIsReadFromTheWorkingFolderBeforeTheScoreTextDirectory)
{
    // The name song.vds now exists in both folders, while here.vds exists in the working folder
    // alone. The paths recorded stay relative, which shows that neither was looked up in the
    // score-text directory.
    ASSERT_TRUE(WriteFile(m_root / "song.vds", "BP\nEP\n"));
    ASSERT_TRUE(WriteFile(m_root / "here.vds", "BP\nEP\n"));
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(m_root.GetPath());
    m_files.read.clear();
    const bool loaded = m_score.editor.Load("song.vds") && m_score.editor.Load("here.vds");
    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, Path()));
    const bool withoutFolder = m_score.editor.Load("here.vds");
    std::filesystem::current_path(before);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(withoutFolder);
    EXPECT_THAT(m_files.read, testing::ElementsAre(Path("song.vds"), Path("here.vds"), Path("here.vds")));
}

TEST_F(Saving, ANameIsReadFromTheLoadDirectoryWhichBecomesTheScoreDirectory)
{
    ASSERT_EQ(EnsureDir(m_folder / "in"), DirReady::Yes);
    ASSERT_TRUE(WriteFile(m_folder / "in" / "other.vds", "BP\nEP\n"));
    Partitura::SetLoadDir("in/");
    // Set to a different folder on purpose: after the load the score directory must read in/, so
    // it was replaced and did not merely happen to match.
    Partitura::SetScoreDir("out/");
    m_files.read.clear();
    ASSERT_TRUE(m_score.editor.Load("other.vds"));
    EXPECT_THAT(m_files.read, testing::ElementsAre(m_folder / "in" / "other.vds"));
    EXPECT_EQ(Partitura::GetLoadFile() + " " + Partitura::GetLoadDir(), "other.vds in/");
    EXPECT_EQ(Partitura::GetFileName() + " " + Partitura::GetScoreDir(), "other.vds in/") << "saved where it was read";
}

TEST_F(Saving, ALoadOrImportWithoutANameOrAnExportNotMadeIsOneFaultOfTheCommand)
{
    // None of the three commands carries a text. ElementsAre with a single matcher also demands
    // that there is exactly one message, so a fault reported by two layers would fail here.
    for (const Cmd command : {Cmd::Load, Cmd::ImportMidi, Cmd::ExportMidi}) {
        m_score.prompts.messages.clear();
        m_score.editor.SetCommand(MakeCommand(command));
        EXPECT_FALSE(m_score.editor.DoCommandImmediate());
        EXPECT_THAT(m_score.prompts.messages,
                    testing::ElementsAre(testing::AllOf(testing::HasSubstr("Command_not_carried_out"),
                                                        testing::HasSubstr("DoCommandImmediate()"))))
            << static_cast<int>(command);
    }
}

TEST_F(Saving, AnImportedFileAddsItsPartsAndLeavesTheEditsOfTheScoreUndoable)
{
    m_log.cleared = 0;
    // Each pair is an argument's index and its value, so track 3 goes into argument 0 and key -1
    // into argument 1.
    m_score.editor.SetCommand(MakeCommand(Cmd::ImportMidi, {{0, 3}, {1, -1}}, "violin.mid"));
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_THAT(m_files.importChoices, testing::ElementsAre(3, -1)) << "the choices made in the import dialog";
    // The loaded score counts one part although its text had none, and the import adds the second,
    // at index 1.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(CurPartitura().parts.GetAt(1)->GetNome(), "violin");
    EXPECT_EQ(CurPartitura().parts.GetAt(1)->GetNumBattute(), 1) << "completed as a loaded part is";
    // Clearing the log would take away the undo of earlier edits, so an import must not do it,
    // unlike a commit or a new score.
    EXPECT_EQ(m_log.cleared, 0);
}

/// The views, which keep every title that the score gives its window.
struct TitlesSet : ScoreViews {
    Provide<ScoreViews> provided{*this};
    std::vector<std::string> titles;
    void SetTitle(const std::string& title) override { titles.push_back(title); }
};

TEST_F(Saving, AnImportNamesTheFullScoresWindowAfterItsFileAndLeavesNoScoreWithoutParts)
{
    TitlesSet views;
    const auto import = [this](const char* file) {
        m_score.editor.SetCommand(MakeCommand(Cmd::ImportMidi, {{0, 0}, {1, -1}}, file));
        return m_score.editor.DoCommandImmediate();
    };
    EXPECT_TRUE(import("violin.mid"));
    // A copy of the current view, so the change of scope holds only inside the guard below.
    ViewState part = CurView();
    part.ViewScope = ViewScope::Part;
    {
        const ViewGuard inPart(part);
        EXPECT_TRUE(import("viola.mid"));
    }
    EXPECT_FALSE(import("broken.mid"));
    // Three imports give two titles: the one made in a part's view adds none, and the failed one
    // sets the title without a file name.
    EXPECT_THAT(views.titles, testing::ElementsAre("Davavorir - violin.mid", "Davavorir")) << "a failure names nothing";

    // With all parts removed and a file that brings none, the import itself has to supply the one
    // part.
    while (!CurPartitura().parts.IsEmpty())
        CurPartitura().RemovePart(*CurPartitura().parts.GetFirst());
    EXPECT_TRUE(import("silent.mid"));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 1) << "a score that is left empty starts again with one part";
}

TEST_F(Saving, TheViewIsDrawnAgainOnceTheScoreTextIsSaved)
{
    m_score.Write("C5/4");
    m_score.editor.Redraw();
    // The position is taken while the note is drawn. The canvas is then wiped, so ink found there
    // after the save can only come from a new drawing.
    const GPoint head = m_score.Figure(1, 0).GetPos();
    ASSERT_TRUE(m_score.IsInked(head));
    m_score.canvas.Clear();
    // A folder of its own holds no score yet, so the save goes through without a question and
    // needs no queued answer.
    CurSession().scoreDir = "drawn/";
    ASSERT_TRUE(Save(Partitura::SaveMode::ScoreText, "drawn.vds"));
    EXPECT_TRUE(m_score.IsInked(head));
}

TEST_F(Saving, AScoreTextIsWrittenIntoAScoreFolderThatIsThereOnlyWhenTheUserSaysSo)
{
    m_score.prompts.messages.clear();
    ASSERT_TRUE(WriteFile(m_folder / "taken.vds", "kept\n"));
    // No answer is queued, so the question counts as refused and the file keeps its text.
    EXPECT_FALSE(Save(Partitura::SaveMode::ScoreText, "taken.vds"));
    EXPECT_EQ(ReadFile(m_folder / "taken.vds"), "kept\n");
    EXPECT_FALSE(Save(Partitura::SaveMode::ScoreText, "new.vds")) << "the folder holds a score already";
    EXPECT_FALSE(FileExists(m_folder / "new.vds"));
    EXPECT_EQ(CurSession().fileName, "song.vds");
    m_score.prompts.answers.push_back(Answer::Yes);
    EXPECT_TRUE(Save(Partitura::SaveMode::ScoreText, "taken.vds"));
    // The directory is relative to the score-text directory, so the file ends up in fresh/ below
    // m_folder.
    CurSession().scoreDir = "fresh/";
    EXPECT_TRUE(Save(Partitura::SaveMode::ScoreText, "new.vds")) << "a folder of its own is made without a question";
    // The first three saves each ask once: taken.vds refused, new.vds refused, taken.vds accepted.
    // The accepted one then reports success, and the save into fresh/ reports success without
    // asking, which makes five messages in this order.
    EXPECT_THAT(m_score.prompts.messages,
                testing::ElementsAre(" VDS file already exists : Overwrite?", " VDS file already exists : Overwrite?",
                                     " VDS file already exists : Overwrite?", "Score saved in taken.vds",
                                     "Score saved in new.vds"));
    EXPECT_EQ(m_score.prompts.captions.front(), "Confirm");
    EXPECT_EQ(ReadFile(m_folder / "taken.vds"), "BP\nEP\n");
    EXPECT_TRUE(FileExists(m_folder / "fresh/new.vds"));
}

TEST_F(Saving, AScoreTextThatAnotherProgramSavedSinceItWasReadIsWrittenOverOnlyWhenTheUserSaysSo)
{
    const auto commit = [&] {
        m_score.editor.SetCommand(MakeCommand(Cmd::Commit));
        return m_score.editor.DoCommandImmediate();
    };
    constexpr const char* kTheirs = "BP\nSRC 1.song.vds\nEP\n% theirs\n";
    m_score.prompts.messages.clear();
    // Written after SetUp's load, so the file on disk no longer matches what the score was read
    // from.
    ASSERT_TRUE(WriteFile(m_folder / "song.vds", kTheirs)) << "the other program's save";
    EXPECT_FALSE(commit());
    EXPECT_EQ(ReadFile(m_folder / "song.vds"), kTheirs);
    // Saving under the same name asks two separate questions. Yes allows the overwriting of an
    // existing score, and No then refuses to replace the other program's text, so the first answer
    // must not stand for the second.
    m_score.prompts.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(Save(Partitura::SaveMode::ScoreText, "song.vds"));
    EXPECT_EQ(ReadFile(m_folder / "song.vds"), kTheirs);
    // The commit asked one question and the save two. The commit does not ask whether to
    // overwrite, since it writes to the score's own file.
    ASSERT_THAT(m_score.prompts.messages,
                testing::ElementsAre(testing::HasSubstr("song.vds was saved by another program"),
                                     " VDS file already exists : Overwrite?",
                                     testing::HasSubstr("song.vds was saved by another program")));
    EXPECT_EQ(m_score.prompts.captions.back(), "Warning!");

    m_score.prompts.answers = {Answer::Yes};
    EXPECT_TRUE(commit());
    EXPECT_EQ(ReadFile(m_folder / "song.vds"), "BP\nEP\n");
    m_score.prompts.messages.clear();
    // No answer is queued any more, so this commit succeeds only if the version just written was
    // remembered as the score's own.
    EXPECT_TRUE(commit()) << "its own save is no other program's";
    EXPECT_THAT(m_score.prompts.messages, testing::IsEmpty());
}

TEST_F(Saving, OnlyTheFullScoreTakesTheNameItIsSavedUnderAsItsTitle)
{
    TitlesSet views;
    // Both saves go into the folder that already holds song.vds, so each uses up one Yes. Both
    // succeed, and what differs is the title alone.
    m_score.prompts.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(Save(Partitura::SaveMode::ScoreText, "full.vds"));
    ViewState part = CurView();
    part.ViewScope = ViewScope::Part;
    {
        const ViewGuard inPart(part);
        EXPECT_TRUE(Save(Partitura::SaveMode::ScoreText, "part.vds"));
    }
    EXPECT_THAT(views.titles, testing::ElementsAre("Davavorir - full.vds"));
}

TEST_F(Saving, ATranspositionGivenUpLeavesTheScoreAsCompiledAsItWas)
{
    // Set by hand so that a change to the state would show. No dialog here supplies a
    // transposition, so the command has nothing to apply, yet it counts as carried out and clears
    // the selection.
    CurSession().compileState = ScoreSession::CompileState::Compiled;
    m_score.editor.SetCommand(MakeCommand(Cmd::Transpose));
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Compiled);
    EXPECT_EQ(m_score.editor.GetCommand().SelectionType, SelectionType::None);
}

TEST_F(Saving, ACommandThatIsNoImmediateOneIsReportedAsMisused)
{
    m_score.prompts.messages.clear();
    // A number without a named command, made directly from the integer.
    const Cmd unknown{24};
    m_score.editor.SetCommand(MakeCommand(unknown));
    EXPECT_FALSE(m_score.editor.DoCommandImmediate());
    EXPECT_THAT(m_score.prompts.messages,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("Command_not_applicable_here"),
                                                    testing::HasSubstr("DoCommandImmediate()"))));
}

TEST_F(Saving, TheCodesThatTheTableLacksAreMisusedAndTheNetworkCodesNeverReachIt)
{
    struct Network : ScoreRole {
        std::vector<int> read;
        void ReadFromNetwork(const EditCommand& command) override
        {
            read.push_back(static_cast<int>(command.CommandId));
        }
    } network;
    m_score.editor.SetRole(network);
    int misused = 0;
    // The codes 296 and 306 lie just outside the network range 297 to 305 and so check both of its
    // ends.
    for (const int code : {0, 16, 19, 24, 35, 36, 37, 38, 41, 42, 43, 44, 45, 48, 296, 306}) {
        m_score.prompts.messages.clear();
        EditCommand pending = MakeCommand(Cmd{code});
        pending.SelectionType = SelectionType::Symbol;
        m_score.editor.SetCommand(pending);
        EXPECT_FALSE(m_score.editor.DoCommandImmediate()) << code;
        // Adds 1 only for exactly one message of the right kind, so the total of 16 below means
        // that every code in the list was reported once.
        misused += m_score.prompts.messages.size() == 1 &&
                   m_score.prompts.messages[0].find("Command_not_applicable_here") != std::string::npos;
        // Misuse clears the selection although it returns false. A load that fails for want of a
        // name keeps it.
        EXPECT_EQ(m_score.editor.GetCommand().SelectionType, SelectionType::None) << code;
        EXPECT_EQ(m_score.editor.GetCommand().CommandId, Cmd{code}) << "the command stays";
    }
    EXPECT_EQ(misused, 16);
    m_score.prompts.messages.clear();
    for (int code = 297; code <= 305; ++code) {
        m_score.editor.SetCommand(MakeCommand(Cmd{code}));
        m_score.editor.DoCommandImmediate();
    }
    // All nine codes reach the role in the order sent, and the empty message list below shows that
    // none was taken for misuse as well.
    EXPECT_THAT(network.read, testing::ElementsAre(297, 298, 299, 300, 301, 302, 303, 304, 305));
    EXPECT_THAT(m_score.prompts.messages, testing::IsEmpty());
}

TEST_F(Saving, AMidiExportIsMadeOnlyForACommandThatNamesAFile)
{
    m_score.editor.SetCommand(MakeCommand(Cmd::ExportMidi));
    EXPECT_FALSE(m_score.editor.DoCommandImmediate());
    // The missing name is noticed before the exporter is called, so nothing is counted.
    EXPECT_EQ(m_files.exports, 0);
    m_score.prompts.messages.clear();
    m_score.editor.SetCommand(MakeCommand(Cmd::ExportMidi, {}, "test.mid"));
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_EQ(m_files.exports, 1);
    EXPECT_THAT(m_score.prompts.messages, testing::IsEmpty());
}

TEST_F(Saving, ALogCopyIsSavedAsItsLogBesideADatedCopyOfItsScore)
{
    // The log is saved twice from the same loaded score. Within one minute both passes get the
    // same copy name, so a copy that is already there with the same contents must not stop the
    // second save.
    for (const auto mode : {Partitura::SaveMode::ActionLog, Partitura::SaveMode::OtherActionLog}) {
        m_log.written.clear();
        ASSERT_TRUE(Save(mode, "song.acl"));
        ASSERT_EQ(m_log.written.size(), 1U);
        const WrittenLog::Header& header = m_log.written[0];
        // Compares the files themselves, since the path may be spelled in another way. Both must
        // exist, which the write in WriteACL has seen to.
        EXPECT_TRUE(std::filesystem::equivalent(header.path, m_folder / "song.acl"));
        // The value is 1 for ActionLog and 0 for OtherActionLog.
        EXPECT_EQ(header.value, mode == Partitura::SaveMode::ActionLog);
        EXPECT_THAT(header.scoreFile,
                    testing::MatchesRegex(R"(song\.hid\.[0-9]{2}_[0-9]{2}_[0-9]{2}-[0-9]{2}_[0-9]{2})"));

        // What follows the prefix is the date and time to the minute. The same stamp must appear
        // in the part file's name and in the SRC line, or the copied score would not find its
        // copied part.
        const std::string stamp = header.scoreFile.substr(std::string_view("song.hid.").size());
        EXPECT_EQ(ReadFile(m_folder / header.scoreFile), "BP\nSRC 1.song.hid." + stamp + "\nEP\n");
        EXPECT_EQ(ReadFile(m_folder / ("1.song.hid." + stamp)), "the part\n");
        // The session takes the log's name, but the second pass still copies song.vds, because the
        // copy follows the name that the score was loaded under.
        EXPECT_EQ(CurSession().fileName, "song.acl");
        EXPECT_THAT(m_score.prompts.messages.back(), testing::StartsWith("Partitura salvata in "));
    }

    // A score that was not read from a score text is named as it was read.
    CurSession().loadFile = "song.mid";
    CurSession().loadDir = "midi/";
    CurSession().scoreDir = "logs/";
    m_log.written.clear();
    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "other.acl"));
    ASSERT_EQ(m_log.written.size(), 1U);
    EXPECT_TRUE(std::filesystem::equivalent(m_log.written[0].path, m_folder / "logs/other.acl"));
    // No dated copy is made here: the header names the source file and its own directory, not the
    // logs/ folder that the log goes into.
    EXPECT_EQ(m_log.written[0].scoreFile + " " + m_log.written[0].scoreDir, "song.mid midi/");
    EXPECT_THAT(m_score.prompts.messages.back(), testing::EndsWith(" da song.mid"));
}

TEST_F(Saving, ALogIsSavedOnlyOverACopyOfTheScoreThatItsEditsApplyTo)
{
    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "song.acl"));
    const std::string first = m_log.written.at(0).scoreFile;
    const std::string stamp = first.substr(std::string_view("song.hid.").size());
    // Checks the score copy and its part copy together, since replacing either would spoil the
    // first log.
    const auto firstCopyStands = [&] {
        return ReadFile(m_folder / first) == "BP\nSRC 1.song.hid." + stamp + "\nEP\n" &&
               ReadFile(m_folder / ("1.song.hid." + stamp)) == "the part\n";
    };
    // The committed score is another, and a log of it saved within the same minute would take the same copy's name.
    m_score.prompts.answers = {Answer::Yes};
    ASSERT_TRUE(Save(Partitura::SaveMode::ScoreText, "song.vds"));
    // The commit makes the saved text the one that later logs refer to. Its contents now differ
    // from the first copy, as the SRC line is gone.
    m_score.editor.SetCommand(MakeCommand(Cmd::Commit));
    ASSERT_TRUE(m_score.editor.DoCommandImmediate());
    m_log.written.clear();
    // Either result is right. In the same minute the copy's name is taken by other contents and
    // the save fails; once the minute has turned, the stamp is new and it succeeds. The first copy
    // must stand in both cases.
    const bool saved = Save(Partitura::SaveMode::ActionLog, "song.acl");
    EXPECT_TRUE(firstCopyStands()) << "the first log's copy is never replaced by a copy of another score";
    if (saved) {
        EXPECT_NE(m_log.written.at(0).scoreFile, first) << "only a new minute gives the second copy a name";
    }

    // Another program saved the score text since it was read here: the edits do not apply to what it holds now.
    ASSERT_TRUE(m_score.editor.Load("song.vds"));
    ASSERT_TRUE(WriteFile(m_folder / "song.vds", "BP\n% theirs\nEP\n"));
    m_log.written.clear();
    EXPECT_FALSE(Save(Partitura::SaveMode::ActionLog, "other.acl"));
    EXPECT_TRUE(m_log.written.empty());
    EXPECT_FALSE(FileExists(m_folder / "other.acl"));
    EXPECT_TRUE(firstCopyStands());
    EXPECT_EQ(CurSession().fileName, "song.vds");
}

TEST_F(Saving, ALogThatAnotherProgramSavedSinceItWasSavedHereIsWrittenOverOnlyWhenTheUserSaysSo)
{
    const Path log = m_folder / "song.acl";
    ASSERT_TRUE(WriteFile(log, "an older log"));
    // The log replaces the older file without a question, as no answer is queued and the save
    // still succeeds. The warning depends on a version remembered from an earlier save here.
    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "song.acl")) << "a file that was never saved here";
    ASSERT_EQ(ReadFile(log), "log");
    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "song.acl")) << "its own save is no other program's";

    ASSERT_TRUE(WriteFile(log, "their log")) << "the other program's save";
    m_score.prompts.messages.clear();
    m_log.written.clear();
    EXPECT_FALSE(Save(Partitura::SaveMode::OtherActionLog, "song.acl"));
    EXPECT_EQ(ReadFile(log), "their log");
    // The refusal comes before WriteACL is called, so no header is recorded.
    EXPECT_TRUE(m_log.written.empty());
    ASSERT_THAT(m_score.prompts.messages,
                testing::ElementsAre(testing::StartsWith("song.acl was saved by another program after it was saved "
                                                         "here.\n")));
    EXPECT_THAT(m_score.prompts.messages[0], testing::EndsWith("save the log under another name."));
    EXPECT_EQ(m_score.prompts.captions.back(), "Warning!");

    // It saves once more while the user is asked, and the user is asked again.
    int asked = 0;
    // Writes the file during the first question only. The Yes then applies to a version that has
    // already been replaced, so a second question must follow, and it gets the No.
    m_score.prompts.onAsk = [&] {
        if (asked++ == 0) {
            EXPECT_TRUE(WriteFile(log, "their second log"));
        }
    };
    m_score.prompts.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(Save(Partitura::SaveMode::OtherActionLog, "song.acl"));
    EXPECT_EQ(ReadFile(log), "their second log");
    EXPECT_EQ(asked, 2);
    // The callback refers to the local counter and must not run in the later saves.
    m_score.prompts.onAsk = nullptr;

    m_score.prompts.answers = {Answer::Yes};
    ASSERT_TRUE(Save(Partitura::SaveMode::OtherActionLog, "song.acl"));
    EXPECT_EQ(ReadFile(log), "log");
    m_score.prompts.messages.clear();
    // The save just before this one made the file the score's own again, so no warning comes up
    // and the success message stands alone.
    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "song.acl"));
    EXPECT_THAT(m_score.prompts.messages, testing::ElementsAre(testing::StartsWith("Partitura salvata in ")));
}

TEST_F(Saving, APartFileOutsideTheScoreFolderIsNotCopiedAndNothingIsSaved)
{
    // The file does exist, so the save fails because of where the part lies and not because it is
    // missing.
    ASSERT_TRUE(WriteFile(m_root / "outside.vds", "another part\n"));
    ASSERT_TRUE(WriteFile(m_folder / "song.vds", "BP\nSRC ../outside.vds\nEP\n"));
    ASSERT_TRUE(m_score.editor.Load("song.vds"));
    EXPECT_FALSE(Save(Partitura::SaveMode::ActionLog, "song.acl"));
    EXPECT_TRUE(m_log.written.empty());
    EXPECT_EQ(CurSession().fileName, "song.vds");
}

TEST_F(Saving, OnlyACommandCarriedOutLeavesNothingToSelect)
{
    struct Case {
        Cmd command;
        std::string text;
        bool done;
    };
    for (const auto& [command, text, done] :
         {Case{Cmd::Load, "", false}, Case{Cmd::Save, "song.acl", true}, Case{Cmd::Load, "song.vds", true}}) {
        m_score.editor.SetSaveMode(Partitura::SaveMode::ActionLog);
        EditCommand pending = MakeCommand(command, {}, text);
        pending.SelectionType = SelectionType::Symbol;
        m_score.editor.SetCommand(pending);
        EXPECT_EQ(m_score.editor.DoCommandImmediate(), done) << text;
        EXPECT_EQ(m_score.editor.GetCommand().SelectionType,
                  command == Cmd::Load && done ? SelectionType::None : SelectionType::Symbol)
            << "a save, like a failure, leaves the command as it was: " << text;
        EXPECT_EQ(m_score.editor.GetCommand().CommandId, command) << "the command stays pending: " << text;
        EXPECT_EQ(m_score.editor.GetCommand().Text, text) << "with its text: " << text;
    }
}

TEST_F(Saving, ACommittedScoreIsTheOneThatLaterLogsReferTo)
{
    // The one Yes pays for saving into a folder that already holds a score. The commit below has
    // none left and must go through without asking.
    m_score.prompts.answers.push_back(Answer::Yes);
    ASSERT_TRUE(Save(Partitura::SaveMode::ScoreText, "new.vds"));
    EXPECT_EQ(CurSession().loadFile, "song.vds") << "saving alone changes only the name";
    m_log.cleared = 0;
    m_score.editor.SetCommand(MakeCommand(Cmd::Commit));
    ASSERT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_GE(m_log.cleared, 1) << "the edits committed are no longer to be undone";
    EXPECT_EQ(CurSession().loadFile, "new.vds");
    EXPECT_EQ(CurSession().loadDir, CurSession().scoreDir);

    ASSERT_TRUE(Save(Partitura::SaveMode::ActionLog, "new.acl"));
    ASSERT_EQ(m_log.written.size(), 1U);
    // The copy is named after new.vds, the file that the commit made the loaded one, and no longer
    // after song.vds.
    EXPECT_THAT(m_log.written[0].scoreFile, testing::StartsWith("new.hid."));
}

TEST_F(Saving, AScoreFolderThatCannotBeMadeSavesNothingAndSaysNothing)
{
    // An ordinary file stands where the folder should be, so the folder cannot be made there.
    ASSERT_TRUE(WriteFile(m_root / "plain", "not a folder"));
    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, m_root / "plain"));
    m_score.prompts.messages.clear();
    EXPECT_FALSE(Save(Partitura::SaveMode::ScoreText, "other.vds"));
    EXPECT_THAT(m_score.prompts.messages, testing::IsEmpty());
    EXPECT_EQ(CurSession().fileName, "song.vds");
}

/// What the score hands on to the others of its network and to the action log.
struct Passed : ScoreRole {
    void PostNetCommand(const EditCommand& command) override { posted.push_back(command.CommandId); }
    std::vector<Cmd> posted;
};

TEST_F(Saving, ANewScoreIsEmptyUnnamedAndUnloggedAndTheOthersAreToldOfIt)
{
    Passed network;
    m_score.editor.SetRole(network);
    m_score.Write("C5/4 | D5/4");
    CurSession().scoreDir = "drawn/";
    m_log.cleared = 0;
    // The pending command is given an argument, a text and a selection so that the checks below
    // can see each of them wiped.
    EditCommand pending = MakeCommand(Cmd::NewScore, {{0, 5}}, "old");
    pending.SelectionType = SelectionType::Symbol;
    m_score.editor.SetCommand(pending);
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_THAT(network.posted, testing::ElementsAre(Cmd::NewScore));
    // What is left to show is one empty measure of one new part, as in any score read without parts.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 1);
    EXPECT_EQ(m_score.Part().GetNumBattute(), 1);
    EXPECT_TRUE(m_score.Measure(1).GetNested().empty());
    const ScoreSession& names = CurSession();
    // Joined, the four names are empty only if each one is.
    EXPECT_EQ(names.fileName + names.scoreDir + names.loadFile + names.loadDir, "");
    EXPECT_GE(m_log.cleared, 1);
    const EditCommand& left = m_score.editor.GetCommand();
    // An empty text followed by argument 0, which was 5 and must now be 0, gives exactly this
    // string.
    EXPECT_EQ(left.Text + std::to_string(left.ArgV[0]), "0") << "the pending command keeps only its number";
    EXPECT_EQ(left.SelectionType, SelectionType::None);
    EXPECT_EQ(CurPartitura().range->first, 1);
}

TEST_F(Saving, AClosingWindowIsToldToTheOthersAndLoggedAndLeavesTheCommandAsItWas)
{
    // The base class provides itself as the action log, so this object receives the notices in
    // place of m_log while it lives.
    struct Logged : WrittenLog {
        void NotifyCommand(const EditCommand& command) override { ids.push_back(command.CommandId); }
        std::vector<Cmd> ids;
    } log;
    Passed network;
    m_score.editor.SetRole(network);
    EditCommand pending = MakeCommand(Cmd::Quit);
    pending.SelectionType = SelectionType::Symbol;
    m_score.editor.SetCommand(pending);
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_THAT(network.posted, testing::ElementsAre(Cmd::Quit));
    EXPECT_THAT(log.ids, testing::ElementsAre(Cmd::Quit));
    EXPECT_EQ(m_score.editor.GetCommand().SelectionType, SelectionType::Symbol);
    EXPECT_EQ(CurPartitura().parts.GetCount(), 1);
}

TEST_F(Saving, OnlyAJustificationCarriedOutCountsAsAChangeOfTheScore)
{
    struct Justification : ScoreDialogs {
        Provide<ScoreDialogs> provided{*this};
        bool justifies = false;
        int opened = 0;
        bool RunJustifyDialog() override
        {
            ++opened;
            return justifies;
        }
    } dialog;
    struct Modified : ScorePackage {
        Provide<ScorePackage> provided{*this};
        int modified = 0;
        void NotifyModified() override { ++modified; }
    } package;
    for (const bool justifies : {false, true}) {
        // Set back in each round, so that a Changed state can only come from the command of that
        // round.
        CurSession().compileState = ScoreSession::CompileState::Compiled;
        dialog.justifies = justifies;
        EditCommand pending = MakeCommand(Cmd::Justify);
        pending.SelectionType = SelectionType::Symbol;
        m_score.editor.SetCommand(pending);
        EXPECT_TRUE(m_score.editor.DoCommandImmediate());
        EXPECT_EQ(m_score.editor.GetCommand().SelectionType, SelectionType::None) << justifies;
        EXPECT_EQ(CurSession().compileState == ScoreSession::CompileState::Changed, justifies);
        // The counter runs on through both rounds: 0 after the dialog that was given up, then 1
        // after the one carried out.
        EXPECT_EQ(package.modified, justifies ? 1 : 0);
    }
    EXPECT_EQ(dialog.opened, 2);
}

TEST_F(Saving, AChosenTranspositionMovesOnlyItsMeasuresAndChangesTheScore)
{
    struct Up : ScoreDialogs {
        Provide<ScoreDialogs> provided{*this};
        std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDialog() override
        {
            // Measures count from 1 and both ends belong to the range, so 2 to 3 are the lines at
            // index 1 and 2 below.
            return std::pair{MeasureRange{2, 3}, Transposition{.stepShift = 2}};
        }
    } dialog;
    m_score.Write("C5/4 | C5/4 | C5/4 | C5/4");
    // One line a measure, after the brackets and the part.
    const auto measures = [] {
        std::vector<std::string> lines;
        std::istringstream text(Describe(CurPartitura()));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        // Skips the two leading lines, and the minimum keeps the start within bounds if the text
        // is shorter. The round brackets matter: braces would build a vector of two iterators
        // instead of copying the lines between them.
        return std::vector(lines.begin() + std::min<std::ptrdiff_t>(2, std::ssize(lines)), lines.end());
    };
    const std::vector<std::string> before = measures();
    ASSERT_EQ(before.size(), 4U);
    CurSession().compileState = ScoreSession::CompileState::Compiled;
    m_score.editor.SetCommand(MakeCommand(Cmd::Transpose));
    EXPECT_TRUE(m_score.editor.DoCommandImmediate());
    const std::vector<std::string> after = measures();
    // An assertion, because the lines below index the vector.
    ASSERT_EQ(after.size(), 4U);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Changed);
}

}  // namespace
}  // namespace partora
