/*
 * Writes transcribed MIDI parts into a score as measures, notes, rests and ties. `ReadHeader`
 * makes the transcriber that `ImportAll` and `ImportTrack` draw on, so it has to run in full
 * before either, with the score already set. Each transcribed part passes through `Count`, which
 * notes what was lost, and `AddPart`, where a `PartBuilder` fills a new part measure by measure.
 * `ImportAll` then lengthens the parts that were there before. One table of written values serves
 * notes, chords and rests alike.
 */
#include "midi/import/midi_import.h"

#include "base/prompts.h"
#include "base/text.h"
#include "midi/pitch.h"
#include "symbols/alterazione.h"
#include "symbols/editing_options.h"
#include "symbols/legatura.h"
#include "symbols/pausa.h"

#include <cstdio>

namespace partora {
namespace {

// One row serves the note, the rest and the chord of a value; a dotted value differs from its
// plain one only in `dots`.
struct Written {
    Kind note;
    Kind rest;
    int dots;
};

/// In the order of `Value`.
constexpr Written kWritten[kValueCount] = {
    {Kind::NFusa, Kind::PFusa, 0},
    {Kind::NSemibiscroma, Kind::PSemibiscroma, 0},
    {Kind::NBiscroma, Kind::PBiscroma, 0},
    {Kind::NSemicroma, Kind::PSemicroma, 0},
    {Kind::NSemicroma, Kind::PSemicroma, 1},
    {Kind::NCroma, Kind::PCroma, 0},
    {Kind::NCroma, Kind::PCroma, 1},
    {Kind::NSemiminima, Kind::PSemiminima, 0},
    {Kind::NSemiminima, Kind::PSemiminima, 1},
    {Kind::NSemiminima, Kind::PSemiminima, 2},
    {Kind::NMinima, Kind::PMinima, 0},
    {Kind::NMinima, Kind::PMinima, 1},
    {Kind::NMinima, Kind::PMinima, 2},
    {Kind::NSemibreve, Kind::PSemibreve, 0},
};

bool IsValueClass(int valueClass)
{
    return valueClass >= 0 && valueClass < kValueCount;
}

}  // namespace

std::unique_ptr<Nota> NoteOfClass(int valueClass, int step)
{
    if (!IsValueClass(valueClass))
        return nullptr;
    const Written& written = kWritten[valueClass];
    auto note = std::make_unique<Nota>(written.note, step);
    if (written.dots > 0)
        note->SetDots(written.dots);
    // Values from the quarter up have no flags to show.
    note->SetFlag(true);
    return note;
}

std::unique_ptr<Pausa> RestOfClass(int valueClass)
{
    if (!IsValueClass(valueClass))
        return nullptr;
    const Written& written = kWritten[valueClass];
    auto rest = std::make_unique<Pausa>(written.rest);
    if (written.dots > 0)
        rest->SetDots(written.dots);
    return rest;
}

void FillRests(const Quantiser& grid, Ticks remaining, Battuta& measure)
{
    // Without this limit the search below would run past the last value, since no length would
    // reach `remaining`.
    if (remaining > grid.Length(Value::Whole))
        return;
    while (remaining > 0) {
        // Finds the first value at least as long as the remainder and steps back one if it is too
        // long, which needs lengths that rise with `Value`. With 1200 ticks left, a half of 960
        // and a dotted half of 1440, the search stops at the dotted half, steps back to the half
        // and leaves 240 for the next round.
        int valueClass = 0;
        while (grid.Length(static_cast<Value>(valueClass)) < remaining)
            ++valueClass;
        // Stepping below class 0 means that even the shortest value is too long.
        if (grid.Length(static_cast<Value>(valueClass)) > remaining && --valueClass < 0)
            return;
        measure.GetLayer(0).AddFigura(RestOfClass(valueClass));
        remaining -= grid.Length(static_cast<Value>(valueClass));
    }
}

namespace {

// Fills one part from its transcription. The heads of the last figure are kept from one measure to
// the next, so a tie can cross the bar line; a builder therefore serves a single part.
class PartBuilder {
public:
    explicit PartBuilder(Spartito& part) : m_part(part) {}

    void Build(const ImportPart& source)
    {
        m_part.midi.SetChannel(source.channel);
        if (source.program)
            m_part.midi.SetCode(*source.program);
        if (source.volume)
            m_part.midi.SetVolume(*source.volume);

        m_part.GetMeasures().DeleteAllBattute();
        for (const ImportMeasure& measure : source.measures)
            AppendMeasure(measure);
        // Measures count from 1, so the count is also the place of the last one. The bar line can
        // only be set once all measures are appended.
        m_part.GetMeasures().At(m_part.GetNumBattute())->ChangeBarra(Barra(Kind::BFinale));
    }

private:
    // What a later figure needs to find the note it is tied to. The pointer does not own the note.
    struct Head {
        int key;
        Nota* note;
    };

    void AppendMeasure(const ImportMeasure& source)
    {
        Battuta& measure = m_part.GetMeasures().Append(std::make_unique<Battuta>());
        const int key = KeyCodeOf(source.sharps);
        measure.GetIntestazione(0).Copy({Kind::CViolino, key, {source.meter.numerator, source.meter.denominator}});
        if (source.beatsPerMinute)
            measure.SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>("", Metronomo(Kind::NSemiminima, false,
                                                                                              *source.beatsPerMinute)));

        for (const ImportFigure& figure : source.figures) {
            // Takes the heads of the previous figure and empties the list for `MakeFigure` to fill
            // again. A rest adds none, so the figure after it finds nothing to tie to.
            const std::vector<Head> before = std::exchange(m_heads, {});
            measure.GetLayer(0).AddFigura(MakeFigure(figure));
            TieTo(before, figure);
        }
        measure.ApplyRuskaStems();
        if (Options().completeLayers)
            measure.CompleteLayers();
        if (Options().AutoBeaming)
            measure.UpdateLayers();
    }

    // Dots go on a single note itself through `NoteOfClass`, but on the chord as a whole when
    // there are several notes, whose heads are made without them.
    std::unique_ptr<Figura> MakeFigure(const ImportFigure& source)
    {
        const int valueClass = static_cast<int>(source.value);
        if (source.IsRest())
            return RestOfClass(valueClass);
        if (!source.IsChord())
            return MakeNote(NoteOfClass(valueClass, source.notes.front().step), source.notes.front());
        const Written& written = kWritten[valueClass];
        auto chord = std::make_unique<Accordo>(written.note);
        // The order of the source is kept, because `TieTo` matches the heads to `figure.notes` by
        // position.
        for (const ImportNote& note : source.notes)
            chord->AddNota(MakeNote(std::make_unique<Nota>(written.note, note.step), note));
        if (written.dots > 0)
            chord->SetDots(written.dots);
        return chord;
    }

    std::unique_ptr<Nota> MakeNote(std::unique_ptr<Nota> note, const ImportNote& source)
    {
        if (source.accidental != Kind::None)
            note->Attach(std::make_unique<Alterazione>(source.accidental));
        // Taken down before the note is handed on, while the pointer is still at hand.
        m_heads.push_back({source.key, note.get()});
        return note;
    }

    /// The ties that leave one figure together bend outwards at their lowest and highest note; a tie alone, or one
    /// between them, bends away from the middle line.
    void TieTo(const std::vector<Head>& before, const ImportFigure& figure)
    {
        struct Tie {
            Nota* start;
            Nota* end;
        };
        std::vector<Tie> ties;  // from the lowest, as the heads are
        for (std::size_t i = 0; i < m_heads.size(); ++i) {
            Nota& end = *m_heads[i].note;
            const auto start = std::ranges::find(before, m_heads[i].key, &Head::key);
            // A key written on another step than before, such as C sharp followed by D flat, gets
            // no tie even when it continues.
            if (figure.notes[i].continues && start != before.end() && start->note->GetStaffStep() == end.GetStaffStep())
                ties.push_back({start->note, &end});
        }
        for (std::size_t i = 0; i < ties.size(); ++i) {
            const bool isOuter = ties.size() > 1 && (i == 0 || i + 1 == ties.size());
            auto tie = std::make_unique<Legatura>(Kind::LegaturaValore);
            // True bends the tie up. Of three ties, the first gets false and the last true, while
            // the middle one goes by its step; with two ties both are outer ones.
            tie->SetUpDown(isOuter ? i != 0 : ties[i].end->GetStaffStep() > kMiddleLineStep);
            m_part.GetSpanners().Add(std::move(tie), *ties[i].start, *ties[i].end);
        }
    }

    Spartito& m_part;
    std::vector<Head> m_heads;  ///< Of the last figure, from the lowest.
};

/// A part keeps its own clefs; where it ended with the final bar line, the last of the new measures takes it over.
void LengthenWithRests(Spartito& part, const Spartito& model)
{
    ListaBattute& measures = part.GetMeasures();
    while (measures.GetCount() < model.GetNumBattute()) {
        Battuta& measure = measures.AddBattuta(measures.GetCount() + 1);
        // The new measure stands within the length of the model, as the loop condition held before
        // it was added, so the model has a measure at the same place.
        const Intestazione& header = model.GetMeasures().At(measure.Position())->GetIntestazione(0);
        for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
            measure.GetIntestazione(staff).SetTipoArmatura(header.GetTipoArmatura());
            measure.GetIntestazione(staff).SetMeter(header.GetMeter());
        }
        measure.GetLayer(0).AddFigura(std::make_unique<Pausa>(Kind::PSemibreve));
    }
}

}  // namespace

Import::Import(Path path) : m_path(std::move(path))
{
    if (m_path.empty())
        return;
    m_file.open(m_path, std::ios::binary);
    if (!m_file)
        std::printf("Can NOT Open:  %s \n", m_path.string().c_str());
}

// `ReadHeader` hands the key and the flag to the transcriber, so both must be settled before it
// runs.
void MidiImport::SetKey(std::string_view name, bool forced)
{
    m_chosenKey = MidiKey::FromName(name).value_or(MidiKey{});
    m_keyForced = m_keyForced || forced;
}

void MidiImport::UseConverted(int mode)
{
    // Any mode but 1 ends here, with the source as it was loaded. The conversion works on the
    // source, so that must be set first.
    m_converted.reset();
    if (mode == 1)
        m_converted = Midi_file::Convert(SmfFormat::MultiTrack, m_source);
}

bool MidiImport::ReadHeader(bool headerOnly)
{
    // In the header of a standard MIDI file, byte 9, counted from 0, is the low byte of the
    // format, which is enough for formats 0 to 2.
    m_format = static_cast<int>(m_source.GetValue(9, 1));
    // For format 0 the count from `SetTrackCount` stays in place, until a full read replaces it
    // below.
    if (m_format != 0)
        m_trackCount = m_source.GetNumTracks();
    m_division = m_source.GetDivision();
    if (headerOnly)
        return true;
    // Format and division above come from the source, but the events come from the converted file
    // when there is one. The default size, `npos`, cuts nothing off.
    m_transcriber.emplace(Midi_decoder(GetImage().GetBytes().substr(0, m_size)), m_chosenKey, m_keyForced);
    m_trackCount = m_transcriber->PartCount() + 1;
    return true;
}

void MidiImport::ImportAll()
{
    Progress progress("Importing...", "", m_transcriber->PartCount());
    std::vector<ImportPart> parts =
        m_transcriber->TranscribeAll([&](int track) { progress.Update(track, Format("Track %d", track)); });
    ScoreContent& score = *GetScore();
    // Parts count from 0, so this is also the place of the first imported part; it has to be taken
    // before any is added.
    m_kept = score.parts.GetCount();
    for (ImportPart& part : parts) {
        // The number is worked out before the part is added: with 2 parts kept, the first new one
        // gives 2 - 2 + 1 = 1, the next 3 - 2 + 1 = 2.
        Count(part, score.parts.GetCount() - m_kept + 1);
        AddPart(part);
        // What was transcribed of a part is not held beside the parts built after it.
        part = {};
    }
    FillMeasures();
}

void MidiImport::FillMeasures()
{
    ScoreContent& score = *GetScore();
    // With nothing imported there is no part at `m_kept` to take as a model.
    if (score.parts.GetCount() == m_kept)
        return;
    // The first imported part stands for all of them: it gives the length, and the key and meter
    // of each added measure.
    const Spartito& longest = *score.parts.GetAt(m_kept);
    for (int place = 0; place < m_kept; ++place)
        LengthenWithRests(*score.parts.GetAt(place), longest);
}

int MidiImport::ImportTrack(int track)
{
    // Checked before transcribing, so a bad number leaves the score and the list of losses as they
    // were.
    if (track < 1 || track > m_transcriber->PartCount())
        return 0;
    const ImportPart part = m_transcriber->TranscribeTrack(track);
    Count(part, track);
    AddPart(part);
    return 1;
}

void MidiImport::AddPart(const ImportPart& part)
{
    PartBuilder(GetScore()->parts.AppendPart(std::make_unique<Spartito>(1, part.name))).Build(part);
}

void MidiImport::Count(const ImportPart& part, int track)
{
    // Only parts with losses are listed, and the list grows over successive calls. A part without
    // a name is told by its track number.
    if (part.unplaced > 0)
        m_shortfalls.push_back({part.name.empty() ? Format("Track %d", track) : part.name, part.unplaced, part.played});
}

std::string MidiImport::UnplacedNotes() const
{
    if (m_shortfalls.empty())
        return {};
    std::string text = "Some notes could not be placed:";
    for (const Shortfall& shortfall : m_shortfalls)
        text += Format("\n%s: %zu of %zu", shortfall.part, shortfall.unplaced, shortfall.played);
    return text;
}

}  // namespace partora
