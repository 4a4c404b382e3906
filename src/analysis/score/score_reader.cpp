#include "analysis/score/score_reader.h"

#include "analysis/score/figures.h"
#include "core/score/score_content.h"
#include "symbols/legat_quadra.h"

namespace partora::analysis {

namespace {

constexpr int kVoices = 2;

/// What the tuplet bracket of the note or rest stretches it by; 1/1 outside a bracket.
Fraction TupletFactor(const Figura& figure)
{
    const LegatQuadra* tuplet = figure.GetLegatQuadra();
    if (!tuplet)
        return 1;
    const Meter& meter = figure.GetBattuta()->GetMeter();
    return TupletRatio(tuplet->GetTupleNumber(), {meter.numerator, meter.denominator});
}

Fraction FigureDuration(const Figura& figure)
{
    if (!figure.IsNota() && !figure.IsPausa())
        return 0;
    return Fraction::FromFloat(figure.GetDuration()) * TupletFactor(figure);
}

struct TimedFigure {
    Figura* figure;
    Fraction onset;
    Fraction duration;
};

std::vector<TimedFigure> ReadLayer(const Battuta& measure, int index)
{
    Layer* layer = measure.GetLayers().GetAt(index);
    if (!layer)
        return {};
    layer->SpreadTuplets();
    std::vector<TimedFigure> figures;
    Fraction onset;
    for (Figura* figure : layer->GetNested()) {
        figures.push_back({figure, onset, FigureDuration(*figure)});
        onset += figures.back().duration;
    }
    return figures;
}

/// The first two layers of a measure. A clef in either changes its staff for both.
class MeasureContent {
public:
    explicit MeasureContent(const Battuta& measure) : m_measure(measure)
    {
        for (int layer = 0; layer < kVoices; ++layer) {
            m_layers[layer] = ReadLayer(measure, layer);
            for (const TimedFigure& timed : m_layers[layer]) {
                if (IsClef(timed.figure->GetKind()) && timed.onset > 0)
                    m_clefs.push_back(timed);
            }
        }
        std::ranges::stable_sort(m_clefs, {}, &TimedFigure::onset);
    }

    const Battuta& GetMeasure() const { return m_measure; }
    std::vector<TimedFigure> GetLayer(int index) const
    {
        return index >= 0 && index < kVoices ? m_layers[index] : ReadLayer(m_measure, index);
    }

    /// Where the figure starts in that layer; a note of a chord starts with its chord. -1 when it is not there.
    Fraction OnsetInLayer(int layer, const Figura& figure) const
    {
        for (const TimedFigure& timed : GetLayer(layer)) {
            if (timed.figure == &figure || timed.figure == figure.GetContainer())
                return timed.onset;
        }
        return -1;
    }

    Kind ClefAt(int staff, Fraction onset) const
    {
        Kind clef = m_measure.GetIntestazione(staff).GetChiave().GetKind();
        for (const TimedFigure& change : m_clefs) {
            if (change.onset <= onset && change.figure->GetStaff() == staff)
                clef = change.figure->GetKind();
        }
        return clef;
    }

private:
    const Battuta& m_measure;
    std::array<std::vector<TimedFigure>, kVoices> m_layers;
    std::vector<TimedFigure> m_clefs;
};

/// From the lowest; the figure itself unless it is a chord.
std::vector<Figura*> Heads(Figura& figure)
{
    std::vector<Figura*> heads;
    for (Figura& member : figure.GetMembers())
        heads.push_back(&member);
    return heads.empty() ? std::vector{&figure} : heads;
}

/// The top note decides for a chord.
bool IsTiedOnwards(Figura& figure)
{
    return figure.IsNota() &&
           (static_cast<Nota&>(figure).IsTieStart() || static_cast<Nota*>(Heads(figure).back())->IsTieStart());
}

class VoiceReader {
public:
    VoiceReader(an_voice& voice, int layer) : m_voice(voice), m_layer(layer) {}

    void ReadMeasure(const MeasureContent& content)
    {
        const Battuta& source = content.GetMeasure();
        an_measure& measure = m_voice.AddMeasure({source.GetMeter().numerator, source.GetMeter().denominator});
        measure.SetFromScoreMeasure(source);
        for (const TimedFigure& timed : content.GetLayer(m_layer))
            ConvertFigure(measure, timed, content);
        measure.SetNFigures(m_voice.GetLength() - measure.GetBeginAt());
    }

private:
    /// Groups come unfolded; what is neither a note nor a rest is passed over.
    void ConvertFigure(an_measure& measure, const TimedFigure& timed, const MeasureContent& content)
    {
        if (!timed.figure->IsNota() && !timed.figure->IsPausa())
            return;
        // A tie reaches past grace notes, and never onto a rest.
        if (m_tied && timed.duration.IsZero())
            return;
        if (m_tied && timed.figure->IsNota())
            Prolong(measure, timed.duration);
        else
            Append(timed, content);
        m_tied = !timed.duration.IsZero() && IsTiedOnwards(*timed.figure);
    }

    void Prolong(an_measure& measure, Fraction duration)
    {
        m_voice.ProlongLastNote(duration);
        if (measure.GetBeginAt() == m_voice.GetLength())
            measure.SetOverhang(measure.GetOverhang() + duration);
    }

    void Append(const TimedFigure& timed, const MeasureContent& content)
    {
        const std::vector<Figura*> heads = Heads(*timed.figure);
        for (Figura* head : heads) {
            AnNote note = FillNote(*head, timed, content);
            // Of a chord only the top note lasts; only a single note or rest carries the figure's text.
            if (head != heads.back())
                note.duration = 0;
            if (heads.size() == 1)
                note.SetText(AnnotationOf(*timed.figure));
            m_voice.AppendNote(std::move(note), -1, head);
        }
    }

    /// The note or rest as the figure, or the note of a chord, is written in the clef in force where it starts.
    AnNote FillNote(const Figura& head, const TimedFigure& timed, const MeasureContent& content) const
    {
        AnNote note{.pitch = kRest, .duration = timed.duration, .onset = timed.onset};
        if (head.IsNota()) {
            const Fraction onset = content.OnsetInLayer(m_layer, head);
            const int step = head.GetStaffStep() + ClefOffset(content.ClefAt(head.GetStaff(), onset));
            note.pitch = Pitch::FromStep(step, NoteAccidental(head));
        }
        return note;
    }

    an_voice& m_voice;
    int m_layer;
    bool m_tied = false;
};

void ReadParts(an_score& score, const ListaSpartiti& sources)
{
    // Each part is moved into the key that most parts share, so every key is known before any part is read.
    for (int index = 0; index < sources.GetCount(); ++index)
        score.Add<an_part>(index).SetKeyFromSpartito(*sources.GetAt(index));
    score.ComputeKeySignature();
    for (an_part* part : score.GetParts())
        part->BuildFromSpartito(*sources.GetAt(part->GetNumber()));
}

}  // namespace

void an_voice::BuildFromSpartito(const Spartito& source, int layer)
{
    OwnNotes();
    VoiceReader reader(*this, layer - 1);
    for (const Battuta& measure : source.GetMeasures())
        reader.ReadMeasure(MeasureContent(measure));
    CheckMeasureFill();
}

void BuildFromSpartito(an_voice& voice, const Spartito& source, int layer)
{
    voice.BuildFromSpartito(source, layer);
}

void an_score::BuildFromScore(const Partitura& /*score*/, const AnalysisWindow& /*window*/)
{
    ReadParts(*this, CurPartitura().parts);
}

std::unique_ptr<an_score> BuildFromScore()
{
    return BuildFromScore(CurPartitura());
}

std::unique_ptr<an_score> BuildFromScore(const ScoreContent& source)
{
    auto score = std::make_unique<an_score>();
    ReadParts(*score, source.parts);
    CompleteAnalysisTree(*score);
    return score;
}

void an_part::BuildFromSpartito(const Spartito& source)
{
    SetKeyFromSpartito(source);
    SetInstrument(source.GetNome());
    if (const Battuta* first = source.GetMeasures().At(1))
        SetClef(first->GetIntestazione(0).GetChiave().GetKind());
    for (int layer = 0; layer < kVoices; ++layer)
        Add<an_voice>(layer).BuildFromSpartito(source, layer + 1);
    CompleteAccidentals();
    TransposeAll(KeyDifference());
}

std::unique_ptr<an_part> BuildFromSpartito(const Spartito& source)
{
    auto part = std::make_unique<an_part>();
    part->BuildFromSpartito(source);
    return part;
}

}  // namespace partora::analysis
