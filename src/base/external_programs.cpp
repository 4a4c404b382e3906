/*
 * Opens files and web addresses with the desktop's default program for their type, and runs the
 * programs that the user has set. For opening, the extension leads through GIO to a desktop
 * entry's command line, which is split into words, stripped of its field codes and given the file
 * as its last argument. The same command line is also expanded to plain text, which serves to show
 * the user what failed to start. Failures end in a message box and not in a result, apart from a
 * file without an extension, which is passed over silently.
 */
#include "base/external_programs.h"

#include "base/prompts.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <string_view>

namespace partora {
namespace {

void Complain(const std::string& text)
{
    MessageBoxAlone(text, "Error", Icon::Warning);
}

bool IsWebAddress(std::string_view text)
{
    return text.starts_with("http") || text.starts_with("www") || text.starts_with("HTTP") || text.starts_with("WWW");
}

/// An address that names a site or a folder leads to its "index.html".
std::string PageOf(std::string address)
{
    if (address.find("://") == address.npos)
        address.insert(0, "http://");
    // Starting 3 past "://" leaves out the scheme's own slashes. Without the check for a path, the
    // last part of a bare host name would pass for a file extension. So "host/docs" gets a scheme
    // and "/index.html", while a name such as "host/a.html" gets only the scheme.
    const bool hasPath = address.find('/', address.find("://") + 3) != address.npos;
    if ((hasPath && !GetFileExtension(address).empty()) || address.find_first_of("?#") != address.npos)
        return address;
    return address + (address.ends_with('/') ? "index.html" : "/index.html");
}

/// The words, one blank between each two.
std::string Shown(const Arguments& command)
{
    std::string text;
    for (const std::string& word : command)
        text += (&word == command.data() ? "" : " ") + word;
    return text;
}

struct GObjectRelease {
    // unique_ptr calls this only for a pointer that is not null, so the null of a type without a
    // program is fine.
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ProgramInfo = std::unique_ptr<GAppInfo, GObjectRelease>;

/// The program is the one that the type's name chooses: neither what the file holds nor the scheme of an address may
/// choose another, as a general opener would let them. None for an unknown type, null when nothing opens it.
std::optional<ProgramInfo> ProgramForType(const std::string& extension)
{
    const std::string name = "file." + extension;
    // No contents are passed, so the guess rests on the made-up file name alone.
    g_autofree char* type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
    if (g_content_type_is_unknown(type))
        return std::nullopt;
    // With false, programs that accept only local paths and no URIs count too.
    return ProgramInfo(g_app_info_get_default_for_type(type, false));
}

std::string TextOf(const char* text)
{
    return text ? text : "";
}

}  // namespace

std::optional<Arguments> FileAssociations::FindOpenCommand(const std::string& extension)
{
    const auto program = ProgramForType(extension);
    if (!program)
        return std::nullopt;
    // Two failures stay apart for the caller: none is an unknown type, while an empty command
    // means that no program is set for the type or that its line gives no words.
    const char* line = *program ? g_app_info_get_commandline(program->get()) : nullptr;
    return line ? ProgramOfDesktopCommand(line) : Arguments{};
}

std::string FileAssociations::GetOpenCommand(const std::string& extension)
{
    const auto program = ProgramForType(extension);
    const char* line = program && *program ? g_app_info_get_commandline(program->get()) : nullptr;
    if (!line)
        return {};
    DesktopEntryFields entry;
    entry.name = TextOf(g_app_info_get_name(program->get()));
    if (G_IS_DESKTOP_APP_INFO(program->get())) {
        GDesktopAppInfo* desktopEntry = G_DESKTOP_APP_INFO(program->get());
        // This string is a new copy that has to be freed, unlike the name and the file name, which
        // still belong to the program info.
        g_autofree char* icon = g_desktop_app_info_get_string(desktopEntry, G_KEY_FILE_DESKTOP_KEY_ICON);
        entry.icon = TextOf(icon);
        entry.location = TextOf(g_desktop_app_info_get_filename(desktopEntry));
    }
    return ExpandDesktopCommand(line, " ", entry);
}

std::string ExpandDesktopCommand(std::string_view execLine, std::string_view file, const DesktopEntryFields& entry)
{
    std::string line;
    for (std::size_t at = 0; at < execLine.size(); ++at) {
        // A percent sign at the very end has no code letter after it and is copied as it stands.
        if (execLine[at] != '%' || at + 1 == execLine.size()) {
            line += execLine[at];
            continue;
        }
        // The increment consumes the code letter. "view %i %U" with icon "v" and file "a.x"
        // becomes "view --icon v a.x"; "%%" gives one percent sign, and codes not listed here
        // vanish.
        switch (execLine[++at]) {
        case '%': line += '%'; break;
        case 'f':
        case 'F':
        case 'u':
        case 'U': line += file; break;
        case 'i':
            if (!entry.icon.empty())
                line += "--icon " + entry.icon;
            break;
        case 'c': line += entry.name; break;
        case 'k': line += entry.location; break;
        default: break;
        }
    }
    return line;
}

Arguments ProgramOfDesktopCommand(const std::string& execLine)
{
    int count = 0;
    g_auto(GStrv) words = nullptr;
    // Splits by shell quoting without running a shell or expanding variables. It fails on an
    // unclosed quote and on an empty line, and the caller then gets no words.
    if (!g_shell_parse_argv(execLine.c_str(), &count, &words, nullptr))
        return {};
    Arguments program;
    for (int i = 0; i < count; ++i) {
        const std::string_view word = words[i];
        // The sandbox's markers around the file and the codes that stand for it or for the desktop entry.
        if (word == "@@" || word == "@@u" || word == "@@f")
            continue;
        std::string kept;
        bool dropped = false;
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (word[at] != '%' || at + 1 == word.size())
                kept += word[at];
            else if (word[++at] == '%')
                kept += '%';
            else
                dropped = true;
        }
        // A word that consisted of codes alone disappears, but one that was empty from the start,
        // written as "", stays an argument. "view --page=%i @@u %U @@" gives "view" and "--page=".
        if (!(dropped && kept.empty()))
            program.push_back(std::move(kept));
    }
    return program;
}

void TdfSettings::OpenWithAssociatedProgram(const Path& fileOrAddress, ProgramSlot /*kind*/, bool removeWhenDone)
{
    const bool onTheWeb = IsWebAddress(fileOrAddress.native());
    const std::string extension = onTheWeb ? "html" : GetFileExtension(fileOrAddress.native());
    if (extension.empty())
        return;

    const auto program = Use<FileAssociations>().FindOpenCommand(extension);
    if (!program)
        return Complain("No program associated with the extension:\n" + Utf8ToLatin1(extension));
    if (program->empty())
        return Complain("No program is correctly associated with the extension:\n" + Utf8ToLatin1(extension));

    // An absolute name cannot be taken for an option.
    std::error_code error;
    Arguments command = *program;
    // The file goes last wherever its code stood in the desktop entry, since the codes are gone by
    // now.
    command.push_back(onTheWeb ? PageOf(fileOrAddress) : std::filesystem::absolute(fileOrAddress, error).native());
    const bool started = removeWhenDone
                             ? StartProgram(command, std::make_shared<CleanAfterProcessTermination>(fileOrAddress))
                             : StartProgram(command);
    if (!started)
        Complain("Impossible to Execute!\n" + Utf8ToLatin1(Use<FileAssociations>().GetOpenCommand(extension)));
}

void TdfSettings::RunExternalProgram(const Arguments& arguments, ProgramSlot slot) const
{
    // The settings dialog's file chooser stores a bare path, which may have blanks in it.
    const std::string& line = GetProgramCommand(slot);
    if (line.empty())
        return Complain("Impossible to Execute, set the setting !\n");
    Arguments command = line.starts_with('/') && FileExists(line) ? Arguments{line} : SplitCommandLine(line);
    // A setting of blanks names no program, and cannot start.
    const bool named = !command.empty();
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (!named || !StartProgram(command))
        Complain("Impossible to Execute, correct the settings!\n" + Utf8ToLatin1(line + ' ' + Shown(arguments)));
}

std::string ExtractProgramCommand(std::string command)
{
    const auto removeAll = [&](std::string_view what) {
        // The search goes on from the cut without moving ahead, because the text behind it has
        // closed up to that place.
        for (std::size_t at = command.find(what); at != command.npos; at = command.find(what, at))
            command.erase(at, what.size());
    };
    // Joins neighbouring quoted pieces: "a" "b" becomes "ab" in one pair of quotes.
    removeAll("\" \"");
    constexpr std::string_view kDde = "WX_DDE#";
    if (command.find(kDde) == command.npos)
        return command;
    removeAll(kDde);
    removeAll("/dde#Flash##[open()]");
    const std::size_t open = command.find('"');
    if (open == command.npos)
        return command;
    const std::size_t close = command.find('"', open + 1);
    // Keeps the first quoted piece with its quotes and drops what surrounds it. For "a b" -x the
    // quotes are at 0 and 4, so 5 characters stay. Without a closing quote the rest is kept.
    return command.substr(open, close == command.npos ? command.npos : close - open + 1);
}

std::string GetFileNamePart(std::string_view file)
{
    const std::size_t separator = file.find_last_of("/\\");
    // Both kinds of slash separate. A path that ends in one has an empty name.
    if (separator != file.npos)
        return std::string(file.substr(separator + 1));
    // Reached only without a separator: "C:a.txt" gives "a.txt". The cast is needed because
    // isalpha is undefined for negative characters, which bytes above 127 can be.
    const bool drive = file.size() >= 2 && file[1] == ':' && std::isalpha(static_cast<unsigned char>(file[0]));
    return std::string(drive ? file.substr(2) : file);
}

std::string GetFileExtension(std::string_view file)
{
    // The folders are cut off first, so that the dot in "v1.2/readme" does not count.
    const std::string name = GetFileNamePart(file);
    const std::size_t dot = name.rfind('.');
    // A dot in first place starts a hidden file's name and no extension: ".profile" has none,
    // "a.tar.gz" has "gz", and "a." gives an empty text like a name without a dot.
    return dot == name.npos || dot == 0 ? "" : name.substr(dot + 1);
}

}  // namespace partora
