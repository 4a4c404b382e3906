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
    }

    void PrintAll()
    {
        constexpr int kLargestPageNumber = 1'000'000;
        const int firstNumber = std::clamp(LeadingInt(m_settings.firstPageNumber), 1, kLargestPageNumber);
        ViewRange& range = *m_score.range;
        for (;; range.first = range.end, ++range.page) {
            LayoutPage(m_score, m_format.GetPageSize(), m_settings.emptyPages ? SpareLines::Blank : SpareLines::None);
            PrintPage(firstNumber + range.page - 1);
            if (range.end <= range.first || range.end > CountMeasures())
                return;
        }
    }

private:
    int CountMeasures() const
    {
        int count = 0;
        for (const Spartito* part : m_score.GetViewedParts())
            count = std::max(count, part->GetNumBattute());
        return count;
    }

    void PrintPage(int number)
    {
        m_printer.BeginPage(number);
        if (!m_settings.emptyPages || !m_score.GetViewedPart())
            PrintPagina(m_printer, m_score.GetViewedSetup().pages, m_score.range->page);
        const float scale = m_score.range->scale;
        if (scale != 1)
            m_printer.BeginSmaller(scale);
        m_staves.BeginPage();
        for (const Spartito* part : m_score.GetViewedParts()) {
            PrintStaves(*part);
            // The measures of a part shown alone start in the music font.
            if (m_score.GetViewedPart())
                print::ResetFont(m_printer, print::Ending::Blank);
            if (m_settings.emptyPages)
                PrintEmptyMeasures(*part);
            else
                PrintMusic(*part);
            if (!m_score.GetViewedPart())
                PrintName(*part);
        }
        PrintSystemFrames();
        if (scale != 1)
            m_printer.EndSmaller();
        PrintFooter(number);
        // The next page of the score starts in the music font, as the prolog left it.
        if (!m_score.GetViewedPart())
            m_printer.PrintLine("setmusicfont ");
        m_printer.EndPage();
    }

    void PrintStaves(const Spartito& part)
    {
        int index = 0;
        for (const System& system : part.Systems()) {
            for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff) {
                const GPoint origin = system.origin - GPoint{0, part.GetStaffDepth(staff, system)};
                WarnIfOutside(origin);
                m_staves.Print({origin, system.length, part.GetStaff(staff).GetLines()}, index++);
            }
        }
    }

    void PrintEmptyMeasures(const Spartito& part)
    {
        for (const System& system : part.Systems()) {
            for (Battuta* measure : system.GetMeasures()) {
                std::vector<int> staves;
                for (int staff = 0; staff < measure->GetNumPentagrammi(); ++staff) {
                    Print(m_printer, measure->GetIntestazione(staff));
                    staves.push_back(measure->GetIntestazione(staff).GetPos().y);
                }
                Print(m_printer, measure->GetBarra(), staves);
            }
        }
    }

    void PrintMusic(const Spartito& part)
    {
        for (const System& system : part.Systems()) {
            for (Battuta* measure : system.GetMeasures())
                Print(m_printer, *measure);
        }
        for (const Handle<IntEsteso>& spanner : part.GetSpanners().GetShown()) {
            if (spanner)
                Print(m_printer, *spanner);
        }
        PrintLyrics(m_printer, part);
    }

    /// The lines that begin the systems are stroked together, and with them what the lyrics left in the path.
    void PrintSystemFrames()
    {
        m_printer.PrintLine("0.2 PU setlinewidth");
        DrawSystemStarts(m_score);
        m_printer.PrintLine("stroke");
        DrawBrackets(m_score);
    }

    void PrintName(const Spartito& part)
    {
        if (part.GetNome().empty() || part.Systems().empty())
            return;
        const GPoint pen{m_format.GetPageBlock(m_score.range->page).leftMargin, part.Systems().front().origin.y};
        m_printer.SetColor(Color::Black);
        m_printer.PrintLine(PostScriptString(part.GetNome()), pen, "shtis", "");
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
        const auto& [first, second, third] = m_format.fingerprints;
        const std::string fingerprint = Format("%s   %s   %s", first, second, third);
        const Spartito* part = m_score.GetViewedPart();
        return part ? Format("%s            %s         %s", kCredit, fingerprint, part->GetNome())
                    : Format("%s          %s", kCredit, fingerprint);
    }

    void PrintFooter(int number)
    {
        const int width = m_printer.GetPageSize().width;
        const bool isLeft = m_settings.pageNumberPosition == PageNumberPosition::Alternating && number % 2 == 0;
        const bool isCentred = m_settings.pageNumberPosition == PageNumberPosition::Centre;
        const std::string footer = GetFooter();
        m_printer.SetColor(Color::Black);
        // The footer's place on the right has room for the credit alone; anything longer grows to the left.
        if (isLeft && Trim(footer) != kCredit)
            m_printer.PrintLine(PostScriptString(Trim(footer)), width - kFooterMargin, kFooterBaseline, "shright");
        else
            m_printer.PrintLine(PostScriptString(footer), isLeft ? width - 112 : kFooterMargin, kFooterBaseline,
                                "shti");

        const int numberX = isLeft ? kFooterMargin : isCentred ? width / 2 - 10 : width - 30;
        if (m_format.first.pageNumber)
            m_printer.PrintLine(Format("(%d)", number), numberX, kFooterBaseline, "shti");
    }

    ScoreContent& m_score;
    GPrint& m_printer;
    const PrintJobSettings& m_settings;
    const PrintParams& m_format;
    StaffPrinter m_staves;
    bool m_warnedOfMargin = false;
    bool m_warnedOfFoot = false;
};

}  // namespace

Path GetPrintFile()
{
    return GetConfiguredDir(kScoreDirVariable).value_or(GetTempDir()) / kPrintFileName;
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
    case Outcome::NotStarted: return complain("Impossible to Execute, ps!\n" + Utf8ToLatin1(command->front()));
    case Outcome::Failed:
        return complain(Format("The viewer %s could not show the print.\nThe PostScript file is %s",
                               Utf8ToLatin1(command->front()), PathToText(whole)));
    case Outcome::Running:
    case Outcome::Succeeded: break;
    }
}

bool WritePrintFile(ScoreContent& score, const Path& file, const PrintJobSettings& settings, const WatermarkCode& code)
{
    GPrint printer(file, score.GetViewedSetup().print);
    if (printer.WriteProlog([](const std::string& name) { return Use<PrintHost>().ReadFontFile(name); })) {
        const BusyCursor busy;
        const PrintView view(score, printer);
        PagePrinter(score, printer, settings, code).PrintAll();
        if (printer.Finish())
            return true;
    }
    InfoBox(Format("Can't open %s for writing", PathToText(file.filename())));
    return false;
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
    if (!WritePrintFile(score, file, settings, code))
        return false;
    ShowInViewer(file);
    return true;
}

}  // namespace partora
