/// The questions that layout asks of the formatting rules. The answers here are those for "no rule applies".
#pragma once

#include "base/service.h"
#include "core/graphics/gfont.h"
#include "core/kind.h"

#include <span>
#include <vector>

namespace partora {

namespace ruska {
enum class Token;
}

class Battuta;
class Figura;
class Indicazione;
class Nota;

enum class RuleDirection { Down, Up, Beam12, Beam23 };

struct SignPlacement {
    GPoint offset;
    std::optional<bool> onStaff;  ///< whether the sign may stand between the staff lines
};

/// A symbol that the rule file adds to those built in. A file may declare at most `kMostDeclaredSymbols`.
constexpr std::size_t kMostDeclaredSymbols = 2560;

struct DeclaredSymbol {
    std::string name;
    Glyph glyph;
    std::string font;  ///< the name of the declared font that holds its glyph
    /// As the device last measured its glyph (`RuskaSymbols::LoadGlyph`).
    mutable GlyphMetrics metrics;
};

/// Which of a declared symbol's metrics `RuskaSymbols::GetSymbolMetric` answers.
enum class SymbolMetric { Up = 1, Down, Left, Right, RefX, RefY };

/// The font slot of the declared group with that index.
constexpr FontSlot GetGroupSlot(int group)
{
    return static_cast<FontSlot>(static_cast<int>(FontSlot::FirstDeclared) + group);
}

/// The symbols that a rule file adds to those built in, and the groups whose fonts draw them. Names keep their
/// quotes, as rule files and score files write them, and are compared byte for byte; the font of the group with index
/// i stands in font slot 5 + i.
class RuskaSymbols {
public:
    /// Forgets every group and symbol.
    void Reset();
    /// The next group. Its font is made when the rules are taken (`LoadFonts`), so that a file that fails to load
    /// leaves the fonts of the rules in force.
    void DeclareFont(const std::string& group);
    /// These four describe the symbol being declared, which `NextSymbol` adds.
    void SetSymbolName(const std::string& name) { m_declaring.name = name; }
    void SetSymbolFont(const std::string& group) { m_declaring.font = group; }
    void SetSymbolCode(int code) { m_declaring.glyph.code = static_cast<GlyphCode>(code); }
    /// They stand until the glyph is measured in its font (`LoadGlyph`).
    void SetSymbolDims(int up, int down, int left, int right, int refX, int refY);
    void NextSymbol();
    /// Reads the font of every group into its slot, from the file named by the first word within its quotes.
    void LoadFonts(const FontSource& fonts) const;
    /// Measures the symbol's glyph as the font in `slot` has it.
    void LoadGlyph(FontSlot slot, int index) const;

    int GetCount() const { return static_cast<int>(m_symbols.size()); }
    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }
    /// The index of a declared symbol, or -1.
    int FindSymbol(std::string_view name) const;
    /// The index of a declared group, or -1.
    int FindFont(std::string_view name) const;
    /// Of the declared symbol at `index`, which must be one.
    const std::string& GetSymbolName(int index) const { return At(index).name; }
    const std::string& GetSymbolFont(int index) const { return At(index).font; }
    GlyphCode GetSymbolCode(int index) const { return At(index).glyph.code; }
    /// 0 for a value of `which` that names no metric.
    int GetSymbolMetric(int index, SymbolMetric which) const;
    std::span<const DeclaredSymbol> GetSymbols() const { return m_symbols; }
    std::span<const std::string> GetFonts() const { return m_fonts; }

private:
    const DeclaredSymbol& At(int index) const { return m_symbols.at(static_cast<std::size_t>(index)); }

    std::vector<std::string> m_fonts;
    std::vector<DeclaredSymbol> m_symbols;
    DeclaredSymbol m_declaring;
};

/// The order in which signs are stacked outwards from a note: kind codes, and `kFirstDeclaredEntry` plus the index of
/// a declared symbol. The signs before the slur entry lie under slurs.
class RuskaPriorityList {
public:
    /// An entry that stands for the declared symbol with index i is this plus i.
    static constexpr int kFirstDeclaredEntry = 2000;

    /// Appends the kind that a rule-file keyword stands for in the list, 0 for a keyword that stands for none.
    void AddToken(ruska::Token token);
    void AddValue(int value) { m_entries.push_back(value); }
    void Reset();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int Get(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    /// The first index that holds the value, or -1.
    int IndexOf(int value) const;
    /// Takes the last slur entry as the slur index, and answers the count. Without one the index stays as it was.
    int FindSlur();
    /// 0 until `FindSlur` finds a slur entry.
    int GetSlurIndex() const { return m_slurIndex; }
    std::span<const int> GetEntries() const { return m_entries; }

private:
    std::vector<int> m_entries;
    int m_slurIndex = 0;
};

class FormattingRules {
public:
    /// In the priority list, this plus the index of a declared symbol stands for that symbol.
    static constexpr int kFirstDeclaredEntry = partora::RuskaPriorityList::kFirstDeclaredEntry;

    virtual ~FormattingRules() = default;

    /// The direction of a stem, or the side of a sign of that kind.
    virtual RuleDirection RuskaStemDir(Kind, const Figura&) const { return RuleDirection::Down; }
    virtual bool RuskaGenericPlacement(Glyph, const Figura&) const { return false; }
    /// In drawing units; for a beamed group, the slope of its beam.
    virtual float RuskaStemLength(const Figura&, bool /*up*/) const { return 0; }
    /// Into how many beaming units the measure falls.
    virtual double RuskaAutoBeaming(const Battuta&, int /*layer*/) const { return 0; }
    virtual bool RuskaBeamTuplets(const Battuta&, int /*layer*/) const { return false; }
    /// The glyph code that the rule gives, 0 when none applies.
    virtual int RuskaNoteHead(const Nota&) const { return 0; }
    /// On which sides of the head the stem starts; only the signs count.
    virtual std::optional<GPoint> RuskaStemStart(const Nota&) const { return std::nullopt; }
    virtual std::optional<SignPlacement> RuskaPosLookupFor(const Indicazione&, const Nota&) const
    {
        return std::nullopt;
    }
    /// How far the rules move the sign from where the note would put it.
    virtual GPoint RuskaOffset(const Indicazione&, const Nota&) const { return {}; }

    virtual const partora::RuskaPriorityList& RuskaPriorityList() const;
    virtual const partora::RuskaSymbols& RuskaSymbols() const;
};

inline const FormattingRules& Rules()
{
    return Use<FormattingRules>();
}

}  // namespace partora
