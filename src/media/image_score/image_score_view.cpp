/*
 * Shows one page of an image score at a time, scaled to the window, with frames around its
 * measures, and turns clicks into followed links, edited links and moved bar lines. The view owns
 * an ImagePerformance and is its follower: the execution calls Mark and the paging methods, which
 * turn the page here or act on the full score's window when that shows this same object. Draw sets
 * the slot, corner and picture that Refresh and the boxes rely on, so a click is placed by the
 * last drawing. Edits go to the index at once.
 */
#include "media/image_score/image_score_view.h"

#include "base/prompts.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gscreen.h"
#include "core/screen/mouse.h"
#include "dialogs/image_print_dialog.h"
#include "dialogs/jump_dialogs.h"
#include "dialogs/records/record_dialogs.h"
#include "editor/editor.h"
#include "editor/editor_host.h"
#include "editor/lectern/torvi_window.h"
#include "editor/views/score_canvas.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "media/image_score/image_performance.h"
#include "media/tdf_image_frame.h"
#include "package/package.h"
#include "print/print_pages.h"
#include "symbols/inspector.h"

namespace partora {
namespace {

class ImageScoreView : public ImageScore, ImagePerformance::Follower {
public:
    explicit ImageScoreView(std::shared_ptr<IPartitura> score) : m_score(std::move(score)) {}

    void SetState(int state) override { m_state = state; }
    int GetState() const override { return m_state; }
    /// Its pages and measure boxes are those of the package's index: what it has drawn and marked of them goes, and
    /// it shows its first page again.
    void ClearImageLists() override
    {
        m_page = 1;
        m_marked = 0;
        m_picture.reset();
    }

    /// In the best view the whole page shows; otherwise its width does, and it scrolls.
    void FitToWindow() override
    {
        constexpr int kScrollBar = 20;
        const bool whole = Use<BestViewSetting>().on;
        // The width stays at 1 or more, since 0 in m_fit means not fitted yet. A window 800 wide
        // gives a width of 780 and a free height, or in the best view 800 and the window's height.
        m_fit = {std::max(1, CurWindow().GetWidth() - (whole ? 0 : kScrollBar)),
                 whole ? std::max(1, CurWindow().GetHeight()) : -1};
        m_picture.reset();
    }

    void Draw() override
    {
        // Remembered for Refresh, which the timer can reach through Mark outside any view. Before
        // the first drawing Refresh does nothing.
        m_slot = CurView().CurViewIndex;
        if (m_fit.width == 0)
            FitToWindow();
        // Kept between drawings; a change of page or size resets it, and only then is the file
        // read again.
        if (!m_picture)
            m_picture = m_score->ReadPage(m_page, m_fit.width, m_fit.height);
        Canvas& canvas = *CurView().CurCanvas;
        canvas.Resize(std::max(canvas.GetWidth(), m_picture->width),
                      std::max(canvas.GetHeight(), m_picture->height + Canvas::kMargin));
        // Screen heights run upwards, so the screen's height is the top edge, and the picture is
        // placed by its lower left corner. On a canvas 1000 wide, a page of 780 starts at x = 110.
        m_corner = {(canvas.GetWidth() - m_picture->width) / 2, Screen().GetHeight()};
        Screen().DrawPicture(m_corner - GPoint{0, m_picture->height}, *m_picture);
        for (const ImageMeasure& measure : m_score->GetMeasures()) {
            if (const std::optional<Color> color = GetFrameColor(measure)) {
                Screen().SetColor(*color);
                Screen().DrawRect(GetBox(measure), false);
                Screen().DrawRect(GetBox(measure).Inflate(-1, -1), false);
            }
        }
    }

    void SetCommand(const EditCommand& command) override
    {
        m_command = command.CommandId;
        // The command also decides which measures get a blue frame.
        Refresh();
    }

    bool LeftDown(GPoint point) override
    {
        const auto measure = std::ranges::find_if(m_score->GetMeasures(), [&](const ImageMeasure& one) {
            return one.page == m_page && GetBox(one).Contains(point);
        });
        if (measure == m_score->GetMeasures().end())
            return false;
        switch (m_command) {
        case Cmd::FollowImageLink: FollowLink(*measure); return true;
        case Cmd::EditImageLink:
            return EditLink(m_score->GetPackage(), measure->link, Views().GetCurrentFrame()) && Save();
        case Cmd::Wider:
        case Cmd::Narrower: MoveBarLine(*measure, m_command == Cmd::Wider ? 1 : -1); return Save();
        default: return false;
        }
    }

    bool LeftUp(GPoint) override
    {
        if (m_command == Cmd::CopyPicture)
            Use<ScoreViews>().CopyRectToClipboard(GetMouse().GetBand());
        return m_command == Cmd::CopyPicture;
    }

    void SetMetronome(Kind beat, bool dotted, int perMinute) override
    {
        m_performance.SetMetronome({beat, dotted, perMinute});
    }

    void Go(Move move) override
    {
        constexpr int kFastStep = 5;
        // Indexed by the value of `move`, so the order must match the Move enumeration. A target
        // may lie outside the score: five pages back from page 3 is -2, clamped to 1. The inner
        // max keeps the clamp's range valid when there are no pages.
        const int targets[] = {1,          m_page - kFastStep, m_page - 1,
                               m_page + 1, m_page + kFastStep, m_score->GetNumPages()};
        GoToPage(std::clamp(targets[static_cast<int>(move)], 1, std::max(1, m_score->GetNumPages())));
    }

    void JumpDialog() override
    {
        // An empty optional compares less than any number, so a cancelled dialog stops here just
        // as 0 does.
        if (const std::optional<int> measure = AskMeasure(); measure > 0)
            GotoMeasure(*measure);
    }

    void GotoMeasure(int number) override
    {
        const ImageMeasure* measure = m_score->FindMeasure(number);
        measure ? GoToPage(measure->page) : InfoBox("Mesaure not found!");
    }

    void GoToPage(int page) override
    {
        // The exchange comes after the range test, so a page outside the score leaves m_page alone
        // and only redraws. Going to the page already shown keeps its picture.
        if (page >= 1 && page <= m_score->GetNumPages() && std::exchange(m_page, page) != page)
            m_picture.reset();
        Refresh();
    }
    bool IsLastPage() const override { return m_page >= m_score->GetNumPages(); }
    int GetPage() const override { return m_page; }
    int GetNumPages() const override { return m_score->GetNumPages(); }

    // Leaves m_page and m_picture alone, so another page can be drawn without turning to it; it
    // draws no measure frames.
    void DrawPage(int page) override
    {
        if (m_fit.width == 0)
            FitToWindow();
        const Picture picture = m_score->ReadPage(page, m_fit.width, m_fit.height);
        const GPoint corner{(CurView().CurCanvas->GetWidth() - picture.width) / 2, Screen().GetHeight()};
        Screen().DrawPicture(corner - GPoint{0, picture.height}, picture);
    }

    std::vector<int> GetPageTicks() const override { return m_performance.GetPageTicks(); }

    int GetMeasureCount() const override
    {
        const std::vector<ImageMeasure>& measures = m_score->GetMeasures();
        // The greatest number, not the size of the list: measures 1, 2, 2 and 5 give 5.
        return measures.empty() ? 0 : std::ranges::max(measures, {}, &ImageMeasure::number).number;
    }
    int GetShownMeasure() const override
    {
        const std::vector<ImageMeasure>& measures = m_score->GetMeasures();
        const auto shown = std::ranges::find(measures, m_page, &ImageMeasure::page);
        return shown == measures.end() ? 0 : shown->number;
    }

    bool LoadPrintView() override
    {
        const bool sized = m_page <= m_score->GetNumPages() && m_score->GetPage(m_page).width > 0 &&
                           m_score->GetPage(m_page).height > 0;
        if (!sized)
            InfoBox("Not enough print view information!");
        return sized;
    }

    void Print() override
    {
        std::optional<PagesToPrint> pages = RunImgScorePrintDlg();
        if (!pages)
            return;
        // Only a selection keeps the pages of the dialog; min and max below put them in order if
        // they were given the wrong way round.
        if (pages->kind != PrintKind::Selected)
            std::tie(pages->from, pages->to) =
                pages->kind == PrintKind::All ? std::pair(1, m_score->GetNumPages()) : std::pair(m_page, m_page);
        if (m_score->Print(GetPrintFile(), m_score->GetPageFormat(), std::min(pages->from, pages->to),
                           std::max(pages->from, pages->to)))
            ShowInViewer(GetPrintFile());
    }

    void EditPrintParameters() override
    {
        if (PrintParams format = m_score->GetPageFormat();
            !EditPrintParams(DialogMode::Edit, format, {.symbolic = false}))
            m_score->SetPageFormat(format);
    }
    bool CheckPerformance(const Path& path) override { return m_performance.CheckPerformance(path); }
    bool EndPaging() override { return m_performance.EndPaging(); }
    PerformanceCommands& GetPerformance() override { return m_performance; }

private:
    void Mark(int number) override
    {
        const ImageMeasure* measure = m_score->FindMeasure(number);
        // Repeated marks of the same measure end here, so most ticks cost no redraw. With 0 or an
        // unknown number the page stays and is redrawn without the old red frame.
        if (std::exchange(m_marked, number) == number)
            return;
        // The full score's window turns its pages by its own ticks.
        if (FindMaster() && FindMaster()->IsPagingImage())
            Refresh();
        else
            GoToPage(measure ? measure->page : m_page);
    }

    void StartPaging() override
    {
        // Without such a window nothing is started, and Mark alone turns the pages of this view.
        if (TorviWindow* master = FindMaster())
            InMastersView([master] { master->StartImageRun(); });
    }

    void PagingTick() override
    {
        if (TorviWindow* master = FindMaster(); master && master->IsPagingImage())
            InMastersView([master] { master->OnTick(0); });
    }

    void StopPaging() override
    {
        if (TorviWindow* master = FindMaster(); master && master->IsPagingImage())
            InMastersView([master] { master->StopImageRun(); });
    }

    std::optional<int> AskMeasure() override { return RunJumpMeasureDlg("Jump", GetMeasureCount()); }

    /// The full score's run ends as that of the symbolic score does, in the view that shows it.
    bool EndRun() override
    {
        TorviWindow* master = FindMaster();
        if (master)
            InMastersView([master] { master->EndImageRun(); });
        // True when there is such a window; ImagePerformance then leaves the return to editing to
        // it.
        return master;
    }

    /// The window of the full score, when it shows these pages.
    TorviWindow* FindMaster() const
    {
        wxVORozodFrame* frame = FindMastersFrame();
        return frame ? static_cast<TorviWindow*>(frame->GetCanvas().GetWindow()) : nullptr;
    }

    wxVORozodFrame* FindMastersFrame() const
    {
        for (wxVORozodFrame* frame : Views().GetFrames()) {
            // The comparison is by object, so another view of the same score is not taken for this
            // one. The static_cast in FindMaster relies on the type test made here.
            const auto* master = dynamic_cast<TorviWindow*>(frame->GetCanvas().GetWindow());
            if (master && master->GetImageScore() == this)
                return frame;
        }
        return nullptr;
    }

    void InMastersView(const std::function<void()>& action) const
    {
        if (wxVORozodFrame* frame = FindMastersFrame())
            frame->GetCanvas().RunInView(action);
    }

    void Refresh() const
    {
        if (m_slot)
            Views().RefreshSlot(*m_slot);
    }

    bool Save()
    {
        Refresh();
        return m_score->SaveIndex();
    }

    double GetScale() const
    {
        // Drawn pixels for each pixel of the index: a page 1560 wide shown at 780 gives 0.5. The
        // inner max prevents a division by a width of 0.
        return m_picture && m_page <= m_score->GetNumPages()
                   ? 1.0 * m_picture->width / std::max(1, m_score->GetPage(m_page).width)
                   : 1;
    }

    GRect GetBox(const ImageMeasure& measure) const
    {
        const auto place = [&](int x, int y) {
            // Boxes count downwards from the top of the page and the screen upwards, hence the
            // minus. With the corner at (110, 600) and a scale of 0.5, the point (100, 40) lands
            // on (160, 580).
            return m_corner + GPoint{static_cast<int>(x * GetScale()), -static_cast<int>(y * GetScale())};
        };
        return {place(measure.left, measure.top), place(measure.right, measure.bottom)};
    }

    std::optional<Color> GetFrameColor(const ImageMeasure& measure) const
    {
        if (measure.page != m_page)
            return std::nullopt;
        // The mark wins over a link, and a link over the plain bar lines. An m_marked of 0 matches
        // nothing, because measures are numbered from 1.
        if (measure.number == m_marked)
            return Color::Red;
        if (!measure.link.empty() && (m_command == Cmd::FollowImageLink || m_command == Cmd::EditImageLink))
            return Color::Blue;
        return CurView().SeeBarlines ? std::optional(Color::Green) : std::nullopt;
    }

    /// Without a link of its own, a measure leads to the same one in the symbolic score.
    static void FollowLink(const ImageMeasure& measure)
    {
        if (measure.link.empty())
            Use<EditorHost>().OpenScore(CurView().CurPartView, measure.number);
        else
            OpenLink(measure.link);
    }

    /// The measure that starts at the bar line goes along.
    void MoveBarLine(ImageMeasure& measure, int direction)
    {
        // Three pixels on the screen, converted to the page: 6 at a scale of 0.5, and 1 where the
        // page is so enlarged that the division gives less. The measure itself stays at least 1
        // wide.
        const int moved =
            std::max(measure.left + 1, measure.right + direction * std::max(1, static_cast<int>(3 / GetScale())));
        // Done before measure.right changes, because the neighbour is recognised by a left edge
        // equal to the old right edge. If it stayed behind, the next move would no longer find it.
        for (ImageMeasure& next : m_score->GetMeasures()) {
            if (next.page == measure.page && next.top == measure.top && next.left == measure.right)
                next.left = moved;
        }
        measure.right = moved;
    }

    // Must stay declared before m_performance, which is built from it and keeps a reference:
    // members are built in this order and destroyed in reverse.
    std::shared_ptr<IPartitura> m_score;  ///< shared with the other views of the same score
    ImagePerformance m_performance{*m_score, *this};
    Cmd m_command = Cmd::NoImageLink;
    int m_page = 1;
    int m_marked = 0;
    int m_state = 0;

    std::optional<int> m_slot;  ///< of its view, once it has been drawn
    PageSize m_fit{0, 0};
    std::optional<Picture> m_picture;
    GPoint m_corner;  ///< upper left, of the picture
};

}  // namespace

bool OpenImageScoreView(Package& package, int part)
{
    ImgKF* item = package.GetImageScore(part);
    // The component is loaded first, because the constructor of IPartitura reads the page list at
    // once. A missing item, a failed load and a score without pages all lead to the message below.
    if (item && package.LoadComponentIfNeeded(*item)) {
        if (auto score = package.MakeImageScore<ImageScoreMaster>(part); score && score->GetNumPages() > 0)
            return Main(&package, std::make_unique<ImageScoreView>(std::move(score)), part);
    }
    InfoBox("Image Score not present");
    return false;
}

}  // namespace partora
