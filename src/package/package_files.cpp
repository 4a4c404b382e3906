// How a package reaches its files: in its folder, in its packs, or on its server.
#include "base/directories.h"
#include "base/prompts.h"
#include "base/service.h"
#include "base/text.h"
#include "package/pack_file.h"
#include "package/package.h"
#include "package/score_components.h"

#include <algorithm>

namespace partora {
namespace {

namespace fs = std::filesystem;

// Matches a single path segment and not a whole path; callers pass a file name or the first
// segment.
bool IsScratchName(std::string_view name)
{
    return name == kStagingFolder || name == kCommittedFolder || name.starts_with(".writing-");
}

}  // namespace

Path Package::GetWorkDir() const
{
    if (!IsPacked())
        return GetFolder();
    // Made on first use, and again if the folder has vanished meanwhile. `extraction` is mutable
    // so that const readers can do this.
    if (!m_state.extraction || !DirExists(m_state.extraction->GetPath())) {
        try {
            m_state.extraction = std::make_shared<TemporaryFolder>(GetOwnTempDir());
        } catch (const fs::filesystem_error&) {
            // Nothing is kept after a failure, so the next call tries again; until then the
            // program's own temporary folder serves.
            m_state.extraction.reset();
            return GetOwnTempDir();
        }
    }
    return m_state.extraction->GetPath();
}

std::string Package::GetPackName(const TDFRefModel& component) const
{
    const ComponentGroup* group = GetGroupRecord()->FindComponentGroup(component.GetComponentId());
    return group ? group->packName : kSymbolicPack;
}

// Looks at the disk alone, so callers `Fetch` first where the package may be remote. A name that
// `SafeJoin` refuses counts as not found.
std::optional<Path> Package::FindInFolder(std::string_view name) const
{
    if (!IsOpen())
        return std::nullopt;
    // While another program puts its save in place, the files that it has not moved yet are read where they wait:
    // what is read is then that save whole, and never part of it with the rest of the save before.
    const auto waiting = SafeJoin(GetFolder() / kCommittedFilesFolder, name);
    if (waiting && FileExists(*waiting))
        return waiting;
    const auto path = SafeJoin(GetFolder(), name);
    return path && FileExists(*path) ? path : std::nullopt;
}

// Null covers a missing pack, an unreadable one and one without the entry alike. The stream is
// opened on the entry's slice of the pack, not on an extracted copy.
std::unique_ptr<TDFDecryptStream> Package::OpenEntryStream(std::string_view pack, std::string_view entry) const
{
    Fetch(pack);
    const auto path = FindInFolder(pack);
    const auto found = path ? FindPackEntry(*path, entry) : std::nullopt;
    return found ? TDFDecryptStream::Open(*path, found->data) : nullptr;
}

const ComponentGroup* Package::FindExtractionGroup(const TDFRefModel& component) const
{
    // A group whose pack is no ".tmo" file was written for the identifier without its publisher.
    const GroupRecord& groups = *GetGroupRecord();
    const ComponentGroup* group = groups.FindComponentGroup(component.GetComponentId());
    // The second lookup replaces the first result even when it finds nothing; the symbolic pack
    // then serves in `GetExtractionPackName`.
    if (group && !group->packName.ends_with("tmo")) {
        ComponentId anonymous = component.GetComponentId();
        anonymous.publisher = ComponentId().publisher;
        group = groups.FindComponentGroup(anonymous);
    }
    return group;
}

std::string Package::GetExtractionPackName(const TDFRefModel& component) const
{
    const ComponentGroup* group = FindExtractionGroup(component);
    return group ? group->packName : kSymbolicPack;
}

// Takes the pack of the component's own group, where `ProvideFile` goes by `FindExtractionGroup`;
// the two can differ.
std::unique_ptr<TDFDecryptStream> Package::OpenFile(const TDFRefModel& component, std::string_view name) const
{
    return OpenFileIn(component, name, GetPackName(component));
}

std::unique_ptr<TDFDecryptStream> Package::OpenFileIn(const TDFRefModel& component, std::string_view name,
                                                      std::string_view pack) const
{
    // Packed, there is no single file to fetch; `OpenEntryStream` fetches the pack instead.
    if (!IsPacked())
        Fetch(name);
    // A file in the folder goes before the pack, also in a packed package. Once it is found, the
    // packs are not tried, even if it cannot be opened.
    if (const auto path = FindInFolder(name))
        return TDFDecryptStream::Open(*path);
    if (auto entry = OpenEntryStream(pack, name))
        return entry;
    if (component.GetKind() != ItemKind::Performance)
        return nullptr;

    // A performance's recording, and with it its group, may only be known from the SYNC file itself.
    const ComponentGroup* group = GetGroupRecord()->FindGroupHoldingFile(GroupType::Audio, name);
    return group ? OpenEntryStream(group->packName, name) : nullptr;
}

// Nothing is returned both for a file that is nowhere and for one that fails while being read.
std::optional<std::string> Package::ReadComponentFile(const TDFRefModel& component, std::string_view name) const
{
    const auto stream = OpenFile(component, name);
    return stream ? stream->ReadAll() : std::nullopt;
}

Path Package::ProvideFile(const TDFRefModel& component, std::string_view name) const
{
    // Unpacked, a file is named in the folder also when it is not there, so that whoever opens it can say which.
    if (!IsPacked()) {
        Fetch(name);
        return SafeJoin(GetFolder(), name).value_or(Path());
    }
    // Extracts anew on each call and does not look for an earlier copy. A packed package's file
    // that lies in the folder is copied to the working folder too.
    const auto stream = OpenFileIn(component, name, GetExtractionPackName(component));
    const auto copy = SafeJoin(GetWorkDir(), name);
    return stream && copy ? ExtractFile(*stream, name, *copy) : Path();
}

Path Package::ExtractFile(TDFDecryptStream& stream, std::string_view name, const Path& copy) const
{
    if (!EnsurePath(copy.parent_path()))
        return {};
    // The copy takes effect only with `Commit`, so a stream that breaks off leaves no partial file
    // under the name.
    SafeFileWriter writer(copy);
    if (CopyStream(stream, writer, "Component extraction", std::string(name)) && writer.Commit())
        return copy;
    // The writer's reason goes before the stream's; the general wording is for when neither gives
    // one.
    const std::string fault = writer.GetFault().empty() ? stream.GetFault() : writer.GetFault();
    MessageBox("Cannot extract " + std::string(name) + ":\n" + (fault.empty() ? "it cannot be written" : fault),
               "Error!", Icon::Warning);
    return {};
}

bool Package::LocateFile(const TDFRefModel& component, std::string_view name)
{
    // A remote package's file is taken as there without a look, so this never downloads.
    if (IsRemote() || FindInFolder(name))
        return true;
    // The folder was searched just above without success, so a stream here can only come from a
    // pack.
    const bool inPack = OpenFile(component, name) != nullptr;
    // Once set, the flag stays set: a later file that is in no pack does not make the package
    // unpacked again.
    m_state.packed = m_state.packed || inPack;
    return inPack;
}

// Unpacked, the component plays no part and the whole folder is listed. A pack that is missing or
// cannot be read gives an empty list.
std::vector<std::string> Package::ListFiles(const TDFRefModel& component) const
{
    if (!IsPacked())
        return ListFolder(GetFolder());
    Fetch(GetPackName(component));
    const auto pack = FindInFolder(GetPackName(component));
    std::vector<std::string> names;
    if (const auto entries = pack ? ReadPackDirectory(*pack) : std::nullopt)
        std::ranges::transform(*entries, std::back_inserter(names), &PackEntry::name);
    return names;
}

std::optional<std::string> Package::ReadFontFile(const std::string& name) const
{
    // Falls through to the font directory when the package has no copy of its own and also when
    // that copy could not be read.
    if (auto own = ReadOwnFontFile(name))
        return own;
    const auto fonts = GetConfiguredDir(kFontDirVariable);
    const auto installed = fonts && IsPlainName(name) ? SafeJoin(*fonts, name) : std::nullopt;
    return installed ? ReadFile(*installed) : std::nullopt;
}

std::optional<std::string> Package::ReadOwnFontFile(const std::string& name) const
{
    if (!IsPlainName(name))
        return std::nullopt;
    // A file that is there but cannot be read is named, rather than silently replaced by the installed one.
    const auto read = [&](std::unique_ptr<TDFDecryptStream> stream) {
        auto text = stream->ReadAll();
        if (!text)
            MessageBox("Cannot load " + name + ":\n" + stream->GetFault(), "Error!", Icon::Warning);
        return text;
    };
    if (IsPacked()) {
        auto entry = OpenEntryStream(kSymbolicPack, name);
        return entry ? read(std::move(entry)) : std::nullopt;
    }
    // A copy that belongs to an item is opened through the item, so that its pack is searched as
    // well as the folder.
    const auto extras = GetItems<SymKFExtra>();
    const auto extra = std::ranges::find_if(extras, [&](auto* item) { return EqualsNoCase(item->secondText, name); });
    if (auto own = extra != extras.end() ? OpenFile(**extra, name) : nullptr)
        return read(std::move(own));
    // A removed file stays on disk until the next save. It must count as gone already, or its
    // rules or font would still be used after the removal. Case is ignored, as the two spellings
    // may differ.
    const bool leaving = std::ranges::any_of(m_state.removals, [&](auto& file) { return EqualsNoCase(file, name); });
    const auto unlisted = FindInFolder(name);
    return unlisted && !leaving ? ReadFile(*unlisted) : std::nullopt;
}

bool Package::LoadFormattingRules(const Path& folder) const
{
    // Packed, the rules are read from the symbolic pack, where they are named in lower case; messages name them as
    // a copy in the working folder.
    constexpr const char* kRuleFile = "Ruska.txt";
    const Path file = IsPacked() ? GetWorkDir() / ToLower(kRuleFile) : folder / kRuleFile;
    std::optional<std::string> own;
    // Packed, `folder` is ignored. The package's own folder goes through `ReadOwnFontFile`, which
    // heeds pending removals; another folder is read directly. `LoadRules` is called in each case,
    // also when nothing was found.
    if (IsPacked() || folder == GetFolder())
        own = ReadOwnFontFile(kRuleFile);
    else if (const auto found = SafeJoinPlain(folder, kRuleFile); found && FileExists(*found))
        own = ReadFile(*found);
    return Use<ScoreStore>().LoadRules(*this, own, PathToText(file));
}

Package::FontFile Package::ExtractFontFile(const std::string& name) const
{
    if (!IsPlainName(name))
        return {};
    if (IsOpen() && IsPacked()) {
        const auto copy = SafeJoinPlain(GetWorkDir(), name);
        if (auto entry = OpenEntryStream(kSymbolicPack, name); entry && copy) {
            // Stays quiet on failure, because the search then goes on in the font directory. The
            // `true` hands the copy to the caller for deletion.
            if (ExtractStreamToFile(*entry, *copy, "Component extraction", Quiet::Yes))
                return {*copy, true};
        }
    } else if (const auto own = SafeJoinPlain(GetFolder(), name); !GetFolder().empty() && own && FileExists(*own)) {
        return {*own, false};
    }
    const auto fonts = GetConfiguredDir(kFontDirVariable);
    const auto installed = fonts ? SafeJoinPlain(*fonts, name) : std::nullopt;
    if (installed && FileExists(*installed))
        return {*installed, false};
    return {};
}

std::optional<Path> Package::PlaceInFolder(std::string_view name)
{
    // `PrepareFolder` comes last, so that the folder is not prepared for a write that is refused
    // anyway.
    if (!IsWritable() || IsReservedName(name) || !PrepareFolder(name))
        return std::nullopt;
    const auto path = SafeJoin(GetFolder(), name);
    return path && EnsurePath(path->parent_path()) ? path : std::nullopt;
}

bool Package::WriteComponentFile(std::string_view name, std::string_view bytes)
{
    // False covers a refused name, a package that is not writable and a failed write; the user is
    // not told here, so the caller must do it.
    const auto path = PlaceInFolder(name);
    const bool written = path && WriteFile(*path, bytes);
    // A file that was not written is as it was: another program's, if it wrote it, until a write here says otherwise.
    if (written)
        NoteFileSeen(std::string(name));
    return written;
}

bool Package::ImportFile(const Path& source, std::string_view name)
{
    const auto path = PlaceInFolder(name);
    const bool imported = path && CopyFileWithProgress(source, *path);
    // Records the new version, so that `IsChangedSinceSeen` does not take this write for another
    // program's.
    if (imported)
        NoteFileSeen(std::string(name));
    return imported;
}

// Without a version, the old entry must go, or a file that comes back later would be compared with
// a stale one. Files of a remote package are not recorded.
void Package::NoteFileSeen(const std::string& name)
{
    const auto path = FindInFolder(name);
    const auto version = path && !IsRemote() ? FileVersion(*path) : std::nullopt;
    if (version)
        m_state.filesSeen[name] = *version;
    else
        m_state.filesSeen.erase(name);
}

void Package::NoteFolderSeen()
{
    // Emptied first, so that names from an earlier state or another folder do not linger.
    m_state.filesSeen.clear();
    for (const std::string& file : IsRemote() ? std::vector<std::string>() : ListFolder(GetFolder()))
        NoteFileSeen(file);
}

bool Package::IsChangedSinceSeen(const std::string& name) const
{
    const auto path = FindInFolder(name);
    const auto version = path && !IsRemote() ? FileVersion(*path) : std::nullopt;
    const auto seen = m_state.filesSeen.find(name);
    // Needs the file now, a recorded version and a difference between them. A file deleted since,
    // or one that is new, therefore gives false.
    return version && seen != m_state.filesSeen.end() && seen->second != *version;
}

// Gives the first match in package order. `except` lets a component be tested without colliding
// with itself.
TDFRefModel* Package::FindUserOfFile(std::string_view name, const TDFRefModel* except) const
{
    for (TDFRefModel* component : GetItems<TDFRefModel>()) {
        if (component != except &&
            (EqualsNoCase(component->secondText, name) || EqualsNoCase(component->GetMainFile(), name)))
            return component;
    }
    return nullptr;
}

bool Package::IsReservedName(std::string_view name)
{
    // Only the first segment is tested for a save's folders: ".saving/a.xml" is reserved,
    // "sub/.saving" is not.
    return EndsWithNoCase(name, ".tdf") || EndsWithNoCase(name, ".hkf") || EndsWithNoCase(name, ".tmo") ||
           IsScratchName(name.substr(0, name.find_first_of("/\\")));
}

// Deletes nothing itself. A file that is only in a pack is not in the folder, so it gives false
// and is not recorded.
bool Package::ScheduleRemoval(const std::string& name)
{
    const bool exists = FindInFolder(name).has_value();
    if (exists)
        m_state.removals.insert(name);
    return exists;
}

bool EnsurePath(const Path& folder)
{
    // A drive ("C:"), as stored names may give one, is taken as there. Any other name may end in a colon.
    if (const std::string last = folder.filename().native(); last.size() == 2 && last[1] == ':')
        return true;
    std::error_code error;
    // The error is ignored on purpose of the check below: a folder that was there already, or that
    // another program made meanwhile, counts as success.
    Use<Disk>().MakeFolders(folder, error);
    return DirExists(folder);
}

std::vector<std::string> ListFolder(const Path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that is missing gives an empty list, and an error on the way ends the walk with the
    // names found so far.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Holds at every depth. Stopping the descent keeps the files inside a save's folders out
        // of the list too.
        if (IsScratchName(entry->path().filename().native()))
            entry.disable_recursion_pending();
        else if (FileExists(entry->path()))
            names.push_back(PathToText(entry->path().lexically_relative(folder)));
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace partora
