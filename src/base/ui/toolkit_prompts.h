/// The user's side of `Prompts`: the toolkit's boxes and choosers, over the active window.
#pragma once

#include "base/prompts.h"

#include <memory>

// Declared rather than included, which keeps the toolkit's headers out of whatever includes this
// one.
class wxProgressDialog;
class wxWindow;

namespace partora {

// The questions are modal: each returns only once its box is closed. They leave the object
// unchanged; only the progress methods touch its state.
class ToolkitPrompts : public Prompts {
public:
    ToolkitPrompts();
    // Progress boxes that are still open are destroyed along with the object.
    ~ToolkitPrompts() override;

    void Tell(const std::string& text, const std::string& caption, Icon icon, BoxOwner owner) override;
    // Without `withCancel` the answer is Yes or No, also when the box is closed by other means.
    Answer Ask(const std::string& text, const std::string& caption, bool withCancel, BoxOwner owner) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    std::optional<std::string> AskText(const std::string& message, const std::string& caption,
                                       const std::string& initial, BoxOwner owner) override;
    // Gives the index of the chosen row in `choices`, or nullopt if cancelled.
    std::optional<int> AskChoice(const std::string& message, const std::string& caption,
                                 const std::vector<std::string>& choices, BoxOwner owner) override;
    std::optional<int> AskPaletteChoice(const std::string& message, const std::string& caption,
                                        const std::vector<std::string>& choices, ChoiceSize size) override;
    std::optional<Path> AskFileToOpen(const FileRequest& request) override;
    std::optional<Path> AskFileToSave(const FileRequest& request) override;
    std::optional<Path> AskFolder(const FileRequest& request) override;

    // Each call needs its own EndBusy, also on the paths that fail.
    void BeginBusy() override;
    void EndBusy() override;
    void BeginProgress(const std::string& title, const std::string& message, int total) override;
    // Applies to the box begun last; does nothing if none is open.
    void UpdateProgress(int done, const std::string& message) override;
    void EndProgress() override;

private:
    // The dialog behind AskChoice and AskPaletteChoice, which differ in parent, size and owner. It
    // is static because it needs nothing of the object.
    static std::optional<int> RunChoice(const std::string& message, const std::string& caption,
                                        const std::vector<std::string>& choices, wxWindow* parent, ChoiceSize size,
                                        BoxOwner owner = BoxOwner::ActiveWindow);

    std::vector<std::unique_ptr<wxProgressDialog>> m_progress;  ///< Innermost last.
};

}  // namespace partora
