/*
 * Checks a list that owns its elements through unique pointers and is addressed by the elements'
 * own addresses. The fixture holds a counter that elements raise when built and lower when
 * destroyed, so a test can tell an element that was destroyed from one handed back to the caller.
 * Elements go in through the fixture's helper or the list's own insertions, and the order is read
 * back as plain values. A stranger, an element the list does not hold, shows what an operation
 * answers for an address it cannot find.
 */
#include "core/lista.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace partora {
namespace {

struct Counted {
    explicit Counted(int value, int& alive) : value(value), alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int value;
    int& alive;
};

class Listing : public testing::Test {
protected:
    // The reference is taken before the move and stays valid after it, since only the ownership of
    // the heap object moves. Tests use it as the address of a member until the list destroys that
    // element.
    Counted& Add(int value)
    {
        auto element = std::make_unique<Counted>(value, alive);
        Counted& added = *element;
        list.InsertEnd(std::move(element));
        return added;
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (const Counted& element : list)
            values.push_back(element.value);
        return values;
    }

    // Declared before the list because members are destroyed in reverse order: elements still in
    // the list lower this counter in their destructors, so it has to outlive them.
    int alive = 0;
    Lista<Counted> list;
};

TEST_F(Listing, InsertingAfterNothingOrAfterAStrangerPutsTheElementAtTheTop)
{
    const Counted& first = Add(1);
    const Counted stranger(0, alive);
    // The answer here is no count: the list holds two elements after this call and answers 1. The
    // 0 for a stranger on the next line says only that the reference was not found, since the
    // element goes in at the top all the same.
    EXPECT_EQ(list.InsertAfter(std::make_unique<Counted>(2, alive), nullptr), 1);
    EXPECT_EQ(list.InsertAfter(std::make_unique<Counted>(3, alive), &stranger), 0);
    EXPECT_EQ(list.InsertAfter(std::make_unique<Counted>(4, alive), &first), 1);
    EXPECT_THAT(Values(), testing::ElementsAre(3, 2, 1, 4));
    EXPECT_EQ(list.GetLast()->value, 4);

    // After a node of the list itself: within it, and after the last one, which it then is.
    list.InsertAfter(&first, std::make_unique<Counted>(5, alive));
    list.InsertAfter(list.GetLast(), std::make_unique<Counted>(6, alive));
    EXPECT_THAT(Values(), testing::ElementsAre(3, 2, 1, 5, 4, 6));
    EXPECT_EQ(list.GetLast()->value, 6);
}

TEST_F(Listing, AListThatPlacesItsElementsAtTheTopDoesSoForWhatGoesAfterNothingOrAStranger)
{
    struct Marking : Lista<Counted> {
        // The mark of 100 shows which elements came through this override. InsertAfter() is called
        // through the base class, so it must reach the virtual InsertTop() for the mark to appear.
        int InsertTop(std::unique_ptr<Counted> element) override
        {
            element->value += 100;
            return Lista::InsertTop(std::move(element));
        }
    } marking;
    Lista<Counted>& plain = marking;
    const Counted stranger(0, alive);
    plain.InsertEnd(std::make_unique<Counted>(1, alive));
    EXPECT_EQ(plain.InsertAfter(std::make_unique<Counted>(2, alive), nullptr), 1);
    EXPECT_EQ(plain.InsertAfter(std::make_unique<Counted>(3, alive), &stranger), 0);
    EXPECT_EQ(plain.InsertAfter(std::make_unique<Counted>(4, alive), plain.GetLast()), 1);
    std::vector<int> values;
    for (const Counted& element : marking)
        values.push_back(element.value);
    EXPECT_THAT(values, testing::ElementsAre(103, 102, 1, 4)) << "only those at the top by way of its own insertion";
}

TEST_F(Listing, InsertingAtEitherEndAnswersTheNewCountAndClearingHandsTheElementsOver)
{
    EXPECT_EQ(list.InsertEnd(std::make_unique<Counted>(1, alive)), 1);
    EXPECT_EQ(list.InsertEnd(std::make_unique<Counted>(2, alive)), 2);
    EXPECT_EQ(list.InsertTop(std::make_unique<Counted>(0, alive)), 3);
    EXPECT_THAT(Values(), testing::ElementsAre(0, 1, 2));

    // Ownership passes to the vector, so the list is empty while the three elements live on, as
    // the counter shows.
    std::vector<std::unique_ptr<Counted>> cleared = list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirst(), nullptr);
    ASSERT_EQ(cleared.size(), 3U);
    EXPECT_EQ(cleared.front()->value, 0);
    EXPECT_EQ(alive, 3);
}

TEST_F(Listing, LookUpsOutsideTheListFindNothing)
{
    const Counted& only = Add(1);
    const Counted stranger(0, alive);
    for (const int index : {-1, 1, 2})
        EXPECT_EQ(list.GetAt(index), nullptr) << index;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_EQ(list.FindNode(&stranger), nullptr);
    EXPECT_EQ(list.FindNode(nullptr), nullptr);
    EXPECT_EQ(list.FindNode(&only), &only);
    EXPECT_FALSE(list.Contains(&stranger));
    EXPECT_TRUE(list.Contains(&only));
    // A stranger answers 0 although one element is still there, and removing that element answers
    // 0 as the new count. The number alone does not tell the two apart.
    EXPECT_EQ(list.Remove(&stranger), 0);
    EXPECT_EQ(list.Remove(&only), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
}

TEST_F(Listing, RemovingAnswersTheNewCountAndDestroysTheElement)
{
    Add(1);
    const Counted& middle = Add(2);
    Add(3);
    EXPECT_EQ(list.IndexOf(&middle), 1);
    const Counted* removed = &middle;
    EXPECT_EQ(list.Remove(&middle), 2);
    EXPECT_EQ(alive, 2);
    EXPECT_THAT(Values(), testing::ElementsAre(1, 3));
    EXPECT_EQ(list.GetNext(removed), nullptr) << "a walk must take the next one before removing";

    {
        // The stranger counts as alive too: two elements in the list and this one make 3. It lives
        // in a block of its own so that the counts after it are those of the list again.
        const Counted stranger(0, alive);
        list.DeleteNode(nullptr);
        list.DeleteNode(&stranger);
        EXPECT_EQ(alive, 3);
    }
    list.DeleteNode(list.GetFirst());
    EXPECT_EQ(alive, 1);
    EXPECT_THAT(Values(), testing::ElementsAre(3));
    list.DeleteAll();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(Listing, NeighboursEndsAndExchangesAnswerNothingForAStranger)
{
    const Counted& first = Add(1);
    const Counted& last = Add(2);
    list.InsertTop(std::make_unique<Counted>(0, alive));
    const Counted stranger(9, alive);
    EXPECT_EQ(list.GetNext(&first), &last);
    EXPECT_EQ(list.GetPrev(&first)->value, 0);
    EXPECT_EQ(list.GetNext(&last), nullptr);
    EXPECT_EQ(list.GetPrev(list.GetFirst()), nullptr);
    EXPECT_EQ(list.GetNext(&stranger), nullptr);
    EXPECT_EQ(list.GetPrev(&stranger), nullptr);
    EXPECT_EQ(list.NextNode(list.GetFirst()), &first);
    EXPECT_EQ(list.PrevNode(&first), list.GetFirst());
    EXPECT_EQ(list.NextNode(&last), nullptr);
    EXPECT_EQ(list.NextNode(nullptr), nullptr);
    EXPECT_EQ(list.PrevNode(nullptr), nullptr);

    list.Swap(&first, &stranger);
    EXPECT_THAT(Values(), testing::ElementsAre(0, 1, 2));
    list.Swap(&first, &last);
    EXPECT_THAT(Values(), testing::ElementsAre(0, 2, 1));

    EXPECT_EQ(list.Replace(&stranger, std::make_unique<Counted>(5, alive)), nullptr);
    EXPECT_THAT(Values(), testing::ElementsAre(0, 2, 1));
    // After the exchange above, this element stands last, so its place is where the 5 appears. The
    // old element comes back as a temporary and is destroyed at the end of the statement; its
    // reference must not be used from here on.
    EXPECT_EQ(list.Replace(&first, std::make_unique<Counted>(5, alive))->value, 1);
    EXPECT_THAT(Values(), testing::ElementsAre(0, 2, 5));

    EXPECT_EQ(list.RemoveFirst()->value, 0);
    EXPECT_EQ(list.RemoveLast()->value, 5);
    EXPECT_THAT(Values(), testing::ElementsAre(2));
    list.DeleteAll();
    EXPECT_EQ(list.RemoveFirst(), nullptr);
    EXPECT_EQ(list.RemoveLast(), nullptr);
    // Only the stranger is left. The element offered in place of the stranger was destroyed as
    // well when that replacement was refused.
    EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace partora
