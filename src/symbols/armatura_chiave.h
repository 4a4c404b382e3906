/// A key signature: in the header of a staff, or within a layer.
#pragma once

#include "symbols/spazio.h"

namespace partora {

/// Keys 0 to 14 are major and 15 to 29 minor; within each, none, then one to seven sharps, then one to seven flats.
constexpr int kKeyCount = 30;

class ArmaturaChiave : public Spazio {
public:
    explicit ArmaturaChiave(int key = 0) : Spazio(Kind::ArmaturaChiave), m_key(key) {}

    /// Takes its key, what it shows of it and its colour; not its place in a layer.
    void CopyFrom(const ArmaturaChiave& other)
    {
        m_key = other.m_key;
        m_cancelled = other.m_cancelled;
        m_stepOfE = other.m_stepOfE;
        SetColor(other.GetColor());
    }
    int GetTipo() const { return m_key; }
    void SetTipo(int key) { m_key = key; }
    /// The header command that gives its key; a code beyond the keys by the one that draws the same.
    Cmd GetCommand() const { return Cmd::FirstKey + ((m_key % kKeyCount) + kKeyCount) % kKeyCount; }

    /// Decides what it shows and how wide it is. Naturals cancel the previous key only when sharps turn into flats,
    /// or flats into sharps.
    void UpdateAlterazioni(Kind clef, int previousKey);
    int CountNaturals() const { return std::abs(m_cancelled); }
    /// For a signature that belongs to no layer: `origin` lies on the bottom line.
    void PlaceOnStaff(GPoint origin);

    struct Sign {
        GPoint point;  ///< its reference point
        Glyph glyph;
    };
    /// The naturals that cancel the previous key, then its sharps or flats.
    std::vector<Sign> GetPlacedSigns() const;

    int GetSpacing() const override;
    void PlaceAt(int x) override;
    void Draw() override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    /// Also its command when it is deleted, so that it can be made again.
    void FillLogEntry(EditCommand& entry) const override;

private:
    Kind GetClefInForce() const;

    int m_key;
    int m_cancelled = 0;  ///< in fifths
    int m_stepOfE = 0;
};

}  // namespace partora
