// Saving, copying, packing and unpacking are one operation: writing the package into a folder in one of two forms.
#include "base/id_generator.h"
#include "base/prompts.h"
#include "base/text.h"
#include "package/file_types.h"
#include "package/pack_file.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "packagefiles/folder_update.h"
#include "packagefiles/talvo_file.h"

#include <algorithm>

namespace partora {
namespace {

// The fault for a file that is there, or ought to be, but cannot be opened. A file that may be
// absent is passed over instead; MayBeMissing draws the line.
constexpr const char* kUnreadable = "it cannot be read";

// Returns false, so that a caller can show the reason and fail in one return statement.
bool Complain(const std::string& text)
{
    MessageBox(text, "Error!", Icon::Warning);
    return false;
}

// Plain equality comes first because it also holds for a folder that does not exist yet.
// equivalent() then recognises two spellings of one folder, and with an error code it answers
// false instead of throwing when either cannot be examined.
bool IsSameFolder(const Path& a, const Path& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// A lyric file without words. It carries the component's identifier, so CompleteIdentifiers has to
// run before the texts are rendered.
std::string EmptyLyricFile(const LyrKF& lyric)
{
    XmlElement root{"LKF"};
    root.Set("SCOREID", std::to_string(lyric.partNumber));
    root.Add("TDFCID", lyric.GetComponentId().ToString());
    root.Add("language", lyric.language);
    return root.ToDocument();
}

bool IsFontOrRuleFile(const std::string& name)
{
    return KindOf(ClassifyFileType(ToLower(name))) == ItemKind::Extra;
}

/// Takes items out of the package for a scope, and puts them back in their places.
class SetAside {
public:
    using Items = std::vector<std::unique_ptr<TDFTreeItemData>>;

    // Notes each item's original index in ascending order. Moving an item out leaves a null in its
    // place, so the indexes stay true until the loop is done, and the nulls are erased only
    // afterwards.
    SetAside(Items& items, const std::vector<TDFRefModel*>& aside) : m_items(items)
    {
        for (std::size_t place = 0; place < items.size(); ++place) {
            if (std::ranges::find(aside, items[place].get()) != aside.end())
                m_taken.emplace_back(place, std::move(items[place]));
        }
        std::erase(items, nullptr);
    }
    ~SetAside()
    {
        // Putting back in ascending order makes every old index right again. With A B C D and B
        // and D taken, A C is left; B goes in at 1, giving A B C, and then D at 3.
        for (auto& [place, item] : m_taken)
            m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(place), std::move(item));
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

private:
    // The list must outlive this object and must not gain or lose items meanwhile, or the noted
    // places no longer fit.
    Items& m_items;
    std::vector<std::pair<std::size_t, std::unique_ptr<TDFTreeItemData>>> m_taken;
};

}  // namespace

bool TalvoFile::Save(Report report)
{
    if (!IsWritable()) {
        // The refusal is shown only for an open package and a reporting save; otherwise the caller
        // learns of it from the result alone.
        if (IsOpen() && report == Report::Yes)
            Complain(IsHeaderOnly() ? "Clear Header, sorry I can't save objects"
                     : IsPacked()   ? "A packed object cannot be saved.\nUse \"Unpack As...\" to keep the changes."
                     : IsRemote()   ? "A remote object cannot be saved.\nUse \"Save As...\" to keep the changes."
                                    : GetName() + " cannot be saved where it lies: " + m_state.readOnly +
                                        ".\nUse \"Save As...\" to keep the changes.");
        return false;
    }
    // Collected before the write, since m_state.removals is cleared after it. Files of components
    // that the write itself leaves out are not in this list; WritePackage reports those.
    const std::vector<std::string> removed = ListDueRemovals();
    if (!WritePackage(GetName(), GetFolder(), PackageCondition::Full))
        return false;
    // Without this the next save would take the header just written for another program's save and
    // ask about it.
    m_state.headerSeen = m_written;
    m_state.removals.clear();
    m_state.modified = false;
    NoteLyricsStored();

    if (report == Report::Yes) {
        std::string gone;
        // Names only the files that are really no longer in the folder.
        for (const std::string& file : removed)
            gone += FindInFolder(file) ? "" : "\n" + file;
        MessageBox("Object saved in " + PathToText(GetFolder()) + (gone.empty() ? "" : "\n\nFiles removed:" + gone));
    }
    return true;
}

bool TalvoFile::SaveAs(const std::string& name, const Path& folder)
{
    // The form stays as it is, and only a different name makes a new object with its own
    // identifier. Pack and Unpack keep the identifier even under a new name.
    return BecomeCopy(name, folder, IsPacked() ? PackageCondition::Packed : PackageCondition::Full, name != GetName());
}

bool TalvoFile::Pack(const std::string& name, const Path& folder)
{
    const Progress progress("Packing Object...", name, 1);
    return BecomeCopy(name, folder, PackageCondition::Packed, false);
}

bool TalvoFile::Unpack(const std::string& name, const Path& folder)
{
    const Progress progress("Unpacking Object...", name, 1);
    return BecomeCopy(name, folder, PackageCondition::Full, false);
}

bool TalvoFile::CopyTo(const Path& folder)
{
    // No lock is asked for and m_state is not moved to the copy, so later saves still go to the
    // old folder.
    return IsOpen() && !IsHeaderOnly() &&
           WritePackage(GetName(), folder, IsPacked() ? PackageCondition::Packed : PackageCondition::Full);
}

// Checks the name and target, gives the new identifier if one is wanted, writes, and only then
// turns m_state to the new place. A failed or declined write therefore leaves the package pointing
// at its old folder, with its old identifier.
bool TalvoFile::BecomeCopy(const std::string& name, const Path& givenFolder, PackageCondition form, bool newIdentity)
{
    if (!IsOpen())
        return false;
    if (IsHeaderOnly())
        return Complain("Clear Header, sorry I can't save objects");
    if (!IsPlainName(name))
        return Complain("\"" + name + "\" cannot be the name of an object");
    // Made absolute because the path is kept in m_state and must not shift with the current
    // directory. The question below is asked only for the storage directory: a folder that the
    // caller gave is used without asking, and so is the package's own.
    const Path folder = std::filesystem::absolute(givenFolder.empty() ? FolderFor(name) : givenFolder);
    if (givenFolder.empty() && !ListFolder(folder).empty() && !IsSameFolder(folder, GetFolder()) &&
        !AskYesNo("This object already exists! Do you want to overwrite it?", "Message"))
        return false;

    // Sets the identifier and attaches every component again, so that none keeps working under the
    // previous one. The same call with oldId undoes it after a failed write.
    const auto identify = [&](const ObjectId& id) {
        GetIdentification()->objectId = id;
        for (TDFRefModel* component : GetItems<TDFRefModel>())
            component->AttachToPackage(*this);
    };
    const ObjectId oldId = GetObjectId();
    if (newIdentity) {
        const auto newId = Use<IdGenerator>().NewObjectId();
        if (!newId)
            return false;
        // The identifier must change before the write, since the files are made from the package
        // as it is in memory.
        identify(*newId);
        Use<IdGenerator>().Save();
    }
    std::shared_ptr<FolderLock> lock;
    if (!WritePackage(name, folder, form, &lock)) {
        if (newIdentity)
            identify(oldId);
        return false;
    }

    m_state.lock = std::move(lock);
    m_state.headerSeen = m_written;
    m_state.name = name;
    m_state.folder = folder;
    m_state.packed = form == PackageCondition::Packed;
    // The web address and the reason for being read-only belonged to the old place.
    m_state.baseAddress.clear();
    m_state.readOnly.clear();
    m_state.removals.clear();
    m_state.modified = false;
    NoteLyricsStored();
    NoteFolderSeen();
    // Comes last, when folder and form in m_state already describe the copy.
    for (TDFRefModel* component : GetItems<TDFRefModel>())
        component->CheckAvailability();
    return true;
}

bool TalvoFile::WritePackage(const std::string& name, const Path& folder, PackageCondition form,
                             std::shared_ptr<FolderLock>* lock)
{
    // A timer may start a second save while a message box of the first is open; that one gives up
    // silently. The flag is cleared only at the end, so an early return added in between would
    // block all later saves.
    if (std::exchange(m_writing, true))
        return false;
    const BusyCursor busy;
    MatchPartItemsToScore();
    TDFIdentificationR& identification = *GetIdentification();
    // A changed package gets a higher version before the header is written. The copy takes that
    // back when nothing was written, so failed or declined attempts do not use up versions.
    const TDFIdentificationR before = identification;
    if (identification.IsModified())
        identification.IncrementVersion();

    std::string fault;
    m_gone.clear();
    const Outcome outcome = WriteFiles(name, folder, form, fault, lock);
    if (outcome != Outcome::Written)
        identification = before;
    // A declined save shows nothing here, since the user has just answered No.
    if (outcome == Outcome::Failed)
        Complain("The object could not be saved in " + PathToText(folder) + (fault.empty() ? "" : ":\n" + fault));
    if (outcome == Outcome::Written && !m_gone.empty()) {
        // The list of names is complete before any component is removed. Removing has to wait
        // until WriteFiles has returned, because its SetAside puts these components back among the
        // items on the way out.
        std::string list;
        for (const auto& [component, file] : m_gone)
            list += "\n" + component->GetName() + ": " + file;
        for (const auto& [component, file] : m_gone)
            Remove(*component);
        MessageBox(name + " is saved, but without these, since their files are gone:" + list, "Warning!",
                   Icon::Warning);
    }
    m_writing = false;
    return outcome == Outcome::Written;
}

// Loads all components, renders the texts from memory, leaves out components whose files are gone,
// stages everything in a FolderUpdate and commits it with the header. The order matters: the texts
// need identifiers and loaded components, and the header needs the final set of components.
auto TalvoFile::WriteFiles(const std::string& name, const Path& folder, PackageCondition form, std::string& fault,
                           std::shared_ptr<FolderLock>* lock) -> Outcome
{
    for (TDFRefModel* component : GetItems<TDFRefModel>()) {
        if (!LoadComponentIfNeeded(*component))
            return Outcome::Failed;
    }
    if (!CompleteIdentifiers(fault))
        return Outcome::Failed;
    // The packs that the files are read from are named after the groups, which only an unpacked package may change.
    if (!IsPacked())
        GetGroupRecord()->Rebuild();
    // A failure here gives no fault text, so the message names only the folder.
    auto texts = RenderTexts();
    if (!texts)
        return Outcome::Failed;
    // The header may name only what the save writes or finds. The score's files are the score's to write.
    std::vector<TDFRefModel*> gone;
    for (TDFRefModel* component : GetItems<TDFRefModel>()) {
        if (component->GetKind() == ItemKind::SymbolicScore)
            continue;
        for (const std::string& file : {component->secondText, component->GetMainFile()}) {
            // A file that is about to be written from memory does not count as gone. One missing
            // file is enough to leave the component out, and the break keeps it from being listed
            // twice.
            if (!texts->contains(file) && IsGone(*component, file)) {
                m_gone.emplace_back(component, file);
                gone.push_back(component);
                break;
            }
        }
    }
    for (const TDFRefModel* component : gone) {
        texts->erase(component->secondText);
        for (const std::string& file : component->GetFiles()) {
            // The remaining files of such a component are to be deleted with it. If the write
            // fails, the entries do no harm: the component is back among the items by then, and
            // ListDueRemovals passes over files that a component still uses.
            if (FindInFolder(file))
                m_state.removals.insert(file);
        }
    }
    // From here to the return, GetItems and the header do not see the gone components. The groups
    // were built with them, hence the second Rebuild.
    const SetAside aside(m_state.items, gone);
    if (!gone.empty() && !IsPacked())
        GetGroupRecord()->Rebuild();

    bool declined = false;
    // The callback answers true to go on. On Yes, declined becomes false and the result true; on
    // No it is the other way round, and declined makes the outcome Declined instead of Failed.
    FolderUpdate update(folder, [&](const std::string& why) { return !(declined = !MayGoUnguarded(folder, why)); });
    const auto failed = [&] {
        fault = update.GetFault();
        return declined ? Outcome::Declined : Outcome::Failed;
    };
    // The question about another program's save is put only when the update has no fault so far,
    // so that nobody is asked about a save that cannot happen.
    const bool inPlace = IsSameFolder(folder, GetFolder());
    if (declined || (inPlace && update.GetFault().empty() && (declined = !MayReplaceOtherSave(*texts))))
        return failed();
    const bool keepsForm = IsPacked() == (form == PackageCondition::Packed);
    // An unpacked package saved in place already has its files there, so the list is empty and
    // only the texts are written. Packing, unpacking, another folder or a packed source need the
    // full list.
    const FileList files = inPlace && keepsForm && !IsPacked() ? FileList() : ListComponentFiles();
    if (!(form == PackageCondition::Packed ? StagePacks(update, files, *texts)
                                           : StagePlainFiles(update, files, *texts)))
        return failed();

    // Collects the names that this save touches in the package's own folder. They are noted as
    // seen after the commit, or the next save would ask about its own changes.
    std::vector<std::string> replaced;
    if (inPlace) {
        for (const std::string& file : ListDueRemovals())
            replaced.push_back(file);
        // IsPacked still tells the old form here. Unpacking in place thus removes the packs, and
        // packing in place removes the single files.
        for (const auto& [file, component] : files)
            replaced.push_back(IsPacked() ? GetPackName(*component) : file);
        for (const std::string& file : replaced)
            update.Remove(file);
        // The header may get a new name, and the old one must not stay beside it. With an
        // unchanged name the same file is removed here and written below, so the order of these
        // calls matters.
        update.Remove(GetFileName());
        for (const auto& [file, text] : *texts)
            replaced.push_back(file);
    } else {
        // Another folder is emptied of its listed files, so that nothing of a package that lay
        // there mixes with the copy.
        for (const std::string& file : ListFolder(folder))
            update.Remove(file);
        for (const std::string& file :
             form == PackageCondition::Full ? ListLooseFiles(files) : std::vector<std::string>()) {
            // ListLooseFiles returns only names that FindInFolder finds, which is why the result
            // can be dereferenced.
            const auto content = TDFDecryptStream::Open(*FindInFolder(file));
            if (!content ? !update.Fail(file, kUnreadable) : !update.Copy(file, *content))
                return failed();
        }
    }
    if (!update.Write(name + ".tdf", WriteHeader(*this, form, m_state.unknownInHeader)) || !update.Commit())
        return failed();
    // Read after the commit, when the new header is in place.
    m_written = IdentifyHeader(folder, name + ".tdf");
    for (const std::string& file : replaced)
        NoteFileSeen(file);
    // Save and CopyTo pass no pointer, and the lock is then not handed on.
    if (lock)
        *lock = update.GetLock();
    return Outcome::Written;
}

/// A folder that cannot be locked is saved only with the user's consent, since two saves at once would be mixed.
bool TalvoFile::MayGoUnguarded(const Path& folder, const std::string& why) const
{
    return AskYesNo(PathToText(folder) + " cannot be locked against other programs (" + why +
                        ").\nAnother program may be saving it at this moment, and the two saves would be mixed.\n\n"
                        "Save anyway?",
                    "Warning!");
}

/// Another program may have saved the package since this one read it, once it let go of it. Then every file of that
/// save is its own, and the one question covers them.
bool TalvoFile::MayReplaceOtherSave(const Texts& texts) const
{
    if (IdentifyHeader(GetFolder(), GetFileName()) == m_state.headerSeen)
        return MayReplaceOtherWrites(texts);
    return AskYesNo(GetName() +
                        " was saved by another program after it was opened here.\nSaving it now replaces that save, "
                        "and the other program's changes will be lost.\n\nSave over them? Answer No to keep them: "
                        "\"Save As...\" then keeps your changes under another name.",
                    "Warning!");
}

/// Another program may also have written a file of the package directly, which leaves the header as it was; the
/// user decides whether this save replaces each such file that it writes.
bool TalvoFile::MayReplaceOtherWrites(const Texts& texts) const
{
    // Stops at the first No, so one refusal declines the whole save. Files that are not written
    // from memory are not asked about.
    return std::ranges::all_of(texts, [&](const Texts::value_type& text) {
        return !IsChangedSinceSeen(text.first) ||
               AskYesNo(text.first + " in " + GetName() +
                            " was saved by another program after it was opened here.\nSaving it now replaces that "
                            "save, and the other program's changes will be lost.\n\nSave over them? Answer No to keep "
                            "them: \"Save As...\" then keeps your changes under another name.",
                        "Warning!");
    });
}

/// What could not be given an identifier when it came gets one now, since none is saved without one.
bool TalvoFile::CompleteIdentifiers(std::string& fault)
{
    for (TDFRefModel* component : GetItems<TDFRefModel>()) {
        // A valid identifier is not enough: if two components share one, the lookup finds one of
        // them, and the other gets a new identifier here.
        if (component->GetComponentId().IsValid() && FindComponentById(component->GetComponentId()) == component)
            continue;
        const ComponentId id = NewComponentId(component->GetIdKind());
        if (!id.IsValid()) {
            fault = component->GetName() + ": it has no identifier, and no new one can be given out";
            return false;
        }
        ChangeComponentId(*component, id);
    }
    return true;
}

/// Commands that add or drop parts tell the package, but a part without an item would silently not be saved.
void TalvoFile::MatchPartItemsToScore()
{
    if (!GetScore())
        return;
    GetScore()->PrepareSave();
    const int parts = GetScore()->GetPartCount();
    // Takes away the item just past the last part until there is none, relying on later items
    // moving up. With 2 parts and 4 items, position 3 is removed twice.
    while (GetSymbolicScore(parts + 1))
        RemovePartItem(parts + 1);
    for (int part = 1; part <= parts; ++part) {
        if (!GetSymbolicScore(part))
            InsertPartItem(part, Format("Part %d", part));
    }
}

std::optional<TalvoFile::Texts> TalvoFile::RenderTexts() const
{
    Texts texts;
    for (const TDFRefModel* component : GetItems<TDFRefModel>()) {
        if (!component->headerLineOnly && !RenderText(*component, texts))
            return std::nullopt;
    }
    return texts;
}

bool TalvoFile::RenderText(const TDFRefModel& component, Texts& texts) const
{
    // Stores the text even when the body is missing, but then returns false, and RenderTexts
    // throws all texts away.
    const auto put = [&](const std::string& head, const std::optional<std::string>& body) {
        texts[component.secondText] = head + body.value_or("");
        return body.has_value();
    };
    const PackageScore* score = GetScore();
    // Without a score in memory nothing is rendered and the stored file stays in use. With one, a
    // score that cannot be written fails the whole save.
    if (const auto* file = dynamic_cast<const SymKFMainScore*>(&component))
        return !score || put("", file->SaveScore(*score, *SaveDescriptor(component), GetPartNumber(component)));
    if (const auto descriptor = SaveDescriptor(component))
        return put(*descriptor, "");
    if (const auto* lyric = dynamic_cast<const LyrKF*>(&component)) {
        // Words that cannot all be written leave the file as it was.
        if (score && score->HoldsLyric(*lyric)) {
            const std::optional<std::string> words = score->WriteLyric(*lyric);
            return put("",
                       words ? words : ReadComponentFile(*lyric, lyric->secondText).value_or(EmptyLyricFile(*lyric)));
        }
        // A lyric that the score does not hold is normally left to its file. If it never had one,
        // an empty file is written, since WriteFiles would otherwise count it as gone and drop the
        // lyric.
        const bool neverWritten =
            !IsRemote() && lyric->available && !FindInFolder(lyric->secondText) && !OpenFile(*lyric, lyric->secondText);
        return !neverWritten || put("", EmptyLyricFile(*lyric));
    }
    return true;
}

void TalvoFile::NoteLyricsStored()
{
    const PackageScore* score = GetScore();
    // The mark is cleared only when the score holds the lyric and can write all its words.
    // Otherwise the write kept the old file, and the lyric still counts as modified.
    for (LyrKF* lyric : GetItems<LyrKF>())
        lyric->modified = lyric->modified && !(score && score->HoldsLyric(*lyric) && score->WriteLyric(*lyric));
}

TalvoFile::FileList TalvoFile::ListComponentFiles() const
{
    FileList files;
    std::set<std::string> seen;
    // Names that differ only in case count as one file, and the first component to name it owns
    // it. The files that components name are therefore added before those merely found in a pack
    // or the folder.
    const auto add = [&](const std::vector<std::string>& names, const TDFRefModel* component) {
        for (const std::string& name : names) {
            if (!IsReservedName(name) && seen.insert(ToLower(name)).second)
                files[name] = component;
        }
    };
    const auto components = GetItems<TDFRefModel>();
    for (const TDFRefModel* component : components)
        add(component->GetFiles(), component);

    // A pack may hold more than its components name, and the score uses fonts and rules that merely lie in the folder.
    if (IsPacked()) {
        for (const TDFRefModel* component : components)
            add(ListFiles(*component), component);
    } else if (GetSymbolicScore(0)) {
        std::vector<std::string> loose = ListLooseFiles(files);
        std::erase_if(loose, std::not_fn(IsFontOrRuleFile));
        add(loose, GetSymbolicScore(0));
    }
    return files;
}

/// What lies in the folder without belonging to a component: logs, exports, the user's own notes.
std::vector<std::string> TalvoFile::ListLooseFiles(const FileList& files) const
{
    std::set<std::string> taken;
    for (const auto& [file, component] : files)
        taken.insert(ToLower(file));
    // Files waiting for removal are not loose, or a copy would bring them along.
    for (const std::string& file : m_state.removals)
        taken.insert(ToLower(file));
    std::vector<std::string> loose = ListFolder(GetFolder());
    std::erase_if(loose, [&](const std::string& file) {
        return IsReservedName(file) || taken.contains(ToLower(file)) || !FindInFolder(file);
    });
    return loose;
}

// A removed file that a present component uses again, in whatever case it is written, is left out
// and so survives the save.
std::vector<std::string> TalvoFile::ListDueRemovals() const
{
    if (m_state.removals.empty())
        return {};
    std::set<std::string> used;
    for (const TDFRefModel* component : GetItems<TDFRefModel>()) {
        for (const std::string& file : component->GetFiles())
            used.insert(ToLower(file));
    }
    std::vector<std::string> due;
    std::ranges::copy_if(m_state.removals, std::back_inserter(due),
                         [&](const std::string& file) { return !used.contains(ToLower(file)); });
    return due;
}

/// A file that was gone before may be absent from the copy. One that just cannot be read or fetched may not.
bool TalvoFile::MayBeMissing(const TDFRefModel& component, const std::string& file) const
{
    if (IsRemote() || FindInFolder(file))
        return false;
    // In a pack, the main file of an available component has to be there, so its absence is an
    // error and not a file that was gone before.
    return !IsPacked() || !component.available || file != component.GetMainFile();
}

/// A file that is simply not there, in the folder or a pack: what needs it cannot be kept.
bool TalvoFile::IsGone(const TDFRefModel& component, const std::string& file) const
{
    return MayBeMissing(component, file) && !OpenFile(component, file);
}

bool TalvoFile::StagePlainFiles(FolderUpdate& update, const FileList& files, const Texts& texts) const
{
    for (const auto& [name, component] : files) {
        if (texts.contains(name))
            continue;
        const auto content = OpenFile(*component, name);
        // An opened file is copied, an absent one that may be missing is skipped, and anything
        // else stops the save.
        if (!(content ? update.Copy(name, *content) : MayBeMissing(*component, name) || update.Fail(name, kUnreadable)))
            return false;
    }
    return std::ranges::all_of(texts, [&](const auto& text) { return update.Write(text.first, text.second); });
}

// Texts get into a pack only through their entry in files, so this needs the full list. WriteFiles
// passes an empty one only when an unpacked package is saved unpacked in place.
bool TalvoFile::StagePacks(FolderUpdate& update, const FileList& files, const Texts& texts) const
{
    std::map<std::string, std::vector<const FileList::value_type*>> packs;
    for (const auto& file : files)
        packs[GetPackName(*file.second)].push_back(&file);

    for (const auto& [packName, members] : packs) {
        const auto staged = update.Stage(packName);
        if (!staged)
            return false;
        // The map tells names apart by exact spelling, but two of them may still be one file where
        // the file system ignores case. The second pack would then overwrite the first.
        if (FileExists(*staged))
            return update.Fail(packName, "it is staged twice");
        PackWriter pack(*staged);
        const std::string& packFile = packName;  // a structured binding cannot be captured by every compiler
        const auto add = [&](const FileList::value_type* member) {
            const auto& [name, component] = *member;
            if (texts.contains(name))
                return pack.Add(name, texts.at(name)) || update.Fail(packFile, pack.GetFault());
            const auto content = OpenFile(*component, name);
            if (!content)
                return MayBeMissing(*component, name) || update.Fail(name, kUnreadable);
            // When adding fails, a fault in reading the source is reported before one of the pack,
            // which may only follow from it.
            return pack.Add(name, *content) ||
                   update.Fail(name, content->GetFault().empty() ? pack.GetFault() : content->GetFault());
        };
        if (!std::ranges::all_of(members, add))
            return false;
        if (!pack.Commit())
            return update.Fail(packName, pack.GetFault());
    }
    return true;
}

}  // namespace partora
