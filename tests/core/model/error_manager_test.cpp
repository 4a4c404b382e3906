/*
 * Tests how ErrorManager turns an area and a code into a prompt, a log entry or the end of the
 * program. The fixture points the stored directory at a temporary folder with five message files,
 * whose entries read code, severity from 0 to 5, message. Load rewrites one file and reads them
 * all again, which must come before a Report that is to find its code. Prompts are recorded and a
 * fatal status is only noted, so a test can go on after a fault. The current folder belongs to the
 * whole process, so tests that change it put it back.
 */
#include "base/directories.h"
#include "base/files.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

/// A manager that reads its messages from a folder of its own, and notes instead of ending the program.
class ErrorReports : public testing::Test {
protected:
    // LoadErrFiles fails when a file is missing, while an empty one loads as an area without
    // codes. The check is EXPECT because ASSERT returns from its function, which a constructor may
    // not do.
    ErrorReports()
    {
        for (const char* name : {"general.err", "musical.err", "loadsav.err", "net.err", "pvm.err"})
            EXPECT_TRUE(WriteFile(folder / name, ""));
        StoreDirVariable(kErrorDirVariable, folder.GetPath());
        errors.SetFatalHandler([this](int status) { fatalStatus = status; });
    }
    // Later tests would otherwise find the variable still naming this test's temporary folder.
    ~ErrorReports() override { StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg"); }

    void Load(const char* file, const char* entries)
    {
        ASSERT_TRUE(WriteFile(folder / file, entries));
        ASSERT_TRUE(errors.LoadErrFiles());
    }

    RecordedPrompts prompts;
    TemporaryFolder folder;
    ErrorManager errors;
    // Empty until the handler runs, which keeps "not ended" apart from any status number.
    std::optional<int> fatalStatus;
};

TEST_F(ErrorReports, AKnownCodeShowsItsAreaSeverityMessageAndPlace)
{
    // EC_BAT_NOTFOUND is listed twice and the first entry wins, giving "Error" and "Battuta".
    // EC_QUIET has severity 0, below the threshold a new manager starts with, so only one prompt
    // appears.
    Load("musical.err", "EC_QUIET 0 Silenzio\nEC_BAT_NOTFOUND 3 Battuta\nEC_BAT_NOTFOUND 1 Seconda\n");
    errors.Report(ErrorArea::Musical, "EC_BAT_NOTFOUND", "Partitura", "GetBattEtichetta()");
    errors.Report(ErrorArea::Musical, "EC_QUIET", "Lista", "InsertEnd()");
    EXPECT_THAT(
        prompts.messages,
        testing::ElementsAre("Area musicale:\nError: Battuta\nClasse : Partitura\nMetodo : GetBattEtichetta()"));
    EXPECT_THAT(prompts.captions, testing::ElementsAre("  "));
    EXPECT_THAT(prompts.icons, testing::ElementsAre(Icon::Information));
    EXPECT_FALSE(fatalStatus);
}

TEST_F(ErrorReports, TheThresholdHidesLesserSeveritiesButNotTheEndOfTheProgram)
{
    Load("general.err", "EC_INFO 1 Info\nEC_WARN 2 Avviso\nEC_ERR 3 Errore\nEC_FAULT 4 Guasto\n");
    // A severity equal to the threshold is still shown: with Error (3), entries 1 and 2 are
    // dropped and 3 passes.
    errors.SetThreshold(Severity::Error);
    for (const char* code : {"EC_INFO", "EC_WARN", "EC_ERR"})
        errors.Report(ErrorArea::General, code, "C", "M()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::StartsWith("Area generale:\nError: Errore")));

    // Fault (4) lies below Critical (5), so the prompt count stays at 1, yet the handler gets 3,
    // the zero-based position of EC_FAULT in its file.
    errors.SetThreshold(Severity::Critical);
    errors.Report(ErrorArea::General, "EC_FAULT", "C", "M()");
    EXPECT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(fatalStatus, 3);
}

TEST_F(ErrorReports, EachAreaAndSeverityIsShownByItsOwnName)
{
    struct Area {
        ErrorArea area;
        const char* file;
        const char* name;
    };
    for (const auto& [area, file, name] : {Area{ErrorArea::General, "general.err", "generale"},
                                           {ErrorArea::Musical, "musical.err", "musicale"},
                                           {ErrorArea::LoadSave, "loadsav.err", "load & save"},
                                           {ErrorArea::Network, "net.err", "rete"},
                                           {ErrorArea::Pvm, "pvm.err", "PVM"}}) {
        Load(file, "EC_HERE 3 Qui\n");
        prompts.messages.clear();
        errors.Report(area, "EC_HERE", "C", "M()");
        EXPECT_THAT(prompts.messages, testing::ElementsAre(std::string("Area ") + name +
                                                           ":\nError: Qui\nClasse : C"
                                                           "\nMetodo : M()"));
        // Emptied so that EC_HERE is listed in one file at a time; a lookup in the wrong area
        // would show the unknown-code text.
        ASSERT_TRUE(WriteFile(folder / file, ""));
    }

    Load("general.err", "EC_0 0 a\nEC_1 1 b\nEC_2 2 c\nEC_3 3 d\nEC_4 4 e\nEC_5 5 f\n");
    errors.SetThreshold(Severity::Debug);
    prompts.messages.clear();
    std::vector<int> ends;
    // Replaces the fixture's handler, which would keep only the last of the two statuses.
    errors.SetFatalHandler([&](int status) { ends.push_back(status); });
    for (const char* code : {"EC_0", "EC_1", "EC_2", "EC_3", "EC_4", "EC_5"})
        errors.Report(ErrorArea::General, code, "C", "M()");
    std::vector<std::string> severities;
    // "Area generale:" and its line break take 15 characters, so the severity name starts at index
    // 15 and runs to the next colon.
    for (const std::string& shown : prompts.messages)
        severities.push_back(shown.substr(15, shown.find(':', 15) - 15));
    EXPECT_THAT(severities, testing::ElementsAre("Debug", "Information", "Warning", "Error", "Fault", "Critical"));
    EXPECT_THAT(ends, testing::ElementsAre(4, 5)) << "each at its position in its file";
}

TEST_F(ErrorReports, BeforeTheMessagesAreReadEveryCodeIsUnknown)
{
    ErrorManager fresh;
    fresh.Report(ErrorArea::General, "EC_MEMORYFAULT", "Lista", "InsertEnd()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::StartsWith("Il tipo di errore specificato")));
}

TEST_F(ErrorReports, ACodeThatTheAreaDoesNotListIsAlwaysShownAndNeverEndsTheProgram)
{
    Load("net.err", "EC_ELSEWHERE 5 Rete\n");
    // Even the highest threshold does not hold back the unknown-code prompt. The first code is
    // listed only under another area and the second differs in case, so a lookup keeps to its area
    // and matches letters exactly.
    errors.SetThreshold(Severity::Critical);
    errors.Report(ErrorArea::LoadSave, "EC_ELSEWHERE", "LdMas", "SetPage()");
    errors.Report(ErrorArea::Network, "ec_elsewhere", "LdMas", "SetPage()");
    const std::string shown =
        "Il tipo di errore specificato non e` stato riscontrato nei file ERR.\n\ncodice descritto: ";
    EXPECT_THAT(prompts.messages, testing::ElementsAre(shown + "EC_ELSEWHERE\nClasse : LdMas\nMetodo : SetPage()",
                                                       shown + "ec_elsewhere\nClasse : LdMas\nMetodo : SetPage()"));
    EXPECT_FALSE(fatalStatus);
}

TEST_F(ErrorReports, AMissingMessageFileIsNamedToTheUser)
{
    std::filesystem::remove(folder / "pvm.err");
    EXPECT_FALSE(errors.LoadErrFiles());
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Error files not found\n set Error Messages Directory"));
}

TEST_F(ErrorReports, WithoutAnErrorMessagesDirectoryOnlyTheCurrentFolderIsSearched)
{
    // The five files still lie in the temporary folder, but nothing points there now. The result
    // relies on the working directory of the test run not holding a full set.
    StoreDirVariable(kErrorDirVariable, {});
    EXPECT_FALSE(errors.LoadErrFiles());
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Error files not found\n set Error Messages Directory"));
}

TEST_F(ErrorReports, AMessageFileInTheCurrentFolderComesFirst)
{
    const TemporaryFolder here;
    // The other four files come from the stored directory, so the search goes file by file.
    ASSERT_TRUE(WriteFile(here / "general.err", "EC_ERR 3 Qui\n"));
    ASSERT_TRUE(WriteFile(folder / "general.err", "EC_ERR 3 Altrove\n"));
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(here.GetPath());
    const bool loaded = errors.LoadErrFiles();
    // Put back before the ASSERT, which could otherwise return early and leave the process in the
    // temporary folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(loaded);
    errors.Report(ErrorArea::General, "EC_ERR", "C", "M()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::HasSubstr("Error: Qui")));
}

TEST_F(ErrorReports, AMalformedEntryStopsTheLoadingWithoutAWord)
{
    // The first text ends in an entry without a message, the second has a severity that is not a
    // number. Both fail the load, but without the prompt that a missing file brings.
    for (const char* entries : {"EC_ERR 3 Errore\nEC_LAST 3\n", "EC_ERR tre Errore\n"}) {
        ASSERT_TRUE(WriteFile(folder / "loadsav.err", entries));
        EXPECT_FALSE(errors.LoadErrFiles()) << entries;
    }
    EXPECT_THAT(prompts.messages, testing::IsEmpty());
}

/// A manager that notes what it is told plainly.
class PlainReports : public ErrorManager {
public:
    void ReportPlain(int level, std::string_view place, std::string_view text) override
    {
        plain.push_back(Format("%d %s %s", level, std::string(place), std::string(text)));
    }
    std::vector<std::string> plain;
};

TEST_F(ErrorReports, ALogThatCannotBeOpenedIsToldPlainlyAndTheReportGoesOn)
{
    // This manager needs its own handler and its own load, since Load would fill the fixture's
    // manager instead.
    PlainReports reports;
    reports.SetFatalHandler([this](int status) { fatalStatus = status; });
    ASSERT_TRUE(WriteFile(folder / "general.err", "EC_FAULT 4 Guasto\n"));
    ASSERT_TRUE(reports.LoadErrFiles());
    reports.SetLogging(true);
    const Path before = std::filesystem::current_path();
    // A folder of that name stands where the log would be.
    std::filesystem::current_path(folder.GetPath());
    std::filesystem::create_directory("kebo.log");
    reports.Report(ErrorArea::General, "EC_FAULT", "C", "M()");
    std::filesystem::current_path(before);
    EXPECT_THAT(reports.plain, testing::ElementsAre("4 ErrorManager::ErrorOnFile Cannot open log file"));
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::StartsWith("Area generale:\nFault: Guasto")));
    // EC_FAULT stands at position 0, but an exit status of 0 would by convention mean success, so
    // 1 is passed.
    EXPECT_EQ(fatalStatus, 1) << "the first entry of its file, but never 0";
}

TEST_F(ErrorReports, TheReportIsAssembledFromAppendedTexts)
{
    Load("musical.err", "EC_BAT_NOTFOUND 3 Battuta\n");
    const std::string longName(300, 'x');
    errors.Report(ErrorArea::Musical, "EC_BAT_NOTFOUND", longName, "Draw()");
    EXPECT_THAT(prompts.messages,
                testing::ElementsAre("Area musicale:\nError: Battuta\nClasse : " + longName + "\nMetodo : Draw()"));
    // The text of the last report remains after it is shown, and AppendText adds to its end.
    errors.AppendText(" and more");
    EXPECT_THAT(errors.GetReportText(), testing::EndsWith("Metodo : Draw() and more"));
}

TEST_F(ErrorReports, ShownReportsAreLoggedWhenLoggingIsOn)
{
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.GetPath());
    Load("general.err", "EC_ERR 3 Errore\n");
    errors.Report(ErrorArea::General, "EC_ERR", "C", "M()");
    errors.SetLogging(true);
    errors.Report(ErrorArea::General, "EC_ERR", "D", "N()");
    errors.SetThreshold(Severity::Critical);
    errors.Report(ErrorArea::General, "EC_ERR", "Hidden", "N()");
    errors.Report(ErrorArea::General, "EC_UNKNOWN", "Unknown", "N()");
    std::filesystem::current_path(before);
    // The prompts are those for C, D and Unknown; Hidden falls below the threshold. Only D is
    // logged: C came before logging was on, and a code its area does not list is prompted but not
    // logged.
    EXPECT_EQ(prompts.messages.size(), 3U);
    EXPECT_EQ(ReadFile(folder / "kebo.log"),
              "--- TORVI ---\nArea generale:\nError: Errore\nClasse : D\nMetodo : N()\n");
}

TEST_F(ErrorReports, AnAreaKnowsTheFirstThirtyCodesOfItsFile)
{
    // EC_30 is the 31st entry: the load succeeds, but the code stays unknown. EC_29 is the last
    // one kept, and its severity 4 makes the handler reveal its position, 29.
    std::string entries;
    for (int i = 0; i < 31; ++i)
        entries += Format("EC_%d %d M%d\n", i, i == 29 ? 4 : 3, i);
    Load("musical.err", entries.c_str());
    errors.Report(ErrorArea::Musical, "EC_30", "C", "M()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::StartsWith("Il tipo di errore")));
    errors.Report(ErrorArea::Musical, "EC_29", "C", "M()");
    EXPECT_EQ(fatalStatus, 29);
}

TEST_F(ErrorReports, AFaultEndsTheProgramWithItsPositionInItsFile)
{
    ASSERT_TRUE(WriteFile(folder / "pvm.err", "EC_A 3 a\nEC_B 3 b\nEC_CRITICAL 5 Critico\n"));
    ErrorManager unhandled;
    ASSERT_TRUE(unhandled.LoadErrFiles());
    // Without a handler the report ends the process itself, so EXPECT_EXIT runs it in a child
    // process. Position 2 becomes the exit code.
    EXPECT_EXIT(unhandled.Report(ErrorArea::Pvm, "EC_CRITICAL", "C", "M()"), testing::ExitedWithCode(2), "");
}

}  // namespace
}  // namespace partora
