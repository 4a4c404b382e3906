/// The XML score: one file for each part, and one for what belongs to the whole score. The clipboard is a part's file.
///
/// A package starts each file with its descriptor; the writers here give the rest, closing tag included. The readers
/// of a package's files take them whole, and one that fails has told the user and changed nothing.
#pragma once

#include "base/files.h"
#include "base/xml/xml_parser.h"
#include "core/score/score_services.h"

namespace partora {

/// Answers the link to store in place of a figure's own.
using LinkTranslation = std::function<std::string(const std::string&)>;

/// The body of the main score's file, appended to `out`. Answers what its closing tag added: the count of its
/// characters.
int SaveXML(std::string& out, const ScoreContent& score);
std::string SaveXML(const ScoreContent& score);
/// The body of a part's file, appended to `out`; answers as the main score's. `lyricId` identifies the part's lyric
/// component, if it has one.
int SaveXML(std::string& out, const Spartito& part, const std::string& lyricId = {},
            const LinkTranslation& translate = {});
std::string SaveXML(const Spartito& part, const std::string& lyricId = {}, const LinkTranslation& translate = {});
/// Adds to the file the body of the part at `place` (from 1) of the current score, as a part's file has it after
/// its descriptor, naming the part's lyric component when it has one. Answers what the body's closing tag added;
/// -1, with nothing added, when there is no such part or the file cannot be written, which is told.
int SavePartXML(const Path& file, int place, const std::string& lyricId);
/// The same, naming the lyric component that the open package gives the part.
int AppendPartXML(const Path& file, int place);
/// Adds the body of the current score's main file to the file, closing its root; answers as `SavePartXML`.
int SaveXML(const Path& file);

struct LoadedPart {
    std::unique_ptr<Spartito> part;
    std::string lyricId;
};

/// A bracket as a file gives it: its kind, the numbers of its first and last part, and its number.
struct LoadedBracket {
    Kind kind;
    int upper;
    int lower;
    int number;
};

/// What a part's file gives the score.
struct LoadedFile {
    /// In file order, never none. The program writes one to a file; a file from elsewhere may hold several.
    std::vector<LoadedPart> parts;
    /// The volumes that it gives dynamic levels of the whole score, as level and volume, in file order.
    std::vector<std::pair<int, int>> dynamicVolumes;
    /// The braces and square brackets that it sets between parts of the score, in file order.
    std::vector<LoadedBracket> brackets;
    /// Whether it has text or image boxes. Once its parts have joined the score, the view shows the last of them, so
    /// that the pages with the boxes are those on screen.
    bool holdsBoxes = false;
};

/// Each bracket between the parts of the score that it names by number; one that names a part the score lacks is
/// passed over.
void AddLoadedBrackets(ScoreContent& score, const std::vector<LoadedBracket>& brackets);

/// The formatting rules must be loaded: files carry only the direction of stems.
std::optional<LoadedFile> LoadXML(const std::string& fileName, std::string_view text);
std::optional<LoadedFile> LoadXML(const std::string& fileName, const xercesc::InputSource& file);
/// Reads the main score's file, after all the parts that its brackets name, and makes the score ready for layout.
bool LoadPartXML(ScoreContent& score, std::string_view text);
bool LoadPartXML(ScoreContent& score, const xercesc::InputSource& file);
/// What the loaders tell of a file that cannot be read at all: the fault, and then their own message.
void ReportUnreadXML(const std::string& path, const std::string& fault, bool mainScore);

Path GetClipboardPath();
bool WriteClipboard(const Spartito& part);
/// Each fault has been told. A part whose element closed before a fault is kept, as the file still holds it whole.
ClipboardPart LoadClipboardXML();

}  // namespace partora
