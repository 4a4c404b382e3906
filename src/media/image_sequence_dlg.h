/// The editor of a slide show: its recording, its images in order, and how each is shown.
#pragma once

namespace partora {

class ExecKF;

/// Modeless; it closes when the performance goes. Nothing happens for a performance that times a score.
void OpenSlideShowDialog(ExecKF& performance);

}  // namespace partora
