/// The lectern window, which shows one part. In an execution it reveals the next page from the top, a strip for each
/// measure, two systems behind the music.
#pragma once

#include "editor/lectern/ld_mas.h"
#include "editor/lectern/performing_window.h"
#include "editor/lectern/score_roles.h"

namespace partora {

class NkeboWindow : public PerformingWindow {
public:
    explicit NkeboWindow(std::unique_ptr<ImageScore> image) : PerformingWindow(std::move(image))
    {
        GetScore().SetRole(m_role);
    }

    /// Also numbers the pages in the part's measures, and in messages.
    void StartExec() override;
    std::vector<ExecMark> GetMarks() const override;

private:
    void RefusePerformance() const override;
    void AimCursor(MeasurePosition measure, bool countIn) override;
    void EndRun() override;

    bool AreOnOneLine(MeasurePosition a, MeasurePosition b) const;
    /// 0 when there is no such line.
    MeasurePosition GetLineStart(MeasurePosition measure) const;

    LdMas m_messages;
    LoMas m_role{*this};
};

}  // namespace partora
