/// What a peer knows of the groups on the network, of its own group's members, and of their messages.
/// Only the message lists lock, since any thread may fill or read them; the core's lock guards the rest.
#pragma once

#include "kolm/p2p/clock.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kolm {

struct GroupEntry {
    /// The administrator's nickname.
    std::string admin;
    std::string name;
    /// A number that is announced with the group and handed on unchanged.
    int count = 0;
};

/// The announced groups, in the order of their announcement.
class GroupTable {
public:
    void Add(GroupEntry entry) { m_entries.push_back(std::move(entry)); }
    void Add(std::string admin, std::string name, int count)
    {
        Add(GroupEntry{std::move(admin), std::move(name), count});
    }
    /// The oldest entry of that name; false when there is none.
    bool Remove(const std::string& name);
    /// The oldest entry that names the nickname as administrator. Answers the name of the group that it removed; empty
    /// when there was none.
    std::string RemoveAdministeredBy(const std::string& nickname);
    /// How many entries name the nickname as administrator.
    std::size_t CountAdministeredBy(const std::string& nickname) const;
    /// Of the oldest entry of that name.
    void SetAdmin(const std::string& name, const std::string& admin);
    void Clear() { m_entries.clear(); }

    bool Contains(const std::string& name) const;
    /// Of the latest announcement of that name; empty when there is none.
    std::string GetAdmin(const std::string& name) const;
    /// Of the oldest entry whose name or administrator is the text; -1 when there is none.
    int GetCount(const std::string& text) const;
    std::size_t Count() const { return m_entries.size(); }
    std::vector<std::string> GetNames() const;

private:
    std::vector<GroupEntry> m_entries;
};

struct UserEntry {
    std::string nickname;
    std::string name;
};

/// The group that this peer is in. All members hold the users in the same order, that of their admission.
struct Group : GroupEntry {
    std::string GetName() const { return name; }
    void SetName(std::string groupName) { name = std::move(groupName); }
    std::string GetAdmin() const { return admin; }
    void SetAdmin(std::string nickname) { admin = std::move(nickname); }
    int GetCount() const { return count; }
    void SetCount(int announced) { count = announced; }

    bool IsAdmin(const std::string& nickname) const { return nickname == admin; }
    bool HasMember(const std::string& nickname) const;
    /// Whether a member goes by it, as nickname or as user name.
    bool IsTaken(const std::string& text) const;
    /// Empty for a peer that is not a member.
    std::string NameOf(const std::string& nickname) const;
    std::vector<std::string> Nicknames() const;
    /// Of the first member who goes by it, as nickname or as user name; -1 when none does.
    int IndexOfUser(const std::string& text) const;
    std::size_t UserCount() const { return users.size(); }
    std::vector<UserEntry> GetUsers() const { return users; }

    void AddUser(std::string nickname, std::string userName)
    {
        users.push_back({std::move(nickname), std::move(userName)});
    }
    /// The last member takes the administrator's role with it. False when the nickname is no member's.
    bool RemoveUser(const std::string& nickname);
    /// Keeps `count`.
    void Clear();

    std::string UserListText() const;
    /// Items without a field separator name no member and are left out.
    void SetUsersFromText(std::string_view text);

    std::vector<UserEntry> users;
};

struct MessageEntry {
    /// Also its identity.
    Stamp stamp = 0;
    std::string message;
    std::string argument;
    /// What each member made of it: 0 no answer yet, 1 accepted, -1 refused.
    std::map<std::string, int> votes;
    /// How many answers have come in.
    int answers = 0;

    /// From message and argument, joined by the field separator.
    static MessageEntry FromText(Stamp stamp, std::string_view text);
    std::string Text() const;
};

/// Messages, the newest first. Any thread may use it.
class MessageList {
public:
    void Add(const std::string& message, const std::string& argument, Stamp stamp);
    void Add(MessageEntry entry);
    /// The newest entry of that stamp; false when there is none.
    bool RemoveStamp(Stamp stamp);
    /// Takes the newest entry.
    std::optional<MessageEntry> PopFront();
    /// The newest entry's message, which it takes; empty when there is none.
    std::string PopFrontMessage();
    /// Of the oldest entry.
    std::optional<Stamp> OldestStamp() const;
    std::size_t Count() const;
    bool IsEmpty() const { return Count() == 0; }
    void Clear();

    /// The entries newer than the one stamped `key` (0 for all), newest first and as many as fit whole into `limit`
    /// bytes: stamp, message and argument joined by the field separator, the entries by the item separator.
    std::string LogText(Stamp key, std::size_t limit = std::string::npos) const;

private:
    mutable std::mutex m_lock;
    std::deque<MessageEntry> m_entries;
};

/// A message that goes out only if every member approves.
struct Validation {
    enum class Vote { None, Accepted, Refused };

    /// A voter counts once; a second answer changes only its vote.
    void Answer(const std::string& nickname, Vote vote);
    void DropVoter(const std::string& nickname);
    bool IsDecided() const { return answers >= std::ssize(votes); }
    bool IsApproved() const;

    Stamp stamp = 0;
    std::string text;
    std::map<std::string, Vote> votes;
    int answers = 0;
};

/// The paths of the files that belong to a group, in the order of their addition.
class ContextList {
public:
    void Add(std::string path) { m_paths.push_back(std::move(path)); }
    /// The first entry of that path; false when there is none.
    bool Remove(const std::string& path);
    void SetAll(std::vector<std::string> paths) { m_paths = std::move(paths); }
    std::vector<std::string> GetAll() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

}  // namespace kolm
