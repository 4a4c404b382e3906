// The syllables of a part: the figures they cover on their verse line, and what they tell of themselves.
#include "core/score/lista_sillabe.h"
#include "support/score/test_score.h"

#include <tuple>

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(Syllables, MarkTheFiguresTheyCoverOnTheirLineAcrossBarLines)
{
    TestScore score;
    score.Write("C5/2 D5 | E5 F5");
    const std::vector<Figura*> figures{&score.Figure(1, 0), &score.Figure(1, 1), &score.Figure(2, 0),
                                       &score.Figure(2, 1)};
    // The fields first and last are indexes into the figures vector, where 0 and 1 are in measure
    // 1 and 2 and 3 in measure 2. The marked list has one entry for each figure.
    struct Case {
        int first;
        int last;
        bool hyphen;
        std::vector<bool> marked;
    };
    // Without a hyphen the last figure is marked as well, so 1 to 3 marks three figures across the
    // bar line. With a hyphen the last one stays free: 0 to 1 marks only figure 0.
    for (const auto& [first, last, hyphen, marked] :
         {Case{1, 3, false, {false, true, true, true}}, Case{0, 1, true, {true, false, false, false}},
          Case{2, 2, false, {false, false, true, false}}}) {
        // The marks are made anew for each case, so none can be left over from the one before.
        LyricMarks marks;
        Sillaba syllable{.text = "la", .line = 2};
        // The measure passed has to be the one that holds the first figure, hence the choice by
        // index.
        syllable.Bind(figures[first], figures[last], 0, last - first, &score.Measure(first < 2 ? 1 : 2), hyphen, false,
                      marks);
        EXPECT_EQ(std::tuple(syllable.start.Get(), syllable.end.Get(), syllable.hyphenated),
                  std::tuple(figures[first], figures[last], hyphen));
        for (std::size_t index = 0; index < figures.size(); ++index) {
            EXPECT_EQ(marks.Get(*figures[index], 2), marked[index]) << first << " to " << last << ", figure " << index;
            EXPECT_FALSE(marks.Get(*figures[index], 1)) << "another line";
        }
        syllable.MarkRange(*figures[first], *figures[last], 0, syllable.GetStartMeasure(), 2, false, false, marks);
        for (const Figura* figure : figures)
            EXPECT_FALSE(marks.Get(*figure, 2)) << first << " to " << last << " cleared";
    }
    LyricMarks marks;
    const Sillaba loose{.text = "la"};
    // Marking is switched on in this call, so it is the null measure that keeps the figure
    // unmarked.
    loose.MarkRange(*figures[0], *figures[0], 0, nullptr, 1, true, false, marks);
    EXPECT_FALSE(marks.Get(*figures[0], 1)) << "without a measure nothing is marked";
}

TEST(Syllables, OfADeletedMeasureGoToTheFiguresBeforeIt)
{
    TestScore score;
    score.Write("C5/2 D5 | E5 F5 | G5 A5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // Six syllables meet six half notes, one each, so c and d sit in the measure deleted next.
    // Their text must join b, the last syllable before the gap, and not be lost.
    ASSERT_TRUE(lyrics.LinkLyricText("a b c d e f", score.Part()));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(2)));
    std::vector<std::string> texts;
    for (const Sillaba& syllable : lyrics.GetSyllables()) {
        if (syllable.IsBound())
            texts.push_back(syllable.text);
    }
    EXPECT_THAT(texts, testing::ElementsAre("a", "b c d", "e", "f"));
    EXPECT_EQ(lyrics.FindByStart(score.Figure(1, 1)), 1U);

    // Forgetting the syllables frees their figures at once.
    lyrics.ClearNodes();
    // This figure carried a syllable before. If it still counted as covered, the new one would be
    // dropped and the list would stay empty.
    lyrics.Add({.text = "again", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
    EXPECT_EQ(lyrics.GetSyllables().size(), 1U);
}

TEST(Syllables, TellTheirLayerTheirMeasuresAndTheNumberThatTheListGaveThem)
{
    TestScore score;
    score.Write("C5/2 D5 | E5 F5");
    score.Write("G4/1", {.layer = 1});
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 1), .end = &score.Figure(2, 0), .span = 1});
    // "Ah" already reaches from measure 1 to this figure, so "oh" is refused. "low" starts in the
    // same measure but in layer 1, where nothing is covered, and is kept.
    lyrics.Add({.text = "oh", .start = &score.Figure(2, 0), .end = &score.Figure(2, 0)});
    lyrics.Add({.text = "low", .start = &score.Figure(1, 0, 1), .end = &score.Figure(1, 0, 1)});
    lyrics.Add({.text = "free", .separator = '\0'});
    ASSERT_EQ(lyrics.GetSyllables().size(), 3U) << "a syllable on a covered figure is dropped";

    struct Expected {
        const char* text;
        int layer;
        const Battuta* start;
        const Battuta* end;
        int number;
    };
    // Numbers follow the order of the list from 1, and the dropped syllable uses none up, so "low"
    // gets 2. A syllable without figures reports layer 0 and null measures.
    const Expected expected[] = {{"Ah", 0, &score.Measure(1), &score.Measure(2), 1},
                                 {"low", 1, &score.Measure(1), &score.Measure(1), 2},
                                 {"free", 0, nullptr, nullptr, 3}};
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const Sillaba& syllable = lyrics.GetSyllables()[index];
        const Expected& wanted = expected[index];
        EXPECT_EQ(std::tuple(syllable.text, syllable.GetLayer(), syllable.GetStartMeasure(), syllable.GetEndMeasure(),
                             syllable.GetNumber()),
                  std::tuple(std::string(wanted.text), wanted.layer, wanted.start, wanted.end, wanted.number));
        EXPECT_EQ(lyrics.FindByNumber(wanted.number), &syllable) << wanted.text;
    }
    // 65537 has 1 in its low 16 bits and therefore finds the first syllable.
    EXPECT_EQ(lyrics.FindByNumber(1 + 65536), &lyrics.GetSyllables()[0]) << "numbers compare in 16 bits";
}

TEST(Syllables, GiveTheirRefrainMarkAsOneCharacter)
{
    struct Case {
        char opening;
        bool closes;
        char mark;
    };
    // One character has to stand for both opening and closing. A closing syllable gives ']' even
    // if it opened with '[', and only the '%' opening differs, turning into '2' when it closes.
    for (const auto [opening, closes, mark] : {Case{' ', false, ' '}, Case{'[', false, '['}, Case{' ', true, ']'},
                                               Case{'%', false, '%'}, Case{'%', true, '2'}, Case{'[', true, ']'}}) {
        const Sillaba syllable{.text = "la", .opening = opening, .closes = closes};
        EXPECT_EQ(syllable.GetRefrainMark(), mark) << opening << closes;
    }
}

}  // namespace
}  // namespace partora
