#include "support/score/test_score.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::unique_ptr<Spartito> ReadPart(const std::string& score)
{
    std::optional<LoadedFile> loaded = LoadXML("part", "<SKF_Part>" + score + "</SKF_Part>");
    return loaded ? std::move(loaded->parts.at(0).part) : nullptr;
}

std::unique_ptr<Spartito> ReadMeasure(const std::string& content)
{
    return ReadPart(R"(<score ID="1"><measure ID="1">)" + content + "</measure></score>");
}

// A part file that gives its part no number reads it as the first part, as a new part is; only a number that another
// part has already taken makes it take the next free one.
TEST(XmlPartReader, APartWithoutANumberIsTheFirstPartUnlessThatIsTaken)
{
    TestScore score;
    score.Part().SetNumero(4);
    CurScore().parts.AppendPart(std::make_unique<Spartito>(1));
    std::unique_ptr<Spartito> read = ReadPart(R"(<score INSTRUMENT="Flute"/>)");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetNumero(), 1);
    const int taken = CurScore().parts.GetLast()->GetNumero();
    EXPECT_EQ(CurScore().parts.AppendPart(std::move(read)).GetNumero(), 1);
    EXPECT_EQ(CurScore().parts.AppendPart(ReadPart(R"(<score INSTRUMENT="Oboe"/>)")).GetNumero(), taken + 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// Each jump element sets the measure's jump text: one that the format does not have leaves the measure without any.
TEST(XmlMeasureReader, AJumpThatMakesNothingLeavesNoJumpText)
{
    TestScore score;
    for (const char* type : {"DC", "SEGNO", ""}) {
        const std::unique_ptr<Spartito> part =
            ReadMeasure(R"(<jump TYPE="TEXT">Fine</jump><jump TYPE=")" + std::string(type) + R"("/>)");
        ASSERT_TRUE(part) << type;
        EXPECT_EQ(part->GetMeasures().At(1)->GetSignText(MeasureSlot::Jump), "") << type;
    }
    EXPECT_THAT(score.prompts.messages, ElementsAre("not implemented\nelement: jump\nattribute: TYPE=DC"));
    const std::unique_ptr<Spartito> kept = ReadMeasure(R"(<jump TYPE="TEXT">D.C. al Fine</jump>)");
    EXPECT_EQ(kept->GetMeasures().At(1)->GetSignText(MeasureSlot::Jump), "D.C. al Fine");
}

}  // namespace
}  // namespace partora
