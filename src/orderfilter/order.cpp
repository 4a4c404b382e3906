#include "orderfilter/talvo_order_filter.h"

#include "base/directories.h"
#include "base/ini.h"
#include "base/process.h"
#include "base/text.h"
#include "platform/com/com.h"
#include "platform/com/registry.h"

namespace orderfilter {
namespace {

using namespace partora;

constexpr std::string_view kDownload = "LDdownload";
constexpr std::string_view kReadHeader = "LDreadheader";
constexpr std::string_view kEdit = "LDtalvoeditor";

/// What follows the keyword and the one character after it.
std::string_view AfterSeparator(std::string_view order, std::string_view keyword)
{
    return order.substr(std::min(keyword.size() + 1, order.size()));
}

/// A web page causes this, so neither the search path nor the browser's working folder has a say in what runs.
bool StartProgramAt(const std::string& program, std::string_view argument)
{
    return Path(program).is_absolute() && StartProgram({program, std::string(argument)}, PathSearch::No);
}

std::string InProgramFolder(const IniFile& settings, const std::string& name)
{
    const std::string folder = settings.Get("directories", "bin");
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

/// Without a configured folder the path would name the root of the file system, so nothing starts.
bool StartInProgramFolder(const IniFile& settings, const std::string& name, std::string_view argument)
{
    return !settings.Get("directories", "bin").empty() && StartProgramAt(InProgramFolder(settings, name), argument);
}

/// The program of a registered command: its quoted path, or else the text up to three characters after its last dot,
/// which keeps the program file's extension and the blanks of its folders' names.
std::string ProgramOf(std::string_view command)
{
    const std::size_t dot = command.rfind('.');
    if (command.starts_with('"') || dot == command.npos) {
        const Arguments words = SplitCommandLine(command);
        return words.empty() ? "" : words.front();
    }
    return std::string(command.substr(0, dot + 4));
}

/// The program that opens the header files of packages.
std::optional<std::string> RegisteredEditor()
{
    const com::Registry registry;
    const auto* values = registry.ValuesOf("tdfclearheader\\shell\\open\\command");
    if (!values) {
        com::MessageBox("Failed RegOpenKey", "");
        return std::nullopt;
    }
    for (const com::Registry::Value& value : *values) {
        if (std::string program = ProgramOf(value.data); !program.empty())
            return program;
    }
    com::MessageBox("Filed RegEnumValue", "");
    return std::nullopt;
}

void StartEditor(const IniFile& settings, const std::string& argument)
{
    if (const std::optional<std::string> editor = RegisteredEditor()) {
        if (!StartProgramAt(*editor, argument))
            com::MessageBox(Format("Failed to start:\n(%s) %s %s", *editor, '"' + *editor + '"', argument), "");
        return;
    }
    const std::string editor = settings.Get("applications", "zudaviroruv");
    com::MessageBox(InProgramFolder(settings, editor), "BinPath");
    StartInProgramFolder(settings, editor, argument);
}

}  // namespace

void OrderText::Append(std::string_view bytes)
{
    constexpr std::size_t kChunk = 32;
    for (std::size_t start = 0; start < bytes.size(); start += kChunk) {
        const std::string_view chunk = bytes.substr(start, kChunk);
        m_text += ReplaceAll(chunk.substr(0, chunk.find('\0')), "\"", "'");
    }
}

void TalvoOrderFilterPP::LaunchOrder(std::string_view quoted)
{
    std::string_view order = quoted;
    if (order.starts_with('"'))
        order.remove_prefix(1);
    if (order.ends_with('"'))
        order.remove_suffix(1);
    const IniFile settings = IniFile::Read(ConfigDir() / "talvodb.ini");
    if (order.starts_with(kDownload))
        StartInProgramFolder(settings, "Zandrovel", order.substr(kDownload.size()));
    else if (order.starts_with(kReadHeader))
        StartInProgramFolder(settings, "Quellmark", AfterSeparator(order, kReadHeader));
    else if (order.starts_with(kEdit))
        StartEditor(settings, std::string(AfterSeparator(order, kEdit)));
    else
        StartInProgramFolder(settings, "Brisquon.exe", order);
}

}  // namespace orderfilter
