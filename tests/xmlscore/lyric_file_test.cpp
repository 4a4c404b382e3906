/*
 * Saves the lyrics of small scores with SalvaLyr, reads lyric files with ReadLyr, and compares
 * exact XML, single syllables or the token text. A test links a text to the notes of a part with
 * LinkLyricText, fills a list by hand or gives ReadLyr a string of XML. ReadLyr looks up the start
 * and end addresses in the part it is given; without a part the words are read all the same and
 * stand alone. The page test writes lyrics as HTML instead.
 */
#include "xmlscore/lyric_file.h"

#include "base/text.h"
#include "core/score/lyric_tokens.h"

#include "symbols/nota.h"

#include "support/score/sample_files.h"
#include "support/score/test_score.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

constexpr const char* kTune = "C4/4 D4 E4 F4 | G4/8 A4 B4 C5 D5/2 | C4/4 D4 E4 F4";

TEST(LyricFile, HasOneElementALine)
{
    TestScore score;
    score.Write("C4/8 D4 E4/4 F4/2");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // Holds a free text in braces, a Latin-1 letter and a line feed as separator. The letter
    // leaves as a character reference. The line feed leaves as the letter n: an XML parser turns a
    // raw line feed within an attribute into a blank, and the separator would come back changed.
    ASSERT_TRUE(lyrics.LinkLyricText("{x}Pi\xF9--la\n", score.Part()));
    lyrics.baseLine = 1.5;
    // C4 stands in a beamed group, so its address has two numbers: FIGURE is that of the group and
    // CHORD.OR.BEAM that of the note. The score numbers the group, so the number is asked for
    // instead of being written into the expected text.
    const int beam = score.Figure(1, 0).GetContainer()->GetSeqNumber();
    EXPECT_EQ(SalvaLyr(lyrics, {1, "id", "a&b"}), R"(<?xml version="1.0" encoding="UTF-8"?>
<LKF SCOREID="1" BASELINE="1.5">
	<TDFCID>id</TDFCID>
	<language>a&amp;b</language>
	<text>{x}</text>
	<syllable LINE="1" SEP="--">
		<text>Pi&#xf9;</text>
		<start MEASURE="1" LAYER="1" FIGURE=")" +
                                                      std::to_string(beam) + R"(" CHORD.OR.BEAM="1"/>
		<end MEASURE="1" LAYER="1" FIGURE="3"/>
	</syllable>
	<syllable LINE="1" SEP="n">
		<text>la</text>
		<start MEASURE="1" LAYER="1" FIGURE="3"/>
	</syllable>
</LKF>
)");
}

TEST(LyricFile, WritesTheRefrainBeforeTheSeparatorsAndTheDistanceInItsShortestForm)
{
    TestScore score;
    score.Write("C4/4 D4 E4");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    ASSERT_TRUE(lyrics.LinkLyricText("[la\tmi]", score.Part()));
    // Written out, 0.0000225 takes nine characters and 2.25e-05 only eight, so the exponent form
    // is the shorter. The value read back below is compared for equality, which holds only if no
    // digit was lost on the way.
    lyrics.lineDistance = 0.0000225;
    EXPECT_EQ(SalvaLyr(lyrics, {2, "c", "it"}), R"(<?xml version="1.0" encoding="UTF-8"?>
<LKF SCOREID="2" LINESDIST="2.25e-05">
	<TDFCID>c</TDFCID>
	<language>it</language>
	<syllable LINE="1" REFRAIN="[" SEP="t">
		<text>la</text>
		<start MEASURE="1" LAYER="1" FIGURE="1"/>
	</syllable>
	<syllable LINE="1" REFRAIN="]" SEP="">
		<text>mi</text>
		<start MEASURE="1" LAYER="1" FIGURE="2"/>
	</syllable>
</LKF>
)");
    const auto read = ReadLyr(SalvaLyr(lyrics, {1}).value(), &score.Part());
    ASSERT_TRUE(read);
    const Sillaba& first = read->GetSyllables().front();
    EXPECT_EQ(std::tuple(first.separator, first.separatorCount, first.opening), std::tuple('\t', 1, '['));
    EXPECT_EQ(read->lineDistance, 0.0000225);
}

TEST(LyricFile, WritesATextElementWithItsEndTagEvenWhenItIsEmpty)
{
    TestScore score;
    score.Write("C4/4 D4 E4");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // The text begins with a separator, so the first syllable has no words but still runs from
    // note 1 to note 2. The header gives neither id nor language, and both appear as a pair of
    // tags with nothing between.
    ASSERT_TRUE(lyrics.LinkLyricText("@la ", score.Part()));
    EXPECT_EQ(SalvaLyr(lyrics, {3}), R"(<?xml version="1.0" encoding="UTF-8"?>
<LKF SCOREID="3">
	<TDFCID></TDFCID>
	<language></language>
	<syllable LINE="1" SEP="@">
		<text></text>
		<start MEASURE="1" LAYER="1" FIGURE="1"/>
		<end MEASURE="1" LAYER="1" FIGURE="2"/>
	</syllable>
	<syllable LINE="1" SEP=" ">
		<text>la</text>
		<start MEASURE="1" LAYER="1" FIGURE="2"/>
	</syllable>
</LKF>
)");
}

TEST(LyricFile, WritesAnEmptyFreeTextAsAnEmptyElement)
{
    ListaSillabe lyrics;
    // The null separator marks an entry as free text: it becomes a bare text element directly
    // below the root, without line, separator or addresses.
    lyrics.Add({.text = "", .separator = '\0'});
    EXPECT_EQ(SalvaLyr(lyrics, {1}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LKF SCOREID=\"1\">\n"
                                     "\t<TDFCID></TDFCID>\n\t<language></language>\n\t<text></text>\n</LKF>\n");
}

// A figure that its address cannot lead back to stops the file, which is then not written at all.
TEST(LyricFile, WritesNoFileForAFigureThatStandsInNoMeasure)
{
    TestScore score;
    score.Write("C4/4 D4 E4");
    Nota loose(Kind::NSemiminima, 2);
    struct Case {
        Figura* start;
        Figura* end;
        const char* said;
    };
    // In the first case both ends are loose but only the missing start is reported, as the whole
    // output has to equal one message: the save gives up at the first address it cannot make. The
    // second case has a good start and fails at the end.
    for (const auto& [start, end, said] :
         {Case{&loose, &loose, "Errore in SalvaLyr,mancanza prima figura\n"},
          Case{&score.Figure(1, 1), &loose, "Errore in SalvaLyr,mancanza seconda figura\n"}}) {
        ListaSillabe lyrics;
        // This syllable can be written, so the failure comes with the second one; even then the
        // result has to be empty and not a file with one word.
        lyrics.Add({.text = "one", .start = &score.Figure(1, 0), .end = &score.Figure(1, 0)});
        lyrics.Add({.text = "two", .start = start, .end = end, .span = 1});
        ASSERT_EQ(lyrics.GetSyllables().size(), 2U);
        testing::internal::CaptureStdout();
        EXPECT_EQ(SalvaLyr(lyrics, {1}), std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), said);
    }
}

TEST(LyricFile, SaysOnTheStandardOutputThatALyricHasNoSyllables)
{
    for (const auto& [text, said] : {std::pair("", "NON E' PRESENTE ALCUNA LIRICA \n"), std::pair("la", "")}) {
        TestScore score;
        score.Write("C4/4");
        ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText(text, score.Part()));
        // Capturing begins after the text is linked, so that only the output of the save is
        // compared.
        testing::internal::CaptureStdout();
        SalvaLyr(score.Part().GetLyrics(), {1});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), said) << text;
    }
}

TEST(LyricFile, KeepsTheTokenTextThroughRepeatedSaves)
{
    for (const char* text :
         {"la--la @@@mi\tfa", "[one two %three four] a/e lo__ng  {a {b} c} $ end", "a [b] [c %d] e@f", ""}) {
        TestScore score;
        score.Write(kTune);
        ListaSillabe& lyrics = score.Part().GetLyrics();
        ASSERT_TRUE(lyrics.LinkLyricText(text, score.Part())) << text;
        const std::string tokens = lyrics.GetTokenText();
        const std::string file = SalvaLyr(lyrics, {1}).value();
        // Each round replaces the part's own list by what was read from its file, so a fault that
        // shows or grows only on repetition, such as a character escaped twice, would reach the
        // comparison.
        for (int round = 0; round < 2; ++round)
            lyrics = ReadLyr(SalvaLyr(lyrics, {1}).value(), &score.Part()).value();
        EXPECT_EQ(lyrics.GetTokenText(), tokens);
        EXPECT_EQ(SalvaLyr(lyrics, {1}), file);
        // Without a part no syllable has a note, so the token text must not depend on the notes.
        EXPECT_EQ(ReadLyr(file)->GetTokenText(), tokens) << "standing alone";
    }
}

TEST(LyricFile, ReadsTheOlderLayoutAndKeepsWordsWhoseNotesAreGone)
{
    TestScore score;
    score.Write("C4/4 D4 E4/2");
    const auto lyrics = ReadLyr(ReadSample("lyric_fuzz/both_layouts.lkf"), &score.Part());
    ASSERT_TRUE(lyrics);
    // The score has three notes only. The first syllable runs to the last of them; the last word
    // of the sample finds no note and is kept unbound, so that a later save can still write it.
    EXPECT_EQ(lyrics->GetSyllables().front().end, &score.Figure(1, 2));
    EXPECT_FALSE(lyrics->GetSyllables().back().IsBound());
    EXPECT_EQ(lyrics->lineDistance, 0.5);
    EXPECT_EQ(ReadLyr(SalvaLyr(*lyrics, {1}).value())->GetTokenText(), "[la--a+e_ {note} %mi]/");
}

TEST(LyricFile, FindsItsNotesAfterTheyWereBeamedAnew)
{
    TestScore score;
    score.Write("C4/8 D4 E4/4 F4/2");
    Layer& layer = score.Measure(1).GetLayer(0);
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("one two", score.Part()));
    // Reads the file against the part as it stands at that moment. The list is a temporary that
    // ends with the statement; the pointer remains good because the note belongs to the score.
    const auto secondNote = [&](const std::string& file) {
        return ReadLyr(file, &score.Part()).value().GetSyllables().back().start.Get();
    };

    // The address is saved while the notes are grouped and looked up after the group is dissolved,
    // so the file names a group that the layer no longer holds. The second half goes the opposite
    // way.
    const std::string beamed = SalvaLyr(score.Part().GetLyrics(), {1}).value();
    layer.DissolveGroups();
    EXPECT_EQ(secondNote(beamed), &score.Figure(1, 1));

    const std::string unbeamed = SalvaLyr(score.Part().GetLyrics(), {1}).value();
    ASSERT_TRUE(layer.Note2GruppoNote(score.Figure(1, 0), score.Figure(1, 1)));
    EXPECT_EQ(secondNote(unbeamed), &score.Figure(1, 1));
}

TEST(LyricFile, KeepsTheWordsOfTwoSyllablesOnOneNote)
{
    TestScore score;
    score.Write("C4/1");
    const std::string rest = R"(</text><start MEASURE="1" LAYER="1" FIGURE="1"/></syllable>)";
    const std::string start = R"(<syllable LINE="1" SEP=" "><text>)";
    const auto lyrics = ReadLyr("<LKF>" + start + "one" + rest + start + "two" + rest + "</LKF>", &score.Part());
    EXPECT_EQ(lyrics.value().GetTokenText(), "one two ");
}

TEST(LyricFile, ReadsTheSpanFromTheSeparators)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4");
    const std::string from = R"(MEASURE="1" LAYER="1" FIGURE="1"/>)";
    const std::string to = R"(MEASURE="1" LAYER="1" FIGURE="3"/>)";
    const auto present = [&](const std::string& separators) {
        return R"(<syllable LINE="1" SEP=")" + separators + R"("><text>la</text><start )" + from + "<end " + to +
               "</syllable>";
    };
    const auto older = [&](const std::string& separators) {
        return R"(<Element SCORE.LINE="1" TOKEN=")" + separators + R"("><Syllable>la</Syllable><Address )" + from +
               "<Address " + to + "</Element>";
    };
    // Each element ends on FIGURE 3, two notes after its start, yet the span differs, so it is not
    // taken from the addresses. One underscore gives 0 and two give 1; one @ gives 2 and two give
    // 3; two hyphens give 2; a blank, an e, an n and no separator give 1.
    for (const auto& [separators, span] :
         {std::pair{"_", 0}, {"__", 1}, {"@", 2}, {"@@", 3}, {"--", 2}, {" ", 1}, {"e", 1}, {"", 1}, {"n", 1}}) {
        for (const auto& element : {present(separators), older(separators)}) {
            const auto lyrics = ReadLyr("<LKF>" + element + "</LKF>", &score.Part());
            ASSERT_EQ(lyrics.value().GetSyllables().size(), 1u) << element;
            EXPECT_EQ(lyrics->GetSyllables().front().span, span) << element;
        }
    }
}

// Only the present layout writes a blank separator as a letter; what the reader does not know is passed over.
TEST(LyricFile, TheOlderLayoutTakesItsTokenLetterForLetterAndOtherElementsAreSkipped)
{
    TestScore score;
    score.Write("C4/4 D4");
    // The first syllable has neither start nor separator; it is kept, unbound and with e as its
    // separator. TOKEN n stays the letter n, while SEP n becomes a line feed.
    const auto lyrics = ReadLyr(R"(<LKF><TDFID>1</TDFID><Dimension>2</Dimension><Checksum>3</Checksum>)"
                                R"(<Language>it</Language><verse>x</verse><syllable><text>no</text></syllable>)"
                                R"(<Element SCORE.LINE="1" TOKEN="n"><Syllable>la</Syllable>)"
                                R"(<Address MEASURE="1" LAYER="1" FIGURE="1"/></Element>)"
                                R"(<syllable LINE="1" SEP="n"><text>lo</text>)"
                                R"(<start MEASURE="1" LAYER="1" FIGURE="2"/></syllable></LKF>)",
                                &score.Part());
    ASSERT_TRUE(lyrics);
    std::vector<std::tuple<std::string, bool, char>> read;
    for (const Sillaba& syllable : lyrics->GetSyllables())
        read.emplace_back(syllable.text, syllable.IsBound(), syllable.separator);
    EXPECT_THAT(read, testing::ElementsAre(std::tuple("no", false, 'e'), std::tuple("la", true, 'n'),
                                           std::tuple("lo", true, '\n')));
}

TEST(LyricFile, TakesTheRefrainMarkFromTheFirstCharacter)
{
    TestScore score;
    score.Write("C4/4");
    struct Case {
        const char* refrain;
        char opening;
        char mark;
    };
    // The first character sets both results: ]x only closes, so the opening stays blank; 2x opens
    // like a percent sign but keeps 2 as its mark. The exact value [] differs, opening with [ and
    // marked ], whereas [x] counts as [ alone.
    for (const auto& [refrain, opening, mark] :
         {Case{"", ' ', ' '}, Case{"[", '[', '['}, Case{"]x", ' ', ']'}, Case{"%]", '%', '%'}, Case{"2x", '%', '2'},
          Case{"[]", '[', ']'}, Case{"[x]", '[', '['}}) {
        for (const char* layout : {R"(<syllable LINE="1" SEP=" " REFRAIN="%s"><text>la</text>)"
                                   R"(<start MEASURE="1" LAYER="1" FIGURE="1"/></syllable>)",
                                   R"(<Element SCORE.LINE="1" TOKEN=" " REFRAIN="%s"><Syllable>la</Syllable>)"
                                   R"(<Address MEASURE="1" LAYER="1" FIGURE="1"/></Element>)"}) {
            // The refrain is an argument and not part of the format, so its percent sign is plain
            // text to Format.
            const auto lyrics = ReadLyr("<LKF>" + Format(layout, refrain) + "</LKF>", &score.Part());
            ASSERT_EQ(lyrics.value().GetSyllables().size(), 1U);
            const Sillaba& syllable = lyrics->GetSyllables().front();
            EXPECT_EQ(std::pair(syllable.opening, syllable.GetRefrainMark()), std::pair(opening, mark)) << refrain;
        }
    }
}

TEST(LyricFile, RefusesThatOfAnotherPartAndABrokenOne)
{
    TestScore score;
    EXPECT_FALSE(ReadLyr(R"(<LKF SCOREID="2"><TDFCID/></LKF>)", &score.Part()));
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre("ERROR: Lyric not for the score"));
    EXPECT_THAT(score.prompts.captions, testing::ElementsAre("Message"));
    EXPECT_TRUE(ReadLyr("<LKF><TDFCID/></LKF>", &score.Part()));
    EXPECT_FALSE(ReadLyr("<LKF><text>"));
}

TEST(LyricFile, ChecksTheScoreOnlyWhenBothNameOne)
{
    struct Case {
        const char* file;
        int part;
        bool read;
    };
    // An attribute that is present but empty is still checked, and does not fit part 1. A part
    // numbered 0 accepts SCOREID 7, and a file without SCOREID is read for part 1. The last two
    // fail for another reason: the root is empty, although SCOREID 1 would fit; a single letter in
    // it is enough.
    for (const auto& [file, part, read] :
         {Case{R"(<LKF SCOREID=""><text>a</text></LKF>)", 1, false}, Case{R"(<LKF SCOREID="7">a</LKF>)", 0, true},
          Case{"<LKF>a</LKF>", 1, true}, Case{"<LKF/>", 1, false}, Case{R"(<LKF SCOREID="1"></LKF>)", 1, false}}) {
        TestScore score;
        score.Part().SetNumero(part);
        EXPECT_EQ(ReadLyr(file, &score.Part()).has_value(), read) << file << " for part " << part;
    }
}

TEST(LyricFile, ReadsTheDistancesThatItNamesAsNumbers)
{
    // An empty value counts as 0, and of 2.5cm the leading number is used.
    const auto lyrics = ReadLyr(R"(<LKF BASELINE="" LINESDIST="2.5cm"><TDFCID/></LKF>)");
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(std::pair(lyrics->baseLine, lyrics->lineDistance), std::pair(0.0, 2.5));
}

TEST(LyricFile, GivesHyphensAndElisionsOnlyToASyllableThatRunsOn)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4");
    const auto read = [&](const char* separators, bool runsOn) {
        const std::string end = runsOn ? R"(<end MEASURE="1" LAYER="1" FIGURE="2"/>)" : "";
        const auto lyrics = ReadLyr(std::string(R"(<LKF><syllable LINE="1" SEP=")") + separators +
                                        R"("><text>la</text><start MEASURE="1" LAYER="1" FIGURE="1"/>)" + end +
                                        "</syllable><text>free</text></LKF>",
                                    &score.Part());
        return lyrics.value().GetSyllables();
    };
    struct Case {
        const char* separators;
        bool runsOn;
        bool hyphenated;
        bool elided;
    };
    // The same separator is read with and without an end address. Hyphen, slash and @ count as
    // hyphenated only with one, and of these the slash alone also elides; the underscore does
    // neither even when the syllable runs on.
    for (const auto& [separators, runsOn, hyphenated, elided] :
         {Case{"-", true, true, false}, Case{"-", false, false, false}, Case{"/", true, true, true},
          Case{"/", false, false, false}, Case{"@", true, true, false}, Case{"@", false, false, false},
          Case{"_", true, false, false}}) {
        const std::vector<Sillaba> syllables = read(separators, runsOn);
        ASSERT_EQ(syllables.size(), 2U);
        EXPECT_EQ(std::pair(syllables[0].hyphenated, syllables[0].elided), std::pair(hyphenated, elided))
            << separators << (runsOn ? " running on" : " on one note");
        EXPECT_EQ(std::tuple(syllables[1].separator, syllables[1].separatorCount, syllables[1].line),
                  std::tuple('\0', 0, 0))
            << "free text stands on no verse line";
    }
}

TEST(LyricPage, BreaksLinesUnlessTheTextHasMarkup)
{
    const TemporaryFolder folder;
    // Separators vanish or, like the plus sign in a+e, turn into a blank. Text in braces is copied
    // to the page as it is, and a text with such markup gets no br at its line feed. Angle
    // brackets outside braces are escaped and do not count as markup. The fifth text is a view of
    // 5 bytes with a null in the middle; the page stops there, after la.
    const std::pair<std::string_view, const char*> pages[] = {
        {"[la-la a+e]\nmi_", "lala a e<br>\nmi"},
        {"{<b>}la\nmi", "<b>la\nmi"},
        {"do/re@@ %x\t", "dore x\t"},
        {"", ""},
        {std::string_view("la\0mi", 5), "la"},
        {"a<b>&amp;\nc", "a&lt;b&gt;&amp;amp;<br>\nc"},
        {"{<i>}x<script>\ny", "<i>x&lt;script&gt;\ny"},
    };
    for (const auto& [tokens, body] : pages) {
        ASSERT_TRUE(ExportHTML(tokens, folder / "page.html"));
        EXPECT_EQ(ReadFile(folder / "page.html"), std::string("<html>\n<body>\n") + body + "</body>\n</html>\n");
    }
    EXPECT_FALSE(ExportHTML("la", folder / "missing/page.html"));

    ListaSillabe lyric;
    lyric.Add({.text = "la", .separator = '-', .separatorCount = 1});
    lyric.Add({.text = "\n", .separator = '\0'});
    lyric.Add({.text = "%mi"});
    ASSERT_TRUE(lyric.ExportHTML(folder / "page.html"));
    EXPECT_EQ(ReadFile(folder / "page.html"), "<html>\n<body>\nla<br>\nmi</body>\n</html>\n");

    ASSERT_TRUE(ListaSillabe().ExportHTML(folder / "page.html"));
    EXPECT_EQ(ReadFile(folder / "page.html"), "<html>\n<body>\n</body>\n</html>\n") << "an empty list";

    // A word of a lyric file, bound or standing alone, is shown as it is written; free text may bring markup.
    TestScore score;
    score.Write("C4/4 D4");
    // The XML reader resolves the references first, so the free text arrives with a real tag in
    // its braces and passes it to the page. In a syllable the same braces are ordinary characters
    // of the word, and the angle brackets within them are escaped.
    const std::string file = R"(<LKF><text>{&lt;i&gt;}</text><syllable LINE="1" SEP=" "><text>{&lt;b&gt;}x</text>)"
                             R"(<start MEASURE="1" LAYER="1" FIGURE="1"/></syllable><syllable LINE="1" SEP="">)"
                             R"(<text>&lt;y&amp;</text><start MEASURE="1" LAYER="1" FIGURE="2"/></syllable></LKF>)";
    for (const Spartito* part : std::initializer_list<const Spartito*>{&score.Part(), nullptr}) {
        ASSERT_TRUE(ReadLyr(file, part)->ExportHTML(folder / "page.html"));
        EXPECT_EQ(ReadFile(folder / "page.html"), "<html>\n<body>\n<i>{&lt;b&gt;}x &lt;y&amp;</body>\n</html>\n")
            << (part ? "bound" : "alone");
    }
}

TEST(LyricFile, TakesTheEndsOfASyllableInAnyOrderAndNoEndBeforeItsStart)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/4 A4 B4 C5");
    const auto address = [](int measure, int layer, int figure) {
        return "MEASURE=\"" + std::to_string(measure) + "\" LAYER=\"" + std::to_string(layer) + "\" FIGURE=\"" +
               std::to_string(figure) + "\"/>";
    };
    const auto start = [&](int measure, int figure) { return "<start " + address(measure, 1, figure); };
    const auto end = [&](int measure, int layer, int figure) { return "<end " + address(measure, layer, figure); };
    struct Case {
        std::string addresses;
        int endMeasure;
        int endFigure;
    };
    // FIGURE counts from 1 and endFigure from 0, so end(1, 1, 3) is figure 2. An end that lies
    // before the start, in another layer or in the unknown measure 9 is replaced by the start
    // itself: start(2, 3) with end(1, 1, 1) ends on measure 2, figure 2. With two starts the end
    // is still taken, here figure 3.
    for (const auto& [addresses, endMeasure, endFigure] :
         {Case{end(1, 1, 3) + start(1, 1), 1, 2}, Case{start(1, 1) + end(2, 1, 2), 2, 1},
          Case{start(2, 3) + end(1, 1, 1), 2, 2}, Case{start(1, 2) + end(1, 1, 2), 1, 1},
          Case{start(1, 1) + end(1, 2, 2), 1, 0}, Case{start(1, 1) + end(9, 1, 2), 1, 0},
          Case{start(1, 1) + start(1, 2) + end(1, 1, 4), 1, 3}}) {
        const auto lyrics = ReadLyr(
            R"(<LKF><syllable LINE="1" SEP="_"><text>la</text>)" + addresses + "</syllable></LKF>", &score.Part());
        ASSERT_TRUE(lyrics);
        ASSERT_EQ(lyrics->GetSyllables().size(), 1U) << addresses;
        EXPECT_EQ(lyrics->GetSyllables().front().end, &score.Figure(endMeasure, endFigure)) << addresses;
    }
}

TEST(LyricFile, AddressesANoteOfAChordWithinABeamedGroupByBothOfItsNumbers)
{
    TestScore score;
    score.Write("C4+E4/8 D4+F4 E4/4 F4/2");
    const Figura& chord = score.Figure(1, 0);
    const std::string beam = std::to_string(chord.GetContainer()->GetSeqNumber());
    // The inner number picks a note of the chord C4+E4: 1 is C4, two staff steps below E4 and so
    // at -2, and 2 is E4 at 0. Without it the address means the chord as a whole, whose step is 0
    // too.
    for (const auto& [inner, step] : {std::pair{"", 0}, {R"( CHORD.IN.BEAM="1")", -2}, {R"( CHORD.IN.BEAM="2")", 0}}) {
        const std::string start =
            R"(<start MEASURE="1" LAYER="1" FIGURE=")" + beam + R"(" CHORD.OR.BEAM="1")" + inner + "/>";
        const auto lyrics =
            ReadLyr(R"(<LKF SCOREID="1"><syllable LINE="1" SEP=" "><text>la</text>)" + start + "</syllable></LKF>",
                    &score.Part());
        ASSERT_TRUE(lyrics);
        const Figura* sung = lyrics->GetSyllables().front().start.Get();
        ASSERT_TRUE(sung) << inner;
        EXPECT_EQ(sung->GetKind() == Kind::Accordo ? sung : sung->GetContainer(), &chord) << inner;
        EXPECT_EQ(sung->GetStaffStep(), step) << inner;
        // Saving has to give back the same element, so the inner number is written only where a
        // single note of the chord was meant.
        EXPECT_THAT(SalvaLyr(*lyrics, {1, "id", "it"}).value(), testing::HasSubstr("\t\t" + start + "\n")) << inner;
    }
}

}  // namespace
}  // namespace partora
