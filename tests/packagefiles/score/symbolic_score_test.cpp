/*
 * Saves a small score inside a package, loads it again and checks what survives: music, lyrics,
 * links, formatting rules and the messages shown on the way. The fixture makes a package called
 * Song whose first part holds two notes; a test then changes the open score or the files on disk
 * and often goes through save, close and load. The current score is shared state that a load
 * replaces, so helpers look parts up anew at each call. Prompts are answered from queues filled
 * beforehand, and what was shown is recorded for comparison.
 */
#include "packagefiles/score/symbolic_score.h"

#include "base/directories.h"
#include "base/id_generator.h"
#include "base/text.h"
#include "base/xml/xml_element.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/talvo_file.h"
#include "support/failing_disk.h"
#include "support/score/test_score.h"
#include "symbols/figure_text.h"
#include "symbols/pausa.h"
#include "textformat/ruska/ruska.h"

#include <gmock/gmock.h>
#include <regex>

namespace partora {
namespace {

class PackagedScore : public testing::Test {
protected:
    // The score folder has to point at the temporary root before CreateNew(), since the package is
    // expected at Song.tdf below it. The two notes in measure 1 are what later tests reach as the
    // first and second nested figures when they set links.
    PackagedScore()
    {
        StoreDirVariable(kScoreDirVariable, root.GetPath());
        EXPECT_TRUE(package.CreateNew("Song"));
        for (const int step : {1, 2})
            Part().GetMeasures().At(1)->GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, step));
    }

    static Spartito& Part() { return *CurPartitura().parts.GetFirst(); }
    static std::string Words() { return Part().GetLyrics().GetTokenText(); }
    SymbolicScore& Score() const { return *SymbolicScore::Of(package); }
    static const Ruska& Rules() { return dynamic_cast<const Ruska&>(Use<FormattingRules>()); }
    /// How often the rule file was read since the progress boxes were last forgotten.
    int RuleLoads() const { return static_cast<int>(std::ranges::count(prompts.progress, "RUSKA Initialising...")); }

    // Queues the language first because NewLyric() asks for it, and it ends up in the item's name,
    // behind the part's name and a colon. After a reopen, fetch the item again with GetLyricItem()
    // rather than keep this reference.
    LyrKF& Sing(const std::string& language, const std::string& words)
    {
        prompts.texts.push_back(language);
        LyrKF& item = *Score().NewLyric(Part());
        EXPECT_TRUE(Part().GetLyrics().LinkLyricText(words, Part()));
        return item;
    }

    // The number is the place in the offered list, where 0 is "No Lyric" and the part's lyrics
    // follow from 1. With "it" made before "en", 1 brings "u-no" and 2 brings "one two".
    bool Choose(int choice)
    {
        prompts.choices.push_back(choice);
        return Score().ChooseLyric(Part());
    }

    // A failed ASSERT in here leaves only this helper, and the calling test runs on with whatever
    // package is then open.
    void Reopen()
    {
        ASSERT_TRUE(package.Save(Report::No));
        package.Close();
        ASSERT_TRUE(package.Load(folder));
    }

    // The order of these members matters. The folder is built from the root, the two services
    // exist before they are provided, and the package, declared last, is destroyed first, while
    // the services and the temporary folder are still there.
    TemporaryFolder root;
    const Path folder = root / "Song.tdf";
    RecordedPrompts prompts;
    IdGenerator ids;
    SymbolicScoreStore store;
    Provide<IdGenerator> providedIds{ids};
    Provide<ScoreStore> providedStore{store};
    TalvoFile package;
};

TEST_F(PackagedScore, ComesBackWithLyricsThatHadNoComponent)
{
    CurPartitura().AddNewSpartito(1, 2, "Piano");
    // The words are linked straight to the part, without NewLyric(), so no component holds them
    // when the save begins. The save has to find a place for them, or the reopened score would
    // lack them.
    ASSERT_TRUE(Part().GetLyrics().LinkLyricText("la-la", Part()));
    const std::string before = Describe(CurPartitura());
    Reopen();
    EXPECT_EQ(Describe(CurPartitura()), before);
    EXPECT_EQ(Words(), "la-la");
}

// The loader tells of each fault in the body, and of a file that is not there, before the descriptor is looked at.
TEST_F(PackagedScore, ABrokenPartFailsTheLoadAndLeavesTheOpenScore)
{
    Reopen();
    const std::string before = Describe(CurPartitura());
    const Path part = folder / package.GetSymbolicScore(1)->secondText;
    const Path main = folder / package.GetSymbolicScore(0)->secondText;
    const std::string text = *ReadFile(part);
    // Cutting before the first barline leaves the elements around it unclosed, so the parser has
    // to fail. If it did not, std::get would throw below rather than let the cases run with an
    // empty message.
    const std::string cut = text.substr(0, text.find("<barline"));
    const std::string cutMessage = std::get<XmlError>(ParseXmlTree(cut)).message;
    const std::string missing = "the file is missing or cannot be read";
    // A part whose music has turned into text of no use to the load: read, it would be saved back empty.
    const std::size_t music = text.find('>', text.find("<score")) + 1;
    const std::size_t musicEnd = text.find("</score>");
    // Only the markup between the score's start and end tags is escaped. The file stays
    // well-formed XML, so there is no parser message, and the load has to refuse it for holding
    // text where measures belong.
    const std::string textOnly =
        text.substr(0, music) + ReplaceAll(text.substr(music, musicEnd - music), "<", "&lt;") + text.substr(musicEnd);
    struct Case {
        Path file;
        std::optional<std::string> text;
        std::vector<std::string> messages;
    };
    // Renaming SKF_Part in the cut file changes nothing in the messages, since the syntax error
    // comes first. A missing file is told as one that cannot be opened, and for the main file the
    // closing message names no path.
    const Case cases[] = {
        {part, cut, {cutMessage, "Errors loading XML file:" + part.string()}},
        {part, ReplaceAll(cut, "SKF_Part", "SKF_Other"), {cutMessage, "Errors loading XML file:" + part.string()}},
        {part,
         std::nullopt,
         {"Cannot open " + part.string() + ":\n" + missing, "Errors loading XML file:" + part.string()}},
        {main, std::nullopt, {"Cannot open " + main.string() + ":\n" + missing, "Errors loading XML file"}},
        {part, textOnly, {"Errors loading XML file:" + part.string()}},
    };
    for (const auto& [file, spoilt, messages] : cases) {
        SCOPED_TRACE(file.string());
        // Each case puts the file back at its end, so the next one starts with a single fault. A
        // case without a text removes the file instead.
        const std::string kept = *ReadFile(file);
        ASSERT_TRUE(spoilt ? WriteFile(file, *spoilt) : std::filesystem::remove(file));
        prompts.messages.clear();
        EXPECT_FALSE(package.Load(folder));
        EXPECT_EQ(Describe(CurPartitura()), before);
        EXPECT_EQ(prompts.messages, messages);
        ASSERT_TRUE(WriteFile(file, kept));
    }
}

// The volumes of dynamics that a part's file gives belong to the whole score. A second part in one file is refused,
// since the package keeps a file for each part and would save one part into another's file.
TEST_F(PackagedScore, APartFileGivesTheScoreItsVolumesButNoSecondPart)
{
    Reopen();
    const Path part = folder / package.GetSymbolicScore(1)->secondText;
    const Path main = folder / package.GetSymbolicScore(0)->secondText;
    const std::string text = *ReadFile(part);
    const std::string mainText = *ReadFile(main);
    const std::string level = R"(<mididynmap DYN="MF" VOLUME="60"/>)";
    ASSERT_NE(mainText.find(level), std::string::npos);
    // Taking the MF volume out of the main file leaves the part's file as its only source, so the
    // 64 found below cannot be mixed up with the 60 that the main file gave.
    ASSERT_TRUE(WriteFile(main, ReplaceAll(mainText, level, "")));
    const std::size_t end = text.rfind("</SKF_Part>");
    ASSERT_TRUE(WriteFile(part, text.substr(0, end) + R"(<mididynmap DYN="MF" VOLUME="64"/>)" + text.substr(end)));
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(CurPartitura().GetDynamicVolume(5), 64);

    const std::string second = R"(<score ID="9" INSTRUMENT="Oboe"><measure ID="1"/></score>)";
    ASSERT_TRUE(WriteFile(part, text.substr(0, end) + second + text.substr(end)));
    prompts.messages.clear();
    EXPECT_FALSE(package.Load(folder));
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::HasSubstr("each part's file must hold one part")));
}

// The boxes of a part's file are on the screen once it has been read; a main file with page formats then shows the
// full score.
TEST_F(PackagedScore, APartFileWithBoxesShowsItsPartUntilTheMainFileGivesTheFullScoreItsFormats)
{
    Reopen();
    const Path part = folder / package.GetSymbolicScore(1)->secondText;
    const Path main = folder / package.GetSymbolicScore(0)->secondText;
    const std::string text = *ReadFile(part);
    const std::size_t end = text.rfind("</SKF_Part>");
    ASSERT_TRUE(
        WriteFile(part, text.substr(0, end) + R"(<page NUMBER="2"><textbox>t</textbox></page>)" + text.substr(end)));
    const std::string mainText = *ReadFile(main);
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(CurView().CurPartView, 0);

    // The formats are stripped so that nothing moves the view on from the part. In these patterns
    // a dot matches no line break, so a paired element is only taken out when it stands on one
    // line.
    std::string plain = std::regex_replace(mainText, std::regex("<formatpagecomputerview[^>]*/>"), "");
    plain = std::regex_replace(plain, std::regex("<formatpageprintview.*</formatpageprintview>"), "");
    plain = std::regex_replace(plain, std::regex("<printpages>.*</printpages>"), "");
    ASSERT_NE(plain, mainText);
    ASSERT_TRUE(WriteFile(main, plain));
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(CurView().CurPartView, 1);
    ASSERT_NE(std::as_const(Part().setup.pages).GetPagina(2), nullptr);
    EXPECT_EQ(std::as_const(Part().setup.pages).GetPagina(2)->GetFirst()->GetContent(), "t");
}

TEST_F(PackagedScore, APartSwitchesBetweenItsLanguages)
{
    EXPECT_FALSE(Score().ChooseLyric(Part()));
    EXPECT_EQ(prompts.messages.back(), "No Lyric files present");
    EXPECT_EQ(Sing("it", "u-no").GetName(), Part().GetNome() + ":it");
    Sing("en", "one two");
    {
        // Choosing another lyric first saves the words now in the part. With the disk failing that
        // save cannot be done, so the choice is refused and the English words stay; the braces
        // give the working disk back before the next choice.
        const FailingDisk disk;
        EXPECT_FALSE(Choose(1));
        EXPECT_EQ(Words(), "one two");
    }
    ASSERT_TRUE(Choose(1));
    Reopen();
    EXPECT_EQ(Words(), "u-no");
    ASSERT_TRUE(Choose(2));
    EXPECT_EQ(Words(), "one two");
    ASSERT_TRUE(Choose(0));
    EXPECT_EQ(Words(), "");
    EXPECT_EQ(Score().GetLyricItem(Part()), nullptr);
}

// Words that the user takes away stay away: the lyric file of a part that sings none is stored empty, not left with
// the words it held.
TEST_F(PackagedScore, ALyricEmptiedInThePartIsStoredEmpty)
{
    Sing("en", "one two");
    Reopen();
    ASSERT_EQ(Words(), "one two");
    // Empties the words but leaves the lyric item assigned, unlike choosing "No Lyric", so the
    // save has an empty text to write for it.
    ASSERT_TRUE(Part().GetLyrics().LinkLyricText("", Part()));
    testing::internal::CaptureStdout();
    Reopen();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NON E' PRESENTE ALCUNA LIRICA \n");
    EXPECT_EQ(Words(), "");
    EXPECT_NE(Score().GetLyricItem(Part()), nullptr) << "the part still has its lyric";
}

// The chooser offers "No Lyric" and the part's own lyrics over the palette; a part that has none is told so.
TEST_F(PackagedScore, TheLyricChooserOffersThePartsOwnLyricsOverThePalette)
{
    Sing("it", "u-no");
    prompts.messages.clear();
    prompts.captions.clear();
    ASSERT_TRUE(Choose(0));
    EXPECT_THAT(prompts.offered, testing::ElementsAre(testing::ElementsAre("No Lyric", Part().GetNome() + ":it")));
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Select the lyric", testing::StartsWith("saving lyric:")));
    EXPECT_THAT(prompts.captions, testing::ElementsAre("lyric resources", ""));
    ASSERT_EQ(prompts.paletteSizes.size(), 1U);
    EXPECT_EQ(prompts.paletteSizes[0].width, 300);
    EXPECT_EQ(prompts.paletteSizes[0].height, 200);

    // The first part still has its lyric at this point, so this shows that a part is not offered
    // the lyrics of another.
    Spartito& piano = CurPartitura().AddNewSpartito(1, 2, "Piano");
    prompts.messages.clear();
    prompts.captions.clear();
    EXPECT_FALSE(Score().ChooseLyric(piano));
    EXPECT_THAT(prompts.messages, testing::ElementsAre("No Lyric files present for Piano"));
    EXPECT_THAT(prompts.captions, testing::ElementsAre("Message"));
    EXPECT_EQ(Score().GetLyricItem(piano), nullptr);
}

TEST_F(PackagedScore, ALyricThatCannotBeReadIsNeverOverwritten)
{
    const Path file = folder / Sing("it", "u-no").secondText;
    Reopen();
    // The element is never closed, so the lyric cannot be parsed, yet the package itself still
    // loads. The save that follows must leave the file alone, or the text still in it would be
    // lost.
    ASSERT_TRUE(WriteFile(file, "<LKF>half"));
    ASSERT_TRUE(package.Load(folder));
    Reopen();
    EXPECT_EQ(ReadFile(file), "<LKF>half");
}

TEST_F(PackagedScore, NamesABrokenRuleFileByItsPlaceInThePackage)
{
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    ASSERT_TRUE(WriteFile(folder / "Ruska.txt", "RULEPOS a STEM RELNOTE;\nbroken"));
    prompts.messages.clear();
    EXPECT_TRUE(package.Load(folder)) << "with the installed rules";
    EXPECT_THAT(prompts.messages,
                testing::Contains("Error loading Ruska:\nFile: \"" + PathToText(folder / "Ruska.txt") + "\"\nline: 2"));
}

// A package's own rule file is read whenever the package is, also when it is the installed one byte for byte; the
// installed one only when other rules are in force.
TEST_F(PackagedScore, ReadsThePackagesOwnRulesAlsoWhereTheyEqualTheInstalledOnes)
{
    ASSERT_EQ(Rules().RuskaSource(), RuleSource::FontFolder);
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    // Progress is cleared only once, so RuleLoads() adds up over the whole test: 0 after this
    // load, 1 and 2 in the loop, and 3 when the installed rules come back.
    prompts.progress.clear();
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(RuleLoads(), 0) << "the installed rules are in force already";
    EXPECT_EQ(Rules().RuskaSource(), RuleSource::FontFolder);

    ASSERT_TRUE(WriteFile(folder / "Ruska.txt", ReadFromFontDir("Ruska.txt").value()));
    for (int load = 1; load <= 2; ++load) {
        package.Close();
        ASSERT_TRUE(package.Load(folder));
        EXPECT_EQ(RuleLoads(), load);
        EXPECT_EQ(Rules().RuskaSource(), RuleSource::Package);
    }
    EXPECT_THAT(prompts.progress, testing::Contains("Parsing RUSKA..."));

    // Without rules of its own, the package brings back the installed ones.
    ASSERT_TRUE(std::filesystem::remove(folder / "Ruska.txt"));
    package.Close();
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(RuleLoads(), 3);
    EXPECT_EQ(Rules().RuskaSource(), RuleSource::FontFolder);
    EXPECT_THAT(prompts.messages, testing::IsEmpty());
}

// Packed, the rules are the entry of the symbolic pack, named in messages as a copy in the working folder; no copy
// stays behind.
TEST_F(PackagedScore, APackedPackageReadsTheRulesOfItsSymbolicPack)
{
    const std::string installed = ReadFromFontDir("Ruska.txt").value();
    // The second text breaks on its third line, behind an empty one, which shows that empty lines
    // are counted. Its load falls back to the installed rules, so the expected source is the font
    // folder.
    const struct {
        std::string rules;
        RuleSource source;
    } cases[] = {{installed, RuleSource::Package}, {"RULEPOS a STEM RELNOTE;\n\nbroken", RuleSource::FontFolder}};
    for (const auto& [rules, source] : cases) {
        const Path own = root / "outside/ruska.txt";
        ASSERT_TRUE(EnsurePath(own.parent_path()) && WriteFile(own, rules));
        ASSERT_TRUE(package.CreateNew("Song" + std::to_string(static_cast<int>(source))));
        AddRuleFile(package, own);
        ASSERT_TRUE(package.Save(Report::No) && package.Pack("Packed" + std::to_string(static_cast<int>(source))));
        const Path packed = package.GetFolder();
        // Making another package puts the installed rules back in force. The single read counted
        // below is then the packed file's own; in the broken case the installed rules are still in
        // force and are not read a second time.
        ASSERT_TRUE(package.CreateNew("Other" + std::to_string(static_cast<int>(source))));
        ASSERT_EQ(Rules().RuskaSource(), RuleSource::FontFolder);

        prompts.progress.clear();
        prompts.messages.clear();
        ASSERT_TRUE(package.Load(packed));
        ASSERT_TRUE(package.IsPacked());
        EXPECT_EQ(RuleLoads(), 1);
        EXPECT_EQ(Rules().RuskaSource(), source);
        if (source == RuleSource::FontFolder) {
            EXPECT_THAT(prompts.messages,
                        testing::ElementsAre("Error loading Ruska:\nFile: \"" +
                                             PathToText(package.GetWorkDir() / "ruska.txt") + "\"\nline: 3"));
        }
        EXPECT_FALSE(std::filesystem::exists(package.GetWorkDir() / "ruska.txt"));
    }
}

// A new package takes the installed rules, not a file that its folder held before, and reads them only when they are
// not in force; without them it is not made.
TEST_F(PackagedScore, ANewPackageTakesTheInstalledRules)
{
    ASSERT_TRUE(WriteFile(folder / "Ruska.txt", "RULEPOS a STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN a;"));
    ASSERT_TRUE(package.Save(Report::No) && package.Load(folder));
    ASSERT_EQ(Rules().RuskaSource(), RuleSource::Package);

    prompts.progress.clear();
    ASSERT_TRUE(package.CreateNew("Song"));
    EXPECT_EQ(RuleLoads(), 1);
    EXPECT_EQ(Rules().RuskaSource(), RuleSource::FontFolder);
    ASSERT_TRUE(package.CreateNew("Other"));
    EXPECT_EQ(RuleLoads(), 1);

    // This load has to put other rules in force than the installed ones. Under those, CreateNew()
    // would read nothing and would not notice that the font folder is empty.
    ASSERT_TRUE(package.Load(folder));
    const TemporaryFolder noFonts;
    StoreDirVariable(kFontDirVariable, noFonts.GetPath());
    prompts.messages.clear();
    const bool made = package.CreateNew("Third");
    // Restored before the checks, so that the font folder is right again whatever they find and no
    // longer points at a temporary one that goes with the test.
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_FALSE(made);
    EXPECT_THAT(prompts.messages, testing::Contains(testing::HasSubstr("Ruska.txt\"\nNOT FOUND")));
    EXPECT_EQ(package.GetFolder(), folder);
}

TEST_F(PackagedScore, ARemovedComponentTakesItsWordsAndItsLinks)
{
    const auto firstNote = [] { return Part().GetMeasures().At(1)->GetNested().front(); };
    const std::string link = "TdfCid:" + Sing("it", "u-no").GetComponentId().ToString();
    firstNote()->SetLink(link);
    Reopen();
    EXPECT_EQ(firstNote()->GetLink(), link);
    package.Remove(*Score().GetLyricItem(Part()));
    // Removing the lyric item has to reach the score as well. After the save and load the part has
    // no words, and the note's link, which named the removed component, is empty.
    Reopen();
    EXPECT_EQ(Words(), "");
    EXPECT_EQ(firstNote()->GetLink(), "");
}

TEST_F(PackagedScore, ARestKeepsItsTimpaniSignThroughASaveAndReopen)
{
    const auto rest = [] { return Part().GetMeasures().At(1)->GetNested().back(); };
    Layer& layer = Part().GetMeasures().At(1)->GetLayer(0);
    layer.AddFigura(std::make_unique<Pausa>(Kind::PSemibreve));
    // The ampersand has a meaning in XML, so the text comes back whole only if it is escaped on
    // the way out and turned back on the way in.
    auto sign = std::make_unique<Timpano>("Sol & Re", 1);
    sign->SetAbove(false);
    ASSERT_TRUE(rest()->Attach(std::move(sign)));
    Reopen();
    const auto* timpani = dynamic_cast<const Timpano*>(rest()->GetSign(SignSlot::Instrument));
    ASSERT_TRUE(timpani);
    EXPECT_EQ(timpani->GetText(), "Sol & Re");
    EXPECT_FALSE(timpani->IsAbove());
    EXPECT_EQ(timpani->GetArrow(), 1);
}

TEST_F(PackagedScore, LinksFollowTheirComponentsIntoTheSavedScore)
{
    const auto note = [](int index) { return Part().GetMeasures().At(1)->GetNested()[index]; };
    LyrKF& renamed = Sing("it", "u-no");
    LyrKF& removed = Sing("en", "one two");
    note(0)->SetLink("TdfCid:" + renamed.GetComponentId().ToString());
    note(1)->SetLink("TdfCid:" + removed.GetComponentId().ToString());
    ComponentId id = renamed.GetComponentId();
    id.number = "00ZZ77";
    package.ChangeComponentId(renamed, id);
    package.Remove(removed);

    const std::string followed = "TdfCid:" + id.ToString();
    // The links are checked after Save() alone, before any load, because saving has to translate
    // them in the open score too. The reopen then shows the same link in the file.
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_EQ(note(0)->GetLink(), followed);
    EXPECT_EQ(note(1)->GetLink(), "") << "a dead link is cleared in the score, not only in the file";
    Reopen();
    EXPECT_EQ(note(0)->GetLink(), followed);
}

TEST_F(PackagedScore, ALinkNamingAComponentAnywhereInItsTextIsTranslated)
{
    const auto note = [](int index) { return Part().GetMeasures().At(1)->GetNested()[index]; };
    LyrKF& lyric = Sing("it", "u-no");
    const std::string id = lyric.GetComponentId().ToString();
    ComponentId newId = lyric.GetComponentId();
    newId.number = "00ZZ78";
    struct Case {
        std::string link, saved;
    };
    // Text before the prefix is dropped and the link follows the component to its new number. With
    // text after the identifier, or another colon ahead of the prefix, the link is cleared. A link
    // without the prefix is left as it is.
    const Case cases[] = {
        {"see TdfCid:" + id, "TdfCid:" + newId.ToString()},
        {"TdfCid:" + id + " later", ""},
        {"a:b TdfCid:" + id, ""},
        {"https://example.org/page", "https://example.org/page"},
    };
    // Two more notes join the two of the fixture, so each of the four cases has a note of its own.
    for (const int step : {3, 4})
        Part().GetMeasures().At(1)->GetLayer(0).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, step));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        note(static_cast<int>(i))->SetLink(cases[i].link);
    package.ChangeComponentId(lyric, newId);
    ASSERT_TRUE(package.Save(Report::No));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(note(static_cast<int>(i))->GetLink(), cases[i].saved) << cases[i].link;
}

// The log lists the edits of the score that was open before: once the package's score is read, it starts empty.
TEST_F(PackagedScore, ReadingTheScoreEmptiesTheActionLog)
{
    struct Log : ActionLog {
        void Clear() override { ++cleared; }
        int cleared = 0;
    };
    Log log;
    const Provide<ActionLog> provided{log};
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    // Set back after the save and close, so the count of 1 is the load's alone.
    log.cleared = 0;
    ASSERT_TRUE(package.Load(folder));
    EXPECT_EQ(log.cleared, 1);
}

}  // namespace
}  // namespace partora
