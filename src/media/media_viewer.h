/// Opens components in the players and viewers. The application adds the opening of scores, and provides it.
#pragma once

#include "media/tmm_canvas.h"
#include "package/component_viewer.h"

namespace partora {

class TDFTreeItemData;

class MediaViewer : public ComponentViewer {
public:
    ~MediaViewer() override { CloseAll(); }

    /// Null while the media view is off. A change closes what is open.
    void SetMediaView(TMMCanvas* view);
    TMMCanvas* GetMediaView() const { return m_view.Get(); }
    /// The players, viewers and synchronisers. Due before the package goes.
    void CloseAll();
    /// Closes what shows or plays the item.
    void OnItemRemoving(const TDFTreeItemData& item);

    /// Brings the audio player to the front, or opens an empty one.
    void ShowAudioPlayer() { GetAudioPlayer("Mp3/Wave multirate player").Present(); }

    bool PlayAudio(AudioKF& recording, const Path& file) override;
    bool PlayVideo(const std::string& title, const Path& file) override;
    void ShowImage(BitmapKF& image) override;
    void ShowDocument(const std::string& title, const Path& file) override;
    void PlaySlideShow(ExecKF& performance) override;

private:
    template <class Frame, class... Arguments>
    Frame& Make(const Arguments&... arguments);
    /// The open player, or a new one under that title.
    ContentFrame& GetAudioPlayer(std::string_view title);
    std::vector<ContentFrame*> GetOpen(std::optional<ContentMode> mode = std::nullopt) const;
    /// On the media view's play button.
    void ShowPlaying();

    Handle<TMMCanvas> m_view;
    std::vector<Handle<ContentFrame>> m_frames;
};

}  // namespace partora
