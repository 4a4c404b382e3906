// What the core does on each message of another peer. docs/kolm-protocol.md lists the codes and their fields.
#include "base/text.h"
#include "kolm/cscw_core.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kolm {
namespace {

std::string FirstField(std::string_view text)
{
    return SplitAt(text, kFieldSeparator).first;
}

/// Every event name of the layers begins so, and no code of the protocol does.
constexpr std::string_view kEventPrefix = "On";

/// Announcers write their count unsigned; one above the signed range reads back as the same 32 bits.
int ReadCount(std::string_view text)
{
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

/// Whether the text holds a second field, even an empty one.
bool HasField(std::string_view text)
{
    return text.find(kFieldSeparator) != text.npos;
}

}  // namespace

bool CscwCore::OnMsgRcv(LayerEvent& event)
{
    struct Receiver {
        std::string_view code;
        Sender sender;
        void (CscwCore::*receive)(LayerEvent&);
    };
    // "RWG" and "ADC" concern any group, so their receivers check the sender against the message. A leave from a
    // peer outside the group would still go up as a removal, and lower the count of members that the object shows.
    static constexpr Receiver kReceivers[] = {
        {"EXC", Sender::Member, &CscwCore::ReceiveCommand},
        {"EXT", Sender::Member, &CscwCore::ReceiveMessage},
        {"VAL", Sender::Member, &CscwCore::ReceiveValidationRequest},
        {"ACK", Sender::Anyone, &CscwCore::ReceiveVote},
        {"NAC", Sender::Anyone, &CscwCore::ReceiveVote},
        {"WKG", Sender::Anyone, &CscwCore::ReceiveAnnouncement},
        {"RWG", Sender::Anyone, &CscwCore::ReceiveGroupRemoved},
        {"ADC", Sender::Anyone, &CscwCore::ReceiveNewAdministrator},
        {"NJO", Sender::Administrator, &CscwCore::ReceiveRefusal},
        {"USR", Sender::Administrator, &CscwCore::ReceiveUserList},
        {"ADD", Sender::Administrator, &CscwCore::ReceiveNewUser},
        {"LEA", Sender::Member, &CscwCore::ReceiveLeave},
        {"JOI", Sender::Anyone, &CscwCore::ReceiveJoinRequest},
        {"REF", Sender::Anyone, &CscwCore::ReceiveRefresh},
        {"COM", Sender::Administrator, &CscwCore::ReceiveLog},
        {"ACL", Sender::Member, &CscwCore::ReceiveLogRequest},
        {"CSS", Sender::Administrator, &CscwCore::ReceiveContextStart},
        {"CSE", Sender::Administrator, &CscwCore::ReceiveContextEnd},
        {"ACS", Sender::Member, &CscwCore::ReceiveFileAdded},
        {"RCE", Sender::Member, &CscwCore::ReceiveFileRemoved},
        {"GST", Sender::Anyone, &CscwCore::ReceiveTimeRequest},
    };

    event.source = EventSource::Cscw;
    std::tie(event.name, event.text) = SplitAt(event.text, ' ');
    const Receiver* receiver = std::ranges::find(kReceivers, event.name, &Receiver::code);
    if (receiver == std::end(kReceivers)) {
        // An unknown code goes up under its own name, which must not be able to pass for that of an event: the
        // layers above act on names that begin so.
        event.handled = event.name.starts_with(kEventPrefix);
    } else if (Is(event.user, receiver->sender)) {
        (this->*receiver->receive)(event);
    } else {
        event.handled = true;
    }
    return true;
}

bool CscwCore::Is(const std::string& nickname, Sender sender) const
{
    switch (sender) {
    case Sender::Member: return m_groupState.HasMember(nickname);
    case Sender::Administrator: return m_groupState.IsAdmin(nickname);
    case Sender::Anyone: break;
    }
    return true;
}

void CscwCore::ReceiveAnnouncement(LayerEvent& event)
{
    // An empty count reads as 0, as any text that is no number; an announcement without the field is dropped.
    const auto [group, count] = SplitAt(event.text, kFieldSeparator);
    if (!HasField(event.text) || m_groups.Contains(group))
        return;
    // A peer administers one group at a time. The group that it announced before this one stays, since an
    // administrator that leaves a group with members in it may announce a new one before the news of its successor
    // has come; any older one is given up, so that one peer cannot fill the table with groups that nobody holds.
    constexpr std::size_t kMostAdministered = 2;
    if (m_groups.CountAdministeredBy(event.user) >= kMostAdministered) {
        if (std::string former = m_groups.RemoveAdministeredBy(event.user); !former.empty())
            Raise({.name = "OnGroupRemoved", .user = event.user, .text = std::move(former)});
    }
    m_groups.Add({event.user, group, ReadCount(count)});
    event.name = "OnGroupCreated";
    if (event.user == GetOwnNickname())
        JoinGroup(group);
}

void CscwCore::ReceiveGroupRemoved(LayerEvent& event)
{
    // A group that this peer knows is removed only by its administrator; of any other it hears all the same.
    if (m_groups.Contains(event.text)) {
        if (m_groups.GetAdmin(event.text) != event.user)
            return;
        m_groups.Remove(event.text);
    }
    event.name = "OnGroupRemoved";
}

void CscwCore::ReceiveNewAdministrator(LayerEvent& event)
{
    const std::vector<std::string_view> words = partora::Split(event.text, ' ');
    if (words.size() < 2 || words[1] != event.user)
        return;
    // A member takes the word only of the one whom its own election made the successor, which it holds once the
    // administrator has gone from its list. A peer outside the group cannot know its members.
    const std::string group(words[0]);
    if (group == m_groupState.name && m_groupState.IsMember() && !m_groupState.IsAdmin(event.user))
        return;
    m_groups.SetAdmin(group, event.user);
}

void CscwCore::ReceiveJoinRequest(LayerEvent& event)
{
    if (!m_groupState.IsAdministrator())
        return;
    const UserEntry joiner{event.user, event.text};
    if (joiner.nickname == GetOwnNickname()) {
        if (!m_groupState.context.GetAll().empty())
            event.name = "OnAddToContext";
    } else if (!SendContext(joiner.nickname)) {
        return m_groupState.Refuse(joiner.nickname, kContextFailed);
    }
    m_groupState.AdmitUser(joiner);
}

void CscwCore::ReceiveRefusal(LayerEvent& event)
{
    if (event.text == kContextFailed)
        m_contextOwner.reset();
    m_groupState.ForgetRefusedJoin();
    event.name = "OnJoinError";
}

void CscwCore::ReceiveUserList(LayerEvent& event)
{
    m_groupState.OnUserList(event);
}

void CscwCore::ReceiveNewUser(LayerEvent& event)
{
    const auto [nickname, userName] = SplitAt(event.text, kFieldSeparator);
    if (nickname.empty() || userName.empty())
        return;
    event.name = "OnUserAdded";
    event.user = nickname;
    event.text = userName;
    m_groupState.OnUserJoined({nickname, userName});
}

void CscwCore::ReceiveLeave(LayerEvent& event)
{
    m_groupState.OnUserLeft(event);
}

void CscwCore::ReceiveRefresh(LayerEvent& event)
{
    m_groupState.OnRefresh(event);
}

void CscwCore::ReceiveMessage(LayerEvent& event)
{
    m_groupState.RecordMessage(event);
    event.name = "OnExtMessage";
    event.text = FirstField(event.text);
}

void CscwCore::ReceiveCommand(LayerEvent& event)
{
    const auto [command, when] = SplitAt(event.text, kFieldSeparator);
    if (!HasField(event.text))
        return;
    event.name = "OnExtCommand";
    event.text = command;
    event.when = ParseStamp(when);
}

void CscwCore::ReceiveValidationRequest(LayerEvent& event)
{
    m_groupState.OnValidationRequest(event);
    event.name = "OnValidationRequest";
    event.text = FirstField(event.text);
}

void CscwCore::ReceiveVote(LayerEvent& event)
{
    m_groupState.OnValidationAnswer(event,
                                    event.name == "ACK" ? Validation::Vote::Accepted : Validation::Vote::Refused);
}

void CscwCore::ReceiveLogRequest(LayerEvent& event)
{
    m_groupState.OnMessageLogRequest(event);
}

void CscwCore::ReceiveLog(LayerEvent& event)
{
    m_groupState.OnMessageLog(event.text);
    event.handled = true;
}

void CscwCore::ReceiveTimeRequest(LayerEvent& event)
{
    event.name = "OnInfoMessage";
    event.kind = EventKind::Info;
    event.user = m_groupState.NameOf(event.user);
    event.text = std::to_string(GetTime());
}

}  // namespace kolm
