/*
 * Runs 500 random edits on one score through two editors, one for the full score and one for a
 * view of a part, and draws the chosen view just before each edit. An edit that reports failure
 * must leave the score's description as it was, and the parts must keep equal measure counts.
 */
#include "support/score/random_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

class RandomEditing : public testing::TestWithParam<unsigned> {};

/// The sanitizers judge most of this.
TEST_P(RandomEditing, NothingDanglesInTwoViewsAndARefusedCommandChangesNothing)
{
    TestScore score(2, "Piano");
    score.AddPart(1, "Voice");
    score.Write("C5/4 D5 E5/8 F5 G5/4 | A5/2 G5/4 F5 | E5/1", {.place = 2});
    ASSERT_TRUE(score.Part(2).GetLyrics().LinkLyricText("Sing-ing all day long_ and night", score.Part(2)));

    Canvas partCanvas(700, 400);
    Partitura partEditor;
    partEditor.SetArea({700, 400});
    ViewState partView;
    partView.CurViewIndex = 1;
    partView.CurCanvas = &partCanvas;
    partView.ShowPart(1);

    RandomEditor inScore(score.editor, GetParam());
    RandomEditor inPart(partEditor, GetParam() + 1000);
    int done = 0;
    for (int step = 0; step < 500; ++step) {
        // Steps 0, 4, 8 and so on go to the part view, 125 of the 500, and the other 375 to the
        // full score. The bool also serves as the index into views.
        const bool partFirst = step % 4 == 0;
        const ViewState views[] = {CurView(), partView};
        {
            // The other view has not been laid out since the last change, and must still be safe to draw.
            const ViewGuard guard(views[partFirst]);
            (partFirst ? partEditor : score.editor).Draw();
            (partFirst ? partEditor : score.editor).Redraw();
            const std::string before = Describe(CurPartitura());
            if ((partFirst ? inPart : inScore).Step())
                ++done;
            else
                ASSERT_EQ(Describe(CurPartitura()), before) << "step " << step;
            for (const Spartito& part : CurPartitura().parts)
                ASSERT_EQ(part.GetNumBattute(), CurPartitura().parts.GetNumBattute()) << "every part has every measure";
        }
    }
    EXPECT_GT(done, 200) << "too many clicks miss for this to prove much";
    score.Look("random" + std::to_string(GetParam()));
}

// Range leaves out its end, so the seeds are 1 to 6.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, testing::Range(1U, 7U));

}  // namespace
}  // namespace partora
