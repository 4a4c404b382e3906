// Where the rule file is looked for, and how it takes the place of the rules in force.
#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/ruska.h"

#include <iostream>

namespace partora {
namespace {

constexpr const char* kRuleFile = "Ruska.txt";

/// A group's font is named after the first word between its quotes, read as a word: blanks before it do not count.
std::string GetFontFileName(std::string_view group)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    group.remove_prefix(1);
    group.remove_prefix(std::min(group.find_first_not_of(kBlanks), group.size()));
    return std::string(group.substr(0, group.find_first_of("\"" + std::string(kBlanks)))) + ".fon";
}

Path GetInstalledFile()
{
    return GetConfiguredDir(kFontDirVariable).value_or(DataDir() / "font") / kRuleFile;
}

}  // namespace

bool Ruska::TakeRules(std::string_view text, const std::string& fileName, const FontSource& fonts, Progress& progress)
{
    progress.Update(1, "Parsing RUSKA...");
    ruska::ParsedRules parsed = ruska::ParseRules(text);
    progress.Update(2, "Preparing...");
    std::cout << parsed.messages;
    progress.Update(3);
    if (!parsed.rules) {
        MessageBox(Format("Error loading Ruska:\nFile: \"%s\"\nline: %d", fileName, parsed.errorLine));
        return false;
    }
    m_rules = std::move(*parsed.rules);
    m_fromFontDir = false;
    for (int group = 0; group < std::ssize(m_rules.groups); ++group)
        Screen().LoadFont(ruska::GetGroupSlot(group), GetFontFileName(m_rules.groups[group]), fonts);
    return true;
}

bool Ruska::LoadRuska(std::string_view text, const std::string& fileName, const FontSource& fonts)
{
    Progress progress("RUSKA", "Initialising...", 3);
    return TakeRules(text, fileName, fonts, progress);
}

bool Ruska::LoadRuska(const Path& file, IfMissing ifMissing, const FontSource& fonts)
{
    Progress progress("RUSKA", "Initialising...", 3);
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        if (ifMissing == IfMissing::Tell)
            MessageBox(Format("Error loading Ruska:\nFile: \"%s\"\nNOT FOUND", PathToText(file)));
        return false;
    }
    return TakeRules(*text, PathToText(file), fonts, progress);
}

bool Ruska::Load(const FontSource& package, const std::string& packageFile)
{
    const std::optional<std::string> installed = ReadFromFontDir(kRuleFile);
    const std::optional<std::string> own = package(kRuleFile);
    if (own && own != installed && LoadRuska(*own, packageFile, package))
        return true;
    if (!m_fromFontDir && LoadRuska(GetInstalledFile(), IfMissing::Tell, package))
        m_fromFontDir = true;
    return m_fromFontDir;
}

bool Ruska::Reload(const std::optional<Path>& workDir, const FontSource& package)
{
    if (workDir && LoadRuska(*workDir / kRuleFile, IfMissing::Silent, package))
        return true;
    const bool loaded = LoadRuska(GetInstalledFile(), IfMissing::Tell, package);
    m_fromFontDir = m_fromFontDir || loaded;
    return loaded;
}

}  // namespace partora
