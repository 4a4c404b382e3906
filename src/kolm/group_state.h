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

    /// The creator joins like anybody else, when its own announcement comes back to it. Always true.
    bool CreateGroup(const std::string& groupName);
    bool JoinGroup(const GroupEntry& group);
    void LeaveGroup();
    /// Ends the wait for admission and for the message log.
    void StopJoining() { m_joining = false; }
    /// After a refusal: the group and its administrator stay in mind for another request, but a peer that was not
    /// admitted forgets the members that it may have been told of.
    void ForgetRefusedJoin();

    /// Only the administrator announces, to every known peer or to one.
    void AnnounceGroup();
    void AnnounceGroupTo(const std::string& nickname);
    void AdmitUser(const UserEntry& joiner);
    void Refuse(const std::string& nickname, std::string_view reason);
    void OnUserJoined(const UserEntry& user);
    /// The administrator's list of the members before the joiner; raises the joiner's news of each.
    void OnUserList(LayerEvent& list);
    /// The event becomes the news of the member's departure.
    void OnUserLeft(LayerEvent& leave);
    void OnRefresh(const LayerEvent& refresh) { AnnounceGroupTo(refresh.user); }
    /// Answers the member's user name; empty when the peer was no member.
    std::string RemoveMember(const std::string& nickname);
    /// Tells every known peer, so that all group tables name the new administrator.
    void ChangeAdministrator(const std::string& groupName, const std::string& nickname);
    void AnnounceGroupRemoved(const std::string& groupName);

    /// To every member, this peer included.
    void SendToGroup(const std::string& text, std::optional<Stamp> stamp = {});
    /// The text is message and argument, joined by the field separator, with the facade's target marks.
    void SendExtMessage(const std::string& text);
    /// The text is command and delay in microseconds; the members run it at the synchronised time that this gives.
    void SendExtCommand(const std::string& text);

    void RecordMessage(const LayerEvent& message);
    void OnMessageLogRequest(const LayerEvent& request);
    void OnMessageLog(const std::string& text);

    /// Sends this peer's request to every member. Its votes are counted from the moment it leaves, since a member's
    /// answer may arrive before this peer hears its own request.
    void RequestValidation(const std::string& message, const std::string& argument);
    void OnValidationRequest(const LayerEvent& request);
    void OnValidationAnswer(const LayerEvent& answer, Validation::Vote vote);
    /// Of the request of that stamp, or of all of them for `kAllValidations`: each that every voter has answered is
    /// sent out if all approved, and dropped in any case.
    void EvaluateValidations(Stamp stamp);
    /// A member who has gone votes no more.
    void DropVoter(const std::string& nickname);
    static constexpr Stamp kAllValidations = -1;

    ContextList context;

private:
    std::string Announcement() const;
    void AddUserAndNotify(const UserEntry& joiner);
    void ElectAdministrator();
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
