/// The action log: the edits made in the full score, in order. Any of them may be undone by itself.
#pragma once

#include "core/score/partitura.h"
#include "editor/logs/log_entry.h"

namespace partora {

class UndoLogFile : public ActionLog {
public:
    /// What is edited in a part view is not logged, nor is a command whose part does not exist.
    void NotifyCommand(const EditCommand& command) override;
    /// What the command that was logged last made shows grey until the edits are committed. Nothing when that command
    /// was not logged.
    void MarkLogged(const EditCommand& command);
    void AddSymEntry(const EditCommand& command) override { Append(command, true); }
    void NotifyDeleting(const Figura& figure) override;
    void Clear() override;
    /// Gives the marked symbols that pass the filter their own colours back.
    void ClearMarks() override;

    const std::vector<LogEntry>& GetEntries() const { return m_entries; }
    std::size_t Count() const { return m_entries.size(); }
    /// Of the entries that pass the filter.
    std::size_t CountShown() const;
    /// The `n`th of all entries, or with `filtered` of those that pass the filter. Null when there are fewer.
    const LogEntry* GetEntry(std::size_t n, bool filtered) const;
    /// "No Entry" when there is none.
    std::string FormatLine(std::size_t n, bool filtered) const;
    /// Of the `n`th of all entries; "NULL" when there is none.
    std::string DumpEntry(std::size_t n) const;

    const LogFilter& GetFilter() const { return m_filter; }
    void SetFilter(LogFilter filter);
    /// For the changes list. Null ends it.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    /// Carries out and logs the inverse of an entry, or tells the user why not.
    bool UndoEntry(std::size_t index);
    /// The last entry that can be undone and is no undoing itself, with what was logged with it, so that a deleted
    /// figure comes back whole. False when there is none, or when a part of it was refused (the user was told).
    bool UndoLast();
    /// The entries that must be undone before this one.
    std::vector<std::size_t> FindDependents(std::size_t index) const;
    /// The measure of an entry, with the symbol that it inserted if that is still there.
    Selection LocateSymbol(std::size_t index) const;
    /// The measure that a command concerns, with the symbol that it made if that is still there. For a new measure
    /// column, the new measure of the part.
    static Selection LocateSymbol(const EditCommand& command);

    /// The header names the score that the edits apply to. A failure is told to the user and leaves the file alone.
    [[nodiscard]] bool WriteACL(const Path& path, const std::string& scoreFile, const std::string& scoreDir,
                                int value) const override;

private:
    bool Append(const EditCommand& command, bool withNext);
    static void ShowMark(LogEntry& entry);
    static void HideMark(LogEntry& entry);
    bool RefuseIfDone(std::size_t index) const;

    std::vector<LogEntry> m_entries;
    LogFilter m_filter;
    std::optional<std::pair<int, LyricsRecord>> m_lyricsBefore;  ///< of the part of the figure being deleted
    std::function<void()> m_onChange;
};

/// The program's one. It logs once it is also provided as the `ActionLog`.
inline UndoLogFile& Log()
{
    return Use<UndoLogFile>();
}

}  // namespace partora
