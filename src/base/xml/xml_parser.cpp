/*
 * Runs the Xerces SAX parser over a document and passes its events to an `XmlHandler` as Latin-1
 * text. An adapter stands between the two: it converts names, attributes and text first, then
 * calls the handler. What ends a parse early travels as an exception through the parser up to
 * `ParseXml`, which turns it into its answer. An `XmlStop` becomes an `XmlError` on the way, with
 * the line where the handler threw it.
 */
#include "base/xml/xml_parser.h"

#include "base/xml/latin1.h"

#include <algorithm>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace partora {
namespace {

using namespace xercesc;

/// A character that Latin-1 lacks becomes "?". The formatter marks it with the control character SUB, which no XML
/// text holds.
std::string ReplaceUnrepresentable(std::u16string_view text)
{
    std::string latin1 = TranscodeLatin1(text, XMLFormatter::NoEscapes, XMLFormatter::UnRep_Replace).value_or("");
    std::ranges::replace(latin1, '\x1A', '?');
    return latin1;
}

XmlError ErrorOf(XMLFileLoc line, const XMLCh* message)
{
    // A `u16string_view` cannot be built from a null pointer, so a missing message becomes an
    // empty one.
    return {static_cast<int>(line), ReplaceUnrepresentable(message ? message : u"")};
}

class Adapter : public HandlerBase {
public:
    explicit Adapter(XmlHandler& handler) : m_handler(handler) {}

    int Line() const { return m_locator ? static_cast<int>(m_locator->getLineNumber()) : 0; }

    void setDocumentLocator(const Locator* locator) override { m_locator = locator; }

    void startDocument() override
    {
        Deliver([&] { m_handler.startDocument(); });
    }

    void startElement(const XMLCh* name, AttributeList& attributes) override
    {
        // The same strings are filled again for each element, so a handler must copy what it wants
        // to keep beyond the call.
        m_attributes.entries.resize(attributes.getLength());
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            Transcode(attributes.getName(i), m_attributes.entries[i].first);
            Transcode(attributes.getValue(i), m_attributes.entries[i].second);
        }
        Transcode(name, m_text);
        Deliver([&] { m_handler.startElement(m_text, m_attributes); });
    }

    void endElement(const XMLCh* name) override
    {
        Transcode(name, m_text);
        Deliver([&] { m_handler.endElement(m_text); });
    }

    void characters(const XMLCh* text, XMLSize_t length) override
    {
        Transcode({text, length}, m_text);
        Deliver([&] { m_handler.characters(m_text); });
    }

    void warning(const SAXParseException& problem) override
    {
        m_handler.warning(ErrorOf(problem.getLineNumber(), problem.getMessage()));
    }
    void error(const SAXParseException& problem) override
    {
        // Returning normally lets the parser read on; the throw ends the parse and reaches
        // `ParseXml`. Fatal errors do not come here: `HandlerBase` throws them itself.
        if (!m_handler.error(ErrorOf(problem.getLineNumber(), problem.getMessage())))
            throw problem;
    }

private:
    void Transcode(std::u16string_view text, std::string& latin1) const
    {
        // The strict conversion comes first, so the handler is asked only when it fails. A text of
        // "a", the euro sign and "b" then arrives as "a?b", or ends the parse if the handler
        // declines.
        std::optional<std::string> bytes = TranscodeLatin1(text);
        if (!bytes && m_handler.AcceptReplacement())
            bytes = ReplaceUnrepresentable(text);
        if (!bytes)
            throw XmlError{Line(), "a character is not one of Latin-1"};
        latin1 = std::move(*bytes);
    }

    /// The line is only known while the parser still has the document open.
    template <class Call>
    void Deliver(Call call)
    {
        try {
            call();
        } catch (const XmlStop& stop) {
            // A stop without a message passes as an `XmlError` with an empty one, which `ParseXml`
            // takes for a normal end.
            throw XmlError{Line(), stop.message};
        }
    }

    XmlHandler& m_handler;
    // Belongs to the parser; until the parser has set it, `Line` answers 0.
    const Locator* m_locator = nullptr;
    std::string m_text;
    XmlAttributes m_attributes;
};

}  // namespace

const std::string* XmlAttributes::Find(std::string_view name) const
{
    // The first match wins. The pointer leads into `entries` and holds only while they are
    // unchanged.
    const auto found = std::ranges::find(entries, name, &Entry::first);
    return found == entries.end() ? nullptr : &found->second;
}

const std::string& XmlAttributes::Get(std::string_view name) const
{
    // Static, so that the reference outlives the call.
    static const std::string missing;
    const std::string* value = Find(name);
    return value ? *value : missing;
}

std::optional<XmlError> ParseXml(std::string_view bytes, XmlHandler& handler, EntityResolver* resolver)
{
    // Building the source already uses the memory manager of Xerces, so this cannot be left to the
    // other overload.
    InitialiseXmlPlatform();
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), u"");
    // The parser reads straight from the caller's bytes, which therefore have to last until the
    // parse is over.
    source.setCopyBufToStream(false);
    return ParseXml(source, handler, resolver);
}

std::optional<XmlError> ParseXml(const InputSource& source, XmlHandler& handler, EntityResolver* resolver)
{
    InitialiseXmlPlatform();

    // The entities that a document declares itself are read, as few times over as a small file may need; no
    // document type nor entity outside it is fetched but what the resolver gives.
    constexpr XMLSize_t kMostEntityExpansions = 10'000;
    // Declared before the parser, which keeps only a pointer to it, and so destroyed after it.
    SecurityManager security;
    security.setEntityExpansionLimit(kMostEntityExpansions);
    SAXParser parser;
    parser.setValidationScheme(SAXParser::Val_Never);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setSecurityManager(&security);
    Adapter adapter(handler);
    parser.setDocumentHandler(&adapter);
    parser.setErrorHandler(&adapter);
    parser.setEntityResolver(resolver);
    try {
        parser.parse(source);
        return std::nullopt;
    } catch (const XmlError& stop) {
        return stop.message.empty() ? std::nullopt : std::optional(stop);
    } catch (const SAXParseException& problem) {
        return ErrorOf(problem.getLineNumber(), problem.getMessage());
    } catch (const XMLException& problem) {
        // This exception carries no line of the document, so 0 stands in its place.
        return ErrorOf(0, problem.getMessage());
    } catch (const OutOfMemoryException& problem) {
        return ErrorOf(0, problem.getMessage());
    }
}

}  // namespace partora
