/// The progress box of the analysis: one for the whole program. The first stage of a command that reports opens it,
/// the stages after take it over, and the score window closes it when it next paints its canvas, after the command.
#pragma once

#include "base/prompts.h"

#include <string_view>

namespace partora::analysis {

class ProgressBox {
public:
    /// An empty text keeps the message. Only a value from 0 to 99 that differs from the one shown moves the gauge,
    /// for a full gauge would close the box.
    void Show(std::string_view text, int value);
    void Close();

private:
    static constexpr int kFull = 100;

    /// The prompts that showed the box; none while it is closed. A box of prompts that have gone is forgotten.
    Prompts* m_owner = nullptr;
    int m_value = -1;
    /// The box lets events through while it updates, and a repaint among them must not close it under its own feet.
    bool m_updating = false;
    bool m_closeWhenUpdated = false;
};

void ShowProgress(std::string_view text, int value);
void CloseProgress();

/// One stage of a piece of analysis, which counts its steps in the box.
class AnalysisProgress {
public:
    void Begin(std::string_view stage)
    {
        m_percent = 0;
        ShowProgress(stage, 0);
    }

    /// Cheap enough to be called for every note: the box hears only of a new percentage.
    void Show(std::size_t done, std::size_t total)
    {
        const int percent = static_cast<int>(done * kFull / total);
        if (percent != m_percent && percent < kFull)
            ShowProgress({}, m_percent = percent);
    }

private:
    static constexpr int kFull = 100;

    int m_percent = 0;
};

}  // namespace partora::analysis
