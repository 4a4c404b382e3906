/// The parser hands its texts over in 16 bits; the score keeps them as Latin-1 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <xercesc/framework/XMLFormatter.hpp>

namespace partora {

/// Sets the XML platform up on first use; it stays until the program ends.
void InitialiseXmlPlatform();
/// What the parser's objects take their memory from, with the platform set up.
xercesc::MemoryManager* XmlMemory();

/// Collects what a formatter writes. Starts empty.
class StringFormatTarget : public xercesc::XMLFormatTarget {
public:
    void writeChars(const XMLByte* toWrite, XMLSize_t count, xercesc::XMLFormatter* formatter) override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

/// The text in ISO 8859-1, formatted with the given flags; an empty text gives an empty string. With `UnRep_Fail` a
/// character that Latin-1 lacks gives none.
std::optional<std::string>
TranscodeLatin1(std::u16string_view text,
                xercesc::XMLFormatter::EscapeFlags escapeFlags = xercesc::XMLFormatter::NoEscapes,
                xercesc::XMLFormatter::UnRepFlags unrepFlags = xercesc::XMLFormatter::UnRep_Fail);
/// The same for a zero-terminated text of the parser; no text at all gives an empty string.
std::optional<std::string>
TranscodeLatin1(const XMLCh* text, xercesc::XMLFormatter::EscapeFlags escapeFlags = xercesc::XMLFormatter::NoEscapes,
                xercesc::XMLFormatter::UnRepFlags unrepFlags = xercesc::XMLFormatter::UnRep_Fail);

}  // namespace partora
