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

constexpr AreaInfo kAreas[] = {
    {"generale", "general.err"}, {"musicale", "musical.err"}, {"load & save", "loadsav.err"},
    {"rete", "net.err"},         {"PVM", "pvm.err"},
};

constexpr const char* kSeverityNames[] = {"Debug", "Information", "Warning", "Error", "Fault", "Critical"};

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
    for (std::size_t i = 0; i < words.size(); i += 3) {
        const int severity = i + 2 < words.size() ? ParseInt(words[i + 1]).value_or(-1) : -1;
        if (severity < 0 || severity >= std::ssize(kSeverityNames)) {
            InfoBox(Format("Error file %s is malformed", kAreas[area].file));
            return false;
        }
        messages.push_back({std::string(words[i]), static_cast<Severity>(severity), std::string(words[i + 2])});
    }
    m_messages[area] = std::move(messages);
    return true;
}

void ErrorManager::Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method)
{
    const auto place = [&] {
        return Format("\nClasse : %s\nMetodo : %s", std::string(className), std::string(method));
    };
    const std::vector<Message>& messages = m_messages[static_cast<int>(area)];
    const auto message = std::ranges::find(messages, code, &Message::code);
    if (message == messages.end()) {
        InfoBox("Il tipo di errore specificato non e` stato riscontrato nei file ERR.\n\ncodice descritto: " +
                std::string(code) + place());
        return;
    }

    if (message->severity >= m_threshold) {
        const std::string report = Format("Area %s:\n%s: %s%s", kAreas[static_cast<int>(area)].name,
                                          kSeverityNames[static_cast<int>(message->severity)], message->text, place());
        InfoBox(report);
        if (m_logging)
            std::ofstream("kebo.log", std::ios::app) << "--- TORVI ---\n" << report << '\n';
    }
    if (message->severity >= Severity::Fault)
        m_onFatal(std::clamp(static_cast<int>(message - messages.begin()), 1, 255));
}

void ReportError(ErrorArea area, std::string_view code, std::string_view className, std::string_view method)
{
    Use<ErrorManager>().Report(area, code, className, method);
}

}  // namespace partora
