// A score text whose part or measure cannot be made stops the reading, which says what it could not make.
#include "core/score/battuta.h"
#include "core/score/spartito.h"
#include "support/refusing_allocator.h"
#include "support/score/test_score.h"
#include "textformat/score_text.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

// While not 0, the allocations through the global operators of exactly this many bytes fail, once as many as
// `g_allowed` have been made.
std::size_t g_refusedBytes = 0;
int g_allowed = 0;

}  // namespace

bool AllocationRefused(std::size_t size)
{
    return g_refusedBytes != 0 && size == g_refusedBytes && g_allowed-- <= 0;
}

namespace partora {
namespace {

TEST(ScoreTextMemory, APartOrMeasureThatCannotBeMadeStopsTheReading)
{
    struct Case {
        std::size_t refused;
        const char* className;
        const char* method;
        int allowed;
        // The measure list reports the part's first measure before the part itself is reported.
        bool firstMeasure = false;
    };
    constexpr const char* kText = "BP BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR EP";
    {
        // The reader's own tables are made at its first use: they are to be there before any allocation fails.
        const TestScore warm;
        ASSERT_TRUE(ParseScoreText(kText, "song.vds"));
    }
    const auto reports = [](const std::string& className, const std::string& method) {
        return testing::AllOf(testing::HasSubstr("Area generale"), testing::HasSubstr("Classe : " + className),
                              testing::HasSubstr("Metodo : " + method));
    };
    // A new part is made with a first measure of its own.
    for (const auto& [refused, className, method, allowed, firstMeasure] :
         {Case{sizeof(Spartito), "lvelta", "BEGINSPAR", 0}, Case{sizeof(Battuta), "lvelta", "BEGINSPAR", 0, true},
          Case{sizeof(Battuta), "Partitura", "Load()", 1}}) {
        TestScore score;
        g_allowed = allowed;
        g_refusedBytes = refused;
        const std::optional<ScoreContent> read = ParseScoreText(kText, "song.vds");
        g_refusedBytes = 0;
        EXPECT_FALSE(read) << method;
        if (firstMeasure)
            EXPECT_THAT(score.prompts.messages,
                        testing::ElementsAre(reports("ListaBattute", "Init()"), reports(className, method)));
        else
            EXPECT_THAT(score.prompts.messages, testing::ElementsAre(reports(className, method)));
    }
}

}  // namespace
}  // namespace partora
