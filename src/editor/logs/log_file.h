/// The action log: the edits made in the full score, in order. Any of them may be undone by itself.
#pragma once

#include "core/score/partitura.h"
#include "editor/logs/log_entry.h"

#include <array>
#include <optional>
#include <string>

namespace partora {

/// Keeps the entries and decides which of them to undo; how a command is undone is left to the kind of log.
class LogFile : public ActionLog {
public:
    void NotifyExecuting(const Spartito& part) override;
    /// What is edited in a part view is not logged, nor is a command whose part does not exist.
    void NotifyCommand(const EditCommand& command) override;
    /// What the command that was logged last made shows grey until the edits are committed. Nothing when that command
    /// was not logged.
    void MarkLogged(const EditCommand& command);
    /// Appends an entry for a copy of the command; origins longer than `LogEntry::kMaxOrigin` are cut there.
    LogEntry& Add(int number, const std::array<std::string, 3>& origins, const EditCommand& command,
                  LogEntry::Place first, LogEntry::Place second, bool remote, bool marked);
    bool AddSymEntry(const EditCommand& command) override { return Append(command, true); }
    void NotifyDeleting(const Figura& figure) override;
    /// A sign or space that an insertion took the place of is logged as deleted with it, so that undoing the
    /// insertion brings it back.
    void NotifyReplaced(const EditCommand& command, const EditCommand& deletion) override;
    /// Logged just before the edit told last, so that undoing that edit brings back first what the sign reached for.
    void NotifyDropped(const EditCommand& deletion) override;
    void Clear() override;
    /// Gives the marked symbols that pass the filter their own colours back.
    void ClearMarks() override;
    void RemoveTempLog() override;

    const std::vector<LogEntry>& GetEntries() const { return m_entries; }
    std::size_t Count() const { return m_entries.size(); }
    /// Of the entries that pass the filter.
    std::size_t CountShown() const;
    /// The `n`th of all entries, or with `filtered` of those that pass the filter. Null when there are fewer.
    const LogEntry* GetEntry(std::size_t n, bool filtered) const;
    /// "No Entry" when there is none.
    std::string FormatLine(std::size_t n, bool filtered) const;
    /// The lines of the changes list: those of the entries that pass the filter, in order.
    std::vector<std::string> DisplayLines() const;
    /// Gives the changes list its lines anew, while it is shown; without `keepSelection` the first entry becomes the
    /// selected one.
    void BuildDisplay(bool keepSelection);
    /// Of the `n`th of all entries; "NULL" when there is none.
    std::string DumpEntry(std::size_t n) const;

    const LogFilter& GetFilter() const { return m_filter; }
    void SetFilter(LogFilter filter);
    /// Opens the changes list with the title, or brings it forward when it is open.
    void ShowChanges(const std::string& title);
    /// Closes the changes list; no entry is selected any more.
    void CloseChanges();
    /// For the changes list: told to show the lines anew. Null ends it.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    /// The entry chosen in the changes list, counted over all entries; -1 for none.
    int GetSelected() const { return m_selected; }
    void SetSelected(int index) { m_selected = index; }

    /// Carries out and logs the inverse of an entry, or tells the user why not.
    bool UndoEntry(std::size_t index);
    /// The last entry that can be undone and is no undoing itself, with what was logged with it, so that a deleted
    /// figure comes back whole. False when there is none, or when a part of it was refused (the user was told).
    bool UndoLast();
    /// The entries that must be undone before this one.
    std::vector<std::size_t> FindDependents(std::size_t index) const;
    /// The colour that the symbol of an entry for the command shows. A marked entry is new: the master's own edits
    /// show grey, and those that a lectern sent or that carry a number other colours. An acknowledged one has the
    /// normal colour of symbols.
    static Color MarkColour(const EditCommand& command, int number, bool remote, bool marked);
    /// The measure of an entry, with the symbol that it inserted if that is still there.
    Selection LocateSymbol(std::size_t index) const;
    /// The measure that a command concerns, with the symbol that it made if that is still there. For a new measure
    /// column, the new measure of the part, and the part as what changed.
    static Selection LocateSymbol(const EditCommand& command);

    /// The header names the score that the edits apply to. An empty log leaves an empty file; a failure to write is
    /// told to the user and leaves the file alone.
    [[nodiscard]] bool WriteACL(const Path& path, const std::string& scoreFile, const std::string& scoreDir, int value,
                                const std::function<bool()>& mayReplace,
                                std::optional<std::string>* written) const override;
    /// Every entry as an "S" record, in order.
    std::string SerializeAll() const;

    /// Each receives a copy of the logged command, marked as an undo, and turns it into its inverse, which it runs:
    /// 0 when that ran, 1 when it failed or cannot be made.
    virtual int ReinsertFigure(EditCommand& command) = 0;
    virtual int RemoveFigure(EditCommand& command) = 0;
    virtual int ReinsertSign(EditCommand& command) = 0;
    virtual int RemoveSign(EditCommand& command) = 0;
    virtual int ReinsertSpanner(EditCommand& command) = 0;
    virtual int RemoveSpanner(EditCommand& command) = 0;
    /// -1 when the score does not allow the undo now (the user was told why). Else, for a figure, the figure after
    /// which it comes back (0 for the start of its layer, or the chord that takes it); else 0.
    virtual int CheckUndo(const EditCommand& command) = 0;
    /// The inverse command that runs, while the views are told of it.
    virtual void SetCurrentCommand(const EditCommand& command) = 0;
    /// Null before the first undo.
    virtual const EditCommand* GetCurrentCommand() const = 0;

protected:
    LogFile() = default;
    /// While an entry is undone: whether that entry was itself logged by an undoing.
    bool UndoesAnUndoing() const { return m_undoingAnUndoing; }

private:
    bool Append(const EditCommand& command, bool withNext);
    static void ShowMark(LogEntry& entry);
    static void HideMark(LogEntry& entry);
    bool RefuseIfDone(std::size_t index) const;
    /// Tells the changes list, when it is shown.
    void Changed(bool keepSelection = true);
    /// The stems that the entry logged last for the part left.
    void RecordStemsLeft(const Spartito& part);

    std::vector<LogEntry> m_entries;
    LogFilter m_filter;
    std::optional<std::pair<int, LyricsRecord>> m_lyricsBefore;  ///< of the part of the figure being deleted
    std::optional<std::pair<int, StemsRecord>> m_stemsBefore;    ///< of the part of the command being carried out
    std::function<void()> m_onChange;
    bool m_shown = false;
    int m_selected = -1;
    bool m_undoingAnUndoing = false;
};

/// The window in which the user sees the log; the editor provides it. Without one, nothing is shown.
class ChangesList {
public:
    virtual ~ChangesList() = default;
    virtual void Open(const std::string& /*title*/) {}
    virtual void Close() {}
};

/// Deletes the records that a saved log file takes before those of the log.
void RemoveTempLog();

/// The log of the editor: it undoes an entry by running the inverse command, as a user's command runs, so that the
/// score, its views and the log stay in step.
class UndoLogFile final : public LogFile {
public:
    int ReinsertFigure(EditCommand& command) override;
    int RemoveFigure(EditCommand& command) override;
    int ReinsertSign(EditCommand& command) override;
    int RemoveSign(EditCommand& command) override;
    int ReinsertSpanner(EditCommand& command) override;
    int RemoveSpanner(EditCommand& command) override;
    int CheckUndo(const EditCommand& command) override;
    void SetCurrentCommand(const EditCommand& command) override { m_current = command; }
    const EditCommand* GetCurrentCommand() const override { return m_current ? &*m_current : nullptr; }
    bool IsUndoing() const override { return m_inverseRuns; }

private:
    /// Figures, signs and spanners go alike.
    int Remove(EditCommand& command);
    int RefuseUnknown();
    template <typename Run>
    int RunInverse(const EditCommand& inverse, Run run);

    std::optional<EditCommand> m_current;
    bool m_inverseRuns = false;
};

/// The program's one. It logs once it is also provided as the `ActionLog`.
inline UndoLogFile& Log()
{
    return Use<UndoLogFile>();
}

}  // namespace partora
