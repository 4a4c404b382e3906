/// A file of a package as the XML parser reads it.
#pragma once

#include "package/entry_stream.h"

#include <xercesc/sax/InputSource.hpp>

namespace partora {

/// Reads the file from the folder, or from the entry of its pack through the decrypting stream. The bytes are taken
/// whole, and bounded, when the source is made, so that a file that is damaged or too large is told before any of it
/// is parsed and a load that cannot finish leaves the open score alone.
class TDFProtectedInputSource : public xercesc::InputSource {
public:
    /// What the stream has left; `name` names the file in the parser's messages. No stream reads as no file.
    TDFProtectedInputSource(std::unique_ptr<TDFDecryptStream> stream, std::string_view name);
    /// The entry of that pack, found in any case; the key of the package's packs is not needed to read them.
    TDFProtectedInputSource(const Path& pack, std::string_view entry, std::string_view key);

    /// None when the file cannot be read.
    const std::optional<std::string>& GetText() const { return m_text; }
    /// Why it cannot be read, in words for the user; empty when the file is simply not there.
    const std::string& GetFault() const { return m_fault; }

    /// The parser owns the stream. None for a file that cannot be read, which the parser takes for a fatal error.
    xercesc::BinInputStream* makeStream() const override;

private:
    std::optional<std::string> m_text;
    std::string m_fault;
};

}  // namespace partora
