#include "kolm/p2p/peer_table.h"

namespace kolm {

PeerRecord::PeerRecord(PeerAddress peerAddress, std::string peerNickname)
    : address(peerAddress), nickname(std::move(peerNickname))
{
}

void PeerRecord::Refresh()
{
    m_window.set(0);
    m_count = std::min(m_count + 1, kRefreshesToConnect + 1);
}

bool PeerRecord::Age()
{
    m_window <<= 1;
    return m_window.count() >= m_window.size() / 2;
}

bool PeerTable::AddOrRefresh(PeerAddress address, const std::string& nickname)
{
    const std::lock_guard guard(m_lock);
    const auto [entry, added] = m_records.try_emplace(address.ToString(), address, nickname);
    PeerRecord& record = entry->second;
    if (!added && record.nickname == nickname)
        record.Refresh();
    return added;
}

bool PeerTable::IsConnected(PeerAddress address) const
{
    const std::lock_guard guard(m_lock);
    const auto found = m_records.find(address.ToString());
    return found != m_records.end() && found->second.IsConnected();
}

bool PeerTable::Remove(PeerAddress address)
{
    const std::lock_guard guard(m_lock);
    return m_records.erase(address.ToString()) > 0;
}

void PeerTable::Clear()
{
    const std::lock_guard guard(m_lock);
    m_records.clear();
}

std::vector<PeerAddress> PeerTable::AgeAll()
{
    const std::lock_guard guard(m_lock);
    std::vector<PeerAddress> silent;
    for (auto& [key, record] : m_records) {
        if (!record.Age())
            silent.push_back(record.address);
    }
    return silent;
}

std::string PeerTable::GetNickname(PeerAddress address) const
{
    const std::lock_guard guard(m_lock);
    const auto found = m_records.find(address.ToString());
    return found == m_records.end() ? "" : found->second.nickname;
}

std::optional<PeerAddress> PeerTable::FindAddressByNickname(std::string_view nickname) const
{
    const std::lock_guard guard(m_lock);
    for (const auto& [key, record] : m_records) {
        if (record.nickname == nickname)
            return record.address;
    }
    return std::nullopt;
}

std::vector<PeerAddress> PeerTable::GetAddresses() const
{
    const std::lock_guard guard(m_lock);
    std::vector<PeerAddress> addresses;
    for (const auto& [key, record] : m_records)
        addresses.push_back(record.address);
    return addresses;
}

}  // namespace kolm
