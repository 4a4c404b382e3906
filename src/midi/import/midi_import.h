/// Makes parts of a score from a MIDI file. Every failure throws a `MidiError`.
#pragma once

#include "core/score/battuta.h"
#include "core/score/score_content.h"
#include "midi/import/quantiser.h"
#include "midi/import/transcriber.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"

#include <fstream>

namespace partora {

/// The note of a value class, on a step from the bottom line, with its dots and, for a value that has them, its own
/// flags; null for a class that is no value.
std::unique_ptr<Nota> NoteOfClass(int valueClass, int step = 0);
/// The rest of a value class, with its dots, on its usual step; null for a class that is no value.
std::unique_ptr<Pausa> RestOfClass(int valueClass);
/// Appends rests to the first layer of `measure` for `remaining` ticks of the grid, each the longest that still fits.
/// A remainder longer than a whole note gets none, and what is left below the shortest value stays unfilled.
void FillRests(const Quantiser& grid, Ticks remaining, Battuta& measure);

/// What reads parts for a score out of a file of another kind.
class Import {
public:
    /// Without a path it holds no file. One that cannot be opened is told on the standard output.
    explicit Import(Path path = {});
    virtual ~Import() = default;
    Import(const Import&) = delete;
    Import& operator=(const Import&) = delete;

    virtual const Path& GetPath() const { return m_path; }
    /// The score that the parts are added to. It must outlive the import.
    virtual void SetScore(ScoreContent& score) { m_score = &score; }

protected:
    ScoreContent* GetScore() const { return m_score; }

private:
    Path m_path;
    std::ifstream m_file;
    ScoreContent* m_score = nullptr;
};

/// Its calls come in this order: the key, the source, the header, the score, then the tracks.
class MidiImport : public Import {
public:
    MidiImport() = default;

    /// A key of the import dialog, by its name; a name that no key has is C major. A forced key holds from the first
    /// measure; any other takes the place of each key that the file names. Once forced, the key stays forced.
    void SetKey(std::string_view name, bool forced);
    /// The bytes of the whole file.
    void SetSource(std::string bytes) { m_source = Midi_decoder(std::move(bytes)); }
    /// 1 reads the file as a converter of the import's own makes it into one of many tracks; 0 reads it as it was
    /// loaded.
    void UseConverted(int mode);
    /// What is read: the converted file, or the file as it was loaded.
    const Midi_buffer& GetImage() const { return m_converted ? *m_converted : m_source; }
    /// The tracks of the converted file, which the header of a file of one track does not count.
    void SetTrackCount(int count) { m_trackCount = count; }
    /// No byte after the first `size` of what is read is read.
    void SetSize(std::size_t size) { m_size = size; }
    /// Reads the header of the file as it was loaded; unless `headerOnly`, also the conductor track and the tuning of
    /// the durations.
    bool ReadHeader(bool headerOnly);

    /// A part for each track after the first, and for the first when it plays, appended to the score; the parts of the
    /// score that are shorter than the longest of them get measures of whole rests up to its length.
    void ImportAll();
    /// Tracks count from 1, after the conductor's, or from the file's first when that plays too. 0, with nothing added,
    /// when there is no such track.
    int ImportTrack(int track);

    int GetFormat() const { return m_format; }
    int GetTrackCount() const { return m_trackCount; }
    int GetDivision() const { return m_division; }

    /// For the user: how many notes of which imported parts no figure could hold. Empty when none were lost.
    std::string UnplacedNotes() const;

private:
    /// The parts that were in the score before get measures of whole rests up to the length of the imported ones.
    void FillMeasures();
    void Count(const ImportPart& part, int track);
    void AddPart(const ImportPart& part);

    struct Shortfall {
        std::string part;
        std::size_t unplaced;
        std::size_t played;
    };

    Midi_decoder m_source;
    std::optional<Midi_buffer> m_converted;
    std::size_t m_size = std::string::npos;
    std::optional<MidiKey> m_chosenKey;
    bool m_keyForced = false;
    int m_format = 0;
    int m_trackCount = 0;
    int m_division = 0;
    std::optional<Transcriber> m_transcriber;
    std::vector<Shortfall> m_shortfalls;
    int m_kept = 0;  ///< The parts that the score held before.
};

}  // namespace partora
