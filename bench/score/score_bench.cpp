// score_bench FILE.mid OUTDIR takes a score through a working day without a display, and prints the milliseconds of
// each stage. make_long_score writes a file to try it on.
#include "base/directories.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/score/figure_address.h"
#include "core/score/partitura.h"
#include "midi/score_midi.h"
#include "print/print_pages.h"
#include "textformat/ruska/ruska.h"
#include "xmlscore/score_file.h"

#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <iostream>

namespace partora {
namespace {

constexpr int kStageFailed = 1;
constexpr int kBadInput = 2;
constexpr int kEdits = 20;
constexpr Cmd kQuarterNote = Cmd::FirstNote + 3;

void Require(bool done, const std::string& what)
{
    if (!done)
        throw std::runtime_error("cannot " + what);
}

double Milliseconds(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* name, double figure)
{
    std::cout << Format("%s\t%.2f", name, figure) << std::endl;
}

/// What the figures stand for: parts, measures of the first part, and notes.
void ReportSize(const ScoreContent& score)
{
    int notes = 0;
    for (const Spartito& part : score.parts) {
        for (const Battuta& measure : part.GetMeasures())
            notes += static_cast<int>(std::ranges::count_if(measure.GetNested(), &Figura::IsNota));
    }
    Report("parts", score.parts.GetCount());
    Report("measures", score.parts.GetFirst()->GetNumBattute());
    Report("notes", notes);
}

void NumberDownwards(Figura& figure, int& number)
{
    figure.SetSeqNumber(number--);
    for (Figura& member : figure.GetMembers())
        NumberDownwards(member, number);
}

/// Numbers the figures of each layer, in the order in which a file gives them, and the spanners of each part from
/// their count down to 1, as another program may number them.
void NumberDownwards(ScoreContent& score)
{
    for (Spartito& part : score.parts) {
        for (const Battuta& measure : part.GetMeasures()) {
            for (const Layer& layer : measure.GetLayers()) {
                int number = 0;
                for (Figura& figure : layer.GetFigures())
                    figure.ForSelfAndMembers([&](const Figura&) { ++number; });
                for (Figura& figure : layer.GetFigures())
                    NumberDownwards(figure, number);
            }
        }
        int id = part.GetSpanners().GetCount();
        for (IntEsteso& spanner : part.GetSpanners())
            spanner.SetId(id--);
    }
}

/// Where a figure stands, by its place in playing order, and the numbers by which a file addresses it.
std::string PlaceOf(const Figura& figure)
{
    const Figura* outermost = &figure;
    while (outermost->GetContainer())
        outermost = outermost->GetContainer();
    const FigureAddress address = FigureAddress::Of(figure);
    const Battuta& measure = *figure.GetBattuta();
    return Format("%d/%d/%d [%d %d %d]", measure.Position(), figure.GetLayerIndex(),
                  measure.GetLayer(figure.GetLayerIndex())->IndexNested(outermost), address.figure[0],
                  address.figure[1], address.figure[2]);
}

using LineSink = std::function<void(const std::string&)>;

void ListFigure(const Figura& figure, int depth, const LineSink& line)
{
    line(Format("%s %d: kind %d, staff %d, step %d, %g, dots %d", PlaceOf(figure).c_str(), depth,
                static_cast<int>(figure.GetKind()), figure.GetStaff(), figure.GetStaffStep(), figure.GetDuration(),
                figure.GetDots()));
    for (const Figura& member : figure.GetMembers())
        ListFigure(member, depth + 1, line);
}

/// What a reader must keep of a score, a line at a time: each figure with its number, and each spanner with its
/// number and ends.
void ListContents(const ScoreContent& score, const LineSink& line)
{
    int place = 0;
    for (const Spartito& part : score.parts) {
        line(Format("part %d", ++place));
        for (const Battuta& measure : part.GetMeasures()) {
            for (const Layer& layer : measure.GetLayers()) {
                for (const Figura& figure : layer.GetFigures())
                    ListFigure(figure, 0, line);
            }
        }
        for (const IntEsteso& spanner : part.GetSpanners()) {
            line(Format("spanner %d: kind %d, above %d, from %s to %s", spanner.GetId(),
                        static_cast<int>(spanner.GetKind()), spanner.GetUpDown(),
                        PlaceOf(*spanner.GetStartFigure()).c_str(), PlaceOf(*spanner.GetEndFigure()).c_str()));
        }
    }
}

class Bench {
public:
    explicit Bench(Path folder) : m_folder(std::move(folder))
    {
        // Without the program's settings, the installed messages.
        StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
        Require(m_errors.LoadErrFiles(), "read the error messages");
        CurView().CurCanvas = &m_canvas;
        m_editor.SetArea({m_canvas.GetWidth(), m_canvas.GetHeight()});
    }

    bool Import(const Path& file)
    {
        std::optional<ScoreContent> score = ImportMidi(file);
        if (score)
            m_editor.Adopt(std::move(*score));
        return score.has_value();
    }

    void Save()
    {
        m_parts = 0;
        for (const Spartito& part : CurPartitura().parts)
            Require(WriteFile(PartFile(++m_parts), "<SKF_Part>\n" + SaveXML(part)), "save a part");
        Require(WriteFile(MainFile(), "<SKF_Main>\n" + SaveXML(CurPartitura())), "save the score");
    }

    void Close() { m_editor.Reset(); }

    void Load() { CurPartitura() = Read("part"); }

    /// Saves the open score again with a slur over each measure, so that there are spanners to number, and with its
    /// figures and spanners numbered downwards. The open score keeps its slurs and new numbers until `Load`.
    void SaveDownward()
    {
        SlurEveryMeasure();
        NumberDownwards(CurPartitura());
        int place = 0;
        for (const Spartito& part : CurPartitura().parts)
            Require(WriteFile(PartFile("down", ++place), "<SKF_Part>\n" + SaveXML(part)), "save a part downwards");
        // The list goes to a file, so that the bench holds no more than the score while the score is read.
        std::ofstream list(ListFile());
        ListContents(CurPartitura(), [&](const std::string& line) { list << line << '\n'; });
        list.close();
        Require(!list.fail(), "write what the score holds");
    }

    /// Reads what `SaveDownward` wrote, and answers the score.
    ScoreContent LoadDownward() { return Read("down"); }

    /// The score that was read downwards holds what was written, figure by figure and spanner by spanner.
    void CheckDownward(const ScoreContent& read) const
    {
        std::ifstream list(ListFile());
        Require(list.is_open(), "read what the score held");
        std::string written;
        const auto differ = [&](const std::string& found) {
            std::cerr << "written: " << written << "\nread:    " << found << '\n';
            Require(false, "read the score that was numbered downwards");
        };
        ListContents(read, [&](const std::string& line) {
            if (!std::getline(list, written))
                written = "nothing";
            else if (line == written)
                return;
            differ(line);
        });
        if (std::getline(list, written))
            differ("nothing");
    }

    void DrawFirstPage()
    {
        m_editor.GotoTop();
        Require(m_canvas.WritePng(m_folder / "page1.png"), "write the first page");
    }

    /// The median time from a click that inserts a note until its page is drawn.
    double TimeEdits(MeasurePosition position)
    {
        m_editor.GotoMeasure(position);
        Battuta& measure = *CurPartitura().parts.GetFirst()->GetMeasures().At(position);
        std::vector<double> times;
        for (int i = 0; i < kEdits; ++i) {
            EditCommand insertion{.CommandId = kQuarterNote};
            insertion.SelectionType = SelectionType::Insertion;
            insertion.SelObjType = SelObjType::Measure;
            insertion.ArgV[kArgLayer] = 1;
            insertion.ArgV[kArgStemMode] = static_cast<int>(Side::Automatic);
            m_editor.SetCommand(insertion);
            const GPoint beforeFirstFigure = measure.GetPos() + GPoint{2, kStaffSpace};
            times.push_back(Milliseconds([&] { Require(m_editor.DoCommand(beforeFirstFigure), "insert a note"); }));

            EditCommand deletion{.CommandId = Cmd::Delete};
            Require(m_editor.DeleteSym(Partitura::Select(*measure.GetNested().front()), deletion), "delete the note");
            m_editor.Redraw();
        }
        std::ranges::sort(times);
        return times[times.size() / 2];
    }

    /// A slur from the first to the last note of each measure of every part, as a score of phrases has them, so that
    /// edits meet many spanners.
    void SlurEveryMeasure()
    {
        for (Spartito& part : CurPartitura().parts) {
            for (const Battuta& measure : part.GetMeasures()) {
                std::vector<Figura*> figures = measure.GetNested();
                std::erase_if(figures, [](const Figura* figure) { return !figure->IsNota(); });
                if (figures.size() < 2)
                    continue;
                EditCommand slur{.CommandId = Cmd::Slur};
                slur.SelObjType = SelObjType::Figure;
                slur.ArgV[kArgSpannerSide] = static_cast<int>(Side::Automatic);
                slur.Path1 = figures.front()->GetPath();
                slur.Path2 = figures.back()->GetPath();
                Require(m_editor.DoNetSymCmd(slur), "draw a slur");
            }
        }
    }

    /// In the print view a jump counts the pages from the first, or from the one shown, up to the measure's.
    double JumpInPrintView(MeasurePosition from, MeasurePosition to)
    {
        const ViewGuard view;
        CurView().CurViewKind = ViewKind::Print;
        m_editor.GotoTop();
        m_editor.GotoMeasure(from);
        return Milliseconds([&] { m_editor.GotoMeasure(to); });
    }

    void Print() { Require(WritePrintFile(CurPartitura(), m_folder / "score.ps"), "print"); }
    void Export() { EncodeScore(CurPartitura(), SmfFormat::MultiTrack).SaveFile(m_folder / "score.mid"); }

private:
    Path MainFile() const { return m_folder / "main.skf"; }
    Path ListFile() const { return m_folder / "down.txt"; }
    Path PartFile(int place) const { return PartFile("part", place); }
    Path PartFile(const char* name, int place) const { return m_folder / Format("%s%d.skf", name, place); }

    ScoreContent Read(const char* name)
    {
        ScoreContent score;
        for (int place = 1; place <= m_parts; ++place) {
            const Path file = PartFile(name, place);
            auto loaded = LoadXML(PathToText(file.filename()), ReadFile(file).value_or(""));
            Require(loaded.has_value(), "load a part");
            score.parts.AppendPart(std::move(loaded->parts.at(0).part));
        }
        Require(LoadPartXML(score, ReadFile(MainFile()).value_or("")), "load the score");
        // Reading a part's file leaves nothing to draw on; the score's window takes its canvas again, as here.
        CurView().CurCanvas = &m_canvas;
        return score;
    }

    Path m_folder;
    ErrorManager m_errors;
    Provide<ErrorManager> m_providedErrors{m_errors};
    InstalledRules m_rules;
    Canvas m_canvas{1280, 900};
    Partitura m_editor;
    int m_parts = 0;
};

int Run(const Path& file, const Path& folder)
{
    std::filesystem::create_directories(folder);
    Bench bench(folder);
    bool imported = false;
    const double importTime = Milliseconds([&] { imported = bench.Import(file); });
    if (!imported)
        return kBadInput;
    Report("import", importTime);
    ReportSize(CurPartitura());
    Report("save", Milliseconds([&] { bench.Save(); }));
    bench.Close();
    Report("load", Milliseconds([&] { bench.Load(); }));
    bench.SaveDownward();
    // Only the score that is read is held while it is read, as it would be in the editor.
    bench.Close();
    {
        ScoreContent downward;
        Report("load_downward", Milliseconds([&] { downward = bench.LoadDownward(); }));
        bench.CheckDownward(downward);
    }
    bench.Close();
    bench.Load();
    bench.DrawFirstPage();
    Report("edit_first", bench.TimeEdits(1));
    Report("edit_last", bench.TimeEdits(CurPartitura().parts.GetFirst()->GetNumBattute()));
    Report("slur", Milliseconds([&] { bench.SlurEveryMeasure(); }));
    Report("edit_first_slurred", bench.TimeEdits(1));
    Report("edit_last_slurred", bench.TimeEdits(CurPartitura().parts.GetFirst()->GetNumBattute()));
    const MeasurePosition last = CurPartitura().parts.GetFirst()->GetNumBattute();
    Report("jump_print_first_to_last", bench.JumpInPrintView(1, last));
    Report("jump_print_last_to_middle", bench.JumpInPrintView(last, last / 2));
    Report("jump_print_20_measures_on", bench.JumpInPrintView(last / 2, last / 2 + 20));
    Report("print", Milliseconds([&] { bench.Print(); }));
    Report("export", Milliseconds([&] { bench.Export(); }));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Report("peak_mb", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}

}  // namespace
}  // namespace partora

int main(int argc, char** argv)
try {
    if (argc == 3)
        return partora::Run(argv[1], argv[2]);
    std::cerr << "usage: score_bench FILE.mid OUTDIR\n";
    return partora::kBadInput;
} catch (const std::exception& error) {
    std::cerr << "score_bench: " << error.what() << '\n';
    return partora::kStageFailed;
}
