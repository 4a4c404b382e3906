/// The symbolic score as its package sees it: something that is read from, and written to, the texts of its files.
#pragma once

#include "base/files.h"

#include <memory>

namespace partora {

class LyrKF;
class Package;
class TDFProtectedInputSource;

/// Owns the score. An operation that fails has told the user why.
class PackageScore {
public:
    virtual ~PackageScore() = default;

    /// Reads a part's whole file, which has been read, as the next part, and with it the lyrics that the part names in
    /// `package`.
    virtual bool LoadPart(const std::string& fileName, const TDFProtectedInputSource& file, const Package& package) = 0;
    /// Comes after all the parts, and finishes the score.
    virtual bool LoadMainScore(const std::string& fileName, const TDFProtectedInputSource& file) = 0;
    /// Tells, as loading it would have told of its faults, that the file at `path` cannot be read and why.
    virtual void ReportUnread(const std::string& path, const std::string& fault, bool mainScore) const = 0;
    /// In place of loading: makes the score of a new package, with one part.
    virtual void CreateNew(const std::string& partName) = 0;

    /// When its package has become the open one.
    virtual void Open(Package&) {}

    /// May add the components that saving needs.
    virtual void PrepareSave() {}
    virtual int GetPartCount() const = 0;
    /// What follows the descriptor in the file of a part (from 1) or of the main score (0), closing tag included.
    virtual std::optional<std::string> WriteBody(int part) const = 0;

    /// Whether a part is bound to these lyrics. Only then are they in memory.
    virtual bool HoldsLyric(const LyrKF&) const = 0;
    /// The whole lyric file.
    virtual std::optional<std::string> WriteLyric(const LyrKF&) const = 0;
    virtual void UnlinkLyric(const LyrKF&) = 0;
};

/// What packages need of the score engine. Without a provider they have no score in memory, and its files are left as
/// they are.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    /// An empty score, apart from the one that is being edited: a load that fails must leave that one alone.
    virtual std::unique_ptr<PackageScore> MakeScore() { return nullptr; }
    /// Reloads the music fonts of the screen, taking each file from `package.ReadFontFile`.
    virtual void ReloadFonts(const Package& /*package*/) {}
    /// Takes the package's own formatting rules `own`, which messages call `ownFile`, or without them those of the
    /// font directory unless they are in force already; the fonts that the rules declare come from
    /// `package.ReadFontFile`. Only `Package::LoadFormattingRules` calls it.
    virtual bool LoadRules(const Package& /*package*/, const std::optional<std::string>& /*own*/,
                           const std::string& /*ownFile*/)
    {
        return true;
    }
    /// Forgets which rules are in force, so that the next load reads those of the font directory again too.
    virtual void ClearRuleFileState() {}
    /// Reads the formatting rules again, first those of the working folder of `package` when there is one.
    virtual bool ReloadRules(const Package* /*package*/) { return true; }
    virtual bool ExportLyricHtml(std::string_view /*lyricFile*/, const Path& /*page*/) { return false; }
};

}  // namespace partora
