// A group's context: the files that the administrator sends to every joiner before admitting it.
#include "kolm/cscw_core.h"

#include <algorithm>

namespace kolm {

bool CscwCore::Deliver(const std::string& nickname, const std::string& path)
{
    m_outgoing = Outgoing{path};
    int offered = -1;
    {
        const Unlocked released(m_lock);
        offered = m_peers.SendFile(nickname, path, /*wait=*/true);
    }
    const bool delivered = offered == 0 && m_outgoing && m_outgoing->complete && !m_outgoing->failed;
    m_outgoing.reset();
    return delivered;
}

void CscwCore::NoteOutcome(const LayerEvent& transfer, bool complete)
{
    if (m_outgoing && transfer.text == m_outgoing->path)
        (complete ? m_outgoing->complete : m_outgoing->failed) = true;
}

bool CscwCore::SendContext(const std::string& joiner)
{
    SendToPeer(joiner, "CSS " + m_groupState.GetLocalUser());
    bool sent = true;
    for (const std::string& path : m_groupState.context.GetAll()) {
        m_pendingFile = path;
        sent = Deliver(joiner, path);
        if (sent) {
            const Unlocked released(m_lock);
            sent = Sleep(m_peers.UntilDisconnected(), m_peers.GetTimings().filePause);
        }
        if (!sent)
            break;
    }
    m_pendingFile.reset();

    // The user may have left the group meanwhile.
    return sent && m_groupState.IsAdministrator() && SendToPeer(joiner, "CSE");
}

bool CscwCore::AddToContext(const std::string& path)
{
    if (!IsReadableFile(path))
        return false;
    const std::lock_guard guard(m_lock);
    m_groupState.context.Add(path);
    m_groupState.SendToGroup("ACS " + path);
    bool reachedAll = true;
    for (const std::string& member : m_groupState.Nicknames()) {
        if (member != GetOwnNickname() && !Deliver(member, path))
            reachedAll = false;
    }
    Raise({.name = "OnAddToContext", .user = m_groupState.GetLocalUser(), .text = path});
    return reachedAll;
}

bool CscwCore::RemoveFromContext(const std::string& path)
{
    const std::lock_guard guard(m_lock);
    const bool removed = m_groupState.context.Remove(path);
    m_groupState.SendToGroup("RCE " + path);
    return removed;
}

void CscwCore::ReceiveContextStart(LayerEvent& event)
{
    m_contextOwner = {event.user, event.text};
}

void CscwCore::ReceiveContextEnd(LayerEvent&)
{
    m_contextOwner.reset();
}

void CscwCore::ReceiveFileAdded(LayerEvent& event)
{
    // The sender's own file is in its context already, and the next file that it receives need not belong there.
    if (event.user != GetOwnNickname())
        m_receiveNextFile = true;
}

void CscwCore::ReceiveFileRemoved(LayerEvent& event)
{
    m_groupState.context.Remove(event.text);
    event.name = "OnRemoveFromContext";
}

/// A joiner has no user name yet, so the transfer of a context keeps its nickname.
void CscwCore::NameUserOf(LayerEvent& transfer) const
{
    if (transfer.text != m_pendingFile)
        transfer.user = m_groupState.NameOf(transfer.user);
}

bool CscwCore::OnFileTransferRequest(LayerEvent& event)
{
    NameUserOf(event);
    return true;
}

bool CscwCore::OnFileTransferRefused(LayerEvent& event)
{
    NoteOutcome(event, false);
    NameUserOf(event);
    return true;
}

bool CscwCore::OnFileTransferStart(LayerEvent& event)
{
    if (!IsReceivingFiles())
        NameUserOf(event);
    return true;
}

bool CscwCore::OnFileTransferComplete(LayerEvent& event)
{
    NoteOutcome(event, true);
    if (!IsReceivingFiles())
        NameUserOf(event);
    return true;
}

bool CscwCore::OnFileTransferAbort(LayerEvent& event)
{
    NoteOutcome(event, false);
    if (!IsReceivingFiles())
        NameUserOf(event);
    return true;
}

bool CscwCore::OnFileReceived(LayerEvent& event)
{
    if (!IsReceivingFiles()) {
        NameUserOf(event);
        return true;
    }
    m_groupState.context.Add(event.text);
    m_receiveNextFile = false;
    event.name = "OnAddToContext";
    event.user = m_contextOwner ? m_contextOwner->name : "";
    event.source = EventSource::Cscw;
    return true;
}

}  // namespace kolm
