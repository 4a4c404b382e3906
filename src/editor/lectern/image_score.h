/// A score of scanned pages, as the one frame that shows it sees it. Every call comes in that frame's view.
#pragma once

#include "base/files.h"
#include "core/edit_command.h"
#include "core/graphics/geometry.h"
#include "editor/commands/performance_commands.h"
#include "textformat/score_text.h"

#include <vector>

namespace partora {

/// The steps of the navigation tools. Outside the print view a "page" of a symbolic score is one measure.
enum class Move { GotoStart, FastBack, PrevPage, NextPage, FastForward, GotoEnd };

/// The image section of a score text that its window reads starts it afresh.
class ImageScore : public ImageScoreTarget {
public:
    /// 1 once the image section of a score text has started it afresh, else 0.
    virtual int GetState() const { return 0; }

    /// On the current canvas.
    virtual void Draw() = 0;
    virtual void FitToWindow() = 0;

    virtual void SetCommand(const EditCommand& command) = 0;
    /// These answer whether a command ran.
    virtual bool LeftDown(GPoint point) = 0;
    virtual bool LeftUp(GPoint point) = 0;
    virtual void SetMetronome(Kind beat, bool dotted, int perMinute) = 0;

    virtual void Go(Move move) = 0;
    virtual void JumpDialog() = 0;
    virtual void GotoMeasure(int measure) = 0;
    virtual void GoToPage(int page) = 0;
    /// Whether the page shown is its last.
    virtual bool IsLastPage() const = 0;
    /// From 1 to `GetNumPages`.
    virtual int GetPage() const = 0;
    virtual int GetNumPages() const = 0;
    /// On the current canvas as `Draw` would draw it, leaving the page shown as it is.
    virtual void DrawPage(int page) = 0;
    /// For each page from 1, the ticks of 40 ms that the run to come spends on it, by the times of its measures from
    /// where the run starts; empty while no run is ready.
    virtual std::vector<int> GetPageTicks() const = 0;
    virtual int GetMeasureCount() const = 0;
    virtual int GetShownMeasure() const = 0;

    /// False, and the user is told, when it lacks what the print view and the next two need.
    virtual bool LoadPrintView() = 0;
    virtual void Print() = 0;
    virtual void EditPrintParameters() = 0;

    /// Takes the performance of the file at `path` for its next run, from its first step. False, and the user is
    /// told, when the file cannot be read or times no measure.
    virtual bool CheckPerformance(const Path& path) = 0;
    /// Its compilation: the paging ends and its performance is written. False, after a report, when nothing is.
    virtual bool EndPaging() { return false; }
    /// What the execution tools and keys do in its frame.
    virtual PerformanceCommands& GetPerformance() { return Use<PerformanceCommands>(); }
};

}  // namespace partora
