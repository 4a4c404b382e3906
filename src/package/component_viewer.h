/// The windows in which components open. The application provides them; without it nothing is shown, and recordings
/// and films go to another program.
#pragma once

#include "base/files.h"

#include <string>

namespace partora {

class AudioKF;
class BitmapKF;
class ExecKF;

class ComponentViewer {
public:
    virtual ~ComponentViewer() = default;

    /// `file` only names the recording: its bytes come from `GetAudioStream`. False when the player cannot play it.
    virtual bool PlayAudio(AudioKF&, const Path& /*file*/) { return false; }
    /// False when there is no usable player.
    virtual bool PlayVideo(const std::string& /*title*/, const Path& /*file*/) { return false; }
    virtual void ShowImage(BitmapKF&) {}
    virtual void ShowDocument(const std::string& /*title*/, const Path& /*file*/) {}
    /// Its images lie in the package's work folder by then.
    virtual void PlaySlideShow(ExecKF&) {}
    /// Opens the symbolic or the image score that the performance follows, and starts its execution.
    virtual void ExecuteScore(ExecKF&) {}

    /// Part 0 is the main score.
    virtual bool OpenScore(int /*part*/) { return false; }
    virtual bool OpenImageScore(int /*part*/) { return false; }
    /// A part was added to the package in its tree.
    virtual void NotifyPartAdded(int /*count*/, const std::string& /*name*/) {}
};

}  // namespace partora
