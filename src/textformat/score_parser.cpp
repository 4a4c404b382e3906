/*
 * Builds score content from the tokens of a `ScoreLexer`, in one of two forms that `Parse` tells
 * apart by the first token: a string opens a copy of measures, anything else is read as a score
 * file. A score file adds its parts as it goes, while a copy is read whole and then inserted.
 * Faults travel as exceptions to `Parse`, which turns them into a flag and a line number for
 * `ParseScoreText` and `ParseMeasureText`. In a score file a wrong figure address is only
 * reported, and reading goes on.
 */
#include "textformat/score_parser.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "core/score/partitura.h"
#include "textformat/keywords.h"
#include "textformat/score_text.h"
#include "textformat/symbol_parser.h"

#include <cassert>
#include <cstdio>

namespace partora {
namespace vds {
namespace {

using Type = ScoreLexer::Type;

/// Null, after a report that says how far the address led, when it names no figure. In a view of one part, a
/// measure that is missing after a spanner has been read goes unreported once: that spanner may have ended in it.
Figura* Resolve(const FigureAddress& address, const Spartito& part, bool& afterSpanner)
{
    // One row for each level of a figure address, so `address.figure` must not be longer than this
    // table.
    constexpr const char* kLevels[][2] = {
        {"lvelta :indirizzo", "primo"}, {"lvelta: indirizzo", "secondo"}, {"lvelta:indirizzo", "terzo"}};
    if (!address.FindMeasure(part)) {
        if (CurView().CurPartView == 0)
            ReportError(ErrorArea::Musical, "EC_BAT_NOTFOUND", kLevels[0][0], "Puntatore di battuta non corretto");
        else if (!std::exchange(afterSpanner, false))
            ReportError(ErrorArea::Musical, "EC_BAT_NOTFOUND", kLevels[0][0],
                        "Entrambi i puntatori di battuta non corretti");
        return nullptr;
    }
    // The address is rebuilt level by level, so the report names the first level that leads
    // nowhere: a good first index with a bad second one gives "secondo".
    FigureAddress partial{address.measure, address.layer};
    Figura* figure = nullptr;
    for (std::size_t level = 0; level < address.figure.size(); ++level) {
        partial.figure[level] = address.figure[level];
        figure = partial.FindFigure(part);
        if (!figure) {
            ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", kLevels[level][0],
                        Format("Puntatore di figura di %s livello non corretto", kLevels[level][1]));
            break;
        }
    }
    return figure;
}

/// The first form of the input: a symbolic score, its image section and its audio section, each optional.
class ScoreFileReader {
public:
    ScoreFileReader(ScoreLexer& in, ScoreContent& score) : m_in(in), m_score(score) {}

    // The sections have a fixed order and nothing may follow them. Since each is optional, an
    // empty text is accepted.
    void Read()
    {
        if (m_in.Accept("BP")) {
            m_score.marker = 1;
            ParseScore();
        }
        if (m_in.Accept("BEGINPARTITURAIMAGE"))
            ParseImageSection();
        if (m_in.Accept("BEGINPARTITURAAUDIO")) {
            SkipCredits();
            m_in.Expect("ENDPARTITURAAUDIO");
        }
        m_in.Require(m_in.At(Type::End));
    }

private:
    void ParseScore()
    {
        SkipHeader();
        do {
            m_score.parts.AppendPart(ParsePart());
        } while (m_in.At("BPR") || m_in.At(Type::String));
        // Brackets name their parts by number, so they can be read only once all parts have been
        // appended.
        while (m_in.Accept("BRA"))
            ParseBracket();
        SkipNotes();
        m_in.Expect("EP");
    }

    std::unique_ptr<Spartito> ParsePart()
    {
        if (m_in.At(Type::String)) {
            // Kept in a variable because the order in which function arguments are evaluated is
            // not fixed; two `String` calls in one `printf` could swap the texts.
            const std::string first = m_in.String();
            std::printf("\n %s %s \n", first.c_str(), m_in.String().c_str());
        }
        m_in.Expect("BPR");
        std::unique_ptr<Spartito> part;
        try {
            // The number after "BPR" may be missing, and then counts as 1.
            part = std::make_unique<Spartito>(m_in.At(Type::Integer) ? m_in.Integer() : 1);
        } catch (const std::bad_alloc&) {
            StopForMemory("lvelta", "BEGINSPAR");
        }
        SkipHeader();
        if (m_in.At(Type::String))
            part->SetNome(m_in.String());

        part->GetMeasures().DeleteAllBattute();
        // Starts afresh for each part, yet lives in the member: `SkipNotes` still needs the
        // numbers of the last part after this method has returned.
        ReadNumbers& numbers = m_numbers = {};
        do {
            // Paths hold a measure's place in 16 bits: the part has no room for another.
            if (part->GetNumBattute() == kMostMeasures)
                StopForMemory("Partitura", "Load()");
            // The same `m_carried` is handed to all measures of the file and is not reset between
            // parts.
            ParsedMeasure parsed = ParseMeasure(m_in, part->GetNumPentagrammi(), m_carried, numbers);
            numbers.Collect(part->GetMeasures().Append(std::move(parsed.measure), parsed.Key()), parsed.number);
        } while (m_in.At("BM"));
        // Spanners come after the last measure of the part, so by now `numbers` has collected all
        // the measures that they can point to.
        while (m_in.At("BI")) {
            auto [spanner, id, start, end] = ParseSpanner(m_in);
            // Both ends are resolved even when no spanner was made, so wrong addresses are still
            // reported. The start must go first: in a view of one part, from the second spanner
            // on, the raised flag spares a missing start measure, and a missing end measure after
            // it is reported.
            Figura* first = Resolve(numbers.Translate(start), *part, m_afterSpanner);
            Figura* last = Resolve(numbers.Translate(end), *part, m_afterSpanner);
            m_afterSpanner = true;
            if (spanner)
                part->GetSpanners().Restore(std::move(spanner), first, last, id);
        }
        m_in.Expect("EPR");
        return part;
    }

    void ParseBracket()
    {
        const Kind kind = m_in.OneOf(kBrackets);
        m_in.Expect("(");
        Spartito* upper = m_score.parts.GetSpartito(m_in.Integer());
        m_in.Expect(",");
        Spartito* lower = m_score.parts.GetSpartito(m_in.Integer());
        m_in.Expect(")");
        // Read before the parts are checked, so that a bracket naming an unknown part is dropped
        // whole, without a fault, and the next "BRA" is still found.
        const int value = m_in.Integer();
        if (!upper || !lower)
            return;
        if (kind == Kind::ParQuadra)
            m_score.AddQuadra(*upper, *lower, value);
        else
            m_score.AddGraffa(*upper, *lower, value);
    }

    void SkipNumbers(std::span<const char* const> keywords)
    {
        // Keywords are accepted only in the order of the table and at most once each; one out of
        // order stays as the current token and fails whatever is expected next.
        for (const char* keyword : keywords) {
            if (m_in.Accept(keyword))
                m_in.Number();
        }
    }

    void SkipCredits()
    {
        for (const char* keyword : kCredits) {
            if (m_in.Accept(keyword))
                m_in.String();
        }
    }

    // Serves the score and each part alike. The values are dropped but still checked, so an
    // unknown format name is a syntax error.
    void SkipHeader()
    {
        if (m_in.Accept("FRM"))
            m_in.OneOf(kFormatNames);
        if (m_in.Accept("LVL")) {
            m_in.Integer();
            m_in.Expect("REL");
            m_in.Integer();
        }
        SkipNumbers(kSizes);
        SkipNumbers(kMargins);
        SkipCredits();
    }

    void SkipNotes()
    {
        // The text of a note is dropped, and its address is looked up only for the report that a
        // wrong one causes. The address is taken to lie in the last part; there is none when an
        // image section stands without a score before it.
        while (m_in.Accept("BEGINNOTE")) {
            m_in.Expect("POSIZIONE");
            m_in.Expect("(");
            m_in.Integer();
            m_in.Expect(",");
            const FigureAddress address = ParseAddress(m_in);
            if (const Spartito* part = m_score.parts.GetLast())
                Resolve(m_numbers.Translate(address), *part, m_afterSpanner);
            else
                ReportError(ErrorArea::LoadSave, "EC_SYNTAX_ERROR", "lvelta :indirizzo",
                            "Puntatore di spartito non corretto");
            m_in.Expect(")");
            m_in.String();
            m_in.Expect("ENDNOTE");
        }
    }

    void SkipPageImages(const char* closing)
    {
        do {
            m_in.Expect("IMAGE");
            m_in.String();
            for (const char* keyword : {"STARTMEASURE", "ENDMEASURE"}) {
                m_in.Expect(keyword);
                m_in.Integer();
            }
        } while (!m_in.Accept(closing));
    }

    void ParseImageSection()
    {
        SkipNumbers(kMargins);
        SkipCredits();
        m_in.Expect("BEGINIMAGEPARTITURA");
        // There may be no target; the section is then still read and checked in full.
        if (ImageScoreTarget* target = Provide<ImageScoreTarget>::Current()) {
            target->SetState(1);
            target->ClearImageLists();
        }
        SkipPageImages("ENDIMAGEPARTITURA");
        // Demands at least one such block but leaves its keyword in place for the loop to accept.
        m_in.Require(m_in.At("BEGINIMAGESPAR"));
        while (m_in.Accept("BEGINIMAGESPAR")) {
            SkipCredits();
            if (m_in.At(Type::String))
                m_in.String();
            SkipPageImages("ENDIMAGESPAR");
        }
        SkipNotes();
        m_in.Expect("ENDPARTITURAIMAGE");
    }

    ScoreLexer& m_in;
    ScoreContent& m_score;
    Carried m_carried;
    /// Of the part read last, in which the note blocks lie.
    ReadNumbers m_numbers;
    // Outlives the part: once raised, it stays so until a missing measure uses it up, be it in a
    // later part or a note block.
    bool m_afterSpanner = false;
};

/// One unit of a measure text: the measure for a part, and the spanners that it names.
struct PastedUnit {
    // Belongs to the score; the unit only points to it.
    Spartito* part;
    ReadNumbers numbers;
    ParsedMeasure parsed;
    std::vector<ParsedSpanner> spanners;
};

PastedUnit ParseUnit(ScoreLexer& in, const ScoreContent& score, Carried& carried)
{
    in.String();
    in.Expect(",");
    Spartito* part = score.parts.GetSpartito(in.Integer());
    // An unknown part is a fault here, unlike in `ParseBracket`. The part is needed before the
    // measure can be read, as its number of staves goes into `ParseMeasure`.
    in.Require(part != nullptr);
    PastedUnit unit{part};
    unit.parsed = ParseMeasure(in, part->GetNumPentagrammi(), carried, unit.numbers);
    while (in.At("BI"))
        unit.spanners.push_back(ParseSpanner(in));
    return unit;
}

/// The second form of the input. All its units are read before any goes in.
void PasteMeasures(ScoreLexer& in, const ScoreContent& score, MeasurePosition position)
{
    Carried carried;
    std::vector<PastedUnit> units;
    do {
        units.push_back(ParseUnit(in, score, carried));
    } while (in.At(Type::String));
    // Checked before the first insertion, so a syntax error anywhere in the copy leaves the parts
    // without any of its measures.
    in.Require(in.At(Type::End));

    // The position is cut to one past the last measure: in a part of 4 measures, 9 becomes 5, and
    // the default position always appends.
    for (auto& [part, numbers, parsed, spanners] : units) {
        // The other end of a spanner that leaves the copied measure names a measure of the source, which would tie
        // the copy to music elsewhere in the part, or run backwards.
        Battuta& measure =
            part->GetMeasures().InsertBattuta(std::min(position, part->GetNumBattute() + 1), std::move(parsed.measure));
        numbers.Collect(measure, parsed.number);
        for (auto& [spanner, id, start, end] : spanners) {
            // With a copied measure numbered 7, a spanner from 7 to 7 is kept and one from 7 to 8
            // is dropped. Figures are looked up in the inserted measure itself, without the
            // reports of `Resolve`, and the id from the text is not passed on as it is for a score
            // file.
            if (spanner && start.measure == parsed.number && end.measure == start.measure)
                part->GetSpanners().Restore(std::move(spanner), numbers.Translate(start).FindFigure(measure),
                                            numbers.Translate(end).FindFigure(measure));
        }
        std::ranges::for_each(measure.GetLayers(), &Layer::SpreadTuplets);
    }
}

}  // namespace

ScoreParser::ScoreParser(std::string text, std::string fileName, std::vector<Path> folders)
    : m_text(std::move(text)), m_fileName(std::move(fileName)), m_folders(std::move(folders))
{
}

void ScoreParser::PrepareScoreParse(ScoreContent& score)
{
    // Only the address is kept, so the score must outlive the call to `Parse`.
    m_score = &score;
    m_loadErrorFlag = 0;
    m_errorLine = 0;
}

int ScoreParser::Parse()
{
    assert(m_score);
    try {
        // Built inside the `try` because the constructor already scans and may throw. It takes the
        // text, name and folders out of the members, so one parser serves for one reading.
        ScoreLexer in(std::move(m_text), std::move(m_fileName), std::move(m_folders));
        if (in.At(Type::String))
            PasteMeasures(in, *m_score, m_pastePosition);
        else
            ScoreFileReader(in, *m_score).Read();
    } catch (const vds::SyntaxError& fault) {
        SyntaxError(fault);
    } catch (const ParseStopped&) {
        // The error line stays 0, since the exception carries none.
        m_loadErrorFlag = 1;
    }
    return m_loadErrorFlag;
}

void ScoreParser::SyntaxError(const vds::SyntaxError& fault)
{
    ReportError(ErrorArea::LoadSave, "EC_SYNTAX_ERROR",
                Format("%s alla linea %d nel file %s", fault.message, fault.line, fault.file), fault.token);
    m_loadErrorFlag = 1;
    m_errorLine = fault.line;
}

}  // namespace vds

std::optional<ScoreContent> ParseScoreText(std::string text, const std::string& fileName, std::vector<Path> folders)
{
    ScoreContent score;
    vds::ScoreParser parser(std::move(text), fileName, std::move(folders));
    parser.PrepareScoreParse(score);
    // After a fault the parts read so far go away with the local score; `CompleteAfterLoading`
    // runs only on a score read to its end.
    if (parser.Parse() != 0)
        return std::nullopt;
    score.CompleteAfterLoading();
    return score;
}

bool ParseMeasureText(std::string text, MeasurePosition position)
{
    // No folders are passed, so a copy that includes a file fails. The text has to begin with a
    // string, or `Parse` would read it as a score file into the current score.
    vds::ScoreParser parser(std::move(text), CurSession().fileName);
    parser.PrepareScoreParse(CurPartitura());
    parser.SetPastePosition(position);
    if (parser.Parse() == 0)
        return true;
    InfoBox(Format("Errore in line %d", parser.GetErrorLine()));
    return false;
}

}  // namespace partora
