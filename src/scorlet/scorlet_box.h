/// A box in a patcher that shows the score which its decoder renders, and turns clicks into the decoder's commands.
#pragma once

#include "base/files.h"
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
    ~scorlet_box() override { scorlet_free(); }

    // How the host asks a box for "assist", "update", "click" and "psave".
    void Assist(maxhost::Side side, int index, std::string& text) const override { scorlet_assist(side, index, text); }
    void Update() override { scorlet_update(); }
    void Click(maxhost::Point point, int modifiers) override { scorlet_click(point, modifiers); }
    void Psave(maxhost::Binbuf& binbuf) const override { scorlet_psave(binbuf); }

    /// Stores no values, so a preset recalls nothing for the box.
    void scorlet_preset(const maxhost::Message&);
    void scorlet_border(const maxhost::Message& message);

    bool Load(const std::string& path);
    /// Into the file that the score was read from or last saved to when the path is empty. A file that another program
    /// has saved since then is left as that program saved it: the box cannot ask, so it tells the console and fails.
    bool Save(const std::string& path);
    void Resize(long width, long height);
    /// However many changes one turn brings, they cause one drawing.
    void ScheduleRedraw() { qelem_set(*m_redraw); }

    smr::SMRInternalDecoder decoder;
    maxhost::Outlet& editingOutlet;
    maxhost::Outlet& followerOutlet;
    /// What a click does.
    maxhost::Symbol* command = nullptr;
    maxhost::Atoms arguments;

private:
    /// Leaves the text as it is for an index that names no inlet or outlet.
    void scorlet_assist(maxhost::Side side, int index, std::string& text) const;
    void scorlet_update();
    void scorlet_click(maxhost::Point point, int modifiers);
    void scorlet_psave(maxhost::Binbuf& binbuf) const;
    void scorlet_redraw();
    /// Lets go of the drawing, the stored command, the redraw task, the place in the patcher and the inlets before the
    /// rest of the box goes.
    void scorlet_free();
    void scorlet_makebitmap();
    void scorlet_decode();
    void scorlet_blit();
    bool IsSavedElsewhereSinceRead(const partora::Path& file) const;

    /// None until the first drawing, and after the border has changed. It is not made with the box: the drawing makes
    /// it, so that a decoding never finds a bitmap without the pixels that it renders into.
    std::optional<maxhost::Bitmap> m_bitmap;
    /// Pixels on each side that the rendering does not paint.
    int m_border = 1;
    bool m_scoreLoaded = false;
    /// The score's file as it was read or last written here, so that a save of another program since is noticed.
    partora::Path m_seenFile;
    std::optional<std::string> m_seenVersion;
    std::unique_ptr<maxhost::Qelem> m_redraw = qelem_new(*this, [this] { scorlet_redraw(); });
    /// Of the inlets from the right.
    std::vector<std::unique_ptr<maxhost::Proxy>> m_proxies;
};

}  // namespace scorlet
