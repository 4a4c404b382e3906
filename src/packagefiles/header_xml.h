/// A package's header: its records, and a line on each component. See docs/package-format.md.
#pragma once

#include "package/package.h"
#include "packagefiles/descriptor_xml.h"

namespace partora {

enum class PackageCondition { Full, Packed, Header };

struct PackageHeader {
    PackageCondition condition = PackageCondition::Full;
    /// They have no owner yet. There is one identification and one group record, and every file name is safe.
    std::vector<std::unique_ptr<TDFTreeItemData>> items;
    /// What the root holds beside its condition and the items that this version knows, in its order.
    UnreadXml unknown;
};

/// What was read beside the condition and the items goes after them.
std::string WriteHeader(const Package& package, PackageCondition condition, const UnreadXml& unknown = {});
Fault ReadHeader(std::string_view file, PackageHeader& header);

/// Whether a package with this header needs a file of its folder: a packed one its packs, any other the files that its
/// components name, with the pages of its image scores and what its web pages show. An unreadable header needs
/// everything.
std::function<bool(std::string_view)> FilesNeededBy(std::string_view header);

/// An empty component. A symbolic score is a part.
std::unique_ptr<TDFRefModel> MakeComponent(ItemKind kind);

}  // namespace partora
