/*
 * Opens, moves and closes the one progress box through the current Prompts. Show and Close share
 * m_owner, which tells whether those prompts already show the box, and a Close that arrives during
 * an update is put off until the update is over.
 */
#include "analysis/analysis_progress.h"

#include <algorithm>
#include <string>
#include <utility>

namespace partora::analysis {

void ProgressBox::Show(std::string_view text, int value)
{
    Prompts& prompts = Use<Prompts>();
    if (m_owner != &prompts) {
        m_owner = &prompts;
        m_value = -1;
        prompts.BeginProgress("", "", kFull);
    }
    // With 40 shown, neither 40 nor 100 moves the gauge, and with an empty text the call then does
    // nothing.
    const bool moves = value >= 0 && value < kFull && value != m_value;
    if (text.empty() && !moves)
        return;
    if (moves)
        m_value = value;
    m_updating = true;
    prompts.UpdateProgress(std::max(m_value, 0), std::string(text));
    m_updating = false;
    if (std::exchange(m_closeWhenUpdated, false))
        Close();
}

void ProgressBox::Close()
{
    if (m_updating) {
        m_closeWhenUpdated = true;
        return;
    }
    if (m_owner && m_owner == &Use<Prompts>())
        m_owner->EndProgress();
    m_owner = nullptr;
}

void ShowProgress(std::string_view text, int value)
{
    Use<ProgressBox>().Show(text, value);
}

void CloseProgress()
{
    Use<ProgressBox>().Close();
}

}  // namespace partora::analysis
