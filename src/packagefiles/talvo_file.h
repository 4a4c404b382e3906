/// The open package, and its comings and goings on the disk. An operation that fails tells the user why and leaves
/// the open package as it was; on the disk a package is at every moment wholly the old one or wholly the new one.
#pragma once

#include "packagefiles/header_xml.h"

#include <map>

namespace partora {

class FolderUpdate;

/// Whether a folder's header-only file (".hkf") goes before its full header. Either serves when the other is missing.
enum class PreferHeaderOnly { No, Yes };
/// Whether a save that succeeds says so.
enum class Report { No, Yes };

/// The tree that shows the package, as the package's own score-image import sees it. Positions count a category's
/// nodes from 0.
class PackageTree {
public:
    /// A node for the item among its category's nodes; a position past the last one appends it.
    virtual void InsertItemAt(int position, TDFTreeItemData& item) = 0;
    /// The node at that position among the Symbolic nodes, when there is one.
    virtual void DeleteSymbolicItem(int position) = 0;

protected:
    ~PackageTree() = default;
};

class TalvoFile : public Package {
public:
    /// Takes a package's folder, the header in it, or a web address. Only when there is no package at all is the user
    /// told nothing. Quiet, a package that cannot be loaded is not said why: the caller tells that it failed.
    bool Load(const Path& location, PreferHeaderOnly preference = PreferHeaderOnly::No, Quiet quiet = Quiet::No);
    /// A package with a main score and one part, in the storage directory. One of that name that lies there is
    /// replaced by the first save.
    bool CreateNew(const std::string& name);
    void Close();

    /// Writes the scores, lyrics, descriptors and header, and deletes the files of removed components.
    bool Save(Report report);
    /// These three write a copy, which becomes the open package. Without a folder it goes into the storage directory,
    /// and the user is asked before another package there is replaced.
    bool SaveAs(const std::string& name, const Path& folder = {});
    bool Pack(const std::string& name, const Path& folder = {});
    bool Unpack(const std::string& name, const Path& folder = {});
    /// Writes a copy; the open package stays where it is.
    bool CopyTo(const Path& folder);

    bool LoadComponentIfNeeded(TDFRefModel& component) override;
    /// Reads the component's descriptor file, or for a score the score, pending or not. Quiet, a descriptor that
    /// cannot be read is not said so.
    bool LoadComponentDescription(TDFRefModel& component, Quiet quiet = Quiet::No);
    /// Opens the item that is marked for it. False when none is.
    bool AutoLoad();

    /// Where a package of that name lies in the storage directory.
    static Path FolderFor(const std::string& name);

    /// The tree that the package was last shown in; null before. The tree outlives the package.
    PackageTree* GetTree() const { return m_tree; }
    void SetTree(PackageTree& tree) { m_tree = &tree; }

private:
    /// The files that are written from memory, by name.
    using Texts = std::map<std::string, std::string>;
    /// Every file of a package, by name, with the component that it belongs to.
    using FileList = std::map<std::string, const TDFRefModel*>;

    void Fetch(std::string_view name) const override;
    bool PrepareFolder(std::string_view name) override;

    std::optional<std::string> FindHeader(const Path& location, PreferHeaderOnly preference);
    /// Which file the header is and when it was written: while a save is being put in place, its header.
    static std::optional<std::string> IdentifyHeader(const Path& folder, const std::string& headerName);
    void WaitWhileSavedElsewhere() const;
    bool OpenFinishedCopy();
    bool ReadPackage(const std::string& headerName);
    bool CheckPacks() const;
    bool ReadComponent(TDFRefModel& component, Quiet quiet);
    bool ReadScore();
    bool Refuse(const std::string& file, const std::string& fault) const;
    void Adopt(TalvoFile& other);

    bool BecomeCopy(const std::string& name, const Path& folder, PackageCondition form, bool newIdentity);
    /// Keeps the folder's lock when asked to, for a copy that becomes the open package.
    bool WritePackage(const std::string& name, const Path& folder, PackageCondition form,
                      std::shared_ptr<FolderLock>* lock = nullptr);
    enum class Outcome { Written, Failed, Declined };
    Outcome WriteFiles(const std::string& name, const Path& folder, PackageCondition form, std::string& fault,
                       std::shared_ptr<FolderLock>* lock);
    bool MayGoUnguarded(const Path& folder, const std::string& why) const;
    bool MayReplaceOtherSave(const Texts& texts) const;
    bool MayReplaceOtherWrites(const Texts& texts) const;
    bool CompleteIdentifiers(std::string& fault);
    void MatchPartItemsToScore();
    std::optional<Texts> RenderTexts() const;
    bool RenderText(const TDFRefModel& component, Texts& texts) const;
    /// After a write that the package now is: the words that its score sings are stored.
    void NoteLyricsStored();
    FileList ListComponentFiles() const;
    std::vector<std::string> ListLooseFiles(const FileList& files) const;
    std::vector<std::string> ListDueRemovals() const;
    bool StagePlainFiles(FolderUpdate& update, const FileList& files, const Texts& texts) const;
    bool StagePacks(FolderUpdate& update, const FileList& files, const Texts& texts) const;
    bool MayBeMissing(const TDFRefModel& component, const std::string& file) const;
    bool IsGone(const TDFRefModel& component, const std::string& file) const;

    PackageTree* m_tree = nullptr;
    /// Of a package being loaded quietly, whose refusals show nothing.
    Quiet m_refusals = Quiet::No;
    bool m_writing = false;                ///< Progress and message boxes let the autosave timer through.
    std::optional<std::string> m_written;  ///< The header that the last write put in place.
    /// The components that the last write left out, since a file of theirs is gone, with that file.
    std::vector<std::pair<TDFRefModel*, std::string>> m_gone;
};

/// Empties the program's temporary folder at every tenth start; while another program of the user runs, which keeps
/// its files there, the next start that finds none does it.
void CleanTempDir();

}  // namespace partora
