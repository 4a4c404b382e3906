/*
 * Drives the score text format through its whole path: texts are read with `ParseScoreText` or
 * from a folder through `StandardScoreFiles`, written back with the `WriteVDS` family, and
 * compared as text, by `Describe`, or object by object. The fixture gives each test a fresh score,
 * an empty folder and an installed file service. Reading and writing also depend on state outside
 * their arguments: the current score behind `CurPartitura()`, the current view, and the prompts
 * that collect messages. Tests that run several trials therefore clear the messages or set the
 * view before each one. A text returned for a part has no `BP` and `EP` round it, so a round trip
 * adds them before it is read again.
 */
#include "textformat/score_text.h"

#include "base/directories.h"
#include "base/text.h"
#include "core/score/page_layout.h"
#include "core/score/score_operations.h"
#include "support/failing_disk.h"
#include "support/score/random_editor.h"
#include "support/score/sample_files.h"
#include "symbols/abbellimento.h"
#include "symbols/armatura_chiave.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/measure_signs.h"
#include "symbols/value_signs.h"
#include "textformat/score_lexer.h"
#include "textformat/score_parser.h"
#include "textformat/symbol_parser.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A part statement without its `BP` and `EP`, so that it can be wrapped as a whole score or put in
// a file of its own and included. Tests derive faulty and extended texts from it with `ReplaceAll`
// on pieces such as `3/4`, `HN 4`, `BF 3`, `LAYER 1` and `EPR`. Each of these stands in it exactly
// once; a change that drops or repeats one alters those tests without any error from the
// replacement itself.
const std::string kFlute = R"(BPR 1 "Fl" BM 1,1 CLEF TRB KS SIdm TEM 3/4 LAYER 1 BF 3 N4 S UP HN 4 EF BL FNL EM EPR)";

// `WriteVDS` for a score gives pairs of a name and a text, one for each part in order, so the
// front is the first part and `.at(1)` the second. The result starts at `BPR`, which is why
// callers put `"BP "` before it and `" EP"` after it to parse it again.
std::string PartText(const ScoreContent& score)
{
    return WriteVDS(score, "x").front().second;
}

/// The number that a measure shows comes from the layout, which a score that was just read has not had.
std::string WithoutShownNumbers(std::string text)
{
    // The search goes on from `at` itself, since the erased line leaves the following text at that
    // very place. The one added to the position of the line break takes the break out too: `"\tTEM
    // 4/4\n\tNMM 5\n\t\tLAYER 1"` becomes `"\tTEM 4/4\n\t\tLAYER 1"`, with no empty line left that
    // would make the comparison fail.
    for (std::size_t at = text.find("\tNMM "); at != std::string::npos; at = text.find("\tNMM ", at))
        text.erase(at, text.find('\n', at) + 1 - at);
    return text;
}

// Shared ground of the tests below. The members are built in the order written and destroyed in
// reverse, so the score outlives the folder and the file service. No test needs to clean the
// folder, but one that changes something outside these members has to put it back itself.
class ScoreText : public testing::Test {
protected:
    // `ASSERT_TRUE` leaves only this helper when the write fails, not the test that called it. The
    // test goes on without the file, and its later expectations fail as well, so the first failure
    // shown is the one to look at.
    void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteFile(folder / name, text)); }

    // Saves the current score and gives back what the file says, leaving the current score as it
    // is, so both can be compared. The write is checked with `EXPECT_TRUE` because the fatal
    // assertions of GoogleTest need a function that returns nothing. When the reading fails,
    // `value()` throws and ends the test there. Calls with the default name write over the same
    // `song.vds`.
    ScoreContent Reloaded(const std::string& name = "song.vds")
    {
        EXPECT_TRUE(files.WriteScoreText(CurPartitura(), folder / name));
        return files.ReadScoreText(folder / name).value();
    }

    TestScore score;
    TemporaryFolder folder;
    StandardScoreFiles files;
    // Declared after `files`, to which it refers, so that it is destroyed first and never outlives
    // the service that it installs.
    Provide<ScoreFiles> provided{files};
};

// The folder `new` does not exist before the save, so the writer has to make it. The main file
// holds only settings and one `SRC` line for each part; the part's file is named by its number
// before the score's name, `1.song.vds`. What the short source leaves unsaid comes out in full,
// for instance `CLEF TRB` as `CLEF TRB NRM` and `BF 3 N4` with `STFN 0` and `HEADNOTA CLASSIC`.
TEST_F(ScoreText, WritesAMainFileAndOneForEachPart)
{
    const ScoreContent read = ParseScoreText("BP " + kFlute + " EP", "x").value();
    ASSERT_TRUE(files.WriteScoreText(read, folder / "new/song.vds"));
    EXPECT_EQ(ReadFile(folder / "new/song.vds"),
              "BP\nFRM VELTA\nLVL 1 REL 2 \nSCAL 10\nDIMS 15\nDIMF 15\nSRC 1.song.vds\nEP\n");
    EXPECT_EQ(ReadFile(folder / "new/1.song.vds"), "BPR 1\nLVL 1 REL 2 \n\"Fl\"\nBM 1,1\n\tNP 0,0,0\n\tCLEF TRB "
                                                   "NRM\n\tKS SIdm\n\tTEM 3/4\n\t\tLAYER 1 SLY 0 0 0 0\n"
                                                   "\t\tBF 3 STFN 0 N4  HEADNOTA CLASSIC  G 6000 6000 0 0 GPV 6000 "
                                                   "6000 0 0\n S UP  HN 4   EF\n\tBL FNL\nEM\nEPR\n");
    // The same part as XML shows that the words were understood and not merely copied: `KS SIdm`
    // has become `SIm`, `BF 3 N4 S UP HN 4` has become number 3, a duration of 1/4, stem up and
    // height 4, and `BL FNL` has become `END`.
    for (const char* element :
         {R"(<keysignature TYPE="SIm"/>)", R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4" ></note>)",
          R"(<barline TYPE="END"/>)"})
        EXPECT_THAT(SaveXML(*read.parts.GetFirst()), HasSubstr(element));
}

TEST_F(ScoreText, CarriesEverySymbolThatItHasAWordFor)
{
    // The sample comes from XML, so the symbols reach the text writer without having passed
    // through the text reader first. A symbol that the reader and the writer both got wrong in the
    // same way would otherwise go unseen.
    ScoreContent sample;
    sample.parts.AppendPart(
        std::move(LoadXML("x", ReadSample("xml_score_fuzz/every_symbol.skf")).value().parts.at(0).part));
    CurPartitura() = std::move(sample);
    const std::string text = PartText(CurPartitura());
    // The name and the tempo mark contain the single bytes `\xE8` and `\xF9`, accented letters in
    // Latin-1 that are not valid UTF-8 alone, so the text is written in one byte a letter. The
    // spacing inside each expected piece is part of the format as written, double spaces included.
    for (const char* statement : {"\"Fl & 'Ob' \xE8\"",
                                  "TEM 3@2/8",
                                  "MOV(\"Pi\xF9 mosso\",N4,TR,60)",
                                  "SN TR ACC",
                                  "HEADCODE \"3\"",
                                  "BA  NAT  SH1Q  EA",
                                  "ORN(TRIL,3,UP,FLT,)",
                                  "TSTEM(2)",
                                  "EX(\"Espressivo\",UP)",
                                  "MUT(VIA,UP)",
                                  "PIZ,UP  STN(3,DWN)",
                                  "TDIN(TDSFFZ,DWN)",
                                  "BARRE \"15\" HEAD 3",
                                  "HEADNOTA CLUSTER",
                                  "ARC(DWN,TR)  BRG,UP\n PUN,UP\n BWUP,UP",
                                  "GR  12",
                                  "R2M",
                                  "SX(40)  BR",
                                  "BI 1  SLR 2 ,UP ST(7,1,2,0,0) END(7,1,9,6,7) EI",
                                  "SQSL,3 NOL ,DWN",
                                  "CHREF,2,UP",
                                  "OVA,DWN"})
        EXPECT_THAT(text, HasSubstr(statement));
    // Comparing the text of the reloaded score with the first text covers all that the list above
    // does not name. Silence in the prompts matters too, because a spanner whose end is not found
    // is dropped with a message while the reading still succeeds.
    EXPECT_EQ(PartText(Reloaded()), text);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, ReadsTheFormsThatAreNeverWritten)
{
    // The sample holds spellings that the reader accepts and the writer replaces by another form.
    // It is therefore checked by what is written after reading, not by getting the same text back.
    const std::string sample = ReadSample("score_text_fuzz/older_forms.vds");
    const std::string text = PartText(ParseScoreText(sample, "x").value());
    for (const char* statement :
         {"NP 1,2,0", "CLEF BAS SML\n\tKS SIbm\n\tTEM 3@2@2/8\n;\tCLEF BAS SML", "MOV(\"Largo\",N128,FL,120)",
          "SLY 1 2 0 0", "BA  SH  EA", "EX(STA,DWN)  EX(TEN,DWN)  EX(\"Caesura\",UP)  EE", "TNT(\"two\",DWN)",
          "BF 2 STFN 0 R8", "SX(12)", "TEM C", "BM 2,5\n\tNP 0,0,0\n PRNG \tJT LOG 2000.000000  LIN 8000.000000 \n",
          "EM\nBI 3  SLR 2 ,DWN"})
        EXPECT_THAT(text, HasSubstr(statement));
    // Line ends of two characters have to give the same score, so a file saved under Windows reads
    // like any other. An empty text is no fault either: it yields a score with one part.
    EXPECT_EQ(PartText(ParseScoreText(ReplaceAll(sample, "\n", "\r\n"), "x").value()), text);
    EXPECT_EQ(ParseScoreText("", "x")->parts.GetCount(), 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, AFaultNamesItsFileAndLineAndLeavesTheOpenScore)
{
    const auto with = [](const char* from, const char* to) { return "BP " + ReplaceAll(kFlute, from, to) + " EP"; };
    Put("broken", "\n\nBPR BM EM");
    Put("loop", "SRC loop");
    Put("flute", kFlute);
    const std::pair<std::string, std::string> cases[] = {
        {with("HN 4", ""), "syntax error alla linea 1 nel file song.vds"},
        {with("LAYER 1", "\nLAYER 13"), "alla linea 2"},
        {with("BF 3", "BF 3 STFN"), "syntax error"},
        {with("3/4", "3/0"), "syntax error"},
        {with("3/4", "3/4;;;"), "syntax error"},
        {with("HN 4", "HN 4 STANDARD"), "STANDARD"},
        {with("BF 3 N4 S UP HN 4 EF", "BAC N4 FING UP NA 1 HN 1 EAC"), "syntax error"},
        {"BP EP", "syntax error"},
        {"BP\nSRC broken\nEP", "alla linea 3 nel file " + (folder / "broken").string()},
        {"BP SRC missing\nEP", "il file missing non puo' essere aperto"},
        {"BP SRC " + (folder / "flute").string() + "\nEP", "non puo' essere aperto"},
        {"BP SRC ../" + folder.GetPath().filename().string() + "/flute\nEP", "non puo' essere aperto"},
        {"BP SRC loop\nEP", "Includes nested too deeply"},
    };
    score.Write("C4/1");
    // Described before the first trial and compared after each one: a load that fails must not
    // have touched the score that is open, however far the reading came before the fault.
    const std::string before = Describe(CurPartitura());
    for (const auto& [text, message] : cases) {
        score.prompts.messages.clear();
        Put("song.vds", text);
        EXPECT_FALSE(score.editor.Load((folder / "song.vds").string())) << text;
        EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr(message))) << text;
        EXPECT_EQ(Describe(CurPartitura()), before);
    }
    // The counterpart of the refused includes: the same file `flute`, named plainly, loads. This
    // shows that those refusals come from the path and not from the file's content. It also shows
    // that `SOURCE` is taken as well as `SRC`.
    Put("song.vds", "BP SOURCE  flute EP");
    EXPECT_TRUE(score.editor.Load((folder / "song.vds").string()));
}

TEST_F(ScoreText, AMissingScoreIsReportedOnlyWhereScoresAreLookedFor)
{
    // The stored folder is kept here and put back on the last line, because the variable is no
    // member of the fixture. If none was stored, an empty path is stored in its place.
    const std::optional<Path> scores = GetDirVariable(kScoreDirVariable);
    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, folder.GetPath()));
    EXPECT_FALSE(score.editor.Load("absent.vds"));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Area generale:\nError: File_could_not_be_opened\nClasse : Partitura\nMetodo : Load()"));
    score.prompts.messages.clear();
    // With no folder for scores the same load still fails, but without a message. The two halves
    // differ only in this variable, so it alone decides whether a missing file is reported.
    ASSERT_TRUE(StoreDirVariable(kScoreDirVariable, {}));
    EXPECT_FALSE(score.editor.Load("absent.vds"));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    StoreDirVariable(kScoreDirVariable, scores.value_or(Path()));
}

TEST_F(ScoreText, TheFullScoreNamesTheFileItWasLoadedFromInItsTitle)
{
    // Records the titles and leaves the other calls of the interface to their base versions. It
    // has to be declared before `recorder`, which refers to it.
    struct Titles : ScoreViews {
        std::vector<std::string> set;
        void SetTitle(const std::string& title) override { set.push_back(title); }
    } titles;
    const Provide<ScoreViews> recorder(titles);
    Put("flute", kFlute);
    Put("song.vds", "BP SOURCE  flute EP");
    const std::string path = (folder / "song.vds").string();
    // The same file is loaded twice, and only the scope of the view differs. The full score adds
    // the path after a dash, while a view of a part sets the bare title, so the path shown is the
    // one given to `Load` and not that of the included file `flute`.
    for (const ViewScope scope : {ViewScope::FullScore, ViewScope::Part}) {
        const ViewGuard view;
        CurView().ViewScope = scope;
        EXPECT_TRUE(score.editor.Load(path));
    }
    EXPECT_THAT(titles.set, ElementsAre("Davavorir - " + path, "Davavorir"));
}

TEST_F(ScoreText, DropsASpannerThatEndsNowhere)
{
    // An address in `ST` and `END` reads measure, layer, figure, member, note of a chord, and 0
    // stands where a level is not used. The start `1,1,3,0,0` is the note `BF 3`. The end
    // `1,1,3,2,0` asks for member 2 of that same note, which has no members, so the second level
    // is reported and the list of spanners then refuses the tie. The reading itself succeeds.
    const auto read =
        ParseScoreText("BP " + ReplaceAll(kFlute, "EPR", "BI 1 TIE,UP ST(1,1,3,0,0) END(1,1,3,2,0) EI EPR EP"), "x");
    EXPECT_EQ(read->parts.GetFirst()->GetSpanners().GetCount(), 0);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(HasSubstr("di secondo livello"), HasSubstr("Figure_not_found\nClasse : ListaIntEst")));
}

TEST_F(ScoreText, BracketsAndLyricsStayWithTheirPartsWhenOneIsDeleted)
{
    // The parts are now the first one, Voice and Piano, in that order; the music goes to the
    // second, Voice. After the first is removed, Voice is number 1 and Piano number 2. No line
    // here adds a bracket by hand: the one checked below came with Piano, which was made with two
    // staves.
    score.AddPart(1, "Voice");
    score.AddPart(2, "Piano");
    score.Write("C4/2 D4", {.place = 2});
    CurPartitura().RemovePart(score.Part(1));
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("la-la", score.Part()));

    // Bracket and lyrics have to follow their parts through the new numbering. The words were
    // linked to the part that used to be second, and they are saved as `1.lyric.xml`, under the
    // number that it has now.
    const ScoreContent read = Reloaded("my song.vds");
    EXPECT_EQ(read.brackets.begin()->upper->GetNome(), "Piano");
    EXPECT_EQ(read.parts.GetFirst()->GetLyrics().GetTokenText(), "la-la");
    EXPECT_TRUE(FileExists(folder / "1.lyric.xml"));

    // Both scores lie in one folder, and the name of a lyric file holds only the number of the
    // part. Saving the score without words under another name must neither pick up the words of
    // `my song.vds` nor take them away from it. Only the last save, made over `my song.vds`
    // itself, leaves that score without lyrics.
    score.Part().GetLyrics().DeleteAll();
    EXPECT_TRUE(Reloaded("other.vds").parts.GetFirst()->GetLyrics().IsEmpty());
    EXPECT_FALSE(files.ReadScoreText(folder / "my song.vds")->parts.GetFirst()->GetLyrics().IsEmpty());
    EXPECT_TRUE(Reloaded("my song.vds").parts.GetFirst()->GetLyrics().IsEmpty());
}

TEST_F(ScoreText, EachPartTakesTheLyricFileOfItsNumberFromAFolder)
{
    score.AddPart();
    score.Write("C4/2 D4", {.place = 1});
    score.Write("C4/2 D4", {.place = 2});
    ASSERT_TRUE(score.Part(2).GetLyrics().LinkLyricText("la-la", score.Part(2)));
    // The lyric file of part 2 is made from real words and the words are then deleted, so finding
    // them again proves that they came from the file. Part 1 keeps words of its own and gets a
    // file cut off after its first few characters.
    Put("2.lyric.xml", SalvaLyr(score.Part(2).GetLyrics(), {.partNumber = 2}).value());
    score.Part(2).GetLyrics().DeleteAll();
    ASSERT_TRUE(score.Part(1).GetLyrics().LinkLyricText("do re", score.Part(1)));
    Put("1.lyric.xml", "<LKF");

    // One damaged file makes the whole call answer false but does not stop it: part 2 is still
    // loaded from its file. The path is given with a slash at its end, so that the file names can
    // follow it directly.
    EXPECT_FALSE(CurPartitura().parts.LoadLyrics(PathToText(folder.GetPath()) + "/"));
    EXPECT_EQ(score.Part(2).GetLyrics().GetTokenText(), "la-la");
    EXPECT_EQ(score.Part(1).GetLyrics().GetTokenText(), "do re") << "a damaged file changes nothing";
    EXPECT_THAT(score.prompts.messages, ElementsAre("Errors loading XML file:" + PathToText(folder / "1.lyric.xml")));

    std::filesystem::remove(folder / "1.lyric.xml");
    EXPECT_TRUE(CurPartitura().parts.LoadLyrics(PathToText(folder.GetPath()) + "/")) << "a part may have no lyric";
    // A single part takes the name of the file and its text, if there was any. Without a text the
    // load fails and the words that the part had stay, as the last line shows.
    EXPECT_TRUE(score.Part(2).LoadLyrics("2.lyric.xml", ReadFile(folder / "2.lyric.xml")));
    EXPECT_FALSE(score.Part(2).LoadLyrics("9.lyric.xml", std::nullopt));
    EXPECT_EQ(score.Part(2).GetLyrics().GetTokenText(), "la-la");
}

// Saves a first state, changes the open score and lets the next save fail. The file read
// afterwards has to equal `before`, not the changed score. The failing disk stands in a block of
// its own because it must be gone before the file is read back.
TEST_F(ScoreText, AFullDiskLeavesAllFilesAsTheyWere)
{
    score.AddPart();
    const std::string before = Describe(Reloaded());
    score.Write("C4/1");
    {
        const FailingDisk disk(2);
        EXPECT_FALSE(files.WriteScoreText(CurPartitura(), folder / "song.vds"));
    }
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file for writing"));
    EXPECT_EQ(Describe(*files.ReadScoreText(folder / "song.vds")), before);

    score.prompts.messages.clear();
    // `SaveVDS` takes no path: it saves to the file that the session names, so the name is set
    // here. The editor calls the same writer, which has already told the user of the failure, and
    // must not add a message of its own.
    CurSession().fileName = PathToText(folder / "song.vds");
    {
        const FailingDisk disk(2);
        EXPECT_FALSE(score.editor.SaveVDS());
    }
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file for writing")) << "the save says it once";
    EXPECT_EQ(Describe(*files.ReadScoreText(folder / "song.vds")), before);
}

TEST_F(ScoreText, AWriteThatFailsIsToldOnTheStandardOutputAndAFileThatCannotBeOpenedIsNot)
{
    // The first save makes the file, so that both failures below concern one that exists. The user
    // sees the same message each time; only the standard output tells a failed write from a file
    // that could not be opened.
    ASSERT_TRUE(files.WriteScoreText(CurPartitura(), folder / "song.vds"));
    testing::internal::CaptureStdout();
    {
        const FailingDisk disk(0);
        EXPECT_FALSE(files.WriteScoreText(CurPartitura(), folder / "song.vds"));
    }
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Error while writing\n"));

    // Leaving the owner nothing but the right to read makes this a failure to open. The line
    // `Error while writing` belongs to the writing itself, so it must be missing from the output
    // here.
    std::filesystem::permissions(folder / "song.vds", std::filesystem::perms::owner_read);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(files.WriteScoreText(CurPartitura(), folder / "song.vds"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), Not(HasSubstr("Error while writing")));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file for writing", "Can't open file for writing"));
}

TEST_F(ScoreText, APartWithoutWordsIsToldOfAndGetsNoLyricFile)
{
    // With the part that the fixture's score already has this makes two, and the line is printed
    // once for each part without words. The capture begins just before the save, so nothing else
    // can mix with the two lines compared.
    score.AddPart();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(files.WriteScoreText(CurPartitura(), folder / "song.vds"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "NON E' PRESENTE ALCUNA LIRICA \nNON E' PRESENTE ALCUNA LIRICA \n");
    EXPECT_FALSE(FileExists(folder / "1.lyric.xml"));
    EXPECT_FALSE(FileExists(folder / "2.lyric.xml"));
}

TEST_F(ScoreText, ARepeatSignCarriesTheSignsOfAFigure)
{
    // `RP2M` stands where a note value would stand and is followed by a fermata and a dynamic,
    // without any `HN`. The signs must hang on the repeat sign itself, so they are looked up on
    // the first figure of the layer after its kind has been checked.
    const ScoreContent read =
        ParseScoreText(R"(BP BPR 1 "Fl" BM 1,1 CLEF TRB KS DOM TEM 4/4 LAYER 1 BF 1 RP2M FER UP TDIN(TDP,DWN) EF
                          BL SGL EM EPR EP)",
                       "x")
            .value();
    const Figura& sign = *read.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(sign.GetKind(), Kind::RipBattuta);
    EXPECT_TRUE(sign.GetSign(SignSlot::Fermata));
    EXPECT_TRUE(sign.GetSign(SignSlot::Dynamic));
    const std::string text = PartText(read);
    EXPECT_THAT(text, HasSubstr(" RP2M  FER UP  TDIN(TDP,DWN)"));
    // The text written from the sign is read and written once more and has to come out the same,
    // so neither of the two marks is lost or doubled by another save.
    EXPECT_EQ(PartText(ParseScoreText("BP " + text + " EP", "x").value()), text);
}

// A change of clef or key is a space, and keeps what a space carries through a save, a copy and the XML score.
TEST_F(ScoreText, AChangeOfClefOrKeyKeepsItsBreathMarkTextsAndGlasses)
{
    // Measure 1 gets the two changes; measure 2, a rest, is there to be pasted over at the end.
    // `AddFigura` gives back the figure that it has added, which the commands below then use as
    // their target.
    score.Write("C4/2 D4 | r/1");
    Layer& layer = score.Measure(1).GetLayer(0);
    Figura& clef = layer.AddFigura(std::make_unique<Chiave>(Kind::CBasso, true));
    Figura& key = layer.AddFigura(std::make_unique<ArmaturaChiave>(2));
    ASSERT_TRUE(score.Apply(Cmd::Breath, clef));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Annotation, {}, "left hand"), clef));
    ASSERT_TRUE(score.Apply(Cmd::Breath, key));
    ASSERT_TRUE(score.Apply(Cmd::Glasses, key));
    // The description taken here is the yardstick for both detours, by the text and by XML. It is
    // taken after the last sign is added and before the paste changes the second measure.
    const std::string described = Describe(CurPartitura());

    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("CLEF BAS SML\n BR TNT(\"left hand\",DWN)  EF\n"));
    EXPECT_THAT(text, HasSubstr("KS REM\n BR GLA UP\n EF\n"));
    EXPECT_EQ(Describe(Reloaded()), described);

    // `SaveXML` gives a part without the outer element that the XML reader expects, so that is put
    // before it. The part read back then goes through the text as well, and must still match the
    // description made before either detour.
    ScoreContent fromXml;
    fromXml.parts.AppendPart(std::move(LoadXML("x", "<SKF_Part>" + SaveXML(score.Part())).value().parts.at(0).part));
    EXPECT_EQ(Describe(ParseScoreText("BP " + PartText(fromXml) + " EP", "x").value()), described);

    ASSERT_TRUE(score.Apply(Cmd::CopySingleMeasure, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::PasteSingleMeasure, score.Measure(2)));
    int breaths = 0;
    // Adds one for each figure that has a breath mark. Two are expected in the measure pasted
    // over, one on the clef and one on the key, so the copy took the signs along with the figures.
    for (const Figura& change : score.Measure(2).GetLayer(0).GetFigures())
        breaths += change.GetSign(SignSlot::Breath) != nullptr;
    EXPECT_EQ(breaths, 2);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, AGenericRestKeepsTheNumberThatItsMeasureShows)
{
    // The lambda varies only the number after `GR`. Both 12 and 0 have to come back as written, so
    // 0 counts as a number of its own and not as one that is absent.
    const auto read = [](const std::string& count) {
        return ParseScoreText("BP BPR 1 \"Fl\" BM 1,1 LAYER 1 BF 1 GR " + count + " HN 2 EF BL SGL EM EPR EP", "x")
            .value();
    };
    for (const char* count : {"12", "0"}) {
        const std::string text = PartText(read(count));
        EXPECT_THAT(text, HasSubstr(" GR  " + std::string(count) + "\n")) << count;
        EXPECT_EQ(PartText(ParseScoreText("BP " + text + " EP", "x").value()), text) << count;
    }
    ScoreContent shown = read("4");
    // The number belongs to the measure's sign and not to the rest. Once that sign is taken away,
    // the rest that was read with 4 is written as `GR  1`, which keeps the statement complete for
    // the reader.
    shown.parts.GetFirst()->GetMeasures().At(1)->SetSign(MeasureSlot::Count, nullptr);
    EXPECT_THAT(PartText(shown), HasSubstr(" GR  1\n")) << "a measure that shows no number";
}

TEST_F(ScoreText, AScoreWithoutPartsOrAPartWithoutMeasuresIsWrittenSoThatItReadsBack)
{
    // The number after `BPR` counts staves, so both parts have 1. The oboe carries a print
    // justification of its own and comes after the part that is about to lose its measures, so a
    // mistake in writing the empty part would show in the oboe's text.
    CurPartitura() = ParseScoreText("BP BPR 1 \"Fl\" BM 1,1 LAYER 1 BF 1 N4 HN 1 EF BL SGL EM EPR "
                                    "BPR 1 \"Ob\" BM 1,1 PRNG JT LIN 2 LAYER 1 BF 1 N2 HN 3 EF BL FNL EM EPR EP",
                                    "x")
                         .value();
    const std::string oboe = WriteVDS(CurPartitura(), "x").at(1).second;
    // The grammar has no part without a measure. The emptied flute therefore comes back with one
    // measure, under its own name, and the oboe after it is written letter for letter as before.
    CurPartitura().parts.GetFirst()->GetMeasures().DeleteAllBattute();
    const ScoreContent read = Reloaded();
    ASSERT_EQ(read.parts.GetCount(), 2);
    EXPECT_EQ(read.parts.GetFirst()->GetNome(), "Fl");
    EXPECT_EQ(read.parts.GetFirst()->GetNumBattute(), 1);
    EXPECT_EQ(WriteVDS(read, "x").at(1).second, oboe);

    // The first part is asked for anew in the second call, since the one removed is gone. A score
    // with no parts at all reads back with one part of one measure, and without a message.
    CurPartitura().RemovePart(*CurPartitura().parts.GetFirst());
    CurPartitura().RemovePart(*CurPartitura().parts.GetFirst());
    const ScoreContent empty = Reloaded();
    ASSERT_EQ(empty.parts.GetCount(), 1);
    EXPECT_EQ(empty.parts.GetFirst()->GetNumBattute(), 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, AChordOrBeamThatHasLostItsMembersLeavesOnlyWhatRemains)
{
    // Steps 1 and 2 fill the first beam; step 3 and a chord fill the second; step 4 is a note
    // alone. Emptying the first beam and the chord by hand leaves shells that the grammar would
    // refuse, since it wants at least two members in each.
    ScoreContent read = ParseScoreText("BP BPR 1 \"Fl\" BM 1,1 LAYER 1 BB 1 NB 1 N8 HN 1 NB 2 N8 HN 2 EB "
                                       "BB 2 NB 1 N8 HN 3 NB 2 BAC N8 FING UP NA 1 HN 1 NA 2 HN 3 EAC EB "
                                       "BF 3 N4 HN 4 EF BL SGL EM EPR EP",
                                       "x")
                            .value();
    const Layer& layer = read.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    auto& beam = static_cast<GruppoNote&>(*layer.GetFigures().GetFirst());
    // Asks for the first member again in every turn, because removing one changes the list being
    // walked. The loop ends when the list answers null.
    while (const Figura* member = beam.GetMembers().GetFirst())
        beam.RemoveFigura(*member);
    // The figure after the first beam is the second beam, and its last member is the chord, which
    // is emptied in the same way. The second beam then has one real note left.
    auto& chord = static_cast<Accordo&>(*layer.GetFigures().GetNext(&beam)->GetMembers().GetLast());
    while (const Figura* note = chord.GetMembers().GetFirst())
        chord.RemoveNota(*note);

    const std::string text = PartText(read);
    // The empty beam and the empty chord vanish, and the second beam, left with a single note, is
    // written as a plain figure. Two figures remain, with the steps 3 and 4, in the order in which
    // they stood.
    EXPECT_THAT(text, Not(HasSubstr("BB"))) << text;
    EXPECT_THAT(text, Not(HasSubstr("BAC"))) << text;
    const ScoreContent again = ParseScoreText("BP " + text + " EP", "x").value();
    const auto& figures = again.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures();
    ASSERT_EQ(figures.GetCount(), 2);
    EXPECT_EQ(static_cast<const Nota&>(*figures.GetFirst()).GetStaffStep(), 3);
    EXPECT_EQ(static_cast<const Nota&>(*figures.GetLast()).GetStaffStep(), 4);
}

TEST_F(ScoreText, ALayerKeepsTheRoomThatTheUserGaveItInThePrintView)
{
    const auto read = [](const std::string& layers) {
        return ParseScoreText("BP BPR 1 \"Fl\" BM 1,1 " + layers + " BL SGL EM EPR EP", "x").value();
    };
    // `SLYPV` carries four numbers for the print view as `SLY` does for the other. The third layer
    // names only two numbers after `SLY`, and they are filled up with zeros when written. Its -9
    // shows that a negative room is kept.
    CurPartitura() = read("LAYER 1 SLY 1 2 3 4 SLYPV 5 6 7 8 BF 1 N4 HN 1 EF LAYER 3 SLY 0 0 SLYPV 0 0 0 -9");
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("\t\tLAYER 1 SLY 1 2 3 4 SLYPV 5 6 7 8\n"));
    EXPECT_THAT(text, HasSubstr("\t\tLAYER 3 SLY 0 0 0 0 SLYPV 0 0 0 -9\n"));
    EXPECT_THAT(WriteVDSMeasure(score.Part(), score.Measure(1)), HasSubstr("\nLAYER 1 SLY 1 2 3 4 SLYPV 5 6 7 8\n"));
    const ScoreContent reloaded = Reloaded();
    const Battuta& measure = *reloaded.parts.GetFirst()->GetMeasures().At(1);
    // The user's own room is the third number in the full score and the fourth in a part: 7 and 8
    // for the first layer, -9 in the part for `LAYER 3`. Layers count from 0 in the code and from
    // 1 in the text, so that layer is `GetLayer(2)`.
    EXPECT_EQ(measure.GetLayer(0)->Offsets()[LayoutSlot::PrintMain].user, 7);
    EXPECT_EQ(measure.GetLayer(0)->Offsets()[LayoutSlot::PrintPart].user, 8);
    EXPECT_EQ(measure.GetLayer(2)->Offsets()[LayoutSlot::PrintPart].user, -9);

    // Here `SLYPV` has only its first two numbers, 5 and 6, and none that the user gave. The
    // writer leaves the whole word out, so a score without such changes does not carry it.
    EXPECT_THAT(PartText(read("LAYER 1 SLY 1 2 SLYPV 5 6 BF 1 N4 HN 1 EF")), HasSubstr("\t\tLAYER 1 SLY 1 2 0 0\n"))
        << "the print view's own room is written only when the user gave some";
}

TEST_F(ScoreText, AnArpeggioKeepsTheDirectionOfItsArrow)
{
    // The arpeggio hangs on the chord as a sign, so the chord is fetched first and its slot then
    // asked. A chord without the sign would give null here; all the texts below have one.
    const auto direction = [](const ScoreContent& read) {
        const Figura& chord = *read.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
        return static_cast<const Arpeggio&>(*chord.GetSign(SignSlot::Arpeggio)).GetDirection();
    };
    struct Case {
        const char* read;
        ArpeggioDirection direction;
        const char* written;
    };
    // The height after `ARP` may differ from the 30 that was read, hence the pattern of digits
    // instead of a fixed number. `AUT` is read as no direction and is written like the form
    // without a word; `UP` and `DWN` come back as they were.
    for (const auto& [read, expected, written] : {Case{"ARP 30", ArpeggioDirection::None, "ARP [0-9]+ \n"},
                                                  Case{"ARP 30 AUT", ArpeggioDirection::None, "ARP [0-9]+ \n"},
                                                  Case{"ARP 30 UP", ArpeggioDirection::Up, "ARP [0-9]+ UP \n"},
                                                  Case{"ARP 30 DWN", ArpeggioDirection::Down, "ARP [0-9]+ DWN \n"}}) {
        const ScoreContent chord =
            ParseScoreText("BP BPR 1 \"Fl\" BM 1,1 LAYER 1 BAC 1 N4 FING UP NA 1 HN 1 NA 2 HN 5 " + std::string(read) +
                               " EAC BL SGL EM EPR EP",
                           "x")
                .value();
        EXPECT_EQ(direction(chord), expected) << read;
        const std::string text = PartText(chord);
        EXPECT_THAT(text, testing::ContainsRegex(written)) << read;
        EXPECT_EQ(direction(ParseScoreText("BP " + text + " EP", "x").value()), expected) << read;
    }
}

TEST_F(ScoreText, AFolderThatCannotBeMadeIsPassedOverInSilence)
{
    // A plain file bears the name of the first folder in the path, so no folder can be made below
    // it. The save answers false and says nothing, unlike a file that cannot be written, which
    // brings a message.
    Put("plain", "not a folder");
    EXPECT_FALSE(files.WriteScoreText(CurPartitura(), folder / "plain/new/song.vds"));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, TheFirstMeasureOfEachLineWritesTheNumberThatItShows)
{
    // Forty measures are enough for several lines in the print view, and each line numbers its
    // first measure. The numbers are set by the layout, so the view has to be switched and drawn
    // before they are collected.
    std::string music = "C5/1";
    for (int measure = 2; measure <= 40; ++measure)
        music += " | C5/1";
    score.Write(music);
    CurView().CurViewKind = ViewKind::Print;
    score.editor.Redraw();
    std::vector<MeasurePosition> numbered;
    for (MeasurePosition position = 1; position <= 40; ++position) {
        // A measure that shows no number answers 0 and is skipped. The check after the loop makes
        // sure that some were found; with an empty list the comparisons below would pass without
        // testing anything.
        if (const MeasurePosition number = score.Measure(position).GetShownNumber())
            numbered.push_back(number);
    }
    ASSERT_THAT(numbered, testing::Not(IsEmpty()));
    const std::string text = PartText(CurPartitura());
    // The number has its own line between the meter and the first layer. Counting all places where
    // `NMM` stands, each time searching on from one character further, then shows that no measure
    // has a line beyond those collected.
    for (const MeasurePosition number : numbered)
        EXPECT_THAT(text, HasSubstr(Format("\tTEM 4/4\n\tNMM %d\n\t\tLAYER 1", number)));
    std::size_t written = 0;
    for (std::size_t at = text.find("NMM"); at != std::string::npos; at = text.find("NMM", at + 1))
        ++written;
    EXPECT_EQ(written, numbered.size()) << "no other measure has one";
    // The reader accepts the line and keeps nothing of it, since the number comes from the next
    // layout. Both scores still describe alike.
    const std::optional<ScoreContent> read = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(read) << "read and passed over";
    EXPECT_EQ(Describe(*read), Describe(CurPartitura()));
}

TEST_F(ScoreText, AMissingMeasureOfASpannerIsReportedAsTheViewSees)
{
    // Measure 9 does not exist. The first tie names it at both ends, the second only at its start,
    // so the two cases of one and of both ends missing can be told apart in the messages.
    const std::string text = "BP " +
                             ReplaceAll(kFlute, "EPR",
                                        "BI 1 TIE,UP ST(9,1,3,0,0) END(9,1,3,0,0) EI "
                                        "BI 2 TIE,UP ST(9,1,3,0,0) END(1,1,3,0,0) EI EPR") +
                             " EP";
    // The view is set before each reading because the wording and the number of the reports depend
    // on it. The reading succeeds in both views; only the ties are lost.
    const auto reports = [&](int partView) {
        CurView().CurPartView = partView;
        score.prompts.messages.clear();
        EXPECT_TRUE(ParseScoreText(text, "x"));
        return score.prompts.messages;
    };
    // Each spanner that cannot be placed is also refused by the part's list of spanners.
    const auto measure = [](const char* what) { return HasSubstr(what); };
    const auto refused = HasSubstr("Figure_not_found");
    // With part view 0 each missing end is reported by itself: two reports and the refusal for the
    // first tie, then one report and the refusal for the second, five in all.
    EXPECT_THAT(reports(0),
                ElementsAre(measure("Puntatore di battuta non corretto"), measure("Puntatore di battuta non corretto"),
                            refused, measure("Puntatore di battuta non corretto"), refused));
    // With part view 1 the message speaks of both ends. It comes twice, for the first tie alone;
    // the second tie adds only its refusal, so there are four messages and not five.
    EXPECT_THAT(reports(1), ElementsAre(measure("Entrambi i puntatori di battuta non corretti"),
                                        measure("Entrambi i puntatori di battuta non corretti"), refused, refused))
        << "after the first spanner, its start alone goes unreported";
}

TEST_F(ScoreText, ACopiedMeasureAndItsSourceBothHaveTheirSpanners)
{
    // The first measure holds three quarters and a half, one quarter too many until the triplet is
    // joined over the first three. They then last two quarters, and with the half the measure is
    // full. `CheckTime` on the copy below therefore holds only if the triplet was copied too.
    score.Write("C4/4 D4 E4 F4/2 | G4/1 | r/1");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 3)));
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(2, 0)));
    ASSERT_TRUE(score.Apply(Cmd::CopySingleMeasure, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::PasteSingleMeasure, score.Measure(3)));

    // Still three measures: a single measure is pasted over the one chosen and not put in before
    // it. The source keeps its slur, triplet and hairpin, while the copy has the two that lie
    // wholly within the measure. The keys have to differ, since measures are found by them.
    EXPECT_EQ(score.Part().GetNumBattute(), 3);
    EXPECT_EQ(score.Figure(1, 0).GetSpanners().size(), 3);
    EXPECT_EQ(score.Figure(3, 0).GetSpanners().size(), 2) << "the hairpin leaves the measure";
    EXPECT_TRUE(score.Measure(3).CheckTime());
    EXPECT_NE(score.Measure(3).Key(), score.Measure(1).Key());
}

TEST_F(ScoreText, AMeasureOfOneStaffIsNotPastedIntoAPartOfTwo)
{
    score.Write("C4/1 | D4/1");
    // The argument is the number of staves, so the second part has two and its measures need two
    // headers. The paste is refused before anything is changed, which the comparison with `before`
    // shows.
    score.AddPart(2);
    ASSERT_TRUE(score.Apply(Cmd::CopySingleMeasure, score.Measure(1)));
    const std::string before = Describe(CurPartitura());
    EXPECT_FALSE(score.Apply(Cmd::PasteSingleMeasure, score.Measure(2, 2)));
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST_F(ScoreText, AMeasureTextHoldsTheSpannersThatStartOrEndInIt)
{
    // The crescendo runs from measure 1 to 2 and the slur from 1 to 3. Measure 2 thus has one
    // spanner that ends in it and one that only passes over it, and its text names the first
    // alone. Measure 3, where the slur ends, names it again.
    score.Write("C4/1 | D4/1 | E4/1");
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(2, 0)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(3, 0)));
    const auto text = [&](MeasurePosition position) { return WriteVDSMeasure(score.Part(), score.Measure(position)); };
    EXPECT_THAT(text(1), HasSubstr("\nCRE,DWN\nST(1,1,1,0,0)\nEND(2,1,1,0,0)\nEI\n"));
    EXPECT_THAT(text(1), HasSubstr("\nSLR,"));
    EXPECT_THAT(text(2), HasSubstr("\nCRE,DWN\n"));
    EXPECT_THAT(text(2), testing::Not(HasSubstr("SLR"))) << "the slur only passes through";
    EXPECT_THAT(text(3), HasSubstr("\nSLR,"));
}

TEST_F(ScoreText, AMeasureTextLeavesOutBendsPedalLinesAndTrillLinesButNotTheirPartFile)
{
    score.Write("C4/2 D4/2");
    // Four lines are joined to the same two notes. The wave is the one that a measure's text does
    // include, so its presence shows that spanners are written at all and that the other three are
    // left out by their kind. The part's file has all of them.
    for (const Cmd id : {Cmd::Bend, Cmd::PedalLine, Cmd::TrillLine, Cmd::Wave}) {
        ASSERT_TRUE(score.Join(id, score.Figure(1, 0), score.Figure(1, 1))) << static_cast<int>(id);
    }
    const std::string measure = WriteVDSMeasure(score.Part(), score.Measure(1));
    EXPECT_THAT(measure, HasSubstr("\nWV,"));
    for (const char* word : {"BND", "PDLTO", "TRLO"}) {
        EXPECT_THAT(measure, testing::Not(HasSubstr(word))) << word;
        EXPECT_THAT(WriteVDS(score.Part()), HasSubstr(word));
    }
}

TEST_F(ScoreText, AMuteOrHarmonicOfNoVariantWritesNoWord)
{
    // These codes yield an empty text from each of the three signs, so that no half-finished word
    // gets into the file. The two checks after the loop show that neighbouring codes, 103 and 110,
    // do give a word.
    for (const int code : {101, 105, 109}) {
        EXPECT_EQ(WriteVDS(ConSord(code)), "") << code;
        EXPECT_EQ(WriteVDS(ViaSord(code)), "") << code;
        EXPECT_EQ(WriteVDS(Armonici(code)), "") << code;
    }
    EXPECT_EQ(WriteVDS(ConSord(103)), "MUT(ON,UP) ");
    EXPECT_NE(WriteVDS(Armonici(110)), "");
}

TEST_F(ScoreText, ADynamicThatNamesNoneWritesNoWord)
{
    // The values lie just below and just above the range, far above it and at the lowest `int`;
    // none may reach the table of words. Together with the checks below this fixes the range as 0
    // to 29, both included: 0 gives `TD6P` and 29 gives `TDRFZ`.
    for (const int dynamic : {-1, 30, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(WriteVDS(TDinamico(dynamic)), "") << dynamic;
    EXPECT_EQ(WriteVDS(TDinamico()), "");
    EXPECT_EQ(WriteVDS(TDinamico(0)), "TDIN(TD6P,UP) ");
    EXPECT_EQ(WriteVDS(TDinamico(29)), "TDIN(TDRFZ,UP) ");
}

TEST_F(ScoreText, ABeamBetweenTwoStavesIsReadAsOne)
{
    struct Case {
        int upperStaff;
        const char* upperStem;
        const char* lowerStem;
        GroupStems stems;
    };
    // The stems decide, not the staves alone. An upper note with its stem down and a lower one
    // with its stem up have the beam between them, and the staff of the upper note tells which
    // pair it is: 0 gives `Staff12`, 1 gives `Staff23`. Stems that agree give a plain group, even
    // over two staves.
    for (const auto& [upperStaff, upperStem, lowerStem, stems] :
         {Case{0, "DWN", "UP", GroupStems::Staff12}, Case{1, "DWN", "UP", GroupStems::Staff23},
          Case{0, "DWN", "DWN", GroupStems::Down}, Case{0, "UP", "UP", GroupStems::Up}}) {
        // The part has three staves so that the second note, placed one staff below `upperStaff`,
        // always finds a staff: 1 in most cases and 2 in the second. The headers of the staves are
        // separated by semicolons.
        const std::string text = Format(R"(BP BPR 3 "Org" BM 1,1 CLEF TRB KS DOM TEM 2/8 ; CLEF BSL KS DOM TEM 2/8 ;
            CLEF BSL KS DOM TEM 2/8 LAYER 1 BB 1 NB 1 STFN %d N8 S %s HN 2 NB 2 STFN %d N8 S %s HN -3 EB BL FNL EM EPR EP)",
                                        upperStaff, upperStem, upperStaff + 1, lowerStem);
        const std::optional<ScoreContent> read = ParseScoreText(text, "x");
        ASSERT_TRUE(read) << testing::PrintToString(score.prompts.messages);
        const Figura& group = *read->parts.GetAt(0)->GetMeasures().At(1)->GetLayer(0).GetFigures().GetAt(0);
        EXPECT_EQ(static_cast<const GruppoNote&>(group).GetStemDir(), stems) << upperStaff << upperStem << lowerStem;
    }
}

TEST_F(ScoreText, ABeamReadFromAFileHoldsNotesOfOneSizeAndItsOnlyNoteKeepsItsFlag)
{
    const auto eighth = [](int number, int step, bool small) {
        return Format("NB %d STFN 0 N8 S UP HN %d %s ", number, step, small ? "SN TR" : "");
    };
    struct Case {
        std::string beam;
        std::string layer;
    };
    // In the expected texts brackets hold a beam, `s` marks a small note and `f` a flag. The first
    // note sets the size, and from the first member that does not fit, the rest leave the beam. In
    // the first case the third note therefore stands alone too, though its size matches the first
    // again. The quarter of the last case leaves because it cannot be beamed.
    const Case cases[] = {
        {eighth(1, 2, false) + eighth(2, 3, true) + eighth(3, 4, false), "[8f] 8sf 8f"},
        {eighth(1, 2, true) + eighth(2, 3, true) + eighth(3, 4, false), "[8s 8s] 8f"},
        {eighth(1, 2, false) + "NB 2 STFN 0 N4 S UP HN 3 ", "[8f] 4"},
    };
    for (const auto& [beam, layer] : cases) {
        const std::string text =
            R"(BP BPR 1 "Org" BM 1,1 CLEF TRB KS DOM TEM 4/8 LAYER 1 BB 1 )" + beam + "EB BL FNL EM EPR EP";
        const std::optional<ScoreContent> read = ParseScoreText(text, "x");
        ASSERT_TRUE(read) << testing::PrintToString(score.prompts.messages);
        std::string shown;
        // Tells an eighth from any other value, which in these cases is a quarter, and adds the
        // marks for size and flag. The cast relies on all figures here being notes.
        const auto name = [](const Figura& figure) {
            const bool flagged = static_cast<const Nota&>(figure).GetFlag();
            return std::string(figure.GetKind() == Kind::NCroma ? "8" : "4") + (figure.IsSmall() ? "s" : "") +
                   (flagged ? "f" : "");
        };
        for (const Figura& figure : read->parts.GetAt(0)->GetMeasures().At(1)->GetLayer(0).GetFigures()) {
            if (figure.GetKind() != Kind::GruppoNote) {
                shown += " " + name(figure);
                continue;
            }
            shown += " [";
            for (const Figura& member : figure.GetMembers())
                shown += name(member) + " ";
            // Each member adds a blank after its name, and the last of them is turned into the
            // closing bracket. The blank that begins every entry is cut off by `substr(1)` in the
            // comparison.
            shown.back() = ']';
        }
        EXPECT_EQ(shown.substr(1), layer) << beam;
    }
}

TEST_F(ScoreText, AGroupOnOneStaffTakesTheStemOfItsFirstNote)
{
    // Both notes stand on staff 0, so opposite stems do not mean a beam between staves as they do
    // over two. The first note wins: `UP` before `DWN` gives a group with stems up, and the
    // reverse gives one with stems down.
    for (const auto& [first, second, stems] :
         {std::tuple("UP", "DWN", GroupStems::Up), {"DWN", "UP", GroupStems::Down}, {"DWN", "DWN", GroupStems::Down}}) {
        const std::string text = Format(R"(BP BPR 1 "Fl" BM 1,1 CLEF TRB KS DOM TEM 2/8 LAYER 1
            BB 1 NB 1 STFN 0 N8 S %s HN 2 NB 2 STFN 0 N8 S %s HN -3 EB BL FNL EM EPR EP)",
                                        first, second);
        const std::optional<ScoreContent> read = ParseScoreText(text, "x");
        ASSERT_TRUE(read);
        const Figura& group = *read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
        EXPECT_EQ(static_cast<const GruppoNote&>(group).GetStemDir(), stems) << first << second;
    }
}

TEST_F(ScoreText, ASmallClefIsCarriedToTheNextHeaderThatNamesNone)
{
    // Only the first measure names a clef, a small bass clef. The second takes it over, size
    // included. The third still has a bass clef, but at full size, so the small size is handed on
    // once while the kind goes on.
    const std::optional<ScoreContent> read = ParseScoreText(
        "BP BPR 1 BM 1,1 CLEF BAS SML LAYER 1 BL SGL EM BM 2,2 LAYER 1 BL SGL EM BM 3,3 LAYER 1 BL SGL EM EPR EP", "x");
    ASSERT_TRUE(read);
    std::vector<std::pair<Kind, bool>> clefs;
    for (const Battuta& measure : read->parts.GetFirst()->GetMeasures()) {
        const Chiave& clef = measure.GetIntestazione(0).GetChiave();
        clefs.emplace_back(clef.GetKind(), clef.IsSmall());
    }
    EXPECT_THAT(clefs, ElementsAre(std::pair(Kind::CBasso, true), std::pair(Kind::CBasso, true),
                                   std::pair(Kind::CBasso, false)));
}

TEST_F(ScoreText, AGraceNoteOfAnyValueKeepsItsSlash)
{
    // The three notes are small; the first two also have `ACC`, one on a quarter and one on a
    // sixteenth. The slash must depend on that word alone and not on the value, and the third
    // note, without the word, stays without a slash.
    const std::optional<ScoreContent> read = ParseScoreText(
        R"(BP BPR 1 BM 1,1 LAYER 1 BF 1 N4 HN 2 SN TR ACC EF BF 2 N16 HN 2 SN TR ACC EF BF 3 N4 HN 2 SN TR EF
           BL SGL EM EPR EP)",
        "x");
    ASSERT_TRUE(read);
    std::vector<bool> slashed;
    for (const Figura& figure : read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures())
        slashed.push_back(static_cast<const Nota&>(figure).IsAcciaccatura());
    EXPECT_THAT(slashed, ElementsAre(true, true, false));

    // And is written so.
    const std::string text = PartText(*read);
    EXPECT_THAT(text, HasSubstr(" N16  HEADNOTA CLASSIC "));
    EXPECT_THAT(text, HasSubstr(" HN 2  SN TR ACC"));
    std::optional<ScoreContent> again = ParseScoreText("BP " + text + " EP", "x");
    // The slashes are read again from the written text, into the same vector, which is emptied
    // first. Comparing the two texts alone would not show a slash that both the writer and the
    // reader ignore.
    ASSERT_TRUE(again);
    EXPECT_EQ(PartText(*again), text);
    slashed.clear();
    for (const Figura& figure : again->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures())
        slashed.push_back(static_cast<const Nota&>(figure).IsAcciaccatura());
    EXPECT_THAT(slashed, ElementsAre(true, true, false));
}

TEST_F(ScoreText, AnUndeclaredExpressionTakesTheFirstDeclaredSymbol)
{
    testing::internal::CaptureStdout();
    // The reader prints the two strings of the header and then each expression that it looks up.
    // `"Nowhere"` is not among the declared symbols and gets the first of them, `"Espressivo"`,
    // instead of being refused; `"PortatoBelow"` is found at number 2. The names keep their
    // quotation marks, as the last comparison shows, and the user gets no message.
    const std::optional<ScoreContent> read = ParseScoreText(
        R"(BP "Flute" "solo" BPR 1 BM 1,1 LAYER 1 BF 1 N4 HN 2 EX("Nowhere",UP) EX("PortatoBelow",DWN) EF
           BL SGL EM EPR EP)",
        "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n Flute solo \n--------------->STRINGA=\"Nowhere\"\n--------->caso strano...\n"
              "--------------->STRINGA=\"PortatoBelow\"\n--------------->idsym=2\n");
    ASSERT_TRUE(read);
    std::vector<std::string> names;
    for (const Figura& figure : read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures()) {
        for (const Indicazione& sign : figure.GetSigns()) {
            if (sign.GetKind() == Kind::EspGenerica)
                names.push_back(static_cast<const EspGenerica&>(sign).GetName());
        }
    }
    EXPECT_THAT(names, ElementsAre("\"Espressivo\"", "\"PortatoBelow\""));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreText, ABracketKeepsItsNumberWhenNoneBeforeItIsHigher)
{
    const std::string parts = "BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR BPR 2 BM 1,1 LAYER 1 BL SGL EM EPR ";
    // The brackets ask for the numbers 7, 9 and 3. The first two are each higher than those before
    // and are kept; 3 lies below the highest so far, 9, and is replaced by the next one, 10. No
    // two brackets can end up with the same number this way.
    const std::optional<ScoreContent> read =
        ParseScoreText("BP " + parts + "BRA SQ (1,2) 7 BRA BRK (1,2) 9 BRA SQ (2,2) 3 EP", "x");
    ASSERT_TRUE(read);
    std::vector<std::pair<Kind, int>> brackets;
    for (const Parentesi& bracket : read->brackets)
        brackets.emplace_back(bracket.GetKind(), bracket.number);
    EXPECT_THAT(brackets, ElementsAre(std::pair(Kind::ParQuadra, 7), std::pair(Kind::ParGraffa, 9),
                                      std::pair(Kind::ParQuadra, 10)));
}

TEST_F(ScoreText, TheImageSectionStartsTheNamedImageScoreAfresh)
{
    // Writes down the calls in their order, so the test can tell that the state is set before the
    // lists are cleared.
    struct Target : ImageScoreTarget {
        void SetState(int state) override { calls.push_back(Format("state %d", state)); }
        void ClearImageLists() override { calls.emplace_back("clear"); }
        std::vector<std::string> calls;
    } target;
    const std::string text = R"(BEGINPARTITURAIMAGE BEGINIMAGEPARTITURA IMAGE "p1.png" STARTMEASURE 1 ENDMEASURE 4
        ENDIMAGEPARTITURA BEGINIMAGESPAR IMAGE "q1.png" STARTMEASURE 1 ENDMEASURE 4 ENDIMAGESPAR ENDPARTITURAIMAGE)";
    EXPECT_TRUE(ParseScoreText(text, "x"));
    EXPECT_THAT(target.calls, IsEmpty()) << "no target is named";
    {
        // `named` keeps the target set while it lives, and the block ends it before the calls are
        // compared. The text has two image sections, yet the target is told only once: one change
        // of state and one clearing.
        const auto named = SetImageScoreTarget(target);
        EXPECT_TRUE(ParseScoreText(text, "x"));
    }
    EXPECT_THAT(target.calls, ElementsAre("state 1", "clear"));
}

TEST_F(ScoreText, AMeasureTextOfSeveralPartsGoesInWholeOrNotAtAll)
{
    score.Write("C4/1 | D4/1");
    score.AddPart(2, "Bass");
    // Takes the second measure away from part 2, so that the parts have 2 measures and 1. The
    // different lengths are needed for the last check, where one position means something else in
    // each part.
    score.Part(2).GetMeasures().DeleteBattuta(score.Measure(2, 2));
    const auto unit = [](int part, const char* step) {
        return Format("\"any\",%d BM 1,1 LAYER 1 BF 1 NW HN %s EF BL SGL EM ", part, step);
    };
    // The first unit is correct and names a part that exists; the second names part 9, which does
    // not. Nothing may go in, not even the unit that was read without a fault, so both parts keep
    // their number of measures.
    EXPECT_FALSE(ParseMeasureText(unit(1, "1") + unit(9, "2"), 2));
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("syntax error alla linea 1"), "Errore in line 1"));
    EXPECT_EQ(std::pair(score.Part(1).GetNumBattute(), score.Part(2).GetNumBattute()), std::pair(2, 1));

    // The units may come in any order of parts. Position 3 is right for part 1, which has two
    // measures. Part 2 has only one, so its new measure becomes the second, straight after its
    // last, and no gap is filled.
    ASSERT_TRUE(ParseMeasureText(unit(2, "5") + unit(1, "7"), 3));
    EXPECT_EQ(std::pair(score.Part(1).GetNumBattute(), score.Part(2).GetNumBattute()), std::pair(3, 2));
    EXPECT_EQ(score.Figure(3, 0, 0, 1).GetStaffStep(), 7);
    EXPECT_EQ(score.Figure(2, 0, 0, 2).GetStaffStep(), 5) << "after the last measure of the shorter part";
}

TEST_F(ScoreText, TheNetworkTestRefillsTheFirstPartFromTheTestScoreWhenThereIsOneAndNoRoleTakesIt)
{
    score.Write("C4/1 | D4/1 | E4/1");
    const auto unit = [](int part, const char* step) {
        return Format("\"any\",%d BM 1,1 LAYER 1 BF 1 NW HN %s EF BL SGL EM ", part, step);
    };
    // A buffer with a fault is reported to the user and leaves the part as it was, but the call
    // still answers true. The caller cannot learn from the answer whether the text went in.
    EXPECT_TRUE(Partitura::ParseBuffer(unit(9, "2"))) << "a fault is shown, and is no failure";
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("syntax error alla linea 1"), "Errore in line 1"));
    EXPECT_EQ(score.Part().GetNumBattute(), 3);

    const Path testScore = Partitura::GetNetworkTestScorePath();
    // A test score left behind by an earlier run would make this check fail, so it is removed
    // first. The command set here stays set in the editor and is the one carried out again further
    // down.
    std::filesystem::remove(testScore);
    score.editor.SetCommand(MakeCommand(Cmd::EmptyCommandFile));
    EXPECT_TRUE(score.editor.DoCommandImmediate());
    EXPECT_EQ(score.Part().GetNumBattute(), 3) << "without the test score nothing happens";

    ASSERT_TRUE(WriteFile(testScore, unit(1, "5") + unit(1, "7")));
    struct : ScoreRole {
        std::vector<Cmd> read;
        void ReadFromNetwork(const EditCommand& command) override { read.push_back(command.CommandId); }
    } master;
    // A second score with a role shows who answers. The role gets the command and the file is not
    // read, though it exists by now, so the open score keeps its three measures.
    Partitura window;
    window.SetRole(master);
    window.ReadFromNetwork(MakeCommand(Cmd::EmptyCommandFile));
    EXPECT_THAT(master.read, ElementsAre(Cmd::EmptyCommandFile));
    EXPECT_EQ(score.Part().GetNumBattute(), 3) << "the role answers it in its own way";

    score.editor.ReadFromNetwork(MakeCommand(Cmd::RunCommandFile));
    EXPECT_EQ(score.Part().GetNumBattute(), 3) << "the plain score takes no other test";
    EXPECT_TRUE(score.editor.DoCommandImmediate());
    // The file is deleted before the next assertion, which would leave the test on failure and
    // keep the file in place for later runs. The part then has the two measures of the file, steps
    // 5 and 7, instead of its own three: it is filled anew and not added to.
    std::filesystem::remove(testScore);
    ASSERT_EQ(score.Part().GetNumBattute(), 2);
    EXPECT_EQ(score.Figure(1, 0).GetStaffStep(), 5);
    EXPECT_EQ(score.Figure(2, 0).GetStaffStep(), 7);
}

TEST_F(ScoreText, APartWithNoRoomForAnotherMeasureStopsTheLoad)
{
    std::string text = "BP BPR 1 ";
    // One measure more than a part can hold. The reading has to fail as a whole with a single
    // message, and must not give back a score that was cut off at the limit.
    for (int measure = 1; measure <= kMostMeasures + 1; ++measure)
        text += Format("BM %d,%d LAYER 1 BL SGL EM\n", measure, measure);
    EXPECT_FALSE(ParseScoreText(text + "EPR EP", "x"));
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("Classe : Partitura")));
}

/// Whether each measure of the part is the one that its key finds.
bool KeysAreTheirOwn(const Spartito& part)
{
    // The search by key gives back one measure. If two measures shared a key, it would find the
    // same one for both, and the comparison of addresses would fail for the other. This also
    // catches a measure whose key finds nothing.
    return std::ranges::all_of(part.GetMeasures(),
                               [&](const Battuta& measure) { return part.FindBattuta(measure.Key()) == &measure; });
}

TEST_F(ScoreText, NoCommandAddsAMeasureToAPartWhoseKeysAreAllTakenAndAColumnThenAddsNone)
{
    score.AddPart(1, "B");
    // Fills both parts to the limit and then frees one place in the first. A command on a whole
    // column could therefore succeed in part 1 and fail in part 2, which is the case to be tested.
    score.EnsureMeasures(kMostMeasures);
    score.Part(1).GetMeasures().DeleteBattuta(score.Measure(kMostMeasures, 1));
    const auto counts = [this] { return std::pair(score.Part(1).GetNumBattute(), score.Part(2).GetNumBattute()); };
    const auto column = [](Cmd id) {
        EditCommand command = MakeCommand(id, {{1, 1}});
        command.SelObjType = SelObjType::MeasureByX;
        return command;
    };
    const std::pair before(kMostMeasures - 1, kMostMeasures);
    ASSERT_EQ(counts(), before);

    ASSERT_TRUE(score.Apply(Cmd::CopyMeasureColumn, score.Measure(1)));
    // All the commands up to the check of the counts have to be refused. For those on a column the
    // room in every part has to be known before the first measure is made; otherwise part 1 would
    // gain one and the parts would no longer match. The paste of a single measure into the full
    // part fails too, even though it aims at a measure that exists.
    EXPECT_FALSE(score.Apply(column(Cmd::AddMeasureColumn), score.Measure(1))) << "the second part has no key left";
    EXPECT_FALSE(score.Apply(Cmd::PasteMeasureColumn, score.Measure(1)));
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(1, 2)));
    ASSERT_TRUE(score.Apply(Cmd::CopySingleMeasure, score.Measure(1, 2)));
    EXPECT_FALSE(score.Apply(Cmd::PasteSingleMeasure, score.Measure(2, 2)));
    EXPECT_EQ(counts(), before) << "nothing added, in neither part";
    EXPECT_TRUE(KeysAreTheirOwn(score.Part(1)));
    EXPECT_TRUE(KeysAreTheirOwn(score.Part(2)));

    // Used on part 1 alone, the command succeeds once, since that part has the place freed above.
    // The next attempt is refused, and the new measure has a key that no other measure has.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(1)));
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 0}}), score.Measure(1))) << "now the first is full";
    EXPECT_EQ(counts(), std::pair(kMostMeasures, kMostMeasures));
    EXPECT_TRUE(KeysAreTheirOwn(score.Part(1)));
}

TEST_F(ScoreText, RandomScoresAreWrittenTheSameAfterALoad)
{
    score.Write("C4/8 D4 E4 F4 G4+B4/4 r | C5/2 D5/16 E5 F5 G5 r/4 | E4/1");
    // The second argument fixes the course of the edits, so a failure comes again at the same
    // step. Of the 800 steps every fiftieth is followed by a check, 16 in all.
    RandomEditor user(score.editor, 11);
    for (int step = 1; step <= 800; ++step) {
        user.Step();
        if (step % 50 != 0)
            continue;
        // The edits themselves may have brought messages, which are no concern of this check. From
        // here on only the save and the load can add one. The shown numbers are taken out of one
        // side alone, as the score just read has none.
        score.prompts.messages.clear();
        ASSERT_EQ(PartText(Reloaded()), WithoutShownNumbers(PartText(CurPartitura()))) << step;
        ASSERT_THAT(score.prompts.messages, IsEmpty());
    }
}

/// The first measure of a part read from `text`.
Battuta& FirstMeasure(ScoreContent& score)
{
    // Measures are counted from 1. The reference points into the score that was passed, so that
    // score has to outlive it; callers keep the score in a variable for this reason.
    return *score.parts.GetFirst()->GetMeasures().At(1);
}

Figura& FirstFigure(ScoreContent& score)
{
    return *FirstMeasure(score).GetLayer(0).GetFigures().GetFirst();
}

std::string Flute(const std::string& layer, const std::string& header = "CLEF TRB KS DOM TEM 4/4")
{
    // Builds a whole score of one part and one measure round the given items. The header can be
    // replaced to test clefs, keys and meters. An empty `layer` is allowed, since a layer without
    // figures is read.
    return R"(BP BPR 1 "Fl" BM 1,1 )" + header + " LAYER 1 " + layer + " BL SGL EM EPR EP";
}

TEST_F(ScoreText, EveryMeterThatAMeasureCanHoldReadsBack)
{
    // Both numbers of a meter may run from 1 to 9999. A 0 in either place and 10000 are refused,
    // and with them the whole text. The measure holds just one quarter in every case, so its
    // content does not have to fill the meter.
    for (const auto& [meter, read] : {std::pair("3/128", true),
                                      {"100/4", true},
                                      {"9999/9999", true},
                                      {"3/0", false},
                                      {"0/4", false},
                                      {"10000/4", false}}) {
        std::optional<ScoreContent> score = ParseScoreText(Flute("BF 1 N4 HN 2 EF", std::string("TEM ") + meter), "x");
        ASSERT_EQ(score.has_value(), read) << meter;
        if (read) {
            EXPECT_EQ(FirstMeasure(*score).GetMeter().ToText(), meter);
        }
    }
    // A compound meter cannot be had from the loop above, so it is set by hand and written. After
    // reading, the measure counts by the last of its meters, 3/128.
    ScoreContent written = ParseScoreText(Flute("BF 1 N4 HN 2 EF"), "x").value();
    FirstMeasure(written).GetIntestazione(0).SetMeter(
        Meter::FromText(std::string("3/8") + Meter::kCompoundSeparator + "3/128").value());
    std::optional<ScoreContent> read = ParseScoreText("BP " + PartText(written) + " EP", "x");
    ASSERT_TRUE(read) << PartText(written);
    EXPECT_TRUE(FirstMeasure(*read).GetMeter().HasValuesOf(Meter{3, 128}));
}

TEST_F(ScoreText, AFigureOnAStaffThatTheMeasureLacksStandsOnItsLast)
{
    // Staves count from 0. One staff and staff 1 give 0; two staves and staff 5 give 1, the last;
    // three staves and staff 2 stay at 2. The -1 in the row with staff -4 is lifted to 0 by
    // `std::max` below, so a negative staff stands on the first.
    for (const auto& [staves, staff, placed] : {std::tuple(1, 1, 0), {2, 5, 1}, {2, -4, -1}, {3, 2, 2}}) {
        std::optional<ScoreContent> read = ParseScoreText(
            Format(R"(BP BPR %d BM 1,1 LAYER 1 BF 1 STFN %d N4 HN 2 EF BL SGL EM EPR EP)", staves, staff), "x");
        ASSERT_TRUE(read) << staves << " " << staff;
        EXPECT_EQ(FirstFigure(*read).GetStaff(), std::max(placed, 0)) << staves << " " << staff;
    }
}

TEST_F(ScoreText, HeadersBeyondThePartsStavesAreReadAndLeftOut)
{
    // `BPR` without a number makes a part of one staff, but the measure has two headers. Clef and
    // key come from the first of them. The meter comes from the second, as a meter read later
    // holds for all staves, and the bass clef of the second is what the next measure inherits.
    std::optional<ScoreContent> read = ParseScoreText(
        R"(BP BPR BM 1,1 CLEF TRB KS REM TEM 3/4 ; CLEF BAS KS FAM TEM 6/8 LAYER 1 BL SGL EM
              BM 2,2 LAYER 1 BL SGL EM EPR EP)",
        "x");
    ASSERT_TRUE(read);
    const Spartito& part = *read->parts.GetFirst();
    ASSERT_EQ(part.GetNumPentagrammi(), 1);
    const Intestazione& header = part.GetMeasures().At(1)->GetIntestazione(0);
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CViolino);
    EXPECT_EQ(header.GetTipoArmatura(), 2);
    EXPECT_EQ(header.GetMeter().ToText(), "6/8") << "each meter is that of every staff";
    EXPECT_EQ(part.GetMeasures().At(2)->GetIntestazione(0).GetChiave().GetKind(), Kind::CBasso)
        << "the clef read last is carried";
    // More headers than the part has staves are passed over, but only up to three; a fourth is a
    // fault that ends the reading.
    EXPECT_FALSE(ParseScoreText(Flute("", "KS DOM ; KS DOM ; KS DOM ; KS DOM"), "x")) << "three at most";
}

TEST_F(ScoreText, AChordNoteThatNamesAStemTurnsTheChordsStem)
{
    // A stem named by the second note wins over the one named by the chord, in both directions.
    // With `S AUT` on the note and nothing on the chord the stem goes up, while with no word at
    // all it goes down. A positive stem length means up.
    for (const auto& [chord, notes, up] : {std::tuple("S DWN", "S UP", true),
                                           {"S UP", "S DWN", false},
                                           {"S UP", "", true},
                                           {"", "", false},
                                           {"", "S AUT", true}}) {
        std::optional<ScoreContent> read =
            ParseScoreText(Flute(Format("BAC 1 N4 %s FING UP NA 1 HN 1 NA 2 %s HN 3 EAC", chord, notes)), "x");
        ASSERT_TRUE(read) << chord << notes;
        EXPECT_EQ(static_cast<const Nota&>(FirstFigure(*read)).GetStemLength() > 0, up) << chord << "|" << notes;
    }
}

TEST_F(ScoreText, AChordDiagramThatCannotBeDrawnIsLeftOutOfAScoreThatIsRead)
{
    // The three arguments are the parts of a diagram that can make it unfit; the fingers and the
    // number of strings, 6, stay the same. A fermata stands before the diagram in each text to
    // show what happens to the other signs.
    const auto diagram = [](const char* name, const char* frets, const char* barre) {
        return Format(R"(BF 1 N4 HN 2 FER UP BS TABL NSTR 6 CHNAM "%s" FRETS "%s" FINGS "003020" BARRE "%s"
                         HEAD 0 UP ES EF)",
                      name, frets, barre);
    };
    // A diagram is dropped when it has no name, when its frets do not match the 6 strings, as the
    // three characters of `x32` do not, or when `BARRE` has one character instead of two. The
    // score is read all the same and the fermata stays on the note.
    for (const auto& [text, kept] : {std::pair(diagram("C", "x32010", "00"), true),
                                     {diagram("", "x32010", "00"), false},
                                     {diagram("C", "x32", "00"), false},
                                     {diagram("C", "x32010", "0"), false}}) {
        std::optional<ScoreContent> read = ParseScoreText(Flute(text), "x");
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(FirstFigure(*read).GetSign(SignSlot::ChordDiagram) != nullptr, kept) << text;
        EXPECT_TRUE(FirstFigure(*read).GetSign(SignSlot::Fermata)) << text;
    }
}

// A diagram whose record was deleted from the chords file still draws one string, though it has no frets.
TEST_F(ScoreText, AChordDiagramCountsTheStringsItDraws)
{
    // The count after `NSTR` comes from the diagram's own number of strings, here 6 and below 1.
    // For the deleted record it cannot be counted from the frets, as these are empty.
    Nota note(Kind::NSemiminima);
    ASSERT_TRUE(note.Attach(std::make_unique<DitaCorde>("Am", 6, "xo221o", "00", 0, "772317")));
    EXPECT_THAT(WriteVDS(note), HasSubstr("\t\t\t BS \t\t\tTABL NSTR 6 CHNAM \"Am\" FRETS \"xo221o\""));
    Nota deleted(Kind::NSemiminima);
    ASSERT_TRUE(deleted.Attach(std::make_unique<DitaCorde>(ChordsFileStream::kDeletedName, 1, "", "", 0, "")));
    EXPECT_THAT(WriteVDS(deleted), HasSubstr("TABL NSTR 1 CHNAM \"ISDELETED\" FRETS \"\""));
}

// Both readers lay out each measure as they finish it, so that a score just read has its signs in place.
TEST_F(ScoreText, AMeasureJustReadHasItsFiguresLaidOut)
{
    score.Write("C5/4. D5/8 E5/2");
    ViewGuard guard;
    CurView().CurViewIndex = 7;  // a view in which nothing has been placed
    // The assertion inside leaves only the lambda when the dots are missing, so the check of the
    // other reader still runs. `format` tells in the output which of the two readers failed.
    const auto dotsLaidOut = [](const Spartito& part, const char* format) {
        const Figura& dotted = *part.GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
        const DrawObject* dots = dotted.GetSign(SignSlot::Dots);
        ASSERT_NE(dots, nullptr) << format;
        EXPECT_GT(dots->GetPos().x, dotted.GetPos().x) << format << ": the dot stands right of its head";
    };
    const ScoreContent text = ParseScoreText("BP " + PartText(CurPartitura()) + " EP", "x").value();
    dotsLaidOut(*text.parts.GetFirst(), "score text");
    const LoadedFile xml = LoadXML("x", "<SKF_Part>" + SaveXML(score.Part())).value();
    dotsLaidOut(*xml.parts.at(0).part, "XML");
}

/// A beamed group takes the staff of its first member, here the lower one, though its chord stands on the upper staff
/// with signs above it and a slur runs from there down to the lower staff. What the group draws between its staves
/// is its own: the print view's staves keep their distance, and the layout ends.
TEST_F(ScoreText, ABeamBetweenTwoStavesThatBeginsOnTheLowerLeavesThePrintViewsStavesAtTheirDistance)
{
    // The slur uses the number 4 for its measure, the one given by `BM 1,4`, and not the position
    // 1. It starts at the generic rest `BF 1`, which comes after the beam in the text, and ends at
    // member 3 of beam 9, the note on the lower staff.
    std::optional<ScoreContent> read = ParseScoreText(
        "BP BPR 2 BM 1,4 LAYER 1 BB 9 NB 2 R8 HN 2 NB 3 STFN 1 N8 S UP HN 1 NB 4 ANC NB 5 BAC N8 FING UP NA 6 HN 1 "
        "NA 7 HN 3 ARP 30 BS ARC(UP,TR) ES EAC EB BF 1 GR 3 HN 5 EF BL REVERSEFINAL EM "
        "BI 1 SLR,UP ST(4,1,1,0,0) END(4,1,9,3,0) EI EPR EP",
        "x");
    ASSERT_TRUE(read);
    // The score just read is made the current one in place of the fixture's, and the view is
    // guarded before its kind is changed. The layout is then run by hand on a page of 1000 by 700.
    // Coming back from it is part of what is tested.
    const Provide<ScoreContent> current(*read);
    const ViewGuard view;
    CurView().CurViewKind = ViewKind::Print;
    CurView().ShowPart(1);
    LayoutPage(*read, MeasurePage(*read, {1000, 700}));
    const System& system = read->parts.GetFirst()->Systems().front();
    EXPECT_EQ(system.GetSpread(0), 0);
    EXPECT_FALSE(read->range->staffBelowPaper);
}

// A paste whose file is cut off after the part still brings the part in, but does not count as done.
TEST_F(ScoreText, APartThatTheClipboardCompletedBeforeAFaultIsPastedAndThePasteFails)
{
    score.Write("C4/4 D4/2. | r/1");
    const std::string copied = SaveXML(score.Part());
    ASSERT_TRUE(files.WriteClipboard(score.Part()));
    const std::string text = ReadFile(GetClipboardPath()).value();
    // Cuts the file just before the last closing tag, so the part inside is complete and only the
    // end of the file is missing.
    ASSERT_TRUE(WriteFile(GetClipboardPath(), text.substr(0, text.rfind("</SKF_Part>"))));

    // Null means that the paste counts as failed, though the score now has two parts. The pasted
    // one stands at the front, and it is compared only from its first measure on, because what
    // comes before that need not be alike.
    EXPECT_EQ(PastePart(0), nullptr);
    ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
    const std::string pasted = SaveXML(*CurPartitura().parts.GetFirst());
    EXPECT_EQ(pasted.substr(pasted.find("<measure")), copied.substr(copied.find("<measure")));
    EXPECT_EQ(score.prompts.messages.back(), "Errors loading Clipboard");

    // The same steps with a whole clipboard file: the paste now answers with the part, and the
    // score has three.
    ASSERT_TRUE(files.WriteClipboard(score.Part()));
    EXPECT_NE(PastePart(2), nullptr);
    EXPECT_EQ(CurPartitura().parts.GetCount(), 3);
}

// A clipboard file that holds two parts pastes both, in their order.
TEST_F(ScoreText, EveryPartOfTheClipboardIsPasted)
{
    score.Write("C4/1");
    const std::string part = SaveXML(score.Part());
    // The 8 is the length of `</score>`, so the copy ends straight after that tag. Its instrument
    // name gets `Oboe` put in front, which makes the two parts of the file distinguishable.
    const std::string other =
        ReplaceAll(part.substr(0, part.find("</score>") + 8), "INSTRUMENT=\"", "INSTRUMENT=\"Oboe");
    ASSERT_TRUE(WriteFile(GetClipboardPath(), "<SKF_Part>" + other + part));
    ASSERT_NE(PastePart(0), nullptr);
    // Both parts went in at the front in the order of the file, and the original moved to the
    // third place. The names are therefore compared with that of `Part(3)`.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 3);
    EXPECT_EQ(CurPartitura().parts.GetAt(0)->GetNome(), "Oboe" + score.Part(3).GetNome());
    EXPECT_EQ(CurPartitura().parts.GetAt(1)->GetNome(), score.Part(3).GetNome());
}

// Pasting a part turns the score back to its first page.
TEST_F(ScoreText, APastedPartBringsTheScoreToItsFirstPage)
{
    // Writes forty full measures so that the score covers more than one page. The assertion after
    // `GotoMeasure` makes sure that the view really left the first page; without that the last two
    // checks would prove nothing.
    for (int position = 1; position <= 40; ++position)
        score.Write("C5/4 D5 E5/8 F5 G5/4", {.from = position});
    ASSERT_TRUE(files.WriteClipboard(score.Part()));
    score.editor.GotoMeasure(30);
    ASSERT_GT(CurPartitura().range->first, 1);

    EditCommand paste = MakeCommand(Cmd::PastePart);
    paste.Path1.part = static_cast<std::int16_t>(score.Part().GetNumero());
    ASSERT_TRUE(score.editor.DoNetSymCmd(paste));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(CurPartitura().range->page, 1);
    EXPECT_EQ(CurPartitura().range->first, 1);
}

TEST_F(ScoreText, ATempoMarkWhoseMetronomeHasNoNoteYetIsWrittenAsText)
{
    score.Write("C4/1");
    auto mark = std::make_unique<Movimento>("Allegro");
    // Calling this without a note gives the mark a metronome that is not complete. The writer then
    // leaves out the metronome with its note, dot and number, and keeps the words, so the
    // statement can be read back.
    mark->SetMetronomo();
    score.Measure(1).SetSign(MeasureSlot::TempoMark, std::move(mark));
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("\tMOV(\"Allegro\")\n"));
    const std::optional<ScoreContent> read = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts.GetFirst()->GetMeasures().At(1)->GetMovimento()->GetText(), "Allegro");
}

TEST_F(ScoreText, AChordCarriesTheDotsOfItsFirstNoteToEveryNote)
{
    score.Write("C4+E4+G4/2 r/4");
    Figura& chord = score.Figure(1, 0);
    // The chord itself is given one dot and its first note two, so that the two sources can be
    // told apart. The text has `PVAL 2`, the number of the first note, and after reading the chord
    // and all its notes have two dots.
    chord.SetDots(1);
    chord.GetMembers().GetFirst()->SetDots(2);
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr(" PVAL 2 \n\t\tEAC"));
    const std::optional<ScoreContent> read = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(read);
    const Figura& readChord = *read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
    EXPECT_EQ(readChord.GetDots(), 2);
    for (const Figura& note : readChord.GetMembers())
        EXPECT_EQ(note.GetDots(), 2);
}

TEST_F(ScoreText, AChordKeepsTheStrokesOnItsStem)
{
    score.Write("C4+E4+G4/2 C4/2");
    Figura& chord = score.Figure(1, 0);
    // The number of strokes travels in the argument `kArgSide`; the 3 comes out as `TSTEM(3)`. The
    // ornament is added as well because the reader accepts these words in a fixed order, which the
    // writer has to follow.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::StemStrokes, {{kArgSide, 3}}), chord));
    chord.Attach(std::make_unique<Abbellimento>(Kind::MSuperiore));
    const std::string text = PartText(CurPartitura());
    // Where the chord's reader takes them: after its ornament, before its articulations.
    EXPECT_THAT(text, HasSubstr("ORN(MS,UP)  TSTEM(3) "));
    const std::optional<ScoreContent> read = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(read);
    const Figura& readChord = *read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
    const auto* strokes = static_cast<const Suddivisione*>(readChord.GetSign(SignSlot::StemStrokes));
    ASSERT_NE(strokes, nullptr);
    EXPECT_EQ(strokes->GetStrokes(), 3);
    EXPECT_EQ(PartText(*read), text);
}
TEST_F(ScoreText, ADashedBarLineStaysDashed)
{
    score.Write("C4/1 | D4/1 | E4/1");
    // The second number chooses the line: 1 is dashed and 2 dotted. Only the dashed one has a
    // word. The dotted bar line is written like a plain one and comes back solid, so this detail
    // does not survive a save.
    score.Measure(1).ChangeBarra(*Barra::FromCommand(MakeCommand(Cmd::SingleBar, {{0, 1}})));
    score.Measure(2).ChangeBarra(*Barra::FromCommand(MakeCommand(Cmd::SingleBar, {{0, 2}})));
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("\tBL DASHED\nEM\nBM 2,2"));
    // The format has no word for a dotted line.
    EXPECT_THAT(text, HasSubstr("\tBL SGL\nEM\nBM 3,3"));
    EXPECT_THAT(WriteVDSMeasure(score.Part(), score.Measure(1)), HasSubstr("\nBL DASHED\nEM\n"));
    const std::optional<ScoreContent> read = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(read);
    const Barra& bar = read->parts.GetFirst()->GetMeasures().At(1)->GetBarra();
    EXPECT_EQ(std::pair(bar.GetKind(), bar.GetLineType()), std::pair(Kind::BSingola, LineStyle::Dashed));
    EXPECT_EQ(read->parts.GetFirst()->GetMeasures().At(2)->GetBarra().GetLineType(), LineStyle::Solid);
}

TEST_F(ScoreText, AKeyBeyondTheTableIsLeftOutAndTheRestReadsBack)
{
    score.Write("C4/1 | D4/1");
    // Keys are numbered from 0, so `kKeyCount` is the first number beyond the table. The line of
    // the key is left out, though its tab stays and leaves `TEM` with two; the reader does not
    // mind blanks.
    score.Measure(2).SetTipoArmatura(0, kKeyCount);
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("BM 2,2\n\tNP 0,0,0\n\tJT LOG 2.000000 \n\tCLEF TRB NRM\n\t\tTEM 4/4\n"));
    EXPECT_THAT(WriteVDSMeasure(score.Part(), score.Measure(2)), HasSubstr("\nCLEF TRB NRM\nTEM 4/4\n"));
    EXPECT_TRUE(ParseScoreText("BP " + text + " EP", "x"));

    ScoreContent change =
        ParseScoreText(
            R"(BP BPR 1 "Fl" BM 1,1 LAYER 1 BF 1 N4 HN 1 EF BF 2 KS REM EF BF 3 N4 HN 2 EF BL SGL EM EPR EP)", "x")
            .value();
    const Layer& layer = change.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    // For a change of key within a measure it is not enough to leave out the word, since a figure
    // without content would be a fault. The whole item `BF 2` is missing, and of the three figures
    // two come back.
    static_cast<ArmaturaChiave&>(*layer.GetFigures().GetAt(1)).SetTipo(kKeyCount);
    const std::string changed = PartText(change);
    EXPECT_THAT(changed, Not(HasSubstr("BF 2"))) << "the key change is left out";
    const std::optional<ScoreContent> read = ParseScoreText("BP " + changed + " EP", "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetCount(), 2);
}

TEST_F(ScoreText, EachPartOfAScoreWritesItsOwnStatement)
{
    // The music goes to the first layer and a rest to the layer with index 2, which the text calls
    // `LAYER 3`. The layer between them is empty and must not be written.
    score.Write("C4/4 D4 E4+G4/4 F4 | G4/1 | A4/1");
    score.Write("r/1", {.layer = 2});
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(3, 0)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(2, 0)));
    const Battuta& first = score.Measure(1);
    const ListaIntEst& spanners = score.Part().GetSpanners();
    IntEsteso& slur = *std::ranges::find(spanners, Kind::Legatura, &IntEsteso::GetKind);

    // The text of a part is put together from a head, its measures, its spanners and `EPR`, with
    // nothing in between. Each of these can therefore be written alone, and the checks below go
    // down through them to a single note.
    EXPECT_EQ(WriteVDS(score.Part()),
              "BPR 1\nLVL 1 REL 2 \n\"\"\n" + WriteVDS(score.Part().GetMeasures()) + WriteVDS(spanners) + "EPR\n");
    EXPECT_THAT(WriteVDS(first), testing::StartsWith("BM 1,1\n\tNP 0,0,0\n"));
    EXPECT_THAT(WriteVDS(first), HasSubstr("\tCLEF TRB NRM\n\tKS DOM\n\tTEM 4/4\n\t\tLAYER 1 SLY "));
    EXPECT_THAT(WriteVDS(first), HasSubstr("\n\t\tLAYER 3 SLY "));
    EXPECT_THAT(WriteVDS(first), testing::Not(HasSubstr("LAYER 2")));
    EXPECT_THAT(WriteVDS(first), testing::EndsWith("\tBL SGL\nEM\n"));
    // `WriteVDSText` gives the form used for the text of a single measure, without the tabs that
    // the file of a part has.
    EXPECT_THAT(WriteVDSText(first), HasSubstr("\nCLEF TRB NRM\nKS DOM\nTEM 4/4\nLAYER 1 SLY "));
    EXPECT_EQ(WriteVDS(first.GetIntestazione(0)), "\tCLEF TRB NRM\n\tKS DOM\n\tTEM 4/4\n");
    EXPECT_EQ(WriteVDSText(first.GetIntestazione(0)), "CLEF TRB NRM\nKS DOM\nTEM 4/4\n");

    const Figura& note = score.Figure(1, 0);
    EXPECT_THAT(WriteVDS(note), testing::StartsWith(" N4  HEADNOTA CLASSIC " + WriteVDSSpacing(note)));
    EXPECT_THAT(WriteVDSSpacing(note), testing::MatchesRegex(" G [0-9 ]+ GPV [0-9 ]+\n"));
    EXPECT_THAT(WriteVDS(*score.Figure(1, 2).GetMembers().GetFirst()), testing::StartsWith(" HN "))
        << "a note of a chord gives its head alone";
    EXPECT_THAT(WriteVDS(*first.GetLayers().GetFirst()), testing::StartsWith("\t\tBF 1 STFN 0 N4  HEADNOTA"));
    EXPECT_THAT(WriteVDSText(*first.GetLayers().GetFirst()), testing::StartsWith("BF 1 STFN 0  N4  HEADNOTA"));

    const MeasureKey second = score.Measure(2).Key();
    EXPECT_THAT(WriteVDSPart(spanners, second), testing::StartsWith("BI "));
    EXPECT_THAT(WriteVDSPart(spanners, second), HasSubstr("\nCRE,"));
    EXPECT_EQ(WriteVDSPart(slur, second), "") << "the slur only passes through";
    EXPECT_THAT(WriteVDSPart(slur, score.Measure(3).Key()), HasSubstr("\nSLR,"));
    EXPECT_THAT(WriteVDS(slur), testing::StartsWith("BI "));
    // Sets the second end to measure 2 while the figure at that end still stands in measure 3. An
    // address made from this would lead nowhere, so the writer gives no text at all. The last line
    // puts the end back, so the score is consistent again when it is destroyed.
    slur.SetBattEstremo(2, &score.Measure(2));
    EXPECT_EQ(WriteVDS(slur), "") << "an end that is not where the spanner holds it";
    EXPECT_EQ(WriteVDSPart(slur, first.Key()), "");
    slur.SetBattEstremo(2, &score.Measure(3));
}

TEST_F(ScoreText, EverySignWritesItsOwnTextWithinItsFigures)
{
    ScoreContent sample;
    sample.parts.AppendPart(
        std::move(LoadXML("x", ReadSample("xml_score_fuzz/every_symbol.skf")).value().parts.at(0).part));
    const std::string text = PartText(sample);
    // Starts with a bar, and each sign adds its text and another bar. Every text is thus enclosed
    // on both sides, and a search for `|NAT|` finds a sign whose whole text is this and not a part
    // of a longer one.
    std::string texts = "|";
    // Held in a `std::function` because the lambda calls itself for the members of beams and
    // chords, whose signs would otherwise be missed. Each text is also looked for in the part's
    // file, so a sign writes alone what it writes there.
    const std::function<void(const Figura&)> collect = [&](const Figura& figure) {
        for (const Indicazione& sign : figure.GetSigns()) {
            texts += WriteVDS(sign) + "|";
            EXPECT_THAT(text, HasSubstr(WriteVDS(sign))) << static_cast<int>(sign.GetKind());
        }
        for (const Figura& member : figure.GetMembers())
            collect(member);
    };
    for (const Battuta& measure : sample.parts.GetFirst()->GetMeasures()) {
        for (const Layer& layer : measure.GetLayers())
            std::ranges::for_each(layer.GetFigures(), collect);
    }
    for (const char* own : {"|SH1Q|", "|NAT|", "|TSTEM(2) |", "|MUT(VIA,UP) |", "|ORN(TRIL,3,UP,FLT,) |",
                            "|EX(\"Espressivo\",UP) |", "|TDIN(TDSFFZ,DWN) |", "|STN(3,DWN)\n|", "|BRG,UP\n|",
                            "|PUN,UP\n|", "| BS  ARC(DWN,TR)  BRG,UP\n PUN,UP\n BWUP,UP\n", "|BR|"})
        EXPECT_THAT(texts, HasSubstr(own));
}

TEST_F(ScoreText, ABowingSignKeepsItsSideAndWhetherItShowsItsWord)
{
    score.Write("G4/1 | A4/1");
    // The first note gets only a bow mark and the second first the word and then a mark. Both
    // commands end in one sign: `TR` or `FL` tells whether the word is shown, and the word and the
    // mark keep their own sides, as in `ARC(DWN,TR)` with `BWDN,UP`.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::UpBow, {{kArgSide, 1}}), score.Note(1, 0)));
    for (const auto& [command, side] : {std::pair(Cmd::Arco, 0), std::pair(Cmd::DownBow, 1)})
        ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, side}}), score.Note(2, 0)));
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr("ARC(UP,FL)  BWUP,UP"));
    EXPECT_THAT(text, HasSubstr("ARC(DWN,TR)  BWDN,UP"));

    const ScoreContent read = Reloaded();
    EXPECT_EQ(PartText(read), text);
    const auto bowingOf = [&](int measure) {
        const Figura& note = *read.parts.GetFirst()->GetMeasures().At(measure)->GetLayer(0).GetFigures().GetFirst();
        // The slot can hold other signs too, a timpani sign for one, so the cast is checked. Null
        // means either no sign or one of another kind, and is ruled out before each use.
        return dynamic_cast<const Arco*>(note.GetSign(SignSlot::Instrument));
    };
    ASSERT_NE(bowingOf(1), nullptr);
    EXPECT_FALSE(bowingOf(1)->IsArcoShown());
    EXPECT_TRUE(bowingOf(1)->IsAbove());
    ASSERT_NE(bowingOf(2), nullptr);
    EXPECT_TRUE(bowingOf(2)->IsArcoShown());

    // The XML score has no word for a bowing sign without its mark: its bow signs make one.
    const std::string xml = SaveXML(*read.parts.GetFirst());
    // The first note has the marker of its bow alone, since its word is not shown; the second has
    // one for each. Read back from XML, the single marker still yields a sign whose word is
    // hidden.
    EXPECT_THAT(xml, HasSubstr(R"( ><marker TYPE="BOWUP" UPDOWN="UP" /></note>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<marker TYPE="ARCO" UPDOWN="DOWN" /><marker TYPE="BOWDOWN" UPDOWN="UP" />)"));
    ScoreContent again;
    again.parts.AppendPart(std::move(LoadXML("x", "<SKF_Part>" + xml).value().parts.at(0).part));
    for (const char* bowing : {"ARC(UP,FL)  BWUP,UP", "ARC(DWN,TR)  BWDN,UP"})
        EXPECT_THAT(PartText(again), HasSubstr(bowing));
}

TEST_F(ScoreText, ATimpaniSignKeepsItsWordsItsSideAndItsArrow)
{
    score.Write("r/4 r/4 r/4 r/4");
    struct Case {
        int figure;
        std::string words;
        SelectionType given;
        int arrow;
    };
    // A command given at once puts the sign above the rest, one given by a click below it.
    const Case cases[] = {{0, "Sol-Do", SelectionType::Immediate, 1},
                          {1, "La \"Mi\"", SelectionType::Symbol, 0},
                          {2, " ", SelectionType::Immediate, 7}};
    for (const Case& sign : cases) {
        EditCommand command = MakeCommand(Cmd::Timpani, {{kArgValue, sign.arrow}}, sign.words);
        command.SelectionType = sign.given;
        ASSERT_TRUE(score.Apply(command, score.Figure(1, sign.figure)));
    }
    const std::string text = PartText(CurPartitura());
    EXPECT_THAT(text, HasSubstr(" BS CAMBIOREGISTRO \"Sol-Do\",UP,1 ES "));
    EXPECT_THAT(text, HasSubstr(" BS CAMBIOREGISTRO \"La 'Mi'\",DWN,0 ES "));
    // A copied measure takes them along.
    EXPECT_THAT(WriteVDSMeasure(score.Part(), score.Measure(1)), HasSubstr("CAMBIOREGISTRO \" \",UP,7"));

    const ScoreContent read = Reloaded();
    EXPECT_EQ(PartText(read), text);
    const Layer& layer = read.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    std::vector<std::string> signs;
    for (const Figura& rest : layer.GetFigures()) {
        const auto* timpano = dynamic_cast<const Timpano*>(rest.GetSign(SignSlot::Instrument));
        // The flags are printed as 1 and 0, and any arrow other than 0 counts as one. For the
        // words that are a single blank this gives `"  1 1"` with two blanks at the start. The
        // fourth rest has no sign and gives `none`.
        signs.push_back(timpano ? Format("%s %d %d", timpano->GetText(), timpano->IsAbove(), timpano->HasArrow())
                                : std::string("none"));
    }
    EXPECT_THAT(signs, ElementsAre("Sol-Do 1 1", "La 'Mi' 0 0", "  1 1", "none"));

    // The older form of the word, with nothing after it, still makes no sign.
    const std::string older = ReplaceAll(kFlute, "HN 4 EF", "HN 4 BS CAMBIOREGISTRO ES EF");
    const ScoreContent olderRead = ParseScoreText("BP " + older + " EP", "x").value();
    EXPECT_EQ(olderRead.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst()->GetSign(
                  SignSlot::Instrument),
              nullptr);
}

TEST_F(ScoreText, APrintJustificationStaysWithItsMeasure)
{
    // The reader carries the print view's justification on to the measures that say nothing of it, in the part and
    // in the parts after it.
    score.AddPart();
    score.AddPart();
    score.Write("C4/1 | D4/1 | E4/1");
    const Justification linear{JustificationType::Linear, 3.5};
    const Justification logarithmic{JustificationType::Logarithmic, 1.5};
    // Part 1 gets the two values in its measure 2, part 2 in its measure 3, and part 3 gets none.
    // A value that ran on would show in measure 3 of the first part, at the start of the second or
    // in the third.
    for (const int place : {1, 2}) {
        score.Measure(place + 1, place).justification[LayoutSlot::PrintMain] = linear;
        score.Measure(place + 1, place).justification[LayoutSlot::PrintPart] = logarithmic;
    }
    const ScoreContent read = Reloaded();
    std::vector<std::string> justified;
    for (const Spartito& part : read.parts) {
        for (const Battuta& measure : part.GetMeasures()) {
            const Justification& main = measure.justification[LayoutSlot::PrintMain];
            const Justification& inPart = measure.justification[LayoutSlot::PrintPart];
            // Measures with both slots unset are passed over, so the list holds just those that
            // carry something. In the expected entries 1 stands for linear and 0 for logarithmic,
            // each followed by its value.
            if (main.type != JustificationType::NotSet || inPart.type != JustificationType::NotSet)
                justified.push_back(Format("%d/%d: %d %g %d %g", part.GetNumero(), measure.Position(),
                                           static_cast<int>(main.type), main.value, static_cast<int>(inPart.type),
                                           inPart.value));
        }
    }
    EXPECT_THAT(justified, ElementsAre("1/2: 1 3.5 0 1.5", "2/3: 1 3.5 0 1.5"));
}

TEST_F(ScoreText, AStringLosesItsFirstAndLastCharacter)
{
    // The string is changed in place. The last character goes whatever it is, so a string left
    // open at the end of a line loses its line break instead of a quotation mark. A single
    // character gives an empty string, and an empty one stays empty.
    for (const auto& [token, text] : {std::pair<std::string, std::string>{"\"Flute\"", "Flute"},
                                      {"\"open\n", "open"},
                                      {"\"\"", ""},
                                      {"\"", ""},
                                      {"", ""}}) {
        std::string stripped = token;
        vds::StripQuotes(stripped);
        EXPECT_EQ(stripped, text) << token;
    }
}

TEST_F(ScoreText, OnlyASymbolicScoreSetsTheScoresMarker)
{
    // Three texts that all read without a fault: one with a part, an empty one and one with only
    // an audio section. Just the first sets the marker to 1, so the marker tells whether the file
    // really had a score in it.
    for (const auto& [text, marker] : {std::pair<std::string, int>{"BP BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR EP", 1},
                                       {"", 0},
                                       {"BEGINPARTITURAAUDIO ENDPARTITURAAUDIO", 0}}) {
        const std::optional<ScoreContent> read = ParseScoreText(text, "x");
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->marker, marker) << text;
    }
}

TEST_F(ScoreText, ASpaceStandsOnStepEightAndABeamsAnchorOnlyInTheSecondLayer)
{
    const std::optional<ScoreContent> read = ParseScoreText(
        R"(BP BPR 1 BM 1,1 LAYER 1 BF 1 SX(40) EF BB 2 NB 1 N8 HN 2 NB 2 ANC NB 3 N8 HN 2 EB
           LAYER 2 BB 1 NB 1 N8 HN 2 NB 2 ANC NB 3 N8 HN 2 EB BL SGL EM EPR EP)",
        "x");
    ASSERT_TRUE(read);
    Battuta& measure = *read->parts.GetFirst()->GetMeasures().At(1);
    // The beam is the last figure of each layer, and the anchor is its second member, at index 1.
    // The same beam stands in both layers, so the different steps, 0 and 8, can come only from the
    // layer.
    const auto anchorStep = [&](int layer) {
        const Figura& group = *measure.GetLayer(layer).GetFigures().GetLast();
        return static_cast<const GruppoNote&>(group).GetMembers().GetAt(1)->GetStaffStep();
    };
    EXPECT_EQ(measure.GetLayer(0).GetFigures().GetFirst()->GetStaffStep(), 8);
    EXPECT_EQ(anchorStep(0), 0);
    EXPECT_EQ(anchorStep(1), 8);
}

TEST_F(ScoreText, AParserAnswersForEitherFormOfItsInputAndFlagsAFault)
{
    score.Write("C4/1");
    // Two kinds of text go through one parser: a whole score beginning with `BP`, and the text of
    // single measures beginning with a name and a part number. The answer is 0 when all was read
    // and 1 after a fault, and the flag has to agree with it.
    const std::pair<std::string, int> cases[] = {
        {"BP BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR EP", 0},
        {"", 0},
        {"BP EP", 1},
        {"\"any\",1 BM 1,1 LAYER 1 BF 1 NW HN 3 EF BL SGL EM", 0},
        {"\"any\",1 BM 1,1 LAYER 1 BL SGL", 1},
    };
    for (const auto& [text, answer] : cases) {
        vds::ScoreParser parser(text, "song.vds");
        parser.PrepareScoreParse(CurPartitura());
        EXPECT_EQ(parser.Parse(), answer) << text;
        EXPECT_EQ(parser.LoadErrorFlag(), answer) << text;
    }
    // One measure was written at the start and one came from the correct measure text. The faulty
    // one after it added nothing, and the scores that were read whole did not touch the current
    // part either.
    EXPECT_EQ(score.Part(1).GetNumBattute(), 2) << "the copy went in";

    score.prompts.messages.clear();
    vds::ScoreParser parser("", "song.vds");
    parser.PrepareScoreParse(CurPartitura());
    // Reports a fault by hand to show where its pieces go: the message, the line and the file make
    // up the class line, and the word last read becomes the method. The flag stays set until the
    // parser is prepared for another text.
    parser.SyntaxError({"syntax error", 3, "1.song.vds", "BM"});
    EXPECT_EQ(parser.LoadErrorFlag(), 1);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(AllOf(HasSubstr("Classe : syntax error alla linea 3 nel file 1.song.vds"),
                                  HasSubstr("Metodo : BM"))));
    parser.PrepareScoreParse(CurPartitura());
    EXPECT_EQ(parser.LoadErrorFlag(), 0);
}

TEST_F(ScoreText, PendingMarksGoToTheFigureThatTakesThemAndClearedOnesToNone)
{
    vds::PendingMarks marks;
    // Two texts are put for the same place before any figure takes them. The later one replaces
    // the earlier, side included, so the note ends with `second` below it.
    marks.Put(std::make_unique<FigureText>(Kind::Annotazione, "first"), true);
    marks.Put(std::make_unique<FigureText>(Kind::Annotazione, "second"), false);
    marks.PutArticulation(Kind::Staccato, true);
    marks.PutDots(1);
    Nota note(Kind::NSemiminima);
    marks.AttachPendingMarks(note);
    const auto* annotation = dynamic_cast<const FigureText*>(note.FindSign(Kind::Annotazione));
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(std::pair(annotation->GetText(), annotation->IsAbove()), std::pair(std::string("second"), false));
    EXPECT_EQ(note.GetDots(), 1);
    EXPECT_NE(note.GetEspressComposta().FindEspressione(Kind::Staccato), nullptr);

    // Marks that were cleared must not reach the next figure, as might happen to a mark left over
    // from an item that was given up. The second note therefore has no sign at all.
    marks.Put(std::make_unique<Corona>(FermataType::Medium), true);
    marks.ClearPendingMarks();
    Nota other(Kind::NSemiminima);
    marks.AttachPendingMarks(other);
    EXPECT_TRUE(other.GetSigns().IsEmpty());
}

TEST_F(ScoreText, AnOrnamentKeepsTheAccidentalsThatTheFileGivesIt)
{
    const auto kind = [](const Alterazione* accidental) { return accidental ? accidental->GetKind() : Kind::None; };
    // The last two places of an ornament are its upper and its lower accidental. In
    // `ORN(TRIL,3,UP,,SH)` the upper is empty and the lower a sharp. The word `NATURALUP` is
    // accepted in the third text but gives no accidental.
    for (const auto& [ornament, upper, lower] : {std::tuple("ORN(TRIL,3,UP,,SH)", Kind::None, Kind::Diesis),
                                                 {"ORN(MOR,UP,SH,FLT)", Kind::Diesis, Kind::Bemolle},
                                                 {"ORN(T,DWN,NAT1Q,NATURALUP)", Kind::Bequadro1Q, Kind::None}}) {
        const std::optional<ScoreContent> read =
            ParseScoreText(Format("BP BPR 1 BM 1,1 LAYER 1 BF 1 N4 HN 2 %s EF BL SGL EM EPR EP", ornament), "x");
        ASSERT_TRUE(read) << ornament;
        const auto& sign = static_cast<const Abbellimento&>(
            *read->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst()->GetSign(
                SignSlot::Ornament));
        EXPECT_EQ(std::pair(kind(sign.GetAlterazione(true)), kind(sign.GetAlterazione(false))), std::pair(upper, lower))
            << ornament;
    }
}

TEST_F(ScoreText, TheGrammarRefusesWhatAStatementLacks)
{
    // Each refused text lacks one thing that the grammar demands: a second note in a chord, its
    // `FING`, the head of a note, a second member in a beam, the `HN` of a note or rest, `G`
    // before `GPV`, `SLY` before `SLYPV`, a layer, a bar line, a part, or the second image
    // section. The accepted texts after them keep the list from passing with a reader that refuses
    // everything.
    const std::pair<std::string, bool> cases[] = {
        {Flute("BAC 1 N4 FING UP NA 1 HN 1 EAC"), false},
        {Flute("BAC 1 N4 NA 1 HN 1 NA 2 HN 3 EAC"), false},
        {Flute("BAC 1 N4 FING UP NA 1 HN 1 NA 2 EAC"), false},
        {Flute("BB 1 NB 1 N8 HN 2 EB"), false},
        {Flute("BF 1 N4 EF"), false},
        {Flute("BF 1 R4 EF"), false},
        {Flute("BF 1 N4 GPV 1 2 3 4 HN 2 EF"), false},
        {"BP BPR 1 BM 1,1 LAYER 1 SLYPV 1 2 BL SGL EM EPR EP", false},
        {"BP BPR 1 BM 1,1 BL SGL EM EPR EP", false},
        {"BP BPR 1 BM 1,1 LAYER 1 EM EPR EP", false},
        {"BP EP", false},
        {R"(BEGINPARTITURAIMAGE BEGINIMAGEPARTITURA IMAGE "p1.png" STARTMEASURE 1 ENDMEASURE 4 ENDIMAGEPARTITURA
            ENDPARTITURAIMAGE)",
         false},
        {"", true},
        {"BEGINPARTITURAAUDIO ENDPARTITURAAUDIO", true},
        {"BP BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR EP", true},
        {Flute("BAC 1 N4 FING UP NA 1 HN 1 NA 2 HN 3 EAC BB 2 NB 1 N8 HN 2 NB 2 N8 HN 3 EB"), true},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(ParseScoreText(text, "x").has_value(), accepted) << text;
}

TEST_F(ScoreText, HeadersReadTheirKeysMetersAndTempoMarks)
{
    struct Case {
        const char* header;
        int key;
        std::string meter;
    };
    // Keys become numbers: `DOM` 0, `SIdm` 17, `SIbm` 27. `3@2/8` gives a meter with a sum above,
    // and the words `C` and `CB` give signs, shown as `c` and `C`. The comparison takes the shown
    // form where there is one and the numbers otherwise.
    for (const auto& [header, key, meter] : {Case{"KS SIbm TEM 3@2/8", 27, Format("3%s2/8", Meter::kPlus)},
                                             Case{"KS SIdm TEM C", 17, "c"}, Case{"KS DOM TEM CB", 0, "C"}}) {
        std::optional<ScoreContent> read = ParseScoreText(Flute("BF 1 N4 HN 2 EF", header), "x");
        ASSERT_TRUE(read) << header;
        const Intestazione& staff = FirstMeasure(*read).GetIntestazione(0);
        EXPECT_EQ(staff.GetTipoArmatura(), key) << header;
        EXPECT_EQ(staff.GetMeter().shown.empty() ? staff.GetMeter().ToText() : staff.GetMeter().shown, meter) << header;
    }
    std::optional<ScoreContent> read =
        ParseScoreText(R"(BP BPR 1 BM 1,1 MOV("Largo",N128,FL,120) LAYER 1 BL SGL EM EPR EP)", "x");
    ASSERT_TRUE(read);
    const Movimento* mark = FirstMeasure(*read).GetMovimento();
    ASSERT_NE(mark, nullptr);
    // The metronome is checked for being there before its parts are read. `N128` gives the beat,
    // `FL` says that it has no dot, and 120 is the number.
    ASSERT_TRUE(mark->GetMetronomo());
    EXPECT_EQ(mark->GetMetronomo()->GetBeat(), Kind::NFusa);
    EXPECT_FALSE(mark->GetMetronomo()->IsDotted());
    EXPECT_EQ(mark->GetMetronomo()->GetNumero(), 120);
}

TEST_F(ScoreText, ASpannerLineTakesThePlaceOfTheOneOfItsNumber)
{
    // Both spanners have the number 3. The later hairpin takes the place of the slur, so one
    // spanner is left. The next free number must be at least 4, or a spanner added later would in
    // turn push this one out.
    const std::optional<ScoreContent> read = ParseScoreText(
        R"(BP BPR 1 BM 1,1 LAYER 1 BF 1 N4 HN 2 EF BF 2 N4 HN 3 EF BF 3 N4 HN 4 EF BL SGL EM
           BI 3 SLR,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI BI 3 CRE,DWN ST(1,1,2,0,0) END(1,1,3,0,0) EI EPR EP)",
        "x");
    ASSERT_TRUE(read);
    const Spartito& part = *read->parts.GetFirst();
    EXPECT_EQ(part.GetSpanners().GetCount(), 1);
    ASSERT_NE(part.FindEsteso(3), nullptr);
    EXPECT_EQ(part.FindEsteso(3)->GetKind(), Kind::Forcella);
    EXPECT_GE(part.GetEstNextNum(), 4);
}

TEST_F(ScoreText, AFingeringKeepsTheLowByteOfItsNumber)
{
    // Only the lowest eight bits of the number are kept: 3 and 12 stay as they are, and 300
    // becomes 300 - 256 = 44. The reading succeeds in each case.
    for (const auto& [number, finger] : {std::pair(3, 3), {12, 12}, {300, 44}}) {
        std::optional<ScoreContent> read = ParseScoreText(Flute(Format("BF 1 N4 HN 2 FIN(%d,UP) EF", number)), "x");
        ASSERT_TRUE(read) << number;
        const auto* fingering = static_cast<const Diteggiato*>(FirstFigure(*read).GetSign(SignSlot::Fingering));
        ASSERT_NE(fingering, nullptr) << number;
        EXPECT_EQ(fingering->GetFinger(), finger) << number;
        EXPECT_TRUE(fingering->IsAbove()) << number;
    }
}

TEST_F(ScoreText, AFileReadsTheSameWhateverWasReadBeforeIt)
{
    const std::string plain = "BP BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR EP";
    // Gives the two things that the reader hands on from one measure to the next, clef and print
    // justification. Both are read from a text that names neither, so they show what the reader
    // starts with.
    const auto firstMeasure = [](const std::string& text) {
        std::optional<ScoreContent> read = ParseScoreText(text, "x");
        EXPECT_TRUE(read) << text;
        const Battuta& measure = *read->parts.GetFirst()->GetMeasures().At(1);
        return std::pair(measure.GetIntestazione(0).GetChiave().GetKind(),
                         measure.justification[LayoutSlot::PrintMain].type);
    };
    const auto before = firstMeasure(plain);
    EXPECT_EQ(before, std::pair(Kind::CViolino, JustificationType::NotSet));
    // This text sets a bass clef and a linear justification and is read only for its
    // after-effects. The plain text read next must give the same pair as before, so nothing is
    // handed on from one file to another.
    firstMeasure("BP BPR 1 BM 1,1 PRNG JT LIN 2 CLEF BAS SML LAYER 1 BL SGL EM EPR EP");
    EXPECT_EQ(firstMeasure(plain), before);
}

TEST_F(ScoreText, ANoteBlockIsReportedAtTheLevelWhereItsAddressLeadsNowhere)
{
    const auto level = [](const char* className, const char* method) {
        return AllOf(HasSubstr("Classe : " + std::string(className)), HasSubstr("Metodo : " + std::string(method)));
    };
    // The three class names differ only in the blanks round the colon, and each belongs to one
    // level of the address. The expected texts have to keep these blanks exactly, since they are
    // compared letter for letter.
    const auto first = level("lvelta :indirizzo", "Puntatore di figura di primo livello non corretto");
    const auto second = level("lvelta: indirizzo", "Puntatore di figura di secondo livello non corretto");
    const auto third = level("lvelta:indirizzo", "Puntatore di figura di terzo livello non corretto");
    const auto note = [](const char* address) {
        return Format(R"(BEGINNOTE POSIZIONE (1, %s) "n" ENDNOTE )", address);
    };
    const std::string part = R"(BP BPR 1 BM 1,1 LAYER 1 BF 1 N4 HN 2 EF
        BB 2 NB 1 BAC N8 FING UP NA 1 HN 1 NA 2 HN 3 EAC NB 2 N8 HN 2 EB BL SGL EM EPR )";
    CurView().CurPartView = 0;
    // The first number is the part, then come measure, layer, figure, member and note. The first
    // two addresses are good and bring no message. Then measure 9 is missing, figure 5, member 2
    // of a plain note, member 3 of a beam of two, and note 3 of a chord of two: five reports, at
    // the levels of measure, figure, member, member and note.
    EXPECT_TRUE(ParseScoreText(part + note("1,1,1,0,0") + note("1,1,2,1,2") + note("9,1,1,0,0") + note("1,1,5,0,0") +
                                   note("1,1,1,2,0") + note("1,1,2,3,0") + note("1,1,2,1,3") + "EP",
                               "x"));
    EXPECT_THAT(score.prompts.messages, ElementsAre(level("lvelta :indirizzo", "Puntatore di battuta non corretto"),
                                                    first, second, second, third));

    // Nor does a spanner find a figure there, though the reader has numbered the chord of the beam 3 since.
    const std::optional<ScoreContent> read =
        ParseScoreText(ReplaceAll(part, "EPR",
                                  "BI 1 SLR,UP ST(1,1,1,0,0) END(1,1,2,3,0) EI "
                                  "BI 2 SLR,UP ST(1,1,1,0,0) END(1,1,2,1,0) EI EPR") +
                           "EP",
                       "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts.GetFirst()->FindEsteso(1), nullptr);
    EXPECT_NE(read->parts.GetFirst()->FindEsteso(2), nullptr);

    // The image section's notes have no part to look in when the file has no symbolic score.
    score.prompts.messages.clear();
    EXPECT_TRUE(ParseScoreText(R"(BEGINPARTITURAIMAGE BEGINIMAGEPARTITURA IMAGE "p1.png" STARTMEASURE 1 ENDMEASURE 4
        ENDIMAGEPARTITURA BEGINIMAGESPAR IMAGE "q1.png" STARTMEASURE 1 ENDMEASURE 4 ENDIMAGESPAR )" +
                                   note("1,1,1,0,0") + "ENDPARTITURAIMAGE",
                               "x"));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(AllOf(HasSubstr("Area load & save"),
                                  level("lvelta :indirizzo", "Puntatore di spartito non corretto"))));
}

TEST_F(ScoreText, APartAndItsMeasuresTakeTheNumbersThatTheFileGives)
{
    // From 1 to 3 staves are possible; 0, 4 and -2 all give one staff instead of a fault. The
    // measures have to agree with the part, so both are checked.
    for (const auto& [staves, read] : {std::pair(0, 1), {3, 3}, {4, 1}, {-2, 1}}) {
        const std::optional<ScoreContent> score =
            ParseScoreText(Format("BP BPR %d BM 1,1 LAYER 1 BL SGL EM EPR EP", staves), "x");
        ASSERT_TRUE(score) << staves;
        EXPECT_EQ(score->parts.GetFirst()->GetNumPentagrammi(), read) << staves;
        EXPECT_EQ(score->parts.GetFirst()->GetMeasures().At(1)->GetNumPentagrammi(), read) << staves;
    }
    const std::optional<ScoreContent> read = ParseScoreText(
        R"(BP BPR 1 BM 1,4 LET "Bx" LAYER 1 BF 7 N4 HN 2 EF BL SGL EM BM 2,9 LAYER 1 BL SGL EM EPR EP)", "x");
    ASSERT_TRUE(read);
    const Spartito& part = *read->parts.GetFirst();
    // The numbers of the file are kept and new ones start after the highest: 10 after `BM 2,9`,
    // and 8 in the layer that holds `BF 7`. The label takes only the first letter of `"Bx"` and
    // names its measure by the number 4, not by its position.
    EXPECT_EQ(part.GetBattuteNextNum(), 10);
    EXPECT_EQ(part.GetMeasures().At(1)->GetLayerNextNum(0), 8);
    const std::vector<Label> labels = read->GetLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(std::pair(labels[0].letter, labels[0].measure), std::pair('B', 4));
}

TEST_F(ScoreText, AMeasureIsWrittenToTheBlankAsTheFormatLaysItOut)
{
    score.Write("C4+E4/4 r/4 C5/8 D5/8 E5/4");
    // Three of the four justifications are set and the one for the full score in the print view is
    // left alone. It has to be written nevertheless, as `LOG 0.000000`, because the other print
    // value is the second on its line.
    score.Measure(1).justification[LayoutSlot::Main] = {JustificationType::Linear, 3.5};
    score.Measure(1).justification[LayoutSlot::Part] = {JustificationType::Logarithmic, 1.5};
    score.Measure(1).justification[LayoutSlot::PrintPart] = {JustificationType::Linear, 2.5};
    const std::string chord = "\t\tBAC 1\n\t\t\t N4 HEADNOTA CLASSIC  G 2200 6000 0 0 GPV 6000 6000 0 0\n"
                              " S UP  FING UP  NA 1 STFN 0  HN -2   NA 2 STFN 0  HN 0   \n\t\tEAC\n";
    const std::string rest = " R4  G 2200 6000 0 0 GPV 6000 6000 0 0\n HN 1  EF\n";
    const std::string beam =
        "\t\tBB 7 \n"
        "\t\t\tNB 4 STFN 0  N8  HEADNOTA CLASSIC  G 1500 3000 0 0 GPV 3000 3000 0 0\n S DWN  HN 5  \n"
        "\t\t\tNB 5 STFN 0  N8  HEADNOTA CLASSIC  G 1500 3000 0 0 GPV 3000 3000 0 0\n S DWN  HN 6  \n"
        "\t\tEB\n";
    const std::string note = " N4  HEADNOTA CLASSIC  G 2200 6000 0 0 GPV 6000 6000 0 0\n S DWN  HN 7   EF\n";
    EXPECT_EQ(WriteVDS(score.Measure(1)), "BM 1,1\n\tNP 0,0,0\n\tJT LIN 3.500000  LOG 1.500000 \n"
                                          " PRNG \tJT LOG 0.000000  LIN 2.500000 \n"
                                          "\tCLEF TRB NRM\n\tKS DOM\n\tTEM 4/4\n\t\tLAYER 1 SLY 200 0 0 0\n" +
                                              chord + "\t\tBF 3 STFN 0" + rest + beam + "\t\tBF 6 STFN 0" + note +
                                              "\tBL FNL\nEM\n");
    // The text of a single measure differs from the part's file in more than its tabs: it begins
    // with the name and number of the part and has only the first of the justifications, without
    // the line for the print view. Chords and beams are written the same in both, so the strings
    // above serve for either.
    EXPECT_EQ(WriteVDSMeasure(score.Part(), score.Measure(1)),
              "\"\",1\nBM 1,1\nNP 0,0,0\n\tJT LIN 3.500000\nCLEF TRB NRM\nKS DOM\nTEM 4/4\nLAYER 1 SLY 200 0 0 0\n" +
                  chord + "BF 3 STFN 0 " + rest + beam + "BF 6 STFN 0 " + note + "BL FNL\nEM\n");
}

// Another program may number two figures alike, or a figure as a member of a beam before it is numbered.
TEST_F(ScoreText, ASpannerEndsOnTheFirstOfTheFiguresThatAFileNumbersAlike)
{
    struct Case {
        const char* items;
        const char* end;
        int step;
    };
    // In the first case two figures have the number 2, and the first, at step 2, is taken. In the
    // second both members are number 1, and step 4 is taken. In the third the address names no
    // member, so it must find the figure `BF 1` at step 1 and pass over the member of that number
    // in the beam before it.
    for (const auto& [items, end, step] : {Case{"BF 2 N4 HN 2 EF BF 2 N4 HN 3 EF BF 1 N4 HN 1 EF", "1,1,2,0,0", 2},
                                           Case{"BB 3 NB 1 N8 HN 4 NB 1 N8 HN 5 EB BF 1 N4 HN 1 EF", "1,1,3,1,0", 4},
                                           Case{"BB 3 NB 1 N8 HN 4 NB 2 N8 HN 5 EB BF 1 N4 HN 1 EF", "1,1,1,0,0", 1}}) {
        const std::optional<ScoreContent> read = ParseScoreText(
            Format("BP BPR 1 BM 1,1 LAYER 1 %s BF 9 N4 HN 9 EF BL SGL EM BI 1 SLR,UP ST(%s) END(1,1,9,0,0) EI EPR EP",
                   items, end),
            "x");
        ASSERT_TRUE(read) << items;
        const IntEsteso* slur = read->parts.GetFirst()->FindEsteso(1);
        ASSERT_NE(slur, nullptr) << items;
        EXPECT_EQ(slur->GetStartFigure()->GetStaffStep(), step) << items;
    }
}

TEST_F(ScoreText, TwoMembersThatAFileNumbersAlikeKeepTheirSpannersApartWhenSaved)
{
    for (const auto& [items, spanner] : {std::pair("BB 3 NB 1 N8 HN 4 NB 1 N8 HN 5 EB", Cmd::Slur),
                                         std::pair("BAC 3 N4 FING UP NA 1 HN 4 NA 1 HN 5 EAC", Cmd::Tie)}) {
        CurPartitura() =
            ParseScoreText(Format("BP BPR 1 BM 1,1 LAYER 1 BF 9 N4 HN 5 EF %s BL SGL EM EPR EP", items), "x").value();
        Layer& layer = score.Measure(1).GetLayer(0);
        // The second of the two members numbered alike is the end of the spanner. Were both saved
        // under one number, the reader would take the first of them, at step 4; step 5 after the
        // reload shows that the save kept them apart.
        Figura& second = *layer.GetFigures().GetLast()->GetMembers().GetLast();
        ASSERT_TRUE(score.Join(spanner, *layer.GetFigures().GetFirst(), second)) << items;
        ASSERT_EQ(score.Part().GetSpanners().begin()->GetEndFigure(), &second) << items;
        const ScoreContent read = Reloaded();
        EXPECT_EQ(read.parts.GetFirst()->GetSpanners().begin()->GetEndFigure()->GetStaffStep(), 5) << items;
    }
}

// Another program may count measures and figures from 0, or number two measures alike.
TEST_F(ScoreText, AFileThatNumbersItsMeasuresOtherwiseKeepsItsSpanners)
{
    // Each measure has two figures, numbered 0 and 1, the second one step above the first. The
    // step found thus tells both the measure and the figure that the address led to.
    const auto measure = [](int number, int step) {
        return Format("BM 1,%d LAYER 1 BF 0 N4 HN %d EF BF 1 N4 HN %d EF BL SGL EM ", number, step, step + 1);
    };
    struct Case {
        std::string measures;
        const char* slur;
        std::pair<int, int> steps;
    };
    // First case: measure 0, figure 0 is step 1, and measure 1, figure 1 is 5 + 1 = 6. In the
    // second, two measures are numbered 1 and the first is taken, giving step 2. The third shows
    // that numbers far outside the usual range, -3 and 70000, still lead to their measures.
    for (const auto& [measures, slur, steps] :
         {Case{measure(0, 1) + measure(1, 5), "ST(0,1,0,0,0) END(1,1,1,0,0)", {1, 6}},
          Case{measure(1, 1) + measure(1, 5) + measure(2, 7), "ST(1,1,1,0,0) END(2,1,0,0,0)", {2, 7}},
          Case{measure(-3, 1) + measure(70000, 5), "ST(-3,1,1,0,0) END(70000,1,0,0,0)", {2, 5}}}) {
        score.prompts.messages.clear();
        const std::optional<ScoreContent> read =
            ParseScoreText(Format("BP BPR 1 %s BI 1 SLR,UP %s EI EPR EP", measures, slur), "x");
        ASSERT_TRUE(read) << measures;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << measures;
        const IntEsteso* found = read->parts.GetFirst()->FindEsteso(1);
        ASSERT_NE(found, nullptr) << measures;
        EXPECT_EQ(std::pair(found->GetStartFigure()->GetStaffStep(), found->GetEndFigure()->GetStaffStep()), steps)
            << measures;
    }
    // A measure that the file does not number so is not found, whatever number the part gave it.
    EXPECT_TRUE(ParseScoreText(
        "BP BPR 1 " + measure(0, 1) + measure(1, 5) + R"(EPR BEGINNOTE POSIZIONE (1, 2,1,0,0,0) "n" ENDNOTE EP)", "x"));
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("Puntatore di battuta non corretto")));
}

/// Each part: its name, the lines of its staves, the kinds of the brackets that reach it, and for each measure the
/// layers that hold music with the staff step of their first figure.
std::vector<std::string> Shape(const TestScore& score)
{
    std::vector<std::string> shape;
    for (int place = 1; place <= CurPartitura().parts.GetCount(); ++place) {
        const Spartito& part = score.Part(place);
        std::string text = part.GetNome() + " lines";
        for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff)
            text += Format(" %d", part.GetStaff(staff).GetLines());
        for (const Parentesi& bracket : CurPartitura().brackets) {
            // A bracket is named once for a part even when both its ends are that part, as with
            // the brace of a part with several staves. Brackets that only pass over a part between
            // their ends are not listed.
            if (bracket.upper == &part || bracket.lower == &part)
                text += Format(" bracket %d", ToInt(bracket.GetKind()));
        }
        for (const Battuta& measure : part.GetMeasures()) {
            text += " |";
            // Only layers with music are listed, by index and first step, so `0:0 4:5` means the
            // layers 0 and 4. An empty measure leaves just its bar.
            for (const Layer& layer : measure.GetLayers()) {
                if (!layer.IsEmpty())
                    text += Format(" %d:%d", layer.GetIndex(), layer.GetFigures().GetFirst()->GetStaffStep());
            }
        }
        shape.push_back(text);
    }
    return shape;
}

void WriteThreeParts(TestScore& score)
{
    // Three parts of two measures with different steps, so each can be recognised after it has
    // moved: A begins at 5, B at 0 and C at 2. The first part is the one that the test score
    // already has and only gets a name.
    score.Part().SetNome("A");
    score.Write("C5/1 | D5/1");
    score.AddPart(1, "B");
    score.Write("E4/1 | F4/1", {.place = 2});
    score.AddPart(1, "C");
    score.Write("G4/1 | A4/1", {.place = 3});
}

// The joined part comes last, its staves in the order given with their own lines; the parts go with their brackets.
TEST_F(ScoreText, JoinedPartsBecomeTheStavesOfANewLastPartAndDisjoinedStavesPartsAgain)
{
    WriteThreeParts(score);
    score.Part(2).SetStaffLines(0, 1);
    // Ties A and B together, so that the test can see this bracket go when both parts are joined.
    // The new part has a brace instead.
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    CurPartitura().range->first = 2;
    // B comes first and A second; -1 stands for no third part. B's single line is kept as the
    // first staff, and A's music moves to layer 4, the first layer of the second staff.
    ASSERT_TRUE(score.editor.JoinParts(1, 0, -1));
    const std::string brace = Format("bracket %d", ToInt(Kind::ParGraffa));
    EXPECT_THAT(Shape(score), ElementsAre("C lines 5 | 0:2 | 0:3", "B lines 1 5 " + brace + " | 0:0 4:5 | 0:1 4:6"));
    EXPECT_EQ(CurPartitura().range->first, 1);

    CurPartitura().range->first = 2;
    // Each staff becomes a part again at the end of the score. Both are called B, after the joined
    // part, as the name A was given up in the joining. The score turns back to its first measure
    // after both commands.
    ASSERT_TRUE(score.editor.DisjoinStaves(score.Part(2)));
    EXPECT_THAT(Shape(score), ElementsAre("C lines 5 | 0:2 | 0:3", "B lines 1 | 0:0 | 0:1", "B lines 5 | 0:5 | 0:6"));
    EXPECT_EQ(CurPartitura().range->first, 1);
}

// The copy of the first part named takes the music of the second as its third and fourth layers.
TEST_F(ScoreText, MergedPartsGiveANewLastPartAndStayAsTheyWere)
{
    WriteThreeParts(score);
    // Gives B a second layer, so its copy has the layers 0 and 1 taken and the music of A goes to
    // layer 2. The copy then has three layers, too many to be merged with another part.
    score.Write("B4/1 | B4/1", {.place = 2, .layer = 1});
    CurPartitura().range->first = 2;
    ASSERT_TRUE(score.editor.MergeParts(1, 0));
    EXPECT_THAT(Shape(score), ElementsAre("A lines 5 | 0:5 | 0:6", "B lines 5 | 0:0 1:4 | 0:1 1:4",
                                          "C lines 5 | 0:2 | 0:3", "B lines 5 | 0:0 1:4 2:5 | 0:1 1:4 2:6"));
    EXPECT_TRUE(score.Part(4).shown);
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_FALSE(Partitura::CanMerge(0, 3)) << "three layers";

    // A part that was cut is still on the clipboard afterwards.
    ASSERT_TRUE(files.WriteClipboard(score.Part(3)));
    // Sets up the state after a part was cut. Merging must not use up or replace what the
    // clipboard holds, so C is still found there.
    CurSession().partOnClipboard = true;
    ASSERT_TRUE(score.editor.MergeParts(0, 2));
    EXPECT_EQ(files.ReadClipboard().part->GetNome(), "C");
}

TEST_F(ScoreText, APartSplitsIntoANewLastPartTheLayersThatTheUserChooses)
{
    struct : ActionLog {
        int cleared = 0;
        void Clear() override { ++cleared; }
    } log;
    const Provide<ActionLog> logged(log);
    // Stands in for the dialog: it notes how many layers were offered and answers with `chosen`.
    // While that is empty, the answer counts as cancelled and the score must not change.
    struct : ScoreDialogs {
        std::vector<int> chosen;
        int offered = 0;
        std::vector<int> ChooseLayers(int layers) override
        {
            offered = layers;
            return chosen;
        }
    } dialogs;
    const Provide<ScoreDialogs> provided(dialogs);
    score.Part().SetNome("A");
    score.Write("C5/1 | D5/1");
    score.Write("E4/1 | F4/1", {.layer = 1});
    score.Write("G4/1 | A4/1", {.layer = 2});
    score.AddPart(1, "B");
    const std::vector<std::string> before = Shape(score);
    EXPECT_FALSE(score.editor.SplitPartByLayer(score.Part(1))) << "cancelled";
    EXPECT_EQ(Shape(score), before);
    EXPECT_EQ(dialogs.offered, kLayersPerStaff);
    EXPECT_EQ(log.cleared, 0);

    // The layers 1 and 2 leave the first part and become 0 and 1 of a new part at the end, which
    // has no name. Part A keeps its layer 0, and B keeps its measures.
    dialogs.chosen = {1, 2};
    CurPartitura().range->first = 2;
    ASSERT_TRUE(score.editor.SplitPartByLayer(score.Part(1)));
    EXPECT_THAT(Shape(score), ElementsAre("A lines 5 | 0:5 | 0:6", "B lines 5 | |", " lines 5 | 0:0 1:2 | 0:1 1:3"));
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_EQ(log.cleared, 1) << "its entries name the figures by the layers they were in";
}

TEST_F(ScoreText, AColumnIsPastedAfterTheMeasureClickedInEveryPartUnderANewNumber)
{
    score.Write("C5/1 | D5/1 | E5/1");
    score.AddPart(1, "B");
    score.Write("C4/1 | D4/1 | E4/1", {.place = 2});
    ASSERT_TRUE(score.Apply(Cmd::CopyMeasureColumn, score.Measure(1)));
    // The copy of measure 1 goes in after measure 2, in both parts, so the steps read 5, 6, 5, 7
    // in the first. The new measure gets the key 4, the next one free, while the old third keeps
    // 3, hence the order 1, 2, 4, 3.
    ASSERT_TRUE(score.Apply(Cmd::PasteMeasureColumn, score.Measure(2)));
    EXPECT_THAT(Shape(score), ElementsAre(" lines 5 | 0:5 | 0:6 | 0:5 | 0:7", "B lines 5 | 0:-2 | 0:-1 | 0:-2 | 0:0"));
    std::vector<int> keys;
    for (const Battuta& measure : score.Part(2).GetMeasures())
        keys.push_back(ToInt(measure.Key()));
    EXPECT_THAT(keys, ElementsAre(1, 2, 4, 3));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

}  // namespace
}  // namespace partora
