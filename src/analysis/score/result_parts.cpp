#include "analysis/score/result_parts.h"

#include "analysis/harmony/harmony.h"
#include "analysis/harmony/spelling.h"
#include "analysis/score/figures.h"
#include "analysis/score/score_marks.h"
#include "analysis/score/score_reader.h"
#include "analysis/score/score_writer.h"
#include "analysis/search/motive_part.h"
#include "analysis/search/motive_search.h"
#include "core/score/score_content.h"
#include "symbols/legat_quadra.h"

namespace partora::analysis {

namespace {

/// Far below any staff, so that the label under it keeps clear of the music and its figures.
constexpr Pitch kLabelCarrier{2, Letter::C};
/// The upward stem, in staff steps, of every note and chord that the figured bass writes.
constexpr int kFiguredStem = 20;

Spartito& NewPartInKey(const an_score& score, Kind clef, std::string_view name = {})
{
    Spartito& part = NewSpartitoLike(clef, std::string(name));
    SetKeyOfAllMeasures(part, score.GetKeySignature());
    return part;
}

void AddRests(Battuta& measure, int layer, Fraction duration)
{
    for (const Fraction value : RestValues(duration, {measure.GetMeter().numerator, measure.GetMeter().denominator}))
        AddRest(measure, layer, value);
}

void RestUntil(Battuta& measure, int layer, Fraction onset)
{
    AddRests(measure, layer, onset - Fraction::FromFloat(measure.GetLayer(layer).SumDurations()));
}

/// The figures of a tuplet value that events write into one part, one after the other. They go under one bracket up
/// to a whole beat, or until the ratio, the measure or a gap ends them; a lone one stays without.
class TupletRun {
public:
    explicit TupletRun(Spartito& part) : m_part(part) {}

    /// Before what starts at that time.
    void BreakUnlessAt(const Battuta& measure, Fraction onset)
    {
        if (m_first && (m_first->GetBattuta() != &measure || m_start + m_written * m_ratio != onset))
            Close();
    }

    void Add(Figura& figure, Fraction value, Fraction ratio, Fraction onset, RawRatio timeSignature)
    {
        if (m_first && ratio != m_ratio)
            Close();
        if (ratio == 1)
            return;
        if (!m_first) {
            m_first = &figure;
            m_start = onset;
            m_ratio = ratio;
            m_written = 0;
        }
        m_last = &figure;
        m_written += value;
        if ((m_written * m_ratio).IsMultipleOf(timeSignature.Beat()))
            Close();
    }

    void Close()
    {
        if (m_first && m_last != m_first) {
            m_part.GetSpanners().Add(std::make_unique<LegatQuadra>(m_ratio.Denominator(), false), *m_first, *m_last);
            m_first->GetBattuta()->GetLayer(0).SpreadTuplets();
        }
        m_first = m_last = nullptr;
    }

private:
    Spartito& m_part;
    Figura* m_first = nullptr;
    Figura* m_last = nullptr;
    Fraction m_start;
    Fraction m_ratio;
    Fraction m_written;
};

/// An event goes on through the rests after it, but those that open a later measure are written there, as rests.
void RenderEvent(const HarmonyEvent& event, Battuta& upper, Battuta& lower, std::array<TupletRun, 2>& runs)
{
    if (!event.Bass())
        return;
    runs[0].BreakUnlessAt(upper, event.onset);
    runs[1].BreakUnlessAt(lower, event.onset);
    RestUntil(upper, 0, event.onset);
    RestUntil(lower, 0, event.onset);
    const Fraction duration = std::min(event.duration, event.timeSignature.Length() - event.onset);

    const std::array bass = {*event.Bass()};
    std::vector<Pitch> chord;
    for (const AnNote& note : event.GetNotes()) {
        if (note.pitch != bass[0])
            chord.push_back(note.pitch);
    }

    const std::string figure = event.Name();
    const auto [written, ratio] = SplitReadableTuplet(duration, event.timeSignature);
    Fraction onset = event.onset;
    for (auto split = SplitDotted(written); split.head > 0; split = SplitDotted(split.rest)) {
        Nota& note = AddNotes(lower, 0, bass, split.head);
        note.SetStemLength(kFiguredStem);
        Annotate(note, figure);
        runs[1].Add(note, split.head, ratio, onset, event.timeSignature);
        if (chord.empty() && split.head < 1) {
            runs[0].Add(AddRest(upper, 0, split.head), split.head, ratio, onset, event.timeSignature);
        } else if (chord.empty()) {
            // A whole rest stands for the whole measure, whatever its metre.
            Fraction at = onset;
            for (const Fraction value : RestValues(split.head, event.timeSignature)) {
                runs[0].Add(AddRest(upper, 0, value), value, ratio, at, event.timeSignature);
                at += value * ratio;
            }
        } else {
            Nota& above = AddChord(upper, 0, chord, split.head);
            above.SetStemLength(kFiguredStem);
            runs[0].Add(above, split.head, ratio, onset, event.timeSignature);
        }
        onset += split.head * ratio;
    }
}

/// Answers the bass part.
Spartito& RenderEvents(const an_score& score, const HarmonyEvents& events)
{
    Spartito& upper = NewPartInKey(score, Kind::CViolino);
    Spartito& lower = NewPartInKey(score, Kind::CBasso, kFiguredBassName);
    std::array runs = {TupletRun(upper), TupletRun(lower)};
    for (const HarmonyEvent& event : events) {
        if (Battuta* measure = upper.GetMeasures().At(event.mark + 1))
            RenderEvent(event, *measure, *lower.GetMeasures().At(event.mark + 1), runs);
    }
    for (TupletRun& run : runs)
        run.Close();
    RefreshPart(upper);
    RefreshPart(lower);
    return lower;
}

/// Each label stands on a quarter note, on the step that the carrier has in the bass clef.
void WriteTonalitySegments(const std::vector<SymbolSet>& segments, Spartito& part, int layer)
{
    for (const SymbolSet& segment : segments) {
        Battuta* measure = part.GetMeasures().At(segment.mark + 1);
        if (!measure)
            continue;
        RestUntil(*measure, layer, segment.onset);
        const int shift = ClefOffset(measure->GetIntestazione(0).GetChiave().GetKind()) - ClefOffset(Kind::CBasso);
        const std::array carrier = {Pitch::FromStep(kLabelCarrier.Step() + shift)};
        Nota& note = AddNotes(*measure, layer, carrier, {1, 4});
        Annotate(note, segment.GetName());
        note.GetSign(SignSlot::Annotation)->SetAbove(false);
        measure->MusicChanged();
    }
}

/// The chords above the bass, the figured bass with the tonalities in its second layer, and the tonalities alone in a
/// bass part of their own.
void Tonalities(const an_score& score, const HarmonyEvents& events, const std::vector<SymbolSet>& segments)
{
    WriteTonalitySegments(segments, RenderEvents(score, events), 1);
    WriteTonalitySegments(segments, NewPartInKey(score, Kind::CBasso, "Tonalities"), 0);
}

}  // namespace

void OutputFiguredBass(const an_score& score)
{
    RenderEvents(score, AggregateChords(Quantize(score)));
}

void OutputTonalities(const an_score& score)
{
    const std::vector<SymbolSet> segments = ComputeTonalitySegments(AggregateChords(Quantize(score)));
    WriteTonalitySegments(segments, NewPartInKey(score, Kind::CViolino), 0);
}

void OutputMotivePart(const an_score& score, KindFilter kinds)
{
    const MotiveLayout motives = BuildMotivePart(score, kinds);
    for (const auto& [voice, note, text] : motives.labels)
        AnnotateNote(*voice, note, text);
    Highlights highlights;
    highlights.HighlightAll(motives.occurrences);
    highlights.Keep();
    WriteToSpartito(*motives.part, NewPartInKey(score, Kind::CViolino));
}

void OutputReduction(const an_score& score)
{
    const HarmonyEvents events = AggregateChords(Quantize(score));
    const std::vector<SymbolSet> segments = ComputeTonalitySegments(events);
    OutputMotivePart(score, kMotiveKinds);
    Tonalities(score, events, segments);
}

void OutputRespelledParts()
{
    const ListaSpartiti& parts = CurPartitura().parts;
    for (int index = 0, count = parts.GetCount(); index < count; ++index) {
        const Spartito& source = *parts.GetAt(index);
        const std::unique_ptr<an_part> part = BuildFromSpartito(source);
        part->RespellAll();

        Spartito& target = NewSpartitoLike(Kind::CViolino);
        for (Battuta& measure : target.GetMeasures()) {
            if (const Battuta* model = source.GetMeasures().At(measure.Position()))
                measure.GetIntestazione(0).SetTipoArmatura(model->GetIntestazione(0).GetTipoArmatura());
        }
        WriteToSpartito(*part, target);
    }
}

}  // namespace partora::analysis
