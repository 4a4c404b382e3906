/// The bytes that peers exchange; docs/kolm-protocol.md tells who sends what when. Every `Parse` takes any bytes.
#pragma once

#include "kolm/p2p/clock.h"
#include "kolm/p2p/p2p_socket.h"

#include <map>
#include <vector>

namespace kolm {

constexpr char kFieldSeparator = '\xB7';
constexpr char kItemSeparator = '\xA6';

/// Appends to `parts` what stands between the separators, empty parts included, and answers how many parts the list
/// holds afterwards. An empty text is one empty part.
std::size_t SplitString(std::string_view text, std::vector<std::string>& parts, char separator);

/// Without the blanks at either end; other white space stays.
std::string Trim(std::string_view text);

/// In decimal, with a "-" in front of a negative number.
inline std::string IntToString(int number)
{
    return std::to_string(number);
}

/// What stands before the first separator and what follows it. Without one, all of the text stands before.
std::pair<std::string, std::string> SplitAt(std::string_view text, char separator);

/// Four bytes, the lowest first.
constexpr std::size_t kInt32Size = 4;
std::string EncodeInt32(std::int32_t value);
std::int32_t DecodeInt32(std::string_view bytes);

/// The datagram by which peers find each other.
struct Pulse {
    enum class Word { Sensing, HereIAm, Goodbye };
    static constexpr std::size_t kSize = 28;

    Word word;
    Stamp runningTime;
    /// Its first 16 bytes travel.
    std::string nickname;

    std::string Encode() const;
    static std::optional<Pulse> Parse(std::string_view bytes);
};

/// A message, which has a connection to itself.
struct MessageFrame {
    static constexpr std::size_t kMaxSize = 256'000;
    /// What fits beside the longest offset and stamp.
    static constexpr std::size_t kMaxText = kMaxSize - 16;

    int senderOffset;
    Stamp stamp;
    std::string text;

    std::string Encode() const;
    static std::optional<MessageFrame> Parse(std::string_view bytes);
};

/// One of the four steps of a clock exchange.
struct SynchroFrame {
    enum class Word { Start, Round, End, Check };
    static constexpr std::size_t kSize = 18;

    Word word;
    Stamp first = 0;
    Stamp second = 0;

    std::string Encode() const;
    static std::optional<SynchroFrame> Parse(std::string_view bytes);
};

/// A file is offered in two datagrams: the port at which it waits, then its name.
struct FileOffer {
    static constexpr std::size_t kMaxName = 254;

    PeerAddress from;
    /// A plain name, without any folder.
    std::string name;

    static std::string EncodePort(std::uint16_t port);
    /// What follows the last separator of either kind.
    static std::string NameOf(std::string_view path);
};

/// Pairs the two datagrams of each sender's offer.
class OfferReader {
public:
    enum class Step { Port, BadPort, Name, BadName };

    Step Read(const Datagram& datagram);
    /// The sender after `Step::Port`, and the whole offer after `Step::Name`.
    const FileOffer& Offer() const { return m_offer; }

private:
    std::map<Endpoint, PeerAddress> m_begun;
    FileOffer m_offer;
};

}  // namespace kolm
