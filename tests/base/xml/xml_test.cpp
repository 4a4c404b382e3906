/*
 * Checks how XML trees with Latin-1 texts are written, escaped, transcoded and parsed. Trees go
 * out through ToString() and come back through ParseXmlTree(), whose answer is a variant holding
 * either the root element or an error with its line. Asking with std::get for the alternative that
 * is not there throws, which fails the test.
 */
#include "base/files.h"
#include "base/xml/latin1.h"
#include "base/xml/xml_element.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(Xml, EveryLatin1CharacterComesBackFromTextsAndAttributes)
{
    std::string all = "\t\n\r";
    // The counter is an int because an 8-bit char could not pass 0xFF to end the loop.
    for (int c = ' '; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    // The child's text starts with a control character that XML 1.0 cannot hold; the expected text
    // lacks it, so it is dropped on the way.
    XmlElement root{"root"};
    root.Add("child", "\x01" + all).Set("A", all);

    const auto read = std::get<XmlElement>(ParseXmlTree(root.ToString()));
    EXPECT_EQ(read.Child("child").text, all);
    EXPECT_EQ(read.Child("child").attributes.Get("A"), all);
    EXPECT_EQ(XmlEscape("<\xe8'"), "&lt;&#xe8;&apos;");
}

TEST(Xml, TranscodesTheParsersTextsToLatin1)
{
    using xercesc::XMLFormatter;
    EXPECT_EQ(TranscodeLatin1(u""), "");
    // The parser may hand over no text at all.
    EXPECT_EQ(TranscodeLatin1(static_cast<const XMLCh*>(nullptr)), "");
    EXPECT_EQ(TranscodeLatin1(u"caf\u00e9"), "caf\xE9");
    EXPECT_EQ(TranscodeLatin1(u"\u20ac5"), std::nullopt);
    // U+1D11E lies beyond 16 bits and reaches the function as two units, a surrogate pair.
    EXPECT_EQ(TranscodeLatin1(u"\U0001D11E"), std::nullopt);
    // The flags go to the formatter as they are.
    EXPECT_EQ(TranscodeLatin1(u"<\u00e9&", XMLFormatter::StdEscapes), "&lt;\xE9&amp;");
    EXPECT_EQ(TranscodeLatin1(u"\u20ac5", XMLFormatter::NoEscapes, XMLFormatter::UnRep_CharRef), "&#x20AC;5");

    StringFormatTarget target;
    EXPECT_EQ(target.GetText(), "");
    target.writeChars(reinterpret_cast<const XMLByte*>("ab"), 2, nullptr);
    target.writeChars(reinterpret_cast<const XMLByte*>("c"), 1, nullptr);
    EXPECT_EQ(target.GetText(), "abc");
}

TEST(Xml, AHandlerThatTakesAReplacementReadsAQuestionMark)
{
    XmlTreeNotes notes;
    const auto read = ParseXmlTreeReplacing("<a B=\"\u20AC5\"/>", notes);
    ASSERT_TRUE(std::holds_alternative<XmlElement>(read));
    EXPECT_EQ(std::get<XmlElement>(read).attributes.Get("B"), "?5");
    EXPECT_TRUE(notes.replaced);
    EXPECT_EQ(notes.warnings, 0);
}

TEST(Xml, NamesTheLineOfAnError)
{
    EXPECT_EQ(std::get<XmlError>(ParseXmlTree("<a>\n<b>\n</a>")).line, 3);

    EXPECT_EQ(std::get<XmlError>(ParseXmlTree("<a>\n<b c=\"&#x20ac;\"/></a>")).line, 2);

    std::string deep;
    for (int level = 0; level < 100'000; ++level)
        deep += "<a>\n";
    EXPECT_EQ(std::get<XmlError>(ParseXmlTree(deep)).line, 65);
}

// The entities that a document declares for itself are its own text, as long as they do not grow without bound.
TEST(Xml, ReadsNoOtherFileAndExpandsOnlyTheDocumentsOwnEntities)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "secret", "secret"));
    // Each level names the one below ten times, so e6 stands for a million laughs, five million
    // characters, from a few hundred bytes.
    std::string laughs = R"(<!ENTITY e0 "laugh">)";
    for (int level = 1; level <= 6; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i)
            value += "&e" + std::to_string(level - 1) + ";";
        laughs += "<!ENTITY e" + std::to_string(level) + " \"" + value + "\">";
    }
    for (const std::string& declarations :
         {"<!ENTITY e SYSTEM \"" + (folder / "secret").native() + "\">", laughs + R"(<!ENTITY e "&e6;">)"}) {
        const auto read = ParseXmlTree("<!DOCTYPE a [" + declarations + "]><a>&e;</a>");
        EXPECT_TRUE(std::holds_alternative<XmlError>(read)) << declarations;
    }
    EXPECT_EQ(std::get<XmlElement>(ParseXmlTree(R"(<!DOCTYPE a [<!ENTITY e "laugh">]><a>&e; &e;</a>)")).text,
              "laugh laugh");
    EXPECT_EQ(std::get<XmlElement>(ParseXmlTree("<!DOCTYPE a SYSTEM \"absent.dtd\"><a>x</a>")).text, "x");
}

}  // namespace
}  // namespace partora
