/*
 * Keeps the items of an open package as one ordered, owning list in `m_state.items` and answers
 * lookups by scanning it. Part numbers are not stored: they follow from the order of the score
 * items, so inserting, removing or moving an item renumbers the ones after it. Each added item
 * passes through `Insert`, which settles identifier, descriptor name and group before observers
 * hear of it; `Remove` takes the reverse road and tells observers first. Changed identifiers are
 * recorded in `m_state.renamed` and passed on to each item. The returned pointers are borrowed and
 * end with the item.
 */
#include "package/package.h"

#include "base/id_generator.h"
#include "base/prompts.h"
#include "base/text.h"
#include "package/image_score_component.h"
#include "package/performance_component.h"
#include "package/score_components.h"

#include <algorithm>

namespace partora {
namespace {

// The cast is unchecked and relies on an item's kind telling its class. Null when no item has that
// kind.
template <class Item>
Item* FirstOf(const std::vector<std::unique_ptr<TDFTreeItemData>>& items)
{
    const auto found = std::ranges::find(items, Item::kKind, &TDFTreeItemData::GetKind);
    return found == items.end() ? nullptr : static_cast<Item*>(found->get());
}

// A negative or too large index gives null, so callers may pass a part number without checking it
// first.
TDFTreeItemData* ItemAt(const std::vector<TDFTreeItemData*>& items, int index)
{
    return index >= 0 && index < std::ssize(items) ? items[index] : nullptr;
}

// Casts without a check, so the item must be a component and not null; `GetScores` passes nothing
// but score items.
bool IsMainScore(const TDFTreeItemData* item)
{
    const IdKind kind = static_cast<const TDFRefModel*>(item)->GetIdKind();
    return kind == IdKind::MainScore || kind == IdKind::ImageMainScore;
}

/// "1.violin.skf" for the first part, "Violin".
std::string PartFileName(int part, const std::string& name)
{
    // The name is cut before it is filtered, so dropped characters count towards the 40. "Horn in
    // F" as part 2 gives "2.horninf.skf"; a name with no letter a to z and no digit gives
    // "2.part.skf".
    constexpr std::size_t kLongestStem = 40;
    std::string stem = ToLower(name.substr(0, kLongestStem));
    std::erase_if(stem, [](char c) { return !IsDigit(c) && (c < 'a' || c > 'z'); });
    return Format("%d.%s.skf", part, stem.empty() ? "part" : stem.c_str());
}

}  // namespace

std::vector<TDFTreeItemData*> Package::GetItemsOfKind(ItemKind kind) const
{
    std::vector<TDFTreeItemData*> found = GetItems();
    std::erase_if(found, [&](const TDFTreeItemData* item) { return item->GetKind() != kind; });
    return found;
}

TDFIdentificationR* Package::GetIdentification() const
{
    return FirstOf<TDFIdentificationR>(m_state.items);
}

GroupRecord* Package::GetGroupRecord() const
{
    return FirstOf<GroupRecord>(m_state.items);
}

ObjectId Package::GetObjectId() const
{
    return GetIdentification() ? GetIdentification()->objectId : ObjectId();
}

// With records in FRA, ENG and ITA, a search for DEU gives ENG; with FRA and ITA alone it gives
// ITA. Null when there are no records.
TDFClassificationR* Package::FindClassification(std::string_view language) const
{
    const auto records = GetItems<TDFClassificationR>();
    for (const std::string_view wanted : {language, std::string_view("ENG")}) {
        if (const auto found = std::ranges::find(records, wanted, &TDFClassificationR::GetLanguage);
            found != records.end())
            return *found;
    }
    return records.empty() ? nullptr : records.back();
}

TDFRefModel* Package::FindComponentById(const ComponentId& id) const
{
    for (const auto& item : m_state.items) {
        if (item->IsComponent() && static_cast<TDFRefModel&>(*item).GetComponentId() == id)
            return static_cast<TDFRefModel*>(item.get());
    }
    return nullptr;
}

ExtKF* Package::FindComponentByFile(ItemKind kind, std::string_view file, NameMatch match) const
{
    for (ExtKF* component : GetItems<ExtKF>()) {
        const bool same =
            match == NameMatch::Exact ? component->fileName == file : EqualsNoCase(component->fileName, file);
        if (component->GetKind() == kind && same)
            return component;
    }
    return nullptr;
}

// The index in the result is the part number. The main score moves to the front and the parts keep
// their package order. Without a main score, null takes slot 0, so that items A and B still count
// as parts 1 and 2.
std::vector<TDFTreeItemData*> Package::GetScores(ItemKind kind) const
{
    std::vector<TDFTreeItemData*> scores = GetItemsOfKind(kind);
    std::stable_partition(scores.begin(), scores.end(), IsMainScore);
    if (scores.empty() || !IsMainScore(scores.front()))
        scores.insert(scores.begin(), nullptr);
    return scores;
}

SymKFMainScore* Package::GetSymbolicScore(int part) const
{
    return static_cast<SymKFMainScore*>(ItemAt(GetScores(ItemKind::SymbolicScore), part));
}

ImgKF* Package::GetImageScore(int part) const
{
    return static_cast<ImgKF*>(ItemAt(GetScores(ItemKind::ImageScore), part));
}

// A score that is not in the package gives the length of the list, one more than the last part
// number.
int Package::GetPartNumber(const TDFTreeItemData& score) const
{
    const auto scores = GetScores(score.GetKind());
    return static_cast<int>(std::ranges::find(scores, &score) - scores.begin());
}

// Null, or an item that the package does not own, gives the end. `Insert` relies on that to
// append; `Remove`, `Exchange` and `MovePartItem` need an item that is in the list.
auto Package::PositionOf(const TDFTreeItemData* item) -> std::vector<std::unique_ptr<TDFTreeItemData>>::iterator
{
    return std::ranges::find_if(m_state.items, [&](const auto& owned) { return owned.get() == item; });
}

void Package::Insert(std::unique_ptr<TDFTreeItemData> item, const TDFTreeItemData* successor)
{
    TDFTreeItemData& added = *item;
    added.AttachToPackage(*this);
    auto* component = dynamic_cast<TDFRefModel*>(&added);
    if (component) {
        // Tested before the item joins the list, since it would otherwise find itself and count
        // its own identifier as taken.
        if (!component->GetComponentId().IsValid() || FindComponentById(component->GetComponentId()))
            component->SetComponentId(NewComponentId(component->GetIdKind()));
        NameDescriptor(*component);
    }
    // `added` stays valid, as only the owning pointer moves. From here on the identification
    // record must be in the list, and for a component the group record too.
    m_state.items.insert(PositionOf(successor), std::move(item));
    if (component)
        GetGroupRecord()->AddComponentToGroup(*component);
    if (added.GetKind() != ItemKind::Classification)
        GetIdentification()->SetModified();
    SetModified();
    // Comes last, so that observers find the item in its place and already in its group.
    Use<PackageObserver>().OnItemAdded(added);
}

void Package::NameDescriptor(TDFRefModel& component) const
{
    std::string& name = component.secondText;
    if (name == kNoDescriptor || !IsPlainName(name) || IsReservedName(name))
        name = "component.xml";
    // Copied because the loop overwrites `name`. When "component.xml" is taken, it tries
    // "component_2.xml", then "component_3.xml", until no other component uses the name.
    const std::string base = BaseNameOf(name);
    const std::string extension = name.substr(base.size());
    for (int number = 2; FindUserOfFile(name, &component); ++number)
        name = Format("%s_%d%s", base, number, extension);
}

void Package::Remove(TDFTreeItemData& item)
{
    const auto* component = dynamic_cast<const TDFRefModel*>(&item);
    Remove(item, component ? component->GetFiles() : std::vector<std::string>());
}

// The order matters: observers and the score let go of the item while it is whole, and its group
// needs its identifier. The files are only marked here, and those not in the folder are passed
// over.
void Package::Remove(TDFTreeItemData& item, const std::vector<std::string>& files)
{
    Use<PackageObserver>().OnItemRemoving(item);
    if (const auto* lyric = dynamic_cast<const LyrKF*>(&item); lyric && GetScore())
        GetScore()->UnlinkLyric(*lyric);
    for (const std::string& file : files) {
        if (!file.empty())
            ScheduleRemoval(file);
    }
    if (const auto* component = dynamic_cast<const TDFRefModel*>(&item))
        GetGroupRecord()->RemoveComponentFromGroup(*component);
    // Destroys the item, so `item` must not be used after this line.
    m_state.items.erase(PositionOf(&item));
    SetModified();
}

void Package::Exchange(const TDFTreeItemData& a, const TDFTreeItemData& b)
{
    // Swaps the owning pointers and not the objects, so pointers to either item stay valid.
    std::iter_swap(PositionOf(&a), PositionOf(&b));
    SetModified();
    Use<PackageObserver>().OnItemsReordered();
}

ComponentId Package::NewComponentId(IdKind kind) const
{
    IdGenerator& generator = Use<IdGenerator>();
    std::optional<ComponentId> id;
    // Draws until an identifier is free or the generator gives none. The counters are saved once,
    // after the last draw, also when it failed.
    do {
        id = generator.NewComponentId(kind);
    } while (id && FindComponentById(*id));
    generator.Save();
    return id.value_or(ComponentId());
}

void Package::ChangeComponentId(TDFRefModel& component, const ComponentId& id)
{
    const ComponentId oldId = component.GetComponentId();
    component.SetComponentId(id);
    if (oldId == id)
        return;
    // Keeps chains short: after A became B, a change from B to C turns the pair (A, B) into (A, C)
    // and adds (B, C). `FindRenamed` then needs one step for either old identifier.
    for (auto& [old, present] : m_state.renamed) {
        if (present == oldId)
            present = id;
    }
    m_state.renamed.emplace_back(oldId, id);
    for (const auto& item : m_state.items)
        item->UpdateLink(oldId, id);
    SetModified();
}

// The result points into `m_state.renamed`, so it must not be kept across a call to
// `ChangeComponentId`, which may move the pairs.
const ComponentId* Package::FindRenamed(const ComponentId& old) const
{
    const auto found = std::ranges::find(m_state.renamed, old, &std::pair<ComponentId, ComponentId>::first);
    return found == m_state.renamed.end() ? nullptr : &found->second;
}

// The item now at `part` becomes the successor and moves up by one. When there is none, as for a
// part after the last, the new item goes to the end of the package.
void Package::InsertPartItem(int part, const std::string& name)
{
    Add(std::make_unique<SymKFPart>(name, PartFileName(part, name)), part > 0 ? GetSymbolicScore(part) : nullptr);
}

// Part 0 is refused, so the main score cannot be removed this way. A part without an item is
// passed over.
void Package::RemovePartItem(int part)
{
    if (SymKFMainScore* item = GetSymbolicScore(part); item && part > 0)
        Remove(*item);
}

void Package::MovePartItem(int from, int to)
{
    // Set before the checks, so the package counts as modified even when no item moves.
    SetModified();
    if (from == to || from < 1 || !GetSymbolicScore(from) || !GetSymbolicScore(to))
        return;
    const auto source = PositionOf(GetSymbolicScore(from));
    const auto afterTarget = PositionOf(GetSymbolicScore(to)) + 1;
    // Rotating shifts the items in between by one place and keeps their order. With M, A, B, C,
    // moving part 1 to 3 gives M, B, C, A; moving part 3 to 1 gives M, A, C, B.
    if (source < afterTarget)
        std::rotate(source, source + 1, afterTarget);
    else
        std::rotate(afterTarget, source, source + 1);
    Use<PackageObserver>().OnItemsReordered();
}

LyrKF& Package::NewLyricComponent(const std::string& file, int part, const std::string& language,
                                  const std::string& title)
{
    auto lyric = std::make_unique<LyrKF>(title);
    lyric->partNumber = part;
    lyric->language = language;
    lyric->secondText = file;
    // Runs only when no file was named: part 2 first tries "2.lyric.1.lkf". Both the folder and
    // the components are asked, since a component may name a file that is not written yet.
    for (int number = 1; lyric->secondText.empty(); ++number) {
        if (const std::string name = Format("%d.lyric.%d.lkf", part, number);
            !FindInFolder(name) && !FindUserOfFile(name))
            lyric->secondText = name;
    }
    return Add(std::move(lyric));
}

ExecKF* Package::StorePerformance(const std::string& file, std::string_view text)
{
    TDFRefModel* user = FindUserOfFile(file);
    auto* performance = dynamic_cast<ExecKF*>(user);
    // The first test refuses a file that belongs to a component other than a performance, because
    // the cast then gives null while `user` is set. Writing comes last and before any item is
    // added, so a refusal leaves the items as they were.
    if (user != performance || !IsPlainName(file) || !WriteComponentFile(file, text)) {
        MessageBox("Cannot open file " + file, "Error!", Icon::Warning);
        return nullptr;
    }
    if (!performance) {
        auto added = std::make_unique<ExecKF>(file);
        added->secondText = file;
        performance = &Add(std::move(added));
    }
    // Read before the groups are rebuilt, because the recording, and with it the group, may be
    // known only from this text.
    performance->ReadSyncText(text);
    performance->available = true;
    GetGroupRecord()->Rebuild();
    SetModified();
    return performance;
}

}  // namespace partora
