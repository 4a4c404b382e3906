// A score window that cannot be made for want of memory is reported, and no view opens.
#include "editor/editor.h"
#include "editor/editor_fixture.h"
#include "editor/lectern/nkebo_window.h"
#include "editor/lectern/torvi_window.h"
#include "editor/views/view_manager.h"
#include "support/refusing_allocator.h"

#include <gmock/gmock.h>

namespace {

/// While set, a window of this size cannot be made.
std::size_t g_refusedSize = 0;

}  // namespace

bool AllocationRefused(std::size_t size)
{
    return g_refusedSize != 0 && size == g_refusedSize;
}

namespace partora {
namespace {

class WindowMemory : public EditorTest {};

// EC_MEMORYFAULT reads "Operation_could_not_be_completed".
TEST_F(WindowMemory, AWindowWithoutRoomForItsScoreIsReportedByItsClassAndOpensNoView)
{
    m_errors.SetThreshold(Severity::Debug);
    for (const auto& [part, size, name] :
         {std::tuple{0, sizeof(TorviWindow), " TorviWindow"}, std::tuple{1, sizeof(NkeboWindow), "NkeboWindow"}}) {
        g_refusedSize = size;
        const bool opened = Main(nullptr, nullptr, part);
        g_refusedSize = 0;
        EXPECT_FALSE(opened) << name;
        ASSERT_EQ(m_prompts.messages.size(), 1U) << name;
        EXPECT_THAT(m_prompts.messages.front(),
                    testing::AllOf(testing::HasSubstr("Operation_could_not_be_completed"), testing::HasSubstr(name),
                                   testing::HasSubstr("WinInit()")));
        m_prompts.messages.clear();
    }
    EXPECT_TRUE(Views().GetFrames().empty());
    EXPECT_TRUE(Main(nullptr, nullptr, 0)) << "with the memory back";
    CloseEditor();
}

}  // namespace
}  // namespace partora
