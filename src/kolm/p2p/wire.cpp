#include "kolm/p2p/wire.h"

#include "base/files.h"
#include "base/text.h"

#include <span>

namespace kolm {
namespace {

constexpr std::string_view kPulseWords[] = {"sensing ", "hereIam ", "goodbye "};
constexpr std::string_view kSynchroWords[] = {"startsync ", "roundsync ", "end__sync ", "checksync "};
constexpr std::size_t kMaxOffsetField = 2;
constexpr std::size_t kMaxTimeField = 29;
/// Offers whose name never comes are forgotten when there are this many.
constexpr std::size_t kMaxBegunOffers = 64;

/// Takes the word that the bytes start with off them.
template <class Word>
std::optional<Word> TakeWord(std::string_view& bytes, std::span<const std::string_view> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (bytes.starts_with(words[i])) {
            bytes.remove_prefix(words[i].size());
            return static_cast<Word>(i);
        }
    }
    return std::nullopt;
}

std::string_view UpToZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

std::optional<PeerAddress> ParseOfferPort(const Datagram& datagram)
{
    if (datagram.bytes.size() != sizeof(std::uint16_t))
        return std::nullopt;
    const auto high = static_cast<std::uint8_t>(datagram.bytes[0]);
    const auto low = static_cast<std::uint8_t>(datagram.bytes[1]);
    // Any port is taken as sent: one outside the ten of the file listeners names an offset that no peer has, so the
    // offer is then refused as a stranger's, and its name is not read as the port of another offer.
    return PeerAddress{datagram.source.ip, (high << 8 | low) - static_cast<int>(Port::ListenFile)};
}

}  // namespace

std::size_t SplitString(std::string_view text, std::vector<std::string>& parts, char separator)
{
    for (std::size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1))
        parts.emplace_back(text.substr(0, at));
    parts.emplace_back(text);
    return parts.size();
}

std::string Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == text.npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

std::pair<std::string, std::string> SplitAt(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == text.npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::string EncodeInt32(std::int32_t value)
{
    std::string bytes;
    for (std::size_t i = 0; i < kInt32Size; ++i)
        bytes += static_cast<char>(value >> 8 * i);
    return bytes;
}

std::int32_t DecodeInt32(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kInt32Size; ++i)
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 8 * i;
    return static_cast<std::int32_t>(value);
}

std::string Pulse::Encode() const
{
    std::string bytes = std::string(kPulseWords[static_cast<int>(word)]) + EncodeInt32(runningTime) + nickname;
    bytes.resize(kSize);
    return bytes;
}

std::optional<Pulse> Pulse::Parse(std::string_view bytes)
{
    // Read from a zeroed buffer of a pulse's length: a longer datagram is cut, a shorter one is filled with zeros.
    std::string buffer(bytes.substr(0, kSize));
    buffer.resize(kSize);
    std::string_view fields = buffer;
    const auto word = TakeWord<Word>(fields, kPulseWords);
    if (!word)
        return std::nullopt;
    return Pulse{*word, DecodeInt32(fields), std::string(UpToZero(fields.substr(kInt32Size)))};
}

std::string MessageFrame::Encode() const
{
    return std::to_string(senderOffset) + kFieldSeparator + std::to_string(stamp) + kItemSeparator + text;
}

std::optional<MessageFrame> MessageFrame::Parse(std::string_view bytes)
{
    auto [header, text] = SplitAt(UpToZero(bytes), kItemSeparator);
    const auto [offset, time] = SplitAt(header, kFieldSeparator);
    // The sender is named by its offset as written: "05" is nobody's.
    if (offset.empty() || offset.size() > kMaxOffsetField || !partora::AllDigits(offset) ||
        (offset.size() > 1 && offset.front() == '0'))
        return std::nullopt;
    if (time.empty() || time.size() > kMaxTimeField || text.empty())
        return std::nullopt;
    return MessageFrame{partora::LeadingInt(offset), ParseStamp(time), std::move(text)};
}

std::string SynchroFrame::Encode() const
{
    return std::string(kSynchroWords[static_cast<int>(word)]) + EncodeInt32(first) + EncodeInt32(second);
}

std::optional<SynchroFrame> SynchroFrame::Parse(std::string_view bytes)
{
    const auto word = bytes.size() == kSize ? TakeWord<Word>(bytes, kSynchroWords) : std::nullopt;
    if (!word)
        return std::nullopt;
    return SynchroFrame{*word, DecodeInt32(bytes), DecodeInt32(bytes.substr(kInt32Size))};
}

std::string FileOffer::EncodePort(std::uint16_t port)
{
    return {static_cast<char>(port >> 8), static_cast<char>(port)};
}

std::string FileOffer::NameOf(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == path.npos ? path : path.substr(separator + 1));
}

OfferReader::Step OfferReader::Read(const Datagram& datagram)
{
    if (const auto begun = m_begun.extract(datagram.source)) {
        // A zero byte would cut the name short, so that it named another file.
        m_offer = {begun.mapped(), FileOffer::NameOf(datagram.bytes)};
        const bool usable = datagram.bytes.size() <= FileOffer::kMaxName &&
                            datagram.bytes.find('\0') == std::string::npos && partora::IsPlainName(m_offer.name);
        return usable ? Step::Name : Step::BadName;
    }
    const std::optional<PeerAddress> from = ParseOfferPort(datagram);
    if (!from)
        return Step::BadPort;
    if (m_begun.size() >= kMaxBegunOffers)
        m_begun.clear();
    m_begun[datagram.source] = *from;
    m_offer = {*from};
    return Step::Port;
}

}  // namespace kolm
