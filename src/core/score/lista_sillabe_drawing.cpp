// The lyrics under the first staff: each syllable under its figure, with hyphens or an extender line to its end.
// A layout of the shown measures places a piece of each extension on every system it crosses; drawing walks them.
#include "base/text.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "core/score/layer.h"
#include "core/score/lista_sillabe.h"

#include <algorithm>
#include <cmath>

namespace partora {
namespace {

// Multiplied into baseLine and lineDistance. Positions grow upwards, so the product is subtracted:
// with both at 1, verse 1 sits 30 below its reference and verse 2 sits 60 below it.
constexpr double kLineUnit = 30;
/// Between the end of an extension and the note or bar line that stops it.
constexpr int kShortOfTheBar = 2;
/// Keeps a distance from a file within what a pixel position can hold.
constexpr double kFarthest = 1e4;

int MeasureWidth(std::string_view text)
{
    // The extents are taken from the left edge of the text, so their right side alone is the whole
    // width.
    return MeasureText(text, FontSlot::Text).right;
}

// Asks for the current device at each call, so the words land on whichever device is current while
// drawing, not on one fixed at construction.
class DevicePainter : public LyricPainter {
public:
    void DrawWord(GPoint pen, std::string_view word) override { CurDevice().DrawText(pen, word, FontSlot::Text); }
    void DrawTie(GPoint from, GPoint to) override { CurDevice().DrawSlur(Slur(from, to, false)); }
    void DrawLine(GPoint from, GPoint to) override { CurDevice().DrawLine(from, to); }
};

// Spreads hyphens evenly over `room` pixels, one for each full 28 but at least one; no room gives
// none. For 100 pixels: count 3, length 4, share (100 - 12) / 6 = 14, so they start at 14, 46 and
// 78.
void DrawHyphens(LyricPainter& painter, GPoint from, int room)
{
    constexpr int kPitch = 28;
    const int count = room > 0 ? std::max(1, room / kPitch) : 0;
    // A hyphen is 4 pixels long from a room of 16 on, where (16 - 4) / 2 = 6 passes 5. At 15 the
    // division gives 5, and it shrinks to 2.
    const int length = room >= kPitch || (room - 4) / 2 > 5 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        const int share = (room - count * length) / (2 * count);
        const int gap = share < 0 ? 1 : share;
        // Each hyphen has the gap on both sides, hence twice the gap in the step. The 3 lifts it
        // above the base line of the text.
        const GPoint start = from + GPoint{i * (length + 2 * gap) + gap, 3};
        painter.DrawHyphen(start, length);
    }
}

/// Draws the words that the first "+" of `text` joins, from `pen` on; answers the pen after the left word's "+".
GPoint DrawJoined(LyricPainter& painter, GPoint pen, std::string_view text)
{
    const std::size_t plus = text.find('+');
    const std::string_view left = text.substr(0, plus);
    painter.DrawWord(pen, left);
    // The "+" itself is not drawn: the tie takes its place and spans exactly its width. The pen
    // therefore advances as if the sign were there, and the parts add up to the measured width of
    // the whole text.
    const GPoint arc{pen.x + MeasureWidth(left), pen.y};
    const GPoint after = arc + GPoint{MeasureWidth("+"), 0};
    painter.DrawTie(arc, after);
    return after;
}

}  // namespace

// Without a cursor this starts over with one blank piece and drops what was there. With one, the
// new piece goes right after the cursor piece and becomes the cursor, so the setters that follow
// fill the new piece and leave the earlier ones as they are.
void Sillaba::AddSil() const
{
    SyllableView& view = *layout;
    if (view.pieces.empty() || !view.cursor) {
        view.pieces.assign(1, SyllablePiece{});
        view.cursor = 0;
        return;
    }
    view.pieces.insert(view.pieces.begin() + static_cast<std::ptrdiff_t>(*view.cursor + 1), SyllablePiece{});
    view.cursor = *view.cursor + 1;
}

// Leaves started, closed and reachesEnd as they are; ResetLayout sets those itself.
void Sillaba::ClearSil() const
{
    SyllableView& view = *layout;
    view.pieces.clear();
    view.cursor.reset();
    view.baselineY = -1;
}

const SyllablePiece* Sillaba::GetHeadPiece() const
{
    return layout->pieces.empty() ? nullptr : &layout->pieces.front();
}

// The cursor is an index, so it stays valid when AddSil makes the vector reallocate. The pointer
// answered here does not, and must not be kept across AddSil.
SyllablePiece* Sillaba::GetCursorPiece(std::string_view method) const
{
    SyllableView& view = *layout;
    if (view.cursor && *view.cursor < view.pieces.size())
        return &view.pieces[*view.cursor];
    ReportError(ErrorArea::Musical, "EC_LIN_NOTFOUND", "Sillaba", method);
    return nullptr;
}

void Sillaba::SetAbsPosX(int x) const
{
    if (SyllablePiece* piece = GetCursorPiece("SetAbsPosX()"))
        piece->pos.x = x;
}

void Sillaba::SetAbsPosY(int y) const
{
    if (SyllablePiece* piece = GetCursorPiece("SetAbsPosY()"))
        piece->pos.y = y;
}

GPoint Sillaba::GetAbsPos() const
{
    const SyllablePiece* piece = GetCursorPiece("GetAbsPos()");
    // The origin stands in for a missing piece, after the error has been reported.
    return piece ? piece->pos : GPoint{};
}

void Sillaba::SetWidth(int width) const
{
    if (SyllablePiece* piece = GetCursorPiece("SetWidth()"))
        piece->width = width;
}

void Sillaba::SetHeigth(int height) const
{
    if (SyllablePiece* piece = GetCursorPiece("SetHeigth()"))
        piece->height = height;
}

Extents Sillaba::GetExtents() const
{
    return MeasureText(text, FontSlot::Text);
}

int Sillaba::GetTextOffset(int width) const
{
    // An elided syllable is centred even when it is extended. IsExtended also implies a bound
    // start, so the figure is read only when there is one.
    const bool held = IsExtended() && !elided;
    return held ? start->GetBaseExtents().left : width / 2;
}

int Sillaba::HalfWidthForNext() const
{
    // Mirrors GetTextOffset: a centred text 40 wide reaches 20 left of its figure, so the hyphens
    // before it must end 20 early. A held one begins at its figure and needs nothing.
    return IsExtended() && !elided ? 0 : MeasureWidth(text) / 2;
}

// Needs a bound syllable whose baseline is set, since the pen comes from the start figure and the
// layout.
int Sillaba::DrawText(int /*verse: its base line holds it*/, LyricPainter& painter) const
{
    if (text.find('+') != std::string::npos)
        return DrawElided(line, painter);
    const int width = MeasureWidth(text);
    const GPoint pen{start->GetPos().x - GetTextOffset(width), layout->baselineY};
    // A lone "$" prints nothing, yet its width is still answered, so an extension after it begins
    // as if it had been printed.
    if (text != "$")
        painter.DrawWord(pen, text);
    return width;
}

// Needs at least one "+" in the text, which DrawText checks. With "a+b+c" the first join draws "a"
// and its tie, and "b+c" goes on to DrawElidedRest.
int Sillaba::DrawElided(int /*line*/, LyricPainter& painter) const
{
    const int width = MeasureWidth(text);
    const GPoint pen{start->GetPos().x - GetTextOffset(width), layout->baselineY};
    const std::size_t plus = text.find('+');
    const GPoint after = DrawJoined(painter, pen, text);
    const std::string_view rest = std::string_view(text).substr(plus + 1);
    if (rest.find('+') != std::string_view::npos)
        DrawElidedRest(rest, after.x, after.y, painter);
    else
        painter.DrawWord(after, rest);
    return width;
}

void Sillaba::DrawElidedRest(std::string_view rest, int x, int y, LyricPainter& painter) const
{
    // Each turn draws one word with its tie and cuts the text behind that "+", so the loop ends at
    // the last word, which has no tie.
    for (GPoint pen{x, y};;) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string_view::npos)
            return painter.DrawWord(pen, rest);
        pen = DrawJoined(painter, pen, rest);
        rest.remove_prefix(plus + 1);
    }
}

void Sillaba::DrawExtension(int endOffset, LyricPainter& painter) const
{
    SyllableView& view = *layout;
    // The baseline is -1 when the start figure was not laid out, as for an extension that comes
    // from an earlier measure. Then no text is drawn, the shift is 0, and only the line or hyphens
    // appear.
    const int drawn = view.baselineY > 0 ? DrawText(line, painter) : 0;
    // With '@' the text stands alone; the cursor is dropped on this way out too.
    if (separator == '@' || view.pieces.empty()) {
        view.cursor.reset();
        return;
    }
    // The part of the text that lies right of where it is anchored: all of it when it starts at
    // the figure, half when it is centred.
    const int shift = IsExtended() && !elided ? drawn : drawn / 2;
    const int textEnd = start->GetPos().x + shift - start->GetBaseExtents().left;
    for (std::size_t index = 0; index < view.pieces.size(); ++index) {
        const SyllablePiece& piece = view.pieces[index];
        // Only the head piece begins after the text, and only the last one stops before the figure that ends it.
        const bool afterText = index == 0 && view.started && view.closed;
        const int x0 = afterText ? textEnd + 1 : piece.pos.x;
        const bool last = index + 1 == view.pieces.size() && view.reachesEnd;
        // The head piece's width counts from the start figure, so the text's share comes off. For
        // a held syllable at x 200 with a left extent of 6, a text of 40 and a width of 100, x0 is
        // 235 and endX is 235 + 100 - 40 = 295, less endOffset if the piece is also the last.
        const int endX = x0 + piece.width - (afterText ? shift : 0) - (last ? endOffset : 0);
        if (!hyphenated)
            painter.DrawLine({x0, piece.pos.y}, {endX, piece.pos.y});
        else
            DrawHyphens(painter, {x0, piece.pos.y}, endX - x0);
    }
    // From here on the setters report an error until AddSil begins a new set of pieces.
    view.cursor.reset();
}

// Takes the maximum over the figure and each verse on it, so the room never falls below the
// figure's own. A centred, hyphenated text 40 wide asks for 20 to the left and 40 - 20 + 9 = 29 to
// the right.
Extents ListaSillabe::GetRoomFor(const Figura& figure) const
{
    constexpr int kBetweenWords = 3;
    Extents room = figure.GetExtents();
    // GetOn reads the index by figure, so the index must be current first.
    Reindex();
    for (const std::size_t index : GetOn(figure, &Sillaba::start)) {
        const Sillaba& syllable = m_syllables[index];
        if (!syllable.IsBound())
            continue;
        const int width = MeasureWidth(syllable.text);
        const int left = syllable.GetTextOffset(width);
        room.left = std::max(room.left, left);
        room.right = std::max(room.right, width - left + kBetweenWords * (syllable.hyphenated ? 3 : 1));
    }
    return room;
}

void ListaSillabe::Draw(std::span<const System> systems) const
{
    CurDevice().SetColor(kForeColor);
    DevicePainter painter;
    Draw(systems, painter);
}

void ListaSillabe::Draw(std::span<const System> systems, LyricPainter& painter) const
{
    if (IsEmpty())
        return;
    Layout(systems);
    Draw(painter);
}

// Runs in two passes. The first finds an extension that enters from before the shown measures, so
// that the second can place it at the start of the first system. The second then walks the
// measures in order, breaking at each system and finishing at the last bar line.
void ListaSillabe::Layout(std::span<const System> systems) const
{
    std::vector<const Battuta*> shown;
    m_systemStarts.clear();
    for (const System& system : systems) {
        const std::vector<Battuta*> measures = system.GetMeasures();
        if (!measures.empty())
            m_systemStarts.insert(measures.front());
        shown.insert(shown.end(), measures.begin(), measures.end());
    }
    Reindex();
    // Done even when no measure is shown, so that pieces of an earlier layout cannot be drawn
    // again.
    ResetLayout();
    if (shown.empty())
        return;
    // Preparation stops as soon as a line is open, so a slot left filled would end it before its
    // first measure.
    ClearOpenLines();
    for (const Battuta* measure : shown) {
        if (HasOpenLine())
            break;
        PrepareMeasure(*measure);
    }
    for (std::size_t index = 0; index < shown.size(); ++index) {
        LayoutMeasure(*shown[index]);
        // Only between two shown measures; after the last one FinishLayout does the closing.
        if (index + 1 < shown.size() && m_systemStarts.contains(shown[index + 1]))
            BreakSystem(*shown[index]);
    }
    FinishLayout(*shown.back());
}

void ListaSillabe::ResetLayout() const
{
    // Every syllable starts afresh: pieces kept from an earlier layout would pile up at each system break.
    for (const Sillaba& syllable : m_syllables) {
        syllable.ClearSil();
        syllable.ended = false;
        syllable.layout->started = syllable.layout->closed = syllable.layout->reachesEnd = false;
    }
}

bool ListaSillabe::HasOpenLine() const
{
    return std::ranges::any_of(m_open, [](const std::optional<std::size_t>& open) { return open.has_value(); });
}

std::optional<std::size_t> ListaSillabe::GetOpenLine(int slot) const
{
    return slot >= 0 && slot < kVerseLines ? m_open[slot] : std::nullopt;
}

void ListaSillabe::OpenLine(std::size_t index) const
{
    m_open[std::clamp(m_syllables[index].line, 1, kVerseLines) - 1] = index;
}

void ListaSillabe::CloseLine(std::size_t index) const
{
    // Frees the slot whichever syllable holds it, so an ending syllable must be closed before the
    // next one on its line is opened.
    m_syllables[index].ended = true;
    m_open[std::clamp(m_syllables[index].line, 1, kVerseLines) - 1].reset();
}

const Figura* ListaSillabe::FirstFigureOf(const Battuta& measure, int layer)
{
    if (layer < 0 || layer >= kMostLayers)
        return nullptr;
    const Layer* figures = measure.GetLayers().GetAt(layer);
    const std::vector<Figura*> nested = figures ? figures->GetNested() : std::vector<Figura*>();
    return nested.empty() ? nullptr : nested.front();
}

// The index holds syllables under both ends, so entries for the other end are filtered out. A
// multimap gives equal keys in no fixed order; sorting restores list order, and a syllable that
// starts and ends here is answered once.
std::vector<std::size_t> ListaSillabe::GetOn(const Figura& figure, Handle<Figura> Sillaba::*end) const
{
    std::vector<std::size_t> found;
    for (auto [entry, last] = m_byFigure.equal_range(&figure); entry != last; ++entry) {
        if (m_syllables[entry->second].*end == &figure)
            found.push_back(entry->second);
    }
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

/// The base line is taken to the whole pixel before the lines below it are added.
int ListaSillabe::GetPieceY(const Sillaba& syllable, int referenceY) const
{
    // Clamping comes before the conversion to int, which is undefined for a value out of range.
    const double base = std::trunc(std::clamp(baseLine * kLineUnit, -kFarthest, kFarthest));
    const double below = std::clamp(lineDistance * kLineUnit * (syllable.line - 1), -kFarthest, kFarthest);
    return static_cast<int>(std::trunc(referenceY - base - below));
}

// Adds both distances before cutting to a whole pixel, unlike GetPieceY. With baseLine 1.25, verse
// 1 and a reference of 500, this gives 462 and GetPieceY gives 463. The start must be set; the
// callers take their syllables from GetOn by start.
void ListaSillabe::SetBaselineY(const Sillaba& syllable) const
{
    const double drop =
        std::clamp(kLineUnit * baseLine + lineDistance * kLineUnit * (syllable.line - 1), -kFarthest, kFarthest);
    const Battuta* measure = syllable.start->GetBattuta();
    const int header = measure ? measure->GetIntestazione(0).GetPos().y : 0;
    syllable.layout->baselineY = static_cast<int>(std::trunc(header - drop));
}

// Walks the layers of all staves, while LayoutMeasure walks only the first layer. A syllable on
// another layer can get its baseline only here.
void ListaSillabe::PrepareMeasure(const Battuta& measure) const
{
    for (int index = 0; index < std::min(measure.GetNumPentagrammi() * kLayersPerStaff, kMostLayers); ++index) {
        const Layer* layer = measure.GetLayers().GetAt(index);
        if (!layer)
            break;
        for (const Figura* figure : layer->GetNested()) {
            if (HasOpenLine())
                return;
            PrepareFigure(*figure);
        }
    }
}

void ListaSillabe::PrepareFigure(const Figura& figure) const
{
    for (const std::size_t index : GetOn(figure, &Sillaba::start)) {
        SetBaselineY(m_syllables[index]);
        if (!m_syllables[index].GetHeadPiece())
            m_syllables[index].AddSil();
    }
    // An extension that comes from a measure before those shown.
    for (const std::size_t index : GetOn(figure, &Sillaba::end)) {
        const Sillaba& syllable = m_syllables[index];
        // Starts are prepared as they are met, so an extension still without a head piece at its
        // end figure has its start outside what was walked.
        if (syllable.IsExtended() && !syllable.GetHeadPiece()) {
            syllable.AddSil();
            OpenLine(index);
        }
    }
}

void ListaSillabe::LayoutMeasure(const Battuta& measure) const
{
    const int referenceY = measure.GetPos().y;
    LayoutMeasureStart(measure);
    const Layer* layer = measure.GetLayers().GetAt(0);
    for (const Figura* figure : layer ? layer->GetNested() : std::vector<Figura*>())
        LayoutFigure(*figure, referenceY);
}

void ListaSillabe::LayoutMeasureStart(const Battuta& measure) const
{
    if (!m_systemStarts.contains(&measure))
        return;
    const Figura* first = FirstFigureOf(measure, 0);
    // Just left of the first figure, at 118 for a figure at 120, or behind the header when the
    // first layer is empty. The lines still open have a blank piece waiting, from PrepareFigure or
    // BreakSystem.
    const int x =
        first ? first->GetPos().x - kShortOfTheBar : measure.GetPos().x + measure.GetIntestazione(0).GetWidth();
    for (const std::optional<std::size_t>& open : m_open) {
        if (!open)
            continue;
        m_syllables[*open].SetAbsPosX(x);
        m_syllables[*open].SetAbsPosY(GetPieceY(m_syllables[*open], measure.GetIntestazione(0).GetPos().y));
    }
}

// Called at each figure, so a piece grows until its syllable ends or is replaced: from 100,
// figures at 140 and 180 set its width to 40 and then 80. The last call wins.
void ListaSillabe::CloseOpenAt(int x) const
{
    for (const std::optional<std::size_t>& open : m_open) {
        const Sillaba* syllable = open ? &m_syllables[*open] : nullptr;
        if (!syllable || syllable->ended)
            continue;
        const int width = x - syllable->GetAbsPos().x;
        syllable->SetWidth(width);
        syllable->SetHeigth(width / 8);
        syllable->layout->closed = true;
    }
}

void ListaSillabe::LayoutFigure(const Figura& figure, int referenceY) const
{
    // Must come before the ends are closed, because CloseOpenAt no longer reaches a syllable whose
    // slot is freed, and its last piece would stop at the figure before.
    CloseOpenAt(figure.GetPos().x);
    for (const std::size_t index : GetOn(figure, &Sillaba::end)) {
        const Sillaba& syllable = m_syllables[index];
        if (syllable.IsExtended()) {
            CloseLine(index);
            syllable.layout->reachesEnd = true;
        }
        if (!syllable.GetHeadPiece())
            syllable.AddSil();
        syllable.SetAbsPosY(GetPieceY(syllable, referenceY));
    }
    // Starts follow ends because hyphens end on the figure where the next syllable of the line
    // begins. In the other order CloseLine would free the slot just taken.
    for (const std::size_t index : GetOn(figure, &Sillaba::start)) {
        const Sillaba& syllable = m_syllables[index];
        SetBaselineY(syllable);
        OpenLine(index);
        if (!syllable.GetHeadPiece())
            syllable.AddSil();
        syllable.SetAbsPosX(figure.GetPos().x);
        syllable.layout->started = true;
        syllable.SetAbsPosY(GetPieceY(syllable, referenceY));
    }
}

void ListaSillabe::BreakSystem(const Battuta& measure) const
{
    CloseOpenAt(measure.GetBarra().GetPos().x);
    for (const std::optional<std::size_t>& open : m_open) {
        if (!open)
            continue;
        if (m_syllables[*open].ended)
            return ClearOpenLines();
        // The next system's start places it.
        m_syllables[*open].AddSil();
    }
}

void ListaSillabe::FinishLayout(const Battuta& measure) const
{
    CloseOpenAt(measure.GetBarra().GetPos().x - kShortOfTheBar);
    // Copied, not referenced, because CloseLine empties the very slot being read.
    for (const std::optional<std::size_t> open : m_open) {
        if (open)
            CloseLine(*open);
    }
    for (const Sillaba& syllable : m_syllables) {
        // Rewinds to the head piece, since the layout left the cursor on the last one.
        if (syllable.GetHeadPiece())
            syllable.layout->cursor = 0;
    }
}

void ListaSillabe::Draw(LyricPainter& painter) const
{
    for (std::size_t index = 0; index < m_syllables.size(); ++index) {
        const Sillaba& syllable = m_syllables[index];
        if (!syllable.IsBound())
            continue;
        if (syllable.IsExtended() && syllable.GetHeadPiece()) {
            const Sillaba* follower = FindFollower(index);
            // Before a follower 40 wide and centred, the extension stops 20 short. Without a
            // follower the offset is negative, so it runs on to the right edge of the end figure.
            syllable.DrawExtension(follower ? follower->HalfWidthForNext() : -syllable.end->GetBaseExtents().right,
                                   painter);
        } else if (syllable.GetBaselineY() > 0) {
            syllable.DrawText(syllable.line, painter);
        }
    }
}

const Sillaba* ListaSillabe::FindFollower(std::size_t index) const
{
    const Sillaba& syllable = m_syllables.at(index);
    if (!syllable.IsBound())
        return nullptr;
    Reindex();
    for (const std::size_t other : GetOn(*syllable.end, &Sillaba::start)) {
        // A syllable that is not extended starts on its own end figure, so it would otherwise find
        // itself.
        if (other != index && m_syllables[other].line == syllable.line)
            return &m_syllables[other];
    }
    return nullptr;
}

}  // namespace partora
