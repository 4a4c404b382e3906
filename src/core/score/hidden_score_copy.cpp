// A dated copy of a score text and its part files, for an action log to refer to.
#include "base/directories.h"
#include "base/text.h"
#include "core/score/partitura.h"

#include <ctime>
#include <utility>
#include <vector>

namespace partora {
namespace {

/// The local time, as the copies' names carry it.
std::string GetStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    return {stamp.data(), std::strftime(stamp.data(), stamp.size(), "%d_%m_%y-%H_%M", &local)};
}

/// A name that the user chose may be a path; any other stays within the score-text directory.
std::optional<Path> Locate(const std::string& dir, const std::string& name)
{
    if (const Path path = PathFromText(name); path.is_absolute())
        return path;
    const std::optional<Path> root = GetConfiguredDir(kScoreDirVariable);
    return root ? SafeJoin(*root, dir + name) : std::nullopt;
}

/// As the reader takes it: the rest of the line if there is such a file, so that it may hold blanks, else one word.
std::optional<Path> FindPartFile(const Path& folder, std::string_view line)
{
    const std::string_view rest = Trim(line.substr(std::string_view("SRC ").size()));
    for (const std::string_view name : {rest, rest.substr(0, rest.find_first_of(" \t"))}) {
        if (const std::optional<Path> path = SafeJoin(folder, name); path && FileExists(*path))
            return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Partitura::HiddenScoreCopy(const std::string& sourceDir, const std::string& sourceFile,
                                                      const std::string& targetDir, const std::string& targetName)
{
    const std::string stamp = GetStamp();
    const std::string copyName = targetName + "." + stamp;
    const std::optional<Path> source = Locate(sourceDir, sourceFile);
    const std::optional<Path> target = Locate(targetDir, copyName);
    // The log's edits apply to the score as it was read here, which a save of another program has replaced.
    if (source && IsSavedElsewhereSinceRead(*source))
        return std::nullopt;
    const std::optional<std::string> text = source ? ReadFile(*source) : std::nullopt;
    if (!text || !target)
        return std::nullopt;

    std::vector<std::pair<Path, std::string>> copies;
    std::string copy;
    for (const std::string_view line : SplitLines(*text)) {
        if (!line.starts_with("SRC ")) {
            copy += std::string(line) + "\n";
            continue;
        }
        const std::optional<Path> part = FindPartFile(source->parent_path(), line);
        const std::string partCopy = part ? PathToText(part->stem()) + ".hid." + stamp : std::string();
        const std::optional<Path> partTarget = part ? SafeJoinPlain(target->parent_path(), partCopy) : std::nullopt;
        std::optional<std::string> partText = partTarget ? ReadFile(*part) : std::nullopt;
        if (!partText)
            return std::nullopt;
        copies.emplace_back(*partTarget, std::move(*partText));
        copy += "SRC " + partCopy + "\n";
    }
    copies.emplace_back(*target, std::move(copy));
    // A copy made within the same minute has the same name, and an earlier log may refer to it: it is kept as the
    // score it holds, and is never replaced by a copy of another one.
    for (const auto& [file, bytes] : copies) {
        if (const std::optional<std::string> there = ReadFile(file); FileExists(file) && there != bytes)
            return std::nullopt;
    }
    for (const auto& [file, bytes] : copies) {
        if (ReadFile(file) != bytes && !WriteFile(file, bytes))
            return std::nullopt;
    }
    return copyName;
}

}  // namespace partora
