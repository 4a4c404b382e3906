#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "textformat/score_text.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/score_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <list>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace partora {
namespace {

/// The lyrics of the n-th part lie beside the score in "n.lyric.xml", which names its score in place of a component.
/// A second score in the same folder must neither take nor replace them, so it has a longer name for its own.
Path GetLyricPath(const Path& score, int place)
{
    const std::string name = PathToText(score.filename());
    const Path own = score.parent_path() / PathFromText(Format("%d.%s.lyric.xml", place, name));
    const Path usual = score.parent_path() / Format("%d.lyric.xml", place);
    const std::string owner = ReadLyricComponentId(ReadFile(usual).value_or(""));
    const bool taken = owner != name && IsPlainName(owner) && FileExists(score.parent_path() / PathFromText(owner));
    return taken || FileExists(own) ? own : usual;
}

/// What makes a save of the several files of a score text one change. Its lines name the files that the save
/// replaces, before each is written beside its target under a hidden name; an empty line closes them once all are on
/// the disk. From then on the save is made: a program killed among the renames leaves them to the next one that reads
/// or saves the score. Lines without their closing one are a save that never began to replace anything, and its
/// files go. The journal lies beside the main file only while a save or a mend runs, and it keeps other programs from
/// saving or mending the same score text meanwhile.
class RenameJournal {
public:
    /// Waits for any other program that holds it, and finishes or undoes what a killed save left. A reading finds
    /// nothing to hold where there is no journal; a save makes one.
    RenameJournal(const Path& main, bool forSave) : m_path(HiddenNameBeside(main, ".renames"))
    {
        int descriptor = OpenLocked(m_path, O_RDWR | O_CLOEXEC | (forSave ? O_CREAT : 0));
        const bool writable = descriptor >= 0;
        if (!writable && errno != ENOENT)
            descriptor = OpenLocked(m_path, O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        m_descriptor = descriptor;
        m_writable = writable;
        m_settled = Settle();
    }

    ~RenameJournal()
    {
        if (m_descriptor < 0)
            return;
        if (!m_closed) {
            std::error_code error;
            for (const Path& target : m_targets)
                Use<Disk>().Remove(TemporaryOf(target), error);
        }
        if (m_writable && m_settled && (!m_closed || m_carried))
            unlink(m_path.c_str());
        close(m_descriptor);
    }

    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    static Path TemporaryOf(const Path& target) { return HiddenNameBeside(target, ".new"); }
    /// Whether a save of the score is running, or was killed.
    static bool IsThere(const Path& main)
    {
        std::error_code error;
        return std::filesystem::exists(HiddenNameBeside(main, ".renames"), error);
    }

    /// Names the files that the save is about to write beside their targets. Refused while the renames of a killed
    /// save cannot be finished, whose new files are left for a later try.
    bool Begin(std::vector<Path> targets)
    {
        if (m_descriptor < 0 || !m_writable || !m_settled)
            return false;
        m_targets = std::move(targets);
        std::string lines;
        for (const Path& target : m_targets)
            lines += target.filename().native() + "\n";
        return Put(lines);
    }

    /// Once every new file is whole on the disk: from here on the save is made.
    bool Close()
    {
        m_closed = Put("\n") && fsync(m_descriptor) == 0;
        return m_closed;
    }

    bool Carry()
    {
        m_carried = std::ranges::all_of(
            m_targets, [](const Path& target) { return Use<Disk>().Rename(TemporaryOf(target), target); });
        m_settled = m_carried;
        return m_carried;
    }

private:
    bool Put(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = write(m_descriptor, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    /// What a killed save left: its renames, when its list was closed, or else its new files, which go.
    bool Settle()
    {
        std::string text;
        if (lseek(m_descriptor, 0, SEEK_SET) != 0)
            return false;
        for (char piece[4096];;) {
            const ssize_t count = read(m_descriptor, piece, sizeof piece);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return false;
            if (count == 0)
                break;
            text.append(piece, static_cast<std::size_t>(count));
        }
        if (text.empty())
            return true;
        if (!m_writable)
            return false;
        const bool closed = text.ends_with("\n\n");
        // A line cut short names no file of the save, since all its lines were written before any file.
        text.erase(text.find_last_of('\n') + 1);
        const Path folder = m_path.parent_path();
        for (const std::string_view line : SplitLines(text)) {
            if (!IsPlainName(line))
                continue;
            const Path target = folder / std::string(line);
            const Path temporary = TemporaryOf(target);
            std::error_code error;
            if (!closed)
                Use<Disk>().Remove(temporary, error);
            else if (FileExists(temporary) && !Use<Disk>().Rename(temporary, target))
                return false;
        }
        return ftruncate(m_descriptor, 0) == 0 && lseek(m_descriptor, 0, SEEK_SET) == 0;
    }

    Path m_path;
    int m_descriptor = -1;
    bool m_writable = false;
    bool m_settled = true;
    std::vector<Path> m_targets;
    bool m_closed = false;
    bool m_carried = false;
};

/// Every file is written whole beside its target before the journal is closed and any is replaced. `mayReplace` is
/// asked while the journal keeps other programs from saving; when it answers false, `refused` is set. `written` gets
/// the main file's version while the journal still holds them off.
bool WriteScoreFiles(const ScoreContent& score, const Path& main, const std::function<bool()>& mayReplace,
                     bool& refused, std::optional<std::string>* written)
{
    RenameJournal journal(main, true);
    refused = mayReplace && !mayReplace();
    if (refused)
        return false;
    const std::string name = PathToText(main.filename());
    std::vector<std::pair<Path, std::string>> files;
    for (int place = 1; place <= score.parts.GetCount(); ++place) {
        const ListaSillabe& lyrics = score.parts.GetAt(place - 1)->GetLyrics();
        if (const Path file = GetLyricPath(main, place); !lyrics.IsEmpty() || FileExists(file)) {
            if (std::optional<std::string> text = SalvaLyr(lyrics, {place, name}))
                files.emplace_back(file, std::move(*text));
        } else {
            // A part without words and without a lyric file before it gets none; the lyric writer only tells so.
            (void)SalvaLyr(lyrics, {place, name});
        }
    }
    for (auto& [file, text] : WriteVDS(score, name))
        files.emplace_back(main.parent_path() / PathFromText(file), std::move(text));
    std::vector<Path> targets;
    for (const auto& file : files)
        targets.push_back(file.first);
    if (!journal.Begin(std::move(targets)))
        return false;

    std::list<SafeFileWriter> writers;
    for (const auto& [file, text] : files) {
        const Path temporary = RenameJournal::TemporaryOf(file);
        std::error_code error;
        Use<Disk>().Remove(temporary, error);
        SafeFileWriter& writer = writers.emplace_back(file, temporary);
        // A file that opened and then could not be written is told apart from one that could not be opened.
        const bool opened = writer.GetFault().empty();
        if (!writer.Write(text) || !writer.Finish()) {
            if (opened)
                std::printf("Error while writing\n");
            return false;
        }
    }
    if (!journal.Close() || !journal.Carry())
        return false;
    if (written)
        *written = FileVersion(main);
    return true;
}

}  // namespace

std::optional<ScoreContent> StandardScoreFiles::ReadScoreText(const Path& path)
{
    // A save that was killed among its renames is finished first. The journal is let go before the reading, which may
    // stop to show a fault; so a save of another program may replace some of the files while they are read, and then
    // they are read again, a few times. Another program that saves more often than a reading takes would mix every
    // reading: the last one holds the journal, so that its saves wait until the reading is done.
    constexpr int kReadings = 10;
    const Path main = std::filesystem::absolute(path);
    for (int reading = 1; reading < kReadings; ++reading) {
        {
            const RenameJournal settled(main, false);
        }
        // A save that had begun when the main file's version was taken may have replaced the main file and not yet
        // all the others: its journal is still there.
        const std::optional<std::string> version = FileVersion(main);
        const bool saving = RenameJournal::IsThere(main);
        std::optional<ScoreContent> score = ReadScoreFiles(path);
        if (!saving && !RenameJournal::IsThere(main) && FileVersion(main) == version)
            return score;
    }
    const RenameJournal held(main, true);
    return ReadScoreFiles(path);
}

std::optional<ScoreContent> StandardScoreFiles::ReadScoreFiles(const Path& path)
{
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "Load()");
        return std::nullopt;
    }
    std::vector<Path> folders{std::filesystem::absolute(path).parent_path()};
    if (const std::optional<Path> scores = GetConfiguredDir(kScoreDirVariable))
        folders.push_back(*scores);
    // Last, a bare name is looked for where the program stands, and is then named as it was given.
    folders.emplace_back();
    std::optional<ScoreContent> score =
        ParseScoreText(std::move(*text), PathToText(path.filename()), std::move(folders));
    const Provide<ScoreFiles> reading{*this};
    const auto loadLyrics = [&](Spartito& part) { return part.LoadLyrics(GetLyricPath(path, part.GetNumero())); };
    return score && std::all_of(score->parts.begin(), score->parts.end(), loadLyrics) ? std::move(score) : std::nullopt;
}

std::optional<ListaSillabe> StandardScoreFiles::ReadLyr(std::string_view text, const Spartito& part)
{
    return partora::ReadLyr(text, &part);
}

bool StandardScoreFiles::WriteScoreText(const ScoreContent& score, const Path& path)
{
    return ReplaceScoreText(score, path, {}, nullptr);
}

bool StandardScoreFiles::ReplaceScoreText(const ScoreContent& score, const Path& path,
                                          const std::function<bool()>& mayReplace, std::optional<std::string>* written)
{
    const std::string name = PathToText(path.filename());
    const Path folder = std::filesystem::absolute(path).parent_path();
    const bool fitsOneLine = name == Trim(name) && name.find('\n') == std::string::npos;
    bool good = fitsOneLine && IsPlainName(name);
    if (good && EnsureDir(folder) == DirReady::Failed)
        return false;

    bool refused = false;
    good = good && WriteScoreFiles(score, folder / path.filename(), mayReplace, refused, written);
    if (!good && !refused)
        InfoBox("Can't open file for writing");
    return good;
}

bool StandardScoreFiles::PasteMeasures(const std::vector<MeasureCopy>& copies, MeasurePosition position)
{
    std::string text;
    for (const auto& [source, target] : copies)
        text += WriteVDSMeasure(*target, *source);
    return partora::ParseMeasureText(std::move(text), position);
}

bool StandardScoreFiles::ParseMeasureText(std::string text)
{
    return partora::ParseMeasureText(std::move(text), std::numeric_limits<MeasurePosition>::max());
}

bool StandardScoreFiles::WriteClipboard(const Spartito& part)
{
    return partora::WriteClipboard(part);
}

ClipboardPart StandardScoreFiles::ReadClipboard()
{
    return LoadClipboardXML();
}

}  // namespace partora
