#include "packagefiles/commands/item_commands.h"

#include "base/prompts.h"
#include "base/text.h"
#include "package/identification.h"
#include "package/image_score_component.h"
#include "package/performance_component.h"
#include "package/print_record.h"
#include "package/score_components.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/file_commands.h"
#include "packagefiles/header_xml.h"

#include <algorithm>

namespace partora {
namespace {

constexpr std::pair<ItemKind, const char*> kNewComponentCaptions[] = {
    {ItemKind::OtherScore, "New Score"}, {ItemKind::Audio, "New Audio"},       {ItemKind::Video, "New Video"},
    {ItemKind::Lyrics, "New Lyric"},     {ItemKind::Document, "New Document"}, {ItemKind::Image, "New Image"},
};

/// The prompts of "New..." belong to no window, so they stand in the middle of the screen.
std::optional<std::string> AskDescription(const std::string& caption)
{
    return Use<Prompts>().AskText("Insert Description:", caption, "", BoxOwner::None);
}

TDFTreeItemData* NewClassification(Package& package)
{
    const auto language = Use<Prompts>().AskText("Insert Language:", "New Classification", "", BoxOwner::None);
    if (!language)
        return nullptr;
    auto record = std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage(*language));
    record->AttachToPackage(package);
    return Use<ItemDialogs>().EditClassification(*record) ? &package.Add(std::move(record)) : nullptr;
}

TDFTreeItemData* NewPrintRecord(Package& package)
{
    auto record = std::make_unique<TDFPrintR>("Opening");
    record->AttachToPackage(package);
    // A drawn identifier is never given again, so the next save is a new version even when the user turns it down.
    record->SetComponentId(package.NewComponentId(IdKind::PrintRecord));
    package.GetIdentification()->SetModified();
    if (!Use<ItemDialogs>().EditNewPrint(*record))
        return nullptr;
    TDFPrintR& added = package.Add(std::move(record));
    Use<ItemDialogs>().EditPrintRecord(added);
    package.SetModified();
    return &added;
}

TDFTreeItemData* NewSlideShow(Package& package)
{
    const auto description = AskDescription("New Performance");
    if (!description)
        return nullptr;
    auto performance = std::make_unique<ExecKF>(*description);
    performance->secondText = *description + ".ett";
    performance->slideShow.emplace(package);
    performance->AttachToPackage(package);
    performance->SetComponentId(package.NewComponentId(performance->GetIdKind()));
    package.GetIdentification()->SetModified();
    if (!CanTakeFileName(package, performance->secondText))
        return nullptr;
    ExecKF& added = package.Add(std::move(performance));
    Use<ItemDialogs>().OpenSlideShowDialog(added);
    return &added;
}

TDFTreeItemData* NewComponent(Package& package, ItemKind kind, const std::string& caption)
{
    const auto description = AskDescription(caption);
    if (!description)
        return nullptr;
    auto component = MakeComponent(kind);
    component->SetName(*description);
    component->AttachToPackage(package);
    component->SetComponentId(package.NewComponentId(component->GetIdKind()));
    package.GetIdentification()->SetModified();
    // A file refused as another component's leaves the item without one: it is not added.
    const LinkedFileWatch watch(*component);
    if (Use<ItemDialogs>().EditComponent(*component) && !watch.LastChoiceRefused())
        return &package.Add(std::move(component));
    for (const std::string& file : component->GetFiles())
        package.ScheduleRemoval(file);
    return nullptr;
}

bool GoesWith(const TDFTreeItemData& other, const TDFTreeItemData& removed)
{
    if (const auto* performance = dynamic_cast<const ExecKF*>(&other);
        performance && removed.GetKind() == ItemKind::Audio) {
        const std::string& recording = static_cast<const ExtKF&>(removed).fileName;
        return !recording.empty() && performance->GetAudioFile() == recording;
    }
    if (other.GetKind() != removed.GetKind())
        return false;
    const auto* font = dynamic_cast<const SymKFExtra*>(&removed);
    return font && font->IsFontFile() && static_cast<const SymKFExtra&>(other).IsFontFile() &&
           BaseNameOf(other.secondText) == BaseNameOf(font->secondText);
}

/// What Delete takes from the folder with an item: its descriptor, and the content file of a component that has
/// one. A lyric's attached text, a document's companions and the pages of an image score stay; so does the file of
/// an extra that is neither rules nor font.
std::vector<std::string> GetFilesDeletedWith(const TDFTreeItemData& item)
{
    if (const auto* extra = dynamic_cast<const SymKFExtra*>(&item))
        return extra->subKind == ExtraKind::None ? std::vector<std::string>() : std::vector{extra->secondText};
    if (const auto* file = dynamic_cast<const ExtKF*>(&item); file && item.GetKind() != ItemKind::Performance)
        return {file->fileName, file->secondText};
    return item.IsComponent() ? std::vector{item.secondText} : std::vector<std::string>();
}

bool IsFixedRecord(const TDFTreeItemData& item)
{
    return item.GetKind() == ItemKind::Identification || item.GetKind() == ItemKind::Groups;
}

/// The score numbers its parts by their places, which a move in the tree alone would mix up; the main score of the
/// pictures of the pages stays first. The font and rule files beside the parts are numbered by nothing.
bool KeepsItsPlace(const TDFTreeItemData& item)
{
    return item.GetKind() == ItemKind::SymbolicScore ||
           (item.GetKind() == ItemKind::ImageScore && item.GetOwner().GetPartNumber(item) == 0);
}

}  // namespace

bool RequireWritable(const Package& package, const std::string& headerOnlyText)
{
    if (RequireOpenPackage(package) && !package.IsWritable())
        MessageBox(package.IsHeaderOnly() ? headerOnlyText : "A Protected TALVOObject cannot be modified");
    return package.IsWritable();
}

TDFTreeItemData* NewItem(Package& package, std::optional<ItemKind> category)
{
    if (!RequireWritable(package, "Clear Header, sorry I can't add objects"))
        return nullptr;
    if (category == ItemKind::Print)
        return NewPrintRecord(package);
    // Whatever comes of it, or not, the package counts as changed; only a print record turned down leaves it alone.
    package.SetModified();
    for (const auto& [kind, caption] : kNewComponentCaptions) {
        if (kind == category)
            return NewComponent(package, kind, caption);
    }
    switch (category.value_or(ItemKind::Identification)) {
    case ItemKind::Classification: return NewClassification(package);
    case ItemKind::Performance: return NewSlideShow(package);
    default: return nullptr;
    }
}

bool RemoveItem(TDFTreeItemData& item)
{
    Package& package = item.GetOwner();
    const ItemKind kind = item.GetKind();
    if (!RequireWritable(package, "Clear Header, sorry I can't delete the object") || IsFixedRecord(item) ||
        kind == ItemKind::SymbolicScore)
        return false;

    for (TDFTreeItemData* other : package.GetItems()) {
        if (other != &item && GoesWith(*other, item))
            package.Remove(*other, GetFilesDeletedWith(*other));
    }
    // A rule or font file only stands in for the installed one: the package's content stays the same version.
    const auto* extra = dynamic_cast<const SymKFExtra*>(&item);
    const bool newVersion = !extra || extra->subKind == ExtraKind::None;
    if (kind == ItemKind::ImageScore)
        RemoveImagePart(package, package.GetPartNumber(item));
    else
        package.Remove(item, GetFilesDeletedWith(item));
    if (newVersion)
        package.GetIdentification()->IncrementVersion();
    return true;
}

bool RemoveImagePart(Package& package, int n)
{
    ImgKF* part = n >= 0 ? package.GetImageScore(n) : nullptr;
    if (!part)
        return false;
    package.Remove(*part, GetFilesDeletedWith(*part));
    return true;
}

bool RemoveItems(const std::vector<Handle<TDFTreeItemData>>& items)
{
    bool removed = false;
    for (const Handle<TDFTreeItemData>& item : items) {
        if (item && !item->GetOwner().IsWritable())
            return RemoveItem(*item);
        removed = item && RemoveItem(*item);
    }
    return removed;
}

bool CanRename(const TDFTreeItemData& item)
{
    return !IsFixedRecord(item) && item.GetOwner().IsOpen() && !item.GetOwner().IsHeaderOnly();
}

bool RenameItem(TDFTreeItemData& item, const std::string& name)
{
    if (!CanRename(item) || name.empty())
        return false;
    item.SetName(name);
    // Closing would drop the new name unasked otherwise; a package that cannot be saved is not asked to be.
    if (item.GetOwner().IsWritable())
        item.GetOwner().SetModified();
    return true;
}

TDFTreeItemData* MoveItem(TDFTreeItemData& item, MoveDirection direction, bool showHidden)
{
    Package& package = item.GetOwner();
    std::vector<TDFTreeItemData*> siblings = package.GetItemsOfKind(item.GetKind());
    std::erase_if(siblings, [&](const auto* other) { return other != &item && !other->visible && !showHidden; });
    if (direction == MoveDirection::Up)
        std::ranges::reverse(siblings);
    const auto next = std::ranges::find(siblings, &item) + 1;
    return next != siblings.end() && ExchangeItems(item, **next) ? *next : nullptr;
}

bool ExchangeItems(TDFTreeItemData& item, TDFTreeItemData& other)
{
    Package& package = item.GetOwner();
    if (&item == &other || KeepsItsPlace(item) || KeepsItsPlace(other) || !RequireWritable(package))
        return false;
    package.Exchange(item, other);
    return true;
}

void ToggleAutoLoad(TDFTreeItemData& item)
{
    const bool marked = !item.autoload;
    for (TDFTreeItemData* other : item.GetOwner().GetItems())
        other->autoload = false;
    item.autoload = marked;
    item.GetOwner().SetModified();
}

bool HideShow(TDFTreeItemData& item)
{
    if (!RequireWritable(item.GetOwner()))
        return false;
    item.visible = !item.visible;
    item.GetOwner().SetModified();
    return true;
}

bool HideShowCategory(Package& package, ItemKind category, bool showHidden)
{
    std::vector<TDFTreeItemData*> items = package.GetItems();
    std::erase_if(items, [&](const TDFTreeItemData* item) { return item->GetCategory() != category; });
    const auto shown = std::ranges::count_if(items, &TDFTreeItemData::visible);
    const bool mixed = shown > 0 && shown < std::ssize(items);
    if (items.empty() || (showHidden && mixed) || !RequireWritable(package))
        return false;
    for (TDFTreeItemData* item : items)
        item->visible = showHidden && shown == 0;
    package.SetModified();
    return true;
}

}  // namespace partora
