/*
 * Sorts components into groups that share a pack, and finds the group of a component or of a file.
 * The number in an identifier gives the group type, while the item's kind picks the rule that
 * names a new pack. Adding looks for a fitting group first and makes one when there is none, so
 * the first member gives a group its name. `Rebuild` repeats this for the whole package. Looking
 * up a file and walking a pack's directory read the packs themselves, not the lists of
 * identifiers.
 */
#include "package/component_groups.h"

#include "base/files.h"
#include "base/text.h"
#include "package/pack_file.h"
#include "package/package.h"
#include "package/performance_component.h"

#include <algorithm>

namespace partora {
namespace {

struct GroupRule {
    ItemKind kind;
    GroupType type;
    const char* pack;  ///< One that starts with "-" follows the descriptor's base name.
};

// A kind that is missing here gets no pack of its own; `AddComponentToGroup` then tries to place
// it with a recording.
constexpr GroupRule kGroupRules[] = {
    {ItemKind::SymbolicScore, GroupType::Symbolic, kSymbolicPack},
    {ItemKind::ImageScore, GroupType::ImageScore, "imagescore.tmo"},
    {ItemKind::OtherScore, GroupType::OtherScore, "-sco.tmo"},
    {ItemKind::Audio, GroupType::Audio, "-aud.tmo"},
    {ItemKind::Video, GroupType::Video, "-vid.tmo"},
    {ItemKind::Document, GroupType::Document, "-doc.tmo"},
    {ItemKind::Image, GroupType::Image, "-img.tmo"},
};

// None when the leading number lies outside the known range. A number within it that has no case
// of its own counts as symbolic, and a performance counts as audio because it travels in its
// recording's pack.
std::optional<GroupType> GroupTypeOf(const ComponentId& id)
{
    constexpr auto kFurtherImageScore = IdKind{17};
    const int kind = LeadingInt(id.kind);
    if (kind < 0 || kind >= kIdKindCount)
        return std::nullopt;
    if (IdKind{kind} == kFurtherImageScore)
        return GroupType::ImageScore;
    switch (IdKind{kind}) {
    case IdKind::ImagePart:
    case IdKind::ImageMainScore: return GroupType::ImageScore;
    case IdKind::Performance:
    case IdKind::Audio: return GroupType::Audio;
    case IdKind::Document: return GroupType::Document;
    case IdKind::Video: return GroupType::Video;
    case IdKind::Image: return GroupType::Image;
    case IdKind::OtherScore: return GroupType::OtherScore;
    default: return GroupType::Symbolic;
    }
}

std::string PackNameOf(const TDFRefModel& component, const GroupRule& rule)
{
    if (rule.pack[0] != '-')
        return rule.pack;
    // A descriptor "song-mp3.akf" with the rule "-aud.tmo" gives "song-mp3-aud.tmo". The
    // placeholder "-" has no dot, so its base is empty and the identifier takes its place.
    const std::string base = BaseNameOf(component.secondText);
    return (base.empty() ? component.GetComponentId().ToString() : base) + rule.pack;
}

/// Whether the pack stores an entry under one of the names, in any case and with either separator, a compressed
/// entry under its name with the mark.
bool StoresEntryNamed(const Path& pack, const std::vector<std::string>& names)
{
    // A pack whose directory cannot be read counts as not holding the file.
    const auto entries = ReadPackDirectory(pack);
    return entries && std::ranges::any_of(*entries, [&](const PackEntry& entry) {
               const std::string stored =
                   entry.data.compressed ? entry.name + std::string(kCompressedMark) : entry.name;
               return std::ranges::any_of(
                   names, [&](const std::string& name) { return EqualsNoCase(stored, ReplaceAll(name, "\\", "/")); });
           });
}

}  // namespace

std::string GroupTypeName(GroupType type)
{
    // The order has to follow the values of `GroupType`, 0 to 6.
    constexpr std::array<std::string_view, 7> kNames = {"Audio",      "Document", "Image", "ImageScore",
                                                        "OtherScore", "Symbolic", "Video"};
    return NameOf(type, kNames);
}

// `name` is built from the member `type`, which works because `type` is declared before it. The
// name stays as it is when the first member later leaves or changes its identifier.
ComponentGroup::ComponentGroup(const ComponentId& first, GroupType groupType, std::string pack)
    : type(groupType), name(GroupTypeName(type) + "-" + first.ToString()), packName(std::move(pack)), ids{first}
{
}

// Defined here, like the destructor, because the header only declares `PackDirectoryReader`, and
// `std::unique_ptr` needs the whole type to delete it.
ComponentGroup::ComponentGroup(ComponentGroup&&) noexcept = default;

ComponentGroup::~ComponentGroup() = default;

bool ComponentGroup::Holds(const ComponentId& id) const
{
    return IndexOf(id) >= 0;
}

ComponentId ComponentGroup::GetIdAt(std::size_t index) const
{
    return index < ids.size() ? ids[index] : ComponentId();
}

bool ComponentGroup::SetIdAt(std::size_t index, const ComponentId& id)
{
    if (index >= ids.size())
        return false;
    ids[index] = id;
    return true;
}

int ComponentGroup::IndexOf(const ComponentId& id) const
{
    const auto found = std::ranges::find(ids, id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

bool ComponentGroup::AddId(const ComponentId& id)
{
    const bool isNew = !Holds(id);
    if (isNew)
        ids.push_back(id);
    return isNew;
}

bool ComponentGroup::RemoveId(const ComponentId& id)
{
    return std::erase(ids, id) > 0;
}

std::string ComponentGroup::OpenPackDirectory(const Path& folder)
{
    const auto pack = SafeJoin(folder, packName);
    // A new walk replaces one that is still under way. Without a usable path there is no reader,
    // and `NextPackEntry` answers with an empty name.
    m_directory = pack ? std::make_unique<PackDirectoryReader>(*pack) : nullptr;
    return NextPackEntry();
}

std::string ComponentGroup::NextPackEntry()
{
    const auto entry = m_directory ? m_directory->Next() : std::nullopt;
    if (!entry) {
        // Dropping the reader ends the walk: further calls give an empty name until
        // `OpenPackDirectory` is called again.
        m_directory.reset();
        return {};
    }
    return entry->data.compressed ? entry->name + std::string(kCompressedMark) : entry->name;
}

const ComponentGroup* GroupRecord::FindComponentGroup(const ComponentId& id) const
{
    const auto type = GroupTypeOf(id);
    if (!type)
        return nullptr;
    // The two shared types match by type alone, so the group found may not list the identifier
    // yet. That is why `AddComponentToGroup` still calls `AddId` on what it finds.
    const bool shared = type == GroupType::Symbolic || type == GroupType::ImageScore;
    auto found = std::ranges::find_if(
        m_groups, [&](const ComponentGroup& group) { return group.type == type && (shared || group.Holds(id)); });
    // A component may sit in a group of another type than its number suggests; membership alone
    // then decides.
    if (found == m_groups.end() && !shared)
        found = std::ranges::find_if(m_groups, [&](const ComponentGroup& group) { return group.Holds(id); });
    return found == m_groups.end() ? nullptr : &*found;
}

void GroupRecord::AddComponentToGroup(const TDFRefModel& component)
{
    const auto* rule = std::ranges::find(kGroupRules, component.GetKind(), &GroupRule::kind);
    if (ComponentGroup* group = FindComponentGroup(component.GetComponentId())) {
        // Does nothing for a component that is listed already, so adding twice does no harm.
        group->AddId(component.GetComponentId());
    } else if (rule != std::end(kGroupRules)) {
        m_groups.emplace_back(component.GetComponentId(), rule->type, PackNameOf(component, *rule));
    } else if (const auto* performance = dynamic_cast<const ExecKF*>(&component)) {
        const ExtKF* audio = GetOwner().FindComponentByFile(ItemKind::Audio, performance->GetAudioFile());
        // A performance whose recording is not in the package stays without a group.
        if (!audio)
            return;
        // The performance may come before its recording, so the recording is filed first. The call
        // goes no deeper than this, as the audio kind has a rule of its own.
        if (!FindComponentGroup(audio->GetComponentId()))
            AddComponentToGroup(*audio);
        if (ComponentGroup* audioGroup = FindComponentGroup(audio->GetComponentId()))
            audioGroup->AddId(component.GetComponentId());
    }
}

void GroupRecord::RemoveComponentFromGroup(const TDFRefModel& component)
{
    if (component.GetKind() == ItemKind::SymbolicScore || component.GetKind() == ItemKind::ImageScore)
        return;
    ComponentGroup* group = FindComponentGroup(component.GetComponentId());
    // The group is found again by its address, since the list removes by condition. Once it is
    // removed, `group` and other pointers to it are no longer valid; those to the remaining groups
    // are.
    if (group && group->RemoveId(component.GetComponentId()) && group->ids.empty())
        m_groups.remove_if([&](const ComponentGroup& each) { return &each == group; });
}

const ComponentGroup* GroupRecord::FindGroupHoldingFile(std::optional<GroupType> type, std::string_view file) const
{
    // Opening the entry fetches a remote pack; the stored names then answer for a file whose own name ends like a
    // compressed entry, or for a mark in capitals.
    const Package& package = GetOwner();
    const auto holds = [&](const ComponentGroup& group) {
        if (package.OpenEntryStream(group.packName, file))
            return true;
        const auto pack = package.IsOpen() ? SafeJoin(package.GetFolder(), group.packName) : std::nullopt;
        return pack && StoresEntryNamed(*pack, {std::string(file) + std::string(kCompressedMark), std::string(file)});
    };
    // When several packs hold the name, the group made first wins.
    const auto found = std::ranges::find_if(
        m_groups, [&](const ComponentGroup& group) { return (!type || group.type == *type) && holds(group); });
    return found == m_groups.end() ? nullptr : &*found;
}

// Changes the lists of members and leaves `packName` alone, so a pack that was named after the old
// identifier is still found under that name.
void GroupRecord::UpdateLink(const ComponentId& oldId, const ComponentId& newId)
{
    for (ComponentGroup& group : m_groups)
        std::ranges::replace(group.ids, oldId, newId);
}

void GroupRecord::Rebuild()
{
    // Pointers to groups obtained before this are invalid afterwards. Pack names are derived again
    // from the present descriptor names.
    m_groups.clear();
    for (const TDFRefModel* component : GetOwner().GetItems<TDFRefModel>())
        AddComponentToGroup(*component);
}

}  // namespace partora
