/*
 * Loads the shipped example through TalvoFile into the provided score store and checks the parts,
 * lyrics and measures that arrive there.
 */
#include "base/directories.h"
#include "packagefiles/score/symbolic_score.h"
#include "packagefiles/talvo_file.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(Example, OpensWithoutAWordAndItsMeasuresAreFull)
{
    // Set up before the load, so a message shown during it is recorded here.
    RecordedPrompts prompts;
    SymbolicScoreStore store;
    const Provide<ScoreStore> provided(store);
    TalvoFile package;
    ASSERT_TRUE(package.Load(DataDir() / "examples/ode-to-joy.tdf"));

    EXPECT_THAT(prompts.messages, testing::IsEmpty());
    // Fatal on another count, because the next check dereferences the first part.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_THAT(CurPartitura().parts.GetFirst()->GetLyrics().GetTokenText(), testing::StartsWith("Freu-de"));
    for (Spartito& part : CurPartitura().parts) {
        EXPECT_EQ(part.GetNumBattute(), 16);
        for (Battuta& measure : part.GetMeasures())
            EXPECT_TRUE(measure.CheckTime()) << part.GetNome() << ", measure " << measure.Position();
    }
}

}  // namespace
}  // namespace partora
