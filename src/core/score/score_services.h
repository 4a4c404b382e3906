/// What the score asks of the folders built after it: windows, dialogs, file formats, the package, the action log.
#pragma once

#include "base/files.h"
#include "core/score/score_content.h"

#include <functional>

namespace partora {

/// The part that the clipboard file holds, when the file completed it, and whether the file was read without a fault.
struct ClipboardPart {
    std::unique_ptr<Spartito> part;
    /// Those that follow it in a file that holds several.
    std::vector<std::unique_ptr<Spartito>> further;
    bool clean = false;
};

/// A view that a window shows: its slot, and the place from 1 of the part that it shows alone, 0 for the full score.
struct OpenView {
    int slot = 0;
    int part = 0;

    bool operator==(const OpenView&) const = default;
};

class ScoreViews {
public:
    virtual ~ScoreViews() = default;

    /// Every view that a window shows; without windows, the current view alone.
    virtual std::vector<OpenView> GetOpenViews() const
    {
        return {{CurView().CurViewIndex, CurView().PartWindowActive() ? CurView().CurPartView : 0}};
    }

    /// Redraws the other views that show the part at that place, from 1; all of them for 0.
    virtual void RefreshViews(int /*part*/) {}
    /// Makes the command the pending one of every open view.
    virtual void SendCommandToAll(const EditCommand&) {}
    virtual void SetTitle(const std::string&) {}
    virtual void CopyRectToClipboard(const GRect&) {}
    /// The pointer drags no band or box any more.
    virtual void StopMouseTracking() {}
    /// The commands from `Compile` to `JumpExecution`, and `Slower` and `Faster`.
    /// False when a check of the score refused the command, which then stays as it was.
    virtual bool ControlExecution(const EditCommand&) { return true; }
    /// After a tempo mark changed a compiled score: the measures of the first part are timed again, and the times
    /// stored beside the score.
    virtual void RetimeExecution() {}
    /// `NewLyric`, `EditLyric`, `HideLyric`, `SelectLyric` and `OpenLyricEditor`.
    virtual bool LyricCommand(Cmd, Spartito&) { return false; }
};

class ActionLog {
public:
    virtual ~ActionLog() = default;

    /// After each command that was carried out, with what its target wrote into it.
    virtual void NotifyCommand(const EditCommand&) {}
    /// For each sign and spanner that goes with a deleted figure, before the deletion itself. False when it is not
    /// logged, as a command for a part that does not exist is not.
    virtual bool AddSymEntry(const EditCommand&) { return false; }
    /// Before a command is carried out on a part.
    virtual void NotifyExecuting(const Spartito&) {}
    /// Before a figure of a part goes, and its syllables move to its neighbours.
    virtual void NotifyDeleting(const Figura&) {}
    /// For each sign or space that a command put out of its place, with the deletion that would have removed it,
    /// before the command itself is told.
    virtual void NotifyReplaced(const EditCommand& /*command*/, const EditCommand& /*deletion*/) {}
    /// For a sign that the layout took away when what it reached for was gone, with the deletion that would have
    /// removed it. It goes with the edit told last, which left the sign without its partner.
    virtual void NotifyDropped(const EditCommand& /*deletion*/) {}
    /// While the inverse of a logged edit runs, which is to leave the score as it was before that edit.
    virtual bool IsUndoing() const { return false; }
    /// When another score is started or loaded, and when the edits are committed.
    virtual void Clear() {}
    /// When the edits are committed: the symbols that they made no longer stand out as new.
    virtual void ClearMarks() {}
    /// When the edits are committed and when a new score is started: the records that a saved log file takes before
    /// those of the log are dropped.
    virtual void RemoveTempLog() {}
    /// Writes the log into an action-log file whose header names the score that the edits apply to. A failure has
    /// been told to the user. As `ReplaceFile`: `mayReplace`, where given, is asked while no other program saves the
    /// file, and a false answer leaves it alone without a word; `written`, where given, gets the version of this save.
    virtual bool WriteACL(const Path& /*path*/, const std::string& /*scoreFile*/, const std::string& /*scoreDir*/,
                          int /*value*/, const std::function<bool()>& /*mayReplace*/,
                          std::optional<std::string>* /*written*/) const
    {
        return false;
    }
};

/// Measures from `first` to `last` of the part at a place, or of all parts for 0. A `last` of 0 is the end.
struct MeasureRange {
    MeasurePosition first = 1;
    MeasurePosition last = 0;
    int part = 0;
    /// The user asked for the first measure alone, which needs no progress box.
    bool single = false;
};

/// Each answers false or nothing when the user cancels.
class ScoreDialogs {
public:
    virtual ~ScoreDialogs() = default;

    /// Calls `Justify` itself; true when it did, even if the user then cancelled.
    virtual bool RunJustifyDialog() { return false; }
    virtual std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDialog() { return std::nullopt; }
    /// Two layer indices below `layers`.
    virtual std::optional<std::pair<int, int>> RunMoveLayerDialog(int /*layers*/) { return std::nullopt; }
    virtual std::vector<int> ChooseLayers(int /*layers*/) { return {}; }
    /// The measures to beam, and whether to beam them (else their beams are taken away).
    virtual std::optional<std::pair<MeasureRange, bool>> ChooseBeamingRange() { return std::nullopt; }
    virtual std::optional<MeasureRange> ChooseStemRange() { return std::nullopt; }
    /// 1 when the dialog was shown.
    virtual int RunViewLayerDlg(Spartito&) { return 0; }
    virtual bool EditTextBox(CasellaTxt&) { return false; }
    /// The margins and staff distance of the first block of the computer view's format.
    virtual bool RunCwParamsDlg(PrintParams& /*screen*/) { return false; }
    /// Adds the chosen file to the package.
    virtual bool EditImageBox(CasellaImg&) { return false; }
};

/// A reader that fails has told the user why.
class ScoreFiles {
public:
    virtual ~ScoreFiles() = default;

    virtual std::optional<ScoreContent> ReadScoreText(const Path&) { return std::nullopt; }
    virtual bool WriteScoreText(const ScoreContent&, const Path&) { return false; }
    /// The same, but once no other program can be saving the score text, and before anything is written, the save
    /// asks `mayReplace` whether it may go on: false stops it without a word. `written`, where given, gets the version
    /// that the save gave the main file, taken before another program's save can follow it.
    virtual bool ReplaceScoreText(const ScoreContent& score, const Path& path, const std::function<bool()>& mayReplace,
                                  std::optional<std::string>* written)
    {
        if (!mayReplace() || !WriteScoreText(score, path))
            return false;
        if (written)
            *written = FileVersion(path);
        return true;
    }
    /// A measure, and the part of the open score that its copy goes to.
    struct MeasureCopy {
        const Battuta* source;
        Spartito* target;
    };
    /// Each copy, with the spanners that lie wholly in its measure, goes in at `position` of its part, or after the
    /// last measure of a part that has fewer. Either all go in, or none.
    virtual bool PasteMeasures(const std::vector<MeasureCopy>&, MeasurePosition) { return false; }
    /// Reads the measures of a score text into the parts of the open score that it names, after their last measures.
    /// A syntax error is shown with its line; then nothing changes, and the answer is false.
    virtual bool ParseMeasureText(std::string /*text*/) { return false; }

    /// The syllables of a lyric file, bound to the figures of `part`. None for bytes that are no lyric of that part.
    virtual std::optional<ListaSillabe> ReadLyr(std::string_view /*text*/, const Spartito& /*part*/)
    {
        return std::nullopt;
    }

    virtual bool WriteClipboard(const Spartito&) { return false; }
    virtual ClipboardPart ReadClipboard() { return {}; }

    /// Appends the parts of the file to the score. Track 0 means all; `key` is a key code.
    virtual bool ImportMidi(ScoreContent&, const Path&, int /*track*/, int /*key*/) { return false; }
    /// Asks for the file and the format.
    virtual bool ExportMidi(ScoreContent&) { return false; }
};

class TDFTreeItemData;

/// Places count from 1.
class ScorePackage {
public:
    virtual ~ScorePackage() = default;

    virtual void NotifyPartInserted(int /*place*/, const std::string& /*name*/) {}
    virtual void NotifyPartRemoved(int /*place*/) {}
    virtual void NotifyPartMoved(int /*from*/, int /*to*/) {}
    virtual void NotifyPartShown(int /*place*/, bool /*shown*/) {}
    virtual void NotifyModified() {}
    /// The part sings other words than its lyric's file holds.
    virtual void NotifyLyricChanged(const Spartito&) {}
    /// Writes the part's words into the file of its lyric, so that they outlive the part. False when that failed.
    virtual bool StoreLyric(const Spartito&) { return true; }
    /// The identifier of the component that holds the part's words; empty when it has none.
    virtual std::string GetLyricId(const Spartito&) { return {}; }
    /// The item leaves the package: a part that sang its words no longer does.
    virtual void ForgetItem(const TDFTreeItemData&) {}
    /// A file of the package in its folder, or a copy taken out of its pack, which the caller deletes once it has
    /// read it. Empty when a packed package has no such file.
    struct PackageFile {
        Path path;
        bool extracted = false;
    };
    /// The package's picture of that name.
    virtual PackageFile FindPicture(const std::string& /*name*/) { return {}; }
    /// The index of an image score's pages, by its name ("main_index.txt" or a part's), and the folder of the
    /// page images that it describes.
    struct ImageIndex {
        PackageFile index;
        Path imageFolder;
    };
    virtual ImageIndex FindImageIndex(const std::string& /*indexName*/) { return {}; }
    /// Scaled to fit into that size. None when the file cannot be read as a picture.
    virtual std::optional<Picture> ReadPicture(const Path& /*file*/, int /*width*/, int /*height*/)
    {
        return std::nullopt;
    }
};

}  // namespace partora
