/// The score of a package: its music, read from and written to the package's XML files, and which lyric component each
/// part sings. While its package is the open one it is `CurPartitura()`.
#pragma once

#include "core/score/score_content.h"
#include "package/package.h"
#include "package/score_components.h"
#include "textformat/ruska/ruska.h"

namespace partora {

class SymbolicScore : public PackageScore {
public:
    /// Null for a package whose score is not in memory.
    static SymbolicScore* Of(const Package& package) { return dynamic_cast<SymbolicScore*>(package.GetScore()); }

    bool LoadPart(const std::string& fileName, const TDFProtectedInputSource& file, const Package& package) override;
    bool LoadMainScore(const std::string& fileName, const TDFProtectedInputSource& file) override;
    void ReportUnread(const std::string& path, const std::string& fault, bool mainScore) const override;
    void CreateNew(const std::string& partName) override;
    void Open(Package& package) override;

    void PrepareSave() override;
    int GetPartCount() const override { return m_content.parts.GetCount(); }
    std::optional<std::string> WriteBody(int part) const override;

    bool HoldsLyric(const LyrKF& item) const override { return FindSinger(item) != nullptr; }
    std::optional<std::string> WriteLyric(const LyrKF& item) const override;
    void UnlinkLyric(const LyrKF& item) override;

    /// Null while the part has none.
    LyrKF* GetLyricItem(const Spartito& part) const;
    /// Lets the user pick one of the part's lyrics, or none. False when nothing changed.
    bool ChooseLyric(Spartito& part);
    /// Asks for a language and gives the part an empty lyric in it. Null when the user cancels.
    LyrKF* NewLyric(Spartito& part);
    /// The words of the part's lyric are to be stored when the part gives it up.
    void MarkLyricChanged(const Spartito& part);
    /// Takes its lyric from the part, after storing it when it is marked changed. When that fails the part keeps it.
    bool SaveLyric(Spartito& part);
    /// Writes the words of the part into its lyric's file, which the part keeps. True when there was nothing to write.
    bool StoreLyric(const Spartito& part);

private:
    struct Binding {
        Handle<Spartito> part;
        Handle<LyrKF> item;
    };

    Spartito* FindSinger(const LyrKF& item) const;
    bool LoadLyrics(Spartito& part, LyrKF& item, const Package& package);
    LyrKF& BindNewItem(Spartito& part, const std::string& language);
    void Unbind(Spartito& part);
    std::string ResolveCidLink(const std::string& link) const;

    ScoreContent m_content;
    std::vector<Binding> m_lyrics;
    Package* m_package = nullptr;
    std::optional<Provide<ScoreContent>> m_current;
};

/// Also holds the formatting rules, which are in force while it lives.
class SymbolicScoreStore : public ScoreStore {
public:
    std::unique_ptr<PackageScore> MakeScore() override { return std::make_unique<SymbolicScore>(); }
    void ReloadFonts(const Package& package) override;
    bool LoadRules(const Package& package, const std::optional<std::string>& own, const std::string& ownFile) override;
    void ClearRuleFileState() override { m_rules.ClearRuskaSource(); }
    bool ReloadRules(const Package* package) override;
    bool ExportLyricHtml(std::string_view lyricFile, const Path& page) override;

private:
    Ruska m_rules;
    Provide<FormattingRules> m_providedRules{m_rules};
};

}  // namespace partora
