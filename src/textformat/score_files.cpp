#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "textformat/score_text.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/score_file.h"

#include <limits>
#include <list>

namespace partora {
namespace {

/// The lyrics of the n-th part lie beside the score in "n.lyric.xml", which names its score in place of a component.
/// A second score in the same folder must neither take nor replace them, so it has a longer name for its own.
Path GetLyricPath(const Path& score, int place)
{
    const std::string name = PathToText(score.filename());
    const Path own = score.parent_path() / PathFromText(Format("%d.%s.lyric.xml", place, name));
    const Path usual = score.parent_path() / Format("%d.lyric.xml", place);
    const std::string owner = ReadLyricComponentId(ReadFile(usual).value_or(""));
    const bool taken = owner != name && IsPlainName(owner) && FileExists(score.parent_path() / PathFromText(owner));
    return taken || FileExists(own) ? own : usual;
}

}  // namespace

std::optional<ScoreContent> StandardScoreFiles::ReadScoreText(const Path& path)
{
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "Load()");
        return std::nullopt;
    }
    std::vector<Path> folders{std::filesystem::absolute(path).parent_path()};
    if (const std::optional<Path> scores = GetConfiguredDir(kScoreDirVariable))
        folders.push_back(*scores);
    // Last, a bare name is looked for where the program stands.
    std::error_code failed;
    if (Path here = std::filesystem::current_path(failed); !failed)
        folders.push_back(std::move(here));
    std::optional<ScoreContent> score =
        ParseScoreText(std::move(*text), PathToText(path.filename()), std::move(folders));
    const Provide<ScoreFiles> reading{*this};
    const auto loadLyrics = [&](Spartito& part) { return part.LoadLyrics(GetLyricPath(path, part.GetNumero())); };
    return score && std::all_of(score->parts.begin(), score->parts.end(), loadLyrics) ? std::move(score) : std::nullopt;
}

std::optional<ListaSillabe> StandardScoreFiles::ReadLyr(std::string_view text, const Spartito& part)
{
    return partora::ReadLyr(text, &part);
}

bool StandardScoreFiles::WriteScoreText(const ScoreContent& score, const Path& path)
{
    const std::string name = PathToText(path.filename());
    const Path folder = std::filesystem::absolute(path).parent_path();
    const bool fitsOneLine = name == Trim(name) && name.find('\n') == std::string::npos;
    bool good = fitsOneLine && IsPlainName(name);
    if (good && EnsureDir(folder) == DirReady::Failed)
        return false;

    std::list<SafeFileWriter> writers;
    const auto write = [&](const Path& file, const std::string& text) {
        good = good && writers.emplace_back(file).Write(text);
    };
    for (int place = 1; place <= score.parts.GetCount(); ++place) {
        const ListaSillabe& lyrics = score.parts.GetAt(place - 1)->GetLyrics();
        if (const Path file = GetLyricPath(path, place); !lyrics.IsEmpty() || FileExists(file))
            write(file, SalvaLyr(lyrics, {place, name}));
    }
    for (const auto& [file, text] : WriteVDS(score, name))
        write(folder / PathFromText(file), text);

    good = good && std::ranges::all_of(writers, &SafeFileWriter::Commit);
    if (!good)
        InfoBox("Can't open file for writing");
    return good;
}

bool StandardScoreFiles::PasteMeasures(const std::vector<MeasureCopy>& copies, MeasurePosition position)
{
    std::string text;
    for (const auto& [source, target] : copies)
        text += WriteVDSMeasure(*target, *source);
    return partora::ParseMeasureText(std::move(text), position);
}

bool StandardScoreFiles::ParseMeasureText(std::string text)
{
    return partora::ParseMeasureText(std::move(text), std::numeric_limits<MeasurePosition>::max());
}

bool StandardScoreFiles::WriteClipboard(const Spartito& part)
{
    return partora::WriteClipboard(part);
}

ClipboardPart StandardScoreFiles::ReadClipboard()
{
    return LoadClipboardXML();
}

}  // namespace partora
