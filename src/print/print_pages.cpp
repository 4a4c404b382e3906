#include "print/print_pages.h"

#include "base/directories.h"
#include "base/external_programs.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/score/page_layout.h"
#include "print/page_boxes.h"
#include "print/postscript.h"
#include "print/print_commands.h"
#include "print/staff_printer.h"
#include "print/symbol_print.h"
#include "symbols/editing_options.h"

namespace partora {
namespace {

constexpr const char* kPrintFileName = "veltaPS.ps";
/// In points from its sides.
constexpr int kFooterMargin = 20;
constexpr const char* kCredit = "Printed by Revarizeve";

std::optional<Watermark> MakeWatermark(const WatermarkCode& code)
{
    if (!code.GetFlag())
        return std::nullopt;
    const bool isPattern = code.GetType() == WatermarkCode::Type::StaffModulation;
    return Watermark(isPattern ? Watermark::Method::Pattern : Watermark::Method::Angles,
                     {code.GetPublisher(), code.GetKind(), code.GetNumber(), code.GetDistributor()});
}

/// For a scope, symbols are laid out for paper from the first page on, and draw on the printer alone.
class PrintView {
public:
    PrintView(ScoreContent& score, GPrint& printer)
        : m_range(*score.range), m_shownRange(std::exchange(m_range, {})), m_device(printer)
    {
        CurView().CurViewKind = ViewKind::Print;
        CurView().CurCanvas = nullptr;
        m_options.showSpaces = false;
    }

    ~PrintView() { m_range = m_shownRange; }
    PrintView(const PrintView&) = delete;
    PrintView& operator=(const PrintView&) = delete;

private:
    ViewGuard m_view;
    ViewRange& m_range;
    ViewRange m_shownRange;
    Provide<GDevice> m_device;
    EditingOptions m_options = Options();
    Provide<EditingOptions> m_installedOptions{m_options};
};

class PagePrinter {
public:
    PagePrinter(ScoreContent& score, GPrint& printer, const PrintJobSettings& settings, const WatermarkCode& code)
        : m_score(score), m_printer(printer), m_settings(settings), m_format(score.GetViewedSetup().print),
          m_staves(printer, MakeWatermark(code), !score.GetViewedPart())
    {
        constexpr int kLargestPageNumber = 1'000'000;
        m_printer.SetFirstPageNumber(std::min(LeadingInt(settings.firstPageNumber), kLargestPageNumber));
        m_printer.SetMode(settings.emptyPages ? GPrint::Mode::Empty : GPrint::Mode::Real);
        m_printer.SetWatermarkOn(code.GetFlag());
        m_printer.SetWatermarkType(code.GetType());
        for (int which = 1; which <= std::ssize(m_format.fingerprints); ++which)
            m_printer.SetFingerprintText(which, m_format.fingerprints[which - 1]);
    }

    void PrintAll()
    {
        ViewRange& range = *m_score.range;
        for (;; range.first = range.end, ++range.page) {
            LayoutPage(m_score, m_format.GetPageSize(), IsEmpty() ? SpareLines::Blank : SpareLines::None);
            const int number = m_printer.GetFirstPageNumber() + range.page - 1;
            if (const Spartito* part = m_score.GetViewedPart())
                PrintPartPage(*part, number);
            else
                PrintScorePage(number);
            const bool remain =
                m_score.GetViewedPart() ? m_measuresRemain : range.end > range.first && range.end <= CountMeasures();
            if (!remain)
                return;
        }
    }

private:
    bool IsEmpty() const { return m_printer.GetMode() == GPrint::Mode::Empty; }

    int CountMeasures() const
    {
        int count = 0;
        for (const Spartito* part : m_score.GetViewedParts())
            count = std::max(count, part->GetNumBattute());
        return count;
    }

    /// The page boxes, then each part with its staves, music and name, then the lines and brackets that begin the
    /// systems.
    void PrintScorePage(int number)
    {
        m_printer.BeginPage(number);
        PrintPagina(m_printer, m_score.GetViewedSetup().pages, m_score.range->page);
        BeginMusic();
        PrintPage(m_score.parts);
        EndMusic();
        PrintFooter(number);
        // The next page of the score starts in the music font, as the prolog left it.
        m_printer.PrintLine("setmusicfont ");
        m_printer.EndPage();
    }

    /// The current page of the full score: each part that it shows, in the list's order, then the lines that join the
    /// parts of each system, and the brackets.
    void PrintPage(const ListaSpartiti& parts)
    {
        for (const Spartito& part : parts) {
            if (part.shown)
                PrintPage(part);
        }
        PrintSystemFrames();
    }

    /// One part on the current page of the full score: its staves, its measures, what lies over them, its name.
    void PrintPage(const Spartito& part)
    {
        PrintStaves(part);
        PrintShown(part.GetMeasures());
        if (!IsEmpty())
            PrintSpannersAndLyrics(part);
        PrintName(part);
    }

    /// The staves and the lines that begin the systems, then what lies over the measures (page boxes, spanners,
    /// lyrics), then the measures.
    void PrintPartPage(const Spartito& part, int number)
    {
        m_printer.BeginPage(number);
        BeginMusic();
        PrintStaves(part);
        // A part of one staff has nothing to join.
        if (part.GetNumPentagrammi() > 1)
            PrintSystemFrames();
        if (!IsEmpty()) {
            EndMusic();
            PrintPagina(m_printer, m_score.GetViewedSetup().pages, m_score.range->page);
            BeginMusic();
            PrintSpannersAndLyrics(part);
        }
        m_measuresRemain = PrintPage(part.GetMeasures());
        EndMusic();
        PrintFooter(number);
        m_printer.EndPage();
    }

    /// A page that the layout had to make smaller has its music printed so; its boxes and footer stay as they are.
    void BeginMusic()
    {
        m_staves.BeginPage();
        if (const float scale = m_score.range->scale; scale != 1)
            m_printer.BeginSmaller(scale);
    }

    void EndMusic()
    {
        if (m_score.range->scale != 1)
            m_printer.EndSmaller();
    }

    void PrintStaves(const Spartito& part)
    {
        int index = 0;
        for (const System& system : part.Systems()) {
            for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff) {
                const GPoint origin = system.origin - GPoint{0, part.GetStaffDepth(staff, system)};
                Print(part.GetStaff(staff), origin, system.length, index++);
            }
        }
    }

    /// The lines of one staff of a system, `index` counting the staves of its part on the page; a warning the first
    /// time a staff begins left of the margin or below the paper.
    void Print(const Pentagramma& staff, GPoint origin, int length, int index)
    {
        WarnIfOutside(origin);
        m_staves.Print({origin, length, staff.GetLines()}, index);
    }

    /// The measures that the systems of the page show, on the full score's page.
    void PrintShown(const ListaBattute& measures)
    {
        for (const Spartito& part : m_score.parts) {
            if (&part.GetMeasures() != &measures)
                continue;
            for (const System& system : part.Systems()) {
                for (Battuta* measure : system.GetMeasures())
                    PrintMeasure(*measure);
            }
        }
    }

    /// The measures of the page of a part shown alone, which start in the music font. True while measures remain
    /// for the next page.
    bool PrintPage(const ListaBattute& measures)
    {
        print::ResetFont(m_printer, print::Ending::Blank);
        PrintShown(measures);
        const ViewRange& range = *m_score.range;
        return range.end > range.first && range.end <= measures.GetCount();
    }

    /// In empty pages, only its staff headers and bar line.
    void PrintMeasure(Battuta& measure)
    {
        if (!IsEmpty())
            return partora::Print(m_printer, measure);
        std::vector<int> staves;
        for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
            partora::Print(m_printer, measure.GetIntestazione(staff));
            staves.push_back(measure.GetIntestazione(staff).GetPos().y);
        }
        partora::Print(m_printer, measure.GetBarra(), staves);
    }

    void PrintSpannersAndLyrics(const Spartito& part)
    {
        for (const Handle<IntEsteso>& spanner : part.GetSpanners().GetShown()) {
            if (spanner)
                partora::Print(m_printer, *spanner);
        }
        PrintLyrics(m_printer, part);
    }

    /// The lines that begin the systems are stroked together, and with them what the lyrics left in the path.
    void PrintSystemFrames()
    {
        m_printer.PrintLine("0.2 PU setlinewidth");
        DrawSystemStarts(m_score);
        m_printer.PrintLine("stroke");
        if (CurView().CurPartView != 0)
            return;
        std::size_t systems = 0;
        for (const Spartito* part : m_score.GetViewedParts())
            systems = std::max(systems, part->Systems().size());
        PrintBrackets(m_printer, m_score.brackets, systems);
    }

    /// Every part ends with its name, an empty text for a part without one.
    void PrintName(const Spartito& part)
    {
        if (part.Systems().empty())
            return;
        const GPoint pen{m_format.GetPageBlock(m_score.range->page).leftMargin, part.Systems().front().origin.y};
        m_printer.SetColor(Color::Black);
        m_printer.PrintLine(PostScriptText(GetShownName(part, pen.x)), pen, "shtis", "");
        print::ResetFont(m_printer, print::Ending::Blank);
    }

    void WarnIfOutside(GPoint staff)
    {
        if (staff.x < m_format.first.leftMargin && !std::exchange(m_warnedOfMargin, true))
            MessageBox("   WARNING \n Left margin overlapped! Please verify printing parameters");
        if ((staff.y < 1 || m_score.range->staffBelowPaper) && !std::exchange(m_warnedOfFoot, true)) {
            MessageBox("   WARNING \n Symbols out of page! Please verify printing parameters \n For example, reduce "
                       "staves number?");
        }
    }

    std::string GetFooter() const
    {
        const std::string fingerprint = Format("%s   %s   %s", m_printer.GetFingerprintText(1),
                                               m_printer.GetFingerprintText(2), m_printer.GetFingerprintText(3));
        const Spartito* part = m_score.GetViewedPart();
        return part ? Format("%s            %s         %s", kCredit, fingerprint, part->GetNome())
                    : Format("%s          %s", kCredit, fingerprint);
    }

    void PrintFooter(int number)
    {
        const int width = m_printer.GetPageSize().width;
        const PageNumberPosition position = m_settings.pageNumberPosition;
        const bool isLeft =
            position == PageNumberPosition::Left || (position == PageNumberPosition::Alternating && number % 2 == 0);
        const bool isCentred = position == PageNumberPosition::Centre;
        const std::string footer = GetFooter();
        m_printer.SetColor(Color::Black);
        // The footer's place on the right has room for the credit alone; anything longer grows to the left.
        if (isLeft && Trim(footer) != kCredit)
            m_printer.PrintLine(PostScriptText(Trim(footer)), width - kFooterMargin, kFooterBaseline, "shright", "");
        else
            m_printer.PrintLine(PostScriptText(footer), isLeft ? width - 112 : kFooterMargin, kFooterBaseline, "shti",
                                "");

        const int numberX = isLeft ? kFooterMargin : isCentred ? width / 2 - 10 : width - 30;
        if (m_format.first.pageNumber)
            m_printer.PrintLine(Format("(%d)", number), numberX, kFooterBaseline, "shti", "");
    }

    ScoreContent& m_score;
    GPrint& m_printer;
    const PrintJobSettings& m_settings;
    const PrintParams& m_format;
    StaffPrinter m_staves;
    bool m_measuresRemain = false;
    bool m_warnedOfMargin = false;
    bool m_warnedOfFoot = false;
};

}  // namespace

Path GetPrintFile()
{
    return GetConfiguredDir(kScoreDirVariable).value_or(GetOwnTempDir()) / kPrintFileName;
}

void ShowInViewer(const Path& file)
{
    const auto complain = [](const std::string& text) { MessageBox(text, "Error", Icon::Warning); };
    auto command = Use<FileAssociations>().FindOpenCommand("ps");
    if (!command)
        return complain("No program associated with the PS extension:\n");
    if (command->empty())
        return complain("No program is correctly associated with the PS extension:\n");
    const Path whole = std::filesystem::absolute(file);
    command->push_back(whole);
    // A viewer that cannot show the file says so on the terminal, where nobody looks, and ends at once.
    constexpr std::chrono::milliseconds kViewerWatch{2000};
    switch (StartWatchedProgram(*command, kViewerWatch)) {
    case Outcome::NotStarted:
        return complain("Impossible to Execute, ps!\n" + Utf8ToLatin1(Use<FileAssociations>().GetOpenCommand("ps")));
    case Outcome::Failed:
        return complain(Format("The viewer %s could not show the print.\nThe PostScript file is %s",
                               Utf8ToLatin1(command->front()), PathToText(whole)));
    case Outcome::Running:
    case Outcome::Succeeded: break;
    }
}

namespace {

/// The prolog and every page; false when the file cannot be made.
bool WritePages(ScoreContent& score, GPrint& printer, const PrintJobSettings& settings, const WatermarkCode& code)
{
    if (!printer.WriteProlog([](const std::string& name) { return Use<PrintHost>().ReadFontFile(name); }))
        return false;
    const BusyCursor busy;
    const PrintView view(score, printer);
    PagePrinter(score, printer, settings, code).PrintAll();
    return true;
}

bool SayCannotWrite(const Path& file)
{
    InfoBox(Format("Can't open %s for writing", PathToText(file.filename())));
    return false;
}

}  // namespace

bool WritePrintFile(ScoreContent& score, const Path& file, const PrintJobSettings& settings, const WatermarkCode& code)
{
    GPrint printer(file, score.GetViewedSetup().print);
    return (WritePages(score, printer, settings, code) && printer.Finish()) || SayCannotWrite(file);
}

bool PrintPages(ScoreContent& score)
{
    // Other windows are served while the dialog is open, and may leave their view current.
    const ViewState view = CurView();
    PrintJobSettings settings;
    WatermarkCode code = Use<PrintHost>().GetWatermarkCode(view.CurPartView);
    code.SetFlag(true);
    if (!Use<PrintHost>().RunPrintDialog(settings, code))
        return false;
    Use<PrintHost>().SetWatermarkCode(view.CurPartView, code);

    const ViewGuard guard(view);
    const Path file = GetPrintFile();
    GPrint printer(file, score.GetViewedSetup().print);
    return (WritePages(score, printer, settings, code) && printer.PrintFile()) || SayCannotWrite(file);
}

}  // namespace partora
