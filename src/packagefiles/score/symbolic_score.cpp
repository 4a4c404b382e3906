#include "packagefiles/score/symbolic_score.h"

#include "core/graphics/gscreen.h"
#include "core/score/partitura.h"
#include "package/protected_input_source.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/score_file.h"

namespace partora {

bool SymbolicScore::LoadPart(const std::string& fileName, const TDFProtectedInputSource& file, const Package& package)
{
    std::optional<LoadedFile> loaded = LoadXML((package.GetFolder() / fileName).string(), file);
    if (!loaded)
        return false;
    for (const auto& [level, volume] : loaded->dynamicVolumes)
        m_content.SetDynamicVolume(level, volume);
    for (LoadedPart& read : loaded->parts) {
        Spartito& part = m_content.parts.AppendPart(std::move(read.part));
        // Lyrics that cannot be read do not keep the music shut. They stay unbound, so that no save touches their
        // file.
        const ComponentId id(read.lyricId);
        if (auto* item = dynamic_cast<LyrKF*>(id.IsValid() ? package.FindComponentById(id) : nullptr))
            LoadLyrics(part, *item, package);
    }
    AddLoadedBrackets(m_content, loaded->brackets);
    if (loaded->holdsBoxes)
        CurView().ShowPart(m_content.parts.GetCount());
    return true;
}

bool SymbolicScore::LoadMainScore(const std::string&, const TDFProtectedInputSource& file)
{
    return LoadPartXML(m_content, file);
}

void SymbolicScore::ReportUnread(const std::string& path, const std::string& fault, bool mainScore) const
{
    ReportUnreadXML(path, fault, mainScore);
}

void SymbolicScore::CreateNew(const std::string& partName)
{
    m_content.AddNewSpartito(0, 1, partName);
}

void SymbolicScore::Open(Package& package)
{
    m_package = &package;
    m_current.emplace(m_content);
    CurSession() = {};
    Partitura::ClearLog();
}

/// Lyrics that came with a score text have no component yet. Links follow their components to the identifiers under
/// which they are saved.
void SymbolicScore::PrepareSave()
{
    for (Spartito& part : m_content.parts) {
        if (!part.GetLyrics().IsEmpty() && !GetLyricItem(part))
            BindNewItem(part, {});
        for (const Battuta& measure : part.GetMeasures()) {
            for (Figura* figure : measure.GetNested()) {
                if (!figure->GetLink().empty())
                    figure->SetLink(ResolveCidLink(figure->GetLink()));
            }
        }
    }
}

std::optional<std::string> SymbolicScore::WriteBody(int place) const
{
    if (place == 0)
        return SaveXML(m_content);
    const Spartito* part = m_content.parts.GetAt(place - 1);
    if (!part)
        return std::nullopt;
    const LyrKF* lyric = GetLyricItem(*part);
    return SaveXML(*part, lyric ? lyric->GetComponentId().ToString() : "",
                   [this](const std::string& link) { return ResolveCidLink(link); });
}

/// A link that names a component anywhere in its text is taken to be the identifier after its first ':'. It comes
/// out as a plain component link under the identifier the component is saved with, or empty when the package no
/// longer has that component.
std::string SymbolicScore::ResolveCidLink(const std::string& link) const
{
    if (link.find(kComponentLink) == std::string::npos || !m_package)
        return link;
    const std::string key = link.substr(link.find(':') + 1);
    const ComponentId id(key);
    if (id.ToString() != key)
        return "";
    if (m_package->FindComponentById(id))
        return std::string(kComponentLink) + key;
    const ComponentId* renamed = m_package->FindRenamed(id);
    return renamed && m_package->FindComponentById(*renamed) ? std::string(kComponentLink) + renamed->ToString() : "";
}

void SymbolicScoreStore::ReloadFonts(const Package& package)
{
    Screen().ReloadFonts([&](const std::string& name) { return package.ReadFontFile(name); });
}

bool SymbolicScoreStore::LoadRules(const Package& package, const std::optional<std::string>& own,
                                   const std::string& ownFile)
{
    return m_rules.Load(own, ownFile, [&](const std::string& name) { return package.ReadFontFile(name); });
}

bool SymbolicScoreStore::ReloadRules(const Package* package)
{
    if (!package)
        return m_rules.Reload(std::nullopt);
    return m_rules.Reload(package->GetWorkDir(), [&](const std::string& name) { return package->ReadFontFile(name); });
}

bool SymbolicScoreStore::ExportLyricHtml(std::string_view lyricFile, const Path& page)
{
    const std::optional<ListaSillabe> lyrics = lyricFile.empty() ? ListaSillabe() : ReadLyr(lyricFile);
    return lyrics && lyrics->ExportHTML(page);
}

}  // namespace partora
