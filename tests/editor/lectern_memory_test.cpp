// A score window or a lectern's page mark that cannot be made for want of memory is reported, and the program goes on.
#include "editor/editor.h"
#include "editor/editor_fixture.h"
#include "editor/lectern/ld_mas.h"
#include "editor/lectern/nkebo_window.h"
#include "editor/lectern/torvi_window.h"
#include "editor/views/view_manager.h"
#include "support/refuse_once.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using namespace std::string_literals;

class LecternMemory : public EditorTest {};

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
