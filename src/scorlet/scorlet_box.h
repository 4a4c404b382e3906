/// A box in a patcher that shows the score which its decoder renders, and turns clicks into the decoder's commands.
#pragma once

#include "platform/maxhost/box.h"
#include "platform/maxhost/scheduler.h"
#include "platform/smrdecoder/smr_internal_decoder.h"

namespace scorlet {

/// From the left. The first two serve a score follower, the others an editor.
enum Inlet { kFollowerGet, kFollowerSet, kEditingGet, kEditingSet, kEditingOther };

class scorlet_box : public maxhost::Box {
public:
    /// The size is clamped to what a score box may have.
    scorlet_box(maxhost::Patcher& patcher, maxhost::Rect rect);

    std::string Assist(maxhost::Side side, int index) const override;
    void Update() override;
    void Click(maxhost::Point point, int modifiers) override;
    void Psave(maxhost::Binbuf& binbuf) const override;

    /// Stores no values, so a preset recalls nothing for the box.
    void Preset(const maxhost::Message&);
    void Border(const maxhost::Message& message);

    bool Load(const std::string& path);
    void Resize(long width, long height);
    /// However many changes one turn brings, they cause one drawing.
    void ScheduleRedraw() { qelem_set(m_redraw); }

    smr::SMRInternalDecoder decoder;
    maxhost::Outlet& editingOutlet;
    maxhost::Outlet& followerOutlet;
    /// What a click does.
    maxhost::Symbol* command = nullptr;
    maxhost::Atoms arguments;

private:
    void Redraw();
    void Decode();

    /// None until the first drawing, and after the border has changed.
    std::optional<maxhost::Bitmap> m_bitmap;
    /// Pixels on each side that the rendering does not paint.
    int m_border = 1;
    bool m_scoreLoaded = false;
    maxhost::Qelem m_redraw{[this] { Redraw(); }};
};

}  // namespace scorlet
