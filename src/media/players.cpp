/*
 * Implements the frames that play audio and film and show documents. The audio and video frames
 * hand a Playback to their ContentFrame base and drive it through GetPlayback, which is null until
 * a file has been opened. Audio starts when Play is called after LoadFile, while a film starts
 * itself from an event once it has loaded, with a timer that passes the file to an external
 * program if playing does not begin in time. The document frame shows pages in an HTML window,
 * with a filter that decides how their bytes are read as text.
 */
#include "media/players.h"

#include "base/external_programs.h"
#include "base/service.h"
#include "base/ui/data_pictures.h"
#include "media/film_display.h"
#include "media/tmm_canvas.h"
#include "package/package.h"

#include <wx/filename.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/mediactrl.h>

#include <memory>

namespace partora {
namespace {

bool IsWebPage(const Path& file)
{
    // The extension is compared in lower case, so "Index.HTM" counts as a web page.
    const std::string extension = ToLower(GetFileExtension(PathToText(file)));
    return extension == "htm" || extension == "html";
}

/// Reads a page ending in .htm or .html as HTML whatever type the desktop gives it: some desktops list these
/// endings under XHTML as well, and the toolkit would then show the page as its markup.
class WebPageFilter : public wxHtmlFilter {
public:
    bool CanRead(const wxFSFile& file) const override
    {
        return IsWebPage(PathFromWx(wxFileName(file.GetLocation()).GetFullName()));
    }

    wxString ReadFile(const wxFSFile& file) const override
    {
        wxInputStream* stream = file.GetStream();
        if (!stream)
            return {};
        // The bytes are collected whole before decoding, since a character of several bytes may be
        // split between two reads of the buffer.
        std::string bytes;
        char buffer[4096];
        while (stream->Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, stream->LastRead());
        const wxString page = wxString::FromUTF8(bytes);
        // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so an empty page from
        // non-empty bytes means another encoding. ISO 8859-1 then takes over, which has a
        // character for each byte: a lone E9 becomes é.
        return page.empty() && !bytes.empty() ? wxString(bytes.data(), wxConvISO8859_1, bytes.size()) : page;
    }
};

// Drives a film through the toolkit's media control. It owns the display but only refers to the
// control, which must therefore outlive each call made here. The display is opened before a
// command goes to the player.
class FilmPlayback : public Playback {
public:
    FilmPlayback(wxMediaCtrl& film, std::unique_ptr<FilmDisplay> display) : m_film(film), m_display(std::move(display))
    {
    }

    void Play() override
    {
        m_display->Open();
        m_film.Play();
    }
    void Pause() override
    {
        m_display->Open();
        m_film.Pause();
    }
    /// A pause at the start: a stopped player closes its display, and opening it again races with the player's
    /// own thread, which carries out the stop when it gets there.
    void Stop() override
    {
        m_display->Open();
        m_film.Pause();
        m_film.Seek(0);
    }
    bool IsPlaying() const override { return m_film.GetState() == wxMEDIASTATE_PLAYING; }
    double GetProgress() const override { return static_cast<double>(m_film.Tell()) / GetLength(); }
    void Seek(double progress) override
    {
        m_display->Open();
        // Progress is a fraction of the length: 0.25 of a film of 200000 milliseconds seeks to
        // 50000.
        m_film.Seek(static_cast<wxFileOffset>(progress * GetLength()));
    }
    std::string GetTimeText() const override { return FormatPlayTime(m_film.Tell(), m_film.Length(), m_rate); }
    void SetVolume(int percent) override { m_film.SetVolume(percent / 100.0); }

    void StepRate(int direction) override
    {
        // The rate is held as a percentage away from normal speed, in steps of 5. Three steps up
        // give 15 and a playback rate of 1.15; the limits of -50 and 100 mean half and double
        // speed.
        m_rate = std::clamp(m_rate + 5 * direction, -50, 100);
        m_display->Open();
        m_film.SetPlaybackRate(1 + m_rate / 100.0);
    }

private:
    // At least 1, so that GetProgress does not divide by zero while the player reports no length.
    double GetLength() const { return std::max(1.0, static_cast<double>(m_film.Length())); }

    wxMediaCtrl& m_film;
    std::unique_ptr<FilmDisplay> m_display;
    int m_rate = 0;
};

}  // namespace

MMBoardFrame::MMBoardFrame(TMMCanvas* view, std::string_view title)
    : ContentFrame(view, ContentMode::AudioPlayer, title, {450, 340})
{
    // Without a media view the frame is placed at a fixed position of its own.
    if (!view)
        Move(50, 50);
    auto* panel = new wxPanel(&GetBody());
    m_name = new wxStaticText(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "file");
    panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_name->SetFont(GetFont().Larger());
    panel->SetSizer(new wxGridSizer(1));
    panel->GetSizer()->Add(m_name, 0, wxALIGN_CENTER);
    SetContent(panel);
}

// Replaces the playback and names the file. When no playback can be made, the recording is cleared
// as well and the result is false, though the label still names the file that was tried.
bool MMBoardFrame::LoadFile(AudioKF& recording)
{
    SetPlayback(OpenPlayback(recording));
    // This takes the bold mark off the previous recording, even if the same one is loaded again,
    // so a caller that wants the mark sets it after loading.
    SetRecording(GetPlayback() ? &recording : nullptr);
    const char* kind = recording.IsWave() ? "(wave)" : recording.IsMp3() ? "(mp3)" : "(midi)";
    m_name->SetLabelText(ToWx("File: " + recording.fileName + " " + kind));
    m_name->GetParent()->Layout();
    return GetPlayback() != nullptr;
}

// Needs a successful LoadFile first, as the playback is not tested; Stop does without one.
void MMBoardFrame::Play()
{
    GetPlayback()->Play();
    UpdateControls();
}

void MMBoardFrame::Stop()
{
    if (GetPlayback())
        GetPlayback()->Stop();
    UpdateControls();
}

void MMBoardFrame::SetRecording(AudioKF* recording)
{
    // The old handle may be empty because its item has gone, and then there is no tree entry to
    // reset.
    if (AudioKF* old = std::exchange(m_recording, recording).Get())
        Use<PackageObserver>().SetItemBold(*old, false);
}

VideoPlayer::VideoPlayer(TMMCanvas* view, std::string_view title)
    : ContentFrame(view, ContentMode::VideoPlayer, title, {600, 450})
{
    SetIcons(LoadFrameIcon("tree/tdfvideofile.svg"));
}

// True means that loading has begun, not that the film plays. On false, the control and its
// display are destroyed here and the frame is left without content.
bool VideoPlayer::OpenFile(const Path& file)
{
    // Silences the toolkit's log messages until this method returns.
    const wxLogNull quiet;
    auto film = std::make_unique<wxMediaCtrl>();
    auto display = std::make_unique<FilmDisplay>();
    if (!display->Create(*film, GetBody()) || !film->Load(PathToWx(file)))
        return false;
    film->Bind(wxEVT_MEDIA_LOADED, [this](wxEvent&) {
        if (GetPlayback())
            GetPlayback()->Play();
    });
    film->Bind(wxEVT_MEDIA_PLAY, [this](wxEvent&) {
        // Playing has begun, so the timer must not hand the film to the external program any more.
        m_loading.Stop();
        UpdateControls();
    });
    // The path is captured by copy, because the timer fires after this call has returned and the
    // reference may be gone.
    Bind(wxEVT_TIMER, [this, file](wxTimerEvent&) {
        if (IsDismissed())
            return;
        Dismiss();
        TdfSettings::OpenWithAssociatedProgram(file, ProgramSlot::VideoPlayer);
    });
    m_loading.StartOnce(kLongestLoadMillis);
    // The playback is made while `film` still owns the control; after release() the pointer is
    // null and could not be dereferenced.
    SetPlayback(std::make_unique<FilmPlayback>(*film, std::move(display)));
    SetContent(film.release());
    return true;
}

HtmlViewer::HtmlViewer(TMMCanvas* view, std::string_view title)
    : ContentFrame(view, ContentMode::Document, title, {800, 600}), m_page(new wxHtmlWindow(&GetBody()))
{
    m_page->SetName("page");
    // The toolkit keeps one list of filters for all its HTML windows and takes ownership of the
    // filter, so the static adds it once, with the first viewer.
    static const bool filterAdded = (wxHtmlWindow::AddFilter(new WebPageFilter), true);
    (void)filterAdded;
    m_page->Bind(wxEVT_HTML_LINK_CLICKED, [](wxHtmlLinkEvent& event) {
        const wxString address = event.GetLinkInfo().GetHref();
        // The prefix covers https as well. Other links are skipped, which leaves them to the
        // window's own handling, so that it follows them itself.
        address.StartsWith("http") ? TdfSettings::OpenWithAssociatedProgram(PathFromWx(address), ProgramSlot::Browser)
                                   : event.Skip();
    });
    SetContent(m_page);
    Centre();
}

bool HtmlViewer::CanShow(const Path& file)
{
    // Text files are shown too, but WebPageFilter does not claim them, so the toolkit's own
    // filters read them.
    return IsWebPage(file) || ToLower(GetFileExtension(PathToText(file))) == "txt";
}

void HtmlViewer::LoadUrl(const Path& file)
{
    m_page->LoadFile(wxFileName(PathToWx(file)));
    Present();
}

}  // namespace partora
