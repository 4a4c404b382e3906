/*
 * Loads a table of messages for each area, then looks up reported codes in it to compose, show
 * and, if asked, log a report. `LoadErrFiles` has to come first, since a code that is not in its
 * table gets only a fixed text. The pieces of a report gather in `m_report`, which the message box
 * and the log both take. A grave message ends in the fatal handler.
 */
#include "core/error_manager.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"

#include <algorithm>
#include <fstream>

namespace partora {
namespace {

struct AreaInfo {
    const char* name;
    const char* file;
};

// Indexed by `ErrorArea` and by the place in `m_messages`, so the order and number of all three
// have to agree.
constexpr AreaInfo kAreas[] = {
    {"generale", "general.err"}, {"musicale", "musical.err"}, {"load & save", "loadsav.err"},
    {"rete", "net.err"},         {"PVM", "pvm.err"},
};

// Indexed by `Severity`; a message file gives the same number, from 0 for "Debug" to 5 for
// "Critical".
constexpr const char* kSeverityNames[] = {"Debug", "Information", "Warning", "Error", "Fault", "Critical"};

/// An area knows this many codes; a message file's further entries are read and then ignored.
constexpr std::size_t kMessagesPerArea = 30;

std::optional<std::string> ReadMessageFile(const char* name)
{
    if (auto text = ReadFile(name))
        return text;
    // Without an error-messages directory the name stands alone again.
    const auto path = SafeJoin(GetDirVariable(kErrorDirVariable).value_or(Path()), name);
    return path ? ReadFile(*path) : std::nullopt;
}

}  // namespace

bool ErrorManager::LoadErrFiles()
{
    for (std::size_t area = 0; area < m_messages.size(); ++area) {
        if (!LoadArea(area))
            return false;
    }
    return true;
}

bool ErrorManager::LoadArea(std::size_t area)
{
    const std::optional<std::string> text = ReadMessageFile(kAreas[area].file);
    if (!text) {
        InfoBox("Error files not found\n set Error Messages Directory");
        return false;
    }

    std::vector<Message> messages;
    const std::vector<std::string_view> words = SplitWords(*text);
    // An entry is three items: code, severity number and text. With seven items the last entry
    // starts at 6 and lacks two, so its severity becomes -1 and the file is refused.
    for (std::size_t i = 0; i < words.size(); i += 3) {
        const int severity = i + 2 < words.size() ? ParseInt(words[i + 1]).value_or(-1) : -1;
        // A file that cannot be read whole ends the program, as a missing one does, but without a word.
        if (severity < 0 || severity >= std::ssize(kSeverityNames))
            return false;
        if (messages.size() < kMessagesPerArea)
            messages.push_back({std::string(words[i]), static_cast<Severity>(severity), std::string(words[i + 2])});
    }
    // Replaced only once the whole file has been read, so a refused file leaves the area's earlier
    // messages in place.
    m_messages[area] = std::move(messages);
    return true;
}

void ErrorManager::AppendPlace(std::string_view className, std::string_view method)
{
    AppendText("\nClasse : ");
    AppendText(className);
    AppendText("\nMetodo : ");
    AppendText(method);
}

void ErrorManager::Log()
{
    std::ofstream log("kebo.log", std::ios::app);
    if (!log) {
        // `Report` would overwrite `m_report` and, with logging on, could come back here without
        // end.
        ReportPlain(4, "ErrorManager::ErrorOnFile", "Cannot open log file");
        return;
    }
    log << "--- TORVI ---\n" << m_report << '\n';
}

void ErrorManager::Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method)
{
    const std::vector<Message>& messages = m_messages[static_cast<int>(area)];
    const auto message = std::ranges::find(messages, code, &Message::code);
    // An unknown code has no severity, so it is shown whatever the threshold, is not logged and
    // does not end the program.
    if (message == messages.end()) {
        m_report.clear();
        for (const std::string_view text :
             {"Il tipo di errore specificato non e` stato riscontrato nei file ERR.\n", "\n", "codice descritto", ": "})
            AppendText(text);
        AppendText(code);
        AppendPlace(className, method);
        InfoBox(m_report);
        return;
    }

    if (message->severity >= m_threshold) {
        m_report.clear();
        for (const std::string_view text : {"Area ", kAreas[static_cast<int>(area)].name, ":\n",
                                            kSeverityNames[static_cast<int>(message->severity)], ": "})
            AppendText(text);
        AppendText(message->text);
        AppendPlace(className, method);
        InfoBox(m_report);
        if (m_logging)
            Log();
    }
    // Stands outside the threshold test, so a fault that is not shown still ends the program. The
    // status is the entry's index in its area, but at least 1: entries 0 and 1 both give 1, entry
    // 7 gives 7.
    if (message->severity >= Severity::Fault)
        m_onFatal(std::clamp(static_cast<int>(message - messages.begin()), 1, 255));
}

void ReportError(ErrorArea area, std::string_view code, std::string_view className, std::string_view method)
{
    Use<ErrorManager>().Report(area, code, className, method);
}

}  // namespace partora
