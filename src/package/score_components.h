/// The components that make up the symbolic score: main score, parts, lyrics, and its own fonts and rules.
#pragma once

#include "package/component.h"
#include "package/package_score.h"

namespace partora {

constexpr const char* kMainScoreName = "Main Score";

/// Its file holds the descriptor and then what belongs to the whole score.
class SymKFMainScore : public TDFRefModel {
public:
    static constexpr ItemKind kKind = ItemKind::SymbolicScore;

    explicit SymKFMainScore(std::string file = kNoDescriptor) : TDFRefModel(kKind, kMainScoreName, std::move(file)) {}

    virtual bool IsMainScore() const { return true; }
    IdKind GetIdKind() const override { return IsMainScore() ? IdKind::MainScore : IdKind::Part; }

    /// Reads its file, which has been read whole, into the score; the main score comes after all the parts. False when
    /// the score refused it, and the user has been told why.
    virtual bool Load(PackageScore& score, const TDFProtectedInputSource& file);
    /// Its file: the descriptor, then what the score holds for the whole of it. Only a part needs its index. None
    /// when the score cannot be written.
    virtual std::optional<std::string> SaveScore(const PackageScore& score, const std::string& descriptor,
                                                 int partIndex) const;
};

class SymKFPart : public SymKFMainScore {
public:
    explicit SymKFPart(std::string itemName = {}, std::string file = kNoDescriptor) : SymKFMainScore(std::move(file))
    {
        SetName(std::move(itemName));
    }

    bool IsMainScore() const override { return false; }
    /// Its lyrics come with it, from the files that the package names.
    bool Load(PackageScore& score, const TDFProtectedInputSource& file) override;
    std::optional<std::string> SaveScore(const PackageScore& score, const std::string& descriptor,
                                         int partIndex) const override;
};

/// The words of one part in one language. Its second text names the lyric file.
class LyrKF : public TDFRefModel {
public:
    static constexpr ItemKind kKind = ItemKind::Lyrics;

    int partNumber = 0;  ///< 0 until it belongs to a part.
    std::string language;
    std::string author;
    int dimension = 0;
    std::string textFile;   ///< A plain text that the user attached to it; may be empty.
    bool modified = false;  ///< The part sings other words than its file holds.

    explicit LyrKF(std::string itemName = {}) : TDFRefModel(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::Lyrics; }
    std::string GetExtraText() const override { return language; }
    /// Shows the words as a page.
    bool Open() override;
    std::vector<std::string> GetFiles() const override;
};

/// The four font files of one base name are a set.
enum class ExtraKind { None = 0, Rules = 1, ScreenFont = 2, FontTable = 3, PostScriptFont = 4, FontSource = 5 };

/// A rule or font file that the package uses in place of the installed one. Its second text names the file.
class SymKFExtra : public TDFRefModel {
public:
    static constexpr ItemKind kKind = ItemKind::Extra;

    ExtraKind subKind;

    explicit SymKFExtra(const std::string& file = {}, ExtraKind kind = ExtraKind::None)
        : TDFRefModel(kKind, file, file), subKind(kind)
    {
        // A file of another format, described by its header line only: nothing to classify, nothing left to read.
        classifications.clear();
        descriptorPending = false;
    }

    bool IsFontFile() const { return subKind >= ExtraKind::ScreenFont; }
    IdKind GetIdKind() const override;
    bool Open() override { return OpenInOtherProgram("Open"); }
};

}  // namespace partora
