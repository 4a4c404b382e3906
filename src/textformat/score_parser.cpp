#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "textformat/keywords.h"
#include "textformat/score_text.h"
#include "textformat/symbol_parser.h"

namespace partora {
namespace vds {
namespace {

using Type = ScoreLexer::Type;

/// Null, after a report that says how far the address led, when it names no figure. In a view of one part, a
/// measure that is missing after a spanner has been read goes unreported once: that spanner may have ended in it.
Figura* Resolve(const FigureAddress& address, const Spartito& part, bool& afterSpanner)
{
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

class ScoreParser {
public:
    explicit ScoreParser(ScoreLexer& in) : m_in(in) {}

    ScoreContent Parse()
    {
        if (m_in.Accept("BP"))
            ParseScore();
        if (m_in.Accept("BEGINPARTITURAIMAGE"))
            SkipImageSection();
        if (m_in.Accept("BEGINPARTITURAAUDIO")) {
            SkipCredits();
            m_in.Expect("ENDPARTITURAAUDIO");
        }
        m_in.Require(m_in.At(Type::End));
        m_score.CompleteAfterLoading();
        return std::move(m_score);
    }

private:
    void ParseScore()
    {
        SkipHeader();
        do {
            m_score.parts.AppendPart(ParsePart());
        } while (m_in.At("BPR") || m_in.At(Type::String));
        while (m_in.Accept("BRA"))
            ParseBracket();
        SkipNotes();
        m_in.Expect("EP");
    }

    std::unique_ptr<Spartito> ParsePart()
    {
        if (m_in.At(Type::String)) {
            m_in.String();
            m_in.String();
        }
        m_in.Expect("BPR");
        auto part = std::make_unique<Spartito>(m_in.At(Type::Integer) ? m_in.Integer() : 1);
        SkipHeader();
        if (m_in.At(Type::String))
            part->SetNome(m_in.String());

        part->GetMeasures().DeleteAllBattute();
        do {
            m_in.Require(part->GetNumBattute() < kMostMeasures);
            auto [measure, key] = ParseMeasure(m_in, part->GetNumPentagrammi(), m_carried);
            part->GetMeasures().Append(std::move(measure), key);
        } while (m_in.At("BM"));
        while (m_in.At("BI")) {
            auto [spanner, id, start, end] = ParseSpanner(m_in);
            Figura* first = Resolve(start, *part, m_afterSpanner);
            Figura* last = Resolve(end, *part, m_afterSpanner);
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
        m_in.Integer();
        if (upper && lower)
            m_score.brackets.Add(kind, *upper, *lower);
    }

    void SkipNumbers(std::span<const char* const> keywords)
    {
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
        while (m_in.Accept("BEGINNOTE")) {
            m_in.Expect("POSIZIONE");
            m_in.Expect("(");
            m_in.Integer();
            m_in.Expect(",");
            const FigureAddress address = ParseAddress(m_in);
            if (const Spartito* part = m_score.parts.GetLast())
                Resolve(address, *part, m_afterSpanner);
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

    void SkipImageSection()
    {
        SkipNumbers(kMargins);
        SkipCredits();
        m_in.Expect("BEGINIMAGEPARTITURA");
        SkipPageImages("ENDIMAGEPARTITURA");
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
    ScoreContent m_score;
    Carried m_carried;
    bool m_afterSpanner = false;
};

void PasteMeasure(ScoreLexer& in, Spartito& target, MeasurePosition position)
{
    in.String();
    in.Expect(",");
    in.Integer(target.GetNumero(), target.GetNumero());
    Carried carried;
    ParsedMeasure parsed = ParseMeasure(in, target.GetNumPentagrammi(), carried);
    std::vector<ParsedSpanner> spanners;
    while (in.At("BI"))
        spanners.push_back(ParseSpanner(in));
    in.Require(in.At(Type::End));

    // The other end of a spanner that leaves the copied measure names a measure of the source, which would tie
    // the copy to music elsewhere in the part, or run backwards.
    Battuta& measure = target.GetMeasures().InsertBattuta(position, std::move(parsed.measure));
    for (auto& [spanner, id, start, end] : spanners) {
        if (spanner && start.measure == ToInt(parsed.key) && end.measure == start.measure)
            target.GetSpanners().Restore(std::move(spanner), start.FindFigure(measure), end.FindFigure(measure));
    }
    std::ranges::for_each(measure.GetLayers(), &Layer::SpreadTuplets);
}

void Report(const SyntaxError& error)
{
    ReportError(ErrorArea::LoadSave, "EC_SYNTAX_ERROR",
                Format("%s alla linea %d nel file %s", error.message, error.line, error.file), error.token);
}

}  // namespace
}  // namespace vds

std::optional<ScoreContent> ParseScoreText(std::string text, const std::string& fileName, std::vector<Path> folders)
{
    try {
        vds::ScoreLexer in(std::move(text), fileName, std::move(folders));
        return vds::ScoreParser(in).Parse();
    } catch (const vds::SyntaxError& error) {
        vds::Report(error);
        return std::nullopt;
    }
}

bool ParseMeasureText(std::string text, Spartito& target, MeasurePosition position)
{
    try {
        vds::ScoreLexer in(std::move(text), {});
        vds::PasteMeasure(in, target, position);
        return true;
    } catch (const vds::SyntaxError& error) {
        InfoBox(Format("Errore in line %d", error.line));
        return false;
    }
}

}  // namespace partora
