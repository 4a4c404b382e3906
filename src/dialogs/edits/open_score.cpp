/*
 * Names a part for display and announces a change to the score.
 */
#include "dialogs/edits/open_score.h"

#include "base/text.h"
#include "core/score/score_services.h"

namespace partora {

std::string GetPartLabel(const Spartito& part)
{
    // An unnamed part at index 0 reads "Part 1".
    return part.GetNome().empty() ? Format("Part %d", CurPartitura().parts.IndexOf(&part) + 1) : part.GetNome();
}

void ShowScoreChange()
{
    Use<ScorePackage>().NotifyModified();
    Use<ScoreViews>().RefreshViews(0);
}

}  // namespace partora
