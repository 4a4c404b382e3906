/// The reporter of faults. A failing operation names an error code; the message file of the code's area says what
/// it means and how grave it is, and so whether the user sees it.
#pragma once

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace partora {

enum class ErrorArea { General, Musical, LoadSave, Network, Pvm };
enum class Severity { Debug, Information, Warning, Error, Fault, Critical };

/// The program's own is `Use<ErrorManager>()`.
class ErrorManager {
public:
    virtual ~ErrorManager() = default;

    /// Reads the five message files from the current folder or else the error-messages directory. When one is missing
    /// it tells the user, and when one is malformed it says nothing; both answer false.
    [[nodiscard]] bool LoadErrFiles();

    virtual void Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method);
    /// A fault of the manager itself, such as a log that cannot be opened; nobody is told of it.
    virtual void ReportPlain(int /*level*/, std::string_view /*place*/, std::string_view /*text*/) {}

    /// Adds to the report that is being assembled; each report starts it afresh.
    void AppendText(std::string_view text) { m_report += text; }
    const std::string& GetReportText() const { return m_report; }

    /// The lowest severity that is shown.
    void SetThreshold(Severity threshold) { m_threshold = threshold; }
    /// Whether shown reports are also appended to "kebo.log".
    void SetLogging(bool on) { m_logging = on; }
    /// How the program ends after a fault or a critical error. The status is never 0.
    void SetFatalHandler(std::function<void(int status)> handler) { m_onFatal = std::move(handler); }

private:
    struct Message {
        std::string code;
        Severity severity;
        std::string text;
    };

    bool LoadArea(std::size_t area);
    void AppendPlace(std::string_view className, std::string_view method);
    void Log();

    std::array<std::vector<Message>, 5> m_messages;
    Severity m_threshold = Severity::Information;
    bool m_logging = false;
    std::string m_report;
    std::function<void(int)> m_onFatal = [](int status) { std::exit(status); };
};

/// Reports to the program's error manager. Class and method are shown as given: "Battuta", "SetBarra()".
void ReportError(ErrorArea area, std::string_view code, std::string_view className, std::string_view method);

}  // namespace partora
