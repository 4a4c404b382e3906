#include "kolm/cscw_core.h"

#include "base/text.h"

#include <algorithm>
#include <random>

namespace kolm {

CscwCore::CscwCore(EventHandler& above, const Timings& timings) : PeerListenerQueue(&above), m_peers(*this, timings)
{
    SetLayerBelow(m_peers);
    m_peers.SetClient(*this);
    StartEvents();
    StartCommands();
}

CscwCore::~CscwCore()
{
    StopCommands();
    StopEvents();
    m_peers.DoDisconnect();
}

bool CscwCore::Login(const std::string& userName)
{
    if (m_loggedIn) {
        SendInfo("You are already logged in...");
        return false;
    }
    // Logged in even when no interface serves: only "Logout" ends it.
    m_loggedIn = true;
    {
        const std::lock_guard guard(m_lock);
        m_groupState.Login(userName);
    }
    return m_peers.SelectNetworkInterface(/*skipLocalhost=*/true);
}

void CscwCore::Logout()
{
    {
        const std::lock_guard guard(m_lock);
        m_groupState.Logout();
    }
    m_peers.DoDisconnect();
    m_loggedIn = false;

    const std::lock_guard guard(m_lock);
    m_groups.Clear();
    ForgetJoin();
}

bool CscwCore::CreateGroup(const std::string& name, const std::vector<std::string>& files)
{
    const std::lock_guard guard(m_lock);
    if (!std::ranges::all_of(files, IsReadableFile))
        return false;
    if (m_groups.Contains(name)) {
        SendInfo("Errore - Gruppo gia' presente nella lista.");
        return false;
    }
    m_groupState.context.SetAll(files);
    return m_groupState.CreateGroup(name);
}

bool CscwCore::JoinGroup(const std::string& name)
{
    const std::lock_guard guard(m_lock);
    if (!m_groups.Contains(name)) {
        SendInfo("No groups available.");
        return false;
    }
    return m_groupState.JoinGroup({m_groups.GetAdmin(name), name, m_groups.GetCount(name)});
}

void CscwCore::LeaveGroup()
{
    const std::lock_guard guard(m_lock);
    ForgetJoin();
    m_groupState.LeaveGroup();
}

void CscwCore::ForgetJoin()
{
    m_groupState.StopJoining();
    m_contextOwner.reset();
    m_receiveNextFile = false;
}

void CscwCore::RefreshGroups()
{
    const std::lock_guard guard(m_lock);
    m_groups.Clear();
    Broadcast("REF");
}

void CscwCore::SendExtMessage(const std::string& text)
{
    const std::lock_guard guard(m_lock);
    m_groupState.SendExtMessage(text);
}

void CscwCore::SendExtCommand(const std::string& text)
{
    const std::lock_guard guard(m_lock);
    m_groupState.SendExtCommand(text);
}

void CscwCore::RequestValidation(const std::string& message, const std::string& argument)
{
    const std::lock_guard guard(m_lock);
    m_groupState.RequestValidation(message, argument);
}

void CscwCore::SendValidationAnswer(Stamp request, const std::string& requester, bool approve)
{
    SendToPeer(requester, (approve ? "ACK " : "NAC ") + std::to_string(request));
}

bool CscwCore::GroupExists(const std::string& name) const
{
    const std::lock_guard guard(m_lock);
    return m_groups.Contains(name);
}

std::vector<std::string> CscwCore::GetGroupNames() const
{
    const std::lock_guard guard(m_lock);
    return m_groups.GetNames();
}

std::vector<std::string> CscwCore::GetUserNames() const
{
    const std::lock_guard guard(m_lock);
    std::vector<std::string> names;
    std::ranges::transform(m_groupState.users, std::back_inserter(names), &UserEntry::name);
    return names;
}

std::string CscwCore::GetLocalUser() const
{
    const std::lock_guard guard(m_lock);
    return m_groupState.GetLocalUser();
}

void CscwCore::Raise(LayerEvent event)
{
    event.source = EventSource::Cscw;
    PostEvent(std::move(event));
}

void CscwCore::SendInfo(std::string text)
{
    Raise({.name = "OnInfoMessage", .text = std::move(text), .time = GetTime(), .kind = EventKind::Info});
}

void CscwCore::ProcessCommand(LayerCommand& command)
{
    if (command.name != "SetNetworkInterface")
        return;
    m_peers.DoConnect(command.text);
    command.handled = true;
}

void CscwCore::ProcessEvent(LayerEvent& event)
{
    // Diagnostics only pass through, and the threads that raise them must not be kept waiting.
    if (event.kind != EventKind::Event)
        return;
    const std::lock_guard guard(m_lock);
    PeerListenerQueue::ProcessEvent(event);
}

std::string CscwCore::MakeNickname(const std::string&)
{
    std::random_device random;
    return partora::Format("%08x%08x", random(), random());
}

bool CscwCore::AcceptFile(const std::string& nickname, const std::string&)
{
    // A received file replaces the one of that name in the shared directory, so no peer outside the group may send
    // one; while a context arrives, only its sender may.
    const std::lock_guard guard(m_lock);
    return m_contextOwner ? m_contextOwner->nickname == nickname : m_groupState.HasMember(nickname);
}

void CscwCore::AddPeer(const std::string& nickname)
{
    SendInfo("AddPeer: " + nickname);
    SendToPeer(nickname, "REF");
    m_groupState.AnnounceGroupTo(nickname);
}

std::string CscwCore::RemoveMember(const std::string& nickname)
{
    // The members elect the same successor, whose announcement may come before or after they have seen the
    // administrator go: each names the successor at its own election.
    const std::string former = m_groupState.admin;
    const std::string userName = m_groupState.RemoveMember(nickname);
    if (m_groupState.admin != former && !m_groupState.admin.empty() && m_groups.Contains(m_groupState.name) &&
        m_groups.GetAdmin(m_groupState.name) == former)
        m_groups.SetAdmin(m_groupState.name, m_groupState.admin);
    return userName;
}

void CscwCore::RemovePeer(const std::string& nickname)
{
    const std::string userName = RemoveMember(nickname);
    SendInfo("RemovePeer " + nickname);
    if (!userName.empty())
        Raise({.name = "OnUserRemoved", .user = nickname, .text = userName});
    if (const std::string group = m_groups.RemoveAdministeredBy(nickname); !group.empty())
        Raise({.name = "OnGroupRemoved", .user = nickname, .text = group});
    if (m_contextOwner && m_contextOwner->nickname == nickname)
        m_contextOwner.reset();
}

}  // namespace kolm
