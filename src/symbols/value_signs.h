/// The attached signs that carry a number or a choice besides their kind.
#pragma once

#include "symbols/editing_options.h"
#include "symbols/formatting_rules.h"
#include "symbols/indicazione.h"

namespace partora {

enum class FermataType { Medium, Long, Short };

/// A sign that changes how long its figure lasts: the fermata and the augmentation dots. It keeps one value of its
/// own, the dots' count. One made as itself has no kind and neither draws nor takes room.
class VariazioneValore : public Indicazione {
public:
    VariazioneValore() : Indicazione(Kind::None, SignSlot::Dots) {}

    int GetValue() const { return m_value; }

protected:
    VariazioneValore(Kind kind, int value) : Indicazione(kind), m_value(value) {}

private:
    int m_value = 0;
};

/// A fermata.
class Corona : public VariazioneValore {
public:
    explicit Corona(FermataType type = FermataType::Medium) : VariazioneValore(Kind::Corona, 0), m_type(type) {}

    FermataType GetType() const { return m_type; }
    /// A type of no name takes the room of the plain fermata below, and shows nothing when placed above.
    Glyph GetGlyph() const override;
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    FermataType m_type;
};

/// Augmentation dots. The commands make one to three, which lengthen the value; a file may hold more, which are only
/// drawn.
class PuntoValore : public VariazioneValore {
public:
    static constexpr int kMostLengthening = 3;
    static constexpr int kMost = 8;  ///< kept of a file's count, so that the row stays on the page

    explicit PuntoValore(int count = 1) : VariazioneValore(Kind::PuntoValore, std::clamp(count, 0, kMost)) {}

    int GetCount() const { return GetValue(); }
    Extents GetExtents() const override { return {2, 1, 1, 5 * GetCount()}; }
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;
};

/// The strokes through a stem that have a note repeated.
class Suddivisione : public Indicazione {
public:
    /// A count is kept as files and commands carry it, in 16 bits.
    explicit Suddivisione(int strokes = 0)
        : Indicazione(Kind::Suddivisione),
          m_strokes(static_cast<std::int16_t>(std::clamp<int>(strokes, INT16_MIN, INT16_MAX)))
    {
    }

    int GetStrokes() const { return m_strokes; }
    bool Equals(const Indicazione& other) const override;
    /// Deleted alone, strokes cannot be taken back: their entry is left as it was.
    void FillLogEntry(EditCommand& /*entry*/) const override {}
    /// With its count, where its command carries it.
    void FillLogEntryWithFigure(EditCommand& entry) const override;
    Extents GetExtents() const override { return {-4, 18, 0, 10}; }
    void Draw() override;

private:
    std::int16_t m_strokes;
};

enum class ArpeggioDirection { None, Up, Down };

class Arpeggio : public Indicazione {
public:
    explicit Arpeggio(ArpeggioDirection direction = ArpeggioDirection::None)
        : Indicazione(Kind::Arpeggio), m_direction(direction)
    {
    }

    ArpeggioDirection GetDirection() const { return m_direction; }
    /// Rounded down to whole waves.
    void SetHeight(int height);
    int GetLength() const;
    Extents GetExtents() const override;
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    ArpeggioDirection m_direction;
    int m_elements = 0;
};

/// A finger number. Style 1 and 2 are circled.
class Diteggiato : public Indicazione {
public:
    explicit Diteggiato(int finger = 1, int style = 0) : Indicazione(Kind::Diteggiato), m_finger(finger), m_style(style)
    {
    }

    int GetFinger() const { return m_finger; }
    void SetFinger(int finger) { m_finger = finger; }
    int GetStyle() const { return m_style; }
    Glyph GetGlyph() const override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    int m_finger;
    int m_style;
};

/// The number of the string to play on.
class Corda : public Indicazione {
public:
    Corda(int number, bool roman, NumberFrame frame)
        : Indicazione(Kind::Corda), m_number(number), m_roman(roman), m_frame(frame)
    {
    }

    int GetNumber() const { return m_number; }
    /// Its glyph follows: a number outside 1-7 shows "0".
    void SetCorda(int number) { m_number = number; }
    bool IsRoman() const { return m_roman; }
    NumberFrame GetFrame() const { return m_frame; }
    /// The same number, numerals and frame: the string "0" differs by its numerals and frame too, as the command
    /// that asks for it again with other ones replaces it.
    bool Equals(const Indicazione& other) const override
    {
        if (other.GetKind() != GetKind())
            return false;
        const auto& string = static_cast<const Corda&>(other);
        return string.m_number == m_number && string.m_roman == m_roman && string.m_frame == m_frame;
    }
    Glyph GetGlyph() const override;
    /// The character of its glyph in the small music font, as the log keeps it.
    std::uint8_t GetGlyphCode() const { return static_cast<std::uint8_t>(GetGlyph().code); }
    void FillLogEntry(EditCommand& entry) const override;

private:
    int m_number;
    bool m_roman;
    NumberFrame m_frame;
};

struct DynamicInfo {
    const char* name;
    Glyph glyph;
};

/// From the softest to the loudest, then the accents. Files and commands store the index.
std::span<const DynamicInfo> GetDynamics();

class TDinamico : public Indicazione {
public:
    /// Of no dynamic until one is set: it neither draws nor takes room.
    TDinamico() : Indicazione(Kind::TDinamico) {}
    /// One that names none of the dynamics is kept as such and shows nothing.
    explicit TDinamico(int dynamic) : Indicazione(Kind::TDinamico), m_dynamic(dynamic) {}

    int GetDinamica() const { return m_dynamic; }
    /// False, and nothing changed, for a number that names none of the dynamics.
    bool SetDinamica(int dynamic);
    bool Equals(const Indicazione& other) const override;
    Glyph GetGlyph() const override;
    Extents GetExtents() const override;
    /// Deleted alone, a mark cannot be taken back; its command is logged as it was sent.
    void FillLogEntry(EditCommand& /*entry*/) const override {}
    /// With its side and its dynamic.
    void FillLogEntryWithFigure(EditCommand& entry) const override;

private:
    int m_dynamic = -1;
};

/// An articulation that the rule file declares. It keeps its name and glyph when other rules are loaded.
class EspGenerica : public Espressione {
public:
    /// `index` must be that of a declared symbol.
    explicit EspGenerica(int index);

    /// As it was declared, between double quotes.
    const std::string& GetName() const { return m_symbol.name; }
    std::string GetBareName() const { return GetName().substr(1, GetName().size() - 2); }
    /// In the rules that made it.
    int GetSymbolIndex() const { return m_index; }
    /// In the rules in force: its own while they declare it there, else that of the first symbol of its name; -1
    /// when they declare none.
    int FindCurrentIndex() const;
    /// Among the declared fonts, -1 for one that the rules do not declare.
    int GetFontIndex() const { return m_font; }
    bool Equals(const Indicazione& other) const override;
    Glyph GetGlyph() const override { return m_symbol.glyph; }
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;
    /// Measures its glyph into the rules' table while they are those that made it: when it is made, drawn and
    /// printed.
    void LoadGlyph() const;

private:
    DeclaredSymbol m_symbol;
    int m_index;
    int m_font;
};

}  // namespace partora
