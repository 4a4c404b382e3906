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

/// A group's font is named after the first word between its quotes.
std::string GetFontFileName(std::string_view group)
{
    group.remove_prefix(1);
    return std::string(group.substr(0, group.find_first_of("\" \t\r\n"))) + ".fon";
}

ruska::ParsedRules ParseWithProgress(std::string_view text)
{
    Progress progress("RUSKA", "Initialising...", 3);
    progress.Update(1, "Parsing RUSKA...");
    ruska::ParsedRules parsed = ruska::ParseRules(text);
    progress.Update(2, "Preparing...");
    std::cout << parsed.messages;
    progress.Update(3);
    return parsed;
}

}  // namespace

bool Ruska::LoadRuska(std::string_view text, const std::string& fileName, const FontSource& fonts)
{
    ruska::ParsedRules parsed = ParseWithProgress(text);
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

bool Ruska::Load(const FontSource& package)
{
    const std::optional<std::string> installed = ReadFromFontDir(kRuleFile);
    const std::optional<std::string> own = package(kRuleFile);
    if (own && own != installed && LoadRuska(*own, kRuleFile, package))
        return true;

    const std::string path = PathToText(GetConfiguredDir(kFontDirVariable).value_or(DataDir() / "font") / kRuleFile);
    if (!installed)
        MessageBox(Format("Error loading Ruska:\nFile: \"%s\"\nNOT FOUND", path));
    else if (LoadRuska(*installed, path, package))
        m_fromFontDir = true;
    return m_fromFontDir;
}

}  // namespace partora
