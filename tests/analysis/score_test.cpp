/*
 * Checks the road from engraved music to analysis tree and back by writing small scores as text,
 * running the analysis or a menu command, and comparing the text that comes out. The fixture's
 * current score is the shared state: a loop over cases begins each one with NewScore, a command
 * appends its result as new parts below the existing ones, and the checks read those parts by
 * index. Durations are exact fractions, a tilde is a rest in the analysis text and a tie in the
 * written music, and chord notes before the last carry a duration of 0/1. Database, prompts,
 * progress and result pages are observed through recorders, so the messages and page texts can be
 * compared word for word.
 */
#include "analysis/analysis_progress.h"
#include "analysis/rules/rule_nodes.h"
#include "analysis/rules/rule_scores.h"
#include "analysis/score/figures.h"
#include "analysis/score/notation.h"
#include "analysis/score/score_reader.h"
#include "analysis/score/score_writer.h"
#include "analysis/store/normal_form.h"
#include "analysis/store/rule_store.h"
#include "analysis/support/analysis_test.h"
#include "core/score/layer.h"
#include "core/score/lista_battute.h"
#include "core/score/lista_int_est.h"
#include "core/score/lista_sillabe.h"
#include "core/score/pagina.h"
#include "symbols/chiave.h"

namespace partora::analysis {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum AnalysisCommand;

class ScoreAnalysis : public AnalysisTest {
protected:
    // The analysis is built anew from the current score on each call, so the text reflects parts
    // that a command has just appended. The tree is a temporary that dies at the end of the
    // statement; returning a string by value keeps the text alive after it.
    static std::string Notes(int part, int voice = 0)
    {
        return BuildFromScore()->GetPart(part)->GetVoice(voice)->GetContent();
    }

    /// Rules applied to a part of music in 2/4, and what they write into a second part.
    struct Rewriting {
        // Points to a rule set owned by the calling test. It can't be const, because applying the
        // rules stores the output part inside the set, where the next application replaces it.
        an_rewritrule* rules;
        std::string_view music;
        std::string_view result;
    };
    // Applies each rule set to a fresh one-part score and engraves its output as a second part,
    // which is why the result is read at index 1. A rule set may serve several cases in a row. The
    // fatal check inside leaves this helper at the first case without an output, skipping the
    // remaining cases, while the test that called it goes on.
    void ExpectEachRewritten(std::initializer_list<Rewriting> cases)
    {
        for (const Rewriting& each : cases) {
            NewScore();
            score->AddPart(each.music, {"2/4"});
            each.rules->ApplyRules(*BuildFromScore());
            ASSERT_NE(each.rules->GetOutputPart(), nullptr) << each.music;
            WriteToSpartito(*each.rules->GetOutputPart(), NewSpartitoLike(Kind::CViolino));
            EXPECT_EQ(score->Read(1), each.result) << each.music;
        }
    }
};

TEST_F(ScoreAnalysis, ReadsPitchesAndDurations)
{
    struct Case {
        std::string_view music;
        Staff staff;
        std::string_view notes;
    };
    // Each row isolates a reading rule. Tied notes merge, so 1/4 and 1/8 give 3/8. A whole rest
    // fills the measure, so r/1 in 3/4 lasts 3/4. An eighth in a triplet lasts 1/8 times 2/3, or
    // 1/12, while one in a duplet of 6/8 lasts 3/16. A written natural on F4 also holds for F5
    // until the bar line, after which the key's sharp returns. Key code 23 lowers B and leaves E,
    // the same result as one flat.
    const Case cases[] = {
        {"C4/4~ C4/8 r/8 C4,E4,G4/4.", {}, "C4,3/8,;~,1/8,;C4,0/1,;E4,0/1,;G4,3/8,;"},
        {"r/1 | G2/2:6", {"3/4", 0, Kind::CBasso}, "~,3/4,;G2,1/2,6;"},
        {"C4/8(3 D4/8 E4/8) F4/8(2 G4/8)", {"6/8"}, "C4,1/12,;D4,1/12,;E4,1/12,;F4,3/16,;G4,3/16,;"},
        {"F4/4 Fn4/4 F5/4 | F4/4", {"3/4", 1}, "F#4,1/4,;F4,1/4,;F5,1/4,;F#4,1/4,;"},
        {"B4/4 E4/4", {"2/4", 15 + 8}, "Bb4,1/4,;E4,1/4,;"},
    };
    for (const auto& [music, staff, notes] : cases) {
        NewScore();
        score->AddPart(music, staff);
        EXPECT_EQ(Notes(0), notes) << music;
    }
}

TEST_F(ScoreAnalysis, AVoiceIsReadFromOneLayerOfEveryMeasure)
{
    // Layer 1 gets music in the first and third measures and nothing in the second, while layer 0
    // is full throughout. The expected text has none of layer 0's notes, so the two layers must
    // not be mixed.
    score->Fill(score->AddPart("C4/2 D4/2 | E4/1 | F4/1", {"4/4", 1}), 1, "G4/4~ G4/8 r/8 r/2 | | A4/1");
    an_voice voice(1);
    BuildFromSpartito(voice, score->Part(0), 2);
    EXPECT_EQ(voice.GetContent(), "G4,3/8,;~,1/8,;~,1/2,;A4,1/1,;");
    ASSERT_EQ(voice.CountMeasures(), 3);
    EXPECT_EQ(voice.GetMeasure(1)->GetNFigures(), 0) << "a measure without the layer stays empty";
    EXPECT_EQ(voice.GetMeasure(1)->GetLength(), 0) << "and its length is what it holds";
    // The beginning is an index into the voice's figures, not a time: the first measure holds a
    // note and two rests, numbers 0 to 2, the second adds none, and so A4 is figure 3.
    EXPECT_EQ(voice.GetMeasure(2)->GetBeginAt(), 3);
    EXPECT_EQ(voice.GetMeasure(2)->GetKeySignature().GetName(), "G Major");
    // Analysis figures map back to the engraved objects they came from. The tied G4 pair counts as
    // one figure, so figure numbers and layer positions differ. Measures of a voice count from 0
    // here, but those of the score are fetched from 1, so the third measure is At(3).
    EXPECT_EQ(voice.FigureOfNote(3), score->Part(0).GetMeasures().At(3)->GetLayer(1).GetNested()[0]);
}

TEST_F(ScoreAnalysis, TheAnalysisOfAWindowIsBuiltFromItsScoreAndCompletedForSearches)
{
    score->AddPart("C4/4 D4/4 E4/4 F4/4");
    // One part in C major and one in D major is a tie, which the key with more flats wins, so the
    // score is in C. The second part is moved down a whole tone: D4 becomes C4, and F4, which the
    // key reads as F sharp, becomes E4.
    score->AddPart("D4/2 F4/2", {.key = 2}).SetNome("Clarinet");
    an_score tree;
    tree.BuildFromScore(window->GetScore(), *window);
    ASSERT_EQ(tree.GetParts().size(), 2U);
    EXPECT_EQ(tree.GetPart(1)->GetVoice(0)->GetContent(), "C4,1/2,;E4,1/2,;") << "in the key of the score";
    EXPECT_EQ(tree.GetPart(0)->GetVoice(0)->FindRepresentation(CriterionKind::Rhythm), nullptr) << "not completed yet";
    // Building and completing are two steps. Until completion a voice has its notes but no derived
    // texts such as the rhythm, and a search for one of those finds nothing. The comparison below
    // shows that the fixture's own builder returns a completed tree.
    CompleteAnalysisTree(tree);
    EXPECT_NE(tree.GetPart(0)->GetVoice(0)->FindRepresentation(CriterionKind::Rhythm), nullptr);
    EXPECT_EQ(tree.WriteTag(), BuildFromScore()->WriteTag());
}

TEST_F(ScoreAnalysis, OnlyAVoiceOfThePartNamedFiguredBassIsSearchedForItsFigures)
{
    // The names differ only in the case of one letter, so the comparison must be exact: a voice of
    // "Figured bass" gets the ten ordinary representations, and one of "Figured Bass" gets an
    // eleventh.
    for (const char* name : {"Flute", "Figured Bass", "Figured bass"})
        score->AddPart("C4/4 D4/4").SetNome(name);
    const std::unique_ptr<an_score> tree = BuildFromScore();
    for (const auto& [part, kinds] : {std::pair{0, 10u}, {1, 11u}, {2, 10u}}) {
        const an_voice& voice = *tree->GetPart(part)->GetVoice(0);
        EXPECT_EQ(voice.GetRepresentations().size(), kinds) << voice.GetName();
        EXPECT_EQ(voice.FindRepresentation(CriterionKind::FiguredBass) != nullptr, part == 1) << voice.GetName();
    }
    EXPECT_EQ(tree->GetPart(1)->GetVoice(1)->GetName(), "Figured Bass, Voice 1");

    std::vector<std::string_view> keys;
    for (const auto& representation : tree->GetPart(1)->GetVoice(0)->GetRepresentations())
        keys.push_back(GetKey(representation.GetKind()));
    // Fixes both the keys and their order. The figured bass text comes last, after the ten that
    // the other voices also have.
    EXPECT_THAT(keys,
                ElementsAre("voice", "notes", "interval", "approxinterval", "outline", "rhythm", "rhythm_interval",
                            "rhythm_approxinterval", "relative rhythm", "intervalorn", "figured bass"));
}

TEST_F(ScoreAnalysis, TheBottomLineFollowsTheClef)
{
    // An empty part still has one measure with a layer, which is filled by hand so that clefs can
    // stand between the notes.
    Layer& layer = score->AddPart("").GetMeasures().At(1)->GetLayer(0);
    for (const Kind clef : {Kind::CBasso, Kind::CViolino8, Kind::CViolino8Sopra, Kind::CTenore8, Kind::CBassoOld}) {
        layer.AddFigura(std::make_unique<Chiave>(clef, true));
        // Every note has position 0, the bottom line, so only the clef in force decides its pitch.
        // The header's treble clef gives E4, and the octave clefs move that to E3 and E5. The bass
        // clef put in first has no effect, as its G2 would otherwise open the line.
        layer.AddFigura(std::make_unique<Nota>(Kind::NCroma, 0));
    }
    // A clef before the first note yields to that of the header.
    EXPECT_EQ(Notes(0), "E4,1/8,;E3,1/8,;E5,1/8,;D2,1/8,;G2,1/8,;");
}

TEST_F(ScoreAnalysis, AnAccidentalHoldsInBothVoices)
{
    // The sharp is written in the second layer on F4, and the F5 in the first layer begins half a
    // measure later. It is read as F sharp, so an accidental reaches across layers and octaves
    // within its measure and the layers can't be resolved one after the other in isolation.
    score->Fill(score->AddPart("r/2 F5/2"), 1, "F#4/1");
    EXPECT_EQ(Notes(0), "~,1/2,;F#5,1/2,;");
}

TEST_F(ScoreAnalysis, ATransposingInstrumentIsReadInTheKeyOfTheScore)
{
    score->AddPart("C4/1");
    score->AddPart("D4/2 F4/2 | C4/2 Cn4/2", {.key = 2}).SetNome("Clarinet");
    // The key's sharp is in force before the move: two fifths down from C sharp is B, from C natural B flat.
    EXPECT_EQ(Notes(1), "C4,1/2,;E4,1/2,;B3,1/2,;Bb3,1/2,;");
    // The normal form names the transposition from the distance between the part's key and the
    // score's. D major read in C major means a written C that sounds as B flat; a part already in
    // the score's key gets an empty name.
    const std::string form = BuildNormalForm(*BuildFromScore())->WriteTag();
    EXPECT_THAT(form, HasSubstr("<Instrument name=\"Instrument 0\" transposition=\"\">"));
    EXPECT_THAT(form, HasSubstr("<Instrument name=\"Clarinet\" transposition=\"B flat\">"));
    EXPECT_THAT(form, HasSubstr("<tonality>\n<keysignature value=\"C Major\">"));
    EXPECT_THAT(form, HasSubstr("<metric>\n<TimeSignature value=\"4/4\">"));
    EXPECT_THAT(form, HasSubstr("</metric>\n<Reduction>")) << "no motive of eight notes repeats";
}

TEST_F(ScoreAnalysis, WritesBackWhatItRead)
{
    const std::pair<std::string_view, Staff> cases[] = {
        {"r/2 r/4 C4/4~ | C4/4 E4/2~ E4/8 r/8", {}},
        {"C4/8(3 r/8 E4/8) G4/4(3 G4/8) | G4/4. r/8", {"2/4"}},
        {"Fn4/4 F4/4 Fn5/2 | F4/1", {.key = 1}},
        {"r/2 C#4,E4/2~ | C#4,E4/1~ | C#4,E4/4 C4/2.:x", {}},
        {"r/2 r/2 G2/2 | A2/4(3~ A2/4) r/2(3 r/2)", {"3/2", 0, Kind::CBasso}},
    };
    for (const auto& [music, staff] : cases) {
        NewScore();
        score->AddPart(music, staff);
        // This command appends a copy of the part, so the round trip runs from engraving to
        // analysis and back. The cases cover ties over the bar line, triplets, explicit
        // accidentals in a key and a labelled note.
        Run(EnharmonicSpelling);
        EXPECT_EQ(Notes(1), Notes(0)) << music;
        // The sounding content is compared in every case, but the engraved text only for parts in
        // treble clef. The bass case, with its tied triplet and triplet rests in 3/2, is checked
        // by content alone.
        if (staff.clef == Kind::CViolino) {
            EXPECT_EQ(score->Read(1), music);
        }
    }
}

TEST_F(ScoreAnalysis, RespellsEveryPart)
{
    score->AddPart("F4/4 G4/4 G#4/4 G#4/4 | A#4/4 r/4 C5/4 C#5/4 | D#5/4 F5/2.");
    score->AddPart("F4/1 | G#4/1 | C5/1", {.key = 8});
    Run(EnharmonicSpelling);
    // Two source parts give two copies, so index 2 copies part 0 and index 3 copies part 1.
    ASSERT_EQ(score->CountParts(), 4);
    // Sharps turn into flats where the spelling calls for it: G sharp becomes A flat, A sharp B
    // flat, C sharp D flat and D sharp E flat. The second A flat shows no sign, because the flat
    // before it in the same measure still holds.
    EXPECT_EQ(score->Read(2), "F4/4 G4/4 Ab4/4 A4/4 | Bb4/4 r/4 C5/4 Db5/4 | Eb5/4 F5/2.");
    // Respelling isn't a blanket rule for sharps: the G sharp of this part, between F and C in a
    // key of one flat, stays as it is. The copy also keeps its own key signature to the last
    // measure.
    EXPECT_EQ(score->Read(3), "F4/1 | G#4/1 | C5/1");
    EXPECT_EQ(KeyOf(*score->Part(3).GetMeasures().At(3)).GetName(), "F Major");
}

TEST_F(ScoreAnalysis, ASpelledCopyKeepsTheTupletsOfItsSource)
{
    // Groups of 3, 7 and 5 must come back with the same number and bracket, both where a plain
    // note follows and where the group stands alone. The written text catches a lost bracket, and
    // the second check catches a changed duration.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2/4", "C4/8(3 D4/8 E4/8) F4/4"},
        {"4/4", "C4/8(7 D4/8 E4/8 F4/8 G4/8 A4/8 B4/8)"},
        {"3/4", "C4/16(5 D4/16 E4/16 F4/16 G4/16) C5/4"},
    };
    for (const auto& [meter, music] : cases) {
        NewScore();
        score->AddPart(music, {meter});
        Run(EnharmonicSpelling);
        EXPECT_EQ(score->Read(1), music) << meter;
        EXPECT_EQ(Notes(1), Notes(0)) << meter;
    }
}

TEST_F(ScoreAnalysis, FiguresTheBass)
{
    score->AddPart("C4,E4,G4/1 | E4,G4,C5/1 | G3,B3,D4,F4/2. C4/4");
    Run(FiguredBass);
    // Two parts are appended. The first holds what sounds above the bass, and the second the bass
    // with its figures after a colon. C, E, G gives 5, the inversion on E gives 6, the seventh
    // chord on G gives 7+, and the C that sounds alone gets 3 and faces a rest.
    EXPECT_EQ(score->Read(1), "En4,Gn4/1 | Gn4,Cn5/1 | Bn3,Dn4,Fn4/2. r/4");
    EXPECT_EQ(score->Read(2), "Cn4/1:5 | En4/1:6 | Gn3/2.:7+ Cn4/4:3");
    EXPECT_EQ(score->Part(2).GetNome(), "Figured Bass");
    const auto form = BuildNormalForm(*BuildFromScore());
    // The reduction is the last child of the form; the check of its tag keeps the loop below from
    // reading another element if that order changes.
    const an_node& reduction = *form->GetChildren().back();
    ASSERT_EQ(reduction.GetTagName(), "Reduction");
    std::vector<std::string> figures;
    for (const auto& descriptor : reduction.GetChildren()) {
        if (descriptor->GetAttribute(kDescriptorTypeKey) == "figured bass")
            figures.push_back(dynamic_cast<const an_textcontainer&>(*descriptor).GetText().value_or("none"));
    }
    // The figures form a single text in which each entry after the first opens with the step of
    // the bass that leads to it. From C4 to E4 is a major third up, 3Maj<; from E4 to G3 a major
    // sixth down, 6Maj>; from G3 to C4 a fourth up, 4j<.
    EXPECT_THAT(figures, ElementsAre(",0/1,5;3Maj<,0/1,6;6Maj>,0/1,7+;4j<,0/1,3;"));
}

TEST_F(ScoreAnalysis, EachRepeatedMotiveIsAThematicElementDescribedByEveryTextOfItsVoice)
{
    score->AddPart(kRepeatedPhrase);
    const auto form = BuildNormalForm(*BuildFromScore());
    std::vector<std::string> tags;
    // Order matters as well as content: three fixed sections come first, then one element for each
    // motive, then the reduction. The element checks run only on motives, since the other sections
    // may have no children.
    for (const auto& element : form->GetChildren()) {
        tags.push_back(element->GetTagName());
        if (element->GetTagName() != "thematicelement")
            continue;
        EXPECT_GT(element->CountChildren(), 0);
        for (const auto& descriptor : element->GetChildren()) {
            EXPECT_EQ(descriptor->GetTagName(), "descriptor");
            EXPECT_THAT(descriptor->GetAttribute(kDescriptorTypeKey).value_or(""), testing::Not(IsEmpty()));
            EXPECT_THAT(descriptor->GetContent(), testing::Not(IsEmpty())) << "an empty text gives no descriptor";
        }
    }
    // Needed before the ranges below, which take the first four tags and then everything from the
    // fourth to the one before the last. With five tags or more both ranges are valid and not
    // empty.
    ASSERT_GE(tags.size(), 5U);
    EXPECT_THAT(std::vector(tags.begin(), tags.begin() + 4),
                ElementsAre("nomenclature", "tonality", "metric", "thematicelement"));
    EXPECT_THAT(std::vector(tags.begin() + 3, tags.end() - 1), Each(testing::Eq("thematicelement")));
    EXPECT_EQ(tags.back(), "Reduction");
}

TEST_F(ScoreAnalysis, EveryPartNamedFiguredBassIsDescribedInTheReduction)
{
    // Counts the descriptors in the last section of the form, the reduction. The form is local, so
    // the count is taken before it is destroyed.
    const auto descriptors = [](const an_score& analysis) {
        const auto form = BuildNormalForm(analysis);
        return form->GetChildren().back()->CountChildren();
    };
    score->AddPart("C4/4 E4/4 G4/4 C5/4").SetNome("Figured Bass");
    const int one = descriptors(*BuildFromScore());
    EXPECT_GT(one, 0);
    score->AddPart("C4/4 E4/4 G4/4 C5/4").SetNome("Figured Bass");
    score->AddPart("C4/4 E4/4 G4/4 C5/4").SetNome("Figured bass");
    // Two parts with the exact name give twice the descriptors of one, so neither hides the other.
    // The third part, with a small b, must add nothing.
    EXPECT_EQ(descriptors(*BuildFromScore()), 2 * one) << "the name is compared exactly";

    const auto empty = BuildNormalForm(an_score());
    // An analysis without parts still writes its four sections, empty and in the usual order, so a
    // reader of the form needn't check whether a section exists.
    EXPECT_EQ(empty->WriteTag(), "<score>\n<nomenclature>\n</nomenclature>\n<tonality>\n</tonality>\n<metric>\n"
                                 "</metric>\n<Reduction>\n</Reduction>\n</score>\n");
}

TEST_F(ScoreAnalysis, APartOfAScoreIsBuiltFromItsScorePartIntoTheKeyOfTheScore)
{
    Spartito& source = score->AddPart("D4/2 F4/2 | Fn4/2 F4/2", {.key = 2, .clef = Kind::CBasso});
    score->Fill(source, 1, "r/1 | F4/1");
    an_score tree;  // in C major
    // The part is given number 3 although the score has fewer parts, and the name "Instrument 3"
    // comes from that number. A Spartito that has a name, like the flute below, passes that name
    // on instead.
    an_part& part = tree.Add<an_part>(3);
    part.BuildFromSpartito(source);
    EXPECT_EQ(part.GetAttribute("Instrument"), "Instrument 3");
    // This is the clef as a letter and a staff line, not a pitch: the bass clef is F on the fourth
    // line and the treble clef G on the second. It sits under the attribute name "Key", so don't
    // take it for the key signature checked next.
    EXPECT_EQ(part.GetAttribute("Key"), "F4");
    EXPECT_EQ(part.GetKeySignature().GetName(), "D Major") << "as written";
    ASSERT_EQ(part.GetVoices().size(), 2u);
    // The key's sharp and the written natural are in force before the part is moved two fifths down; the second
    // voice's F, which takes the key's sharp, decides over the natural of the first.
    EXPECT_EQ(part.GetVoice(0)->GetContent(), "C4,1/2,;E4,1/2,;Eb4,1/2,;E4,1/2,;");
    EXPECT_EQ(part.GetVoice(1)->GetContent(), "~,1/1,;E4,1/1,;");
    // The part keeps the key as written, D major, while the measures of its voices carry the key
    // they were moved into.
    EXPECT_EQ(part.GetVoice(1)->GetMeasure(1)->GetKeySignature().GetName(), "C Major");

    an_part& single = tree.Add<an_part>(4);
    Spartito& flute = score->AddPart("C4/1 | D4/1");
    flute.SetNome("Flute");
    single.BuildFromSpartito(flute);
    EXPECT_EQ(single.GetName(), "Flute");
    EXPECT_EQ(single.GetAttribute("Key"), "G2");
    ASSERT_EQ(single.GetVoices().size(), 2u) << "a voice also for the layer that holds nothing";
    EXPECT_EQ(single.GetVoice(1)->GetMeasures().size(), 2u);
    EXPECT_EQ(single.GetVoice(1)->GetLength(), 0);
}

TEST_F(ScoreAnalysis, TheKeyOfMostPartsWinsAndOnATieThatWithMoreFlats)
{
    constexpr int kOneFlat = 8;
    // In the first row D major has two parts against one and wins by number. In the second, two
    // sharps and one flat have one part each, and the flat key wins. The empty score below follows
    // the same order with no part to count, which leads to the extreme flat key.
    for (const auto& [keys, name] : {std::pair{std::vector{2, 2, kOneFlat}, "D Major"}, {{2, kOneFlat}, "F Major"}}) {
        NewScore();
        for (const int key : keys)
            score->AddPart("C4/1", {.key = key});
        EXPECT_EQ(BuildFromScore()->GetKeySignature().GetName(), name);
    }
    an_score none;
    none.ComputeKeySignature();
    EXPECT_EQ(none.GetKeySignature().GetName(), "C flat Major") << "with no parts no key wins: seven flats";
}

TEST_F(ScoreAnalysis, AChordLongerThanAWrittenValueIsFiguredOnEachPiece)
{
    // The C chord lasts 1/2 plus 1/8, or 5/8, which no single note value writes. The bass
    // therefore appears as a half and an eighth, and the figure 5 is repeated on both pieces.
    score->AddPart("C4,E4,G4/2~ C4,E4,G4/8 F4,A4,C5/8 C4,E4,G4/4 | C4/1");
    // This part adds only a rest and a doubled C, but it shifts the output: with two source parts
    // the upper part is read at index 2 and the bass at index 3.
    score->AddPart("r/1 | C4/1");
    Run(FiguredBass);
    EXPECT_EQ(score->Read(3), "Cn4/2:5 Cn4/8:5 Fn4/8:5 Cn4/4:5 | Cn4/1:3");
    EXPECT_EQ(score->Read(2), "En4,Gn4/2 En4,Gn4/8 An4,Cn5/8 En4,Gn4/4 | r/1") << "nothing but the bass sounds";
}

TEST_F(ScoreAnalysis, TheFiguredBassKeepsTripletsWithinTheirMeasure)
{
    score->AddPart("C4,E4,G4/8(3 F4,A4,C5/8 G4,B4,D5/8) F4,A4,C5/4 r/4 C4,E4,G4/8(3 r/8 G4,B4,D5/8)");
    Run(FiguredBass);
    // A harmony lasts until the next one, through any rests. The F chord of a quarter absorbs the
    // quarter rest after it and becomes a half. Within the second triplet the C chord absorbs the
    // eighth rest and is written as a quarter in the group of three.
    EXPECT_EQ(score->Read(1), "En4,Gn4/8(3 An4,Cn5/8 Bn4,Dn5/8) An4,Cn5/2 En4,Gn4/4(3 Bn4,Dn5/8)");
    EXPECT_EQ(score->Read(2), "Cn4/8(3:5 Fn4/8:5 Gn4/8):5 Fn4/2:5 Cn4/4(3:5 Gn4/8):5");
    for (const int part : {1, 2})
        EXPECT_FLOAT_EQ(score->Part(part).GetMeasures().At(1)->GetLayer(0).SumDurations(), 1) << part;
}

TEST_F(ScoreAnalysis, AFiguredBassStandsOnStemsOfTwentyStepsAndALoneBassFacesOneRestOfItsValue)
{
    // Where the bass is alone all through the measure, the upper part gets one rest: 2/4 and a dot
    // in 3/4 and in 6/8, and a whole rest in 4/4, even though the 6/8 bass was played as two
    // notes. Where a chord came first, the lone half is faced by two quarter rests.
    const std::array<std::string_view, 3> cases[] = {
        // metre  played                  the treble part above the bass
        {"4/4", "G3,B3,D4/2 C4/2", "Bn3,Dn4/2 r/4 r/4"},
        {"3/4", "C4/2.", "r/2."},
        {"6/8", "C4/4. C4/4.", "r/2."},
        {"4/4", "C4/2. r/4", "r/1"},
    };
    for (const auto& [meter, played, upper] : cases) {
        NewScore();
        score->AddPart(played, {meter});
        Run(FiguredBass);
        EXPECT_EQ(score->Read(1), upper) << meter;
        for (const int part : {1, 2}) {
            for (Figura* figure : score->Part(part).GetMeasures().At(1)->GetLayer(0).GetNested()) {
                // Rests are left out first, because the cast to a note is valid only for figures
                // that report being one. Whole notes are left out too, having no stem to measure.
                if (figure->IsNota() && figure->GetNominalDuration() < 1) {
                    EXPECT_EQ(static_cast<Nota*>(figure)->GetStemLength(), 20) << meter << " part " << part;
                }
            }
        }
    }
}

TEST_F(ScoreAnalysis, WhatSoundsAboveTheBassIsAChordEvenOfOneNote)
{
    score->AddPart("C4,E4/1 | F4,A4,C5/1");
    Run(FiguredBass);
    ASSERT_EQ(score->Read(1), "En4/1 | An4,Cn5/1");
    std::vector<Kind> kinds;
    // The written text can't tell a chord of one note from a plain note, since both read "En4/1",
    // so the kind of the engraved object is checked instead. Code that handles the upper part can
    // then count on finding chords there.
    for (Battuta& measure : score->Part(1).GetMeasures())
        kinds.push_back(measure.GetLayer(0).GetNested().at(0)->GetKind());
    EXPECT_THAT(kinds, ElementsAre(Kind::Accordo, Kind::Accordo));
}

TEST_F(ScoreAnalysis, TonalitiesAloneGoToATreblePartOnTheStepOfTheBassLabels)
{
    score->AddPart("C4,E4,G4/2 F4,A4,C5/2 | G3,B3,D4,F4/2 D4,F4,A4/2 | D4,F#4,A4,C5/2 G3,B3,D4,F#4/4 A3,C#4,E4,G4/4");
    Run(Tonalities);
    ASSERT_EQ(score->CountParts(), 2);
    EXPECT_EQ(score->Part(1).GetMeasures().At(1)->GetIntestazione(0).GetChiave().GetKind(), Kind::CViolino);
    // A label is written only where the tonality changes: the second measure is empty because C
    // major continues. In the third, the label takes the first quarter, a half rest fills the next
    // two, and the unnamed harmony begins on the fourth, marked with a question mark.
    EXPECT_EQ(score->Read(1), "A2/4:C Major | | A2/4:G Major r/2 A2/4:?");
}

TEST_F(ScoreAnalysis, ATonalityThatBeginsWithinAMeasureStandsAfterRestsOfTheLargestValuesFirst)
{
    score->AddPart("C4,E4,G4/1 | C4,E4,G4/4. C4,Eb4,G4/8 C4,Eb4,G4/2");
    Run(Tonalities);
    ASSERT_EQ(score->CountParts(), 2);
    // The pieces made by Split are views into this string, so it needs a name and must outlive
    // them. Splitting the temporary result of Read directly would leave them dangling.
    const std::string written = score->Read(1);
    const std::vector<std::string_view> measures = Split(written, '|');
    ASSERT_EQ(measures.size(), 2U) << score->Read(1);
    // The chord changes to C minor after 3/8 of the measure, which is filled as a quarter rest and
    // then an eighth rest. The pattern must match the whole measure, leading space included, so
    // nothing may follow the label. Its name is left open, because the place is what counts here.
    EXPECT_THAT(std::string(measures[1]), testing::MatchesRegex(" r/4 r/8 A2/4:[^ ]+")) << score->Read(1);
}

TEST_F(ScoreAnalysis, ANoteTiedOverTheBarLineSoundsInTheNextHarmony)
{
    // The upper notes are struck once and held over the bar line, while the bass is struck again.
    // If a tied note counted only where it begins, the second measure would show the C with
    // nothing above it.
    score->AddPart("E4,G4/1~ | E4,G4/2. F4,A4/4");
    score->AddPart("C3/1 | C3/2. F3/4", {.clef = Kind::CBasso});
    Run(FiguredBass);
    EXPECT_THAT(score->Read(2), testing::EndsWith("| En4,Gn4/2. Fn4,An4/4"));
}

TEST_F(ScoreAnalysis, TheFiguredBassRestsWhereAMeasureBeginsWithRests)
{
    score->AddPart("r/2 r/4 C4,E4,G4/4 | r/1 | r/2 E4,G4,C5/4 r/4");
    Run(FiguredBass);
    // Rests are kept only until the first harmony of a measure sounds. In the third measure the
    // half rest stays, but the quarter rest after the chord is absorbed, making the chord a half.
    // A measure that holds nothing but a rest comes out with no figures at all.
    EXPECT_EQ(score->Read(1), "r/2 r/4 En4,Gn4/4 | | r/2 Gn4,Cn5/2");
    EXPECT_EQ(score->Read(2), "r/2 r/4 Cn4/4:5 | | r/2 En4/2:6");
}

TEST_F(ScoreAnalysis, TheReductionAppendsFourPartsAndNamesTheTonalities)
{
    score->AddPart("C4,E4,G4/2 F4,A4,C5/2 | G3,B3,D4,F4/2 D4,F4,A4/2 | D4,F#4,A4,C5/2 G3,B3,D4,F#4/4 A3,C#4,E4,G4/4");
    Run(Reduction);
    ASSERT_EQ(score->CountParts(), 5);
    EXPECT_EQ(score->Part(4).GetNome(), "Tonalities");
    // These are the same labels on the same beats as in the lone tonality part, but on C1, as the
    // note that carries a label depends on the layout of the result. The last line shows them a
    // second time, in the second layer of the part above.
    EXPECT_EQ(score->Read(4), "C1/4:C Major | | C1/4:G Major r/2 C1/4:?");
    EXPECT_EQ(score->Read(3, 1), score->Read(4));
}

TEST_F(ScoreAnalysis, MotivesStandInTheMeasuresWhereTheyArePlayed)
{
    const std::string head = "C4/4 D4/8 E4/8 F4/4 G4/4";
    const std::string tail = "A4/4 G4/4 E4/2";
    const std::string twice(kRepeatedPhrase);
    struct Case {
        std::string first;
        std::string second;
        std::string motives;
    };
    // The motives come from the second part, so they must keep its measures and not move to the
    // front. Two empty measures before the phrase give two whole rests, and a gap between head and
    // tail gives one in the same place. The first part has long notes or nothing and adds no
    // motive.
    const Case cases[] = {
        {"C5/1 | B4/1 | | | |", "| | " + twice, "r/1 | r/1 | " + twice},
        {"| | |", twice, twice},
        {"| | | |", head + " | | " + tail + " | " + head + " | " + tail,
         head + " | r/1 | " + tail + " | " + head + " | " + tail},
    };
    for (const auto& [first, second, motives] : cases) {
        NewScore();
        score->AddPart(first);
        score->AddPart(second);
        Run(Motives);
        EXPECT_EQ(score->Read(2), motives) << second;
    }
}

TEST_F(ScoreAnalysis, TheResultOfARuleStandsWhereItsConditionIsMet)
{
    an_rewritrule rules;
    EXPECT_EQ(rules.GetOutputVoice(), nullptr);
    // The rule asks for C followed by E and writes one C of a quarter. It serves every case below,
    // since applying a set replaces its earlier output.
    rules.AddRule(0, NewQueryVoice("C4,1/4;E4,1/4;")->GetNotes(), ParseNote("C4,1/4"));
    struct Case {
        std::string_view firstLayer;
        std::string_view secondLayer;
        std::string_view result;
    };
    // Matching looks at the notes and not at their durations: the rule is given in quarters, yet
    // C4/8 E4/8 fits, and the result keeps its own quarter. Measures that are shorter than the
    // metre, such as D5/4 in 2/4, stay short in the output, so r/4 stands there. In the last row
    // one D is tied over three measures and the result still falls on the second beat of the
    // third.
    const Case cases[] = {
        {"| | C4/4 E4/4", "", "r/2 | r/2 | C4/4 r/4"},
        {"D5/2 | D5/4 | D5/2", "| | r/4 C4/8 E4/8", "r/2 | r/4 | r/4 C4/4"},
        {"D4/8~ | D4/2~ | D4/4 C4/4 | E4/2", "", "r/8 | r/2 | r/4 C4/4 | r/2"},
    };
    for (const auto& [firstLayer, secondLayer, result] : cases) {
        NewScore();
        score->Fill(score->AddPart(firstLayer, {"2/4"}), 1, secondLayer);
        // The analysis is a temporary that ends with this statement, while the output part is read
        // afterwards, so the output must not depend on the tree it was made from.
        rules.ApplyRules(*BuildFromScore());
        ASSERT_NE(rules.GetOutputPart(), nullptr);
        EXPECT_EQ(rules.GetOutputVoice(), rules.GetOutputPart()->GetVoices().at(0));
        WriteToSpartito(*rules.GetOutputPart(), NewSpartitoLike(Kind::CViolino));
        EXPECT_EQ(score->Read(1), result) << firstLayer;
    }
}

/// The numbers of a rule set's rules or a chord set's chords, in order.
template <typename Set>
std::vector<int> ChildNumbers(const Set& set)
{
    // The numbers are collected in stored order without sorting, so a comparison also checks the
    // order of the set.
    std::vector<int> numbers;
    for (const auto& child : set.GetChildren())
        numbers.push_back(child->GetNumber());
    return numbers;
}

TEST_F(ScoreAnalysis, RulesAreNumberedByTheirMeasuresAndShownAsTwoPartsInTwoFour)
{
    score->AddPart("C4/4 E4/4 | D4/2 | E4/2 | F4/4 A4/4", {"2/4"});
    score->AddPart("C4/2 | D4/2 | | F4/2", {"2/4"});
    an_rewritrule rules;
    rules.RulesFromScore(CurPartitura());
    // The third measure has a condition but no result in the second part, so it gives no rule. The
    // number 2 stays unused instead of the last rule moving up.
    EXPECT_THAT(ChildNumbers(rules), ElementsAre(0, 1, 3));
    // RuleAt takes a position in the set, not a rule number: position 2 holds the rule numbered 3,
    // and position 3 is past the end and gives null.
    ASSERT_NE(rules.RuleAt(2), nullptr);
    EXPECT_EQ(rules.RuleAt(2)->GetNumber(), 3);
    EXPECT_EQ(rules.RuleAt(2)->GetCondition()->GetNotes().size(), 2U);
    EXPECT_EQ(rules.RuleAt(2)->GetResult()->GetNotes().at(0).pitch, ParseNote("F4").pitch);
    EXPECT_EQ(rules.RuleAt(3), nullptr);
    EXPECT_EQ(an_singlerule().GetCondition(), nullptr);

    an_figurecontainer label;
    // The tag and the figure may be set in either order. Here the tag comes first, and the note's
    // text form joins both, while the content stays the figure as it was given. A figure with or
    // without its closing comma gives the same written form.
    label.SetTag("major");
    label.SetFigure("E4,1/4,");
    EXPECT_EQ(NoteText(label.GetNote()), "E4,1/4,major");
    EXPECT_EQ(label.GetContent(), "E4,1/4,");
    label.SetFigure("E4,1/4");
    EXPECT_EQ(label.WriteContent(), "E4,1/4,major") << "the note's text form, which the database keeps";
    EXPECT_EQ(an_figurecontainer().WriteContent(), "");

    // The rules are laid out one after the other, so three rules fill three measures and the gap
    // at number 2 disappears. The set must still own its three rules afterwards, which the next
    // check confirms.
    const std::unique_ptr<an_score> shown = BuildRuleScore(rules);
    EXPECT_EQ(rules.GetChildren().size(), 3U);
    for (const int part : {0, 1}) {
        const an_voice& voice = *shown->GetFirstVoice(part);
        ASSERT_EQ(voice.GetMeasures().size(), 3U);
        for (const an_measure* measure : voice.GetMeasures())
            EXPECT_EQ(Format("%d/%d", measure->GetTimeSignature().numerator, measure->GetTimeSignature().denominator),
                      "2/4");
    }
    EXPECT_EQ(shown->GetFirstVoice(0)->GetContent(), "C4,1/4,;E4,1/4,;D4,1/2,;F4,1/4,;A4,1/4,;");
    EXPECT_EQ(shown->GetFirstVoice(1)->GetContent(), "C4,1/2,;D4,1/2,;F4,1/2,;");

    NewScore();
    score->AddPart("");
    // Counts the requests to redraw. It is declared before the object that provides it to the
    // code, so it is destroyed after that and can't be called once gone.
    struct Repaints : ScoreViews {
        int count = 0;
        void RefreshViews(int /*part*/) override { ++count; }
    } repaints;
    const Provide<ScoreViews> recorded(repaints);
    // The score has a single empty part here. The conditions go into it, and a second part is made
    // for the results.
    rules.RulesToScore(window->GetScore());
    EXPECT_EQ(score->Read(0), "C4/4 E4/4 | D4/2 | F4/4 A4/4");
    EXPECT_EQ(score->Read(1), "C4/2 | D4/2 | F4/2");
    EXPECT_EQ(repaints.count, 2) << "the score is shown anew after each part written";
}

TEST_F(ScoreAnalysis, ARuleFitsTheSameShapeOnAnyDegreeAndAOneNoteRuleFitsEveryNoteOfItsText)
{
    an_rewritrule third;
    third.AddRule(0, NewQueryVoice("C4,1/4;E4,1/4;")->GetNotes(), ParseNote("C4,1/4"));
    // The single-note rule goes from D to E, a tone up, so the result lies a tone above whatever
    // note it meets: C gives D, A gives B and F gives G.
    an_rewritrule single;
    single.AddRule(0, NewQueryVoice("D4,1/4;")->GetNotes(), ParseNote("E4,1/8"));
    // C moved by a fifth lands on the G below it.
    ExpectEachRewritten({
        {&third, "G4/4 B4/4 | D5/2", "G3/4 r/4 | r/2"},
        {&third, "G4/4 Bb4/4", "r/2"},
        {&single, "C4/4 A5/4 | F3/2", "D4/8 r/8 B4/8 r/8 | G3/8 r/4 r/8"},
    });
}

TEST_F(ScoreAnalysis, EachRuleKeepsItsOwnMeasureWhenItIsShortOrHasNoResult)
{
    an_rewritrule rules;
    rules.AddRule(0, NewQueryVoice("C4,1/4;")->GetNotes(), ParseNote("C4,1/8"));
    // Builds a rule by hand with a condition and no result, which AddRule can't express here since
    // it takes both. Its measure in the second part must stay empty, so that the result of rule 2
    // still stands under its own condition.
    rules.Add<an_singlerule>(1).Add<an_rulecondition>().AddNote(ParseNote("D4,1/2"));
    rules.AddRule(2, NewQueryVoice("E4,1/4;")->GetNotes(), ParseNote("E4,1/4"));
    score->AddPart("");
    rules.RulesToScore(window->GetScore());
    // The measures have the length of their rules, 1/4, 1/2 and 1/4, without rests to fill them up
    // to the metre. A result shorter than its condition, like the eighth in the first measure,
    // gets no rest either.
    EXPECT_EQ(score->Read(0), "C4/4 | D4/2 | E4/4");
    EXPECT_EQ(score->Read(1), "C4/8 | | E4/4");
    EXPECT_EQ(rules.GetChildren().size(), 3U);
}

TEST_F(ScoreAnalysis, AStepToOrFromARestMatchesAnyOtherStepWithARestAndMovesTheResultNowhere)
{
    an_rewritrule toRest;
    // The condition is a step from a note to a rest, a step without a measurable interval. It fits
    // any step where at least one side is a rest, even rest to rest, but not A to B, where both
    // sides sound.
    toRest.AddRule(0, NewQueryVoice("C4,1/4;~,1/4;")->GetNotes(), ParseNote("C4,1/2"));
    an_rewritrule third;
    third.AddRule(0, NewQueryVoice("C4,1/4;E4,1/4;")->GetNotes(), ParseNote("C4,1/4"));
    ExpectEachRewritten({
        {&toRest, "G4/4 r/4 | A4/4 B4/4", "G3/4 C4/4 | r/2"},
        {&toRest, "r/4 r/4 | E4/4 F4/4", "C4/4 C4/4 | r/2"},
        {&third, "G4/4 r/4 | r/2", "r/2 | r/2"},
        {&third, "r/4 E4/4 | r/2", "r/2 | r/2"},
    });
}

TEST_F(ScoreAnalysis, ARuleWithoutAConditionNeverMatchesAndOneWithoutAResultWritesNothing)
{
    an_rewritrule rules;
    // The three rules are a result without a condition, a condition without a result, and a
    // condition with no notes. None may write anything or fail on the part it lacks, so the output
    // is all rests with the measures intact.
    rules.Add<an_singlerule>(0).Add<an_ruleresult>().AddNote(ParseNote("C4,1/4"));
    rules.Add<an_singlerule>(1).Add<an_rulecondition>().AddNote(ParseNote("C4,1/4"));
    rules.Add<an_singlerule>(2).Add<an_rulecondition>();
    ExpectEachRewritten({{&rules, "C4/4 D4/4 | E4/2", "r/2 | r/2"}});
}

TEST_F(ScoreAnalysis, ARuleComparesTheTextThatAVoicesNoteCarriesNowAndAnEmptyScoreGetsNoOutput)
{
    an_rewritrule rules;
    AnNote tagged = ParseNote("D4,1/4");
    // The text is part of what a condition compares, so this rule fits only notes marked "x". An
    // unmarked note with a fitting pitch stays out.
    tagged.SetText("x");
    rules.AddRule(0, std::vector{tagged}, ParseNote("E4,1/4"));

    an_score analysis;
    an_voice& voice = analysis.Add<an_part>(0).Add<an_voice>();
    voice.AddMeasure({2, 4}).SetLength(Fraction(1, 2));
    for (const char* note : {"C4,1/4", "G4,1/4"})
        voice.AppendNote(ParseNote(note));
    // The notes are appended to the voice as a whole, and Rebar then distributes them over its
    // measures. The tag is set on the second note afterwards, so the rules must read the figure as
    // it is when they are applied and not a text prepared earlier.
    voice.Rebar();
    voice.GetChild<an_figurecontainer>(1)->SetTag("x");
    rules.ApplyRules(analysis);
    ASSERT_NE(rules.GetOutputVoice(), nullptr);
    EXPECT_EQ(rules.GetOutputVoice()->GetContent(), "~,1/4,;A3,1/4,;") << "E moved as D to G lands on the A below";

    // Applies the same set again, this time to an analysis without a voice. The output of the
    // previous run must not survive, or a caller would take it for the result of this one.
    rules.ApplyRules(an_score());
    EXPECT_EQ(rules.GetOutputPart(), nullptr) << "the earlier output is gone, and no voice makes a new one";
    EXPECT_EQ(rules.GetOutputVoice(), nullptr);
}

TEST(RuleNodes, TakeTheirFieldsBackFromTheAttributesThatTheDatabaseHolds)
{
    // Nodes are made from a type name and filled one attribute at a time, as in loading from
    // stored rows. Each field must therefore be recoverable from its attribute, in whatever order
    // the attributes arrive.
    const std::unique_ptr<an_node> set = CreateNode("an_chordset", 0);
    set->ApplyAttribute("name", "Jazz");
    EXPECT_EQ(set->GetName(), "Jazz");
    auto& chord = dynamic_cast<an_chordtemplate&>(CreateNode("an_chordtemplate", *set, 0));
    an_node& label = CreateNode("an_figurecontainer", CreateNode("an_ruleresult", chord, 0), 0);
    // The tag arrives before the figure. Until the note is known the label is absent, and once it
    // comes the tag given earlier must still be there.
    label.ApplyAttribute("Tag", "dominant");
    EXPECT_EQ(chord.GetLabel(), std::nullopt) << "a label without its note names nothing";
    label.ApplyAttribute("Figure", "G4,1/4,");
    EXPECT_EQ(chord.GetLabel(), "dominant");
    chord.ApplyAttribute("Cipher", "7");
    // A second value for the same key replaces the first, so the number of attributes stays at
    // one.
    chord.ApplyAttribute("Cipher", "V7");
    EXPECT_EQ(chord.GetAttributes().size(), 1U) << "one attribute for each key";
    EXPECT_EQ(chord.GetAttribute("Cipher"), "V7");

    auto& tonality = dynamic_cast<an_tonalitycontainer&>(CreateNode("an_tonalitycontainer", chord, 1));
    tonality.ApplyAttribute("Figure", "D4,1/4,");
    tonality.ApplyAttribute("Mode", "Minor");
    EXPECT_EQ(tonality.GetTonic(), ParseNote("D4").pitch);
    EXPECT_EQ(tonality.GetMode(), "Minor");
}

TEST(RuleNodes, AFigureContainerWritesItsNoteAsParsedAndATemplateWithoutALabelNoteNamesNone)
{
    an_figurecontainer figure;
    figure.SetContent("A5");
    EXPECT_EQ(figure.GetAttribute("Figure"), "A5");
    figure.SetTag("V");
    EXPECT_EQ(figure.GetAttribute("Tag"), "V");
    // "A5" has no duration, and the written form shows that as -1/1. A length of -1 marks a
    // missing value, unlike 0/1, which the lower notes of a chord carry.
    EXPECT_EQ(figure.WriteContent(), "A5,-1/1,V") << "a note without a duration is written as it was read";

    AnNote note = ParseNote("Eb4,1/8");
    note.SetText("ii");
    // Setting a note replaces both attributes at once: the text of the note becomes the tag, and
    // the old "V" must be gone from it.
    figure.SetNote(note);
    EXPECT_EQ(figure.GetAttribute("Figure"), "Eb4,1/8,ii");
    EXPECT_EQ(figure.GetAttribute("Tag"), "ii");
    EXPECT_EQ(figure.WriteContent(), "Eb4,1/8,ii");

    an_chordtemplate chord;
    EXPECT_EQ(chord.GetLabel(), std::nullopt) << "no result";
    an_ruleresult& result = chord.Add<an_ruleresult>();
    EXPECT_EQ(chord.GetLabel(), std::nullopt) << "a result without a figure";
    an_figurecontainer& label = result.Add<an_figurecontainer>();
    EXPECT_EQ(chord.GetLabel(), std::nullopt) << "a figure without a note";
    label.SetFigure("G4,1/4,");
    // An empty label and no label are different answers. A template has none until its result
    // holds a figure with a note; after that a missing text reads as an empty string, so callers
    // should test for the value and not for its length.
    EXPECT_EQ(chord.GetLabel(), "") << "a note without a text";
}

TEST_F(ScoreAnalysis, AChordOfASetEndsAtItsTopNoteAndComesBackAsTwoParts)
{
    // The chord ends at the first note with a duration, because the notes below the top have 0/1.
    // C, E and G are taken, and the B4 that follows is ignored. The third measure has a chord but
    // will have no label in the second part, so it gives no template.
    score->AddPart("C4,E4,G4/4 B4/4 | D4,F4/2 | A4/2", {"2/4"});
    an_chordset alone;
    alone.FromScore(CurPartitura());
    EXPECT_TRUE(alone.GetChildren().empty()) << "without the labels' part there is nothing to take";

    score->AddPart("C4/2 | D4/2 | | ", {"2/4"});
    an_chordset chords;
    chords.FromScore(CurPartitura());
    EXPECT_THAT(ChildNumbers(chords), ElementsAre(0, 1));
    const auto& first = static_cast<const an_chordtemplate&>(*chords.GetChildren().at(0));
    EXPECT_EQ(first.GetNotes().size(), 3U) << "up to the first note that lasts";
    ASSERT_EQ(first.GetResult().size(), 1U);
    EXPECT_EQ(first.GetResult()[0].pitch, ParseNote("C4").pitch);
    // The label is stored as the first child, before the notes of the chord, so code that walks
    // the children can't assume that the first one is a note.
    EXPECT_EQ(first.GetChildren().front()->GetTypeName(), an_ruleresult::kTypeName) << "the label comes first";

    NewScore();
    score->AddPart("");
    // Written into a new score, the set gives back only what it kept: the B4 and the chord without
    // a label are absent, and the measures have the length of their chords.
    chords.ToScore(window->GetScore());
    EXPECT_EQ(score->Read(0), "C4,E4,G4/4 | D4,F4/2");
    EXPECT_EQ(score->Read(1), "C4/2 | D4/2");
}

TEST_F(ScoreAnalysis, TheScoreAnswersItsPartsThroughItsFirstHookAndEachPartShowsItsName)
{
    // Checked by the compiler, so a change of base class stops the build here. The second group
    // matters as much as the first: those lists must stay without hooks.
    static_assert(std::is_base_of_v<HookBlock, DrawObject> && std::is_base_of_v<HookBlock, Layer> &&
                  std::is_base_of_v<HookBlock, ListaFigure> && std::is_base_of_v<HookBlock, ListaBattute> &&
                  std::is_base_of_v<HookBlock, ListaIntEst> && std::is_base_of_v<HookBlock, ListaParentesi> &&
                  std::is_base_of_v<HookBlock, ListaSpartiti> && std::is_base_of_v<HookBlock, Partitura>);
    static_assert(!std::is_base_of_v<HookBlock, Lista<Figura>> && !std::is_base_of_v<HookBlock, ListaSillabe> &&
                      !std::is_base_of_v<HookBlock, ListaPagine>,
                  "the generic list and the syllable and page lists carry no hooks");

    for (const char* name : {"Violin", "Viola", "Cello"})
        score->AddPart("C4/4").SetNome(name);
    Parentesi& bracket = CurPartitura().brackets.Add(Kind::ParGraffa, score->Part(0), score->Part(1));

    Partitura another;
    // The answer is put into the request, and the return value is 0 either way. A score that isn't
    // the current one also answers with the parts of the current score, so the caller can't learn
    // from it whose parts they are.
    for (Partitura* asked : {&window->shownScore, &another}) {
        HookRequest request(HookRequest::kPartList, 0);
        EXPECT_EQ(asked->Hook0(&request), 0);
        EXPECT_EQ(request.list, &CurPartitura().parts);
    }
    // A request with another code passes through untouched: no list, and its value still 7.
    HookRequest other(1, 7);
    EXPECT_EQ(window->shownScore.Hook0(&other), 0);
    EXPECT_EQ(other.list, nullptr);
    EXPECT_EQ(other.value, 7);

    HookRequest request(HookRequest::kPartList, 0);
    Battuta& measure = *score->Part(0).GetMeasures().At(1);
    // The other six hooks do nothing on a score, a part or a measure, even for a request that the
    // first hook would answer. The one request is reused throughout, so the null list checked
    // further down covers all of these calls.
    for (auto hook : {&HookBlock::Hook1, &HookBlock::Hook2, &HookBlock::Hook3, &HookBlock::Hook4, &HookBlock::Hook5,
                      &HookBlock::Hook6}) {
        for (HookBlock* target : std::initializer_list<HookBlock*>{&window->shownScore, &score->Part(0), &measure})
            EXPECT_EQ((target->*hook)(&request), 0);
    }
    Pentagramma staff = score->Part(0).GetStaff(0);
    Nota figure(Kind::NCroma, 0);
    for (HookBlock* target : std::initializer_list<HookBlock*>{&measure, &staff, &bracket, &figure})
        EXPECT_EQ(target->Hook0(&request), 0);
    EXPECT_EQ(CurPartitura().brackets.Hook0(&request), 0);
    EXPECT_EQ(ListaSpartiti().Hook0(&request), 0);
    EXPECT_EQ(request.list, nullptr);
    EXPECT_THAT(prompts.messages, IsEmpty());

    // The first hook of the list of parts acts instead of answering: it shows one message for each
    // part, in score order. An empty list, asked above, shows none, which is why the messages are
    // checked before this call and again after it.
    EXPECT_EQ(CurPartitura().parts.Hook0(&request), 0);
    EXPECT_THAT(prompts.messages, ElementsAre("Score Violin", "Score Viola", "Score Cello"));
    EXPECT_THAT(prompts.captions, Each(testing::Eq("Message")));
    EXPECT_THAT(prompts.alone, Each(true));

    Run(AddEmptyPart);
    EXPECT_EQ(window->relaidOut, &CurPartitura().parts);
}

TEST_F(ScoreAnalysis, AnInstrumentIsNamedByTheNoteThatSoundsForItsWrittenC)
{
    // Key codes: 1 to 7 sharps, 8 to 14 one to seven flats.
    const std::pair<int, std::string_view> cases[] = {
        {1, "F"}, {2, "B flat"}, {3, "E flat"}, {4, "A flat"}, {5, "D flat"}, {6, ""},  {7, ""},
        {8, "G"}, {9, "D"},      {10, "A"},     {11, "E"},     {12, "B"},     {13, ""}, {0, ""},
    };
    for (const auto& [key, sounding] : cases) {
        NewScore();
        // Two parts in C are needed so that C major outvotes the horn. With a single one the votes
        // would be tied, and a horn in a flat key would set the key of the score and have no
        // transposition left to name.
        score->AddPart("C4/1");
        score->AddPart("C4/1");
        score->AddPart("C4/1", {.key = key}).SetNome("Horn");
        EXPECT_THAT(BuildNormalForm(*BuildFromScore())->WriteTag(),
                    HasSubstr("<Instrument name=\"Horn\" transposition=\"" + std::string(sounding) + "\">"))
            << key;
    }
}

TEST_F(ScoreAnalysis, EveryCommandCopesWithAnEmptyScoreAndNoDatabase)
{
    score->AddPart("");
    window->query = "";
    window->criteria.emplace();
    // Runs through the whole range of numbers, whether or not a command belongs to each, so a
    // number without a handler must be harmless too. The commands share one score, and the parts
    // that earlier ones append are there for the later ones.
    for (int id = 1000; id <= 1100; ++id)
        Run(static_cast<AnalysisCommand>(id));
    EXPECT_THAT(prompts.messages,
                testing::IsSupersetOf({"Database is not installed; You cannot export the Talvo Normal Form.",
                                       "Database is not installed; You cannot search in the database.",
                                       "Database is not installed; You cannot define or apply rewriting rules,"}));
    // The recorder keeps messages, captions and the flag for a box without an owner window in
    // parallel lists, so one index describes one box. The flag must be set for the export and
    // search messages and for no others; find returning 0 means that the text begins with the
    // phrase.
    for (std::size_t i = 0; i < prompts.messages.size(); ++i)
        EXPECT_EQ(prompts.alone[i], prompts.messages[i].find("Database is not installed; You cannot export") == 0 ||
                                        prompts.messages[i].find("Database is not installed; You cannot search") == 0)
            << prompts.messages[i];
    for (std::size_t i = 0; i < prompts.messages.size(); ++i) {
        if (prompts.messages[i].starts_with("Database is not installed; You cannot export")) {
            EXPECT_EQ(prompts.captions[i], "Message");
        }
    }
}

TEST_F(ScoreAnalysis, WithoutADatabaseNoSetIsStoredOrFound)
{
    an_rewritrule rules;
    rules.SetName("thirds");
    rules.AddRule(0, std::vector{ParseNote("C4,1/4,")}, ParseNote("E4,1/4,"));
    an_chordset chords;
    chords.SetName("triads");
    EXPECT_FALSE(rules.Save());
    EXPECT_FALSE(chords.Save());
    // Without a connection the loaders still return an object, with a status and a null root.
    // Callers have to look at the status before they use the root.
    for (const StoredRuleSets& stored : {analysis::LoadRewritingRules(), analysis::LoadChordSets()}) {
        EXPECT_EQ(stored.status, StoredRuleSets::Status::NotConnected);
        EXPECT_EQ(stored.root, nullptr);
    }

    // Saving from the menu says so, rather than leaving the user to think the set is kept.
    score->AddPart("C4/4 E4/4 G4/4 C5/4");
    for (const AnalysisCommand command : {SaveHarmonyRules, SaveHarmonyRulesAs, SaveRewritingRulesAs}) {
        prompts.messages.clear();
        // This is the queue of answers for the name prompt, filled anew for each command. The
        // prompt itself is recorded as the first message, so the failure notice is the second.
        prompts.texts = {"kept"};
        Run(command);
        ASSERT_EQ(prompts.messages.size(), 2U) << static_cast<int>(command);
        EXPECT_EQ(prompts.messages[1], "The rules could not be stored in the database.");
    }
}

TEST_F(ScoreAnalysis, CommandsNotYetMadeSaySoAndAskingForANameRepeatsUntilOneIsGivenOrCancelled)
{
    score->AddPart("C4/4 D4/4 E4/4 F4/4");
    for (const AnalysisCommand command :
         {SearchHarmonicPattern, NewHarmonyRules, NewRewritingRules, SaveRewritingRules})
        Run(command);
    // Four commands run but only three messages appear: saving the rewriting rules under their
    // present name ends without a word. Exact matching makes sure that it stays so.
    EXPECT_THAT(prompts.messages,
                ElementsAre("Not implemented yet",
                            "Not implemented yet; To create a new set of harmony rules, create a new Talvo object, "
                            "create your harmony rules, and save it",
                            "Not implemented yet; To create a new rewriting rule, create a new Talvo object, create "
                            "your rewriting rule, and save it"));
    EXPECT_THAT(prompts.captions, Each(std::string("Message")));

    prompts.messages.clear();
    prompts.captions.clear();
    // An answer is used up for each prompt, and an exhausted queue counts as cancelling. Two empty
    // answers therefore give three prompts for the harmony rules, and one empty answer gives two
    // for the rewriting rules.
    prompts.texts = {"", ""};
    Run(SaveHarmonyRules);
    prompts.texts = {""};
    Run(SaveRewritingRulesAs);
    EXPECT_THAT(prompts.messages, ElementsAre("Enter name of harmony rules:", "Enter name of harmony rules:",
                                              "Enter name of harmony rules:", "Enter name of rewriting rules:",
                                              "Enter name of rewriting rules:"))
        << "an empty name asks again, and cancelling ends the command";
    EXPECT_THAT(prompts.captions, Each(std::string("Input Text")));
    // Cancelling must leave the score as it was, with no part added.
    EXPECT_EQ(score->CountParts(), 1);
}

TEST_F(ScoreAnalysis, RespelledCopiesGoBelowTheScoreInTheClefsOfTheirSourcesAndAnEmptyPartInTreble)
{
    score->AddPart("C4/1", {.clef = Kind::CBasso});
    score->AddPart("E4/1");
    score->AddPart("G3/1", {.clef = Kind::CBasso});
    Run(EnharmonicSpelling);
    ASSERT_EQ(score->CountParts(), 6);
    EXPECT_EQ(window->relaidOut, &CurPartitura().parts) << "the window shows the new parts";
    const auto clefOf = [&](int part) {
        return score->Part(part).GetMeasures().At(1)->GetIntestazione(0).GetChiave().GetKind();
    };
    for (int part = 3; part < 6; ++part) {
        // The copies start at index 3 in the order of their sources, so copy and source are three
        // apart. The clefs alternate between bass and treble, which would reveal a clef taken from
        // the wrong neighbour.
        EXPECT_EQ(clefOf(part), clefOf(part - 3)) << "the voices are written with the clef they were read in";
        EXPECT_EQ(score->Read(part), score->Read(part - 3)) << part;
    }
    Run(AddEmptyPart);
    ASSERT_EQ(score->CountParts(), 7);
    EXPECT_EQ(clefOf(6), Kind::CViolino);
}

TEST_F(ScoreAnalysis, WithoutADatabaseTheSearchPageHasItsHeadingAlone)
{
    // Records the size asked for each page and opens no frame. Returning null shows that the text
    // of a page is made without one.
    struct Frames : PageFrames {
        std::vector<std::pair<int, int>> sizes;
        PageFrame* Open(ResultPage& /*page*/, int height, int width) override
        {
            sizes.emplace_back(height, width);
            return nullptr;
        }
    } frames;
    const Provide<PageFrames> provided(frames);
    score->AddPart("C4/4 D4/4 E4/4 F4/4");
    Run(DatabaseGeneral);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_THAT(frames.sizes, ElementsAre(std::pair(460, 640)));
    // The whole page is compared, so any change in its markup shows up here. The table has its
    // heading row and no result rows.
    EXPECT_EQ(pages[0]->GetPageText(),
              "<HTML>\n<BODY bgcolor=\"#CCCCCC\">\n<table border=0 cellspacing=0 cellpadding=2 ><tr><td width=307 "
              "valign=top>Result of search</td><td width=307 valign=top></td></tr></table><BR><BR><table border=1 "
              "cellspacing=0 cellpadding=2><tr bgcolor=\"#999999\"><td width=180 valign=top >Correspondence</td><td "
              "width=80 valign=top >Talvo Id</td><td width=180 valign=top >Title</td><td width=170 valign=top "
              ">Author</td></tr></table>\n</BODY>\n</HTML>");
    EXPECT_THAT(prompts.messages, ElementsAre("Database is not installed; You cannot search in the database."));
    EXPECT_THAT(prompts.captions, ElementsAre("Message"));
    EXPECT_THAT(prompts.alone, ElementsAre(true)) << "the box belongs to no window";
}

TEST_F(ScoreAnalysis, AnOccurrencesPageCountsWhatItFoundAndLinksEachFromOne)
{
    score->AddPart("C4/4 D4/4 E4/4 F4/4");
    window->query = "F4,;C4,;";
    Run(SearchText);
    // A search without a hit still gives a page, with the count 0 and a table that ends after its
    // heading.
    EXPECT_EQ(pages.at(0)->GetPageText(),
              "<HTML>\n<BODY bgcolor=\"#CCCCCC\">\n<table border=0 cellspacing=0 cellpadding=2 ><tr><td width=307 "
              "valign=top>Element searched</td><td width=307 valign=top>F4,;C4,;</td></tr><tr><td width=307 "
              "valign=top>Number of occurrences found</td><td width=307 valign=top>0</td></tr></table><BR><BR><table "
              "border=1 cellspacing=0 cellpadding=2><tr bgcolor=\"#999999\"><td width=60 valign=top >Number</td><td "
              "width=180 valign=top >Form</td><td width=180 valign=top >Part</td><td width=180 valign=top "
              ">Beginning at</td></tr></table>\n</BODY>\n</HTML>");

    window->query = "D4,;E4,;";
    Run(SearchText);
    // The number shown counts from 1, but the link behind it counts from 0, so entry 1 leads to
    // hilite:0. Code that follows a link must not subtract one again.
    EXPECT_THAT(pages.at(1)->GetPageText(),
                HasSubstr("<tr bgcolor=\"#FFFFFF\"><td width=60 valign=top ><A HREF=\"hilite:0\">1 </A></td><td "
                          "width=180 valign=top >exact notes</td><td width=180 valign=top >"));
    EXPECT_THAT(pages.at(1)->GetPageText(), HasSubstr("<A HREF=\"hilite:1\">2 </A>"));

    window->query = "_,1/4;_,1/4;";
    Run(SearchRhythm);
    EXPECT_THAT(pages.at(2)->GetPageText(), HasSubstr("valign=top><font face=\"Rhythm\" size=\"5\">"));
    for (const std::string& row : Rows())
        EXPECT_THAT(row, testing::AnyOf(HasSubstr("|exact rhythm|"), HasSubstr("|rhythm|"))) << "only the two rhythms";
    // The loop above passes without checking anything if there are no rows, so this line is what
    // proves that the rhythm was found.
    EXPECT_FALSE(Rows().empty());
}

TEST_F(ScoreAnalysis, OneProgressBoxFollowsEveryStageOfACommandUntilTheWindowNextPaints)
{
    score->AddPart(kRepeatedPhrase);
    // Opening a progress box is recorded as a single blank, so counting the blanks counts the
    // boxes. The stages that follow under the same box add their names but no blank.
    const auto boxes = [&] { return std::ranges::count(prompts.progress, " "); };
    Run(Reduction);
    EXPECT_EQ(boxes(), 1) << "the chords and the motives are found under the box that the grid opened";
    EXPECT_THAT(prompts.progress, testing::IsSupersetOf({"Agregation of voices", "Normalization, second pass"}));
    Run(FiguredBass);
    // The box from the previous command is still open and is used again, so the count stays at
    // one. Only after it is closed does the next command open a second.
    EXPECT_EQ(boxes(), 1);
    CloseProgress();
    Run(FiguredBass);
    EXPECT_EQ(boxes(), 2);
    CloseProgress();

    NewScore();
    // Clears the record so that the exact sequence can be compared. The box was closed just
    // before, which is why the list begins with a blank again.
    prompts.progress.clear();
    Run(FiguredBass);
    EXPECT_THAT(prompts.progress, testing::ElementsAre(" ", "Agregation of voices", "Agregation of chords, first pass",
                                                       "Normalization, first pass", "Agregation of chords, second pass",
                                                       "Normalization, second pass"))
        << "a score without parts goes through every stage";
    CloseProgress();
}

TEST_F(ScoreAnalysis, WritesEachDurationInTheValuesThatMakeItUp)
{
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"4/4", "C4,3/8,;C4,5/8,;~,1/1,;", "C4/4. C4/2~ C4/8 | r/1"},
        {"4/4", "~,3/8,;C4,5/8,;~,1/1,;", "r/4 r/8 C4/2~ C4/8 | r/1"},
        {"4/4", "~,3/4,;C4,1/2,;~,3/4,;", "r/2 r/4 C4/4~ | C4/4 r/2 r/4"},
        {"2/4", "C4,1/12,;D4,1/12,;E4,1/12,;~,1/4,;", "C4/8(3 D4/8 E4/8) r/4 |"},
        {"4/4", "C4,2/5,;D4,2/5,;~,1/5,;", "C4/2(5 D4/2 r/4) |"},
        {"4/4", "E4,0/1,;G4,0/1,;C5,1/4,;~,3/4,;", "E4,G4,C5/4 r/2 r/4 |"},
        {"4/4", "C4,1/4,;~,1/4,;E4,0/1,;G4,1/4,;~,1/4,;", "C4/4 r/4 E4,G4/4 r/4 |"},
        {"4/4", "C4,1/1,;D4,1/1,;E4,1/1,;", "C4/1 | D4/1"},
        // A chord takes its sounding note and at most twelve others.
        {"4/4",
         "C3,0/1,;D3,0/1,;E3,0/1,;F3,0/1,;G3,0/1,;A3,0/1,;B3,0/1,;C4,0/1,;D4,0/1,;E4,0/1,;F4,0/1,;G4,0/1,;A4,0/1,;"
         "B4,0/1,;C5,1/1,;",
         "C3,D3,E3,F3,G3,A3,B3,C4,D4,E4,F4,G4,C5/1 |"},
    };
    for (const auto& [meter, content, written] : cases) {
        NewScore();
        score->AddPart("r/1 | r/1", {meter});
        const auto analysis = BuildFromScore();
        // The part already has a voice for each of its two layers, so this one becomes the third
        // and is written to layer 2, the layer read below. It takes its measures from the first
        // voice before any note is added.
        an_voice& voice = analysis->GetPart(0)->Add<an_voice>();
        voice.CopyMeasures(*analysis->GetPart(0)->GetVoice(0));
        // The last semicolon is cut off before splitting, as it would otherwise leave an empty
        // piece at the end that is no note.
        for (const std::string_view note : Split(content.substr(0, content.size() - 1), ';'))
            voice.AppendNote(ParseNote(note));
        // The notes were appended without regard to bar lines. After 3/4 of rest a C of 1/2
        // crosses into the next measure and is written as two tied quarters. There are two
        // measures, so of three whole notes the third is dropped. In the chord of fifteen the
        // lowest twelve and the top C5 remain, while A4 and B4 are lost.
        voice.Rebar();
        WriteToSpartito(*analysis->GetPart(0), NewSpartitoLike(Kind::CViolino));
        EXPECT_EQ(score->Read(1, 2), written) << content;
    }
}

TEST(TupletBrackets, CloseOnWholeBeatsOnAnotherRatioAndAtTheEndOfTheMeasure)
{
    struct Figure {
        Fraction value, ratio;
    };
    // The beat is a quarter. Three eighths at 2/3 make 1/4 and close the bracket. Halves at 4/5
    // last 2/5 each, so that group reaches a whole beat only with its quarter, at 1/1. A single
    // tuplet value is split into two tied halves, so that a bracket holds at least two pieces: 1/4
    // becomes 1/8 and a tied 1/8.
    const std::pair<std::vector<Figure>, std::string_view> cases[] = {
        {{{{1, 8}, {2, 3}}, {{1, 8}, {2, 3}}, {{1, 8}, {2, 3}}, {{1, 8}, 1}}, "(1/8 1/8 1/8) 1/8"},
        {{{{1, 2}, {4, 5}}, {{1, 2}, {4, 5}}, {{1, 4}, {4, 5}}}, "(1/2 1/2 1/4)"},
        {{{{1, 4}, {2, 3}}, {{1, 4}, 1}}, "(1/8 ~1/8) 1/4"},
        {{{{1, 8}, {2, 3}}, {{1, 8}, {2, 3}}, {{1, 8}, {4, 5}}}, "(1/8 1/8) (1/16 ~1/16)"},
        {{{{1, 8}, {2, 3}}, {{1, 8}, {2, 3}}}, "(1/8 1/8)"},
    };
    for (const auto& [figures, marked] : cases) {
        std::vector<Piece> pieces;
        {
            // The group works directly on the list of pieces, so the list must outlive it. The
            // inner block ends its life before the marks are read, and that is when a bracket
            // still open, as in the last case, gets its end.
            TupletGroup group(pieces, {1, 4});
            for (const auto& [value, ratio] : figures) {
                pieces.push_back({{}, 0, value, ratio, false});
                // The piece has to be in the list before the group hears of it, because the group
                // marks, and may split, the pieces stored there.
                group.AddToGroup(value, ratio);
            }
        }
        std::string text;
        for (const Piece& piece : pieces) {
            text += std::string(text.empty() ? "" : " ") + (piece.startsTuplet ? "(" : "") +
                    (piece.continues ? "~" : "") + std::to_string(piece.value.Numerator()) + "/" +
                    std::to_string(piece.value.Denominator()) + (piece.endsTuplet ? ")" : "");
        }
        EXPECT_EQ(text, marked);
    }
}

TEST_F(ScoreAnalysis, EachWrittenValueHasItsClassAndDotsAndEachAccidentalItsSign)
{
    struct Case {
        Fraction value;
        Kind note, rest;
        int dots;
    };
    // A value with a dot is one and a half times its plain one: 3/8 is a dotted quarter and 3/128
    // a dotted 1/64. The last two values, 1/3 and 5/8, match no plain or dotted note and fall back
    // to a quarter without dots, so callers have to break up such durations beforehand.
    const Case cases[] = {
        {{2, 1}, Kind::NBreve, Kind::PDueBattute, 0},      {{3, 1}, Kind::NBreve, Kind::PDueBattute, 1},
        {{1, 1}, Kind::NSemibreve, Kind::PSemibreve, 0},   {{3, 8}, Kind::NSemiminima, Kind::PSemiminima, 1},
        {{1, 128}, Kind::NFusa, Kind::PFusa, 0},           {{3, 128}, Kind::NSemibiscroma, Kind::PSemibiscroma, 1},
        {{1, 3}, Kind::NSemiminima, Kind::PSemiminima, 0}, {{5, 8}, Kind::NSemiminima, Kind::PSemiminima, 0},
    };
    for (const auto& [value, note, rest, dots] : cases) {
        const auto written = NewNote(value);
        EXPECT_EQ(written->GetValue(), note) << value.Numerator() << "/" << value.Denominator();
        EXPECT_EQ(written->GetDots(), dots) << value.Numerator() << "/" << value.Denominator();
        EXPECT_EQ(NewRest(value)->GetKind(), rest) << value.Numerator() << "/" << value.Denominator();
        EXPECT_EQ(NewRest(value)->GetDots(), dots) << value.Numerator() << "/" << value.Denominator();
    }

    using enum Accidental;
    for (const Accidental accidental : {Unset, DoubleFlat, Flat, Natural, Sharp, DoubleSharp}) {
        const auto written = NewNote({1, 4});
        SetAccidental(*written, accidental);
        EXPECT_EQ(NoteAccidental(*written), accidental) << static_cast<int>(accidental);
    }

    Spartito& part = score->AddPart("C4/2 C4/2");
    const std::vector<Figura*> figures = part.GetMeasures().At(1)->GetLayer(0).GetNested();
    ASSERT_EQ(figures.size(), 2U);
    // A tie needs two different figures. For the same one twice nothing is made and null comes
    // back, so the result should be checked before it is used.
    EXPECT_EQ(AddTie(*figures[0], *figures[0], part), nullptr);
    ASSERT_NE(AddTie(*figures[0], *figures[1], part), nullptr);
    EXPECT_EQ(score->Read(0), "C4/2~ C4/2");
}

TEST_F(ScoreAnalysis, AWrittenNoteShowsOnlyTheAccidentalThatTheKeyDoesNotGive)
{
    // With F sharp in the key, the plain F and B need no sign, while F natural and B flat do.
    // Comparing with the literal text as well as the source catches a sign that both readings
    // would lose.
    score->AddPart("F4/4 Fn4/4 B4/4 Bb4/4", {.key = 1});
    WriteToSpartito(*BuildFromScore()->GetPart(0), NewSpartitoLike(Kind::CViolino));
    EXPECT_EQ(score->Read(1), score->Read(0));
    EXPECT_EQ(score->Read(1), "F4/4 Fn4/4 B4/4 Bb4/4");
}

TEST_F(ScoreAnalysis, EachTiedPieceOfANoteShowsTheAccidentalThatItsPlaceDoesNotGive)
{
    // A note tied over a bar line begins its next piece in a measure where the earlier accidental
    // no longer holds, so the sign has to be worked out for each piece and not once for the whole
    // note. The natural after the tied F sharp checks that the sign is cancelled again.
    score->AddPart("r/2 r/4 F#4/4~ | F#4/4 Fn4/4 C#5/2~ | C#5/8 F#4/2~ F#4/8 r/4", {"4/4"});
    WriteToSpartito(*BuildFromScore()->GetPart(0), NewSpartitoLike(Kind::CViolino));
    EXPECT_EQ(score->Read(1), score->Read(0));
}

TEST_F(ScoreAnalysis, AWrittenNoteOnOrBelowTheMiddleLineAndEveryChordHaveTheirStemsUp)
{
    // B4 lies on the middle line of the treble staff and still has its stem up; C5, just above, is
    // the first to turn down. The chord of D5 and F5 lies higher but goes up all the same, so the
    // rule for single notes must not be applied to chords.
    score->AddPart("G4/4 B4/4 C5/4 D5,F5/4", {"4/4"});
    WriteToSpartito(*BuildFromScore()->GetPart(0), NewSpartitoLike(Kind::CViolino));
    std::string stems;
    for (Figura* figure : score->Part(1).GetMeasures().At(1)->GetLayer(0).GetNested()) {
        if (figure->IsNota()) {
            stems += static_cast<Nota*>(figure)->IsStemUp() ? "up " : "down ";
        }
    }
    EXPECT_EQ(stems, "up up down up ") << score->Read(1);
}

}  // namespace
}  // namespace partora::analysis
