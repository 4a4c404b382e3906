/// A SYNC file that binds a recording either to a score, which is then executed in time with it, or to a slide show.
#pragma once

#include "package/component.h"
#include "package/slide_show.h"

namespace partora {

enum class SyncedScore { Symbolic = 0, Image = 1 };

/// Its second text names the SYNC file. Its file name is that of the recording, which is a component of its own.
class ExecKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::Performance;

    std::optional<SlideShow> slideShow;  ///< None when it times a score.
    SyncedScore scoreKind = SyncedScore::Symbolic;

    explicit ExecKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    bool IsSlideShow() const { return slideShow.has_value(); }
    /// The recording as it stands now: the slide-show editor may have chosen another.
    std::string GetAudioFile() const;

    IdKind GetIdKind() const override { return IdKind::Performance; }
    const std::string& GetMainFile() const override { return secondText; }
    std::vector<std::string> GetFiles() const override { return {secondText}; }
    bool Open() override;
    void UpdateLink(const ComponentId& oldId, const ComponentId& newId) override;

    /// Learns from the SYNC file's first line what it follows. False, and nothing changed, when the file cannot be
    /// read.
    bool ReadSync(const Path& file);
    /// The same, from the SYNC file's text, as its pack or a save hands it over.
    void ReadSyncText(std::string_view file);
    /// Gives each slide the file and the label of its image.
    void ResolveSlides();
    /// Puts the SYNC file and the slides into the package's work folder, and sees that the recording can be read.
    bool PrepareForExecution();
};

}  // namespace partora
