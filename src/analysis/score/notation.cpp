#include "analysis/score/notation.h"

#include "analysis/score/figures.h"

namespace partora::analysis {

namespace {

std::vector<Fraction> NoteValues(Fraction duration)
{
    std::vector<Fraction> values;
    for (DurationSplit split = SplitDotted(duration); split.head > 0; split = SplitDotted(split.rest))
        values.push_back(split.head);
    return values;
}

/// Cuts the chord at the bar lines, and within each measure into values.
void CutIntoPieces(const an_voice& voice, std::vector<const AnNote*> chord, std::vector<Piece>& pieces)
{
    const AnNote& note = *chord[0];
    Piece piece{std::move(chord), note.measure, {}, {}, false};
    Fraction position = note.onset;
    for (Fraction left = note.duration; left > 0 && voice.GetMeasure(piece.measure); ++piece.measure) {
        const an_measure& measure = *voice.GetMeasure(piece.measure);
        const Fraction room = measure.GetLength() - std::exchange(position, 0);
        // A note that starts past the end of an overfull measure stays in it.
        const Fraction here = room <= 0 && piece.measure == note.measure ? left : std::min(left, room);
        const auto [written, ratio] = SplitReadableTuplet(here, measure.GetTimeSignature());
        piece.ratio = ratio;
        for (const Fraction value :
             piece.IsRest() ? RestValues(written, measure.GetTimeSignature()) : NoteValues(written)) {
            piece.value = value;
            pieces.push_back(piece);
            piece.continues = true;
        }
        left = left - here;
    }
}

std::vector<Piece> CutIntoPieces(const an_voice& voice)
{
    std::vector<Piece> pieces;
    std::vector<const AnNote*> members;
    for (const AnNote& note : voice.GetNotes()) {
        if (note.duration.IsZero() && note.pitch.Sounds()) {
            members.push_back(&note);
        } else if (!note.pitch.Sounds()) {
            CutIntoPieces(voice, {&note}, pieces);
        } else {
            members.insert(members.begin(), &note);
            CutIntoPieces(voice, std::exchange(members, {}), pieces);
        }
    }
    return pieces;
}

/// How many pieces from the first go under one bracket: until they fill whole beats, or the ratio or measure changes.
std::size_t CountTuplet(std::span<const Piece> pieces, Fraction beat)
{
    Fraction written = pieces[0].value;
    std::size_t count = 1;
    while (count < pieces.size() && pieces[count].ratio == pieces[0].ratio &&
           pieces[count].measure == pieces[0].measure) {
        written += pieces[count++].value;
        if ((written * pieces[0].ratio).IsMultipleOf(beat))
            break;
    }
    return count;
}

/// A bracket needs two figures, so a lone one becomes two halves.
void AppendTuplet(std::span<const Piece> tuplet, std::vector<Piece>& pieces)
{
    const std::size_t first = pieces.size();
    pieces.insert(pieces.end(), tuplet.begin(), tuplet.end());
    if (tuplet.size() == 1) {
        pieces.back().value = pieces.back().value / 2;
        pieces.push_back(pieces.back());
        pieces.back().continues = true;
    }
    pieces[first].startsTuplet = true;
    pieces.back().endsTuplet = true;
}

}  // namespace

std::vector<Piece> Notate(const an_voice& voice)
{
    const std::vector<Piece> cut = CutIntoPieces(voice);
    std::vector<Piece> pieces;
    for (std::span<const Piece> left = cut; !left.empty();) {
        std::size_t count = 1;
        if (left[0].ratio == 1) {
            pieces.push_back(left[0]);
        } else {
            count = CountTuplet(left, voice.GetMeasure(left[0].measure)->GetTimeSignature().Beat());
            AppendTuplet(left.first(count), pieces);
        }
        left = left.subspan(count);
    }
    return pieces;
}

}  // namespace partora::analysis
