/// The peers that have been heard, this one included, and how lately.
#pragma once

#include "kolm/p2p/address.h"

#include <bitset>
#include <map>
#include <mutex>

namespace kolm {

class PeerRecord {
public:
    PeerRecord(PeerAddress peerAddress, std::string peerNickname);

    /// The peer was heard in this pulse cycle.
    void Refresh();
    /// Starts the next cycle. False when the peer was heard in fewer than 10 of the last 19.
    bool Age();
    /// True only between the third pulse and the fourth, so that a peer is announced once.
    bool IsConnected() const { return m_count == kRefreshesToConnect; }

    const PeerAddress address;
    const std::string nickname;

private:
    static constexpr int kRefreshesToConnect = 2;

    /// Bit 0 is the current cycle. A new peer counts as having been heard all along.
    std::bitset<20> m_window = std::bitset<20>().set();
    int m_count = 0;
};

/// Any thread may use it. Lists follow the order of the addresses as texts.
class PeerTable {
public:
    /// True when the address is new. A known address with another nickname is left alone, to age out.
    bool AddOrRefresh(PeerAddress address, const std::string& nickname);
    /// Whether the peer has just been heard for the third time; false when it is not known.
    bool IsConnected(PeerAddress address) const;
    /// False when the address was not known.
    bool Remove(PeerAddress address);
    void Clear();
    /// Answers the peers that have fallen silent, without removing them.
    std::vector<PeerAddress> AgeAll();

    /// Empty when the address is not known.
    std::string GetNickname(PeerAddress address) const;
    std::optional<PeerAddress> FindAddressByNickname(std::string_view nickname) const;
    std::vector<PeerAddress> GetAddresses() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, PeerRecord> m_records;
};

}  // namespace kolm
