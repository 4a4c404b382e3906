/// A time signature.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/text.h"

#include <optional>

namespace partora {

struct Meter {
    /// In the text of a compound meter, parts what is shown from what is counted.
    static constexpr char kCompoundSeparator = '\xB5';

    /// The plus sign of the music font.
    static constexpr const char* kPlus = "\xC6";

    /// The most that a counted value may be: a longer one would not fit its numeral, nor any measure.
    static constexpr int kHighestValue = 9999;

    int numerator = 4;
    int denominator = 4;
    bool symbol = false;  ///< common or cut time
    std::string shown;    ///< such as "3+2/8", with the music font's plus sign; empty when it shows its values

    /// From "c", "C", "3/4", or a shown text, the separator and "5/8". None for anything else, and for a zero.
    static std::optional<Meter> FromText(std::string_view text);
    std::string ToText() const;
    /// The counted values of a compound meter, such as "5/128": up to four digits on either side, neither 0.
    /// False, and nothing changed, for anything else.
    bool SetValueText(std::string_view values);

    /// In whole notes.
    float GetDuration() const { return static_cast<float>(numerator) / static_cast<float>(denominator); }
    bool Differs(const Meter& other) const { return !HasValuesOf(other) || symbol != other.symbol; }
    bool HasValuesOf(const Meter& other) const
    {
        return numerator == other.numerator && denominator == other.denominator;
    }
    bool operator==(const Meter&) const = default;
};

class Tempo : public DrawObject {
public:
    /// The check's answer codes: 0 refused, 1 plain or a symbol, 2 a compound numerator.
    enum class TextForm { Invalid = 0, Plain = 1, Compound = 2 };

    Tempo() : DrawObject(Kind::Tempo) { SetMeter(m_meter); }

    /// Whether a typed text has the form of a meter: only blanks, digits, plus signs, "/", "c" and "C", one "/" with
    /// digits after it, and before it digits (plain) or anything else whose plus signs each join two terms (compound).
    /// Its values may still be refused.
    static TextForm CheckText(std::string_view text);

    const Meter& GetMeter() const { return m_meter; }
    /// Its numerals follow: a compound meter shows its own texts over the values it counts.
    void SetMeter(const Meter& meter);
    /// From a text of the forms that `Meter::FromText` reads; false, and nothing changed, for any other.
    bool SetText(std::string_view text);
    /// Takes the other's values as plain numerals, so that a compound meter shows what it counts, and its symbol; the
    /// copy is drawn in the colour of a new sign.
    void SetTempo(const Tempo& other);
    /// "4/4" equals the common-time symbol, but "c" does not equal the numerals.
    bool Equals(const Meter& meter) const;
    /// As a header command compares its text: a compound text with a half that is no meter counts as equal, so that
    /// the signature is left alone.
    bool Equals(std::string_view text) const;
    bool Differs(const Tempo& other) const { return m_meter.Differs(other.m_meter); }
    /// The counted values, also of a compound meter.
    int GetNumeratore() const { return m_numerator.GetNumber(); }
    int GetDenominatore() const { return m_denominator.GetNumber(); }

    const NumTempo& GetNumerator() const { return m_numerator; }
    const NumTempo& GetDenominator() const { return m_denominator; }
    /// What the upper and the lower numeral show, in the codes of the music font.
    std::pair<std::string, std::string> GetNumerals() const;
    /// Measures it again from its numerals, or as the symbol; its header does so before laying out.
    void UpdateWidth();

    using DrawObject::SetPos;
    /// Numerals and all: the narrower one stands centred over or under the wider.
    void SetPos(GPoint point) override;
    Extents GetExtents() const override;
    void Draw() override;

private:
    void PlaceNumerals();

    Meter m_meter;
    NumTempo m_numerator{FontSlot::Music};
    NumTempo m_denominator{FontSlot::Music};
    int m_width = 0;  ///< its right extent
};

}  // namespace partora
