#include "analysis/search/query_text.h"

#include "analysis/tree/an_voice.h"

namespace partora::analysis {

namespace {

constexpr char kClefGlyph = '`';
constexpr int kLowestStep = -3;  // G3

// One glyph for each step from G3 to C6.
constexpr std::string_view kNoteGlyphs = "\x40\x23\x24\x25\x5E\x26\x2A\x28\x29\x5F\x2B\x51\x57\x45\x52\x54\x59\x55";
constexpr std::string_view kFlatGlyphs = "\x58\x43\x56\x42\x4E\x4D\x3C\x3E\x3F\xD9\xDA\xDB\xDC\xDC\xDE\xDF\xE0\xA1";
constexpr std::string_view kSharpGlyphs = "\xE2\xD1\xB1\xCE\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xAF\xB8\xD3\xD5\xC8\x81\xEA";

struct ValueGlyph {
    int denominator;
    std::string_view glyph;
    std::string_view room;
};

constexpr ValueGlyph kValueGlyphs[] = {
    {1, "1", "     "}, {2, "2", "    "}, {4, "3", "   "}, {8, "4", "  "},
    {16, "5", "  "},   {32, "6", " "},   {64, "7", " "},
};

std::vector<AnNote> ParseQuery(std::string_view query)
{
    an_voice voice;
    voice.SetContent(query);
    std::vector<AnNote> notes(voice.GetNotes().begin(), voice.GetNotes().end());
    for (AnNote& note : notes)
        note.duration = std::max(note.duration, Fraction());
    return notes;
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
    for (const auto& [denominator, glyph, room] : kValueGlyphs) {
        const bool dotted = value == Fraction(3, 2 * denominator);
        if (dotted || value == Fraction(1, denominator))
            text.append(glyph).append(dotted ? " @" : "").append(tied ? "-" : room);
    }
}

}  // namespace

std::string PitchGlyphText(std::string_view query)
{
    std::string text(1, kClefGlyph);
    for (const AnNote& note : ParseQuery(query)) {
        const int index = note.pitch.Step() - kLowestStep;
        if (!note.pitch.Sounds() || note.pitch.letter > Letter::B || index < 0 || index >= std::ssize(kNoteGlyphs))
            continue;
        if (note.pitch.accidental == Accidental::Flat)
            text += kFlatGlyphs[index];
        if (note.pitch.accidental == Accidental::Sharp)
            text += kSharpGlyphs[index];
        text += kNoteGlyphs[index];
    }
    return text;
}

std::string RhythmGlyphText(std::string_view query)
{
    const Fraction shortest(1, 64);
    constexpr int kUnseen = 8;
    std::string text;
    for (const AnNote& note : ParseQuery(query)) {
        // Eight whole notes have no glyph, and a typed duration may hold millions of them.
        const int unseen = note.duration.Numerator() / note.duration.Denominator() / kUnseen * kUnseen;
        for (auto split = SplitDotted(note.duration - unseen); split.head >= shortest; split = SplitDotted(split.rest))
            AppendValue(text, split.head, split.rest >= shortest);
    }
    return text;
}

std::string DotLastNote(std::string_view query)
{
    std::vector<AnNote> notes = ParseQuery(query);
    if (!notes.empty() && notes.back().duration.Numerator() == 1)
        notes.back().duration = notes.back().duration * Fraction(3, 2);
    return WriteQuery(notes);
}

std::string TieLastNote(std::string_view query)
{
    std::vector<AnNote> notes = ParseQuery(query);
    if (notes.size() > 1)
        notes[notes.size() - 2].duration += notes.back().duration;
    if (!notes.empty())
        notes.pop_back();
    return WriteQuery(notes);
}

}  // namespace partora::analysis
