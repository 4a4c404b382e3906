/*
 * Carries out the network test commands for the master's and a lectern's window, and passes
 * execution requests from the score on to that window. A command file is read as numbers laid over
 * the command the master last held, turned back into a command and given to the score; the result
 * is kept and the views refreshed only when the score takes it. A performance is read into a copy
 * of the window's table first, then offered to the window. The lectern's side can also write the
 * measures and their times to a trace file.
 */
#include "editor/lectern/score_roles.h"

#include "base/directories.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "editor/lectern/performing_window.h"
#include "editor/logs/log_file.h"

#include <cstdint>
#include <span>

namespace partora {
namespace {

// Counts the three figure indexes singly. `ToWords` and `FromWords` must keep the same order,
// since a word's place in the file is all that tells its field.
constexpr std::size_t kPathWords = 12;

std::array<std::int32_t, kPathWords> ToWords(const SelectionPath& path)
{
    return {path.part,
            static_cast<std::int32_t>(path.container),
            ToInt(path.measure),
            path.layer,
            path.figure[0],
            path.figure[1],
            path.figure[2],
            path.symbol,
            path.staffPosition,
            path.accidentalSlot,
            path.accidentalCount,
            path.level};
}

SelectionPath FromWords(std::span<const std::int32_t, kPathWords> words)
{
    // Keeps the low 16 bits, which is how a file without signs gives a negative index: 65535
    // becomes -1.
    const auto element = [&](std::size_t index) { return static_cast<std::int16_t>(words[index]); };
    return {.part = element(0),
            .container = static_cast<PathContainer>(element(1)),
            .measure = static_cast<MeasureKey>(static_cast<std::uint16_t>(words[2])),
            .layer = element(3),
            .figure = {element(4), element(5), element(6)},
            .symbol = element(7),
            .staffPosition = element(8),
            .accidentalSlot = element(9),
            .accidentalCount = element(10),
            .level = element(11)};
}

/// Digit by digit, as the files were always read; whatever the word holds, the value wraps instead of overflowing.
std::int32_t ReadNumber(std::string_view word)
{
    // Unsigned, because signed overflow would be undefined. A minus sign is not recognised: "-1"
    // gives -29, while "4294967295" gives -1.
    std::uint32_t value = 0;
    for (const char character : word)
        value = value * 10 + static_cast<std::uint32_t>(character - '0');
    return static_cast<std::int32_t>(value);
}

/// The performance stored at the path, in place of the window's. When it cannot be read, that is reported and the
/// window's performance stays.
bool LoadStoredPerformance(PerformingWindow& window, const Path& path)
{
    // Reading fills a copy, so a file that fails halfway cannot leave the window with a
    // half-changed table.
    ExecTable table = window.GetTable();
    return table.ReadETT(path) && window.LoadPerformance(std::move(table));
}

}  // namespace

Path GetCommandFilePath()
{
    return GetTempDir() / "netcmd.txt";
}

Path GetMeasureTracePath()
{
    return GetTempDir() / "nkebo.trc";
}

void ReadCommandWords(std::string_view text, EditCommand& command)
{
    constexpr std::size_t kHead = 3;
    // 3 + 2 * 12 = 27: the first path starts at word 3, the second at word 15, the arguments at
    // word 27.
    constexpr std::size_t kArguments = kHead + 2 * kPathWords;
    // Starting from the command's present fields is what lets a short text keep the rest: four
    // words replace the three head fields and the part of `Path1`, nothing more.
    std::vector<std::int32_t> words = {static_cast<std::int32_t>(command.CommandId),
                                       static_cast<std::int32_t>(command.SelectionType),
                                       static_cast<std::int32_t>(command.SelObjType)};
    for (const SelectionPath* path : {&command.Path1, &command.Path2})
        std::ranges::copy(ToWords(*path), std::back_inserter(words));
    std::ranges::copy(command.ArgV, std::back_inserter(words));

    const std::vector<std::string_view> given = SplitWords(text);
    // Bounded by both counts, so surplus words in the text are ignored.
    for (std::size_t index = 0; index < std::min(given.size(), words.size()); ++index)
        words[index] = ReadNumber(given[index]);

    command.CommandId = static_cast<Cmd>(words[0]);
    command.SelectionType = static_cast<SelectionType>(words[1]);
    command.SelObjType = static_cast<SelObjType>(words[2]);
    command.Path1 = FromWords(std::span(words).subspan<kHead, kPathWords>());
    command.Path2 = FromWords(std::span(words).subspan<kHead + kPathWords, kPathWords>());
    for (std::size_t index = 0; index < command.ArgV.size(); ++index)
        command.ArgV[index] = static_cast<std::int16_t>(words[kArguments + index]);
}

void MaMass::ReadFromNetwork(const EditCommand& command)
{
    switch (command.CommandId) {
    case Cmd::RunCommandFile: RunCommandFile(); break;
    case Cmd::EmptyCommandFile:
        if (!WriteFile(GetCommandFilePath(), ""))
            ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "MaMass", "ReadFromNetwork()");
        break;
    case Cmd::DrawTestRectangle: {
        const int x = m_window.GetPos().x;
        CurDevice().SetColor(kForeColor);
        // Only the horizontal place follows the window; the band stays between 500 and 550
        // wherever the window lies vertically.
        CurDevice().DrawRect({{x, 550}, {x + m_window.GetWidth() + 1, 500}}, false);
        break;
    }
    case Cmd::StartNetworkRun: m_window.StartRun(); break;
    default: break;
    }
}

void MaMass::LogCommand(const EditCommand& command)
{
    Log().NotifyCommand(command);
}

void MaMass::MarkLogged(const EditCommand& command)
{
    Log().MarkLogged(command);
}

void MaMass::PrepareExecution()
{
    m_window.StartExec();
}

bool MaMass::CheckPerformance(const Path& path)
{
    return LoadStoredPerformance(m_window, path);
}

MeasurePosition MaMass::PositionJump(MeasurePosition measure)
{
    m_window.JumpExecution(measure);
    // Read after the jump, so the answer is where the current score's range then begins, not
    // simply the measure asked for.
    return CurPartitura().range->first;
}

void MaMass::RunCommandFile()
{
    const std::optional<std::string> text = ReadFile(GetCommandFilePath());
    if (!text)
        return;
    // The words change the held command even when the score then refuses it, so the next file
    // builds on them.
    ReadCommandWords(*text, m_netCommand);
    // The score works on a copy, whose changes are dropped if it refuses the command.
    EditCommand received = m_netCommand;
    // What was carried out is passed on as the score took it.
    if (m_window.GetScore().DoReceivedCommand(received)) {
        m_netCommand = received;
        Use<ScoreViews>().RefreshViews(0);
    }
}

void MaMass::SetLecternValue(std::string_view name, int value)
{
    for (Lectern& lectern : m_lecterns) {
        // An entry without a name matches nothing, not even an empty name. The search goes on
        // after a match, because several lecterns may share one.
        if (lectern.name == name)
            lectern.value = value;
    }
}

void MaMass::SetAllLecternValues(int value)
{
    for (Lectern& lectern : m_lecterns)
        lectern.value = value;
}

void MaMass::ApplyLecternValues() const
{
    for (const Lectern& lectern : m_lecterns) {
        // Parts count from 1 here but from 0 in `GetAt`, so part 3 is fetched as 2. Entries with
        // no part, or one the score lacks, are skipped.
        if (Spartito* part = lectern.part > 0 ? CurPartitura().parts.GetAt(lectern.part - 1) : nullptr)
            part->GetMeasures().CompressBatt(lectern.value == 1);
    }
}

void LoMas::ReadFromNetwork(const EditCommand& command)
{
    if (command.CommandId == Cmd::RunCommandFile)
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "Lomas", "ReadFromNetwork()");
    else if (command.CommandId == Cmd::TraceMeasures)
        TraceMeasures();
}

void LoMas::PrepareExecution()
{
    m_window.StartExec();
}

bool LoMas::CheckPerformance(const Path& path)
{
    // Taken before loading, which may change it, and put back once the performance is accepted.
    const ScoreSession::CompileState compiled = CurSession().compileState;
    if (!LoadStoredPerformance(m_window, path))
        return false;
    CurSession().compileState = compiled;
    return true;
}

void LoMas::TraceMeasures() const
{
    std::string trace = "\n ------------   Finestra NKEBO ----------------\n\n\n1\n2\n";
    const Spartito* first = CurPartitura().parts.GetFirst();
    // The first part sets the number of rows; without parts only the heading is written.
    for (MeasurePosition position = 1; first && position <= first->GetNumBattute(); ++position) {
        // Rows are numbered from 0, so position 1 appears as "Battuta 0", while the first column
        // after it holds the measure's own position.
        trace += Format("Battuta %d:", position - 1);
        for (const Spartito& part : CurPartitura().parts) {
            // A part without this measure adds no columns, so those of later parts move left.
            if (const Battuta* measure = part.GetMeasures().At(position))
                trace += Format("\t%d\t%d\t%d", measure->Position(), ToInt(measure->Key()),
                                m_window.GetTable().At(measure->Position()).time);
        }
        trace += "\n";
    }
    if (!WriteFile(GetMeasureTracePath(), trace))
        ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "Lomas", "ReadFromNetwork()");
}

}  // namespace partora
