/*
 * Works out how long each measure lasts, and reads and writes these times as text: a SYNC header
 * line, then one line a step. Reading parses into a new table that replaces the old one only when
 * the text is accepted. Saving falls back to the temporary folder, and records the text written at
 * the real path. `IsOwnETT` compares that record with the file, and `SaveETTAsking` uses the
 * answer to decide whether the user must be asked.
 */
#include "editor/lectern/exec_table.h"

#include "base/directories.h"
#include "base/external_programs.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "package/slide_show.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace partora {
namespace {

/// What this program wrote, by path, so that it can tell its own tables from those of the user or of others.
std::map<Path, std::string>& OwnTables()
{
    // The record lasts as long as the process, so a table written in an earlier run counts as
    // foreign. Keys are normalised paths; a lookup with another form could miss.
    static std::map<Path, std::string> tables;
    return tables;
}

// Step 0 takes one of these, so measure 32766 is the last that fits.
constexpr int kMostSteps = 32767;

std::optional<Metronomo> GetMark(const Battuta* measure)
{
    return measure && measure->GetMovimento() ? measure->GetMovimento()->GetMetronomo() : std::nullopt;
}

/// The numbers that a step line starts with, each read as far as its digits go and with or without blanks before
/// it: "1 1500x" holds two. Anything after the third is a fourth field, the mark of a recorded position.
int ScanStepFields(std::string_view line, std::array<int, 3>& values)
{
    constexpr std::string_view kBlanks = " \t\v\f\r";
    std::size_t at = 0;
    for (std::size_t field = 0; field < values.size(); ++field) {
        at = line.find_first_not_of(kBlanks, at);
        if (at == line.npos)
            return static_cast<int>(field);
        const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), values[field]);
        // A number too large for an `int` ends the scan like a missing one: "1 99999999999" counts
        // as one field, and `ReadStep` refuses the line.
        if (error != std::errc())
            return static_cast<int>(field);
        at = static_cast<std::size_t>(end - line.data());
    }
    return line.find_first_not_of(kBlanks, at) == line.npos ? 3 : 4;
}

/// The step's number, its time, and perhaps its position and a flag. An empty line is malformed too.
bool ReadStep(std::string_view line, ExecTable& table)
{
    std::array<int, 3> values{};
    const int fields = ScanStepFields(line, values);
    if (fields < 2)
        return false;
    const auto [step, time, position] = values;
    // A third field that is no number leaves the position unknown, as a line of two fields does.
    if (step >= 0 && step < std::ssize(table.steps))
        table.steps[step] = {time, fields > 2 ? position : 0};
    // A well-formed line for a step outside the table is passed over yet accepted; of two lines
    // for one step the later wins.
    return true;
}

}  // namespace

void ExecTable::AllocExecTable(int count)
{
    if (count >= 1)
        steps.assign(static_cast<std::size_t>(std::min(count, kMostSteps)), Step{});
}

void ExecTable::SetTimeExec(const Spartito& part, MeasurePosition measure)
{
    if (steps.empty())
        return ReportError(ErrorArea::General, "EC_NO_VETTORE_ETT", "Partitura", "SetTimeExec");
    const Battuta* current = part.GetMeasures().At(measure);
    if (!current || measure < 1 || measure >= GetExecCount())
        return;
    // A measure of duration 0.75 under a mark whose whole note lasts 2000 ms gets 1500.
    if (const auto mark = GetMark(current); mark && mark->IsValid()) {
        steps[measure].time = static_cast<int>(std::lround(current->GetDuration() * mark->GetWholeMillis()));
        return;
    }
    // Measures must be timed in rising order, because this reads the step before. After 2000 ms, a
    // change of duration from 1.0 to 0.75 gives 1500; a missing measure or zero duration before
    // keeps the ratio at 1.
    const Battuta* before = part.GetMeasures().At(measure - 1);
    const float ratio = before && before->GetDuration() > 0 && before->GetDuration() != current->GetDuration()
                            ? current->GetDuration() / before->GetDuration()
                            : 1.0F;
    steps[measure].time = static_cast<int>(std::lround(steps[measure - 1].time * ratio));
}

int ExecTable::GetTimeExec(int step) const
{
    if (steps.empty()) {
        ReportError(ErrorArea::General, "EC_NO_VETTORE_ETT", "Partitura", "GetTimeExec");
        return 0;
    }
    return step >= 0 && step < GetExecCount() ? steps[step].time : -1;
}

std::optional<ExecTable> ExecTable::ReadETT(std::string_view file, const ExecTable& current)
{
    const auto refuse = [] {
        ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "Partitura", "ReadETT");
        return std::nullopt;
    };
    const SyncHeader header = SyncHeader::Parse(file);
    // An unreadable header leaves the count as it was, and the recording too unless the line starts with a word.
    const std::vector<std::string_view> firstWords = SplitWords(file.substr(0, file.find('\n')));
    ExecTable table{current.audioFile, current.steps, true};
    if (!header.matched) {
        // Only the report is wanted here; the empty result is dropped and reading goes on with the
        // length of `current`.
        refuse();
        if (!firstWords.empty())
            table.audioFile = firstWords.front();
    } else if (header.count < 1 || header.count > kMostSteps) {
        return refuse();
    } else {
        table.audioFile = header.audioFile;
        table.steps.resize(header.count);
    }
    if (table.steps.empty())
        return std::nullopt;
    // Clears the times copied from `current`, so a step that the file leaves out ends as 0.
    std::ranges::fill(table.steps, Step{});
    const std::vector<std::string_view> lines = SplitLines(file);
    if (!std::all_of(lines.begin() + (lines.empty() ? 0 : 1), lines.end(),
                     [&](std::string_view line) { return ReadStep(line, table); }))
        return refuse();
    return table;
}

bool ExecTable::ReadETT(const Path& file)
{
    if (!file.empty())
        path = file;
    std::optional<std::string> text = ReadFile(path);
    const auto fallback = SafeJoinPlain(GetOwnTempDir(), PathToText(path.filename()));
    if (!text && fallback)
        text = ReadFile(*fallback);
    if (!text) {
        ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "ReadETT");
        return false;
    }
    std::optional<ExecTable> read = ReadETT(*text, *this);
    if (!read)
        return false;
    // The parsed table has an empty path, and the assignment below would lose this one.
    read->path = path;
    *this = std::move(*read);
    return true;
}

std::optional<std::string> ExecTable::ReadETTName(const Path& file)
{
    return ReadETT(file) ? std::optional(audioFile) : std::nullopt;
}

void ExecTable::FreeExecTable()
{
    // The recording and the path stay, so `ReadETT` with an empty path can load the table again.
    steps.clear();
    positioned = false;
}

std::string ExecTable::ToText() const
{
    // One known position marks every line: step 3 of 1500 ms at position 20 becomes "3 1500 20 F".
    const bool marked = positioned || std::ranges::any_of(steps, &Step::position);
    std::string text = Format("SYNC sym \"%s\" %zu\n", audioFile, steps.size());
    for (std::size_t step = 0; step < steps.size(); ++step)
        text += Format("%zu %d %d%s\n", step, steps[step].time, steps[step].position, marked ? " F" : "");
    return text;
}

bool ExecTable::SaveETT(const Path& path) const
{
    bool refused = false;
    return SaveETT(path, {}, refused);
}

bool ExecTable::SaveETT(const Path& path, const std::function<bool()>& mayReplace, bool& refused) const
{
    refused = false;
    if (steps.empty()) {
        ReportError(ErrorArea::General, "EC_NO_VETTORE_ETT", "Partitura", "SaveETT");
        return false;
    }
    const std::string text = ToText();
    const bool written = ReplaceFile(path, text, mayReplace, refused);
    // A refusal returns before the fallback, so no copy lands in the temporary folder.
    if (refused)
        return false;
    // Only text that reached the path itself is recorded; a copy in the temporary folder never
    // makes the file at `path` count as own.
    if (written)
        OwnTables()[path.lexically_normal()] = text;
    // Where it cannot be written, into the program's own temporary folder, which `ReadETT` looks in next.
    const auto fallback = written ? std::nullopt : SafeJoinPlain(GetOwnTempDir(), PathToText(path.filename()));
    const bool saved = written || (fallback && WriteFile(*fallback, text));
    if (!saved)
        ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "Partitura", "SaveETT");
    return saved;
}

bool IsOwnETT(const Path& path)
{
    const auto own = OwnTables().find(path.lexically_normal());
    // An edit by anyone else makes the contents differ, and an unreadable file never equals the
    // record.
    return own != OwnTables().end() && ReadFile(path) == own->second;
}

void DisownETT(const Path& path)
{
    OwnTables().erase(path.lexically_normal());
}

bool SaveETTAsking(const ExecTable& table, const Path& path, const std::string& name)
{
    for (;;) {
        // Taken before the question, so that a save landing while the user decides changes the
        // version and `mayReplace` answers false.
        const std::optional<std::string> accepted = FileVersion(path);
        std::error_code error;
        if (std::filesystem::exists(path, error) && !IsOwnETT(path) &&
            !AskYesNo("Overwrite " + name + "?", "Save ETT", Icon::Question))
            return false;
        bool savedMeanwhile = false;
        if (table.SaveETT(
                path, [&] { return FileVersion(path) == accepted; }, savedMeanwhile))
            return true;
        // Only a refusal through a changed version goes round again; another failure has been
        // reported already.
        if (!savedMeanwhile)
            return false;
    }
}

std::optional<Metronomo> FindMetronome(const Spartito& part, MeasurePosition position)
{
    for (; position >= 1; --position) {
        // A mark without a number gives no tempo to go by.
        if (const auto mark = GetMark(part.GetMeasures().At(position)); mark && mark->IsValid())
            return mark;
    }
    return std::nullopt;
}

std::string GetPerformanceName(std::string_view scoreFile)
{
    const std::string name = GetFileNamePart(scoreFile);
    // The name is cut at the first ".vds", else at the first ".acl"; with neither it is kept
    // whole, so "song" gives "song.ett".
    const std::size_t end = name.find(".vds");
    return name.substr(0, end != std::string::npos ? end : name.find(".acl")) + ".ett";
}

}  // namespace partora
