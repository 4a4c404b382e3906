#include "support/score/test_score.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string PartFile(const std::string& measure, const std::string& after = {})
{
    return R"(<SKF_Part><score ID="1"><measure ID="1">)" + measure + "</measure></score>" + after + "</SKF_Part>";
}

std::string Written(const std::string& file)
{
    const std::optional<LoadedFile> loaded = LoadXML("part", file);
    return loaded ? SaveXML(*loaded->parts.at(0).part) : "not loaded";
}

// Names and values are compared as they stand, in their case; a number is what its leading digits say.
TEST(XmlReaderForms, ReadsNamesExactlyAndNumbersByTheirLeadingDigits)
{
    struct Case {
        std::string measure;
        std::string written;
        std::string report = {};
    };
    const Case cases[] = {
        {R"(<layer NUMBER="1"><NOTE ID="1" DURATION="D1_4" HEIGHT="2"/></layer>)", R"(<layer NUMBER="1"></layer>)"},
        {R"(<layer NUMBER="1"><note ID="1" DURATION="d1_4" HEIGHT="2"/></layer>)", R"(<layer NUMBER="1"></layer>)",
         "not implemented\nelement: note\nattribute: DURATION=d1_4"},
        {R"(<layer NUMBER="1"><note ID="7th" DURATION="D1_4" HEIGHT="4 steps"/></layer>)",
         R"(<note ID="7" DURATION="D1_4" STEM="DOWN" HEIGHT="4" >)"},
        {R"(<layer NUMBER="1abc"><rest ID="x" DURATION="D1_2"/></layer>)",
         R"(<layer NUMBER="1"><rest ID="1" DURATION="D1_2" HEIGHT="0">)"},
        {R"(<barline TYPE="double"/>)", R"(<barline TYPE="SINGLE"/>)",
         "not implemented\nelement: barline\nattribute: TYPE=double"},
    };
    for (const auto& [measure, written, report] : cases) {
        SCOPED_TRACE(measure);
        TestScore score;
        EXPECT_THAT(Written(PartFile(measure)), HasSubstr(written));
        if (report.empty())
            EXPECT_THAT(score.prompts.messages, IsEmpty());
        else
            EXPECT_THAT(score.prompts.messages, ElementsAre(report));
    }
}

// Another program may write its texts in Latin-1 or in UTF-8, and split them with references; the score holds them
// in Latin-1 either way.
TEST(XmlReaderForms, ReadsTextsOfEitherEncoding)
{
    const std::string measure = "<label TYPE=\"TEXT\">A&amp;B&#233;</label>";
    const std::string box = "<printpages><page NUMBER=\"1\"><textbox X=\"1.\" Y=\"1.\">x&lt;y</textbox></page>"
                            "</printpages>";
    const std::pair<std::string, std::string> cases[] = {
        {"", "<SKF_Part><score ID=\"1\" INSTRUMENT=\"Fl\xC3\xBBte\">"},
        {R"(<?xml version="1.0" encoding="UTF-8"?>)", "<SKF_Part><score ID=\"1\" INSTRUMENT=\"Fl\xC3\xBBte\">"},
        {R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<SKF_Part><score ID=\"1\" INSTRUMENT=\"Fl\xFBte\">"},
    };
    for (const auto& [declaration, start] : cases) {
        SCOPED_TRACE(declaration);
        TestScore score;
        const std::string file =
            declaration + start + "<measure ID=\"1\">" + measure + "</measure></score>" + box + "</SKF_Part>";
        const std::optional<LoadedFile> loaded = LoadXML("part", file);
        ASSERT_TRUE(loaded);
        const Spartito& part = *loaded->parts.at(0).part;
        EXPECT_EQ(part.GetNome(), "Fl\xFBte");
        EXPECT_EQ(part.GetMeasures().At(1)->GetSignText(MeasureSlot::Label), "A&B\xE9");
        EXPECT_THAT(SaveXML(part), HasSubstr(">x&lt;y</textbox>"));
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }

    TestScore score;
    const std::optional<LoadedFile> loaded =
        LoadXML("part", "<SKF_Part><score ID=\"1\" INSTRUMENT=\"5 \xE2\x82\xAC\"/></SKF_Part>");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->parts.at(0).part->GetNome(), "5 ?");
    EXPECT_THAT(score.prompts.messages, ElementsAre("Characters that a score cannot hold were replaced by \"?\""));
}

}  // namespace
}  // namespace partora
