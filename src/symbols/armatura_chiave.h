/// A key signature: in the header of a staff, or within a layer.
#pragma once

#include "symbols/spazio.h"

namespace partora {

/// Keys 0 to 14 are major and 15 to 29 minor; within each, none, then one to seven sharps, then one to seven flats.
constexpr int kKeyCount = 30;

class ArmaturaChiave : public Spazio {
public:
    explicit ArmaturaChiave(int key = 0) : Spazio(Kind::ArmaturaChiave), m_key(key) {}

    /// Takes its key, what it shows of it and the room that takes, where it stands in every view and its colour; not
    /// its place in a layer.
    void CopyFrom(const ArmaturaChiave& other)
    {
        DrawObject::operator=(other);
        m_key = other.m_key;
        m_layout = other.m_layout;
        m_base = other.m_base;
        m_extents = other.m_extents;
    }
    int GetTipo() const { return m_key; }
    void SetTipo(int key) { m_key = key; }
    /// The header command that gives its key; a code beyond the keys by the one that draws the same.
    Cmd GetCommand() const { return Cmd::FirstKey + ((m_key % kKeyCount) + kKeyCount) % kKeyCount; }

    /// Stands on the lines of that clef, and cancels the previous key with naturals only when sharps turn into
    /// flats, or flats into sharps; then decides what it shows and how wide it is.
    void UpdateAlterazioni(Kind clef, int previousKey);
    /// Takes that clef's lines and, as `UpdateAlterazioni` does, decides whether it cancels `previousKey`; what it
    /// shows stays as it was laid out last.
    void Follow(Kind clef, int previousKey);
    /// Decides what it shows and how wide it is from its key, its clef and what it follows. Unless it is of the same
    /// kind as the key before it, it starts with the naturals of `previousKey`.
    void UpdateAlterazioni();
    /// The clef's steps from its line down to an E, and the step of its line.
    void SetClef(int family, int line);
    void SetPrevious(int previousKey, bool sameKind);
    int GetPrevious() const { return m_layout.previousKey; }
    bool IsSameKind() const { return m_layout.sameKind; }
    int CountNaturals() const { return m_layout.naturalsAtSharps + m_layout.naturalsAtFlats; }
    int CountSharps() const { return m_layout.sharps; }
    int CountFlats() const { return m_layout.flats; }
    using Figura::PlaceOnStaff;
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
    /// Shows its box, as a space does, without drawing its accidentals again.
    void Highlight() override { HighlightBox(); }
    void Unhighlight() override { UnhighlightBox(); }
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    /// Also its command when it is deleted, so that it can be made again.
    void FillLogEntry(EditCommand& entry) const override;

private:
    Kind GetClefInForce() const;

    int m_key;
    struct Layout {
        int sharps = 0;
        int flats = 0;
        int naturalsAtSharps = 0;
        int naturalsAtFlats = 0;
        int clefFamily = 0;
        int clefLine = 0;
        bool sameKind = false;
        int previousKey = 0;
    } m_layout;
};

}  // namespace partora
