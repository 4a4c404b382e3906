// Where the rule file is looked for, and how it takes the place of the rules in force.
#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/ruska.h"

#include <iostream>

namespace partora {
namespace {

constexpr const char* kRuleFile = "Ruska.txt";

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
    // The font folder's loaders say so once they have taken its file.
    m_source = RuleSource::Package;
    m_rules.symbols.LoadFonts(fonts);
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

bool Ruska::Load(const std::optional<std::string>& own, const std::string& ownFile, const FontSource& fonts)
{
    // The package's own rules are read also when they are the installed ones byte for byte: they are the package's.
    if (own && LoadRuska(*own, ownFile, fonts))
        return true;
    return LoadInstalled(fonts);
}

bool Ruska::LoadInstalled(const FontSource& fonts)
{
    if (m_source != RuleSource::FontFolder && LoadRuska(GetInstalledFile(), IfMissing::Tell, fonts))
        m_source = RuleSource::FontFolder;
    return m_source == RuleSource::FontFolder;
}

bool Ruska::Reload(const std::optional<Path>& workDir, const FontSource& package)
{
    if (workDir && LoadRuska(*workDir / kRuleFile, IfMissing::Silent, package))
        return true;
    const bool loaded = LoadRuska(GetInstalledFile(), IfMissing::Tell, package);
    if (loaded)
        m_source = RuleSource::FontFolder;
    return loaded;
}

}  // namespace partora
