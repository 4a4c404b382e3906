/// How code without a window talks to the user: boxes, questions, file choosers and progress. All texts are Latin-1.
#pragma once

#include "base/files.h"
#include "base/service.h"

#include <vector>

namespace partora {

enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Yes, No, Cancel };
/// A box opens over the window that the user works in, or, with `None`, stands alone centred on the screen, or, with
/// `PaletteFrame`, opens over the score editor's palette window.
enum class BoxOwner { ActiveWindow, None, PaletteFrame };

/// A chooser's size in pixels; zero fits it to its entries.
struct ChoiceSize {
    int width = 0;
    int height = 0;
};

struct FileRequest {
    std::string title;
    std::string wildcard = "*";  ///< "*.mid", or "MIDI files|*.mid|All files|*"; case does not matter.
    Path folder;
    std::string name;
    bool mayBeNew = false;  ///< A file to open need not exist yet.
    /// What a folder chooser asks, where it differs from its title.
    std::string message;
    /// A folder chooser made with no style flags, in place of the toolkit's default ones.
    bool bare = false;
};

/// Without a provider, messages go to the error stream and every question is declined.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual void Tell(const std::string& text, const std::string& caption, Icon icon, BoxOwner owner);
    virtual Answer Ask(const std::string& text, const std::string& caption, bool withCancel, BoxOwner owner,
                       Icon icon = Icon::None);
    /// A question with the buttons OK and Cancel: true for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption)
    {
        return Ask(text, caption, false, BoxOwner::ActiveWindow) == Answer::Yes;
    }
    virtual std::optional<std::string> AskText(const std::string& message, const std::string& caption,
                                               const std::string& initial, BoxOwner owner);
    /// Over the frame that the command works in, even when a palette asks, or standing alone.
    virtual std::optional<int> AskChoice(const std::string& message, const std::string& caption,
                                         const std::vector<std::string>& choices,
                                         BoxOwner owner = BoxOwner::ActiveWindow);
    /// The same chooser over the editor's palette window, at the given size.
    virtual std::optional<int> AskPaletteChoice(const std::string& message, const std::string& caption,
                                                const std::vector<std::string>& choices, ChoiceSize)
    {
        return AskChoice(message, caption, choices);
    }
    virtual std::optional<Path> AskFileToOpen(const FileRequest&) { return std::nullopt; }
    virtual std::optional<Path> AskFileToSave(const FileRequest&) { return std::nullopt; }
    virtual std::optional<Path> AskFolder(const FileRequest&) { return std::nullopt; }

    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    virtual void BeginProgress(const std::string& /*title*/, const std::string& /*message*/, int /*total*/) {}
    virtual void UpdateProgress(int /*done*/, const std::string& /*message*/) {}
    virtual void EndProgress() {}
};

/// These two, and `AskYesNo`, stand alone centred on the screen.
void InfoBox(const std::string& text);
void InfoBoxTitled(const std::string& text, const std::string& caption);
void MessageBox(const std::string& text, const std::string& caption = "Message", Icon icon = Icon::None);
/// A box with an OK button that belongs to no window.
void MessageBoxAlone(const std::string& text, const std::string& caption = "Message", Icon icon = Icon::None);
/// Without an icon, unless one is given.
bool AskYesNo(const std::string& text, const std::string& caption, Icon icon = Icon::None);
bool AskOkCancel(const std::string& text, const std::string& caption);
/// Over the window in use.
Answer AskYesNoCancel(const std::string& text, const std::string& caption);

/// Offers `text` for editing, in a prompt that stands alone, and replaces it by the answer; Cancel empties it. An
/// answer of more than `length` characters is cut to `length - 1`. True when the text is not empty afterwards.
bool GetTextFromUser(const std::string& message, std::string& text, std::size_t length, const std::string& caption);

/// The hourglass until the matching `EndBusy`. Calls nest: only the outermost pair changes the cursor.
void BeginBusy();
void EndBusy();

/// The hourglass, for a scope.
class BusyCursor {
public:
    BusyCursor() { BeginBusy(); }
    ~BusyCursor() { EndBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

/// A progress box, for a scope.
class Progress {
public:
    Progress(const std::string& title, const std::string& message, int total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// An empty message keeps the one shown.
    void Update(int done, const std::string& message = {});
};

}  // namespace partora
