/*
 * Reads, checks and writes chords kept as lines of text, and answers which tonics, names and
 * variants a file holds. ParseChordRecord turns a line into a record and FormatChordRecord turns
 * it back. ChordsFile parses the file once and answers from memory; ChordsFileStream keeps the
 * file open and reads it again for each question. Both hand a walk over their records to the same
 * two collecting functions, so they select tonics and names by the same rules. Lines that are
 * deleted or cannot be parsed are passed over by both.
 */
#include "base/chord_record.h"

#include "base/text.h"

#include <algorithm>
#include <utility>

namespace partora {
// For example "A?1m" becomes "Abm" and "C?2" becomes "C#". FormatChordRecord does not encode
// again, so a record read and written back has the plain characters.
std::string DecodeChordName(std::string_view name)
{
    // A "?" takes the character after it as a pair; a pair that stands for nothing, and a "?" at the end, are kept.
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '?' || i + 1 == name.size()) {
            decoded += name[i];
            continue;
        }
        switch (name[++i]) {
        case '0': decoded += '\xB0'; break;
        case '1': decoded += 'b'; break;
        case '2': decoded += '#'; break;
        default: decoded += {'?', name[i]};
        }
    }
    return decoded;
}

/// A chord of any number of strings that the file allows, whose fingers match its frets; what the frets and barre
/// characters say is drawn as it stands.
bool ChordShape::IsValid() const
{
    return !name.empty() && !frets.empty() && std::ssize(frets) <= kMostChordStrings &&
           fingers.size() == frets.size() && position >= 0 && barre.size() == 2;
}

// The two characters are string numbers counted from 1. On six strings "16" is a barre, while "17"
// and "00" are none.
bool ChordShape::HasBarre() const
{
    const auto isString = [this](char place) { return place >= '1' && place - '0' <= std::ssize(frets); };
    return barre.size() == 2 && isString(barre[0]) && isString(barre[1]);
}

// Strings are counted from 0 here, unlike in the barre. Outside the range the answer is an open
// string, and FingerOf likewise answers with no finger.
char ChordShape::FretOf(int string) const
{
    return string >= 0 && string < std::ssize(frets) ? frets[string] : 'o';
}

char ChordShape::FingerOf(int string) const
{
    return string >= 0 && string < std::ssize(fingers) ? fingers[string] : '7';
}

// The first letter with its accidental: "Bbm7" gives "Bb" and "Am" gives "A". An empty name gives
// an empty tonic, since substr accepts position 0 there.
std::string ChordShape::GetTonic() const
{
    return name.substr(0, name.size() > 1 && (name[1] == 'b' || name[1] == '#') ? 2 : 1);
}

// Writes the five words that FromText reads, as in "Am oo221o 00 0 772317". A blank inside the
// name would shift the words that follow.
std::string ChordShape::FormatText() const
{
    return name + ' ' + frets + ' ' + barre + ' ' + std::to_string(position) + ' ' + fingers;
}

std::optional<ChordShape> ChordShape::FromText(std::string_view text)
{
    // What follows the fingers is not read.
    const auto words = SplitWords(text);
    if (words.size() < 5)
        return std::nullopt;
    ChordShape shape{std::string(words[0]), std::string(words[1]), std::string(words[2]), LeadingInt(words[3]),
                     std::string(words[4])};
    // Fingers are cut or filled to one for each fret before the check: "2" with six frets becomes
    // "277777".
    shape.fingers.resize(shape.frets.size(), '7');
    return shape.IsValid() ? std::optional(shape) : std::nullopt;
}

// The fields are name, strings, variant, frets, barre with position, and fingers, followed by a
// comment in quotes.
std::optional<ChordRecord> ParseChordRecord(std::string_view line)
{
    // Readers of the file have always kept 99 bytes of a line with its line end; what lies past them is not read.
    constexpr std::size_t kLongestLine = 98;
    line = line.substr(0, kLongestLine);
    constexpr std::size_t kFields = 6;
    constexpr std::string_view kDeleted = "DELETED       DELETED       DELETED";
    if (line.empty() || line == kDeleted)
        return std::nullopt;
    auto fields = SplitWords(line);
    // Missing fields become empty views, so the indexing below stays in range for a short line.
    fields.resize(std::max(fields.size(), kFields));
    for (std::size_t i = 0; i < kFields; ++i) {
        // Drops the semicolon that ends a field; whatever the last character is, it goes.
        if (!fields[i].empty())
            fields[i].remove_suffix(1);
    }
    // Checked before use as a length, since a negative number would turn into a huge size.
    const int strings = LeadingInt(fields[1]);
    if (strings < 1 || strings > kMostChordStrings)
        return std::nullopt;

    // Strings that the line leaves out are open and have no finger.
    const auto perString = [strings](std::string_view text, char absent) {
        // With six strings, frets "o221" become "o221oo", and a longer text loses its end.
        std::string cut(text.substr(0, strings));
        cut.resize(strings, absent);
        return cut;
    };
    ChordRecord record{
        {.name = DecodeChordName(fields[0]), .frets = perString(fields[3], 'o'), .fingers = perString(fields[5], '7')},
        LeadingInt(fields[2])};
    // The first two characters are the barre whatever they hold; a '0' in either place means that there is none.
    if (const std::string_view barre = fields[4]; barre != "0") {
        // "1503" gives barre "15" and position 3. A lone "1" is filled up to "10" with position 0,
        // and an empty field gives "00".
        record.shape.barre = barre.substr(0, 2);
        record.shape.barre.resize(2, '0');
        record.shape.position = barre.size() > 2 ? LeadingInt(barre.substr(2)) : 0;
    }
    if (const auto quoted = Split(line, '"'); quoted.size() > 1)
        record.comment = quoted[1];
    return record;
}

// Writes padded columns for the eye; the parser goes by the blanks between them. A field too long
// for its column is never cut, it only pushes the rest to the right.
std::string FormatChordRecord(const ChordRecord& record)
{
    const auto padded = [](std::string field, std::size_t width) {
        field.resize(std::max(field.size(), width), ' ');
        return field;
    };
    const ChordShape& shape = record.shape;
    // Barre "15" at position 3 is written "1503;". The short "0;" is used only if the barre is the
    // default and the position is 0, so that a position without a barre is kept.
    const std::string barre =
        shape.barre != ChordShape().barre || shape.position ? shape.barre + Format("%.2d;", shape.position) : "0;";
    // Double quotes within the comment become single ones, because the parser ends the comment at
    // the next double quote.
    return padded(shape.name + ";", 21) + ' ' + std::to_string(shape.frets.size()) + "; " +
           Format("%2d;  ", record.variant) + padded(shape.frets + ";", 13) + ' ' + padded(barre, 5) + ' ' +
           padded(shape.fingers + ";", 13) + " \"" + ReplaceAll(record.comment, "\"", "'") + '"';
}

std::optional<std::string> ReadChordLine(std::FILE* file)
{
    std::string line;
    // An int, so that EOF stays distinct from a byte of value 0xFF.
    int c = 0;
    while ((c = std::getc(file)) != EOF && c != '\n')
        line += static_cast<char>(c);
    // A last line without a line end still counts; an empty line in the middle comes back as empty
    // text, not as the end.
    if (c == EOF && line.empty())
        return std::nullopt;
    if (line.ends_with('\r'))
        line.pop_back();
    return line;
}

// Lists tonics in the order of their first appearance. For 0 strings it returns -1 and leaves the
// list untouched; once the list holds the given most, further tonics are dropped without notice.
int CollectChordTonics(const ChordRecordWalk& walk, int strings, std::vector<std::string>& tonics, std::size_t most)
{
    if (strings == 0)
        return -1;
    tonics.clear();
    walk([&](const ChordRecord& record) {
        // The comparison minds the sign, so a negative number of strings matches nothing instead
        // of being converted to a large one.
        if (std::cmp_equal(record.shape.frets.size(), strings) && tonics.size() < most &&
            std::ranges::count(tonics, record.shape.GetTonic()) == 0)
            tonics.push_back(record.shape.GetTonic());
    });
    return static_cast<int>(tonics.size());
}

// Only variant 1 is taken, so that a chord with several variants is not listed once for each of
// them.
int CollectChordNames(const ChordRecordWalk& walk, int strings, std::string_view tonic, std::vector<std::string>& names)
{
    if (strings == 0 || tonic.empty())
        return -1;
    names.clear();
    walk([&](const ChordRecord& record) {
        if (std::cmp_equal(record.shape.frets.size(), strings) && record.shape.GetTonic() == tonic &&
            record.variant == 1)
            names.push_back(record.shape.name);
    });
    return static_cast<int>(names.size());
}

ChordsFile::ChordsFile(const Path& path)
{
    // A file that cannot be read leaves the list empty, with no error reported.
    const std::string text = ReadFile(path).value_or("");
    for (const std::string_view line : SplitLines(text)) {
        if (auto record = ParseChordRecord(line))
            m_records.push_back(std::move(*record));
    }
}

ChordRecordWalk ChordsFile::Walk() const
{
    // The walk holds a pointer to this object and must not be used after it is gone.
    return [this](const std::function<void(const ChordRecord&)>& visit) { std::ranges::for_each(m_records, visit); };
}

std::vector<std::string> ChordsFile::GetTonics(int strings) const
{
    std::vector<std::string> tonics;
    CollectChordTonics(Walk(), strings, tonics);
    return tonics;
}

std::vector<std::string> ChordsFile::GetNames(int strings, std::string_view tonic) const
{
    std::vector<std::string> names;
    CollectChordNames(Walk(), strings, tonic, names);
    return names;
}

std::vector<ChordRecord> ChordsFile::GetVariants(int strings, std::string_view name) const
{
    std::vector<ChordRecord> variants = m_records;
    std::erase_if(variants, [&](const ChordRecord& record) {
        return std::ssize(record.shape.frets) != strings || record.shape.name != name;
    });
    return variants;
}

// Counts from 0 and leaves the file at the start of the record, ready to be read. With a deleted
// line followed by A and B, n = 1 reads to B and then seeks back to its start. If there are too
// few records it returns -1 and the position stays where reading stopped.
int ChordsFileStream::GoToRecord(int n)
{
    if (!m_file)
        return -1;
    std::rewind(m_file.get());
    long start = 0;
    int counted = 0;
    while (counted < n + 1 && IsEnd() == 0) {
        start = std::ftell(m_file.get());
        if (const std::optional<Read> read = ReadRecord(); read && !IsDeleted(*read))
            ++counted;
    }
    if (counted < n + 1)
        return -1;
    Seek(start);
    return 0;
}

// Nothing comes back without a file, at its end or for a line that does not parse, so a caller has
// to ask IsEnd whether more follows.
std::optional<ChordsFileStream::Read> ChordsFileStream::ReadRecord()
{
    const std::optional<std::string> line = m_file ? ReadChordLine(m_file.get()) : std::nullopt;
    if (!line)
        return std::nullopt;
    if (*line == kDeletedChordLine)
        return Read{m_deleted, true};
    std::optional<ChordRecord> record = ParseChordRecord(*line);
    return record ? std::optional(Read{std::move(*record)}) : std::nullopt;
}

// The visitor gets a record that lives for one step only, so changes to it do not reach the file.
// It must not read from this stream itself, as the walk goes on from wherever the file then
// stands.
void ChordsFileStream::ForEachRecord(const std::function<void(ChordRecord&)>& visit)
{
    if (GoToRecord(0) != 0)
        return;
    while (IsEnd() == 0) {
        if (std::optional<Read> read = ReadRecord(); read && !IsDeleted(*read))
            visit(read->record);
    }
}

ChordRecordWalk ChordsFileStream::Walk()
{
    return [this](const std::function<void(const ChordRecord&)>& visit) {
        ForEachRecord([&](ChordRecord& record) { visit(record); });
    };
}

// Reads the whole file just to count, and the limit on tonics applies to the count too.
int ChordsFileStream::CountTonics(int strings)
{
    std::vector<std::string> tonics;
    return GetTonics(strings, tonics);
}

int ChordsFileStream::GetTonics(int strings, std::vector<std::string>& tonics)
{
    return CollectChordTonics(Walk(), strings, tonics, m_mostTonics);
}

int ChordsFileStream::CountNames(int strings, std::string_view tonic)
{
    std::vector<std::string> names;
    return GetNames(strings, tonic, names);
}

int ChordsFileStream::GetNames(int strings, std::string_view tonic, std::vector<std::string>& names)
{
    return CollectChordNames(Walk(), strings, tonic, names);
}

// Counts records of that name whatever their variant number: 0 means none was found, -1 that the
// question itself was empty.
int ChordsFileStream::CountVariants(int strings, std::string_view name)
{
    if (strings == 0 || name.empty())
        return -1;
    int variants = 0;
    ForEachRecord([&](const ChordRecord& record) {
        if (std::ssize(record.shape.frets) == strings && record.shape.name == name)
            ++variants;
    });
    return variants;
}

}  // namespace partora
