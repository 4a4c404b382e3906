/*
 * Implements reference texts and counts, scansion bars, the metronome mark and the tempo text that
 * may carry such a mark. A metronome mark is a row of separate drawable pieces, which its SetPos
 * places and its Draw paints where they were last put. The tempo text owns an optional mark and
 * sets it after its words, placing it again for each drawing because the words decide where it
 * goes. Its dialog form packs words and mark into one string, and writer and reader must agree on
 * that layout.
 */
#include "symbols/measure_signs.h"

#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/inspector.h"

#include <initializer_list>
#include <tuple>

namespace partora {
namespace {

using namespace glyph;

/// Between the pieces of a metronome mark.
constexpr int kPieceGap = 4;
/// Between the text of a tempo mark and its metronome mark.
constexpr int kTextGap = 2;

struct ReferenceInfo {
    Kind kind;
    FontSlot font;
    Glyph glyph = {};  ///< what is drawn in the music font; for a text, what gives the reference
};

// Each kind that a Riferimento is built with needs a row here, since GetInfo dereferences the
// search result directly.
constexpr ReferenceInfo kReferences[] = {
    {Kind::Coda, FontSlot::Music, kCoda},   {Kind::Segno, FontSlot::Music, kSegno},
    {Kind::Lettera, FontSlot::Big, kLabel}, {Kind::TSalto, FontSlot::Text, kJumpText},
    {Kind::TMovimento, FontSlot::Text},     {Kind::NumPausa, FontSlot::Big},
    {Kind::NumUguale, FontSlot::Text},      {Kind::TNumerico, FontSlot::None},
    {Kind::Riferimento, FontSlot::None},
};

const ReferenceInfo& GetInfo(Kind kind)
{
    return *std::ranges::find(kReferences, kind, &ReferenceInfo::kind);
}

}  // namespace

Riferimento::Riferimento(Kind kind, std::string_view text) : Text(GetInfo(kind).font, kind)
{
    // These two ignore the text passed in and hold the one character that draws their sign in the
    // music font.
    if (kind == Kind::Coda || kind == Kind::Segno)
        SetText(std::string(1, GetInfo(kind).glyph.code));
    else if (!IsCount() || (AllDigits(text) && ParseInt(text)))
        SetText(text);
}

bool Riferimento::IsCount() const
{
    const Kind kind = GetKind();
    return kind == Kind::NumPausa || kind == Kind::NumUguale || kind == Kind::TNumerico;
}

void Riferimento::SetPos(GPoint point)
{
    if (IsCount()) {
        // When no heights come back, those of an earlier placement stay.
        if (auto heights = TNumerico::PlacedHeights(GetFont(), point))
            m_heights = heights;
    }
    Text::SetPos(point);
}

Extents Riferimento::GetExtents() const
{
    Extents extents = Text::GetExtents();
    // Only the vertical reach is replaced; left and right remain those of the text.
    if (m_heights)
        std::tie(extents.up, extents.down) = *m_heights;
    return extents;
}

GPoint Riferimento::GetPenOffset() const
{
    return GetMetrics(GetInfo(GetKind()).glyph).ref;
}

Extents Scansione::GetExtents() const
{
    const GlyphMetrics& bar = GetMetrics(kScansion);
    // Above, as far as the bars reach from the reference point they are drawn from, so that the box holds them.
    return {bar.ref.y + bar.up, 2 * bar.down, bar.down, m_beats + bar.right * (m_beats - 1)};
}

void Scansione::Draw()
{
    // The zero position stands for a sign that has not been placed, and nothing is drawn for it.
    if (GetPos() == GPoint{})
        return;
    const GlyphMetrics& bar = GetMetrics(kScansion);
    CurDevice().SetColor(GetShownColor());
    for (int beat = 0; beat < m_beats; ++beat)
        CurDevice().DrawRect(
            GRect::FromExtents(GetShownPos() + bar.ref + GPoint{beat * bar.right, 0}, {bar.up, bar.up, 0, bar.left}),
            true);
}

Metronomo::Metronomo() : DrawObject(Kind::Metronomo)
{
    m_opening.SetText("(");
    m_closing.SetText(")");
    m_equals.SetText("=");
}

Metronomo::Metronomo(Kind beat, bool dotted, int perMinute) : Metronomo()
{
    SetNota(beat, dotted);
    SetNumero(perMinute);
}

// The note is held by a unique pointer and is therefore built anew from its beat and dot. The
// pieces' positions are not carried over, so a copy has to be placed with SetPos before it is
// drawn.
Metronomo::Metronomo(const Metronomo& other) : DrawObject(other)
{
    m_opening.SetText("(");
    m_closing.SetText(")");
    m_equals.SetText("=");
    SetNota(other.GetBeat(), other.IsDotted());
    SetNumero(other.GetNumero());
}

Metronomo& Metronomo::operator=(const Metronomo& other)
{
    if (this != &other) {
        DrawObject::operator=(other);
        SetNota(other.GetBeat(), other.IsDotted());
        // A refused number would leave this mark's old one standing, so the number is replaced by
        // an empty one to match the source.
        if (!SetNumero(other.GetNumero()))
            m_number = TNumerico(FontSlot::Text);
    }
    return *this;
}

Metronomo::~Metronomo() = default;

bool Metronomo::SetNota(Kind beat, bool dotted)
{
    // The old note goes first, so a beat outside the range leaves the mark without a note rather
    // than with the previous one.
    m_note.reset();
    if (!IsBetween(beat, Kind::NBreve, Kind::NFusa))
        return false;
    m_note = std::make_unique<Nota>(beat);
    m_note->SetSmall(true);
    m_note->SetFlag(true);
    m_note->SetStem(Side::Above);
    m_note->SetDots(dotted ? 1 : 0);
    m_note->PlaceAt(0);
    m_note->Layout(LayoutPass::OutsideSlurs);
    return true;
}

bool Metronomo::SetNumero(int perMinute)
{
    return m_number.SetNumber(perMinute);
}

Kind Metronomo::GetBeat() const
{
    return m_note ? m_note->GetValue() : Kind::None;
}

bool Metronomo::IsDotted() const
{
    return m_note && m_note->GetDots() > 0;
}

float Metronomo::GetBeatDuration() const
{
    if (!m_note)
        return 0;
    float duration = GetNoteDuration(m_note->GetValue());
    float added = duration;
    // The added part is halved before each addition, so a base of 0.25 with one dot gives 0.25 +
    // 0.125 = 0.375.
    for (int dot = 0; dot < m_note->GetDots(); ++dot)
        duration += added /= 2;
    return duration;
}

// Needs a note and a number other than 0, as both end up as divisors. A beat of 0.25 at 60 a
// minute gives 60 / 0.25 * 1000 / 60 = 4000 milliseconds.
float Metronomo::GetWholeMillis() const
{
    const float perWhole = 60 / GetBeatDuration() * 1000;
    return perWhole / static_cast<float>(GetNumero());
}

void Metronomo::SetPos(GPoint point)
{
    DrawObject::SetPos(point);
    // The pieces stand where the mark is shown, its own displacement included.
    const GPoint start = point + GetCurOffset();
    int x = 0;
    // Puts a piece at the running x and moves x past it. Widths of 5, 10, 8 and 12 place the
    // pieces at 0, 9, 23, 35 and 47; without a note the equals sign moves up to 9.
    const auto put = [&](DrawObject& piece, int width, int gap) {
        piece.SetPos(start + GPoint{x, 0});
        x += width + gap;
    };
    put(m_opening, m_opening.GetVU2Rgt(), kPieceGap);
    if (m_note) {
        put(*m_note, m_note->GetVU2Rgt(), kPieceGap);
        // The note is laid out again now that it has moved.
        m_note->Layout(LayoutPass::OutsideSlurs);
    }
    put(m_equals, m_equals.GetVU2Rgt(), kPieceGap);
    put(m_number, m_number.GetVU2Rgt(), 0);
    put(m_closing, 0, 0);
}

Extents Metronomo::GetExtents() const
{
    const Extents number = m_number.GetExtents();
    const Extents note = m_note ? m_note->GetExtents() : Extents{};
    const int width = m_opening.GetVU2Rgt() + (m_note ? m_note->GetWidth() : 0) + m_equals.GetVU2Rgt() + number.right +
                      m_closing.GetVU2Rgt() + 4 * kPieceGap;
    // Only the number and the note decide the height; brackets and equals sign count for the width
    // alone.
    return {std::max(number.up, note.up), std::max(number.down, note.down) + 1, 0, width};
}

void Metronomo::Draw()
{
    const Color color = GetShownColor();
    for (DrawObject* piece :
         std::initializer_list<DrawObject*>{&m_opening, m_note.get(), &m_equals, &m_number, &m_closing}) {
        // The note's entry is null while the mark has no valid beat.
        if (piece) {
            piece->SetColor(color);
            piece->Draw();
        }
    }
}

// An invalid mark is dropped here, leaving the words alone.
Movimento::Movimento(std::string text, std::optional<Metronomo> metronome)
    : DrawObject(Kind::Movimento), m_text(std::move(text)),
      m_metronome(metronome && metronome->IsValid() ? std::move(metronome) : std::nullopt)
{
}

bool Movimento::SetMovimento(std::string text, Kind beat, bool dotted, int perMinute)
{
    // The words change last, so a refused number or beat leaves them as they were. Without a mark
    // the beat and number are ignored and the call succeeds.
    if (m_metronome && (!m_metronome->SetNumero(perMinute) || !m_metronome->SetNota(beat, dotted)))
        return false;
    m_text = std::move(text);
    return true;
}

std::string Movimento::ToDialogText() const
{
    if (!m_metronome || !m_metronome->IsValid())
        return m_text + "*";
    // After the star come one digit for the beat, counted from NBreve, then 0 or 1 for the dot,
    // then the number, with no separators: "Allegro*30120" is beat 3, undotted, at 120.
    // SetDialogText reads them back by position.
    return Format("%s*%d%d%d", m_text, ToInt(m_metronome->GetBeat()) - ToInt(Kind::NBreve), m_metronome->IsDotted(),
                  m_metronome->GetNumero());
}

void Movimento::SetDialogText(std::string_view text)
{
    // The last star divides the string, so words may contain stars themselves. With no star the
    // whole string is words.
    const std::size_t star = text.rfind('*');
    const std::string_view tail = star == text.npos ? "" : text.substr(star + 1);
    m_text = text.substr(0, star);
    // Too short a tail changes the words only; a mark that is already there stays.
    if (tail.size() < 3)
        return;
    const Kind beat =
        tail[0] >= '0' && tail[0] <= '8' ? static_cast<Kind>(ToInt(Kind::NBreve) + tail[0] - '0') : Kind::NSemiminima;
    // The new mark is tried out first and replaces the old one only if it is valid.
    if (Metronomo metronome(beat, tail[1] == '1', LeadingInt(tail.substr(2))); metronome.IsValid())
        m_metronome = std::move(metronome);
}

GPoint Movimento::GetMarkPen() const
{
    return GetShownPos() + GPoint{MeasureText(m_text, FontSlot::Text).right + kTextGap, 0};
}

std::optional<Metronomo> Movimento::GetPlacedMark() const
{
    // Working on a copy lets this const method colour and place the mark without touching the
    // member.
    std::optional<Metronomo> mark = m_metronome;
    if (mark) {
        mark->SetColor(GetShownColor());
        mark->SetPos(GetMarkPen());
    }
    return mark;
}

void Movimento::SetPos(GPoint point)
{
    // The base class goes first, because GetMarkPen works from the position set here.
    DrawObject::SetPos(point);
    if (m_metronome)
        m_metronome->SetPos(GetMarkPen());
}

Extents Movimento::GetExtents() const
{
    Extents extents = MeasureText(m_text, FontSlot::Text);
    extents.right += kTextGap;
    if (m_metronome) {
        const Extents mark = m_metronome->GetExtents();
        // The mark is added to the right of the words: 40 of text, the gap of 2 and a mark of 60
        // give 102.
        extents = {std::max(extents.up, mark.up), std::max(extents.down, mark.down), 0, extents.right + mark.right};
    }
    return extents;
}

void Movimento::Draw()
{
    // Its words are a text, and a text that has no place yet shows nothing; nor does the mark that follows them.
    if (GetPos() == GPoint{})
        return;
    CurDevice().SetColor(GetShownColor());
    if (GetShownPos() != GPoint{})
        CurDevice().DrawText(GetShownPos(), m_text, FontSlot::Text);
    if (m_metronome) {
        m_metronome->SetColor(GetShownColor());
        // Placed again here because SetDialogText can change the words or bring in a mark that no
        // SetPos has reached.
        m_metronome->SetPos(GetMarkPen());
        m_metronome->Draw();
    }
}

bool Movimento::Inspect()
{
    return Use<Inspector>().RunMetronomeDlg(*this);
}

}  // namespace partora
