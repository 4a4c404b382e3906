#include "packagefiles/descriptor_xml.h"

#include "package/score_components.h"
#include "packagefiles/record_xml.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

// The descriptor elements are read under whatever root holds them: a descriptor file's, or the one under which a
// score's reader copies those of its file aside.
TEST(ComponentParser, ReadsTheDescriptorElementsUnderTheRootThatHoldsThem)
{
    SymKFPart written("Viola");
    written.GetIdentificationPart().publisher = "Edizioni";
    written.classifications.front().title = "Aria";
    written.SetScoreId({"ABCD", "00042"});
    written.SetWatermark("code", "algorithm", "parameter");
    written.size = 12;
    XmlElement root{"TMP"};
    WriteDescription(written, root);

    SymKFPart read;
    TDFComponentParser().ReadDescriptorTree(read, root);
    EXPECT_EQ(read.GetName(), "Viola");
    EXPECT_EQ(read.GetIdentificationPart().publisher, "Edizioni");
    EXPECT_EQ(read.classifications.at(0).title, "Aria");
    EXPECT_EQ(read.GetScoreId(), written.GetScoreId());
    EXPECT_EQ(read.GetWatermark().parameter, "parameter");
    EXPECT_EQ(read.size, 12);

    XmlElement copied{"TMP"};
    for (const XmlElement& child : root.children) {
        if (child.name == kIdentificationElement || child.name == kClassificationElement || child.name == "Watermark")
            copied.children.push_back(child);
    }
    SymKFPart partly("Flute");
    partly.SetScoreId({"WXYZ", "00001"});
    TDFComponentParser().ReadDescriptorTree(partly, copied);
    EXPECT_EQ(partly.classifications.at(0).title, "Aria");
    EXPECT_EQ(partly.GetWatermark().code, "code");
    EXPECT_EQ(partly.GetScoreId().publisher, "WXYZ") << "what the elements leave out stays";
    EXPECT_EQ(partly.GetName(), "Flute");
}

}  // namespace
}  // namespace partora
