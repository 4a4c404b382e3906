/*
 * Checks small reads and writes on the score model: walking a list, taking figures off a layer,
 * tempo marks, page boxes, brackets, and inserting or addressing parts. The tests that need music
 * build a TestScore first, because the static calls of Partitura and the functions CurPartitura
 * and CurView work on the score it sets up. Dialogs and the package that hears of new parts are
 * replaced by local structs that record what they are told.
 */
#include "core/score/parentesi.h"
#include "support/score/test_score.h"
#include "symbols/measure_signs.h"

#include <gtest/gtest.h>

namespace partora {
namespace {

TEST(ModelAccess, AWalkByNodeEndsPastEitherEndAndAtNull)
{
    Lista<int> list;
    list.InsertEnd(std::make_unique<int>(1));
    list.InsertEnd(std::make_unique<int>(2));
    std::vector<int> forward;
    // The null that NextNode gives after the last element is what ends the loop.
    for (const int* node = list.GetFirst(); node; node = list.NextNode(node))
        forward.push_back(*node);
    EXPECT_EQ(forward, (std::vector<int>{1, 2}));
    std::vector<int> backward;
    for (const int* node = list.GetLast(); node; node = list.PrevNode(node))
        backward.push_back(*node);
    EXPECT_EQ(backward, (std::vector<int>{2, 1}));
    EXPECT_EQ(list.NextNode(nullptr), nullptr);
    EXPECT_EQ(list.PrevNode(nullptr), nullptr);
}

TEST(ModelAccess, TheLastFigureOfALayerCanBeTakenOffUntilItIsEmpty)
{
    TestScore score;
    score.Write("C5/4 D5 E5");
    Layer& layer = score.Measure(1).GetLayer(0);
    // The address is noted before the call, since the layer hands over this very figure with its
    // ownership, and index 2 is gone afterwards.
    const Figura* last = &score.Figure(1, 2);
    std::unique_ptr<Figura> taken = layer.TakeLast();
    EXPECT_EQ(taken.get(), last);
    EXPECT_EQ(layer.GetFigures().GetCount(), 2);
    // Dropping the returned pointer destroys the figure. Three were written, so these two calls
    // empty the layer and the fourth gets null.
    layer.TakeLast();
    layer.TakeLast();
    EXPECT_EQ(layer.TakeLast(), nullptr);
}

TEST(ModelAccess, AMeasureKeepsTheTempoMarkItIsGiven)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    EXPECT_EQ(measure.GetTempoMark(), nullptr);
    measure.SetTempoMark(std::make_unique<Movimento>("Allegro", Metronomo(Kind::NSemiminima, false, 120)));
    ASSERT_NE(measure.GetTempoMark(), nullptr);
    EXPECT_EQ(measure.GetTempoMark()->GetText(), "Allegro");
    // Two getters lead to the one mark that the measure owns; setting null removes it.
    EXPECT_EQ(measure.GetTempoMark(), measure.GetMovimento());
    measure.SetTempoMark(nullptr);
    EXPECT_EQ(measure.GetMovimento(), nullptr);
}

TEST(ModelAccess, APartHandsOutItsMidiSettingsAndItsComputerViewFormat)
{
    TestScore score;
    Spartito& part = score.Part();
    part.GetMidiInfo().SetCode(40);
    // Written through the getter and read from the field: the getter must return a reference, not
    // a copy.
    EXPECT_EQ(part.midi.GetCode(), 40);
    part.GetScreenFormato().first.leftMargin = 77;
    EXPECT_EQ(part.setup.screen.first.leftMargin, 77);
    EXPECT_NE(&part.GetScreenFormato(), &part.GetFormato());
}

TEST(ModelAccess, BoxesGoToThePagesOfTheCurrentView)
{
    TestScore score;
    Partitura::AddCasella(std::make_unique<CasellaTxt>(), 3);
    EXPECT_NE(CurPartitura().setup.pages.GetPagina(3), nullptr) << "the page is made";
    CurView().ShowPart(1);
    // Page 2 is used here and not 3, because the full score already has a page 3 that would blur
    // where the box went.
    Partitura::AddCasella(std::make_unique<CasellaTxt>(), 2);
    EXPECT_NE(score.Part().setup.pages.GetPagina(2), nullptr);
    EXPECT_EQ(CurPartitura().setup.pages.GetPagina(2), nullptr);
}

TEST(ModelAccess, BracketsJoinThePartsOfTheNumbersGiven)
{
    TestScore score;
    score.AddPart();
    score.AddPart();
    const Parentesi* square = Partitura::AddQuadra(1, 3, 1);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetKind(), Kind::ParQuadra);
    EXPECT_EQ(square->upper, &score.Part(1));
    EXPECT_EQ(square->lower, &score.Part(3));
    const Parentesi* brace = Partitura::AddGraffa(2, 3, 2);
    ASSERT_NE(brace, nullptr);
    EXPECT_EQ(brace->GetKind(), Kind::ParGraffa);
    EXPECT_EQ(Partitura::AddQuadra(1, 9, 3), nullptr) << "no part has that number";
}

TEST(ModelAccess, AfterPrintingTheViewShowsItsFirstPageAgain)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | E5/1");
    // Both values differ from 1, so the checks cannot pass on a range that was left alone.
    CurPartitura().range->first = 3;
    CurPartitura().range->page = 4;
    score.editor.EndPrintLayout();
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_EQ(CurPartitura().range->page, 1);
}

TEST(ModelAccess, APartTellsWhereItStandsAndWhereEachOfItsSystemsBegins)
{
    TestScore score(2);
    score.Write("C5/1 | D5/1");
    score.editor.Redraw();
    Spartito& part = score.Part();
    part.PlaceSystem(nullptr, {40, 600}, 1, 30);
    EXPECT_EQ(part.GetPosition(-1), part.GetPos());
    EXPECT_EQ(part.GetPosition(0), part.Systems()[0].origin);
    // Heights count upwards, so the distance of 30 and the height of the first staff are taken off
    // the 600 given to PlaceSystem.
    EXPECT_EQ(part.GetPosition(1), (GPoint{40, 600 - 30 - part.GetFirstStaffHeight()}));
    EXPECT_EQ(part.GetPosition(7), GPoint{}) << "a system that was not laid out";
}

TEST(ModelAccess, AnInsertedPartTakesTheNextFreeNumberAndIsAnnouncedAtItsPlace)
{
    struct Package : ScorePackage {
        std::vector<std::pair<int, std::string>> inserted;
        void NotifyPartInserted(int place, const std::string& name) override { inserted.emplace_back(place, name); }
    } package;
    TestScore score;
    const Provide<ScorePackage> provided{package};
    score.AddPart();
    package.inserted.clear();
    auto numbered = std::make_unique<Spartito>();
    numbered->SetNumero(1);
    const Spartito& above = Partitura::InsertPart(std::move(numbered), score.Part(2), true);
    // Part goes by place and GetNumero by the number held: numbers 1 and 2 are in use, so the
    // newcomer above the second part stands at place 2 with number 3.
    EXPECT_EQ(&score.Part(2), &above);
    EXPECT_EQ(above.GetNumero(), 3) << "a number that it brings is not kept";
    // The old second part is now at place 3, so below it means place 4.
    const Spartito& below = Partitura::InsertPart(std::make_unique<Spartito>(), score.Part(3), false);
    EXPECT_EQ(&score.Part(4), &below);
    EXPECT_EQ(below.GetNumero(), 4);
    EXPECT_EQ(package.inserted, (std::vector<std::pair<int, std::string>>{{2, "new part"}, {4, "new part"}}));
}

TEST(ModelAccess, TheMoveLayerCommandOffersFourLayersForEachStaffAndMovesTheChosenOne)
{
    struct Dialogs : ScoreDialogs {
        int offered = 0;
        std::optional<std::pair<int, int>> RunMoveLayerDialog(int layers) override
        {
            offered = layers;
            // Moves layer 0 to layer 5, which lies within the 8 offered for two staves.
            return std::pair(0, 5);
        }
    } dialogs;
    TestScore score(2);
    const Provide<ScoreDialogs> provided{dialogs};
    score.Write("C5/1 | D5/1");
    EditCommand move = MakeCommand(Cmd::MoveLayer);
    // With the whole part selected the command reaches measure 2 too, though it is applied to
    // measure 1.
    move.SelObjType = SelObjType::Part;
    ASSERT_TRUE(score.Apply(move, score.Measure(1)));
    EXPECT_EQ(dialogs.offered, 8);
    for (const int measure : {1, 2}) {
        EXPECT_TRUE(score.Measure(measure).GetLayer(0).IsEmpty()) << measure;
        EXPECT_FALSE(score.Measure(measure).GetLayer(5).IsEmpty()) << measure;
    }
}

TEST(ModelAccess, ALayerOutsideTheTwelveStandsForTheFirst)
{
    TestScore score;
    score.Write("C5/4");
    Battuta& measure = score.Measure(1);
    const int made = measure.GetLayers().GetCount();
    // The indices just outside 0 to 11 and one far beyond fall back to layer 0.
    for (const int index : {-1, 12, 400})
        EXPECT_EQ(&measure.GetLayer(index), &measure.GetLayer(0)) << index;
    EXPECT_EQ(measure.GetLayers().GetCount(), made) << "no layer is made past the twelfth";
    const Layer* last = &measure.GetLayer(11);
    EXPECT_EQ(measure.GetLayers().GetCount(), 12);
    EXPECT_EQ(last, measure.GetLayers().GetLast());
}

}  // namespace
}  // namespace partora
