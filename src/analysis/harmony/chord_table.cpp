/*
 * Supplies the standard chord templates and turns a chord set into the table of chords. Each row
 * of the list is transposed so that its bass becomes middle C, its tonalities moving by the same
 * interval, and is stored as a template with its figures, a result and its tonalities.
 * SetCurrentChordSet then reduces the templates of any such set to pitch classes, a note count and
 * a list of tonalities. Chords can thus be compared by their shape above the bass, whatever note
 * they stand on.
 */
#include "analysis/harmony/chord_table.h"

#include "base/service.h"
#include "base/text.h"

namespace partora::analysis {

namespace {

struct StandardChord {
    std::string_view name;
    std::string_view notes;  ///< From the bass up.
    std::string_view tonalities;
};

constexpr std::string_view kOfMajorThird = "C Major,A Minor,F Major,F Minor,G Major,E Minor";
constexpr std::string_view kOfMinorThird = "C Minor,Eb Major,G Minor,Bb Major,Bb Minor,Ab Major,Db Major,Db Minor";
constexpr std::string_view kOfMajorTriad = "C Major,F Major,F Minor,G Major,E Minor,B Minor,B Major";
constexpr std::string_view kOfMinorTriad = "C Minor,Eb Major,G Minor,Bb Major";
constexpr std::string_view kOfDominant = "F Major,F Minor";
constexpr std::string_view kOfLeadingNote = "C Major,A Minor";
constexpr std::string_view kOfMajorSeventh = "C Major,G Major,E Minor";
constexpr std::string_view kOfMinorSeventh = "Eb Major,G Minor,Bb Major,Ab Major";
constexpr std::string_view kOfHalfDiminished = "C Major,A Minor,Ab Major";

// Rows may share a cipher, as the two kinds of "3" do, so a cipher alone does not identify a
// chord. The first note of a row has to be its bass, because the transposition is taken from it.
constexpr StandardChord kStandardChords[] = {
    {"3", "C4 E4", kOfMajorThird},
    {"3", "C4 Eb4", kOfMinorThird},
    {"6", "E4 C5", kOfMajorThird},
    {"6", "Eb4 C5", kOfMinorThird},
    {"5", "C4 E4 G4", kOfMajorTriad},
    {"5", "C4 Eb4 G4", kOfMinorTriad},
    {"6", "E4 G4 C5", kOfMajorTriad},
    {"6", "Eb4 G4 C5", "C Minor,Eb Major,Ab Major,G Minor,Bb Major"},
    {"64", "G4 C5 E5", kOfMajorTriad},
    {"64", "G4 C5 Eb5", kOfMinorTriad},
    {"7+", "C4 E4 G4 Bb4", kOfDominant},
    {"65/", "E4 G4 Bb4 C5", kOfDominant},
    {"+6", "G4 Bb4 C5 E5", kOfDominant},
    {"+4", "Bb4 C5 E5 G5", kOfDominant},
    {"5/", "B4 D5 F5", kOfLeadingNote},
    {"+63", "D4 F4 B4", kOfLeadingNote},
    {"+4", "F4 B4 D5", kOfLeadingNote},
    {"97+", "C4 E4 G4 Bb4 Db5", kOfDominant},
    {"7/", "E4 G4 Bb4 C5 Db5", kOfDominant},
    {"+43", "Bb4 Db5 C5 E5 G5", kOfDominant},
    {"7/", "E4 G4 Bb4 Db5", kOfDominant},
    {"+65/", "G4 Bb4 Db5 E5", kOfDominant},
    {"+43", "Bb4 Db5 E5 G5", kOfDominant},
    {"+2", "Db4 E4 G4 Bb4", kOfDominant},
    {"7", "C4 E4 G4 B4", kOfMajorSeventh},
    {"65", "E4 G4 B4 C5", kOfMajorSeventh},
    {"7", "C4 Eb4 G4 Bb4", kOfMinorSeventh},
    {"65", "Eb4 G4 Bb4 C5", kOfMinorSeventh},
    {"7", "B4 D5 F5 A5", kOfHalfDiminished},
    {"65", "D4 F4 A4 B4", kOfHalfDiminished},
    {"2", "A4 B5 D5 F5", kOfLeadingNote},
    {"+43", "F4 A4 B4 D5", kOfLeadingNote},
    {"+7", "C4 G4 B4 D5 F5", "C Major,C Minor"},
    {"7+5", "C4 E4 G#4 B4", "A Minor"},
};

void AddTemplate(an_chordset& set, const StandardChord& row)
{
    const Fraction half(1, 2);
    const std::vector<std::string_view> notes = SplitWords(row.notes);
    // For "E4 G4 C5" this is a major third down, which gives C4 Eb4 Ab4, and the tonality C Major
    // becomes Ab Major. Notes and tonalities must use the same interval, or the chord would lose
    // its place in the key.
    const FifthsInterval ontoC = IntervalBetween(ParseNote(notes[0]).pitch, kMiddleC);
    const auto transposed = [&](std::string_view name) { return Transpose(ParseNote(name).pitch, ontoC); };

    auto& chord = set.Add<an_chordtemplate>(static_cast<int>(set.GetChildren().size()));
    chord.SetCipher(row.name);
    // The result holds the bass alone, with the cipher as its text.
    chord.Add<an_ruleresult>().AddNote(
        {.pitch = transposed(notes[0]), .duration = half, .text = std::string(row.name)});
    // Only the last note has a length and the others take no time, so the notes form one chord
    // lasting a half. Comparing addresses finds the last element even if an earlier one has the
    // same name.
    for (const std::string_view& note : notes)
        chord.AddNote({transposed(note), &note == &notes.back() ? half : 0});
    for (int position = 0; const std::string_view tonality : Split(row.tonalities, ',')) {
        // A name such as "Bb Major" is read twice: here for its tonic, which is transposed, and
        // below for its mode, which transposition leaves alone.
        AnNote tonic = ParseNote(tonality);
        tonic.pitch = Transpose(tonic.pitch, ontoC);
        auto& container = chord.Add<an_tonalitycontainer>(position++);
        container.SetFigure(NoteText(tonic));
        container.SetMode(kModeNames[ModeIndex(tonality)]);
    }
}

}  // namespace

std::unique_ptr<an_chordset> StandardChordSet()
{
    auto set = std::make_unique<an_chordset>();
    set->SetName("Standard");
    for (const StandardChord& row : kStandardChords)
        AddTemplate(*set, row);
    return set;
}

void ChordTable::SetCurrentChordSet(const an_chordset& set)
{
    // The old chords go first, so the new set replaces them; a set without templates leaves the
    // table empty.
    m_chords.clear();
    for (const an_chordtemplate* source : set.ChildrenOf<an_chordtemplate>()) {
        Chord& chord = m_chords.emplace_back(Chord{source->GetLabel().value_or("")});
        for (const an_figurecontainer* figure : source->CollectDescendants<an_figurecontainer>()) {
            // A figure without a sounding pitch sets no class but is still counted, and a doubled
            // note sets its class once and counts twice. The count can therefore exceed the number
            // of classes.
            if (const Pitch pitch = figure->GetNote().pitch; pitch.Sounds())
                chord.pitchClasses.set(pitch.Position());
            ++chord.noteCount;
        }
        for (const an_tonalitycontainer* tonality : source->CollectDescendants<an_tonalitycontainer>())
            chord.tonalities.push_back({tonality->GetTonic(), tonality->GetMode()});
    }
}

void BuildDefaultChordSet()
{
    // The table is asked for only so that it exists from here on; the reference is dropped.
    Use<ChordTable>();
}

}  // namespace partora::analysis
