/*
 * Checks how fixed-width identifiers are parsed and compared, how the generator counts on from
 * stored numbers, and how a watermark code cuts or ends its fields. The generator reads what the
 * test has written through Config, so those values are flushed before it loads.
 */
#include "base/config.h"
#include "base/files.h"
#include "base/id_generator.h"
#include "base/identifiers.h"

#include <gtest/gtest.h>

namespace partora {
namespace {

TEST(Identifiers, ParseByFixedWidths)
{
    ObjectId object;
    EXPECT_FALSE(object.Parse("ABCD0001")) << "one character short";
    EXPECT_EQ(object, ObjectId());
    // An object id takes 9 characters, 4 for the publisher and 5 for the number; what follows them
    // is ignored.
    EXPECT_TRUE(object.Parse("ABCD00012rest"));
    EXPECT_EQ(object, (ObjectId{"ABCD", "00012"}));

    const ComponentId none;
    EXPECT_EQ(none.ToString(), "000000000000");
    // Ten characters are two short of the 12 that a publisher of 4, a kind of 2 and a number of 6
    // take, so no part is filled.
    ComponentId component("ABCD110000");
    EXPECT_EQ(component.ToString(), "") << "all three parts are empty";
    EXPECT_FALSE(component.IsValid());
    EXPECT_TRUE(component.Parse("ABCD1100000Azz"));
    EXPECT_EQ(component.publisher + "|" + component.kind + "|" + component.number, "ABCD|11|00000A");
    EXPECT_TRUE(component.IsValid());
    EXPECT_FALSE(component.Parse("WXYZ1200000"));
    EXPECT_EQ(component, ComponentId("ABCD1100000A")) << "a short text changes nothing";
    EXPECT_NE(component, ComponentId("abcd1100000A")) << "case counts";
    EXPECT_FALSE(ComponentId("ABCD11000000").IsValid()) << "number 0";
}

TEST(Identifiers, TheGeneratorKeepsWhatItLastGaveOut)
{
    const TemporaryFolder programFolder;
    Config config;
    config.Write("/ids/LastTDFID", 60466175);  // 36^5 - 1, the largest number of five digits
    config.Write("/ids/LastTDFCID-type04", 6);
    config.Write("/ids/PublisherID", std::string("PB01"));
    ASSERT_TRUE(config.Flush());

    IdGenerator ids;
    ids.Load(programFolder.GetPath());
    EXPECT_EQ(ids.LastObjectId().GetText(), "000000000");
    EXPECT_EQ(ids.LastComponentId().ToString(), "000000000000");

    const auto object = ids.NewObjectId();
    ASSERT_TRUE(object);
    // 60466175 + 1 is 36^5, written 100000 in base 36: six digits behind PB01.
    EXPECT_EQ(object->GetText(), "PB01100000") << "a number wider than its field keeps all its digits";
    EXPECT_EQ(ids.LastObjectId().GetText(), object->GetText());
    const auto component = ids.NewComponentId(IdKind::PrintRecord);
    ASSERT_TRUE(component);
    // Each kind has its own counter: type04 goes on from 6 to 7, whatever the object ids have
    // reached.
    EXPECT_EQ(component->ToString(), "PB0104000007");
    EXPECT_EQ(ids.LastComponentId().ToString(), component->ToString());
    EXPECT_EQ(ids.LastObjectId().GetText(), object->GetText());
}

TEST(Identifiers, AWatermarkCodeStartsAsStarsAndCutsEachPart)
{
    // One field of the code: its setter and getter, the stars it starts with, and a text that
    // fills it exactly.
    struct Part {
        void (WatermarkCode::*set)(std::string_view);
        const std::string& (WatermarkCode::*get)() const;
        const char* atStart;
        const char* whole;
    };
    for (const auto& [set, get, atStart, whole] :
         {Part{&WatermarkCode::SetPublisher, &WatermarkCode::GetPublisher, "****", "ABCD"},
          Part{&WatermarkCode::SetKind, &WatermarkCode::GetKind, "**", "11"},
          Part{&WatermarkCode::SetNumber, &WatermarkCode::GetNumber, "******", "00000A"},
          Part{&WatermarkCode::SetDistributor, &WatermarkCode::GetDistributor, "******", "SHOP01"}}) {
        WatermarkCode code;
        EXPECT_EQ((code.*get)(), atStart);
        (code.*set)(std::string(whole) + "XYZ");
        EXPECT_EQ((code.*get)(), whole) << "a longer text is cut";
        (code.*set)("Q");
        EXPECT_EQ((code.*get)(), "Q") << "a shorter one ends the field";
    }
    WatermarkCode code;
    code.SetFlag(true);
    EXPECT_TRUE(code.GetFlag());
    code.SetFlag(false);
    EXPECT_FALSE(code.GetFlag());
}

}  // namespace
}  // namespace partora
