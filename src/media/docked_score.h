/// A score frame as the controls of the media view see it: pages to turn, and something to play.
#pragma once

#include "media/content_frame.h"

namespace partora {

class wxVORozodFrame;

class DockedScore : public Browsable, public Playback {
public:
    void SetFrame(wxVORozodFrame* frame);
    /// Null when no score is docked, or it has closed.
    wxFrame* GetFrame() const;

    bool CanGo(MediaStep) const override { return true; }
    void Go(MediaStep step) override;

    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    double GetProgress() const override;
    void Seek(double progress) override;
    std::string GetTimeText() const override;
    void SetVolume(int percent) override;
    void StepRate(int direction) override;

private:
    struct Place {
        int measure = 1;
        int measures = 1;
    };

    void InView(const std::function<void()>& action) const;
    Place GetPlace() const;

    Handle<wxVORozodFrame> m_frame;
};

}  // namespace partora
