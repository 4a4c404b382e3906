/// The progress box of a long piece of analysis, for a scope.
#pragma once

#include "base/prompts.h"

namespace partora::analysis {

class AnalysisProgress {
public:
    void Begin(const std::string& stage)
    {
        m_percent = 0;
        m_box.Update(0, stage);
    }

    /// Cheap enough to be called for every note: the box hears only of a new percentage. The gauge never fills, for
    /// that would close the box.
    void Show(std::size_t done, std::size_t total)
    {
        const int percent = static_cast<int>(done * kFull / total);
        if (percent != m_percent && percent < kFull)
            m_box.Update(m_percent = percent);
    }

private:
    static constexpr int kFull = 100;

    Progress m_box{"", "", kFull};
    int m_percent = 0;
};

}  // namespace partora::analysis
