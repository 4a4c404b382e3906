/// A score, with the real dialogs in front of it.
#pragma once

#include "dialogs/toolkit_dialogs.h"
#include "support/gui/gui_test.h"
#include "support/score/test_score.h"

namespace partora {

class DialogTest : public GuiTest {
protected:
    static WindowDriver Opened(const std::string& name)
    {
        wxWindow* window = FindTopWindow(name);
        if (!window)
            throw std::runtime_error(name + " is not open");
        return WindowDriver(*window);
    }

    TestScore score;
    ToolkitDialogs dialogs;
};

}  // namespace partora
