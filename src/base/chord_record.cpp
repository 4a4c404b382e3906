#include "base/chord_record.h"

#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

constexpr std::size_t kMostStrings = 9;

std::string DecodeName(std::string_view name)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(name, "?0", "\xB0"), "?1", "b"), "?2", "#");
}

}  // namespace

bool ChordShape::IsValid() const
{
    const auto isString = [&](char c) { return c >= '1' && c - '0' <= std::ssize(frets); };
    return !name.empty() && !frets.empty() && frets.size() <= kMostStrings && fingers.size() == frets.size() &&
           frets.find_first_not_of("xo12345") == frets.npos && position >= 0 && barre.size() == 2 &&
           (!HasBarre() || std::ranges::all_of(barre, isString));
}

std::string ChordShape::GetTonic() const
{
    return name.substr(0, name.size() > 1 && (name[1] == 'b' || name[1] == '#') ? 2 : 1);
}

std::string ChordShape::FormatText() const
{
    return Format("%s %s %s %d %s", name, frets, barre, position, fingers);
}

std::optional<ChordShape> ChordShape::FromText(std::string_view text)
{
    const auto words = SplitWords(text);
    if (words.size() != 5)
        return std::nullopt;
    ChordShape shape{std::string(words[0]), std::string(words[1]), std::string(words[2]), LeadingInt(words[3]),
                     std::string(words[4])};
    return shape.IsValid() ? std::optional(shape) : std::nullopt;
}

std::optional<ChordRecord> ParseChordRecord(std::string_view line)
{
    constexpr std::size_t kFields = 6;
    auto fields = SplitWords(line);
    if (fields.size() < kFields)
        return std::nullopt;
    for (std::size_t i = 0; i < kFields; ++i)
        fields[i].remove_suffix(1);

    ChordRecord record{
        {.name = DecodeName(fields[0]), .frets = std::string(fields[3]), .fingers = std::string(fields[5])},
        LeadingInt(fields[2])};
    if (fields[4].size() >= 2) {
        if (fields[4][0] != '0' && fields[4][1] != '0')
            record.shape.barre = fields[4].substr(0, 2);
        record.shape.position = LeadingInt(fields[4].substr(2));
    }
    if (const auto quoted = Split(line, '"'); quoted.size() > 1)
        record.comment = quoted[1];
    const bool valid = record.shape.IsValid() && LeadingInt(fields[1]) == std::ssize(record.shape.frets);
    return valid ? std::optional(record) : std::nullopt;
}

std::string FormatChordRecord(const ChordRecord& record)
{
    const ChordShape& shape = record.shape;
    const std::string barre =
        shape.HasBarre() || shape.position ? Format("%s%.2d;", shape.barre, shape.position) : "0;";
    return Format("%-21s %d; %2d;  %-13s %-5s %-13s \"%s\"", shape.name + ";", static_cast<int>(shape.frets.size()),
                  record.variant, shape.frets + ";", barre, shape.fingers + ";", ReplaceAll(record.comment, "\"", "'"));
}

DitaFile::DitaFile(const Path& path)
{
    const std::string text = ReadFile(path).value_or("");
    for (const std::string_view line : SplitLines(text)) {
        if (auto record = ParseChordRecord(line))
            m_records.push_back(std::move(*record));
    }
}

std::vector<std::string> DitaFile::GetTonics(int strings) const
{
    std::vector<std::string> tonics;
    for (const ChordRecord& record : m_records) {
        if (std::ssize(record.shape.frets) == strings && std::ranges::count(tonics, record.shape.GetTonic()) == 0)
            tonics.push_back(record.shape.GetTonic());
    }
    return tonics;
}

std::vector<std::string> DitaFile::GetNames(int strings, std::string_view tonic) const
{
    std::vector<std::string> names;
    for (const ChordRecord& record : m_records) {
        if (std::ssize(record.shape.frets) == strings && record.shape.GetTonic() == tonic && record.variant == 1)
            names.push_back(record.shape.name);
    }
    return names;
}

std::vector<ChordRecord> DitaFile::GetVariants(int strings, std::string_view name) const
{
    std::vector<ChordRecord> variants = m_records;
    std::erase_if(variants, [&](const ChordRecord& record) {
        return std::ssize(record.shape.frets) != strings || record.shape.name != name;
    });
    return variants;
}

}  // namespace partora
