/// Plays the user for a scope: notes every box, and answers questions from queues. An empty queue declines.
#pragma once

#include "base/prompts.h"

#include <deque>
#include <functional>
#include <optional>

namespace partora {

class RecordedPrompts : public Prompts {
public:
    std::vector<std::string> messages;  ///< The text of every box and question, in order.
    std::vector<std::string> captions;
    /// For every box and question, in order: whether it belonged to no window.
    std::vector<bool> alone;
    /// For every box and question, in order.
    std::vector<Icon> icons;
    /// The text of every question with the buttons OK and Cancel, which take Yes and No from `answers`.
    std::vector<std::string> okCancel;
    /// The title and first message of every progress box, and each later message.
    std::vector<std::string> progress;
    /// The range of every progress box, and the step that each update reached.
    std::vector<int> progressTotals, progressSteps;
    int openProgress = 0;  ///< Progress boxes begun and not yet ended.
    int busyCursors = 0;   ///< How often the busy cursor was set.

    std::deque<Answer> answers;
    std::deque<std::string> texts;
    std::deque<int> choices;
    /// The entries of every choice that was offered, in order.
    std::vector<std::vector<std::string>> offered;
    /// The size of every choice that was offered over the palette, in order.
    std::vector<ChoiceSize> paletteSizes;
    std::deque<Path> paths;
    /// Every choice of a file or folder that was asked for, in order.
    std::vector<FileRequest> requests;
    /// Runs at each step of a progress box, as the events that the box lets through would.
    std::function<void()> onProgress;
    /// Runs while each question is open, as what happens meanwhile in other programs.
    std::function<void()> onAsk;

    /// Forgets the boxes noted so far, and takes this answer for the next question when one is given.
    void StartOver(std::optional<Answer> next = std::nullopt)
    {
        messages.clear();
        captions.clear();
        alone.clear();
        icons.clear();
        if (next)
            answers.push_back(*next);
    }

    void Tell(const std::string& text, const std::string& caption, Icon icon, BoxOwner owner) override
    {
        Note(text, caption, owner == BoxOwner::None, icon);
    }

    Answer Ask(const std::string& text, const std::string& caption, bool withCancel, BoxOwner owner,
               Icon icon = Icon::None) override
    {
        Note(text, caption, owner == BoxOwner::None, icon);
        if (onAsk)
            onAsk();
        return Next(answers).value_or(withCancel ? Answer::Cancel : Answer::No);
    }

    bool AskOkCancel(const std::string& text, const std::string& caption) override
    {
        okCancel.push_back(text);
        return Ask(text, caption, false, BoxOwner::ActiveWindow) == Answer::Yes;
    }

    std::optional<std::string> AskText(const std::string& message, const std::string& caption, const std::string&,
                                       BoxOwner owner) override
    {
        Note(message, caption, owner == BoxOwner::None);
        return Next(texts);
    }

    std::optional<int> AskChoice(const std::string& message, const std::string& caption,
                                 const std::vector<std::string>& entries, BoxOwner owner) override
    {
        offered.push_back(entries);
        Note(message, caption, owner == BoxOwner::None);
        return Next(choices);
    }

    std::optional<int> AskPaletteChoice(const std::string& message, const std::string& caption,
                                        const std::vector<std::string>& entries, ChoiceSize size) override
    {
        paletteSizes.push_back(size);
        return AskChoice(message, caption, entries, BoxOwner::ActiveWindow);
    }

    std::optional<Path> AskFileToOpen(const FileRequest& request) override { return Take(request); }
    std::optional<Path> AskFileToSave(const FileRequest& request) override { return Take(request); }
    std::optional<Path> AskFolder(const FileRequest& request) override { return Take(request); }

    void BeginBusy() override { ++busyCursors; }

    void BeginProgress(const std::string& title, const std::string& message, int total) override
    {
        progress.push_back(title + " " + message);
        progressTotals.push_back(total);
        ++openProgress;
        OnProgress();
    }
    void EndProgress() override { --openProgress; }
    void UpdateProgress(int done, const std::string& message) override
    {
        progressSteps.push_back(done);
        if (!message.empty())
            progress.push_back(message);
        OnProgress();
    }

private:
    std::optional<Path> Take(const FileRequest& request)
    {
        requests.push_back(request);
        return Next(paths);
    }

    void OnProgress() const
    {
        if (onProgress)
            onProgress();
    }

    void Note(const std::string& text, const std::string& caption, bool withoutWindow = false, Icon icon = Icon::None)
    {
        messages.push_back(text);
        captions.push_back(caption);
        alone.push_back(withoutWindow);
        icons.push_back(icon);
    }

    template <class T>
    static std::optional<T> Next(std::deque<T>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        T next = queue.front();
        queue.pop_front();
        return next;
    }

    Provide<Prompts> m_installed{*this};
};

}  // namespace partora
