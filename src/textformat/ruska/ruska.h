/// Ruska, the formatting-rule engine: it answers the layout's questions from the rule file that was loaded last.
#pragma once

#include "base/files.h"
#include "base/prompts.h"
#include "textformat/ruska/conditions.h"

namespace partora {

/// Shows the trace of one look-up while rule debugging is on.
class RuleDebugger {
public:
    virtual ~RuleDebugger() = default;
    virtual void RunDebugRuskaDlg(const std::string& /*label*/, const std::string& /*trace*/,
                                  const std::string& /*state*/)
    {
    }
};

/// Whether a rule file that is not there is told of.
enum class IfMissing { Silent, Tell };

/// Where the rules in force were read from.
enum class RuleSource { None = 0, FontFolder = 1, Package = 2 };

class Ruska : public FormattingRules {
public:
    /// Takes the rules of `text` and loads the fonts that they declare. An error is shown with `fileName` and its
    /// line, and leaves the rules in force as they were.
    bool LoadRuska(std::string_view text, const std::string& fileName, const FontSource& fonts = ReadFromFontDir);
    bool LoadRuska(const Path& file, IfMissing ifMissing, const FontSource& fonts = ReadFromFontDir);
    /// Loads a package's own rules `own`, which messages call `ownFile`, whenever it has them. Without them, or when
    /// they are broken, loads those of the font directory as `LoadInstalled` does.
    bool Load(const std::optional<std::string>& own, const std::string& ownFile, const FontSource& fonts);
    /// Loads the "Ruska.txt" of the font directory unless its rules are in force already. False when that fails
    /// and they are not.
    bool LoadInstalled(const FontSource& fonts = ReadFromFontDir);
    /// Loads the "Ruska.txt" of the working folder, or else that of the font directory, also when it is in force
    /// already: the user may have changed it. A failure leaves the rules in force.
    bool Reload(const std::optional<Path>& workDir, const FontSource& package = ReadFromFontDir);
    RuleSource RuskaSource() const { return m_source; }
    /// The next `LoadInstalled` reads the font directory's rules even if they are in force.
    void ClearRuskaSource() { m_source = RuleSource::None; }

    RuleDirection RuskaStemDir(Kind kind, const Figura& figure) const override;
    bool RuskaGenericPlacement(Glyph symbol, const Figura& figure) const override;
    float RuskaStemLength(const Figura& figure, bool up) const override;
    double RuskaAutoBeaming(const Battuta& measure, int layer) const override;
    bool RuskaBeamTuplets(const Battuta& measure, int layer) const override;
    int RuskaNoteHead(const Nota& note) const override;
    std::optional<GPoint> RuskaStemStart(const Nota& note) const override;
    std::optional<SignPlacement> RuskaPosLookupFor(const Indicazione& sign, const Nota& note) const override;
    GPoint RuskaOffset(const Indicazione& sign, const Nota& note) const override;
    const partora::RuskaPriorityList& RuskaPriorityList() const override { return m_rules.priorities; }
    const partora::RuskaSymbols& RuskaSymbols() const override { return m_rules.symbols; }

private:
    bool TakeRules(std::string_view text, const std::string& fileName, const FontSource& fonts, Progress& progress);
    ruska::Situation Describe(const Figura& figure, const DrawObject* placed = nullptr, bool stemUp = true) const;
    RuleDirection LookupSide(ruska::Token key, const Figura& figure) const;
    const ruska::RuskaPosAction* LookupPosition(ruska::Token key, const ruska::Situation& at, const char* label) const;
    /// The position rule for a sign attached to the note.
    const ruska::RuskaPosAction* LookupSign(const Indicazione& sign, const Nota& note, const char* label) const;
    const ruska::RuskaPosAction* LookupBeaming(const Battuta& measure, int layer, const char* label) const;

    ruska::RuleSet m_rules;
    RuleSource m_source = RuleSource::None;
};

/// The rules of the font directory, in force while it lives.
class InstalledRules : public Ruska {
public:
    InstalledRules() { LoadInstalled(); }

private:
    Provide<FormattingRules> m_provided{*this};
};

}  // namespace partora
