/*
 * Guards the open package and carries packages in and out of the storage directory, asking first
 * and acting only when the answers allow it. Opening and importing share one loader, so a failed
 * load gives the same message in both and nothing after it runs. Exporting goes the other way and
 * brings the stored package up to date before it is copied.
 */
#include "packagefiles/commands/file_commands.h"

#include "base/external_programs.h"
#include "base/files.h"
#include "base/prompts.h"
#include "base/settings.h"

namespace partora {
namespace {

constexpr const char* kModifiedText = "The REVARIZEVE object has been modified !";

/// A damaged package is refused as ever, but the user hears of it once, from here.
bool LoadOrComplain(TalvoFile& package, const Path& location)
{
    // Quiet loading leaves the message below as the one that this helper adds on failure.
    const bool loaded = package.Load(location, PreferHeaderOnly::No, Quiet::Yes);
    if (!loaded)
        MessageBox("Object not found", "Error!", Icon::Warning);
    return loaded;
}

}  // namespace

bool RequireOpenPackage(const Package& package)
{
    if (!package.IsOpen())
        MessageBox("Open a TALVOOBJECT before!", "Warning!", Icon::Warning);
    return package.IsOpen();
}

bool ConfirmDiscard(const Package& package)
{
    // An unmodified package is let go without a question, because the second operand is then not
    // evaluated.
    return !package.IsModified() || AskYesNo("Close it and discard changes ?", kModifiedText);
}

std::optional<std::string> AskPackageName(const std::string& caption)
{
    return Use<Prompts>().AskText("Insert REVARIZEVE Object Name:", caption, "", BoxOwner::None);
}

std::optional<std::string> AskNewPackageName()
{
    while (auto name = AskPackageName("New")) {
        // A name with folders in it is asked about by its last part, which is the package that it would replace.
        if (!DirExists(TalvoFile::FolderFor(GetFileNamePart(*name))))
            return name;
        const Answer answer = Use<Prompts>().Ask("This object already exists! Do you want to overwrite it?", "Message",
                                                 true, BoxOwner::None);
        // "No" goes round the loop for another name, "Yes" accepts this one although its folder
        // exists, and any other answer ends the asking like a cancelled prompt.
        if (answer != Answer::No)
            return answer == Answer::Yes ? name : std::nullopt;
    }
    return std::nullopt;
}

bool OpenPackage(TalvoFile& package, const Path& location)
{
    // A failed load leaves the list of recent objects and the stored settings as they were.
    if (!LoadOrComplain(package, location))
        return false;
    Use<TdfSettings>().AddRecentObject(location);
    Use<TdfSettings>().Save();
    return true;
}

bool ImportPackage(TalvoFile& package)
{
    if (package.IsModified() && !AskYesNo(kModifiedText, "Import from DB in any way?"))
        return false;
    const auto folder = Use<Prompts>().AskFolder({.title = "Browsing",
                                                  .folder = TdfSettings::GetTdfPath() / "import",
                                                  .message = "Import REVARIZEVE Object from the DataBase",
                                                  .bare = true});
    if (!folder || !LoadOrComplain(package, *folder))
        return false;
    package.SaveAs(std::string(package.GetName()));
    return true;
}

bool ExportPackage(TalvoFile& package)
{
    // A header-only package is turned down without a message, while a missing one has already been
    // reported by the check before it.
    if (!RequireOpenPackage(package) || package.IsHeaderOnly())
        return false;
    const Path folder = TdfSettings::GetTdfPath() / "export" / PathFromText(package.GetFileName());
    if (!AskYesNo("Do you want to export the REVARIZEVE object to:\n   " + PathToText(folder), "Export to DataBase"))
        return false;
    if (!DirExists(folder)) {
        if (!EnsurePath(folder)) {
            MessageBox("Cannot create destination directory\n" + PathToText(folder), "Error!", Icon::Warning);
            return false;
        }
        MessageBoxAlone("Created export directory: " + PathToText(folder));
    }
    // Saving comes first so that the copy holds the unsaved changes, and a failed save stops the
    // copy. A package that is not writable skips the save and is copied as it stands.
    return (!package.IsWritable() || package.Save(Report::Yes)) && package.CopyTo(folder);
}

}  // namespace partora
