/// The one way to read XML. Nothing but the given bytes is read: no DTD, no external entity.
/// Texts arrive as Latin-1; any other character is an error, unless the handler takes a "?" for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class EntityResolver;
class InputSource;
XERCES_CPP_NAMESPACE_END

namespace partora {

class XmlAttributes {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Null when the attribute is missing.
    const std::string* Find(std::string_view name) const;
    /// Empty when the attribute is missing.
    const std::string& Get(std::string_view name) const;

    std::vector<Entry> entries;  ///< Name and value, in the document's order.
};

struct XmlError {
    int line = 0;
    std::string message;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;

    /// Before the first element.
    virtual void startDocument() {}
    virtual void startElement(const std::string& name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    /// An element's text may come in several pieces.
    virtual void characters(const std::string& text) = 0;
    /// Asked for each text that has characters outside Latin-1.
    virtual bool AcceptReplacement() { return false; }
    /// What the parser warns of in a document that it goes on reading.
    virtual void warning(const XmlError&) {}
    /// What the parser finds wrong but could read past; true reads on. Otherwise it is the document's error.
    virtual bool error(const XmlError&) { return false; }
};

/// Thrown by a handler to end the parse. With a message it is the document's error; without, the handler has enough.
struct XmlStop {
    std::string message;
};

/// Answers the first error; none when there was none. The parser asks `resolver`, when there is one, for what an
/// external entity reads; it reads no document type, so the documents of our formats never make it ask.
std::optional<XmlError> ParseXml(std::string_view bytes, XmlHandler& handler,
                                 xercesc::EntityResolver* resolver = nullptr);
/// The same from a source of the caller's. One that gives no stream is the document's error.
std::optional<XmlError> ParseXml(const xercesc::InputSource& source, XmlHandler& handler,
                                 xercesc::EntityResolver* resolver = nullptr);

}  // namespace partora
