/// What the master and the lecterns add to the score of their windows: the commands by which the network between
/// them is tested, and, for the master, the table of the lecterns.
#pragma once

#include "base/files.h"
#include "core/score/partitura.h"
#include "editor/lectern/ld_mas.h"

#include <array>

namespace partora {

class PerformingWindow;

/// Where the network tests keep their files.
Path GetCommandFilePath();
Path GetMeasureTracePath();

/// The master's role.
class MaMass : public ScoreRole {
public:
    static constexpr std::size_t kLecternCount = 255;

    /// A lectern that shows a part. Nothing names the lecterns yet: an entry without a name is free.
    struct Lectern {
        std::optional<std::string> name;
        int part = 0;  ///< from 1; 0 for none
        int value = 0;
    };

    explicit MaMass(PerformingWindow& window) : m_window(window) {}

    /// `RunCommandFile` carries out the command that the command file holds, `EmptyCommandFile` empties it,
    /// `DrawTestRectangle` outlines a band across the window and `StartNetworkRun` starts the execution.
    void ReadFromNetwork(const EditCommand& command) override;
    void PostNetCommand(const EditCommand& command) override { m_netCommand = command; }
    /// With both its places, as the master's own ("Local", "Davavorir", "None"), marked as new.
    void LogCommand(const EditCommand& command) override;
    /// What the master's command made stands out as new.
    void MarkLogged(const EditCommand& command) override;
    /// The next rectangle of the command starts from no selection.
    void BandDone(EditCommand& pending) override { ClearCommandArgs(pending); }
    /// The pages are found once, until the score is edited again; the measures of the lecterns fold first.
    void PrepareExecution() override;
    /// An accepted performance leaves the master positioned at its first measure.
    bool CheckPerformance(const Path& path) override;
    MeasurePosition PositionJump(MeasurePosition measure) override;
    /// The command last received or to be passed on.
    const EditCommand& GetNetCommand() const { return m_netCommand; }

    std::array<Lectern, kLecternCount>& GetLecterns() { return m_lecterns; }
    /// Every lectern of that name.
    void SetLecternValue(std::string_view name, int value) override;
    void SetAllLecternValues(int value) override;
    /// Before the pages are formatted for an execution: the part of each lectern whose value is 1 compresses its
    /// measures, and that of each whose value is 0 shows them whole.
    void ApplyLecternValues() const;

private:
    void RunCommandFile();

    PerformingWindow& m_window;
    EditCommand m_netCommand;
    std::array<Lectern, kLecternCount> m_lecterns;
};

/// The role of a lectern, which writes where its measures stand in the performance.
class LoMas : public ScoreRole {
public:
    LoMas(PerformingWindow& window, const LdMas& messages) : m_window(window), m_messages(messages) {}

    void ReadFromNetwork(const EditCommand& command) override;
    /// The lectern goes through its pages and marks them.
    void PrepareExecution() override;
    /// An accepted performance leaves the lectern at its first measure, but not positioned for a run: the master
    /// leads that.
    bool CheckPerformance(const Path& path) override;
    int GetBusy() const override { return m_messages.GetBusy(); }
    /// Nothing is passed on.
    int ReportSteps(int steps) override { return steps; }

private:
    void TraceMeasures() const;

    PerformingWindow& m_window;
    const LdMas& m_messages;
};

/// The words of a command file are the fields of a command in the order of a log record, each a number written
/// without a sign. A short file leaves the fields after it as they were.
void ReadCommandWords(std::string_view text, EditCommand& command);

}  // namespace partora
