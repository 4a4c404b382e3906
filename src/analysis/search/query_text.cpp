/*
 * Turns a query's text into strings of font glyphs and edits its last note. Each function that
 * takes a query as text first has a temporary an_voice parse it, so a query follows the same
 * syntax as the content of a voice. The glyph functions then walk that voice, or one that the
 * caller passes, and append to a string; the edit functions copy its notes out, change the end of
 * the list and write the whole text anew.
 */
#include "analysis/search/query_text.h"

#include "analysis/tree/an_voice.h"

#include <algorithm>

namespace partora::analysis {

namespace {

/// The blanks after each value, from the whole note on.
constexpr std::size_t kRoomAfter[] = {5, 4, 3, 2, 2, 1, 1};

std::vector<AnNote> ParseQuery(std::string_view query)
{
    // The notes are copied out because the voice that holds them ends with this function.
    an_voice voice;
    voice.SetContent(query);
    return {voice.GetNotes().begin(), voice.GetNotes().end()};
}

/// A note without a duration is read as -1/1: it adds nothing to a tie, and takes the duration tied to it.
Fraction RealDuration(const AnNote& note)
{
    return std::max(note.duration, Fraction());
}

std::string WriteQuery(const std::vector<AnNote>& notes)
{
    std::string query;
    for (const AnNote& note : notes)
        query += NoteText(note) + ";";
    return query;
}

void AppendValue(std::string& text, Fraction value, bool tied)
{
    for (std::size_t i = 0; i < kValueGlyphs.size(); ++i) {
        // With i = 2 the plain value is 1/4 and the dotted one 3/8; a value that is neither adds
        // nothing.
        const bool dotted = value == Fraction(3, 2 << i);
        if (!dotted && value != Fraction(1, 1 << i))
            continue;
        text += kValueGlyphs[i];
        if (dotted)
            text += {' ', kDotGlyph};
        text.append(tied ? 1 : kRoomAfter[i], tied ? kTieGlyph : ' ');
    }
}

}  // namespace

void PitchGlyphText(const an_voice& voice, std::string& text)
{
    text += kClefGlyph;
    for (int i = 0; const std::optional<AnNote> note = voice.NoteAt(i); ++i) {
        const int index = note->pitch.Step() - kLowestQueryStep;
        if (!note->pitch.Sounds() || note->pitch.letter > Letter::B || index < 0 || index >= std::ssize(kNoteGlyphs))
            continue;
        if (note->pitch.accidental == Accidental::Flat)
            text += kFlatGlyphs[index];
        if (note->pitch.accidental == Accidental::Sharp)
            text += kSharpGlyphs[index];
        text += kNoteGlyphs[index];
    }
}

void RhythmGlyphText(const an_voice& voice, std::string& text)
{
    // The last of the seven value glyphs; a smaller remainder is dropped, and no tie is drawn
    // towards it.
    const Fraction shortest(1, 64);
    constexpr int kUnseen = 8;
    for (int i = 0; const std::optional<AnNote> note = voice.NoteAt(i); ++i) {
        // Eight whole notes have no glyph, and a typed duration may hold millions of them.
        const int unseen = note->duration.Numerator() / note->duration.Denominator() / kUnseen * kUnseen;
        // Of 19/2, 8 has been taken off by now and 3/2 is left to draw.
        for (auto split = SplitDotted(note->duration - unseen); split.head >= shortest; split = SplitDotted(split.rest))
            AppendValue(text, split.head, split.rest >= shortest);
    }
}

namespace {

/// The glyphs that `append` gives for the voice that a query's text makes.
std::string GlyphTextOfQuery(std::string_view query, void (*append)(const an_voice&, std::string&))
{
    an_voice voice;
    voice.SetContent(query);
    std::string text;
    append(voice, text);
    return text;
}

}  // namespace

std::string PitchGlyphText(std::string_view query)
{
    return GlyphTextOfQuery(query, PitchGlyphText);
}

std::string RhythmGlyphText(std::string_view query)
{
    return GlyphTextOfQuery(query, RhythmGlyphText);
}

std::string Drawable(std::string glyphs)
{
    std::ranges::replace(glyphs, kUndrawableGlyph, kDrawableGlyph);
    return glyphs;
}

std::string DotLastNote(std::string_view query)
{
    std::vector<AnNote> notes = ParseQuery(query);
    // 1/4 becomes 3/8, whose numerator of 3 then keeps a second dot away.
    if (!notes.empty() && notes.back().duration.Numerator() == 1)
        notes.back().duration = notes.back().duration * Fraction(3, 2);
    return WriteQuery(notes);
}

std::string TieLastNote(std::string_view query)
{
    std::vector<AnNote> notes = ParseQuery(query);
    if (notes.size() > 1 && notes.back().duration > Fraction()) {
        AnNote& joined = notes[notes.size() - 2];
        // 1/4 and 1/8 become 3/8 under the pitch of the earlier note.
        joined.duration = RealDuration(joined) + notes.back().duration;
    }
    // The last note goes even when it had no duration to give or stood alone.
    if (!notes.empty())
        notes.pop_back();
    return WriteQuery(notes);
}

}  // namespace partora::analysis
