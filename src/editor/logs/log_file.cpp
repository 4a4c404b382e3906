#include "editor/logs/log_file.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "editor/logs/undo.h"
#include "symbols/intestazione.h"

namespace partora {
namespace {

using Change = CommandClass::Change;
using Subject = CommandClass::Subject;

/// Holds records that are saved before those of the log.
Path GetTempLogPath()
{
    return GetTempDir() / "TEMP.ACL";
}

LogEntry::Place Locate(const SelectionPath& path)
{
    const Battuta* measure =
        Partitura::FindByPath({path.part, PathContainer::Measures, path.measure}, SelObjType::Measure).measure;
    if (!measure)
        return {};
    // A layer outside the twelve is looked up as the first, as the measure looks up its figures.
    const Figura* figure = measure->GetFiguraNum(path.layer - 1, path.figure[0]);
    const Layer* layer = figure ? measure->GetLayer(figure->GetLayerIndex()) : nullptr;
    // By its identifier, which stays when measures come or go before it.
    return {ToInt(measure->Key()), layer ? layer->GetFigures().IndexOf(figure) : -1};
}

/// By the innermost number, since beaming changes the others.
bool NameSameFigure(const SelectionPath& a, const SelectionPath& b)
{
    return a.part == b.part && a.measure == b.measure && a.layer == b.layer && GetFigureNumber(a) == GetFigureNumber(b);
}

bool DependsOn(const LogEntry& entry, const LogEntry& other)
{
    const CommandClass mine = entry.GetClass();
    const CommandClass theirs = other.GetClass();
    const auto hangsOn = [](const LogEntry& attached, const LogEntry& figure) {
        const Subject subject = attached.GetClass().Category;
        return subject != Subject::Figure &&
               (NameSameFigure(attached.command.Path1, figure.command.Path1) ||
                (subject == Subject::Spanner && NameSameFigure(attached.command.Path2, figure.command.Path1)));
    };
    if (mine.Is(Change::Insertion, Subject::Figure))
        return theirs.Kind == Change::Insertion && hangsOn(other, entry);
    return mine.Kind == Change::Deletion && theirs.Is(Change::Deletion, Subject::Figure) && hangsOn(entry, other);
}

/// Commands that put a sign on a figure. The code after the down bow is that of a bow with a fermata, which the
/// changes list names but no menu sends.
bool IsSignCommand(Cmd id)
{
    using enum Cmd;
    return IsBetween(id, OneDot, PedalDown) || IsBetween(id, FirstDynamic, Annotation) ||
           IsBetween(id, FirstString, Arpeggio) || IsBetween(id, BowTip, DownBow + 1);
}

/// Commands that join two figures, or concern a spanner of the part.
bool IsSpannerCommand(Cmd id)
{
    return IsBetween(id, Cmd::Slur, Cmd::Octave15mb) || IsBetween(id, Cmd::TrillLine, Cmd::RenamePart);
}

bool IsMeasureCommand(Cmd id)
{
    using enum Cmd;
    // The code after the jump text is that of a refrain reference, which the changes list names but no menu sends.
    return id == Beam || id == Unbeam || IsBetween(id, SingleBar, InvisibleBar) ||
           IsBetween(id, RepeatSignBar, JumpText + 1) || IsBetween(id, Label, TempoMark) ||
           IsBetween(id, RepeatBeat, TimeSignature);
}

/// What a command for a measure has given it: its bar line, a sign of its own, or the clef, key or meter of a staff.
DrawObject* FindMeasureSign(Battuta& measure, const EditCommand& command)
{
    using enum Cmd;
    const Cmd id = command.CommandId;
    if (IsBetween(id, SingleBar, InvisibleBar) || id == RepeatSignBar)
        return &measure.GetBarra();
    constexpr std::pair<Cmd, MeasureSlot> kSlots[] = {{MeasureCount, MeasureSlot::Count},
                                                      {JumpText, MeasureSlot::Jump},
                                                      {Label, MeasureSlot::Label},
                                                      {Scansion, MeasureSlot::Scansion},
                                                      {TempoMark, MeasureSlot::TempoMark}};
    for (const auto& [sent, slot] : kSlots) {
        if (id == sent)
            return measure.GetSign(slot);
    }
    const int staff = command.Path1.staffPosition;
    if (!IsBetween(id, FirstClef, TimeSignature) || staff < 0 || staff >= measure.GetNumPentagrammi())
        return nullptr;
    Intestazione& header = measure.GetIntestazione(staff);
    if (id <= LastClef)
        return &header.GetChiave();
    return id <= LastKey ? static_cast<DrawObject*>(&header.GetArmatura()) : &header.GetTempo();
}

}  // namespace

void RemoveTempLog()
{
    std::error_code absent;
    std::filesystem::remove(GetTempLogPath(), absent);
}

void LogFile::RemoveTempLog()
{
    partora::RemoveTempLog();
}

void LogFile::NotifyDeleting(const Figura& figure)
{
    const Spartito* part = figure.GetBattuta() ? figure.GetBattuta()->GetSpartito() : nullptr;
    m_lyricsBefore.reset();
    if (part && !part->GetLyrics().IsEmpty())
        m_lyricsBefore.emplace(part->GetNumero(), LyricsRecord(*part));
}

void LogFile::NotifyReplaced(const EditCommand& command, const EditCommand& deletion)
{
    const CommandClass kind = CommandClass::Classify(command);
    if (kind.Kind != Change::Insertion || kind.Category == Subject::Spanner)
        return;
    EditCommand entry = deletion;
    entry.IsUndo = command.IsUndo;
    Append(entry, true);
}

void LogFile::NotifyDropped(const EditCommand& deletion)
{
    if (m_entries.empty())
        return;
    // A sign put where it cannot stand is taken away at once: its insertion has nothing left to undo.
    LogEntry& last = m_entries.back();
    if (!last.done && last.GetClass().Is(Change::Insertion, Subject::Sign) &&
        last.command.ArgV[kArgKind] == deletion.ArgV[kArgKind] && NameSameFigure(last.command.Path1, deletion.Path1)) {
        last.done = true;
        Changed();
        return;
    }
    EditCommand entry = deletion;
    entry.IsUndo = m_entries.back().command.IsUndo;
    if (!Append(entry, true))
        return;
    std::iter_swap(m_entries.end() - 2, m_entries.end() - 1);
    Changed();
}

/// The layout goes on changing stems after the command is told, until the next command or undoing comes, as long as
/// nothing else was logged.
void LogFile::RecordStemsLeft(const Spartito& part)
{
    if (!m_entries.empty() && m_entries.back().stems && m_entries.back().stems->part == part.GetNumero())
        m_entries.back().stems->after = StemsRecord(part);
}

void LogFile::NotifyExecuting(const Spartito& part)
{
    RecordStemsLeft(part);
    m_stemsBefore.emplace(part.GetNumero(), StemsRecord(part));
}

void LogFile::NotifyCommand(const EditCommand& command)
{
    std::optional<std::pair<int, StemsRecord>> before = std::exchange(m_stemsBefore, std::nullopt);
    if (!Append(command, false) || !before || before->first != command.Path1.part)
        return;
    if (const Spartito* part = CurPartitura().parts.GetSpartito(before->first))
        m_entries.back().stems = StemsChange{before->first, std::move(before->second), StemsRecord(*part)};
}

void LogFile::MarkLogged(const EditCommand& command)
{
    if (m_entries.empty())
        return;
    LogEntry& last = m_entries.back();
    const EditCommand& logged = last.command;
    if (logged.CommandId == command.CommandId && logged.Path1 == command.Path1 && logged.ArgV == command.ArgV)
        ShowMark(last);
}

/// The symbol, or else its measure, shows the entry's colour; the window is drawn again after the command, or when the
/// marks are acknowledged. The mark is no colour of the symbol's own, so that a file saved meanwhile does not keep it,
/// and an acknowledged symbol shows again the colour that the user gave it.
void LogFile::ShowMark(LogEntry& entry)
{
    const Selection found = LocateSymbol(entry.command);
    entry.shown = found.object ? found.object : found.measure;
    if (entry.shown)
        entry.shown->SetTint(MarkColour(entry.command, entry.number, entry.remote, true));
}

/// By what it was shown on, which later edits may have moved.
void LogFile::HideMark(LogEntry& entry)
{
    if (DrawObject* shown = std::exchange(entry.shown, nullptr).Get())
        shown->SetTint(std::nullopt);
}

Color LogFile::MarkColour(const EditCommand& command, int number, bool remote, bool marked)
{
    if (!marked)
        return kForeColor;
    LogEntry entry;
    entry.command = command;
    const LogCategory category = entry.Describe().category;
    if (remote)
        return category != LogCategory::Insertion ? Color::Red : Color::Blue;
    if (number == 0)
        return Color::Grey;
    return category != LogCategory::Insertion ? Color::Yellow : Color::SeaGreen;
}

void LogFile::ClearMarks()
{
    bool cleared = false;
    for (LogEntry& entry : m_entries) {
        if (!entry.marked || !entry.PassesFilter(m_filter))
            continue;
        entry.marked = false;
        cleared = true;
        HideMark(entry);
    }
    if (!cleared)
        return;
    Use<ScoreViews>().RefreshViews(0);
    Changed();
}

bool LogFile::Append(const EditCommand& command, bool withNext)
{
    std::shared_ptr<const LyricsChange> lyrics;
    if (m_lyricsBefore && CommandClass::Classify(command).Is(Change::Deletion, Subject::Figure)) {
        auto [number, before] = *std::exchange(m_lyricsBefore, std::nullopt);
        if (const Spartito* part = CurPartitura().parts.GetSpartito(number); part && LyricsRecord(*part) != before)
            lyrics = std::make_shared<LyricsChange>(LyricsChange{number, std::move(before), LyricsRecord(*part)});
    }
    if ((CurView().PartWindowActive() && !command.IsUndo) || !CurPartitura().parts.GetSpartito(command.Path1.part))
        return false;
    LogEntry::Place first = Locate(command.Path1);
    LogEntry::Place second = Locate(command.Path2);
    // A new figure is placed by the arguments, when its measure is there, and its second path names no figure.
    if (IsBetween(command.CommandId, Cmd::FirstNote, Cmd::RepeatHalfMeasure)) {
        if (first.measure >= 0)
            first.figure = command.ArgV[kArgAtStart] ? 0 : command.ArgV[kArgReference];
        second.figure = -1;
    }
    const auto& [local, master, none] = LogEntry::kOrigins;
    LogEntry& entry =
        Add(0, {std::string(local), std::string(master), std::string(none)}, command, first, second, false, true);
    entry.withNext = withNext;
    entry.lyrics = std::move(lyrics);
    return true;
}

LogEntry& LogFile::Add(int number, const std::array<std::string, 3>& origins, const EditCommand& command,
                       LogEntry::Place first, LogEntry::Place second, bool remote, bool marked)
{
    LogEntry& entry = m_entries.emplace_back(LogEntry{{}, first, second});
    CopyEditCommand(entry.command, command);
    entry.number = number;
    for (std::size_t i = 0; i < origins.size(); ++i)
        entry.origins[i] = origins[i].substr(0, LogEntry::kMaxOrigin);
    entry.remote = remote;
    entry.marked = marked;
    Changed();
    return entry;
}

void LogFile::ShowChanges(const std::string& title)
{
    m_shown = true;
    Use<ChangesList>().Open(title);
}

void LogFile::CloseChanges()
{
    m_shown = false;
    Use<ChangesList>().Close();
    m_selected = -1;
}

void LogFile::Changed(bool keepSelection)
{
    if (m_shown)
        BuildDisplay(keepSelection);
}

void LogFile::BuildDisplay(bool keepSelection)
{
    if (!keepSelection)
        m_selected = 0;
    if (m_onChange)
        m_onChange();
}

void LogFile::Clear()
{
    // What no entry lists any more can no longer be acknowledged.
    for (LogEntry& entry : m_entries)
        HideMark(entry);
    m_entries.clear();
    m_lyricsBefore.reset();
    m_stemsBefore.reset();
    Changed(false);
}

std::size_t LogFile::CountShown() const
{
    return static_cast<std::size_t>(
        std::ranges::count_if(m_entries, [this](const LogEntry& entry) { return entry.PassesFilter(m_filter); }));
}

const LogEntry* LogFile::GetEntry(std::size_t n, bool filtered) const
{
    for (const LogEntry& entry : m_entries) {
        if (!filtered || entry.PassesFilter(m_filter)) {
            if (n-- == 0)
                return &entry;
        }
    }
    return nullptr;
}

std::string LogFile::FormatLine(std::size_t n, bool filtered) const
{
    const LogEntry* entry = GetEntry(n, filtered);
    return entry ? entry->FormatLine() : "No Entry";
}

std::vector<std::string> LogFile::DisplayLines() const
{
    std::vector<std::string> lines;
    for (const LogEntry& entry : m_entries) {
        if (entry.PassesFilter(m_filter))
            lines.push_back(entry.FormatLine());
    }
    return lines;
}

std::string LogFile::DumpEntry(std::size_t n) const
{
    const LogEntry* entry = GetEntry(n, false);
    return entry ? entry->Dump() : "NULL";
}

void LogFile::SetFilter(LogFilter filter)
{
    m_filter = std::move(filter);
    Changed();
}

bool LogFile::RefuseIfDone(std::size_t index) const
{
    if (m_entries.at(index).done)
        MessageBox("ALREADY DONE", "ERRORE");
    return m_entries.at(index).done;
}

bool LogFile::UndoEntry(std::size_t index)
{
    if (RefuseIfDone(index))
        return false;
    EditCommand command;
    CopyEditCommand(command, m_entries[index].command);
    m_undoingAnUndoing = command.IsUndo;
    command.IsUndo = true;
    const int checked = CheckUndo(command);
    if (checked < 0)
        return false;
    // Automatic beaming on the way back may give notes other stems than they had before the edit: they get those
    // back, as long as no later edit changed a stem of the part.
    const std::optional<StemsChange> stems = m_entries[index].stems;
    Spartito* stemsPart = stems ? CurPartitura().parts.GetSpartito(stems->part) : nullptr;
    if (stemsPart)
        RecordStemsLeft(*stemsPart);
    if (stemsPart && StemsRecord(*stemsPart) != m_entries[index].stems->after)
        stemsPart = nullptr;
    const CommandClass kind = CommandClass::Classify(command);
    if (kind.Is(Change::Deletion, Subject::Figure) && !command.ArgV[kArgInto]) {
        command.ArgV[kArgReference] = static_cast<std::int16_t>(checked);
        command.ArgV[kArgAtStart] = checked == 0;
    }
    const int result = kind.Kind == Change::Deletion      ? kind.Category == Subject::Figure ? ReinsertFigure(command)
                                                            : kind.Category == Subject::Sign ? ReinsertSign(command)
                                                                                             : ReinsertSpanner(command)
                            : kind.Category == Subject::Figure ? RemoveFigure(command)
                       : kind.Category == Subject::Sign   ? RemoveSign(command)
                                                          : RemoveSpanner(command);
    if (result != 0) {
        MessageBox("ERROR");
        return false;
    }
    m_entries[index].done = true;
    // The inverse has shown what it changed; what is given back with it is shown again.
    bool givenBack = false;
    // The entry that the undoing logged ends with the stems given back.
    const bool stemsDiffer = stemsPart && StemsRecord(*stemsPart) != stems->before;
    if (stemsPart && stems->before.RestoreInto(*stemsPart)) {
        RecordStemsLeft(*stemsPart);
        givenBack = stemsDiffer;
    }
    // Only while no later edit changed them: else that edit would be undone with them.
    if (const std::shared_ptr<const LyricsChange> lyrics = m_entries[index].lyrics) {
        Spartito* part = CurPartitura().parts.GetSpartito(lyrics->part);
        if (part && LyricsRecord(*part) == lyrics->after) {
            givenBack = lyrics->before.RestoreInto(*part) || givenBack;
        }
    }
    if (givenBack)
        Use<ScoreViews>().RefreshViews(0);
    Changed();
    return true;
}

bool LogFile::UndoLast()
{
    const auto undoable = [this](std::size_t index) {
        const LogEntry& entry = m_entries[index];
        return !entry.done && !entry.command.IsUndo && entry.GetClass().Kind != Change::Other;
    };
    std::size_t index = m_entries.size();
    do {
        if (index-- == 0)
            return false;
    } while (!undoable(index));
    m_selected = static_cast<int>(index);
    if (!UndoEntry(index))
        return false;
    // Backwards, so that each note and sign finds again what it was attached to.
    while (index-- > 0 && m_entries[index].withNext) {
        if (undoable(index) && !UndoEntry(index))
            return false;
    }
    return true;
}

std::vector<std::size_t> LogFile::FindDependents(std::size_t index) const
{
    std::vector<std::size_t> found;
    if (RefuseIfDone(index))
        return found;
    for (std::size_t other = 0; other < m_entries.size(); ++other) {
        if (!m_entries[other].done && DependsOn(m_entries[index], m_entries[other]))
            found.push_back(other);
    }
    return found;
}

Selection LogFile::LocateSymbol(std::size_t index) const
{
    return LocateSymbol(m_entries.at(index).command);
}

Selection LogFile::LocateSymbol(const EditCommand& command)
{
    SelectionPath path = command.Path1;
    path.container = PathContainer::Measures;
    Selection found = Partitura::FindByPath(path, SelObjType::Measure);
    const Cmd id = command.CommandId;
    if (id == Cmd::AddMeasureColumn) {
        // What a new measure column changed is the whole part, at its new measure.
        const auto added = static_cast<MeasureKey>(static_cast<std::uint16_t>(command.ArgV[kArgSequenceNumber]));
        found.measure = found.part ? found.part->GetMeasures().FindBattuta(added) : nullptr;
        found.object = found.part;
    } else if (IsBetween(id, Cmd::FirstNote, Cmd::RepeatHalfMeasure)) {
        found.object = FindFigure(command.Path1);
    } else if (IsSignCommand(id)) {
        Figura* holder = FindSignHolder(command);
        found.object = holder ? holder->GetAttachedFor(command) : nullptr;
    } else if (IsSpannerCommand(id)) {
        found.object = found.part ? found.part->GetSpanners().FindByNumber(command.ArgV[kArgSequenceNumber]) : nullptr;
    } else if (IsMeasureCommand(id)) {
        found.object = found.measure ? FindMeasureSign(*found.measure, command) : nullptr;
    } else if (id == Cmd::Delete) {
        found.object = nullptr;
    } else {
        // A command that makes nothing concerns what its path names: the figure that is traced, say.
        found.object = Partitura::FindByPath(command.Path1, command.SelObjType).object;
    }
    return found;
}

std::string LogFile::SerializeAll() const
{
    std::string bytes;
    for (const LogEntry& entry : m_entries)
        bytes += 'S' + entry.Serialize();
    return bytes;
}

bool LogFile::WriteACL(const Path& path, const std::string& scoreFile, const std::string& scoreDir, int value,
                       const std::function<bool()>& mayReplace, std::optional<std::string>* written) const
{
    // The file is made anew in any case: with no edits to keep it is left empty.
    std::string bytes;
    if (!m_entries.empty()) {
        bytes = WriteCountedText("START-ACL-HEADER") + WriteCountedText(scoreFile) + WriteCountedText(scoreDir) +
                SerializeInt32(value) + WriteCountedText("END-ACL-HEADER") + ReadFile(GetTempLogPath()).value_or("");
        bytes += SerializeAll();
    }
    bool refused = false;
    if (!ReplaceFile(path, bytes, mayReplace, refused, written)) {
        if (!refused)
            MessageBox("Errore nella creazione del file\n");
        return false;
    }
    if (m_entries.empty()) {
        MessageBox("LogList vuota !\n");
        return false;
    }
    return true;
}

}  // namespace partora
