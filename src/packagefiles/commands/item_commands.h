/// What the tree's commands do to the items of the package. Each refuses a package that could not be saved afterwards,
/// and marks the package modified when it changed something. The tree follows through `PackageObserver`.
#pragma once

#include "package/package.h"

#include <optional>

namespace partora {

class TDFPrintR;

/// The dialogs that the making of an item leads through. Each answers whether the user confirmed it.
class ItemDialogs {
public:
    virtual ~ItemDialogs() = default;

    virtual bool EditClassification(TDFClassificationR&) { return false; }
    virtual bool EditNewPrint(TDFPrintR&) { return false; }
    virtual bool EditPrintRecord(TDFPrintR&) { return false; }
    /// The information dialog, whose "Close" confirms. Its "Browse" is `BrowseComponentFile`.
    virtual bool EditComponent(TDFRefModel&) { return false; }
    /// Modeless.
    virtual void OpenSlideShowDialog(ExecKF&) {}
};

/// False, and the user is told, unless the package is writable. `headerOnlyText` is for a header-only one.
bool RequireWritable(const Package& package,
                     const std::string& headerOnlyText = "A Protected TALVOObject cannot be modified");

/// "New..." on a category, or on the package's root (no category), which makes nothing. Null when nothing was added;
/// the package counts as changed all the same, unless the user turned a new print record down.
TDFTreeItemData* NewItem(Package& package, std::optional<ItemKind> category);

/// Takes with it what depends on it: a recording's performances, a font's set. The parts of an image score stay when
/// its main score goes. Only the item's descriptor and own content file are deleted at the next save. Refuses
/// symbolic scores and the identification and group records.
bool RemoveItem(TDFTreeItemData& item);
/// Takes image part `n` (from 1) of the package's image score, or with 0 its main score, with its descriptor; the
/// scores open on it are left without pages. The other parts stay, with their pages. False, and nothing changes, when
/// there is no such part.
bool RemoveImagePart(Package& package, int n);
/// Skips the items that went with an earlier one. Answers as the last item did.
bool RemoveItems(const std::vector<Handle<TDFTreeItemData>>& items);

/// The records that are their categories keep their names, and so does every item of a header-only package.
bool CanRename(const TDFTreeItemData& item);
/// Refuses an empty name. A package that cannot be saved takes the name while it is open, without counting it as a
/// change.
bool RenameItem(TDFTreeItemData& item, const std::string& name);

enum class MoveDirection { Up, Down };
/// Exchanges it with the nearest item of its kind that the tree shows, and answers that item, or none when it stays.
/// Main scores and symbolic parts stay.
TDFTreeItemData* MoveItem(TDFTreeItemData& item, MoveDirection direction, bool showHidden);
/// The two items change places in the package. False, and nothing changes, when either of them keeps its place:
/// the score numbers its main score and parts by theirs.
bool ExchangeItems(TDFTreeItemData& item, TDFTreeItemData& other);

/// At most one item has the mark.
void ToggleAutoLoad(TDFTreeItemData& item);
bool HideShow(TDFTreeItemData& item);
/// Hides all its items. While hidden items are shown it turns them over instead, unless they differ.
bool HideShowCategory(Package& package, ItemKind category, bool showHidden);

}  // namespace partora
