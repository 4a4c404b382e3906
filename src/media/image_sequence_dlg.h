/// The editor of a slide show: its recording, its images in order, and how each is shown.
#pragma once

namespace partora {

class ExecKF;

/// Modeless; it closes when the performance goes. Nothing happens for a performance that times a score.
void OpenSlideShowDialog(ExecKF& performance);
/// The same; when `isNew` the performance's slides give way at once to a new, empty show of its package.
void OpenSlideShowDialog(bool isNew, ExecKF& performance);

}  // namespace partora
