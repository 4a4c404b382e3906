#include "base/prompts.h"

#include "base/text.h"

namespace partora {

void Prompts::Tell(const std::string& text, const std::string&, Icon, BoxOwner)
{
    std::fprintf(stderr, "%s\n", Latin1ToUtf8(text).c_str());
}

Answer Prompts::Ask(const std::string&, const std::string&, bool withCancel, BoxOwner, Icon)
{
    return withCancel ? Answer::Cancel : Answer::No;
}

std::optional<std::string> Prompts::AskText(const std::string&, const std::string&, const std::string&, BoxOwner)
{
    return std::nullopt;
}

std::optional<int> Prompts::AskChoice(const std::string&, const std::string&, const std::vector<std::string>&, BoxOwner)
{
    return std::nullopt;
}

void InfoBox(const std::string& text)
{
    InfoBoxTitled(text, "  ");
}

void InfoBoxTitled(const std::string& text, const std::string& caption)
{
    Use<Prompts>().Tell(text, caption, Icon::Information, BoxOwner::None);
}

void MessageBox(const std::string& text, const std::string& caption, Icon icon)
{
    Use<Prompts>().Tell(text, caption, icon, BoxOwner::ActiveWindow);
}

void MessageBoxAlone(const std::string& text, const std::string& caption, Icon icon)
{
    Use<Prompts>().Tell(text, caption, icon, BoxOwner::None);
}

bool AskYesNo(const std::string& text, const std::string& caption, Icon icon)
{
    return Use<Prompts>().Ask(text, caption, false, BoxOwner::None, icon) == Answer::Yes;
}

bool AskOkCancel(const std::string& text, const std::string& caption)
{
    return Use<Prompts>().AskOkCancel(text, caption);
}

Answer AskYesNoCancel(const std::string& text, const std::string& caption)
{
    return Use<Prompts>().Ask(text, caption, true, BoxOwner::ActiveWindow);
}

bool GetTextFromUser(const std::string& message, std::string& text, std::size_t length, const std::string& caption)
{
    text = Use<Prompts>().AskText(message, caption, text, BoxOwner::None).value_or("");
    if (text.size() > length)
        text.resize(length > 0 ? length - 1 : 0);
    return !text.empty();
}

void BeginBusy()
{
    Use<Prompts>().BeginBusy();
}

void EndBusy()
{
    Use<Prompts>().EndBusy();
}

Progress::Progress(const std::string& title, const std::string& message, int total)
{
    Use<Prompts>().BeginProgress(title, message, total);
}

Progress::~Progress()
{
    Use<Prompts>().EndProgress();
}

void Progress::Update(int done, const std::string& message)
{
    Use<Prompts>().UpdateProgress(done, message);
}

}  // namespace partora
