/// A whole XML document of a package, read from a file or from a protected source, for as long as the reader lives.
#pragma once

#include "base/xml/xml_element.h"
#include "package/protected_input_source.h"

#include <memory>
#include <stdexcept>

namespace partora {

/// Why a document could not be read.
class XMLException : public std::runtime_error {
public:
    XMLException(const std::string& message, int line) : std::runtime_error(message), m_line(line) {}
    /// Where the document went wrong; 0 when it could not be read at all.
    int GetLine() const { return m_line; }

private:
    int m_line;
};

class TDFDOMParser {
public:
    TDFDOMParser() = default;

    /// The document is read from that file, or from that source, which the reader takes over.
    void SetFile(const Path& file);
    void SetSource(std::unique_ptr<TDFProtectedInputSource> source);
    /// Throws `XMLException` when there is no document to read, or it is not well-formed; the document before stays.
    void Parse();
    /// Null until a parse succeeds.
    const XmlElement* GetDocument() const { return m_document ? &*m_document : nullptr; }

private:
    std::unique_ptr<TDFProtectedInputSource> m_source;
    std::string m_name;
    std::optional<XmlElement> m_document;
};

}  // namespace partora
