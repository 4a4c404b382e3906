/// The media view, which fills the main window in its media layout: the package tree on the left, and on the right
/// one player, viewer or score above the controls that work it.
#pragma once

#include "media/docked_score.h"

namespace partora {

/// Its button of this identifier asks the main window for the pop-up menu.
constexpr int kMediaMenuButtonId = 104;

/// The window that the media view fills, which grows and shrinks with it as the user drags the view's grip.
class MediaViewFrame {
public:
    /// By so much more, or less, than the view's present extra size. False, and nothing changes, below the smallest
    /// size or when the view would not fit on the screen.
    virtual bool ResizeMediaView(int dw, int dh) = 0;

protected:
    ~MediaViewFrame() = default;
};

class TMMCanvas : public wxPanel, public Watchable {
public:
    /// Without any extra width and height.
    static inline const wxSize kBaseContentSize{453, 342};

    explicit TMMCanvas(wxWindow* parent);
    ~TMMCanvas() override;

    /// Takes in the package tree. With null it gives the tree back to its former parent.
    void AttachWindow(wxWindow* tree);
    /// How much larger than at its smallest the content is.
    wxSize GetExtraSize() const { return m_area->GetSize() - kBaseContentSize; }
    wxSize GetViewSize(wxSize extra) const { return GetBestSize() + extra; }
    /// Resizes the main window for that extra size. False, and nothing changes, below the smallest size or when the
    /// view would not fit on the screen.
    bool ResizeTo(wxSize extra);
    /// Whether its grip resizes it. The editor keeps the size while it docks a score.
    void SetResizable(bool resizable);
    bool IsResizable() const;

    ContentMode GetContentMode() const;
    ContentFrame* GetContentFrame() const { return m_content.Get(); }
    wxWindow* GetContentArea() const { return m_area; }
    /// Dismisses what was shown, except that an audio player plays on unseen. A new audio player stays unseen behind
    /// a document, an image or a score.
    void SetContentFrame(ContentFrame* content);
    bool HasPlayerFrame() const { return m_player.Get() != nullptr; }
    /// Asks the content to close, a score as its window's close button would; the recording that is its player plays
    /// on.
    void CloseContentFrame();
    /// The position slider: its start, its range (500 unless set) and where it stands.
    void SetSlideStart(int start);
    void SetSlideRange(int range);
    void SetSlidePosition(int position);
    /// Shows where the playback stands.
    void UpdateSlide();
    /// Its controls by their numbers: 1 to 8 those of the navigation (first, back, previous, next, forward, last, zoom
    /// out, zoom in), 9 stop, 10 play or pause, 11 slower, 12 the position slider, 13 faster and 14 the volume. Null
    /// for any other number.
    wxWindow* FindControl(int id) const;
    /// The play button: 1 offers to pause, 0 to play. What plays sets it by itself as it starts and stops.
    void SetPlayState(int state);
    int GetPlayState() const;
    void RefreshPlayButton();
    /// Places its controls for its present size; it does so whenever it is resized.
    void LayoutControls();
    /// Draws the ground of its content area anew at the area's present size; it does so whenever the area is resized.
    void RebuildSkin();
    const wxBitmap& GetSkin() const { return m_skin; }
    void Forget(const ContentFrame& frame);
    void UpdateControls();
    /// As after a record page: nothing to browse or zoom, and the transport only for a recording that plays unseen.
    void ShowPageControls();
    /// While a performance times the score: no steps through it and no position to drag, and the play button offers
    /// to pause. The controls that a score sets as it docks are changed after it.
    void ShowPerformanceControls();

    /// Keeps a score frame without border over the content area, until `Undock` is called.
    void Dock(wxVORozodFrame& score);
    void Undock();
    /// The beat of a score that is being executed.
    void ShowCounter(std::string_view text);

private:
    void Replace(ContentFrame* content);
    void CloseContent();
    void PlaceDockedScore();
    void OnFrameMoved(wxMoveEvent& event);
    void PaintEmptyArea();
    void PaintGrip();
    void OnGripMouse(wxMouseEvent& event);

    wxWindow* m_frame;
    wxPanel* m_area;
    wxBoxSizer* m_treeSlot;
    wxWindow* m_tree = nullptr;
    wxWindow* m_treeParent = nullptr;
    wxStaticText* m_title;
    wxStaticText* m_counter;
    wxButton* m_close;
    NavigationBar* m_navigation;
    TransportBar* m_transport;
    wxWindow* m_grip;
    /// Where the pointer was on the screen, and the extra size, when the grip was pressed.
    std::optional<std::pair<wxPoint, wxSize>> m_gripDrag;
    Handle<ContentFrame> m_content;
    Handle<ContentFrame> m_player;
    DockedScore m_score;
    wxBitmap m_skin;
};

}  // namespace partora
