// The token text in which lyrics are written: scanning it, checking it and showing it plain.
#include "core/score/lista_sillabe.h"
#include "core/score/lyric_tokens.h"
#include "support/score/test_score.h"

#include <tuple>

#include <gmock/gmock.h>

namespace partora {
namespace {

using Type = LyricToken::Type;

// Gives a token as one line: its type, its text in quotes, then its separator and count run
// together, as in "syllable 'la' -2".
std::string Describe(const LyricToken& token)
{
    // Indexed by the value of the enum, so the names have to stand in the order of its values.
    const char* types[] = {"blank", "skip", "syllable", "end"};
    std::string separator(1, token.separator);
    // Line ends and tabs are spelled out, and a null separator is shown as nothing. A space is
    // kept as it is, which is why "syllable '%x'  1" has two spaces before its count.
    separator = separator == "\n"                   ? "\\n"
                : separator == "\t"                 ? "\\t"
                : separator == std::string(1, '\0') ? ""
                                                    : separator;
    return std::string(types[static_cast<int>(token.type)]) + " '" + token.text + "' " + separator +
           std::to_string(token.count);
}

std::vector<std::string> Scan(std::string_view text)
{
    LyricScanner scanner(text);
    std::vector<std::string> tokens;
    // The end token stops the loop and is not listed, so an empty text gives an empty list.
    for (LyricToken token; (token = scanner.ScanToken()).type != Type::End;)
        tokens.push_back(Describe(token));
    return tokens;
}

TEST(LyricTokens, ScansSyllablesTheirSeparatorsAndWhatStandsBetween)
{
    using V = std::vector<std::string>;
    // Separators belong to the syllable before them and are counted. A syllable cut short by '%',
    // '[', '@' or '{' gets the separator 'e' with a count of 0. A bracket that closes after
    // separators still joins the text, so "lo__]" becomes 'lo]' with two underscores. Text in
    // braces is a blank, nested braces included, and an open brace runs to the end.
    const std::pair<const char*, V> cases[] = {
        {"la- la", {"syllable 'la' -1", "blank ' ' 0", "syllable 'la' 0"}},
        {"la--la", {"syllable 'la' -2", "syllable 'la' 0"}},
        {"@@]x", {"skip ']' @2", "syllable 'x' 0"}},
        {"@@ x", {"skip '' @2", "blank ' ' 0", "syllable 'x' 0"}},
        {"a/b\tc\n", {"syllable 'a' /1", "syllable 'b' \\t1", "syllable 'c' \\n1"}},
        {"la%x la[y la@",
         {"syllable 'la' e0", "syllable '%x'  1", "syllable 'la' e0", "syllable '[y'  1", "syllable 'la' e0",
          "skip '' @1"}},
        {"[la] lo__]", {"syllable '[la]' e0", "blank ' ' 0", "syllable 'lo]' _2"}},
        // What ends at its bracket has no separator, whatever the syllable before it had.
        {"la-[lo] x", {"syllable 'la' -1", "syllable '[lo]' e0", "blank ' ' 0", "syllable 'x' 0"}},
        {"{a {b} c} x{<i>}", {"blank '{a {b} c} ' 0", "syllable 'x' e0", "blank '{<i>}' 0"}},
        {"a{open", {"syllable 'a' e0", "blank '{open' 0"}},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Scan(text), tokens) << text;
}

TEST(LyricTokens, ChecksTheTextBeforeItIsLinked)
{
    // Each row is a text, the whole message, and the offset of the character blamed, counted from
    // 0. In "%a %b %c %d" that is the fourth '%', at 9. The messages are compared word for word,
    // so they have to change together with the checker's.
    const std::tuple<const char*, const char*, std::size_t> faults[] = {
        {"-la", "Syllable separators cannot not stay in this position", 0},
        {"la-_x", "Two adjacent syllable separators must be equal", 2},
        {"la-%x", "Refrain symbols cannot be in this position", 3},
        {"la -x", "Two adjacent syllable separators must be equal", 3},
        {"[-x", "The lyric symbol must be started with syllabes", 0},
        {"a-[b", "The lyric symbol must be ended with syllabes", 2},
        {"[[a", "Two symbols adjacent do not be equals", 0},
        {"%a %b %c %d", "You have only four line of strofes", 9},
    };
    std::vector<TokenFault> shown;
    const auto show = [&](const TokenFault& fault) { shown.push_back(fault); };
    for (const auto& [text, message, position] : faults) {
        shown.clear();
        // A fault is told in two ways, by the false result and by one call of the callback.
        // Exactly one is expected, so the check does not go on to report what follows from the
        // first.
        EXPECT_FALSE(CheckTokens(text, show)) << text;
        ASSERT_EQ(shown.size(), 1U) << text;
        EXPECT_EQ(shown[0].message, message) << text;
        EXPECT_EQ(shown[0].position, position) << text;
    }
    shown.clear();
    using namespace std::string_view_literals;
    // Four '%' pass here because each of the first three is closed by its ']' before the next. The
    // last text holds a null character, which a plain C string would end at; as a view it keeps
    // its full length, and the "-_" behind the null is not reported.
    for (const std::string_view text :
         {"@la"sv, "la %x"sv, "la@]"sv, "%a]%b]%c]%d"sv, "[la-la] lo__ $"sv, ""sv, "la\0-_x"sv})
        EXPECT_TRUE(CheckTokens(text, show)) << text;
    // A text that passes must not call the callback either.
    EXPECT_TRUE(shown.empty());
}

TEST(LyricTokens, GivesTheSyllablesBackAsTokens)
{
    const auto tokens = [](Sillaba syllable) { return syllable.GetTokenText(); };
    // Where the closing bracket goes depends on the separator: after hyphens, as in "la--]", but
    // before a space or a line end, as in "la] ". Scanning the text again relies on this order.
    EXPECT_EQ(tokens({.text = "la", .closes = true, .separator = '-', .separatorCount = 2}), "la--]");
    EXPECT_EQ(tokens({.text = "la", .closes = true, .separator = ' ', .separatorCount = 1}), "la] ");
    EXPECT_EQ(tokens({.text = "la", .opening = '%', .closes = true, .separator = '\n', .separatorCount = 1}), "%la]\n");
    // The "$" is written bare, although the syllable has a separator and a count of 3.
    EXPECT_EQ(tokens({.text = "$", .separator = '-', .separatorCount = 3}), "$");
    // The count is written out in full however large it is; nothing shortens a long extender.
    EXPECT_EQ(tokens({.text = "la", .separator = '_', .separatorCount = 1500}), "la" + std::string(1500, '_'));
    // These three values mark a syllable without a written separator, so nothing may follow the
    // text. The failure output shows the character code.
    for (const char none : {'N', '0', 'e'})
        EXPECT_EQ(tokens({.text = "{x} ", .separator = none, .separatorCount = 1}), "{x} ") << int(none);
}

// The words that a part gives back link again to the same syllables, a skip that closes a refrain included.
TEST(LyricTokens, ALinkedTextComesBackAsItWasTyped)
{
    for (const char* words : {"[la @@] mi", "[Hel-lo__] %lo_ @]", "a/b c--d", "[do %re-] mi"}) {
        TestScore score;
        score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        // The syllables are bound to the notes of the same part that owns the list. The eight
        // eighths leave enough notes for each of these texts.
        ASSERT_TRUE(lyrics.LinkLyricText(words, score.Part())) << words;
        EXPECT_EQ(lyrics.GetTokenText(), words);
    }
}

TEST(LyricTokens, ShowsThePlainWords)
{
    // Without the flag, separators, brackets and skips go, '+' becomes a space, and of nested
    // braces only the outer pair is removed. Line ends stay.
    EXPECT_EQ(StripTokens("[la-la a+e]\n%mi_ do/re@@ {a {b}}", false), "lala a e\nmi dore a {b}");
    EXPECT_EQ(StripTokens("{<b>}la {c", false), "<b>la c");
    // With the flag, the closed braces go together with what they hold. The brace that is never
    // closed loses only its sign, and its "c" is still shown.
    EXPECT_EQ(StripTokens("{<b>}la {c", true), "la c");
    EXPECT_EQ(StripTokens("la {a{b}", false), "la a{b}");
}

TEST(LyricLinking, GivesEachSyllableItsSeparatorAndHowManyNotesItCovers)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // Each way to end a syllable occurs once: hyphen, space, elision, extender, a '%' right behind
    // it, and the end of the text.
    ASSERT_TRUE(lyrics.LinkLyricText("a-b c/d e__f%g", score.Part()));
    struct Row {
        std::string text;
        char separator;
        int count;
        int span;
        bool hyphenated;
        bool elided;
    };
    std::vector<Row> rows;
    for (const Sillaba& syllable : lyrics.GetSyllables()) {
        // Entries that are not bound to a note are passed over, here and in the tests below, since
        // only sung syllables are of interest.
        if (syllable.IsBound())
            rows.push_back({syllable.text, syllable.separator, syllable.separatorCount, syllable.span,
                            syllable.hyphenated, syllable.elided});
    }
    // Row has no comparison of its own, so its fields are compared as a tuple.
    const auto fields = [](const Row& row) {
        return std::tuple(row.text, row.separator, row.count, row.span, row.hyphenated, row.elided);
    };
    // The span counts the figures after the first: "e__" covers two more, and "a-" reaches the
    // note of "b". An elision counts as hyphenated too. The 'e' of "f" and the '0' of "g" stand
    // for no written separator, and both come with a count of 1.
    const std::vector<Row> expected{{"a", '-', 1, 1, true, false},  {"b", ' ', 1, 0, false, false},
                                    {"c", '/', 1, 1, true, true},   {"d", ' ', 1, 0, false, false},
                                    {"e", '_', 2, 2, false, false}, {"f", 'e', 1, 0, false, false},
                                    {"g", '0', 1, 0, false, false}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(fields(rows[i]), fields(expected[i])) << rows[i].text;
}

// A new verse line goes back to the note where the innermost open refrain began; closing it goes on from there.
TEST(LyricLinking, AVerseLineStartsAgainWhereItsRefrainBegan)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    ASSERT_TRUE(lyrics.LinkLyricText("a [b c %d e] f", score.Part()));
    std::vector<std::tuple<std::string, const Figura*, int>> sung;
    for (const Sillaba& syllable : lyrics.GetSyllables()) {
        if (syllable.IsBound())
            sung.emplace_back(syllable.text, syllable.start.Get(), syllable.line);
    }
    // Returns a pointer to const, so that the expected tuples have the same types as the ones
    // collected.
    const auto note = [&](int index) -> const Figura* { return &score.Figure(1, index); };
    EXPECT_THAT(sung, testing::ElementsAre(std::tuple("a", note(0), 1), std::tuple("b", note(1), 1),
                                           std::tuple("c", note(2), 1), std::tuple("d", note(1), 2),
                                           std::tuple("e", note(2), 2), std::tuple("f", note(3), 1)));
}

// Words on a lower staff are refused; a refrain or a verse line too many ends the linking and leaves no syllables.
TEST(LyricLinking, StopsAtWhatTheNotesCannotCarry)
{
    struct Case {
        const char* words;
        int staff;
        bool linked;
        const char* message;
        const char* caption;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"la", 1, false, "Only first staff can be linked with Lyric", "Error", {}},
        {"[a [b [c [d [e [f g", 0, false, "ERROR: too many nested refrain operators", "Message", {}},
        {"[a %b %c %d %e f", 0, false, "ERROR: too many lyric lines", "Message", {}},
    };
    for (const Case& item : cases) {
        // Two staves, counted from 0: the first case writes its notes on staff 1, the lower one.
        TestScore score(2);
        score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6", {.staff = item.staff});
        ListaSillabe& lyrics = score.Part().GetLyrics();
        EXPECT_EQ(lyrics.LinkLyricText(item.words, score.Part()), item.linked) << item.words;
        // One prompt per case, no more: the linking stops at the first thing it cannot do.
        EXPECT_THAT(score.prompts.messages, testing::ElementsAre(item.message)) << item.words;
        EXPECT_THAT(score.prompts.captions, testing::ElementsAre(item.caption)) << item.words;
        std::vector<std::string> kept;
        for (const Sillaba& syllable : lyrics.GetSyllables()) {
            if (syllable.IsBound())
                kept.push_back(syllable.text);
        }
        // Nothing is kept, not even the syllables that had already found a note before the linking
        // failed.
        EXPECT_EQ(kept, item.kept) << item.words;
    }
}

TEST(LyricRepairs, AnExtenderOverABarLineHoldsItsNotesUntilTheLyricGoes)
{
    TestScore score;
    score.Write("C5/2 D5 | E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // The extender runs from the second note of measure 1 over both notes of measure 2, so its
    // span of 2 crosses the bar line.
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 1), .end = &score.Figure(2, 1), .span = 2});
    const Sillaba oh{.text = "oh", .start = &score.Figure(2, 0), .end = &score.Figure(2, 0)};
    lyrics.Add(oh);
    // "oh" wants a note in the middle of the extender, so Add leaves the list as it was.
    EXPECT_EQ(lyrics.GetSyllables().size(), 1U);
    // Deleting the lyrics has to free the notes they held as well. The same syllable, refused a
    // moment ago, is then accepted.
    lyrics.DeleteAll();
    lyrics.Add(oh);
    EXPECT_EQ(lyrics.GetSyllables().size(), 1U);
    EXPECT_EQ(lyrics.GetSyllables().front().text, "oh");
}

TEST(LyricRepairs, ADeletedNoteHandsItsWordToANeighbour)
{
    struct Case {
        const char* words;
        int deleted;
        std::vector<std::string> texts;
    };
    // A middle word joins the one before it, and the first word, which has none before it, joins
    // the one after. Both give "one two". With no other word to join, "one" keeps its text and
    // only moves to the next note.
    for (const auto& [words, deleted, texts] :
         {Case{"one two three", 1, {"one two", "three"}}, Case{"one two three", 0, {"one two", "three"}},
          Case{"one", 0, {"one"}}}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        ASSERT_TRUE(lyrics.LinkLyricText(words, score.Part()));
        ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, deleted)));
        std::vector<std::string> found;
        for (const Sillaba& syllable : lyrics.GetSyllables()) {
            if (syllable.IsBound())
                found.push_back(syllable.text);
        }
        EXPECT_EQ(found, texts) << words << " less note " << deleted;
        // Figures are looked up again after the deletion. When note 0 goes, the former second note
        // has become Figure(1, 0), so the same expectation fits every case.
        EXPECT_EQ(lyrics.GetSyllables().front().start, &score.Figure(1, 0)) << words << " less note " << deleted;
    }
}

// Each verse line keeps its word on a note that is deleted, and a word that no note is left for keeps its text.
TEST(LyricRepairs, EveryVerseOnADeletedNoteKeepsItsWord)
{
    TestScore score;
    score.Write("C5/2 D5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // Different lines may share a note, so both are accepted on the second one.
    for (const auto& [text, line] : {std::pair("la", 1), std::pair("lo", 2)})
        lyrics.Add({.text = text, .start = &score.Figure(1, 1), .end = &score.Figure(1, 1), .line = line});
    ASSERT_EQ(lyrics.GetSyllables().size(), 2U);
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 1)));
    // Moved to the note before, each on its own line: they must neither merge nor push each other
    // out.
    for (const Sillaba& syllable : lyrics.GetSyllables())
        EXPECT_EQ(syllable.start, &score.Figure(1, 0)) << syllable.text << " on line " << syllable.line;

    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 0)));
    // With the last note gone there is nothing to bind to. Only the presence of both words is
    // checked, not their order or what stands between them.
    EXPECT_THAT(lyrics.GetTokenText(), testing::AllOf(testing::HasSubstr("la"), testing::HasSubstr("lo")));
}

// Hyphens that lose their first note and so stand on the note of the syllable after them become one syllable with
// it; the figure before a note of a second voice is found in that voice.
TEST(LyricRepairs, CollapsedHyphensJoinTheSyllableOnTheirNoteAndEachVoiceIsWalkedOnItsOwn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.Write("G4/2 A4", {.layer = 1});
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "la", .start = &score.Figure(1, 0), .end = &score.Figure(1, 1), .span = 1, .hyphenated = true});
    lyrics.Add({.text = "lo", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 0)));
    ASSERT_EQ(lyrics.GetSyllables().size(), 1U);
    // Without its first note, "la" would begin and end on the note where "lo" stands. Two
    // syllables of one line cannot share it, so they merge, and the hyphen is kept as part of the
    // text.
    EXPECT_EQ(lyrics.GetSyllables()[0].text, "la- lo");
    EXPECT_EQ(lyrics.GetSyllables()[0].start, &score.Figure(1, 0));

    // The layer's own first half is expected, not the quarter of the first layer that comes just
    // before it in time.
    EXPECT_EQ(ListaSillabe::FindFigPrev(score.Figure(1, 1, 1), nullptr), &score.Figure(1, 0, 1));
    EXPECT_TRUE(score.prompts.messages.empty());
}

// The word after an extender that loses its note moves back onto the extender's last note, which the extender
// gives up.
TEST(LyricRepairs, AWordThatLosesItsNoteAfterAnExtenderTakesTheExtendersLastNote)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 0), .end = &score.Figure(1, 1), .span = 1});
    lyrics.Add({.text = "oh", .start = &score.Figure(1, 2), .end = &score.Figure(1, 2)});
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 2)));
    std::vector<std::tuple<std::string, const Figura*, const Figura*>> found;
    for (const Sillaba& syllable : lyrics.GetSyllables())
        found.emplace_back(syllable.text, syllable.start.Get(), syllable.end.Get());
    // "oh" moves from the third note to the second, where the extender ended. "Ah" shrinks to its
    // first note, and its extender survives as an underscore in the text.
    EXPECT_THAT(found, testing::ElementsAre(std::tuple("Ah_", &score.Figure(1, 0), &score.Figure(1, 0)),
                                            std::tuple("oh", &score.Figure(1, 1), &score.Figure(1, 1))));
}

TEST(LyricRepairs, TheFigureBeforeIsTheLastButASpaceOnTheWayFromWhereTheWalkBegins)
{
    TestScore score;
    score.Write("C5/2");
    // Puts a space behind the C, so the first measure holds C, a space and D. This is why D is
    // Figure(1, 2).
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()}}), score.Measure(1)));
    score.Write("D5/2 | E5/2 F5");
    ASSERT_TRUE(score.Figure(1, 1).IsSpace());
    const Figura* c = &score.Figure(1, 0);
    const Figura* d = &score.Figure(1, 2);
    const Figura* e = &score.Figure(2, 0);
    const Figura* f = &score.Figure(2, 1);
    struct Case {
        const Figura* figure;
        const Figura* from;
        const Figura* before;
        bool reported;
    };
    // The walk goes forward from its starting figure, or from the beginning when that is null, and
    // remembers the last figure that is not a space. D finds C across the space, and E finds D
    // across the bar line. Starting at the figure itself gives null. Starting at E in search of D
    // runs to the end, so the last figure F is returned and a message is shown.
    for (const auto& [figure, from, before, reported] :
         {Case{d, nullptr, c, false}, Case{e, nullptr, d, false}, Case{c, nullptr, nullptr, false},
          Case{e, d, d, false}, Case{e, e, nullptr, false}, Case{d, e, f, true}}) {
        score.prompts.messages.clear();
        EXPECT_EQ(ListaSillabe::FindFigPrev(*figure, from), before);
        EXPECT_EQ(score.prompts.messages.size(), reported ? 1U : 0U);
        if (reported) {
            EXPECT_THAT(score.prompts.messages.front(), testing::HasSubstr("FindFigPrev()"));
        }
    }
}

TEST(LyricRepairs, ARangeIsTakenWhereItsVerseStandsUpToItsEndFigure)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    const auto figure = [&](int index) -> Figura& { return score.Figure(1, index); };
    lyrics.Add({.text = "Ah", .start = &figure(0), .end = &figure(2), .span = 2});
    lyrics.Add({.text = "glo", .start = &figure(3), .end = &figure(4), .span = 1, .hyphenated = true});
    lyrics.Add({.text = "mi", .start = &figure(6), .end = &figure(6)});
    struct Case {
        int start;
        int end;
        int line;
        bool taken;
    };
    for (const auto [start, end, line, taken] : {Case{4, 4, 1, false}, Case{4, 5, 1, false}, Case{2, 3, 1, true},
                                                 Case{1, 1, 2, false}, Case{5, 6, 1, true}, Case{5, 5, 1, false}})
        EXPECT_EQ(lyrics.IsRangeTaken(figure(start), figure(end), &score.Measure(1), line, 0), taken)
            << start << " to " << end << " on line " << line;

    // A new syllable is tested up to its end figure even when hyphens lead there, so "fa" is
    // refused because "mi" holds figure 6.
    lyrics.Add({.text = "fa", .start = &figure(5), .end = &figure(6), .span = 1, .hyphenated = true});
    EXPECT_EQ(lyrics.GetSyllables().size(), 3U) << "hyphens that end on a taken figure";
}

TEST(LyricRepairs, BindingGivesHyphensAndElisionsOnlyToWhatRunsOn)
{
    TestScore score;
    score.Write("C5/4 D5");
    Figura* first = &score.Figure(1, 0);
    Figura* second = &score.Figure(1, 1);
    struct Case {
        Figura* last;
        bool hyphen;
        bool elision;
        bool hyphenated;
        bool elided;
    };
    // Hyphens need an end note other than the first, and an elision needs the hyphens as well.
    // Asking for an elision alone therefore gives neither, and so does asking for both on a single
    // note.
    for (const auto& [last, hyphen, elision, hyphenated, elided] :
         {Case{second, true, true, true, true}, Case{second, true, false, true, false},
          Case{second, false, true, false, false}, Case{first, true, true, false, false}}) {
        Sillaba syllable{.text = "la"};
        syllable.Bind(first, last, 1, hyphen, elision);
        // The notes and the span are taken over as given in every case, even where the flags are
        // dropped.
        EXPECT_EQ(std::tuple(syllable.start.Get(), syllable.end.Get(), syllable.span), std::tuple(first, last, 1));
        EXPECT_EQ(std::pair(syllable.hyphenated, syllable.elided), std::pair(hyphenated, elided))
            << hyphen << elision << (last == first);
    }
}

TEST(LyricRepairs, AnElisionLosingANoteBecomesOneSyllableThatKeepsTheNumberOfTheOneKept)
{
    struct Case {
        int deleted;
        int figure;
        int number;
    };
    // With the second note deleted, the syllable on the first lives on with number 1. With the
    // first deleted, the one on the second lives on with number 2, on a note that is now Figure(1,
    // 0).
    for (const auto [deleted, figure, number] : {Case{1, 0, 1}, Case{0, 0, 2}}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        // The elision runs from the first note to the second, where "ra" stands, so either
        // deletion leaves both syllables on one note.
        lyrics.Add({.text = "o",
                    .start = &score.Figure(1, 0),
                    .end = &score.Figure(1, 1),
                    .span = 1,
                    .hyphenated = true,
                    .elided = true});
        lyrics.Add({.text = "ra", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
        ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, deleted)));
        ASSERT_EQ(lyrics.GetSyllables().size(), 1U) << deleted;
        const Sillaba& kept = lyrics.GetSyllables().front();
        // The joined text keeps the slash and the order of the words, whichever of the two notes
        // was lost.
        EXPECT_EQ(kept.text, "o/ra") << deleted;
        EXPECT_EQ(kept.start, &score.Figure(1, figure)) << deleted;
        EXPECT_EQ(kept.number, number) << deleted;
    }
}

TEST(LyricRepairs, AnExtensionLosingItsFirstNoteStartsOnTheNextAndCollapsesOnItsLast)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 0), .end = &score.Figure(1, 2), .span = 2});
    // The extender covered three notes. Losing the first leaves it on two, so it only gets a new
    // start and its text does not change.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 0)));
    ASSERT_EQ(lyrics.GetSyllables().size(), 1U);
    EXPECT_EQ(lyrics.GetSyllables().front().start, &score.Figure(1, 0));
    EXPECT_EQ(lyrics.GetSyllables().front().end, &score.Figure(1, 1));
    EXPECT_EQ(lyrics.GetSyllables().front().text, "Ah");
    // Now a single note is left under it. An extender cannot run from a note to itself, so the
    // syllable stops being extended and the underscores become part of its text.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 0)));
    ASSERT_EQ(lyrics.GetSyllables().size(), 1U);
    EXPECT_EQ(lyrics.GetSyllables().front().text, "Ah_  _");
    EXPECT_EQ(lyrics.GetSyllables().front().start, &score.Figure(1, 0));
    EXPECT_FALSE(lyrics.GetSyllables().front().IsExtended());
}

}  // namespace
}  // namespace partora
