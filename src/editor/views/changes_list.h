/// The window that lists the action log, from which any change is undone or looked up in the score.
#pragma once

#include "editor/logs/log_file.h"

#include <string>

namespace partora {

/// There is one at most; it follows the log while it is open, and closes with the frame that opened it.
class ChangesListWindow final : public ChangesList {
public:
    void Open(const std::string& title) override;
    void Close() override;
};
/// Opens the list under `title`, or brings the open one forward, and fills it from the log. False when it cannot be
/// made.
bool ShowChangesList(const std::string& title);
/// Fills the open list again from the log; a list that is hidden is closed instead.
void RefreshChangesList();
void CloseChangesList();

}  // namespace partora
