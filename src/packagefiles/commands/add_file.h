/// Files from outside become components. Each is copied into the package first: what cannot be copied is reported and
/// not added, and no other component's file is overwritten unasked.
#pragma once

#include "package/package.h"

namespace partora {

/// Takes files that were dropped on the main window, in the order of their names. False when the package refuses all.
bool DropFiles(Package& package, std::vector<Path> files);

/// Each adds the file as a component of its sort. Null when nothing was added.
ExtKF* AddDocumentFile(Package& package, const Path& file);
ExtKF* AddVideoFile(Package& package, const Path& file);
ExtKF* AddAudioFile(Package& package, const Path& file);
ExtKF* AddScoreFile(Package& package, const Path& file);
ExtKF* AddBitmapFile(Package& package, const Path& file);
/// These two also reload the score's fonts and rules. One file of a font brings its whole set.
void AddRuleFile(Package& package, const Path& file);
void AddSymbolFontFiles(Package& package, const Path& file);

/// Lets the user choose another file for a component, which need not be in the package's list yet.
bool BrowseComponentFile(TDFRefModel& component);

/// While it lives, tells whether the file that the user last chose for the component in `BrowseComponentFile` was
/// refused as the file of another component. Watches nest; the innermost one for a component hears of it.
class LinkedFileWatch {
public:
    explicit LinkedFileWatch(const TDFRefModel& component);
    ~LinkedFileWatch();
    LinkedFileWatch(const LinkedFileWatch&) = delete;
    LinkedFileWatch& operator=(const LinkedFileWatch&) = delete;

    bool LastChoiceRefused() const { return m_refused; }
    /// What `BrowseComponentFile` tells about a file chosen for the component.
    static void Chosen(const TDFRefModel& component, bool refusedAsLinked);

private:
    static LinkedFileWatch* s_innermost;

    const TDFRefModel& m_component;
    LinkedFileWatch* m_outer;
    bool m_refused = false;
};

/// The component that a file of this name and type already is.
ExtKF* FindItemByFile(const Package& package, const Path& file);
/// False, and the user is told, when it is no safe name or belongs to a component other than `except`.
bool CanTakeFileName(const Package& package, const std::string& name, const TDFRefModel* except = nullptr);
/// Whether a web page brings the folder of its pictures and styles along.
enum class Companions { Copied, Left };
/// Copies the file under its own name, a web page with its companion folder unless that is left. Tells the user when
/// it fails.
bool CopyIntoPackage(Package& package, const Path& file, Companions companions = Companions::Copied);

}  // namespace partora
