#include "base/xml/latin1.h"

#include <algorithm>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TranscodingException.hpp>

namespace partora {

void InitialiseXmlPlatform()
{
    struct Platform {
        Platform() { xercesc::XMLPlatformUtils::Initialize(); }
        ~Platform() { xercesc::XMLPlatformUtils::Terminate(); }
    };
    static const Platform platform;
}

xercesc::MemoryManager* XmlMemory()
{
    InitialiseXmlPlatform();
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void StringFormatTarget::writeChars(const XMLByte* toWrite, XMLSize_t count, xercesc::XMLFormatter*)
{
    m_text.append(reinterpret_cast<const char*>(toWrite), count);
}

std::optional<std::string> TranscodeLatin1(std::u16string_view text, xercesc::XMLFormatter::EscapeFlags escapeFlags,
                                           xercesc::XMLFormatter::UnRepFlags unrepFlags)
{
    if (text.empty())
        return std::string();
    // Without escapes, a text that lies wholly within Latin-1 is its own code units as bytes; only the rest needs
    // the formatter, whose making costs ten times the copy and would slow the loading of a large score.
    if (escapeFlags == xercesc::XMLFormatter::NoEscapes &&
        std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0xFF; }))
        return std::string(text.begin(), text.end());
    InitialiseXmlPlatform();
    StringFormatTarget target;
    try {
        xercesc::XMLFormatter formatter("LATIN1", &target, escapeFlags, unrepFlags);
        formatter.formatBuf(text.data(), text.size(), escapeFlags, unrepFlags);
    } catch (const xercesc::TranscodingException&) {
        return std::nullopt;
    }
    return target.GetText();
}

std::optional<std::string> TranscodeLatin1(const XMLCh* text, xercesc::XMLFormatter::EscapeFlags escapeFlags,
                                           xercesc::XMLFormatter::UnRepFlags unrepFlags)
{
    return TranscodeLatin1(text ? std::u16string_view(text) : std::u16string_view(), escapeFlags, unrepFlags);
}

}  // namespace partora
