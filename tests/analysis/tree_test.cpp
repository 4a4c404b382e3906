#include "analysis/tree/an_score.h"
#include "analysis/tree/an_textcontainer.h"

#include <gmock/gmock.h>

namespace partora::analysis {
namespace {

TEST(Nodes, AreMadeByNameAndKeepTheirAttributesInPlace)
{
    const std::unique_ptr<an_node> unknown = CreateNode("tonality", 3);
    ASSERT_TRUE(dynamic_cast<an_textcontainer*>(unknown.get()));
    EXPECT_EQ(unknown->GetTagName(), "tonality");
    EXPECT_EQ(unknown->GetNumber(), 3);
    EXPECT_TRUE(dynamic_cast<an_part*>(CreateNode("an_part", 0).get()));
    EXPECT_EQ(CreateNode("", 0)->GetTagName(), "");

    an_score score;
    EXPECT_EQ(score.WriteTag(), "<an_score>\n</an_score>\n");
    auto& flute = score.Add<an_part>();
    flute.SetInstrument("Flute");
    score.Add<an_textcontainer>("metric");
    auto& oboe = score.Add<an_part>();
    oboe.SetInstrument("Oboe");
    EXPECT_EQ(score.GetPart(1), &oboe) << "the text container between them is not counted";
    EXPECT_EQ(score.GetPart(2), nullptr);
    EXPECT_EQ(oboe.Add<an_voice>().GetPathName(), "  Oboe Oboe, Voice 0");

    an_textcontainer tag("t");
    tag.SetAttribute("a", "1");
    tag.SetAttribute("b", "2");
    tag.SetAttribute("a", "<3>");
    EXPECT_EQ(tag.WriteTag(), "<t a=\"<3>\" b=\"2\">\n</t>\n");
}

}  // namespace
}  // namespace partora::analysis
