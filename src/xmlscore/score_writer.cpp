/*
 * Turns a score or a single part into XML text and puts it into files or the clipboard file. The
 * overloads that take a string append elements to it in a fixed order and end with the closing
 * root tag, but they do not write the opening one. That tag must therefore already stand in the
 * file that AppendBody extends, while WriteClipboard supplies its own. The functions that take a
 * path work on the current score and answer -1 when nothing could be appended.
 */
#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "xmlscore/page_setup.h"
#include "xmlscore/symbol_writer.h"

namespace partora {
namespace {

std::string FormatPartTag(const Spartito& part, const std::string& lyricId)
{
    std::string tag =
        Format(R"(<score ID="%d" TYPE="NORMAL" INSTRUMENT="%s")", part.GetNumero(), XmlEscape(part.GetNome()));
    if (part.GetNumPentagrammi() > 1)
        tag += Format(R"( NUMBEROFSTAFFS="%d")", part.GetNumPentagrammi());
    // Staves count from 0 here and from 1 in the attribute, so six lines on staff 0 give
    // TABLATURESIZE1="6". A staff with the default number of lines gets no attribute.
    for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff) {
        if (const int lines = part.GetStaff(staff).GetLines(); lines != Pentagramma().GetLines())
            tag += Format(R"( TABLATURESIZE%d="%d")", staff + 1, lines);
    }
    if (!lyricId.empty())
        tag += Format(R"( LYRIC="%s")", XmlEscape(lyricId));
    return tag + ">";
}

}  // namespace

namespace xml {

// Brackets refer to parts by number, so both ends must be set. Answers what Put gave for the last
// bracket, or 0 when there are none.
int SaveXML(std::string& out, const ListaParentesi& brackets)
{
    int last = 0;
    for (const Parentesi& bracket : brackets) {
        last = Put(out, Format(R"(<bracket ID="%d" TYPE="%s" STARTPARTID="%d" ENDPARTID="%d"/>)", bracket.number,
                               NameOf(kBrackets, bracket.GetKind()), bracket.upper->GetNumero(),
                               bracket.lower->GetNumero()));
    }
    return last;
}

}  // namespace xml

namespace {

/// Writes the body that `write` gives after what the file holds. Answers what `write` answered, or -1.
int AppendBody(const Path& file, const std::function<int(std::string&)>& write)
{
    // The body is complete before the file is updated, so the callback only joins two strings.
    // Without current text, the body becomes the whole content.
    std::string body;
    const int last = write(body);
    // What another program appends meanwhile stays before this.
    if (!UpdateFile(file, [&](const std::optional<std::string>& current) { return current.value_or("") + body; })) {
        InfoBox("Can't open file");
        return -1;
    }
    return last;
}

}  // namespace

int SaveXML(std::string& out, const ScoreContent& score)
{
    out += "<Font_FON/><Font_PS/><Font_Table/><midiinfo>";
    // The names come from the table that CollectDynamicVolumes searches, so each level is found
    // again on loading.
    for (int level = 0; level < kDynamicLevels; ++level)
        out +=
            Format(R"(<mididynmap DYN="%s" VOLUME="%d"/>)", xml::kDynamicNames[level], score.GetDynamicVolume(level));
    out += "</midiinfo>";
    xml::SaveComputerView(out, score.setup.screen);
    xml::SavePrintView(out, score.setup.print, xml::kSystemsPerPage);
    xml::SaveXML(out, score.brackets);
    xml::SaveXML(out, score.setup.pages);
    return xml::Put(out, "</SKF_Main>");
}

std::string SaveXML(const ScoreContent& score)
{
    std::string out;
    SaveXML(out, score);
    return out;
}

int SaveXML(std::string& out, const Spartito& part, const std::string& lyricId, const LinkTranslation& translate)
{
    out += FormatPartTag(part, lyricId);
    out += Format(R"(<origin FROM="ZIZAZEV"/><midiinfo CODE="%d" VOLUME="%d" CHANNEL="%d"/>)", part.midi.GetCode(),
                  part.midi.GetVolume(), part.midi.GetChannel());
    xml::SaveComputerView(out, part.GetScreenFormato());
    xml::SavePrintView(out, part.GetFormato(), xml::kStavesPerPage);
    xml::SaveXML(out, part.GetMeasures(), translate);
    for (const IntEsteso& spanner : part.GetSpanners())
        xml::WriteXML(out, spanner);
    out += "</score>";
    // The pages follow the closed score element, where TakePartFile picks them up for the last
    // part.
    xml::SaveXML(out, part.setup.pages);
    return xml::Put(out, "</SKF_Part>");
}

std::string SaveXML(const Spartito& part, const std::string& lyricId, const LinkTranslation& translate)
{
    std::string out;
    SaveXML(out, part, lyricId, translate);
    return out;
}

// Places count from 1, so place 1 is the part at index 0. Without a part there, the file stays
// untouched and the answer is -1.
int SavePartXML(const Path& file, int place, const std::string& lyricId)
{
    const Spartito* part = CurPartitura().parts.GetAt(place - 1);
    return part ? AppendBody(file, [&](std::string& out) { return SaveXML(out, *part, lyricId); }) : -1;
}

int AppendPartXML(const Path& file, int place)
{
    const Spartito* part = CurPartitura().parts.GetAt(place - 1);
    return SavePartXML(file, place, part ? Use<ScorePackage>().GetLyricId(*part) : "");
}

int SaveXML(const Path& file)
{
    return AppendBody(file, [](std::string& out) { return SaveXML(out, CurPartitura()); });
}

Path GetClipboardPath()
{
    // The program's own, so that a copy in one program is never what another pastes.
    return GetOwnTempDir() / "clipboard.skf";
}

// Writes a whole document instead of appending, so the declaration and the opening SKF_Part come
// first to match the closing tag from SaveXML.
bool WriteClipboard(const Spartito& part)
{
    const bool written = WriteFile(GetClipboardPath(), std::string(kXmlDeclaration) + "<SKF_Part>" + SaveXML(part));
    if (!written)
        InfoBox("Can't open file");
    return written;
}

}  // namespace partora
