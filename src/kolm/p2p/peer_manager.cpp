#include "kolm/p2p/peer_manager.h"

#include "base/files.h"
#include "kolm/p2p/layer_queue.h"

#include <algorithm>
#include <fstream>

namespace kolm {
namespace {

constexpr std::size_t kMaxNickname = 15;

std::optional<std::ifstream> OpenFile(const std::string& path)
{
    const partora::Path onDisk = partora::PathFromText(path);
    if (!partora::FileExists(onDisk))
        return std::nullopt;
    std::ifstream file(onDisk, std::ios::binary);
    return file ? std::optional(std::move(file)) : std::nullopt;
}

}  // namespace

bool IsReadableFile(const std::string& path)
{
    return OpenFile(path).has_value();
}

PeerManager::PeerManager(EventHandler& above, const Timings& timings) : EventHandler(&above), m_timings(timings)
{
    CommandQueue::threadForNextQueue = true;
    EventQueue::threadForNextQueue = true;
    InitPortTable();
    if (!m_socketsReady)
        PostEvent(
            {.name = "OnFatalError", .text = "PeerManager, WSAStartup() failed", .time = 0, .kind = EventKind::Error});
}

void PeerManager::InitPortTable()
{
    constexpr Port kKinds[] = {Port::Transponder, Port::Tempester,        Port::Communicator, Port::FileTransfer,
                               Port::Synchro,     Port::CommunicatorSend, Port::ListenFile};
    const std::lock_guard guard(m_portLock);
    m_ports.clear();
    for (const Port kind : kKinds)
        m_ports.emplace_back(kind, static_cast<std::uint16_t>(kind));
}

std::uint16_t PeerManager::GetPort(Port kind) const
{
    const std::lock_guard guard(m_portLock);
    const auto entry = std::ranges::find(m_ports, kind, &std::pair<Port, std::uint16_t>::first);
    return entry == m_ports.end() ? 0 : entry->second;
}

PeerManager::~PeerManager()
{
    // Leaving is the owner's to do, before this. What still runs stops here, but the peers hear no farewell and the
    // layer above no "OnPeerDisconnected".
    if (!std::exchange(m_connected, false))
        return;
    m_session.Get().request_stop();
    m_fileReceiver.Cleanup();
    m_communicator.Stop();
    m_explorer.Halt();
    m_synchro.Stop();
}

bool PeerManager::SelectNetworkInterface(bool skipLocalhost)
{
    if (m_connected || !m_socketsReady)
        return false;
    InitPortTable();
    const std::vector<InterfaceRecord> interfaces = GetInterfaceList();
    if (interfaces.empty()) {
        ReportConnectionError("Error: No network adapter present!");
        return false;
    }

    std::map<std::string, std::string> candidates;
    for (const InterfaceRecord& interface : interfaces) {
        const std::string host = HostNameOf(interface.address);
        if (!skipLocalhost || host != "localhost")
            candidates[IpToString(interface.address)] = host;
    }
    if (candidates.size() <= 1)
        return !candidates.empty() && DoConnect(candidates.begin()->first);
    Raise({.name = "OnSelectNetworkIntrface", .candidates = std::move(candidates)});
    return true;
}

bool PeerManager::DoConnect(const std::string& dottedAddress)
{
    if (m_connected || !m_socketsReady)
        return false;
    const std::vector<InterfaceRecord> interfaces = GetInterfaceList();
    const auto chosen = std::ranges::find(
        interfaces, dottedAddress, [](const InterfaceRecord& interface) { return IpToString(interface.address); });
    if (chosen == interfaces.end()) {
        ReportFatalError("PeerManager::DoConnect() it is impossible to select a network interface!");
        return false;
    }
    m_interface.Set(*chosen);
    std::optional<PortBlock> ports = create_offset();
    if (!ports) {
        ReportFatalError("PeerManager, create_offset() failed");
        return false;
    }

    m_session.Set({});
    m_synchro.Start(std::move(ports->synchro));
    m_communicator.Start(std::move(ports->communicator));
    MakeUniqueNickname();
    m_explorer.Start(std::move(ports->transponder), std::move(ports->tempester), GetOwnNickname());
    m_fileReceiver.Start(std::move(ports->fileTransfer));
    m_connected = true;
    return true;
}

std::optional<PortBlock> PeerManager::create_offset()
{
    for (int offset = 0; offset < kPortOffsets; ++offset) {
        PortBlock ports;
        if (const SocketError error = ports.Open()) {
            // Closed first, so that whoever hears of it has files to act on it.
            ports = {};
            ReportConnectionError("PeerManager, sock.open err: " + std::to_string(error));
            break;
        }
        if (ports.Bind({GetInterface().address, offset})) {
            m_portOffset = offset;
            ReportDebug("PeerManager, port offset: " + std::to_string(offset));
            return ports;
        }
    }
    return std::nullopt;
}

void PeerManager::MakeNickname(const std::string& previous)
{
    m_nickname.Set(m_client ? m_client->MakeNickname(previous).substr(0, kMaxNickname) : "unknown_nickname");
}

void PeerManager::MakeUniqueNickname()
{
    MakeNickname("");
    // Without a client every proposal is the same, so asking again could never end.
    while (m_client && (GetOwnNickname().empty() || m_peers.FindAddressByNickname(GetOwnNickname())))
        MakeNickname(GetOwnNickname());
}

bool PeerManager::DoDisconnect()
{
    if (!std::exchange(m_connected, false))
        return true;
    m_session.Get().request_stop();
    m_fileReceiver.Cleanup();
    m_synchro.Stop();
    m_explorer.Stop();
    m_communicator.Stop();

    const std::string nickname = GetNicknameOf(GetOwnAddress());
    m_peers.Clear();
    Raise({.name = "OnPeerDisconnected", .user = nickname, .text = nickname});
    return true;
}

bool PeerManager::SendToPeer(const std::string& nickname, const std::string& text)
{
    const std::optional<PeerAddress> address = m_peers.FindAddressByNickname(nickname);
    return address && m_communicator.Send(text, *address);
}

int PeerManager::SendToAll(const std::string& text)
{
    const Stamp now = GetTime();
    for (const PeerAddress address : GetPeerAddresses())
        m_communicator.Send(text, address, now);
    return 0;
}

void PeerManager::SendToList(const std::vector<std::string>& nicknames, const std::string& text,
                             std::optional<Stamp> stamp)
{
    const Stamp time = stamp.value_or(kNow) == kNow ? GetTime() : *stamp;
    for (const std::string& nickname : nicknames) {
        if (const std::optional<PeerAddress> address = m_peers.FindAddressByNickname(nickname))
            m_communicator.Send(text, *address, time);
    }
}

int PeerManager::SendFile(const std::string& nickname, const std::string& path, bool wait)
{
    if (!IsReadableFile(path)) {
        ReportDebug("The file '" + path + "' doesn't exist!");
        return -1;
    }
    TransferDone done = wait ? std::make_shared<Semaphore>() : nullptr;
    m_fileReceiver.GivingFile(m_peers.FindAddressByNickname(nickname), path, done);
    if (done)
        done->Wait();
    return 0;
}

bool PeerManager::CheckSharedDirectory(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const partora::Path directory = partora::PathFromText(path);
    if (std::error_code ignored; !std::filesystem::exists(directory, ignored)) {
        ReportDebug("The directory '" + path + "' doesn't exist.");
        if (!m_client || m_client->ConfirmCreateDirectory(path)) {
            ReportDebug("Creating the directory '" + path + "'...");
            partora::EnsureDir(directory);
        }
    } else if (!partora::DirExists(directory)) {
        ReportDebug("The path you chosen already exist but it isn't a directory!");
        return false;
    }
    m_fileReceiver.SetSharedDirectory(std::move(path));
    return true;
}

void PeerManager::AddPeer(PeerAddress address, const std::string& nickname)
{
    // A nickname names one peer, the first heard under it, and this peer its own. Another address that pulses under
    // it is not entered, so that it can neither speak for that peer nor take it away with its goodbye.
    if (address != GetOwnAddress()) {
        const std::optional<PeerAddress> holder = m_peers.FindAddressByNickname(nickname);
        if (nickname == GetOwnNickname() || (holder && *holder != address))
            return;
    }
    m_peers.AddOrRefresh(address, nickname);
    // A pulse under another nickname refreshes nothing, so it must not announce the peer a second time.
    const std::string known = m_peers.GetNickname(address);
    if (!m_peers.IsConnected(address) || known != nickname)
        return;
    const bool own = address == GetOwnAddress();
    Raise({.name = own ? "OnPeerConnected" : "OnAddPeer", .user = known, .text = nickname});
    if (!own)
        m_synchro.SynchroWithPeer(address);
}

void PeerManager::RemovePeer(PeerAddress address)
{
    if (address == GetOwnAddress())
        return;
    std::string nickname = m_peers.GetNickname(address);
    // Before the removal, so that no message that came before it is taken for a stranger's.
    m_communicator.NoteDeparture(address, nickname);
    m_peers.Remove(address);
    Raise({.name = "OnRemovePeer", .user = std::move(nickname)});
}

void PeerManager::CheckPeers()
{
    for (const PeerAddress address : m_peers.AgeAll())
        RemovePeer(address);
}

void PeerManager::PassUpMessage(const std::string& nickname, const std::string& text, Stamp stamp)
{
    if (!nickname.empty() && !text.empty())
        PostEvent({.name = "OnMsgRcv", .user = nickname, .text = text, .time = stamp});
}

void PeerManager::AwaitArrivedMessages(const std::stop_token& stop) const
{
    m_communicator.AwaitArrived({stop, m_timings.exchange});
}

bool PeerManager::AskAcceptFile(const std::string& nickname, const std::string& fileName)
{
    return m_client && m_client->AcceptFile(nickname, fileName);
}

void PeerManager::Raise(LayerEvent event)
{
    event.time = GetRunningTime();
    PostEvent(std::move(event));
}

void PeerManager::ReportDebug(std::string text)
{
    Raise({.name = "OnDebugMessage", .text = std::move(text), .kind = EventKind::Debug});
}

void PeerManager::ReportConnectionError(std::string text)
{
    Raise({.name = "OnConnectionError", .text = std::move(text), .kind = EventKind::Error});
}

void PeerManager::ReportCommunicationError(std::string text)
{
    Raise({.name = "OnCommunicationError", .text = std::move(text), .kind = EventKind::Error});
}

void PeerManager::ReportCommunicationError(const std::string& text, SocketError error)
{
    if (error != kStopped)
        ReportCommunicationError(text + std::to_string(error));
}

void PeerManager::ReportFatalError(std::string text)
{
    Raise({.name = "OnFatalError", .text = std::move(text), .kind = EventKind::Error});
}

}  // namespace kolm
