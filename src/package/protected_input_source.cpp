/*
 * Feeds Xerces from memory: construction drains the decrypting stream into a text or a fault, and
 * makeStream later serves only that text.
 */
#include "package/protected_input_source.h"

#include "base/xml/latin1.h"
#include "package/pack_file.h"

#include <xercesc/util/BinMemInputStream.hpp>

namespace partora {

TDFProtectedInputSource::TDFProtectedInputSource(std::unique_ptr<TDFDecryptStream> stream, std::string_view name)
    : InputSource(XmlMemory())
{
    // Widens byte by byte, so 0xE9 becomes U+00E9; going through unsigned char keeps bytes above
    // 0x7F from turning negative first.
    std::u16string id;
    for (const unsigned char c : name)
        id += static_cast<char16_t>(c);
    setSystemId(id.c_str());
    if (!stream)
        return;
    m_text = stream->ReadAll();
    m_fault = stream->GetFault();
}

namespace {

std::unique_ptr<TDFDecryptStream> OpenPackEntry(const Path& pack, std::string_view entry)
{
    const auto found = FindPackEntry(pack, entry);
    return found ? TDFDecryptStream::Open(pack, found->data) : nullptr;
}

}  // namespace

TDFProtectedInputSource::TDFProtectedInputSource(const Path& pack, std::string_view entry, std::string_view /*key*/)
    : TDFProtectedInputSource(OpenPackEntry(pack, entry), entry)
{
}

xercesc::BinInputStream* TDFProtectedInputSource::makeStream() const
{
    if (!m_text)
        return nullptr;
    // The stream refers to m_text without copying it, so this source must outlive the streams it
    // made.
    return new xercesc::BinMemInputStream(reinterpret_cast<const XMLByte*>(m_text->data()), m_text->size(),
                                          xercesc::BinMemInputStream::BufOpt_Reference);
}

}  // namespace partora
