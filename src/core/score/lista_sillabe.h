/// The lyrics of a part, or a lyric that stands alone: syllables in the order of their text.
#pragma once

#include "base/files.h"
#include "core/kind.h"
#include "core/score/system.h"
#include "core/view_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace partora {

constexpr int kVerseLines = 4;

class LyricPainter;

/// The stretch of a syllable that one system shows: its text and the hyphens or extender line after it there.
struct SyllablePiece {
    GPoint pos;
    int width = 0;
    int height = 0;
};

/// Where a syllable stands in one view. Each layout of the view rebuilds it, and drawing walks its pieces.
struct SyllableView {
    std::vector<SyllablePiece> pieces;  ///< from the head piece on, one a system
    std::optional<std::size_t> cursor;  ///< the piece that the layout fills or the drawing draws
    bool started = false;               ///< its text stands in the measures laid out
    bool closed = false;                ///< the width of its last piece is set
    bool reachesEnd = false;            ///< its last piece stops at its end figure, not at a bar line
    int baselineY = -1;                 ///< -1 until laid out
};

/// Which figures a verse line already covers: a syllable of the line stands there, or its extension runs over them.
/// Kept by the lyric beside its syllables and rebuilt from them, so that no figure keeps the mark of a syllable gone.
class LyricMarks {
public:
    bool Get(const Figura& figure, int line) const { return m_marked.contains({&figure, line}); }
    void Set(const Figura& figure, int line, bool value);
    void Clear() { m_marked.clear(); }

private:
    std::set<std::pair<const Figura*, int>> m_marked;
};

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
    std::int16_t number = 0;  ///< given by the list when it is added, never twice in one list

    /// Its kind among the objects of a score.
    static constexpr Kind GetKind() { return Kind::Sillaba; }
    /// Those of its text in the text font: ascent, descent and width, from its left edge.
    Extents GetExtents() const;
    bool IsBound() const { return start && end; }
    bool IsExtended() const { return IsBound() && start != end; }
    /// To the figures from `first` to `last`, which cover `further` figures after the first; hyphens and an
    /// elision only where it runs on.
    void Bind(Figura* first, Figura* last, int further, bool hyphen, bool elision);
    /// The same, and marks the figures that it now covers on its line, walking `layer` from `measure` on.
    void Bind(Figura* first, Figura* last, int layer, int further, const Battuta* measure, bool hyphen, bool elision,
              LyricMarks& marks);
    /// Sets the marks of the line on the figures from `first` to `last`, walking `layer` of `measure` and the measures
    /// after it; nothing without a measure. The end of hyphens stays free for the next syllable, which starts there;
    /// where the measures run out before `last`, the first figure alone is marked.
    void MarkRange(const Figura& first, const Figura& last, int layer, const Battuta* measure, int line, bool value,
                   bool hyphenated, LyricMarks& marks) const;
    /// The first of its measure's layers that holds its start figure; 0 for free text.
    int GetLayer() const;
    const Battuta* GetStartMeasure() const;
    const Battuta* GetEndMeasure() const;
    std::int16_t GetNumber() const { return number; }
    /// In one character: ' ' none, '[' a refrain begins, ']' a refrain or verse ends after it, '%' a
    /// further verse begins, '2' both '%' and ']'. A refrain of one syllable answers that it ends.
    char GetRefrainMark() const;
    /// With the hyphens or the extender line that it stands for.
    void SetSeparator(char character, int count);
    std::string GetTokenText() const;
    /// `count` times the character, two blanks between them: what a collapsed extension stood for.
    void AppendSeparators(int count, char character);
    void JoinText(std::string_view first, char joint, std::string_view second);

    // The layout of the current view. It is drawn state, never part of the syllable's value, so a syllable that the
    // score only reads can still be laid out.
    void AddSil() const;
    void ClearSil() const;
    /// Each acts on the cursor piece; without one it reports and changes nothing.
    void SetAbsPosX(int x) const;
    void SetAbsPosY(int y) const;
    GPoint GetAbsPos() const;
    void SetWidth(int width) const;
    void SetHeigth(int height) const;
    const SyllablePiece* GetHeadPiece() const;
    int GetBaselineY() const { return layout->baselineY; }
    bool IsStarted() const { return layout->started; }
    bool IsClosed() const { return layout->closed; }
    bool IsEnded() const { return ended; }

    /// Each answers the width of the text.
    int DrawText(int line, LyricPainter& painter) const;
    int DrawElided(int line, LyricPainter& painter) const;
    void DrawElidedRest(std::string_view rest, int x, int y, LyricPainter& painter) const;
    /// `endOffset` pixels short of where the last piece is closed.
    void DrawExtension(int endOffset, LyricPainter& painter) const;
    /// How far the hyphens of the syllable before stop short of its figure.
    int HalfWidthForNext() const;

    /// How far left of its start figure its text of that width begins: a held syllable starts at its figure, any
    /// other is centred under it.
    int GetTextOffset(int width) const;

    mutable PerView<SyllableView> layout;
    mutable bool ended = false;  ///< the layout reached its end figure

private:
    SyllablePiece* GetCursorPiece(std::string_view method) const;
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
    /// The farthest that a lyric file keeps either of them from 0: what is typed is held to it too, so that the
    /// words come back where they were left.
    static constexpr double kFarthestLine = 1000;

    double GetBaseLine() const { return baseLine; }
    void SetBaseLine(double value) { baseLine = value; }
    double GetLineDist() const { return lineDistance; }
    void SetLineDist(double value) { lineDistance = value; }

    const std::vector<Sillaba>& GetSyllables() const { return m_syllables; }
    bool IsEmpty() const { return m_syllables.empty(); }
    /// A syllable on a figure that its verse already covers is dropped; one that is added gets the next number.
    void Add(Sillaba syllable);
    void DeleteAll();
    /// The figures carry no marks of their own here, so forgetting the syllables is all there is to it.
    void ClearNodes() { DeleteAll(); }
    /// Reported when the list does not hold that very syllable, which is then left alone.
    void DelNodo(const Sillaba& syllable);

    const Sillaba* FindByNumber(int number) const;
    /// From the index on, the first syllable that starts, or ends, on the figure.
    std::optional<std::size_t> FindByStart(const Figura& figure, std::size_t from = 0) const;
    std::optional<std::size_t> FindByEnd(const Figura& figure, std::size_t from = 0) const;
    /// The first layer of the measure's staves that holds the figure, or -1.
    static int FindLayerOf(const Battuta* measure, const Figura& figure);
    /// The last figure but a space before `figure`, walking its layer from `from`, or from the part's start.
    /// Reported when the walk meets neither; what it found is still the answer.
    static Figura* FindFigPrev(const Figura& figure, const Figura* from);
    /// Whether a syllable of the line already covers a figure from `start` to `end` in the layer of the measure
    /// and those after it.
    bool IsRangeTaken(const Figura& start, const Figura& end, const Battuta* measure, int line, int layer) const;

    /// Binds a token text to the notes of the first layer. A failure is told to the user and leaves no syllables.
    bool LinkLyricText(std::string_view text, const Spartito& part);
    std::string GetTokenText() const;
    /// Writes the lyric as a page of its plain words.
    [[nodiscard]] bool ExportHTML(const Path& page) const;

    void MoveEnds(const Figura& from, Figura& to);
    /// Before a figure or measure is deleted: its syllables move to a neighbour, so that no text is lost.
    void CancSilFig(const Figura& figure, const Battuta* dying = nullptr);
    void CancSilBattuta(const Battuta& measure);
    /// The extension of the syllable at `index`, from `start`, loses its end figure `deleted`; `next` starts there.
    void ShortenExtension(std::size_t index, std::optional<std::size_t> next, const Figura& start,
                          const Figura& deleted);
    /// The extension of the syllable at `index` loses its start figure `deleted`, and starts on the next figure past
    /// `dying`.
    void CancProlStart(std::size_t index, const Figura& deleted, const Figura& end, const Battuta* dying);
    /// Two syllables sung on one note become one, joined by the elision.
    void MergeElided(std::size_t first, std::size_t second, bool keepSecond);

    /// The extents of a figure, widened for the syllables that start on it.
    Extents GetRoomFor(const Figura& figure) const;
    /// Lays out the syllables of the measures that the systems show, and draws them; on the current device.
    void Draw(std::span<const System> systems) const;
    void Draw(std::span<const System> systems, LyricPainter& painter) const;

    // The layout of the current view, in the order that `Layout` runs it.
    void Layout(std::span<const System> systems) const;
    void ResetLayout() const;
    void ClearOpenLines() const { m_open.fill(std::nullopt); }
    void PrepareMeasure(const Battuta& measure) const;
    bool HasOpenLine() const;
    void LayoutMeasure(const Battuta& measure) const;
    void BreakSystem(const Battuta& measure) const;
    void FinishLayout(const Battuta& measure) const;
    /// Draws what the last layout placed; the pieces are used up, so each drawing needs a layout of its own.
    void Draw(LyricPainter& painter) const;
    /// The syllable of the same verse line that starts on the last figure of the one at `index`, which its hyphens
    /// or extender line stop short of. Blanks and groups in braces between the two do not count.
    const Sillaba* FindFollower(std::size_t index) const;

    void OpenLine(std::size_t index) const;
    void CloseLine(std::size_t index) const;
    /// The syllable whose extension still runs on verse line `slot` + 1.
    std::optional<std::size_t> GetOpenLine(int slot) const;
    void CloseOpenAt(int x) const;
    void LayoutMeasureStart(const Battuta& measure) const;
    void LayoutFigure(const Figura& figure, int referenceY) const;
    void PrepareFigure(const Figura& figure) const;
    static const Figura* FirstFigureOf(const Battuta& measure, int layer);

private:
    void Index(std::size_t index) const;
    void Reindex() const;
    void Repair(std::size_t index, const Figura& figure, const Battuta* dying);
    void Merge(std::size_t first, std::size_t second, char joint, bool keepSecond);
    std::optional<std::size_t> FindNeighbour(std::size_t index, int direction) const;
    /// In list order, those whose start, or end, is the figure.
    std::vector<std::size_t> GetOn(const Figura& figure, Handle<Figura> Sillaba::*end) const;
    int GetPieceY(const Sillaba& syllable, int referenceY) const;
    void SetBaselineY(const Sillaba& syllable) const;

    std::vector<Sillaba> m_syllables;
    mutable std::unordered_multimap<const Figura*, std::size_t> m_byFigure;  ///< by both ends
    mutable LyricMarks m_covered;
    mutable bool m_indexed = true;
    std::int16_t m_nextNumber = 1;
    mutable std::array<std::optional<std::size_t>, kVerseLines> m_open;  ///< of each verse line, while laid out
    mutable std::set<const Battuta*> m_systemStarts;                     ///< of the measures laid out
};

}  // namespace partora
