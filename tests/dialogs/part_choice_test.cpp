// Choosing the parts to join or merge.
#include "core/score/score_content.h"
#include "dialogs/dialog_test.h"
#include "dialogs/part_choice_dialog.h"

#include <gmock/gmock.h>
#include <wx/button.h>
#include <wx/listbox.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Window = const WindowDriver&;
using PartChoice = DialogTest;

TEST_F(PartChoice, OffersTheOneStaffPartsAndEndsWithItsTwoButtons)
{
    score.AddPart(1, "Oboe");
    // A part with three staves, which must be missing from the list.
    score.AddPart(3, "Organ");
    InNextDialog([](Window window) {
        window.Look("part_choice");
        EXPECT_EQ(window.Title(), "Joining Parts - Selection");
        EXPECT_THAT(window.Items("partlist"), ElementsAre("Part 1", "Oboe"));
        EXPECT_TRUE(window.Control("partlist").HasFlag(wxLB_MULTIPLE));
        // Each row gives a button's name, its numeric id and its label; all three are fixed by
        // this test.
        for (const auto& [name, id, label] :
             {std::tuple("buttonok", 10700, "OK"), std::tuple("buttoncancel", 10701, "Cancel")}) {
            const wxWindow& button = window.Control(name);
            EXPECT_EQ(std::pair(button.GetId(), button.GetLabel().ToStdString()), std::pair(id, std::string(label)));
        }
        window.Select("partlist", "Oboe");
        window.Select("partlist", "Part 1");
        window.Click("buttoncancel");
    });
    // A cancel drops the two selected parts and says nothing, so an empty result alone does not
    // tell it from an invalid choice.
    EXPECT_THAT(ChooseParts(3, "Joining Parts - Selection"), IsEmpty()) << "cancelled";
    EXPECT_THAT(score.prompts.messages, IsEmpty());

    InNextDialog([](Window window) {
        // Clicked in reverse, yet the result is 0 and 1: it follows the list, counted from 0, and
        // not the order of the clicks. Joining accepts fewer parts than the 3 it is called with.
        window.Select("partlist", "Oboe");
        window.Select("partlist", "Part 1");
        window.Click("buttonok");
    });
    EXPECT_THAT(ChooseParts(3, "Joining Parts - Selection"), ElementsAre(0, 1)) << "two of three, in list order";
}

TEST_F(PartChoice, AScoreWithoutOneStaffPartsOffersNoneAndOkSaysTheChoiceIsInvalid)
{
    score.AddPart(2, "Piano");
    score.AddPart(2, "Harp");
    // The first part goes once the others are there, which leaves two parts of two staves each and
    // so nothing to offer.
    CurPartitura().RemovePart(score.Part(1));
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("partlist"), IsEmpty());
        window.Click("buttonok");
    });
    // OK ends the dialog even when the choice is refused: the call returns an empty list after one
    // message, without asking again.
    EXPECT_THAT(ChooseParts(2, "Merging Parts - Selection"), IsEmpty());
    EXPECT_THAT(score.prompts.messages, ElementsAre("Invalid choice"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error"));
    EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::None)) << "a plain box with an OK button";
}

TEST_F(PartChoice, MergingTakesTwoPartsAtMostAndAtLeast)
{
    score.AddPart(1, "Oboe");
    score.AddPart(1, "Flute");
    InNextDialog([](Window window) {
        window.Select("partlist", "Flute");
        window.Click("buttonok");
    });
    EXPECT_THAT(ChooseParts(2, "Merging Parts - Selection"), IsEmpty()) << "one part alone";
    EXPECT_THAT(score.prompts.messages, ElementsAre("Invalid choice"));

    InNextDialog([](Window window) {
        // With a limit of 2, Flute and Part 1 fill the choice and the third click, on Oboe, is
        // undone. The list then has rows 0 and 2 selected, which is also the result.
        for (const char* part : {"Flute", "Part 1", "Oboe"})
            window.Select("partlist", part);
        const auto& list = dynamic_cast<const wxListBox&>(window.Control("partlist"));
        EXPECT_FALSE(list.IsSelected(1)) << "the third click is taken back";
        EXPECT_TRUE(list.IsSelected(0) && list.IsSelected(2));
        window.Click("buttonok");
    });
    EXPECT_THAT(ChooseParts(2, "Merging Parts - Selection"), ElementsAre(0, 2));
    // Still the one message from the first round: neither the click that was taken back nor the
    // valid pair adds another.
    EXPECT_THAT(score.prompts.messages, ElementsAre("Invalid choice"));
}

}  // namespace
}  // namespace partora
