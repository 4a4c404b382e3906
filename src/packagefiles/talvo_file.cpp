// Making, loading and closing a package.
#include "packagefiles/talvo_file.h"

#include "base/id_generator.h"
#include "base/prompts.h"
#include "base/service.h"
#include "base/settings.h"
#include "base/text.h"
#include "package/component_viewer.h"
#include "package/pack_file.h"
#include "package/performance_component.h"
#include "package/protected_input_source.h"
#include "package/score_components.h"
#include "packagefiles/download.h"
#include "packagefiles/folder_update.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace partora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstPartName = "Single Part";
constexpr const char* kUnreadable = "the file is missing or cannot be read";

/// No header or descriptor of a real package comes near this; past it the reader would only spend memory and time.
constexpr std::size_t kLargestHeader = 16 << 20;
constexpr std::size_t kLargestDescriptor = 16 << 20;
/// The largest file that a package can hold.
constexpr std::uint64_t kLargestDownload = UINT32_MAX;

std::string WhyUnread(const TDFDecryptStream* stream)
{
    return stream && !stream->GetFault().empty() ? stream->GetFault() : kUnreadable;
}

bool IsHeaderName(std::string_view name)
{
    return EndsWithNoCase(name, ".tdf") || EndsWithNoCase(name, ".hkf");
}

std::string WithoutHeaderExtension(const std::string& name)
{
    return IsHeaderName(name) ? BaseNameOf(name) : name;
}

/// The address of the package's folder, given that or the address of its header.
std::string FolderAddressOf(std::string address)
{
    while (address.ends_with('/'))
        address.pop_back();
    const std::string parent = address.substr(0, address.rfind('/'));
    return EndsWithNoCase(parent, ".tdf") || EndsWithNoCase(address, ".hkf") ? parent : address;
}

}  // namespace

Path TalvoFile::FolderFor(const std::string& name)
{
    return TdfSettings::GetTdfPath() / PathFromText(name + ".tdf");
}

bool TalvoFile::CreateNew(const std::string& name)
{
    TalvoFile created;
    State& state = created.m_state;
    if (!IsPlainName(name) || !EnsurePath(FolderFor(name)) || !(state.lock = FolderLock::Take(FolderFor(name))) ||
        !FinishPendingUpdate(FolderFor(name))) {
        const bool elsewhere = IsPlainName(name) && DirExists(FolderFor(name)) && !state.lock;
        MessageBox("Cannot create the object \"" + name + "\"" + (elsewhere ? ":\nit is open in another program" : ""),
                   "Error!", Icon::Warning);
        return false;
    }
    state.name = name;
    state.folder = fs::absolute(FolderFor(name));
    state.headerSeen = IdentifyHeader(state.folder, created.GetFileName());
    created.NoteFolderSeen();
    state.modified = true;
    for (const std::string& file : ListFolder(state.folder))
        state.removals.insert(file);

    auto identification = std::make_unique<TDFIdentificationR>();
    const auto objectId = Use<IdGenerator>().NewObjectId();
    if (!objectId)
        return false;
    identification->objectId = *objectId;
    state.items.push_back(std::move(identification));
    state.items.push_back(std::make_unique<GroupRecord>());
    state.items.push_back(std::make_unique<SymKFMainScore>("main.skf"));
    state.items.push_back(std::make_unique<SymKFPart>(kFirstPartName, "1.singlepart.skf"));
    for (TDFRefModel* score : created.GetItems<TDFRefModel>())
        score->SetComponentId(created.NewComponentId(score->GetIdKind()));

    Use<ScoreStore>().ReloadFonts(created);
    if (!created.LoadFormattingRules(created.GetFolder()))
        return false;
    if ((state.score = Use<ScoreStore>().MakeScore()))
        state.score->CreateNew(kFirstPartName);
    Adopt(created);
    return true;
}

void TalvoFile::Close()
{
    if (IsOpen())
        Use<PackageObserver>().OnPackageClosing();
    m_state.score.reset();
    m_state = {};
}

void TalvoFile::Adopt(TalvoFile& other)
{
    Close();
    m_state = std::exchange(other.m_state, {});
    for (const auto& item : m_state.items)
        item->AttachToPackage(*this);
    GetGroupRecord()->Rebuild();
    if (GetScore())
        GetScore()->Open(*this);
}

bool TalvoFile::Load(const Path& location, PreferHeaderOnly preference, Quiet quiet)
{
    // Another program that holds the folder may save it while it is read here; then it is read again.
    constexpr int kReadings = 5;
    const BusyCursor busy;
    for (int reading = 1;; ++reading) {
        TalvoFile loaded;
        loaded.m_refusals = quiet;
        const auto headerName = loaded.FindHeader(location, preference);
        const auto before = headerName ? IdentifyHeader(loaded.GetFolder(), *headerName) : std::nullopt;
        loaded.NoteFolderSeen();
        if (!headerName || !loaded.ReadPackage(*headerName))
            return false;
        if (!loaded.IsHeaderOnly() && !loaded.ReadScore()) {
            Use<ScoreStore>().ReloadFonts(*this);
            LoadFormattingRules(GetFolder());
            return false;
        }
        const bool shared = !loaded.m_state.lock && !loaded.IsRemote();
        if (shared && reading < kReadings && before != IdentifyHeader(loaded.GetFolder(), *headerName))
            continue;
        loaded.m_state.headerSeen = before;
        if (shared)
            MessageBox(loaded.GetName() +
                           " is open in another program.\nWhile it is, changes made here can only be kept "
                           "with \"Save As...\".",
                       "Warning!", Icon::Warning);
        else if (!loaded.m_state.readOnly.empty())
            MessageBox(loaded.GetName() + ": its last save could not be put in place, since " +
                           loaded.m_state.readOnly +
                           ".\nIt is opened as that save left it, and cannot be saved there: use \"Save As...\" "
                           "to keep changes.",
                       "Warning!", Icon::Warning);
        else if (loaded.IsWritable() && !loaded.m_state.lock->Guards())
            MessageBox(loaded.GetName() + " cannot be locked against other programs (" +
                           loaded.m_state.lock->GetFault() +
                           ").\nAnother program may open and save it while it is open here; each save here will "
                           "ask first.",
                       "Warning!", Icon::Warning);
        Adopt(loaded);
        return true;
    }
}

std::optional<std::string> TalvoFile::IdentifyHeader(const Path& folder, const std::string& headerName)
{
    struct stat file {};
    // The header of a save that is being put in place is the one that is read meanwhile; it keeps what tells it from
    // others when it is moved into its place.
    const auto waiting = SafeJoin(folder / kCommittedFilesFolder, headerName);
    const auto path = waiting && FileExists(*waiting) ? waiting : SafeJoin(folder, headerName);
    if (!path || stat(path->c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    return Format("%ju %jd.%ld %jd", static_cast<std::uintmax_t>(file.st_ino),
                  static_cast<std::intmax_t>(file.st_mtim.tv_sec), file.st_mtim.tv_nsec,
                  static_cast<std::intmax_t>(file.st_size));
}

/// Settles the package's name and folder on the way.
std::optional<std::string> TalvoFile::FindHeader(const Path& location, PreferHeaderOnly preference)
{
    std::vector<std::string> candidates;
    std::string name;
    if (IsHttpAddress(location.native())) {
        m_state.baseAddress = FolderAddressOf(location);
        m_state.downloads = std::make_shared<TemporaryFolder>(GetTempDir());
        m_state.folder = m_state.downloads->GetPath();
        name = LastStepOf(m_state.baseAddress);
        if (location.native().starts_with(m_state.baseAddress + "/"))
            candidates.push_back(LastStepOf(location));
    } else {
        std::error_code error;
        m_state.folder = fs::canonical(location, error);
        if (FileExists(m_state.folder)) {
            candidates.push_back(PathToText(m_state.folder.filename()));
            m_state.folder = m_state.folder.parent_path();
        }
        if (error) {
            Refuse(PathToText(location),
                   error == std::errc::no_such_file_or_directory ? "it is not there" : error.message());
            return std::nullopt;
        }
        if (!std::ranges::all_of(candidates, IsHeaderName)) {
            Refuse(candidates.front(), "it is not the header of an object");
            return std::nullopt;
        }
        name = PathToText(m_state.folder.filename());
        if (!(m_state.lock = FolderLock::Take(m_state.folder)))
            WaitWhileSavedElsewhere();
        if (!FinishPendingUpdate(m_state.folder) && !OpenFinishedCopy()) {
            Refuse(name, "its last save was cut short and cannot be finished");
            return std::nullopt;
        }
    }

    const bool headerFirst = preference == PreferHeaderOnly::Yes;
    for (const char* extension : {headerFirst ? ".hkf" : ".tdf", headerFirst ? ".tdf" : ".hkf"})
        candidates.push_back(WithoutHeaderExtension(name) + extension);
    // The folder may have been renamed.
    std::error_code error;
    for (fs::directory_iterator entry(m_state.folder, error), end; !error && entry != end; entry.increment(error))
        candidates.push_back(PathToText(entry->path().filename()));

    for (const std::string& candidate : candidates) {
        if (!IsHeaderName(candidate) || !IsPlainName(candidate))
            continue;
        m_state.name = BaseNameOf(candidate);
        Fetch(candidate);
        if (FindInFolder(candidate))
            return candidate;
    }
    Refuse(IsRemote() ? GetBaseAddress() : PathToText(m_state.folder), "no header of an object is there");
    return std::nullopt;
}

/// A save that took effect but could not be put in place, since the folder cannot be written (on a read-only
/// medium, say): the package is read from a finished copy, and cannot be saved where it lies.
bool TalvoFile::OpenFinishedCopy()
{
    if (Use<Disk>().CanWrite(GetFolder()))
        return false;
    const std::string why = std::strerror(errno);
    auto copy = std::make_shared<TemporaryFolder>(GetTempDir());
    const Path finished = copy->GetPath() / GetFolder().filename();
    std::error_code error;
    fs::copy(GetFolder(), finished, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    // Folders of a read-only medium come read-only, and the copy has to be finished.
    for (fs::recursive_directory_iterator entry(finished, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_directory(error))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    if (error || !FinishPendingUpdate(finished))
        return false;
    m_state.readOnly = "its folder cannot be written (" + why + ")";
    m_state.downloads = std::move(copy);
    m_state.folder = finished;
    return true;
}

void TalvoFile::WaitWhileSavedElsewhere() const
{
    constexpr auto kPause = std::chrono::milliseconds(20);
    constexpr int kLongestWait = 250;  // pauses: a save that takes longer than that has been cut short
    for (int pause = 0; pause < kLongestWait && DirExists(GetFolder() / kCommittedFolder); ++pause)
        std::this_thread::sleep_for(kPause);
}

bool TalvoFile::ReadPackage(const std::string& headerName)
{
    PackageHeader header;
    const auto path = FindInFolder(headerName);
    const auto stream = path ? TDFDecryptStream::Open(*path) : nullptr;
    const auto text = stream ? stream->ReadAll(kLargestHeader) : std::nullopt;
    if (const Fault fault = text ? ReadHeader(*text, header) : WhyUnread(stream.get()))
        return Refuse(headerName, *fault);
    m_state.headerOnly = header.condition == PackageCondition::Header;
    m_state.packed = header.condition == PackageCondition::Packed;
    m_state.items = std::move(header.items);
    m_state.unknownInHeader = std::move(header.unknown);
    for (const auto& item : m_state.items)
        item->AttachToPackage(*this);

    const auto components = GetItems<TDFRefModel>();
    for (TDFRefModel* component : components) {
        if (!component->GetComponentId().IsValid() || FindComponentById(component->GetComponentId()) != component)
            component->SetComponentId(NewComponentId(component->GetIdKind()));
    }
    GetGroupRecord()->Rebuild();
    if (!CheckPacks())
        return false;

    for (TDFRefModel* component : components) {
        const bool onDemand = IsHeaderOnly() || IsRemote() || component->GetKind() == ItemKind::SymbolicScore;
        if (!onDemand && !LoadComponentIfNeeded(*component))
            return false;
        component->CheckAvailability();
    }
    for (ExecKF* performance : GetItems<ExecKF>())
        performance->ResolveSlides();
    return true;
}

bool TalvoFile::CheckPacks() const
{
    return std::ranges::all_of(GetGroupRecord()->GetGroups(), [&](const ComponentGroup& group) {
        const auto pack = FindInFolder(group.packName);
        return !IsPacked() || !pack || ReadPackDirectory(*pack) || Refuse(group.packName, "the pack is damaged");
    });
}

bool TalvoFile::LoadComponentIfNeeded(TDFRefModel& component)
{
    if (!component.descriptorPending)
        return true;
    if (!component.headerLineOnly) {
        component.descriptorPending = false;
        return true;
    }
    return LoadComponentDescription(component);
}

bool TalvoFile::LoadComponentDescription(TDFRefModel& component, Quiet quiet)
{
    // A score that is loaded has its edits, which reading it again would lose.
    if (component.GetKind() == ItemKind::SymbolicScore)
        return (GetScore() && !component.descriptorPending) || ReadScore();
    return ReadComponent(component, quiet);
}

bool TalvoFile::ReadComponent(TDFRefModel& component, Quiet quiet)
{
    const auto refuse = [&](const std::string& fault) {
        return quiet == Quiet::No && Refuse(component.secondText, fault);
    };
    const auto stream = OpenFile(component, component.secondText);
    const auto text = stream ? stream->ReadAll(kLargestDescriptor) : std::nullopt;
    // Where the file is simply gone there is nothing to protect, and the header's line has to do.
    const bool gone = !stream && !IsHeaderOnly() && !IsRemote() && !FindInFolder(component.secondText);
    if (!text && !gone)
        return refuse(WhyUnread(stream.get()));

    if (auto* performance = dynamic_cast<ExecKF*>(&component); performance && text) {
        performance->ReadSyncText(*text);
        performance->ResolveSlides();
    } else if (text) {
        const std::string nameInHeader = component.GetName();
        if (const Fault fault = ReadDescriptor(*text, component))
            return refuse(*fault);
        component.SetName(nameInHeader);
    }
    component.descriptorPending = component.headerLineOnly = false;
    return true;
}

/// The rules come first, since the files leave the stems to them; the main score last, since it refers to the parts.
bool TalvoFile::ReadScore()
{
    Use<ScoreStore>().ReloadFonts(*this);
    if (!LoadFormattingRules(GetFolder()))
        return false;
    std::vector<SymKFMainScore*> files = GetItems<SymKFMainScore>();
    auto score = files.empty() ? nullptr : Use<ScoreStore>().MakeScore();
    if (!score)
        return true;

    std::stable_partition(files.begin(), files.end(), [](const SymKFMainScore* file) { return !file->IsMainScore(); });
    // A file is read whole before its descriptor, and the descriptor only of a file that was read without a fault.
    for (SymKFMainScore* file : files) {
        const TDFProtectedInputSource source(OpenFile(*file, file->secondText), file->secondText);
        const std::optional<std::string>& text = source.GetText();
        if (!text) {
            score->ReportUnread((GetFolder() / file->secondText).string(),
                                source.GetFault().empty() ? kUnreadable : source.GetFault(), file->IsMainScore());
            return false;
        }
        if (!file->Load(*score, source))
            return false;
        const std::string nameInHeader = file->GetName();
        if (const Fault fault = ReadDescriptor(*text, *file))
            return Refuse(file->secondText, *fault);
        file->SetName(nameInHeader);
    }
    if (score->GetPartCount() + 1 != std::ssize(files))
        return Refuse(GetFileName(), "each part's file must hold one part");
    for (SymKFMainScore* file : files)
        file->descriptorPending = file->headerLineOnly = false;
    m_state.score = std::move(score);
    return true;
}

bool TalvoFile::Refuse(const std::string& file, const std::string& fault) const
{
    if (m_refusals == Quiet::No)
        MessageBox("Cannot load " + file + ":\n" + fault, "Error!", Icon::Warning);
    return false;
}

void TalvoFile::Fetch(std::string_view name) const
{
    const auto target = IsRemote() ? SafeJoin(GetFolder(), name) : std::nullopt;
    if (!target || FileExists(*target) || !EnsurePath(target->parent_path()))
        return;
    // What is read whole is bounded as it is read; everything else by what a package can hold.
    const TDFRefModel* user = FindUserOfFile(name);
    std::uint64_t largest = kLargestDownload;
    if (IsHeaderName(name))
        largest = kLargestHeader;
    else if (user && EqualsNoCase(user->secondText, name))
        largest = HasDescriptorFile(*user) && user->GetKind() != ItemKind::SymbolicScore
                      ? kLargestDescriptor
                      : TDFDecryptStream::kLargestText;
    std::ignore = Download(GetBaseAddress(), name, *target, largest);
}

bool TalvoFile::PrepareFolder(std::string_view name)
{
    // A file written at once could replace one that another program saved since this one read the package, or that
    // another program wrote at once.
    return EnsurePath(GetFolder()) && (m_state.lock || (m_state.lock = FolderLock::Take(GetFolder()))) &&
           FinishPendingUpdate(GetFolder()) && MayReplaceOtherSave({{std::string(name), {}}});
}

bool TalvoFile::AutoLoad()
{
    const auto items = GetItems();
    const auto marked = std::ranges::find_if(items, &TDFTreeItemData::autoload);
    if (marked == items.end())
        return false;
    TDFTreeItemData& item = **marked;
    if (item.GetKind() == ItemKind::SymbolicScore)
        Use<ComponentViewer>().OpenScore(GetPartNumber(item));
    else if (item.GetKind() == ItemKind::ImageScore)
        Use<ComponentViewer>().OpenImageScore(GetPartNumber(item));
    else
        item.Open();
    return true;
}

namespace {

/// Every running program of the user holds a shared lock on the temporary folder, which the system lets go of when
/// the program ends, however it ends. Only a program that finds none but its own may empty the folder, since the
/// others keep their extracted, downloaded and logged files there. Answers whether it is alone.
bool HoldTempDirAlone(const Path& folder)
{
    static int held = -1;
    struct stat seen {};
    struct stat current {};
    if (held >= 0 && (fstat(held, &seen) != 0 || stat(folder.c_str(), &current) != 0 || seen.st_dev != current.st_dev ||
                      seen.st_ino != current.st_ino))
        close(std::exchange(held, -1));
    if (held < 0 && (held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0)
        return true;
    const bool alone = flock(held, LOCK_EX | LOCK_NB) == 0;
    while (flock(held, LOCK_SH) != 0 && errno == EINTR) {
    }
    return alone;
}

}  // namespace

void CleanTempDir()
{
    constexpr int kStartsBetweenCleanings = 10;
    constexpr const char* kMarker = ".starts-left";
    const Path folder = GetTempDir();
    const Path own = GetOwnTempDir();
    int startsLeft = LeadingInt(ReadFile(folder / kMarker).value_or(""));
    // The folder itself stays, so that the lock on it goes on guarding it; a start that is not alone leaves the
    // cleaning to the next one.
    if (startsLeft <= 1 && HoldTempDirAlone(folder)) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code ignored;
            if (entry->path() != own)
                fs::remove_all(entry->path(), ignored);
        }
        startsLeft = kStartsBetweenCleanings;
    } else if (startsLeft > 1) {
        HoldTempDirAlone(folder);
        --startsLeft;
    } else {
        startsLeft = 1;
    }
    std::ignore = WriteFile(folder / kMarker, std::to_string(startsLeft));
}

}  // namespace partora
