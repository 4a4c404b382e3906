/// Reads a score file as the parser delivers it. The package's descriptor elements are copied aside for the package,
/// each part is made as soon as its `score` element closes, and what belongs to the whole file stays for the loader.
#pragma once

#include "base/xml/xml_element.h"
#include "xmlscore/score_file.h"

namespace partora {

class XMLSymbolicHandler : public XmlHandler {
public:
    /// `fileName` names the file in messages. The parts of the main score's file take no MIDI settings.
    XMLSymbolicHandler(std::string fileName, bool mainScore);

    void startDocument() override;
    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;
    bool AcceptReplacement() override;
    void warning(const XmlError& warning) override;
    /// Reading goes on, without a message.
    bool error(const XmlError& error) override;
    /// The parser has stopped. Shows its message.
    void fatalError(const XmlError& error);
    void resetErrors() { m_errorScore = 0; }

    /// Warnings weigh 1, errors 2 and fatal errors 10. A file that gave any is not taken.
    int GetErrorScore() const { return m_errorScore; }
    /// Whether characters outside Latin-1 were replaced by "?".
    bool ReplacedCharacters() const { return m_replaced; }

    /// Copies of the package's descriptor elements, under one root element "TMP".
    const XmlElement& GetDescriptorDocument() const { return m_descriptor.Root(); }
    /// The document without its descriptor elements. An element that a fatal error cut off is left out.
    const XmlElement& GetBody();
    /// In file order, each made whole.
    std::vector<LoadedPart>& GetParts() { return m_parts; }

    /// Shows that a value is not one that the format has, and reading goes on.
    static void ReportNotImplemented(std::string_view element, std::string_view attribute, std::string_view value);

private:
    void ReadPart(const XmlElement& score);

    std::string m_fileName;
    bool m_mainScore;
    int m_errorScore = 0;
    bool m_replaced = false;
    /// How many descriptor elements are open.
    int m_inDescriptor = 0;
    /// The layer that the document named last, into which a figure outside any layer goes.
    int m_layer = 1;
    XmlTreeBuilder m_descriptor;
    XmlTreeBuilder m_body;
    std::vector<LoadedPart> m_parts;
};

}  // namespace partora
