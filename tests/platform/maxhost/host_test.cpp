// What the host offers every external, seen from an external's side.
#include "platform/maxhost/host.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace maxhost;
using testing::ElementsAre;

/// Notes whether the host had opened its drawing while it drew.
class Sketch : public Box {
public:
    explicit Sketch(Patcher& patcher, std::uint16_t flags = 0)
    {
        box_new(*this, patcher, flags, 1, 2, 31, 42);
        box_ready(*this);
    }

    void Update() override { drawnWhileOpen.push_back(IsDrawing()); }
    void Click(Point, int) override {}
    void Psave(Binbuf& binbuf) const override
    {
        binbuf_vinsert(binbuf, "ssll", gensym("#P"), gensym("sketch"), long{GetRect().left}, GetRect().top);
    }

    std::vector<bool> drawnWhileOpen;
};

TEST(MaxHost, OpensADrawingOnlyWhereTheBoxMayBeDrawnAndClosesItAfter)
{
    Host host;
    Patcher patcher;
    Sketch sketch(patcher);
    host.Pump();
    patcher.window.emplace(50, 50);
    box_size(sketch, 31, 40);
    EXPECT_EQ(sketch.GetRect(), (Rect{1, 2, 31, 40}));
    EXPECT_THAT(sketch.drawnWhileOpen, testing::IsEmpty());
    host.Pump();
    EXPECT_THAT(sketch.drawnWhileOpen, ElementsAre(true));
    EXPECT_FALSE(sketch.IsDrawing());

    EXPECT_FALSE(box_nodraw(sketch));
    EXPECT_TRUE(sketch.IsDrawing());
    box_enddraw(sketch);
    sketch.SetHidden(true);
    EXPECT_TRUE(box_nodraw(sketch));
    EXPECT_FALSE(sketch.IsDrawing());
}

TEST(MaxHost, AppendsMessagesToABinbufAsTheLettersDescribeThem)
{
    Host host;
    Patcher patcher;
    Binbuf saved;
    Sketch(patcher).Psave(saved);
    binbuf_insert(saved, {gensym("list"), 2.5F});
    EXPECT_FALSE(binbuf_vinsert(saved, "sl", gensym("odd"), gensym("one")));
    EXPECT_FALSE(binbuf_vinsert(saved, "l", 1L, 2L));
    EXPECT_THAT(saved, ElementsAre(atombuf_text("#P sketch 1 2"), atombuf_text("list 2.5")));
}

TEST(MaxHost, HoldsWholeAndRealNumbersOfAPatchAsItsAtomsDo)
{
    Host host;
    const Atoms atoms = atombuf_text("7 -2 0.5 1234567.89 x");
    std::vector<std::string> texts;
    for (const Atom& atom : atoms)
        texts.push_back(AtomToText(atom));
    EXPECT_THAT(texts, ElementsAre("7", "-2", "0.500000", "1234567.875000", "x"));
    std::vector<AtomType> types;
    for (const Atom& atom : {atoms[0], atoms[2], atoms[4], Atom(static_cast<Object*>(nullptr))})
        types.push_back(TypeOf(atom));
    EXPECT_THAT(types, ElementsAre(AtomType{1}, AtomType{2}, AtomType{3}, AtomType{4}));
}

TEST(MaxHost, LandsEachNewOutletLeftOfThoseBefore)
{
    Host host;
    Patcher patcher;
    Sketch sketch(patcher);
    Outlet& right = outlet_new(sketch);
    Outlet& middle = intout(sketch);
    Outlet& left = outlet_new(sketch);
    EXPECT_EQ(&sketch.OutletAt(0), &left);
    EXPECT_EQ(&sketch.OutletAt(1), &middle);
    EXPECT_EQ(&sketch.OutletAt(2), &right);
}

TEST(MaxHost, RunsATaskOnceHoweverOftenItWasSetAndNeverOnceItIsFreed)
{
    Host host;
    Object object;
    int runs = 0;
    std::unique_ptr<Qelem> task = qelem_new(object, [&runs] { ++runs; });
    qelem_set(*task);
    qelem_set(*task);
    host.Pump();
    qelem_set(*task);
    host.Pump();
    EXPECT_EQ(runs, 2);
    qelem_set(*task);
    qelem_free(std::move(task));
    host.Pump();
    EXPECT_EQ(runs, 2);
}

TEST(MaxHost, PlacesABoxByItsCornersKeepingItsFlagsAndDrawsItNoMoreOnceFreed)
{
    Host host;
    Patcher patcher;
    patcher.window.emplace(50, 50);
    Sketch sketch(patcher, 0x0A25);
    EXPECT_EQ(&sketch.GetPatcher(), &patcher);
    EXPECT_EQ(sketch.GetFlags(), 0x0A25);
    EXPECT_EQ(sketch.GetRect(), (Rect{1, 2, 30, 40}));
    box_size(sketch, 20, 20);
    box_free(sketch);
    host.Pump();
    EXPECT_THAT(sketch.drawnWhileOpen, testing::IsEmpty());
    EXPECT_FALSE(sketch.IsInPatcher());
    EXPECT_TRUE(box_nodraw(sketch));
    EXPECT_FALSE(sketch.IsDrawing());
}

TEST(MaxHost, TakesMessagesByAnInletOnlyWhileItsProxyLives)
{
    Host host;
    // Outside the loading of an external the class has no name.
    Class& listener = setup([](const Atoms&) -> std::unique_ptr<Object> { return newobject<Object>(); });
    addmess<Object>(listener, "bang", {},
                    [](Object& object, const Message&) { post("bang %d", proxy_getinlet(object)); });
    std::unique_ptr<Object> object = host.New("");
    ASSERT_TRUE(object);
    std::unique_ptr<Proxy> second = proxy_new(*object, 2);
    std::unique_ptr<Proxy> first = proxy_new(*object, 1);
    EXPECT_EQ(object->InletCount(), 3);
    freeobject(std::move(second));
    EXPECT_EQ(object->InletCount(), 2);
    host.Console().clear();
    object->Send(1, {gensym("bang"), {}});
    object->Send(2, {gensym("bang"), {}});
    EXPECT_THAT(host.Console(), ElementsAre("bang 1", ": doesn't understand \"bang\""));
    freeobject(std::move(first));
    EXPECT_EQ(object->InletCount(), 1);
}

TEST(MaxHost, FillsAnAtomBufferFromATextInPlaceOfWhatItHeld)
{
    Host host;
    std::unique_ptr<Atoms> buffer = atombuf_new(3);
    EXPECT_EQ(*buffer, (Atoms(3, 0L)));
    atombuf_text(*buffer, "go 4");
    EXPECT_EQ(*buffer, (Atoms{gensym("go"), 4L}));
    atombuf_free(std::move(buffer));
}

TEST(MaxHost, KeepsOneSymbolForEachTextAndAnswersTheLockoutBefore)
{
    Host host;
    Symbol* here = gensym("violin");
    Symbol* there = nullptr;
    std::jthread([&there] { there = gensym("violin"); }).join();
    EXPECT_EQ(here, there);
    EXPECT_EQ(here->name, "violin");
    EXPECT_NE(gensym("viola"), here);

    EXPECT_EQ(lockout_set(1), 0);
    EXPECT_TRUE(host.IsLockedOut());
    EXPECT_EQ(lockout_set(0), 1);
}

TEST(MaxHost, RunsDeferredCallsOnItsOwnThreadAfterTheirDelay)
{
    using namespace std::chrono_literals;
    Host host;
    Object object;
    std::vector<std::string> ran;
    std::thread::id where;
    schedule_delay(
        object, [&ran] { ran.push_back("late"); }, 50ms);
    std::jthread([&] {
        defer_low(object, [&] {
            ran.push_back("soon");
            where = std::this_thread::get_id();
        });
    }).join();
    schedule_delay(
        object, [&ran] { ran.push_back("past"); }, -5ms);
    host.Pump();
    EXPECT_THAT(ran, ElementsAre("soon", "past"));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(host.RunUntil([&ran] { return ran.size() == 3; }, 5s));
    EXPECT_EQ(ran.back(), "late");
}

}  // namespace
