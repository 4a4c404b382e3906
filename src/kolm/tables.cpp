/*
 * Finds entries by linear search through lists that keep their order of insertion, so where
 * several match, position decides which one is meant. Removal erases a single entry and leaves the
 * order of the rest. Users and messages become text and are read back with the two separators of
 * the wire format, the item separator between entries and the field separator inside them. The
 * message list's lock is not recursive, so a method there that builds on another leaves the
 * locking to that one. A validation counts answers as they arrive, and voters who leave are taken
 * out of that count.
 */
#include "kolm/tables.h"

#include "base/text.h"
#include "kolm/p2p/wire.h"

#include <algorithm>
#include <ranges>

namespace kolm {

using std::ranges::find;

bool GroupTable::Remove(const std::string& name)
{
    const auto found = find(m_entries, name, &GroupEntry::name);
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

std::string GroupTable::RemoveAdministeredBy(const std::string& nickname)
{
    const auto found = find(m_entries, nickname, &GroupEntry::admin);
    if (found == m_entries.end())
        return {};
    // Copied before the erase, which invalidates the iterator and destroys the entry's strings.
    const std::string name = found->name;
    m_entries.erase(found);
    return name;
}

std::size_t GroupTable::CountAdministeredBy(const std::string& nickname) const
{
    return static_cast<std::size_t>(std::ranges::count(m_entries, nickname, &GroupEntry::admin));
}

void GroupTable::SetAdmin(const std::string& name, const std::string& admin)
{
    if (const auto found = find(m_entries, name, &GroupEntry::name); found != m_entries.end())
        found->admin = admin;
}

bool GroupTable::Contains(const std::string& name) const
{
    return find(m_entries, name, &GroupEntry::name) != m_entries.end();
}

std::string GroupTable::GetAdmin(const std::string& name) const
{
    // Searched from the back, unlike the other lookups: with entries for G by ann and then by bob,
    // this answers bob, while `Remove` would take ann's.
    const auto found = std::ranges::find(m_entries.rbegin(), m_entries.rend(), name, &GroupEntry::name);
    return found == m_entries.rend() ? "" : found->admin;
}

int GroupTable::GetCount(const std::string& text) const
{
    // Both fields are tested in one pass, so an earlier entry that matches by administrator wins
    // over a later one that matches by name.
    const auto found = std::ranges::find_if(
        m_entries, [&](const GroupEntry& entry) { return entry.name == text || entry.admin == text; });
    return found == m_entries.end() ? -1 : found->count;
}

std::vector<std::string> GroupTable::GetNames() const
{
    std::vector<std::string> names;
    std::ranges::transform(m_entries, std::back_inserter(names), &GroupEntry::name);
    return names;
}

bool Group::HasMember(const std::string& nickname) const
{
    return find(users, nickname, &UserEntry::nickname) != users.end();
}

bool Group::IsTaken(const std::string& text) const
{
    return HasMember(text) || find(users, text, &UserEntry::name) != users.end();
}

std::string Group::NameOf(const std::string& nickname) const
{
    const auto found = find(users, nickname, &UserEntry::nickname);
    return found == users.end() ? "" : found->name;
}

std::vector<std::string> Group::Nicknames() const
{
    std::vector<std::string> nicknames;
    std::ranges::transform(users, std::back_inserter(nicknames), &UserEntry::nickname);
    return nicknames;
}

int Group::IndexOfUser(const std::string& text) const
{
    const auto found =
        std::ranges::find_if(users, [&](const UserEntry& user) { return user.nickname == text || user.name == text; });
    return found == users.end() ? -1 : static_cast<int>(found - users.begin());
}

bool Group::RemoveUser(const std::string& nickname)
{
    const auto found = find(users, nickname, &UserEntry::nickname);
    if (found == users.end())
        return false;
    users.erase(found);
    // The name and the count stay; only `Clear` empties the name as well.
    if (users.empty())
        admin.clear();
    return true;
}

void Group::Clear()
{
    users.clear();
    name.clear();
    admin.clear();
}

std::string Group::UserListText() const
{
    std::string text;
    for (const UserEntry& user : users) {
        // Testing the text is enough to spot the first item, because every item holds at least its
        // field separator and so is never empty.
        if (!text.empty())
            text += kItemSeparator;
        text += user.nickname + kFieldSeparator + user.name;
    }
    return text;
}

void Group::SetUsersFromText(std::string_view text)
{
    users.clear();
    for (const std::string_view item : partora::Split(text, kItemSeparator)) {
        // This also lets the empty text of a group without users read back as no users.
        if (item.find(kFieldSeparator) != std::string_view::npos) {
            // The split is at the first field separator, so any further ones stay in the user
            // name.
            auto [nickname, userName] = SplitAt(item, kFieldSeparator);
            users.push_back({std::move(nickname), std::move(userName)});
        }
    }
}

MessageEntry MessageEntry::FromText(Stamp stamp, std::string_view text)
{
    // Only the first two fields count: with "|" for the separator, "a|b|c" gives message "a" and
    // argument "b", and "a" alone gives an empty argument.
    const auto [message, rest] = SplitAt(text, kFieldSeparator);
    return {stamp, message, SplitAt(rest, kFieldSeparator).first};
}

std::string MessageEntry::Text() const
{
    return message + kFieldSeparator + argument;
}

void MessageList::Add(const std::string& message, const std::string& argument, Stamp stamp)
{
    Add({stamp, message, argument});
}

void MessageList::Add(MessageEntry entry)
{
    const std::lock_guard guard(m_lock);
    // Newest means added last; stamps are not compared, so entries may stand out of stamp order.
    m_entries.push_front(std::move(entry));
}

bool MessageList::RemoveStamp(Stamp stamp)
{
    const std::lock_guard guard(m_lock);
    const auto found = find(m_entries, stamp, &MessageEntry::stamp);
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

std::optional<MessageEntry> MessageList::PopFront()
{
    // The test for emptiness and the removal share one lock, so two threads can neither take the
    // same entry nor pop from an emptied list.
    const std::lock_guard guard(m_lock);
    if (m_entries.empty())
        return std::nullopt;
    MessageEntry newest = std::move(m_entries.front());
    m_entries.pop_front();
    return newest;
}

std::string MessageList::PopFrontMessage()
{
    std::optional<MessageEntry> newest = PopFront();
    return newest ? std::move(newest->message) : "";
}

std::optional<Stamp> MessageList::OldestStamp() const
{
    const std::lock_guard guard(m_lock);
    return m_entries.empty() ? std::nullopt : std::optional(m_entries.back().stamp);
}

std::size_t MessageList::Count() const
{
    const std::lock_guard guard(m_lock);
    return m_entries.size();
}

void MessageList::Clear()
{
    const std::lock_guard guard(m_lock);
    m_entries.clear();
}

std::string MessageList::LogText(Stamp key, std::size_t limit) const
{
    // Works on a copy, so that other threads wait only for the copying and not while the text is
    // built.
    std::deque<MessageEntry> log;
    {
        const std::lock_guard guard(m_lock);
        log = m_entries;
    }
    std::string text;
    for (const MessageEntry& entry : log) {
        std::string item = std::to_string(entry.stamp) + kFieldSeparator + entry.Text();
        // Joined to the item before the size is tested, so the separator counts towards the limit:
        // two items of 6 bytes need 13, and a limit of 12 yields just the first.
        if (!text.empty())
            item.insert(0, 1, kItemSeparator);
        // Stops instead of skipping, so the log has no gaps: an entry that is too long also keeps
        // out shorter, older ones. A key that no entry bears leaves the limit alone to end the
        // log.
        if ((key != 0 && entry.stamp == key) || text.size() + item.size() > limit)
            break;
        text += item;
    }
    return text;
}

void Validation::Answer(const std::string& nickname, Vote vote)
{
    // A nickname that is not among the votes is ignored, so the voters must be entered before
    // their answers come.
    if (const auto found = votes.find(nickname); found != votes.end()) {
        if (found->second == Vote::None)
            ++answers;
        found->second = vote;
    }
}

void Validation::DropVoter(const std::string& nickname)
{
    // Only a voter who had answered lowers the count. With three voters and two answers, dropping
    // the silent one leaves two of two, which decides the validation.
    if (const auto dropped = votes.extract(nickname); dropped && dropped.mapped() != Vote::None)
        --answers;
}

bool Validation::IsApproved() const
{
    // A vote still at `None` counts against approval, while a validation without voters is
    // approved.
    return std::ranges::all_of(votes, [](const auto& vote) { return vote.second == Vote::Accepted; });
}

bool ContextList::Remove(const std::string& path)
{
    const auto found = find(m_paths, path);
    if (found == m_paths.end())
        return false;
    m_paths.erase(found);
    return true;
}

}  // namespace kolm
