/// A package in memory: its items in order, its score, and the road to its files wherever they lie. `TalvoFile` adds
/// loading and saving.
#pragma once

#include "base/xml/unread_xml.h"
#include "package/component_groups.h"
#include "package/entry_stream.h"
#include "package/package_score.h"

#include <map>
#include <set>

namespace partora {

class ExecKF;
class ImgKF;
class SymKFMainScore;

/// The tree, and whatever else shows the open package. After a load or a close it is the caller who refills it.
class PackageObserver {
public:
    virtual ~PackageObserver() = default;

    virtual void OnItemAdded(TDFTreeItemData&) {}
    /// The item is still whole: windows and threads that use it must be closed now.
    virtual void OnItemRemoving(TDFTreeItemData&) {}
    virtual void OnItemsReordered() {}
    virtual void SetItemBold(TDFTreeItemData&, bool /*bold*/) {}
    /// Its items and its score are about to go. Not called for a load that fails.
    virtual void OnPackageClosing() {}
};

enum class NameMatch { Exact, AnyCase };

/// What the views of a package's image scores share. The media make it when a view first needs it.
class PackageImageScore {
public:
    virtual ~PackageImageScore() = default;
};

class Package {
public:
    Package() = default;
    virtual ~Package() = default;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool IsOpen() const { return !m_state.name.empty(); }
    const std::string& GetName() const { return m_state.name; }
    /// The header's name; empty when no package is open.
    std::string GetFileName() const { return IsOpen() ? m_state.name + ".tdf" : ""; }
    const Path& GetFolder() const { return m_state.folder; }
    /// Where `ProvideFile` puts files: the package's folder or, when it is packed, a folder of its own in the program's
    /// temporary folder, made on first use and removed when the package closes, so that no other package, in this
    /// program or another, extracts over its files.
    Path GetWorkDir() const;

    bool IsHeaderOnly() const { return m_state.headerOnly; }
    bool IsPacked() const { return m_state.packed; }
    bool IsRemote() const { return !m_state.baseAddress.empty(); }
    const std::string& GetBaseAddress() const { return m_state.baseAddress; }
    /// Whether changes to it can be saved in place.
    bool IsWritable() const
    {
        return IsOpen() && !IsHeaderOnly() && !IsPacked() && !IsRemote() && m_state.readOnly.empty();
    }

    /// Whoever changes the score, or a field of an item, says so. Adding, removing and moving items does it itself.
    void SetModified() { m_state.modified = true; }
    bool IsModified() const { return m_state.modified; }

    /// The items of one class, in package order.
    template <class Item = TDFTreeItemData>
    std::vector<Item*> GetItems() const;
    std::vector<TDFTreeItemData*> GetItemsOfKind(ItemKind kind) const;

    /// Both records are null only while no package is open.
    TDFIdentificationR* GetIdentification() const;
    GroupRecord* GetGroupRecord() const;
    ObjectId GetObjectId() const;
    /// The record in that language, else the English one, else the last.
    TDFClassificationR* FindClassification(std::string_view language) const;
    TDFRefModel* FindComponentById(const ComponentId& id) const;
    ExtKF* FindComponentByFile(ItemKind kind, std::string_view file, NameMatch match = NameMatch::Exact) const;

    /// Part 0 is the main score. Hidden items count too.
    SymKFMainScore* GetSymbolicScore(int part) const;
    ImgKF* GetImageScore(int part) const;
    /// Of a symbolic or an image score.
    int GetPartNumber(const TDFTreeItemData& score) const;
    /// Null when it is not loaded.
    PackageScore* GetScore() const { return m_state.score.get(); }

    /// Puts the item before `successor`, or last. A component gets an identifier and a descriptor name of its own
    /// unless it has them, and is filed in its group.
    template <class Item>
    Item& Add(std::unique_ptr<Item> item, const TDFTreeItemData* successor = nullptr);
    /// Destroys the item. Its files go at the next save.
    void Remove(TDFTreeItemData& item);
    /// The same, with only the named files going.
    void Remove(TDFTreeItemData& item, const std::vector<std::string>& files);
    void Exchange(const TDFTreeItemData& a, const TDFTreeItemData& b);
    /// Draws an identifier that no component of the package has, and saves the counters. An invalid one when none
    /// can be drawn: the user has been told, and a save draws again.
    ComponentId NewComponentId(IdKind kind) const;
    /// Changes the component's descriptor name as far as needed to make it a plain name that no other one uses.
    void NameDescriptor(TDFRefModel& component) const;
    /// Also tells the groups and the slide shows.
    void ChangeComponentId(TDFRefModel& component, const ComponentId& id);
    /// What a component that had `old` since the package was opened is called now; null when none had it.
    const ComponentId* FindRenamed(const ComponentId& old) const;

    /// These keep the items in step with the score's parts, which count from 1.
    void InsertPartItem(int part, const std::string& name);
    void RemovePartItem(int part);
    /// The part ends up directly after the one that is number `to` now.
    void MovePartItem(int from, int to);
    LyrKF& NewLyricComponent(const std::string& file, int part, const std::string& language, const std::string& title);
    /// Stores the SYNC file of a timed score, and adds its performance unless there is one for that file. Null, and
    /// the user is told, when it cannot be stored.
    ExecKF* StorePerformance(const std::string& file, std::string_view text);

    /// A file of the component, from the folder or else from the packs. Null when it is nowhere.
    std::unique_ptr<TDFDecryptStream> OpenFile(const TDFRefModel& component, std::string_view name) const;
    std::unique_ptr<TDFDecryptStream> OpenEntryStream(std::string_view pack, std::string_view entry) const;
    std::optional<std::string> ReadComponentFile(const TDFRefModel& component, std::string_view name) const;
    /// That file as a path below `GetWorkDir`, extracted if need be. Unpacked, the path in the folder, also when the
    /// file is not there; packed, empty when it cannot be had.
    Path ProvideFile(const TDFRefModel& component, std::string_view name) const;
    /// A file of the component from the folder or else from that pack: a performance's recording may also lie in
    /// the pack of any recording. Null when it is in neither.
    std::unique_ptr<TDFDecryptStream> OpenFileIn(const TDFRefModel& component, std::string_view name,
                                                 std::string_view pack) const;
    /// Writes the stream to `copy`, a path below `GetWorkDir` for the file `name`. Empty, and the user told why, when
    /// it cannot be written.
    Path ExtractFile(TDFDecryptStream& stream, std::string_view name, const Path& copy) const;
    /// The group whose pack the component's files are extracted from: a group whose pack is no ".tmo" file hands
    /// over to the group of the identifier without publisher. Null when there is none.
    const ComponentGroup* FindExtractionGroup(const TDFRefModel& component) const;
    /// Whether the file is there. Finding it only in a pack shows that the package is packed.
    bool LocateFile(const TDFRefModel& component, std::string_view name);
    /// The names of all files in the folder, or in the component's pack when the package is packed.
    std::vector<std::string> ListFiles(const TDFRefModel& component) const;
    /// A font or rule file: the package's own, or else that of the font directory.
    std::optional<std::string> ReadFontFile(const std::string& name) const;
    /// The package's own copy of a font or rule file, never the font directory's: packed, the entry of its symbolic
    /// pack; else the file in its folder. Nothing when it has none.
    std::optional<std::string> ReadOwnFontFile(const std::string& name) const;
    /// Has the package's own "Ruska.txt" read, unpacked from `folder`, packed from the symbolic pack; without one,
    /// the font directory's, unless those rules are in force already. False when no rules could be read and those
    /// of the font directory are not in force.
    bool LoadFormattingRules(const Path& folder) const;
    /// Where a font or rule file can be read: a packed package's own is extracted from its symbolic pack into a
    /// temporary file, for the caller to delete; an unpacked one's lies in its folder; else that of the font
    /// directory. An empty path when it is nowhere.
    struct FontFile {
        Path path;
        bool temporary = false;
    };
    FontFile ExtractFontFile(const std::string& name) const;
    /// Replaces a file in the folder at once, making its subfolder. False when the package is not writable.
    [[nodiscard]] bool WriteComponentFile(std::string_view name, std::string_view bytes);
    [[nodiscard]] bool ImportFile(const Path& source, std::string_view name);

    /// The component, other than `except`, whose descriptor or main file has that name, in any case.
    TDFRefModel* FindUserOfFile(std::string_view name, const TDFRefModel* except = nullptr) const;
    /// The names of the header and the packs, which no component may take.
    static bool IsReservedName(std::string_view name);
    /// Has the file deleted at the next save, unless a component uses it again by then. False when it is not there.
    bool ScheduleRemoval(const std::string& name);

    /// Reads the component's descriptor if that is still pending. False, and the user is told, when it cannot be read.
    virtual bool LoadComponentIfNeeded(TDFRefModel&) { return true; }

    /// What a view of image score `part` (0 the main one) is opened on, as `Master` makes it: the package makes its
    /// `Master` the first time and keeps it, and then asks it for that part's objects.
    template <class Master>
    auto MakeImageScore(int part)
    {
        if (!dynamic_cast<Master*>(m_imageScore.get()))
            m_imageScore = std::make_unique<Master>(*this);
        return static_cast<Master&>(*m_imageScore).MakeView(part);
    }

protected:
    /// All that a load replaces. The score goes first, since its parts refer to the lyric items.
    struct State {
        std::string name;
        Path folder;
        std::string baseAddress;
        /// Where a remote package's files are downloaded, or where the finished copy of one lies whose last save
        /// could not be put in place.
        std::shared_ptr<TemporaryFolder> downloads;
        /// Why the package cannot be saved where it lies, though it is neither packed nor remote; empty when it can.
        std::string readOnly;
        /// Held while the package is open, so that no other program saves it meanwhile. Null when another one had
        /// it first.
        std::shared_ptr<FolderLock> lock;
        /// The header as this program last read or wrote it, so that a save of another program is noticed.
        std::optional<std::string> headerSeen;
        /// The same of each file of the folder, by name: another program may write one without a save. A file not
        /// named was not there, or could not be seen.
        std::map<std::string, std::string> filesSeen;
        bool headerOnly = false;
        bool packed = false;
        bool modified = false;
        std::set<std::string> removals;
        std::vector<std::pair<ComponentId, ComponentId>> renamed;  ///< an old identifier and the present one
        std::vector<std::unique_ptr<TDFTreeItemData>> items;
        /// What the header's root holds beside what this version knows, as it was read: a save writes it back, so
        /// that opening and saving a package never drops a part of it.
        UnreadXml unknownInHeader;
        std::unique_ptr<PackageScore> score;
        /// Where a packed package's files are extracted, once one has been.
        mutable std::shared_ptr<TemporaryFolder> extraction;
    };

    /// Brings a file of a remote package into the folder, unless it is there.
    virtual void Fetch(std::string_view /*name*/) const {}
    /// Called before the file `name` of the folder is written outside a save.
    virtual bool PrepareFolder(std::string_view name) = 0;
    /// Remembers the file of the folder as it is now, or that it is not there.
    void NoteFileSeen(const std::string& name);
    /// The same for every file of the folder, when it is opened or has become this package's folder.
    void NoteFolderSeen();
    /// Whether the file is no longer as this program last read or wrote it, so that another program wrote it. A file
    /// that it never saw is not known to be another's.
    bool IsChangedSinceSeen(const std::string& name) const;
    /// The pack that holds the component's files. What belongs to no group lies with the symbolic score.
    std::string GetPackName(const TDFRefModel& component) const;
    /// The pack of that group for `ProvideFile`; without one, the symbolic score's.
    std::string GetExtractionPackName(const TDFRefModel& component) const;
    std::optional<Path> FindInFolder(std::string_view name) const;

    State m_state;

private:
    void Insert(std::unique_ptr<TDFTreeItemData> item, const TDFTreeItemData* successor);
    std::vector<std::unique_ptr<TDFTreeItemData>>::iterator PositionOf(const TDFTreeItemData* item);
    std::vector<TDFTreeItemData*> GetScores(ItemKind kind) const;
    std::optional<Path> PlaceInFolder(std::string_view name);

    /// Goes before the items that it refers to.
    std::unique_ptr<PackageImageScore> m_imageScore;
};

template <class Item>
std::vector<Item*> Package::GetItems() const
{
    std::vector<Item*> found;
    for (const auto& item : m_state.items) {
        if (auto* typed = dynamic_cast<Item*>(item.get()))
            found.push_back(typed);
    }
    return found;
}

template <class Item>
Item& Package::Add(std::unique_ptr<Item> item, const TDFTreeItemData* successor)
{
    Item& added = *item;
    Insert(std::move(item), successor);
    return added;
}

/// Where a save keeps its files within the package's folder, before and after the moment at which it takes effect.
constexpr std::string_view kStagingFolder = ".saving";
constexpr std::string_view kCommittedFolder = ".saved";
/// The files of a save that has taken effect and are not in their places yet.
constexpr std::string_view kCommittedFilesFolder = ".saved/files";

/// Creates the folder and those above it; true when it exists afterwards. A drive ("C:") is taken as there.
bool EnsurePath(const Path& folder);

/// The names of the regular files at and below a folder, relative to it and sorted. What a save leaves behind when it
/// is cut short is not listed.
std::vector<std::string> ListFolder(const Path& folder);

}  // namespace partora
