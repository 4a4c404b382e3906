// What a program that reads and writes the score from outside, as the analysis does, finds in the score model: the
// parts in score order, measures that it can add and fill, their headers, and figures and spanners that it makes.
#include "core/score/score_services.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/alteraz_composta.h"
#include "symbols/barra.h"
#include "symbols/chiave.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/pausa.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

using testing::ElementsAre;

// Records the argument of each RefreshViews call in call order, so that a test can compare the
// whole sequence and notice a missing or an extra call. The provided member offers this object as
// the ScoreViews. The tests declare it before the TestScore, so it exists before the score is
// built and is destroyed after it.
struct RecordedViews : ScoreViews {
    Provide<ScoreViews> provided{*this};
    std::vector<int> refreshed;
    void RefreshViews(int part) override { refreshed.push_back(part); }
};

// Takes a pixel other than 0xFFFFFF as ink and stops at the first one, so it tells that something
// was drawn, but not what or where. A canvas without width or height gives false.
bool AnyInk(const Canvas& canvas)
{
    for (int y = 0; y < canvas.GetHeight(); ++y) {
        for (int x = 0; x < canvas.GetWidth(); ++x) {
            if (canvas.GetPixel(x, y) != 0xFFFFFF)
                return true;
        }
    }
    return false;
}

TEST(ScoreRequests, ARefreshDrawsTheViewAgainAndTheOtherViewsOfThePartItShows)
{
    RecordedViews views;
    TestScore score;
    score.AddPart();
    score.Write("C5/4 D5 E5 F5");
    // Clearing here removes whatever the writing may have drawn, so ink found below must come from
    // Refresh.
    score.canvas.Clear();
    score.editor.Refresh();
    EXPECT_TRUE(AnyInk(score.canvas));
    // Part numbers count from 1 here, and 0 stands for the full score. The first Refresh therefore
    // reports 0 and this view reports 2. The exact match also means that adding the part, writing
    // the notes and calling ShowPart report nothing themselves.
    CurView().ShowPart(2);
    score.editor.Refresh();
    EXPECT_THAT(views.refreshed, ElementsAre(0, 2)) << "the full score tells every other view, a part view those of "
                                                       "its part";
}

TEST(ScoreRequests, MusicWrittenIntoThePartsHasEveryViewLayThemOutAgain)
{
    RecordedViews views;
    TestScore score;
    // One call is expected, with 0, the same number that a refresh of the full score reports.
    CurPartitura().parts.Relayout();
    EXPECT_THAT(views.refreshed, ElementsAre(0));
}

TEST(ScoreRequests, ThePartsAreFoundByIndexUntilTheFirstThatIsNotThere)
{
    TestScore score;
    score.AddPart(1, "Viola");
    score.AddPart(1, "Cello");
    std::vector<std::string> names;
    // The pointer declared in the condition ends the loop: indexes 0, 1 and 2 give parts, and
    // index 3 gives null. Callers can walk the parts in this way without asking for the count
    // first.
    for (int index = 0; const Spartito* part = GetSpartitoAt(index); ++index)
        names.push_back(part->GetNome());
    EXPECT_THAT(names, ElementsAre("", "Viola", "Cello"));
    EXPECT_EQ(GetListaSpartiti().GetCount(), 3);
    // The addresses are compared, because changes made through GetListaSpartiti must reach the
    // current score and not a copy of its list.
    EXPECT_EQ(&GetListaSpartiti(), &CurPartitura().parts);
}

TEST(ScoreRequests, AMeasureInsertedAfterAnotherIsEmptyAndFoundAtTheNextIndex)
{
    TestScore score;
    score.Write("C5/1 | D5/1");
    Spartito& part = score.Part();
    // The new measure goes in behind index 0 and takes index 1, which moves the D5 measure from 1
    // to 2. Three measures then fill indexes 0 to 2, and index 3 gives null.
    Battuta* added = part.AddBattutaAfter(*part.GetBattutaAt(0));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(part.GetBattutaAt(1), added);
    EXPECT_EQ(part.GetNumBattute(), 3);
    EXPECT_EQ(part.GetBattutaAt(3), nullptr);
    // The inserted measure starts without a layer, so code that walks its layers must cope with a
    // count of zero.
    EXPECT_EQ(added->GetMaxLayerCount(), 0);
    EXPECT_EQ(part.GetLastBattuta(), part.GetBattutaAt(2));
}

TEST(ScoreRequests, ANewPartTakesTheMeasuresAndTheBarLinesOfTheFirst)
{
    TestScore score;
    score.Write("C5/1 | C5/1 | C5/1");
    // The bar lines are changed before the part is added, since the new part has to pick them up
    // when it is made. Measure 1 keeps the bar line it had, so the unchanged case is compared too.
    score.Measure(2).ChangeBarra(BDoppia().GetBarKind());
    score.Measure(3).ChangeBarra(BFinale().GetBarKind());
    Spartito& added = CurPartitura().AddNewSpartito(1, 1, "");
    ASSERT_EQ(added.GetNumBattute(), 3);
    // Measure positions count from 1, while GetSpartitoAt below counts from 0, so its index 1 is
    // the second part.
    for (const MeasurePosition position : {1, 2, 3})
        EXPECT_EQ(added.GetMeasures().At(position)->GetBarra().GetKind(), score.Measure(position).GetBarra().GetKind())
            << position;
    EXPECT_EQ(GetSpartitoAt(1), &added);
}

TEST(ScoreRequests, AMeasureKeepsTheFiguresHeadersAndBarLineThatItIsGiven)
{
    TestScore score(3);
    Battuta& measure = score.Measure(1);
    // The number returned counts from 1, but GetAt counts from 0: the two additions return 1 and
    // 2, the note is then at index 0, and index 2 is already past the end. The last argument is
    // the layer.
    EXPECT_EQ(measure.AddFigura(std::make_unique<NSemiminima>(), 1), 1);
    EXPECT_EQ(measure.AddFigura(std::make_unique<PSemiminima>(), 1), 2);
    EXPECT_EQ(measure.GetLayer(1).GetFigures().GetAt(0)->GetBattuta(), &measure);
    EXPECT_EQ(measure.GetLayer(1).GetFigures().GetAt(2), nullptr);
    // Through a const measure GetLayer returns a pointer and can answer null for a layer that is
    // not there. The call on the non-const measure gives a reference, whose address must be the
    // same layer.
    const Battuta& read = measure;
    EXPECT_EQ(read.GetLayer(1), &measure.GetLayer(1));
    for (const int absent : {-1, 5, 12})
        EXPECT_EQ(read.GetLayer(absent), nullptr) << absent;

    // The meter is set without naming a staff and must reach the headers of staves 0, 1 and 2.
    // Keys and clefs below are set for one staff at a time.
    measure.SetTempo("3/4");
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(measure.GetIntestazione(staff).GetMeter().numerator, 3) << staff;
    Tempo meter;
    measure.GetTempo(meter);
    EXPECT_EQ(std::pair(meter.GetNumeratore(), meter.GetDenominatore()), std::pair(3, 4));

    // Key codes: 1 to 7 sharps, 8 to 14 one to seven flats.
    for (const int key : {0, 7, 8, 14}) {
        // The codes tried lie at the edges of the ranges: 7 is the last with sharps, 8 the first
        // with flats and 14 the last of all. Each must come back as the same code.
        measure.SetTipoArmatura(1, key);
        EXPECT_EQ(measure.GetArmatura(1), key);
    }
    // Staff 0 is read as well, to show that a clef set on staff 2 leaves the other staves alone.
    measure.SetChiave(2, CBasso());
    EXPECT_EQ(measure.GetChiave(2).GetKind(), Kind::CBasso);
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CViolino);

    measure.ChangeBarra(BFineRit().GetBarKind());
    EXPECT_EQ(measure.GetBarra().GetKind(), Kind::BFineRit);
}

TEST(ScoreRequests, FiguresAreColouredToBeFoundAndBackAgain)
{
    // The numbers are checked at compile time, so changing either constant stops the build instead
    // of failing one test.
    static_assert(static_cast<int>(kHighlightColor) == 11 && static_cast<int>(kForeColor) == 1);
    NCroma note;
    note.SetColor(kHighlightColor);
    EXPECT_EQ(note.GetColor(), kHighlightColor);
    note.SetColor(kForeColor);
    EXPECT_EQ(note.GetColor(), kForeColor);
}

TEST(ScoreRequests, ATextMeasuresItselfInTheFontItIsGiven)
{
    TestScore score;
    Text text(FontSlot::Text);
    text.SetText("Tonic");
    // The extents are kept by value, so this measurement survives the change of font.
    // UpdateMetrics has to run again after SetFont to give the figures of the new font.
    const Extents inText = text.UpdateMetrics();
    text.SetFont(FontSlot::Big);
    EXPECT_EQ(text.GetFont(), FontSlot::Big);
    const Extents inBig = text.UpdateMetrics();
    EXPECT_GT(inBig.up + inBig.right, inText.up + inText.right) << "the big font is the larger";
}

TEST(ScoreRequests, KindCodesTellTheClassesApart)
{
    struct Row {
        Kind kind;
        int code;
    };
    // The codes are written out as numbers because an enumerator inserted into Kind would shift
    // those after it without any compile error. A program that stores or compares the numbers
    // would then mistake one class for another.
    for (const Row& row : {Row{Kind::DoppioDiesis, 10},  Row{Kind::DoppioBemolle, 11},  Row{Kind::Diesis, 12},
                           Row{Kind::Bemolle, 15},       Row{Kind::Bequadro, 18},       Row{Kind::CViolino, 24},
                           Row{Kind::CViolino8, 25},     Row{Kind::CBasso, 26},         Row{Kind::CBasso8, 27},
                           Row{Kind::CBaritono, 28},     Row{Kind::CTenore, 29},        Row{Kind::CContralto, 30},
                           Row{Kind::CMezzoSoprano, 31}, Row{Kind::CSoprano, 32},       Row{Kind::GruppoNote, 65},
                           Row{Kind::Accordo, 66},       Row{Kind::LegaturaValore, 70}, Row{Kind::LegatQuadra, 71},
                           Row{Kind::Legatura, 72},      Row{Kind::Annotazione, 144}})
        EXPECT_EQ(static_cast<int>(row.kind), row.code);

    // The table above checks the enumeration, and these objects check that each class reports its
    // own entry. The chord is built with the kind of a quarter note but must still report 66,
    // since that argument gives its value and not its class.
    const std::unique_ptr<DrawObject> made[] = {
        std::make_unique<CViolino>(),
        std::make_unique<CViolino8>(),
        std::make_unique<CBasso>(),
        std::make_unique<CBasso8>(),
        std::make_unique<CBaritono>(),
        std::make_unique<CTenore>(),
        std::make_unique<CContralto>(),
        std::make_unique<CMezzoSoprano>(),
        std::make_unique<CSoprano>(),
        std::make_unique<GruppoNote>(),
        std::make_unique<Accordo>(Kind::NSemiminima),
        std::make_unique<LegaturaValore>(),
        std::make_unique<LegatQuadra>(),
        std::make_unique<Annotazione>(),
    };
    std::vector<int> codes;
    for (const auto& object : made)
        codes.push_back(static_cast<int>(object->GetKind()));
    EXPECT_THAT(codes, ElementsAre(24, 25, 26, 27, 28, 29, 30, 31, 32, 65, 66, 70, 71, 144));
}

TEST(ScoreRequests, NoteAndRestClassesLastFromABreveToAHundredAndTwentyEighth)
{
    const std::unique_ptr<Figura> notes[] = {
        std::make_unique<NBreve>(),      std::make_unique<NSemibreve>(),    std::make_unique<NMinima>(),
        std::make_unique<NSemiminima>(), std::make_unique<NCroma>(),        std::make_unique<NSemicroma>(),
        std::make_unique<NBiscroma>(),   std::make_unique<NSemibiscroma>(), std::make_unique<NFusa>(),
    };
    const std::unique_ptr<Figura> rests[] = {
        std::make_unique<PSemibreve>(),    std::make_unique<PMinima>(),    std::make_unique<PSemiminima>(),
        std::make_unique<PCroma>(),        std::make_unique<PSemicroma>(), std::make_unique<PBiscroma>(),
        std::make_unique<PSemibiscroma>(), std::make_unique<PFusa>(),
    };
    // Durations are fractions of a whole note. Nine notes halve from 2 down to 2/256, which is
    // 1/128. Powers of two are exact in a float, so plain equality is enough.
    float whole = 2;
    for (const auto& note : notes) {
        EXPECT_EQ(note->GetDuration(), whole) << static_cast<int>(note->GetKind());
        EXPECT_TRUE(note->IsNota());
        EXPECT_FALSE(note->IsPausa());
        whole /= 2;
    }
    // The rests begin at the whole rest, one step later than the notes, so eight of them also end
    // at 1/128.
    whole = 1;
    for (const auto& rest : rests) {
        EXPECT_EQ(rest->GetDuration(), whole) << static_cast<int>(rest->GetKind());
        EXPECT_TRUE(rest->IsPausa());
        EXPECT_FALSE(rest->IsNota());
        whole /= 2;
    }
    const PDueBattute twoMeasures;
    EXPECT_TRUE(twoMeasures.IsPausa());
    EXPECT_TRUE(Accordo(Kind::NCroma).IsNota());
    // A group holds notes but is not one itself, whereas a chord counts as a note. Code that
    // filters with IsNota therefore has to look into groups separately.
    EXPECT_FALSE(GruppoNote().IsNota());
}

TEST(ScoreRequests, DotsLengthenAFigureByAHalfAQuarterAndAnEighthInTurn)
{
    // Each dot adds half of what the one before added: 1 + 1/2 = 1.5, then 1.75, then 1.875. On a
    // quarter note this gives 0.375, 0.4375 and 0.46875, all exact in a float.
    for (const auto& [dots, length] : {std::pair(1, 1.5F), std::pair(2, 1.75F), std::pair(3, 1.875F)}) {
        NSemiminima note;
        auto made = std::make_unique<PuntoValore>(dots);
        EXPECT_EQ(made->GetCount(), dots);
        note.SetPuntoValore(std::move(made), true);
        EXPECT_EQ(note.GetDuration(), 0.25F * length) << dots;
    }
}

TEST(ScoreRequests, AChordTakesNotesOfItsFirstNotesValueInItsListAndAGroupInItsOwn)
{
    // The chord starts as an eighth, but the first note added is a quarter and turns its duration
    // into 0.25. From then on a note must match: the second quarter is taken, while the eighth
    // gets null and leaves the count at 2.
    Accordo chord(Kind::NCroma);
    chord.InitDefaults();
    EXPECT_EQ(chord.GetKind(), Kind::Accordo);
    EXPECT_EQ(chord.GetMembers().GetCount(), 0);
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 0)), nullptr);
    EXPECT_EQ(chord.GetDuration(), 0.25F) << "the first note gives the value";
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 4)), nullptr);
    EXPECT_EQ(chord.AddNota(std::make_unique<Nota>(Kind::NCroma, 2)), nullptr) << "another value";
    EXPECT_EQ(chord.GetMembers().GetCount(), 2);
    EXPECT_EQ(chord.GetMembers().GetAt(1)->GetStaffStep(), 4);
    EXPECT_EQ(chord.GetMembers().GetAt(2), nullptr);

    GruppoNote group;
    for (int step : {0, 2}) {
        std::unique_ptr<Figura> note = std::make_unique<Nota>(Kind::NCroma, step);
        // A group is handed the named pointer without std::move and answers whether it took the
        // figure. A chord answers with a pointer to the note, or null.
        ASSERT_TRUE(group.AddFigura(note));
    }
    EXPECT_EQ(group.GetMembers().GetAt(1)->GetStaffStep(), 2);
    EXPECT_EQ(group.GetMembers().GetAt(2), nullptr);
}

TEST(ScoreRequests, AFiguresStaffStepCountsFromTheBottomLine)
{
    TestScore score;
    // Each line or space counts as one step. E4 is on the bottom line at 0, C4 lies two steps
    // below it at -2, and F5 on the top line is at 8.
    score.Write("E4/4 C4 F5");
    EXPECT_EQ(score.Figure(1, 0).GetStaffStep(), 0);
    EXPECT_EQ(score.Figure(1, 1).GetStaffStep(), -2);
    EXPECT_EQ(score.Figure(1, 2).GetStaffStep(), 8);
}

TEST(ScoreRequests, ANoteTakesItsStemFlagAndAccidentalsAsTheyAreSet)
{
    NSemiminima note;
    note.SetStemLength(20);
    EXPECT_EQ(note.GetStemLength(), 20);
    EXPECT_TRUE(note.IsStemUp());
    // The stem is already up, so it is turned down first. Otherwise SetStemUp could do nothing and
    // still pass.
    note.SetStemDown();
    EXPECT_FALSE(note.IsStemUp());
    note.SetStemUp();
    EXPECT_TRUE(note.IsStemUp());
    NCroma eighth;
    eighth.SetFlag(false);
    EXPECT_FALSE(eighth.GetFlag());
    eighth.SetFlag(true);
    EXPECT_TRUE(eighth.GetFlag());

    // The accidentals are held by reference, so what is added here belongs to the note. The
    // repeated sharp is refused and not counted, which leaves two after three calls.
    // GetAlterazione counts from 1, in the order of adding.
    AlterazComposta& accidentals = note.GetAlterazComposta();
    EXPECT_TRUE(accidentals.AddAlterazione(Kind::Diesis, -1));
    EXPECT_FALSE(accidentals.AddAlterazione(Kind::Diesis, -1)) << "one of that kind is there";
    EXPECT_TRUE(accidentals.AddAlterazione(Kind::Bequadro, -1));
    EXPECT_EQ(accidentals.GetCount(), 2);
    EXPECT_EQ(accidentals.GetAlterazione(1)->GetKind(), Kind::Diesis);
    EXPECT_EQ(accidentals.GetAlterazione(2)->GetKind(), Kind::Bequadro);
}

TEST(ScoreRequests, AnAnnotationStandsAboveItsFigureWithTheTextItWasGiven)
{
    NSemiminima note;
    EXPECT_EQ(note.GetSign(SignSlot::Annotation), nullptr);
    auto made = std::make_unique<Annotazione>();
    made->SetText("I");
    // Attach takes ownership and is not told a slot: the annotation must reach
    // SignSlot::Annotation by what it is. The text is set beforehand because the local pointer is
    // empty after the move.
    note.Attach(std::move(made));
    const auto* annotation = static_cast<const FigureText*>(note.GetSign(SignSlot::Annotation));
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->GetKind(), Kind::Annotazione);
    EXPECT_EQ(annotation->GetText(), "I");
    EXPECT_TRUE(annotation->IsAbove());
}

TEST(ScoreRequests, TiesAndTupletBracketsJoinFiguresThatThePartOwns)
{
    TestScore score;
    score.Write("C5/8 C5 C5 | C5/2");
    Spartito& part = score.Part();
    auto tuplet = std::make_unique<LegatQuadra>();
    tuplet->SetTupleNumber(3);
    tuplet->SetTupleLine(true);
    // The part takes ownership and returns a pointer to the same object, so the cast back to
    // LegatQuadra holds. The local tuplet pointer is empty from here on.
    auto* bracket =
        static_cast<LegatQuadra*>(part.AddEsteso(std::move(tuplet), score.Figure(1, 0), score.Figure(1, 2)));
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(bracket->GetTupleNumber(), 3);
    EXPECT_TRUE(bracket->GetTupleLine()) << "drawn without its line";
    score.editor.Redraw();
    // Figure 1 lies between the two ends and was not named in the call, yet it must give the
    // bracket too. The figure in measure 2 is outside and gives null.
    for (const int figure : {0, 1, 2})
        EXPECT_EQ(score.Figure(1, figure).GetLegatQuadra(), bracket) << figure;
    EXPECT_EQ(score.Figure(2, 0).GetLegatQuadra(), nullptr);

    // The tie crosses the bar line, and adding it is enough to make the first note a tie start.
    IntEsteso* tie = part.AddEsteso(std::make_unique<LegaturaValore>(), score.Figure(1, 2), score.Figure(2, 0));
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetKind(), Kind::LegaturaValore);
    EXPECT_TRUE(score.Note(1, 2).IsTieStart());
    // The ends are numbered 1 and 2, not from 0, and each keeps its own measure because a spanner
    // may begin and end in different ones.
    tie->SetBattEstremo(1, &score.Measure(1));
    tie->SetBattEstremo(2, &score.Measure(2));
    EXPECT_EQ(std::pair(tie->GetBattEstremo(1), tie->GetBattEstremo(2)),
              std::pair(&score.Measure(1), &score.Measure(2)));
}

}  // namespace
}  // namespace partora
