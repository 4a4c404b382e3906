/*
 * Hands XML to the parser through TDFProtectedInputSource, from plain files and from pack entries,
 * and checks the elements, the text and the tree that come out. A source is built either on an
 * open stream or from the path of a pack and the name of an entry. ParseXml drives a handler and
 * returns its error as a value, while TDFDOMParser is first given a file or a source, then told to
 * Parse, and reports failure by throwing XMLException.
 */
#include "package/protected_input_source.h"

#include "package/dom_parser.h"

#include "base/xml/xml_parser.h"
#include "package/pack_file.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

/// The names of the elements that the parser delivers.
struct ElementNames : XmlHandler {
    // Filled in the order of the opening tags, so a parent stands before its children.
    std::vector<std::string> names;

    void startElement(const std::string& name, const XmlAttributes&) override { names.push_back(name); }
    void endElement(const std::string&) override {}
    void characters(const std::string&) override {}
};

// The parser reads a file from the entry of its pack as it would from the folder; a file that is not there is an
// error of the document, though the source tells no fault of its own.
TEST(TDFProtectedInputSource, GivesTheParserAFileFromItsPack)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "part.skf", "<SKF_Part><score ID=\"1\"/></SKF_Part>"));
    PackWriter writer(folder / "symbolic.tmo");
    // The entry is stored under a name ending in .gz, yet the source has to give the parser plain
    // XML.
    ASSERT_TRUE(writer.Add("part.skf.gz", *TDFDecryptStream::Open(folder / "part.skf")));
    ASSERT_TRUE(writer.Commit());

    const auto entry = FindPackEntry(folder / "symbolic.tmo", "part.skf.gz");
    ASSERT_TRUE(entry);
    const TDFProtectedInputSource packed(TDFDecryptStream::Open(folder / "symbolic.tmo", entry->data), "part.skf");
    ElementNames read;
    EXPECT_EQ(ParseXml(packed, read), std::nullopt);
    EXPECT_THAT(read.names, testing::ElementsAre("SKF_Part", "score"));
    // The text is asked for after the parse, so parsing must not use the source up.
    EXPECT_EQ(packed.GetText(), ReadFile(folder / "part.skf"));

    // This form looks the entry up by itself, and finds it in another case than it was stored in.
    const TDFProtectedInputSource named(folder / "symbolic.tmo", "PART.SKF.GZ", "key");
    ElementNames again;
    EXPECT_EQ(ParseXml(named, again), std::nullopt);
    EXPECT_THAT(again.names, testing::ElementsAre("SKF_Part", "score"));
    // First a pack without the entry, then no pack at all. Building the source does not fail in
    // either case; the error shows up in ParseXml, before any element is delivered.
    for (const auto& [pack, entry] : {std::pair{"symbolic.tmo", "other.skf"}, {"none.tmo", "part.skf.gz"}}) {
        const TDFProtectedInputSource absent(folder / pack, entry, "key");
        ElementNames nothing;
        EXPECT_NE(ParseXml(absent, nothing), std::nullopt) << pack << " " << entry;
        EXPECT_THAT(nothing.names, testing::IsEmpty());
    }

    // The stream is opened on a path where no file is, and the source can still be built on it.
    const TDFProtectedInputSource missing(TDFDecryptStream::Open(folder / "gone.skf"), "gone.skf");
    ElementNames none;
    EXPECT_NE(ParseXml(missing, none), std::nullopt);
    EXPECT_THAT(none.names, testing::IsEmpty());
    EXPECT_EQ(missing.GetText(), std::nullopt);
    // A caller that looks at GetFault alone would miss the absent file. It has to check the result
    // of the parse or of GetText.
    EXPECT_EQ(missing.GetFault(), "");
}

TEST(TDFDOMParser, KeepsTheDocumentOfAFileOrAPackEntryAndThrowsWhenThereIsNone)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "a.akf", "<AKF><TDFCID>A1</TDFCID></AKF>") &&
                WriteFile(folder / "bad.akf", "<AKF>\n<TDFCID></AKF>"));
    PackWriter writer(folder / "audio.tmo");
    ASSERT_TRUE(writer.Add("a.akf", *TDFDecryptStream::Open(folder / "a.akf")) && writer.Commit());

    TDFDOMParser fromFile;
    // There is no document until Parse has succeeded, so GetDocument must be checked for null.
    EXPECT_EQ(fromFile.GetDocument(), nullptr);
    fromFile.SetFile(folder / "a.akf");
    fromFile.Parse();
    ASSERT_NE(fromFile.GetDocument(), nullptr);
    EXPECT_EQ(fromFile.GetDocument()->name, "AKF");
    EXPECT_EQ(fromFile.GetDocument()->FindChild("TDFCID")->text, "A1");

    TDFDOMParser fromPack;
    // The parser takes over the source, so it is handed in as a unique_ptr. The entry was added as
    // "a.akf" and is found as "A.AKF".
    fromPack.SetSource(std::make_unique<TDFProtectedInputSource>(
        TDFDecryptStream::Open(folder / "audio.tmo", FindPackEntry(folder / "audio.tmo", "A.AKF").value().data),
        "a.akf"));
    fromPack.Parse();
    EXPECT_EQ(fromPack.GetDocument()->FindChild("TDFCID")->text, "A1");

    const auto failure = [&](auto prepare) -> std::optional<int> {
        TDFDOMParser parser;
        prepare(parser);
        try {
            parser.Parse();
        } catch (const XMLException& problem) {
            // A failed parse leaves no half-built tree behind.
            EXPECT_EQ(parser.GetDocument(), nullptr);
            EXPECT_STRNE(problem.what(), "");
            return problem.GetLine();
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure([&](TDFDOMParser& parser) { parser.SetFile(folder / "bad.akf"); }), 2);
    // Where no text could be read there is no line to name, and the exception carries 0. The same
    // holds below for a source without a stream and for a parser that was given nothing to read.
    EXPECT_EQ(failure([&](TDFDOMParser& parser) { parser.SetFile(folder / "gone.akf"); }), 0);
    EXPECT_EQ(failure([&](TDFDOMParser& parser) {
                  parser.SetSource(std::make_unique<TDFProtectedInputSource>(nullptr, "gone.akf"));
              }),
              0);
    EXPECT_EQ(failure([](TDFDOMParser&) {}), 0);
}

}  // namespace
}  // namespace partora
