/// This peer's part in its group: joining and leaving, the administrator's duties, the message log and the votes.
///
/// Called only under the core's lock. A send that fails removes the peer on the spot and so re-enters
/// `RemoveMember`: nothing here holds on to an element of a list across a send.
#pragma once

#include "kolm/p2p/layer.h"
#include "kolm/tables.h"

#include <optional>

namespace kolm {

class CscwCore;

/// The text of "NJO" and of "OnJoinError".
constexpr std::string_view kNameTaken = "1";
constexpr std::string_view kNameEmpty = "2";
constexpr std::string_view kContextFailed = "3";

class GroupState : public Group {
public:
    explicit GroupState(CscwCore& core) : m_core(core) {}

    void Login(const std::string& userName);
    void Logout();
    const std::string& GetLocalUser() const { return m_localUser; }
    bool IsMember() const { return IsTaken(m_localUser); }
    bool IsAdministrator() const;

    /// The creator joins like anybody else, when its own announcement comes back to it.
    void CreateGroup(const std::string& groupName);
    bool JoinGroup(const GroupEntry& group);
    void LeaveGroup();
    /// Ends the wait for admission and for the message log.
    void StopJoining() { m_joining = false; }

    /// Only the administrator announces.
    void AnnounceGroupTo(const std::string& nickname);
    void AdmitUser(const UserEntry& joiner);
    void Refuse(const std::string& nickname, std::string_view reason);
    void OnUserJoined(const UserEntry& user);
    /// Answers the member's user name; empty when the peer was no member.
    std::string RemoveMember(const std::string& nickname);

    /// To every member, this peer included.
    void SendToGroup(const std::string& text, std::optional<Stamp> stamp = {});

    void RecordMessage(const LayerEvent& message);
    void OnMessageLogRequest(const LayerEvent& request);
    void OnMessageLog(const std::string& text);

    /// Sends this peer's request to every member. Its votes are counted from the moment it leaves, since a member's
    /// answer may arrive before this peer hears its own request.
    void RequestValidation(const std::string& text);
    void OnValidationRequest(const LayerEvent& request);
    void OnValidationAnswer(const LayerEvent& answer, Validation::Vote vote);

    ContextList context;

private:
    std::string Announcement() const;
    void AddUserAndNotify(const UserEntry& joiner);
    void ElectAdministrator();
    void EvaluateValidations();
    void AddPendingValidation(Stamp stamp, const std::string& text);
    void ClearMessages();

    CscwCore& m_core;
    std::string m_localUser;
    /// From asking to join until the administrator's log has been replayed.
    bool m_joining = false;
    MessageList m_messageLog;
    MessageList m_joiningBuffer;
    std::vector<Validation> m_pendingValidations;
};

}  // namespace kolm
