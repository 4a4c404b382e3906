/*
 * Gives hand-written part files, of the kind another program might produce, to LoadXML and checks
 * what arrives: the loaded part itself, or the XML that SaveXML makes of it. A refused file gives
 * no result and leaves a closing message that names it. Messages arrive in the prompts of a
 * TestScore, so each test creates one before the load although it writes no notes into it.
 */
#include "base/text.h"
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
    // Attributes that the file left out show up here with the values they were given on loading.
    // The substitute text matches no expected string, so a refused file fails its comparison
    // instead of throwing.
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
    // The upper-case NOTE is an unknown element and is dropped without a message, while an unknown
    // value is reported: the note with d1_4 is lost, the barline becomes SINGLE. Of 7th, 4 steps
    // and 1abc the leading digits 7, 4 and 1 are kept; the ID x has none, and the rest gets the
    // number 1.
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
    // All three spell the same name. The bytes C3 BB are U+00FB in UTF-8 and become the single
    // Latin-1 byte FB. Without a declaration XML takes UTF-8, so the first case reads like the
    // second; in the third the byte is already FB.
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
    // The three bytes E2 82 AC are one character, U+20AC, beyond the 256 that Latin-1 has, so a
    // single question mark replaces them. The part is still loaded, with a message.
    const std::optional<LoadedFile> loaded =
        LoadXML("part", "<SKF_Part><score ID=\"1\" INSTRUMENT=\"5 \xE2\x82\xAC\"/></SKF_Part>");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->parts.at(0).part->GetNome(), "5 ?");
    EXPECT_THAT(score.prompts.messages, ElementsAre("Characters that a score cannot hold were replaced by \"?\""));
}

// Another program may declare entities and defaults of its own in the file: they are read, but a file whose entities
// grow beyond what a score could hold, or that would fetch a file from elsewhere, is refused.
TEST(XmlReaderForms, ReadsWhatTheFileDeclaresItselfAndNothingFromOutside)
{
    // Each entity repeats the one before it ten times: a has 10 letters, b 100, and so on up to f
    // with 1,000,000.
    const std::string laughs =
        R"(<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
        R"(<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">)";
    struct Case {
        std::string declarations;
        std::string instrument;
        std::string label;
        std::optional<std::string> name;
    };
    // In the first case the reference is expanded in the attribute and in the label, but not
    // within CDATA, where its letters stay as they are. In the second the declared default
    // supplies an attribute that the element lacks. The last two name a file outside, once as a
    // general entity used in the label and once as a parameter entity used among the declarations;
    // the entity is not just left empty, the whole file is refused.
    const Case cases[] = {
        {R"(<!ENTITY fl "Flauto &amp; &#xE8;">)", R"(INSTRUMENT="&fl;")", "&fl; <![CDATA[&fl;<]]>", "Flauto & \xE8"},
        {R"(<!ATTLIST score INSTRUMENT CDATA "Oboe">)", "", "", "Oboe"},
        {laughs, R"(INSTRUMENT="N")", "&f;", std::nullopt},
        {R"(<!ENTITY x SYSTEM "/etc/hostname">)", R"(INSTRUMENT="N")", "&x;", std::nullopt},
        {R"(<!ENTITY % p SYSTEM "../../../../../../etc/hostname"> %p;)", R"(INSTRUMENT="N")", "", std::nullopt},
    };
    for (const auto& [declarations, instrument, label, name] : cases) {
        SCOPED_TRACE(declarations);
        TestScore score;
        const std::optional<LoadedFile> loaded = LoadXML(
            "part", "<?xml version=\"1.0\"?>\n<!DOCTYPE SKF_Part [" + declarations + "]>\n<SKF_Part><score ID=\"1\" " +
                        instrument + R"(><measure ID="1"><label TYPE="TEXT">)" + label +
                        "</label></measure></score></SKF_Part>");
        ASSERT_EQ(loaded.has_value(), name.has_value());
        if (!name) {
            // Other messages may come first, so only the last is checked.
            EXPECT_EQ(score.prompts.messages.back(), "Errors loading XML file:part");
            continue;
        }
        const Spartito& part = *loaded->parts.at(0).part;
        EXPECT_EQ(part.GetNome(), *name);
        if (!label.empty()) {
            EXPECT_EQ(part.GetMeasures().At(1)->GetSignText(MeasureSlot::Label), *name + " &fl;<");
        }
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }
}

/// Of every figure at any depth, each before its members.
std::vector<int> Numbers(const Layer& layer)
{
    std::vector<int> numbers;
    for (Figura& top : layer.GetFigures())
        top.ForSelfAndMembers([&](const Figura& figure) { numbers.push_back(figure.GetSeqNumber()); });
    return numbers;
}

// Numbers that clash with those given already are given anew, at any depth of the layer, in file order.
TEST(XmlReaderForms, GivesANewNumberToEachFigureWhoseNumberIsTaken)
{
    TestScore score;
    // A new number is one above the highest given so far: the second 5 becomes 6, the 0 becomes 7
    // and the beam, whose 3 is taken, 8. Numbers further on are not reserved, so the later 7 and 6
    // find theirs gone and become 9 and 10. A chord note may share the 2 of its own chord. The
    // last note stands outside the layer element but joins the same layer; the figure added
    // afterwards gets 11.
    const std::string layer =
        R"(<layer NUMBER="1"><note ID="5" DURATION="D1_4" HEIGHT="1"/><note ID="3" DURATION="D1_4" HEIGHT="2"/>)"
        R"(<note ID="5" DURATION="D1_4" HEIGHT="3"/><rest ID="0" DURATION="D1_4"/>)"
        R"(<beam ID="3"><note ID="1" DURATION="D1_8" HEIGHT="4"/><note ID="7" DURATION="D1_8" HEIGHT="5"/></beam>)"
        R"(<chord ID="2" DURATION="D1_2"><chordnote ID="2" HEIGHT="1"/><chordnote ID="6" HEIGHT="3"/></chord></layer>)"
        R"(<note ID="4" DURATION="D1_4" HEIGHT="6"/>)";
    const std::optional<LoadedFile> loaded = LoadXML("part", PartFile(layer));
    ASSERT_TRUE(loaded);
    Layer& read = loaded->parts.at(0).part->GetMeasures().At(1)->GetLayer(0);
    EXPECT_EQ(Numbers(read), (std::vector<int>{5, 3, 6, 7, 8, 1, 9, 2, 2, 10, 4}));
    EXPECT_EQ(read.AddFigura(std::make_unique<Nota>(Kind::NCroma)).GetSeqNumber(), 11);
}

// A long layer that another program numbers downwards is read whole; a layer of more figures than numbers can tell
// apart is refused.
TEST(XmlReaderForms, ReadsALongLayerInAnyNumberingAndRefusesOneBeyondItsNumbers)
{
    const auto layerOf = [](int count, bool downwards) {
        std::string figures;
        for (int i = 0; i < count; ++i)
            figures += Format(R"(<rest ID="%d" DURATION="D1_4"/>)", downwards ? count - i : i + 1);
        return PartFile(R"(<layer NUMBER="1">)" + figures + "</layer>");
    };
    TestScore score;
    constexpr int kLong = 8000;
    const std::optional<LoadedFile> loaded = LoadXML("part", layerOf(kLong, true));
    ASSERT_TRUE(loaded);
    const Layer& read = loaded->parts.at(0).part->GetMeasures().At(1)->GetLayer(0);
    ASSERT_EQ(read.GetFigures().GetCount(), kLong);
    EXPECT_EQ(read.GetFigures().GetFirst()->GetSeqNumber(), kLong);
    EXPECT_EQ(read.GetFigures().GetLast()->GetSeqNumber(), 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());

    // The numbers 1 to 32767 each still fit a signed 16-bit value, but the next one would not; a
    // layer that full is already refused.
    EXPECT_FALSE(LoadXML("part", layerOf(INT16_MAX, false)));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("a layer holds more figures than it can number", "Errors loading XML file:part"));
}

// Many spanners that a file numbers downwards keep their numbers.
TEST(XmlReaderForms, ReadsManySpannersInAnyNumbering)
{
    constexpr int kMeasures = 300;
    constexpr int kNotes = 40;
    std::string measures;
    std::string spanners;
    // The 40 notes of a measure are joined by 39 slurs, so 300 measures give 11,700 spanners,
    // whose ids count down from there to 1.
    int id = kMeasures * (kNotes - 1);
    for (int measure = 1; measure <= kMeasures; ++measure) {
        measures += Format(R"(<measure ID="%d"><layer NUMBER="1">)", measure);
        for (int note = 1; note <= kNotes; ++note) {
            measures += Format(R"(<note ID="%d" DURATION="D1_16" HEIGHT="%d"/>)", note, note % 7);
            if (note < kNotes)
                spanners += Format(R"(<horizontal ID="%d" TYPE="SLUR" UPDOWN="UP">)"
                                   R"(<address MEASURE="%d" LAYER="1" FIGURE="%d"/>)"
                                   R"(<address MEASURE="%d" LAYER="1" FIGURE="%d"/></horizontal>)",
                                   id--, measure, note, measure, note + 1);
        }
        measures += "</layer></measure>";
    }
    TestScore score;
    const std::optional<LoadedFile> loaded =
        LoadXML("part", R"(<SKF_Part><score ID="1">)" + measures + spanners + "</score></SKF_Part>");
    ASSERT_TRUE(loaded);
    const ListaIntEst& read = loaded->parts.at(0).part->GetSpanners();
    ASSERT_EQ(read.GetCount(), kMeasures * (kNotes - 1));
    // The first spanner of the file, with the highest id, is also the first of the list, so
    // reading does not sort them by number. The next free number is 11,701.
    EXPECT_EQ(read.begin()->GetId(), kMeasures * (kNotes - 1));
    EXPECT_EQ(read.GetNextNum(), kMeasures * (kNotes - 1) + 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

}  // namespace
}  // namespace partora
