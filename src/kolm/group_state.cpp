#include "kolm/group_state.h"

#include "base/text.h"
#include "kolm/cscw_core.h"
#include "kolm/p2p/wire.h"

#include <algorithm>

namespace kolm {

void GroupState::Login(const std::string& userName)
{
    ClearMessages();
    Clear();
    m_localUser = userName;
}

void GroupState::Logout()
{
    if (IsMember())
        LeaveGroup();
    ClearMessages();
    m_localUser.clear();
}

void GroupState::ClearMessages()
{
    m_messageLog.Clear();
    m_joiningBuffer.Clear();
    m_pendingValidations.clear();
}

bool GroupState::IsAdministrator() const
{
    return !name.empty() && IsAdmin(m_core.GetOwnNickname());
}

bool GroupState::CreateGroup(const std::string& groupName)
{
    name = groupName;
    admin = m_core.GetOwnNickname();
    AnnounceGroup();
    return true;
}

void GroupState::AnnounceGroup()
{
    if (IsAdministrator())
        m_core.Broadcast(Announcement());
}

std::string GroupState::Announcement() const
{
    return "WKG " + name + kFieldSeparator + std::to_string(static_cast<unsigned>(count));
}

void GroupState::AnnounceGroupTo(const std::string& nickname)
{
    if (IsAdministrator())
        m_core.SendToPeer(nickname, Announcement());
}

bool GroupState::JoinGroup(const GroupEntry& group)
{
    if (IsMember()) {
        m_core.SendInfo(group.name == name ? "You are already member of the group " + name + "."
                                           : "It is impossible to join more groups at the same time.");
        return false;
    }
    // A list from a join that never came to its end names nobody of this group.
    users.clear();
    static_cast<GroupEntry&>(*this) = group;
    m_joining = true;
    m_core.SendToPeer(admin, "JOI " + m_localUser);
    return true;
}

void GroupState::AdmitUser(const UserEntry& joiner)
{
    const bool blank = Trim(joiner.name).empty();
    const bool forgesMembers = joiner.name.find_first_of({kFieldSeparator, kItemSeparator}) != std::string::npos;
    if (blank || forgesMembers)
        return Refuse(joiner.nickname, kNameEmpty);
    // A member asking again under another name would be listed twice, and stay listed when it leaves.
    if (IsTaken(joiner.name) || HasMember(joiner.nickname))
        return Refuse(joiner.nickname, kNameTaken);

    // The group would never hear of the departure of a joiner that is gone already.
    if (IsAdmin(joiner.nickname) || m_core.SendToPeer(joiner.nickname, users.empty() ? "USR" : "USR " + UserListText()))
        AddUserAndNotify(joiner);
}

/// The administrator does not wait for its own news to come back: the next request may be in line already, and must
/// find this joiner in the list.
void GroupState::AddUserAndNotify(const UserEntry& joiner)
{
    OnUserJoined(joiner);
    m_core.Raise({.name = "OnUserAdded", .user = joiner.nickname, .text = joiner.name, .time = m_core.GetTime()});

    std::vector<std::string> others = Nicknames();
    std::erase(others, admin);
    m_core.SendToList(others, "ADD " + joiner.nickname + kFieldSeparator + joiner.name);
}

void GroupState::ForgetRefusedJoin()
{
    StopJoining();
    if (!IsMember())
        users.clear();
}

void GroupState::Refuse(const std::string& nickname, std::string_view reason)
{
    m_core.SendToPeer(nickname, "NJO " + std::string(reason));
}

void GroupState::OnUserJoined(const UserEntry& user)
{
    if (admin.empty())
        return m_core.SendInfo("The group '" + name + "' it is meaningless, no Admin defined.");
    m_core.SendInfo("User '" + user.name + "' joined the group '" + name + "'");
    users.push_back(user);
    if (user.name == m_localUser) {
        const std::optional<Stamp> oldest = m_joiningBuffer.OldestStamp();
        const std::string key = oldest ? std::to_string(*oldest) : "";
        m_core.SendToPeer(admin, "ACL " + key);
    }
}

void GroupState::OnUserList(LayerEvent& list)
{
    list.handled = true;
    if (list.text.empty())
        return;
    SetUsersFromText(list.text);
    for (const UserEntry& user : std::vector(users))
        m_core.Raise({.name = "OnUserAdded", .user = user.nickname, .text = user.name});
}

void GroupState::OnUserLeft(LayerEvent& leave)
{
    leave.name = "OnUserRemoved";
    leave.text = m_core.RemoveMember(leave.user);
}

void GroupState::LeaveGroup()
{
    if (!IsMember()) {
        // A join that was never completed may have left the list of the members behind; this peer is in no group
        // and takes nothing from those whom it names.
        Clear();
        return m_core.SendInfo("You aren't member of any group.");
    }
    SendToGroup("LEA");
    if (IsAdministrator() && users.size() == 1)
        AnnounceGroupRemoved(name);
    m_core.Raise({.name = "OnGroupLeft", .user = m_localUser});
    m_messageLog.Clear();
    m_pendingValidations.clear();
    context.SetAll({});
    Clear();
    m_core.SendInfo("Leaving the current group...");
}

std::string GroupState::RemoveMember(const std::string& nickname)
{
    const std::string userName = NameOf(nickname);
    if (userName.empty())
        return {};
    const bool wasAdministrator = IsAdmin(nickname);
    if (!RemoveUser(nickname)) {
        m_core.SendInfo("ERROR - It it is not possible to remove the user from the list.");
        return {};
    }
    if (wasAdministrator)
        ElectAdministrator();
    // Last, since a released message may fail to reach a member and so remove it in turn.
    DropVoter(nickname);
    if (nickname != m_core.GetOwnNickname())
        m_core.SendInfo("User '" + userName + "' left the group '" + name + "'.");
    return userName;
}

/// Every member picks the first of the same list, so they agree without a word.
void GroupState::ElectAdministrator()
{
    if (users.empty())
        return;
    m_core.SendInfo("The administrator left...");
    // An entry without a nickname names no peer that could take the role.
    const auto successor = std::ranges::find_if(users, [](const UserEntry& user) { return !user.nickname.empty(); });
    if (successor == users.end()) {
        admin.clear();
        return;
    }
    admin = successor->nickname;
    if (!IsAdministrator())
        return m_core.SendInfo("New administrator: " + admin + " - " + successor->name);
    m_core.SendInfo("You are the new administrator!");
    ChangeAdministrator(name, admin);
}

void GroupState::ChangeAdministrator(const std::string& groupName, const std::string& nickname)
{
    m_core.Broadcast("ADC " + groupName + ' ' + nickname);
}

void GroupState::AnnounceGroupRemoved(const std::string& groupName)
{
    m_core.Broadcast("RWG " + groupName);
}

void GroupState::SendToGroup(const std::string& text, std::optional<Stamp> stamp)
{
    m_core.SendToList(Nicknames(), text, stamp);
}

void GroupState::SendExtMessage(const std::string& text)
{
    SendToGroup("EXT " + text);
}

void GroupState::SendExtCommand(const std::string& text)
{
    const auto [command, delay] = SplitAt(text, kFieldSeparator);
    const Stamp when = WrappingSum(m_core.GetTime(), ParseStamp(delay));
    SendToGroup("EXC " + command + kFieldSeparator + std::to_string(when));
}

void GroupState::RecordMessage(const LayerEvent& message)
{
    (m_joining ? m_joiningBuffer : m_messageLog).Add(MessageEntry::FromText(message.time, message.text));
}

void GroupState::OnMessageLogRequest(const LayerEvent& request)
{
    const std::string code = "COM ";
    const std::size_t room = MessageFrame::kMaxText - code.size();
    m_core.SendToPeer(request.user, code + m_messageLog.LogText(ParseStamp(request.text), room));
}

void GroupState::OnMessageLog(const std::string& text)
{
    if (!text.empty()) {
        const std::vector<std::string_view> newestFirst = partora::Split(text, kItemSeparator);
        for (auto item = newestFirst.rbegin(); item != newestFirst.rend(); ++item) {
            const auto [stamp, fields] = SplitAt(*item, kFieldSeparator);
            const MessageEntry entry = MessageEntry::FromText(ParseStamp(stamp), fields);
            m_messageLog.Add(entry);
            m_core.Raise({.name = "OnExtMessage", .text = entry.message, .time = entry.stamp});
        }
    }
    // These went up once already, as they arrived.
    while (const std::optional<MessageEntry> entry = m_joiningBuffer.PopFront())
        m_core.Raise({.name = "OnExtMessage", .text = entry->Text(), .time = entry->stamp});
    m_joining = false;
}

void GroupState::RequestValidation(const std::string& message, const std::string& argument)
{
    const std::string text = message + kFieldSeparator + argument;
    const Stamp now = m_core.GetTime();
    // Outside a group the request reaches nobody and would be released unasked by the next count.
    if (IsMember())
        AddPendingValidation(now, text);
    SendToGroup("VAL " + text, now);
}

void GroupState::OnValidationRequest(const LayerEvent& request)
{
    if (request.user == m_core.GetOwnNickname())
        AddPendingValidation(request.time, request.text);
}

void GroupState::AddPendingValidation(Stamp stamp, const std::string& text)
{
    if (std::ranges::find(m_pendingValidations, stamp, &Validation::stamp) != m_pendingValidations.end())
        return;
    Validation& validation = m_pendingValidations.emplace_back(Validation{stamp, text});
    for (const UserEntry& user : users)
        validation.votes[user.nickname] = Validation::Vote::None;
}

void GroupState::OnValidationAnswer(const LayerEvent& answer, Validation::Vote vote)
{
    const Stamp stamp = ParseStamp(answer.text);
    for (Validation& validation : m_pendingValidations) {
        if (validation.stamp == stamp)
            validation.Answer(answer.user, vote);
    }
    EvaluateValidations(stamp);
}

void GroupState::DropVoter(const std::string& nickname)
{
    bool dropped = false;
    for (Validation& validation : m_pendingValidations) {
        if (validation.votes.contains(nickname)) {
            validation.DropVoter(nickname);
            dropped = true;
        }
    }
    if (dropped)
        EvaluateValidations(kAllValidations);
}

void GroupState::EvaluateValidations(Stamp stamp)
{
    const auto isDecided = [stamp](const Validation& validation) {
        return (stamp == kAllValidations || validation.stamp == stamp) && validation.IsDecided();
    };
    // Looked up afresh after each send, which may remove a member and so decide or drop other requests.
    for (;;) {
        const auto decided = std::ranges::find_if(m_pendingValidations, isDecided);
        if (decided == m_pendingValidations.end())
            return;
        const Validation validation = std::move(*decided);
        m_pendingValidations.erase(decided);
        if (validation.IsApproved())
            SendToGroup("EXT " + validation.text, validation.stamp);
    }
}

}  // namespace kolm
