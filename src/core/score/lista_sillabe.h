/// The lyrics of a part, or a lyric that stands alone: syllables in the order of their text.
#pragma once

#include "core/score/system.h"

#include <set>
#include <span>
#include <unordered_map>

namespace partora {

constexpr int kVerseLines = 4;

/// Without figures it is free text, which keeps its place in the lyric and is never drawn.
struct Sillaba {
    std::string text;
    Handle<Figura> start;
    Handle<Figura> end;  ///< of its hyphens or extender line; else the start
    int line = 1;
    int span = 0;             ///< further figures that it covers
    bool hyphenated = false;  ///< then the next syllable starts on its end
    bool elided = false;
    char opening = ' ';   ///< '[' starts a refrain, '%' a further verse
    bool closes = false;  ///< a refrain or verse ends after it
    char separator = 'N';
    int separatorCount = 0;

    bool IsBound() const { return start && end; }
    bool IsExtended() const { return IsBound() && start != end; }
    /// With the hyphens or the extender line that it stands for.
    void SetSeparator(char character, int count);
    std::string GetTokenText() const;
};

/// What lyrics are made of on a page. The screen and the printer each draw them in their own way.
class LyricPainter {
public:
    virtual ~LyricPainter() = default;
    virtual void DrawWord(GPoint pen, std::string_view word) = 0;
    /// Under the "+" that joins two words sung on one note.
    virtual void DrawTie(GPoint from, GPoint to) = 0;
    /// An extender line, over the pixels from one point to the other.
    virtual void DrawLine(GPoint from, GPoint to) = 0;
    /// `length` pixels from `start` on.
    virtual void DrawHyphen(GPoint start, int length) { DrawLine(start, start + GPoint{length - 1, 0}); }
};

class ListaSillabe {
public:
    /// In units of 30 drawing units: from the staff to the first verse, and between verses.
    double baseLine = 1;
    double lineDistance = 1;

    const std::vector<Sillaba>& GetSyllables() const { return m_syllables; }
    bool IsEmpty() const { return m_syllables.empty(); }
    /// A syllable on a figure that its verse already covers is dropped.
    void Add(Sillaba syllable);
    void DeleteAll();

    /// Binds a token text to the notes of the first layer. A failure is told to the user and leaves no syllables.
    bool LinkLyricText(std::string_view text, const Spartito& part);
    std::string GetTokenText() const;

    void MoveEnds(const Figura& from, Figura& to);
    /// Before a figure or measure is deleted: its syllables move to a neighbour, so that no text is lost.
    void CancSilFig(const Figura& figure, const Battuta* dying = nullptr);
    void CancSilBattuta(const Battuta& measure);

    /// The extents of a figure, widened for the syllables that start on it.
    Extents GetRoomFor(const Figura& figure) const;
    /// On the current device.
    void Draw(std::span<const System> systems) const;
    void Draw(std::span<const System> systems, LyricPainter& painter) const;

private:
    void Index(std::size_t index) const;
    void Reindex() const;
    void Repair(std::size_t index, const Figura& figure, const Battuta* dying);
    void ShortenExtension(std::size_t index);
    void Merge(std::size_t first, std::size_t second, char joint);
    std::optional<std::size_t> FindNeighbour(std::size_t index, int direction) const;
    void DrawSyllable(std::size_t index, std::span<const System> systems, LyricPainter& painter) const;

    std::vector<Sillaba> m_syllables;
    mutable std::unordered_multimap<const Figura*, std::size_t> m_byFigure;  ///< by both ends
    mutable std::set<std::pair<const Figura*, int>> m_covered;
    mutable bool m_indexed = true;
};

}  // namespace partora
