/*
 * Saves components and classifications of a package to a library folder on disk and adds them back
 * from there. Saving loads the component if needed, copies its files and then writes its
 * descriptor. Adding lets the user pick a descriptor by its extension, parses it into a new item,
 * and copies the file it names into the package before the item joins it. One extension table
 * serves both directions, so a kind without a row there is neither written nor offered.
 */
#include "packagefiles/commands/component_library.h"

#include "base/prompts.h"
#include "base/service.h"
#include "base/settings.h"
#include "base/text.h"
#include "package/component_viewer.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/header_xml.h"

#include <algorithm>
#include <fnmatch.h>

namespace partora {
namespace {

constexpr std::pair<ItemKind, std::string_view> kExtensions[] = {
    {ItemKind::Classification, ".cls"}, {ItemKind::OtherScore, ".xkf"}, {ItemKind::Audio, ".akf"},
    {ItemKind::Video, ".vkf"},          {ItemKind::Document, ".dkf"},   {ItemKind::Image, ".bkf"},
};

/// Empty for what the library does not hold.
std::string_view ExtensionOf(ItemKind kind)
{
    const auto* found = std::ranges::find_if(kExtensions, [&](const auto& entry) { return entry.first == kind; });
    return found == std::end(kExtensions) ? "" : found->second;
}

Path LibraryFolder()
{
    return TdfSettings::GetTdfPath() / "components";
}

// Slashes in the name become dashes, so the file lands directly in the library folder. The
// extension is added only where it is missing in any case: "a/b" with ".akf" gives "a-b.akf",
// while "Song.AKF" keeps its name.
bool WriteToLibrary(std::string name, std::string_view extension, std::string_view text)
{
    std::ranges::replace_if(
        name, [](char c) { return c == '/' || c == '\\'; }, '-');
    const auto file = SafeJoinPlain(LibraryFolder(), EndsWithNoCase(name, extension) ? name : name.append(extension));
    return file && WriteFile(*file, text);
}

bool SaveComponent(const TDFRefModel& component)
{
    // The descriptor is passed over here because it is written afresh below.
    const auto copy = [&](const std::string& name) {
        if (name == component.secondText)
            return true;
        const auto content = component.GetOwner().OpenFile(component, name);
        const auto target = SafeJoin(LibraryFolder(), name);
        return content && target && EnsurePath(target->parent_path()) &&
               ExtractStreamToFile(*content, *target, "Copying file");
    };
    // The copying stops at the first failure, and the descriptor comes last, so it is written only
    // once every file it goes with has been copied.
    return std::ranges::all_of(component.GetFiles(), copy) &&
           WriteToLibrary(component.secondText, ExtensionOf(component.GetKind()), *SaveDescriptor(component));
}

/// One of the library's descriptors with that extension; the user is told when there is none.
std::optional<std::string> ChooseDescriptor(std::string_view extension)
{
    std::vector<std::string> names;
    const int choice = ChooseFileInFolder(LibraryFolder(), "*" + std::string(extension), names);
    if (choice == kNoneMatches)
        MessageBox("Error Loading Components!");
    // A cancelled choice also ends here with nothing, but without a message.
    return choice >= 0 ? std::optional(names.at(static_cast<std::size_t>(choice))) : std::nullopt;
}

// Returns a null pointer constant so that the add functions can report and give up in one
// statement.
std::nullptr_t Refuse(const std::string& file, const std::string& fault)
{
    MessageBox("Cannot load " + file + ":\n" + fault, "Error!", Icon::Warning);
    return nullptr;
}

TDFTreeItemData* AddClassification(Package& package, const std::string& file, std::string_view text)
{
    auto record = std::make_unique<TDFClassificationR>(file);
    record->secondText = file;
    // The identification is marked as modified only after this succeeds, so a refused
    // classification leaves it as it was.
    if (const Fault fault = ReadClassificationFile(text, *record))
        return Refuse(file, *fault);
    package.GetIdentification()->SetModified();
    return &package.Add(std::move(record));
}

TDFTreeItemData* AddComponent(Package& package, ItemKind kind, const std::string& file, std::string_view text)
{
    auto component = MakeComponent(kind);
    component->SetName(component->secondText = file);
    // Drawn before the file is known to be new, so a refused component has used its identifier, and the next save
    // is a new version all the same.
    component->SetComponentId(package.NewComponentId(component->GetIdKind()));
    package.GetIdentification()->SetModified();
    if (const Fault fault = ReadDescriptor(text, *component))
        return Refuse(file, *fault);
    component->descriptorPending = false;
    // It comes with the identifier it has in the library, unless that already stands for one of the package's own.
    if (const ComponentId own = ReadDescriptorId(text); own.IsValid() && !package.FindComponentById(own))
        component->SetComponentId(own);

    // The cast relies on every kind in the extension table, apart from the classification, being
    // made as an `ExtKF`.
    if (const std::string& content = static_cast<ExtKF&>(*component).fileName; !content.empty()) {
        const Path source = SafeJoinPlain(LibraryFolder(), content).value_or(Path());
        const TDFRefModel* user = package.FindUserOfFile(content);
        // The second search also finds a component whose descriptor name reads back as this file:
        // "song-mp3.akf" stands for "song.mp3". It needs the first to have found nothing.
        if (user || (user = FindItemByFile(package, source))) {
            MessageBox("This file is already linked to: " + user->GetName() + " \nI can't add it to the object!");
            return nullptr;
        }
        // The copy precedes the adding, so a component whose file cannot be copied never enters
        // the package.
        if (!CopyIntoPackage(package, source))
            return nullptr;
    }
    return &package.Add(std::move(component));
}

}  // namespace

bool SaveComponentToLibrary(TDFTreeItemData& item)
{
    if (item.GetOwner().IsHeaderOnly()) {
        MessageBox("Clear Header, sorry I can't save objects");
        return false;
    }
    if (!DirExists(LibraryFolder()) && EnsurePath(LibraryFolder()))
        MessageBox("Created component directory");
    const std::string_view extension = ExtensionOf(item.GetKind());
    // A kind that the library does not hold counts as saved, with no message.
    if (extension.empty())
        return true;

    bool saved = false;
    // An item that is no `TDFRefModel` must be a classification, the one such kind in the
    // extension table; the cast below depends on it.
    if (auto* component = dynamic_cast<TDFRefModel*>(&item))
        saved = item.GetOwner().LoadComponentIfNeeded(*component) && SaveComponent(*component);
    else
        saved =
            WriteToLibrary(item.GetName(), extension, WriteClassificationFile(static_cast<TDFClassificationR&>(item)));
    MessageBox(saved ? "Component saved!" : "Cannot open file");
    return saved;
}

TDFTreeItemData* AddFromDescriptor(Package& package, std::optional<ItemKind> category)
{
    if (!RequireWritable(package, "Clear Header, sorry I can't add objects"))
        return nullptr;
    // Whatever is chosen, or not, the package counts as changed.
    package.SetModified();
    // A symbolic score has no library extension, so after this notice the call ends with null.
    if (category == ItemKind::SymbolicScore)
        Use<ComponentViewer>().NotifyPartAdded(1, "partName");
    const std::string_view extension = category ? ExtensionOf(*category) : "";
    // Without a category the extension is empty and no file is chosen, so `category` is known to
    // be set wherever it is dereferenced below.
    const auto file = extension.empty() ? std::nullopt : ChooseDescriptor(extension);
    if (!file)
        return nullptr;
    const std::string text = ReadFile(LibraryFolder() / PathFromText(*file)).value_or("");
    return category == ItemKind::Classification ? AddClassification(package, *file, text)
                                                : AddComponent(package, *category, *file, text);
}

// Returns an index into `names`, which is refilled and sorted here, or one of the two constants
// for no match and for a cancelled choice.
int ChooseFileInFolder(const Path& folder, const std::string& pattern, std::vector<std::string>& names)
{
    names.clear();
    std::error_code error;
    // The error code keeps a missing or unreadable folder from throwing; with no names gathered it
    // counts as having no match.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // A name with a control character or one that is not Latin-1 would garble the list.
        const std::string name = PathToText(entry->path().filename());
        if (IsPlainName(name) && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            names.push_back(name);
    }
    if (names.empty())
        return kNoneMatches;
    // Sorted before the question, so that the index chosen fits the list the caller gets back.
    std::ranges::sort(names);
    const auto choice = Use<Prompts>().AskChoice("", "Add", names);
    return choice ? *choice : kCancelled;
}

}  // namespace partora
