/*
 * Reads a whole XML document into a tree: a setter chooses the source, and `Parse` then fetches
 * its text, turns each failure it meets into an `XMLException` and keeps the tree.
 */
#include "package/dom_parser.h"

#include "base/xml/latin1.h"

namespace partora {

void TDFDOMParser::SetFile(const Path& file)
{
    m_name = PathToText(file);
    // The source is the XML library's own kind of object, made from its memory.
    InitialiseXmlPlatform();
    m_source = std::make_unique<TDFProtectedInputSource>(TDFDecryptStream::Open(file), m_name);
}

void TDFDOMParser::SetSource(std::unique_ptr<TDFProtectedInputSource> source)
{
    m_name = "the document";
    m_source = std::move(source);
}

void TDFDOMParser::Parse()
{
    if (!m_source)
        throw XMLException("No document to read", 0);
    if (!m_source->GetText()) {
        const std::string& fault = m_source->GetFault();
        throw XMLException("Cannot read " + m_name + (fault.empty() ? "" : ": " + fault), 0);
    }
    auto parsed = ParseXmlTree(*m_source->GetText());
    if (const auto* error = std::get_if<XmlError>(&parsed))
        throw XMLException(error->message, error->line);
    // Reached only after a successful parse, so a failure leaves the earlier tree untouched.
    // Pointers into that tree must not be used after a success.
    m_document = std::move(std::get<XmlElement>(parsed));
}

}  // namespace partora
