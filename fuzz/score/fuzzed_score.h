/// Whatever loads must be safe to lay out, to draw and to save, and what is saved must load again.
#pragma once

#include "base/prompts.h"
#include "core/score/page_layout.h"
#include "textformat/ruska/ruska.h"
#include "textformat/score_text.h"
#include "xmlscore/score_file.h"

/// The desktop's font list is never freed.
extern "C" [[gnu::used]] inline const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig";
}

namespace partora {

/// The shipped rules, and a user who reads no messages.
class FuzzSetting : public Prompts {
    void Tell(const std::string&, const std::string&, Icon, BoxOwner) override {}

    Provide<Prompts> m_provided{*this};
    InstalledRules m_rules;
};

inline void Exercise(ScoreContent& score)
{
    const Provide<ScoreContent> current(score);
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        const ViewGuard view;
        CurView().CurViewKind = kind;
        CurView().ShowPart(kind == ViewKind::Print ? 1 : 0);
        LayoutPage(score, MeasurePage(score, {1000, 700}));
        score.parts.DrawAll(score);
    }
    const std::string text = "BP " + WriteVDS(score, "x").front().second + "EP";
    if (!LoadXML("x", "<SKF_Part>" + SaveXML(*score.parts.GetFirst())) || !ParseScoreText(text, "x"))
        std::abort();
}

}  // namespace partora
