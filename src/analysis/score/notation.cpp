#include "analysis/score/notation.h"

#include "analysis/score/figures.h"

namespace partora::analysis {

namespace {

/// Notes of no length gathered for the next chord; any beyond these are left out.
constexpr std::size_t kMostChordMembers = 12;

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
            if (members.size() < kMostChordMembers)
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

}  // namespace

void TupletGroup::AddToGroup(Fraction value, Fraction ratio)
{
    // A figure of another ratio opens a bracket of its own rather than joining one that its number would misname.
    if (ratio == 1 || (m_first && ratio != m_ratio))
        EndGroup();
    if (ratio == 1)
        return;
    m_ratio = ratio;
    m_written += value;
    m_last = m_pieces.size() - 1;
    if (!m_first)
        m_first = m_last;
    else if ((m_written * m_ratio).IsMultipleOf(m_beat))
        EndGroup();
}

void TupletGroup::EndGroup()
{
    if (m_first) {
        // A bracket needs two figures, so a lone one becomes two halves.
        if (*m_first == m_last) {
            Piece& lone = m_pieces[m_last];
            lone.value = lone.value / 2;
            Piece half = lone;
            half.continues = true;
            m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(++m_last), half);
        }
        m_pieces[*m_first].startsTuplet = true;
        m_pieces[m_last].endsTuplet = true;
    }
    m_first.reset();
    m_ratio = 1;
    m_written = 0;
}

std::vector<Piece> Notate(const an_voice& voice)
{
    std::vector<Piece> pieces;
    std::optional<TupletGroup> group;
    int measure = -1;
    for (const Piece& piece : CutIntoPieces(voice)) {
        if (!group || piece.measure != measure) {
            group.reset();
            measure = piece.measure;
            group.emplace(pieces, voice.GetMeasure(measure)->GetTimeSignature().Beat());
        }
        pieces.push_back(piece);
        group->AddToGroup(piece.value, piece.ratio);
    }
    group.reset();
    return pieces;
}

}  // namespace partora::analysis
