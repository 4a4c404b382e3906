// A score window or a lectern's page mark that cannot be made for want of memory is reported, and the program goes on.
#include "editor/editor.h"
#include "editor/editor_fixture.h"
#include "editor/lectern/ld_mas.h"
#include "editor/lectern/nkebo_window.h"
#include "editor/lectern/torvi_window.h"
#include "editor/views/view_manager.h"
#include "support/refuse_once.h"
#include "symbols/measure_signs.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using namespace std::string_literals;

// The report names the class exactly as given, the master's with its leading blank.
testing::Matcher<std::string> ReportOfWinInit(const std::string& owner)
{
    return testing::AllOf(testing::StartsWith("Area generale:"), testing::HasSubstr("Operation_could_not_be_completed"),
                          testing::EndsWith("\nClasse : " + owner + "\nMetodo : WinInit()"));
}

class LecternMemory : public EditorTest {
protected:
    /// `WinInit` at 400 x 300 with no room for a score of `scoreSize` bytes: the one report names `owner`, and the
    /// window stays without a score.
    void InitWithoutRoom(KeboWindow& window, std::size_t scoreSize, const std::string& owner)
    {
        RefuseOnce(scoreSize);
        window.WinInit({0, 0}, 400, 300);
        RefuseOnce(0);
        EXPECT_THAT(m_prompts.messages, testing::ElementsAre(ReportOfWinInit(owner)));
        m_prompts.messages.clear();
        EXPECT_FALSE(window.HasScore());
    }

    /// The view of `part` is not opened when its window has no room for a score of `scoreSize` bytes, which
    /// `owner` reports; with the memory back it opens with its score.
    void OpenWithoutRoom(int part, std::size_t scoreSize, const std::string& owner)
    {
        RefuseOnce(scoreSize);
        EXPECT_FALSE(Main(nullptr, nullptr, part));
        RefuseOnce(0);
        EXPECT_THAT(m_prompts.messages, testing::ElementsAre(ReportOfWinInit(owner)));
        EXPECT_TRUE(Views().GetFrames().empty());
        EXPECT_TRUE(Main(nullptr, nullptr, part));
        EXPECT_TRUE(CurWindow().HasScore());
        CloseEditor();
    }
};

// EC_MEMORYFAULT reads "Operation_could_not_be_completed".
TEST_F(LecternMemory, AWindowWithoutRoomIsReportedByTheOpeningAndOpensNoView)
{
    m_errors.SetThreshold(Severity::Debug);
    for (const auto& [part, size, name] :
         {std::tuple{0, sizeof(TorviWindow), "master"}, std::tuple{1, sizeof(NkeboWindow), "lectern"}}) {
        RefuseOnce(size);
        const bool opened = Main(nullptr, nullptr, part);
        RefuseOnce(0);
        EXPECT_FALSE(opened) << name;
        ASSERT_EQ(m_prompts.messages.size(), 1U) << name;
        EXPECT_THAT(m_prompts.messages.front(),
                    testing::AllOf(testing::HasSubstr("Operation_could_not_be_completed"),
                                   testing::HasSubstr("kebo.cpp"), testing::HasSubstr("Main()")));
        m_prompts.messages.clear();
    }
    EXPECT_TRUE(Views().GetFrames().empty());
    EXPECT_TRUE(Main(nullptr, nullptr, 0)) << "with the memory back";
    CloseEditor();
}

TEST_F(LecternMemory, ALecternWithoutRoomForItsScoreReportsItStaysWithoutOneAndOpensNoView)
{
    m_errors.SetThreshold(Severity::Debug);
    NkeboWindow window(nullptr);
    InitWithoutRoom(window, sizeof(LecternScore), "NkeboWindow");
    EXPECT_EQ(window.GetWidth(), 400);

    // Whatever is asked of it, it draws nothing, takes no command and runs nothing.
    window.Draw();
    window.Layout();
    window.SendCommand({.CommandId = Cmd::Label, .SelectionType = SelectionType::Symbol});
    EXPECT_EQ(window.GetCommand().CommandId, EditCommand{}.CommandId);
    window.DoCommandImmediate();
    EXPECT_FALSE(window.LeftDown({10, 10}));
    EXPECT_EQ(window.LeftUp({10, 10}), 0);
    window.MarkerOn();
    EXPECT_FALSE(window.MarkerOff());
    window.NextPage();
    window.GotoStart();
    window.GotoMeasureVisible(3);
    window.StartExec();
    EXPECT_FALSE(window.IsExecMode());
    EXPECT_FALSE(window.StartRun());
    window.EndOfSweep();
    static_cast<KeboWindow&>(window).EndRun();
    EXPECT_FALSE(window.IsRunning());
    EXPECT_EQ(window.GetPagePosition(), 0);
    EXPECT_TRUE(window.Resize(500, 300));
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());
    window.WinInit({0, 0}, 500, 300);
    EXPECT_TRUE(window.HasScore()) << "with the memory back";

    // The view of a lectern that has no score is not opened.
    OpenWithoutRoom(1, sizeof(LecternScore), "NkeboWindow");
}

TEST_F(LecternMemory, AMasterWithoutRoomForItsScoreReportsItStaysWithoutOneAndOpensNoView)
{
    m_errors.SetThreshold(Severity::Debug);
    TorviWindow window(nullptr);
    EXPECT_FALSE(window.HasScore()) << "its score comes with WinInit";
    InitWithoutRoom(window, sizeof(Partitura), " TorviWindow");
    EXPECT_EQ(window.GetWidth(), 400);

    // It draws nothing, takes no command and runs nothing.
    window.Draw();
    window.SendCommand({.CommandId = Cmd::Label, .SelectionType = SelectionType::Symbol});
    EXPECT_EQ(window.GetCommand().CommandId, EditCommand{}.CommandId);
    EXPECT_FALSE(window.LeftDown({10, 10}));
    window.GotoEnd();
    window.StartExec();
    EXPECT_NE(CurSession().compileState, ScoreSession::CompileState::Compiled);
    EXPECT_FALSE(window.StartRun());
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());

    // With the memory back it has a score, whose area is the window's even in the print view.
    CurView().CurViewKind = ViewKind::Print;
    window.WinInit({0, 0}, 400, 300);
    ASSERT_TRUE(window.HasScore());
    EXPECT_EQ(CurPartitura().parts.GetArea(), GRect({0, 0}, {400, 300}));
    EXPECT_EQ(window.GetImagePage(), 0);
    CurView().CurViewKind = ViewKind::Computer;

    // The whole-score view is not opened around a master without a score.
    OpenWithoutRoom(0, sizeof(Partitura), " TorviWindow");
}

TEST_F(LecternMemory, APlainWindowWithoutRoomForItsScoreReportsItAndAnswersAsAWindowWithoutOne)
{
    m_errors.SetThreshold(Severity::Debug);
    Measure(1, 3).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "B"));
    KeboWindow window(nullptr);
    InitWithoutRoom(window, sizeof(Partitura), "KeboWindow");

    window.SendCommand({.CommandId = Cmd::Label, .SelectionType = SelectionType::Symbol});
    EXPECT_EQ(window.GetCommand().CommandId, EditCommand{}.CommandId);
    window.MarkerOn();
    EXPECT_FALSE(window.MarkerOff());
    EXPECT_EQ(window.GetLabelAt(0), 255) << "the score's label is not the window's";
    EXPECT_FALSE(window.Resize(400, 500)) << "no new height alone";
    EXPECT_EQ(window.GetHeight(), 300);

    // With the memory back: its label, and the area of the window, though not in the print view.
    const GRect before = CurPartitura().parts.GetArea();
    CurView().CurViewKind = ViewKind::Print;
    window.WinInit({0, 0}, 400, 300);
    ASSERT_TRUE(window.HasScore());
    EXPECT_EQ(CurPartitura().parts.GetArea(), before);
    CurView().CurViewKind = ViewKind::Computer;
    window.WinInit({0, 0}, 400, 300);
    EXPECT_EQ(CurPartitura().parts.GetArea(), GRect({0, 0}, {400, 300}));
    EXPECT_EQ(window.GetLabelAt(0), 'B');
}

TEST_F(LecternMemory, AScoreMadeAtTheSecondTryTakesTheSizeThatTheWindowAlreadyHas)
{
    m_errors.SetThreshold(Severity::Debug);
    NkeboWindow window(nullptr);
    InitWithoutRoom(window, sizeof(LecternScore), "NkeboWindow");
    window.WinInit({0, 0}, 400, 300);
    ASSERT_TRUE(window.HasScore());
    const GRect area = CurPartitura().parts.GetArea();
    EXPECT_EQ(area.right - area.left, 400);
    EXPECT_EQ(std::abs(area.top - area.bottom), 300);
}

TEST_F(LecternMemory, APageMarkWithoutRoomIsReportedAndDroppedAndTheMarksBeforeItStay)
{
    struct Messages : Network {
        std::vector<std::string> sent;
        int Send(std::int32_t /*destination*/, const std::string& message) override
        {
            sent.push_back(message);
            return 0;
        }
    };
    Fresh<Messages, Network> network;
    m_errors.SetThreshold(Severity::Debug);
    LdMas lectern;
    EXPECT_EQ(lectern.GetBusy(), 0) << "no transport keeps it busy";
    const auto mark = [&](int measure, int page, std::size_t refused) {
        RefuseOnce(refused);
        lectern.AggiungiPagina(MeasureKey{static_cast<std::uint16_t>(measure)}, page, MeasureKey{1});
        RefuseOnce(0);
    };
    mark(1, 1, 2 * sizeof(int));
    mark(1, 1, 0);
    mark(9, 2, 4 * sizeof(int));
    ASSERT_EQ(m_prompts.messages.size(), 2U);
    for (const std::string& message : m_prompts.messages)
        EXPECT_THAT(message, testing::AllOf(testing::HasSubstr("LdMas"), testing::HasSubstr("AggiungiPagina()")));
    mark(9, 2, 0);
    lectern.SetPage();
    const std::string one = "\x71\x70\x70\x70";
    EXPECT_THAT(network.sent, testing::ElementsAre("\x01\x7F\x70\x70\x70\x72\x70\x70\x70"s + one + one +
                                                   "\x79\x70\x70\x70" + "\x72\x70\x70\x70" + '\0'));
}

}  // namespace
}  // namespace partora
