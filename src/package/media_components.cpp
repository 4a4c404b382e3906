/*
 * Opens pictures, films and documents, and works out which further files belong to a web page.
 * Each `Open` first has `PrepareFile` succeed, then hands the file to the viewer, to another
 * program or, for an .exe, to the system once the user agrees. Presentation files are refused by
 * films and documents alike.
 */
#include "package/media_components.h"

#include "base/process.h"
#include "base/prompts.h"
#include "base/service.h"
#include "base/text.h"
#include "package/component_viewer.h"
#include "package/file_types.h"
#include "package/package.h"

namespace partora {
namespace {

bool RunIfUserAgrees(const Path& program)
{
    if (!AskYesNo("Warning: do you want to execute the .exe file?", "Message"))
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    // The program needs the owner's right to execute before it can start. An error here is not
    // reported by itself; if the start then fails, the message below tells the user.
    Use<Disk>().SetMode(program, fs::perms::owner_exec, fs::perm_options::add, error);
    if (StartProgram({program.native()}, PathSearch::No))
        return true;
    MessageBox("Impossible to Execute!\n" + PathToText(program), "Error", Icon::Warning);
    return false;
}

}  // namespace

bool BitmapKF::Open()
{
    if (!PrepareFile("Open"))
        return false;
    Use<ComponentViewer>().ShowImage(*this);
    return true;
}

bool VideoKF::Open()
{
    if (!PrepareFile("Open") || IsPresentationFile(fileName))
        return false;
    const Path file = GetComponentFile();
    // The other program is tried when the viewer does not play the film.
    return FileExists(file) && (Use<ComponentViewer>().PlayVideo(GetName(), file) || OpenInOtherProgram("Open"));
}

bool DocKF::Open()
{
    if (!PrepareFile("Open") || IsPresentationFile(fileName))
        return false;
    const Path file = NormaliseSlashes(GetComponentFile().native());
    if (!FileExists(file))
        return false;
    if (EndsWithNoCase(fileName, ".exe"))
        return RunIfUserAgrees(file);

    // This comes before the document is shown, so that the page finds its companions. One that
    // cannot be provided does not keep the page from opening.
    if (GetOwner().IsPacked())
        ExtractCompanions();
    Use<ComponentViewer>().ShowDocument(GetName(), file);
    return true;
}

void DocKF::ExtractCompanions() const
{
    const std::string prefix = CompanionFolderOf(fileName);
    // Every name starts with an empty prefix, so without this return a document that is no web
    // page would pull out all the files listed.
    if (prefix.empty())
        return;
    for (const std::string& entry : GetOwner().ListFiles(*this)) {
        if (entry.starts_with(prefix))
            GetOwner().ProvideFile(*this, entry);
    }
}

std::vector<std::string> DocKF::GetFiles() const
{
    std::vector<std::string> files = ExtKF::GetFiles();
    if (const std::string prefix = CompanionFolderOf(fileName); !prefix.empty()) {
        for (const std::string& file : GetOwner().ListFiles(*this)) {
            // For "page.htm" this takes "page_file/a.gif", but not a plain name such as
            // "page_file.gif", which lies in no folder.
            if (file.starts_with(prefix) && !IsPlainName(file))
                files.push_back(file);
        }
    }
    return files;
}

std::string CompanionFolderOf(std::string_view fileName)
{
    return EndsWithNoCase(fileName, ".htm") || EndsWithNoCase(fileName, ".html") ? BaseNameOf(fileName) + "_file" : "";
}

}  // namespace partora
