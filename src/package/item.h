/// What a package is a list of: records, which describe it, and components, which have files.
#pragma once

#include "base/handle.h"
#include "base/identifiers.h"
#include "base/xml/unread_xml.h"

#include <string>
#include <utility>

namespace partora {

class Package;

/// Also the number of the tree's category, except for `Extra`, which is shown with the symbolic scores.
enum class ItemKind {
    Identification = 0,
    Classification = 1,
    Groups = 2,
    Print = 3,
    SymbolicScore = 4,
    ImageScore = 5,
    OtherScore = 6,
    Audio = 7,
    Video = 8,
    Lyrics = 9,
    Performance = 10,
    Document = 11,
    Image = 12,
    Extra = 13,
};
constexpr int kCategoryCount = 13;

class TDFTreeItemData : public Watchable {
public:
    std::string secondText;  ///< A component's descriptor file in the package.
    bool visible = true;
    bool autoload = false;
    bool available = true;  ///< The answer of the last `CheckAvailability`.
    /// What its element in the file that it was read from held beside what this version reads, written back after
    /// its own fields. A component's element is its line in the header; a record's is also one within a descriptor.
    UnreadXml unread;

    virtual ~TDFTreeItemData() = default;

    /// What the tree shows, and the header stores as the item's description.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string GetSecondText() const { return secondText; }

    ItemKind GetKind() const { return m_kind; }
    ItemKind GetCategory() const { return m_kind == ItemKind::Extra ? ItemKind::SymbolicScore : m_kind; }
    bool IsComponent() const { return m_kind >= ItemKind::SymbolicScore; }

    /// Only an item that has been attached to a package has one.
    Package& GetOwner() const { return *m_owner; }
    virtual void AttachToPackage(Package& package) { m_owner = &package; }

    virtual bool CheckAvailability() { return available; }
    /// Puts its files where the package's working folder has them. A record has none; false when one cannot be had.
    virtual bool UnpackItem() { return true; }
    /// Shows or plays it. False when nothing could be opened.
    virtual bool Open() { return true; }
    /// Hands it to another program.
    virtual bool Edit() { return true; }
    /// Tells it that a component has a new identifier.
    virtual void UpdateLink(const ComponentId& /*oldId*/, const ComponentId& /*newId*/) {}

protected:
    explicit TDFTreeItemData(ItemKind kind, std::string itemName = {}) : m_name(std::move(itemName)), m_kind(kind) {}
    TDFTreeItemData(const TDFTreeItemData&) = default;
    TDFTreeItemData& operator=(const TDFTreeItemData&) = default;

private:
    std::string m_name;
    ItemKind m_kind;
    Package* m_owner = nullptr;
};

}  // namespace partora
