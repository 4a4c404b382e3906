/*
 * Carries the symbolic score between the package's files and the score engine. Loading hands a
 * file to the PackageScore; saving puts the descriptor in front of the body that the score writes,
 * and gives none when the score gives none. Lyrics are turned into an HTML page for the viewer.
 */
#include "package/score_components.h"

#include "base/directories.h"
#include "base/service.h"
#include "package/component_viewer.h"
#include "package/package.h"

namespace partora {

bool SymKFMainScore::Load(PackageScore& score, const TDFProtectedInputSource& file)
{
    return score.LoadMainScore(secondText, file);
}

std::optional<std::string> SymKFMainScore::SaveScore(const PackageScore& score, const std::string& descriptor,
                                                     int /*partIndex*/) const
{
    const std::optional<std::string> body = score.WriteBody(0);
    return body ? std::optional(descriptor + *body) : std::nullopt;
}

bool SymKFPart::Load(PackageScore& score, const TDFProtectedInputSource& file)
{
    return score.LoadPart(secondText, file, GetOwner());
}

std::optional<std::string> SymKFPart::SaveScore(const PackageScore& score, const std::string& descriptor,
                                                int partIndex) const
{
    // Parts count from 1: index 0 would put the main score's body behind this part's descriptor.
    const std::optional<std::string> body = score.WriteBody(partIndex);
    return body ? std::optional(descriptor + *body) : std::nullopt;
}

bool LyrKF::Open()
{
    if (!Prepare("Open"))
        return false;
    const PackageScore* score = GetOwner().GetScore();
    // Words in memory may be newer than the file, so they come first; the file is read when there
    // is no score, the lyric is unbound or writing it fails.
    std::optional<std::string> words = score && score->HoldsLyric(*this) ? score->WriteLyric(*this) : std::nullopt;
    if (!words)
        words = GetOwner().ReadComponentFile(*this, secondText);
    // One fixed name, so the next lyric opened takes the place of this page.
    const Path page = GetOwnTempDir() / "lyric.htm";
    // A new lyric has no file until the package is saved: it has no words yet.
    if (!Use<ScoreStore>().ExportLyricHtml(words.value_or(""), page))
        return false;
    Use<ComponentViewer>().ShowDocument(GetName(), page);
    return true;
}

std::vector<std::string> LyrKF::GetFiles() const
{
    return textFile.empty() ? std::vector{secondText} : std::vector{secondText, textFile};
}

IdKind SymKFExtra::GetIdKind() const
{
    switch (subKind) {
    case ExtraKind::Rules: return IdKind::Rules;
    case ExtraKind::ScreenFont: return IdKind::ScreenFont;
    case ExtraKind::FontTable: return IdKind::FontTable;
    case ExtraKind::PostScriptFont: return IdKind::PostScriptFont;
    default: return IdKind::FontSource;
    }
}

}  // namespace partora
