#include "symbols/measure_signs.h"

#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/inspector.h"

namespace partora {
namespace {

using namespace glyph;

/// Between the pieces of a metronome mark.
constexpr int kPieceGap = 4;

struct ReferenceInfo {
    Kind kind;
    FontSlot font;
    Glyph glyph = {};  ///< what is drawn in the music font; for a text, what gives the reference
};

constexpr ReferenceInfo kReferences[] = {
    {Kind::Coda, FontSlot::Music, kCoda},   {Kind::Segno, FontSlot::Music, kSegno},
    {Kind::Lettera, FontSlot::Big, kLabel}, {Kind::TSalto, FontSlot::Text, kJumpText},
    {Kind::TMovimento, FontSlot::Text},     {Kind::NumPausa, FontSlot::Big},
    {Kind::NumUguale, FontSlot::Text},      {Kind::TNumerico, FontSlot::Music},
};

const ReferenceInfo& GetInfo(Kind kind)
{
    return *std::ranges::find(kReferences, kind, &ReferenceInfo::kind);
}

}  // namespace

Riferimento::Riferimento(Kind kind, std::string_view text) : Text(GetInfo(kind).font, kind)
{
    const bool isCount = kind == Kind::NumPausa || kind == Kind::NumUguale || kind == Kind::TNumerico;
    if (kind == Kind::Coda || kind == Kind::Segno)
        SetText(std::string(1, GetInfo(kind).glyph.code));
    else if (!isCount || (AllDigits(text) && ParseInt(text)))
        SetText(text);
}

GPoint Riferimento::GetPenOffset() const
{
    return GetMetrics(GetInfo(GetKind()).glyph).ref;
}

Extents Scansione::GetExtents() const
{
    const GlyphMetrics& bar = GetMetrics(kScansion);
    return {bar.ref.y + bar.up, 2 * bar.down, bar.down, m_beats + bar.right * (m_beats - 1)};
}

void Scansione::Draw()
{
    if (GetPos() == GPoint{})
        return;
    const GlyphMetrics& bar = GetMetrics(kScansion);
    CurDevice().SetColor(GetShownColor());
    for (int beat = 0; beat < m_beats; ++beat)
        CurDevice().DrawRect(
            GRect::FromExtents(GetShownPos() + bar.ref + GPoint{beat * bar.right, 0}, {bar.up, bar.up, 0, bar.left}),
            true);
}

Movimento::Movimento(std::string text, std::optional<Metronomo> metronome) : DrawObject(Kind::Movimento)
{
    SetMovimento(std::move(text), metronome);
}

void Movimento::SetMovimento(std::string text, std::optional<Metronomo> metronome)
{
    m_text = std::move(text);
    m_metronome = metronome && metronome->IsValid() ? metronome : std::nullopt;
}

std::string Movimento::ToDialogText() const
{
    if (!m_metronome)
        return m_text + "*";
    return Format("%s*%d%d%d", m_text, ToInt(m_metronome->beat) - ToInt(Kind::NBreve), m_metronome->dotted,
                  m_metronome->perMinute);
}

void Movimento::SetDialogText(std::string_view text)
{
    const std::size_t star = text.rfind('*');
    const std::string_view tail = star == text.npos ? "" : text.substr(star + 1);
    m_text = text.substr(0, star);
    if (tail.size() < 3)
        return;
    const Kind beat =
        tail[0] >= '0' && tail[0] <= '8' ? static_cast<Kind>(ToInt(Kind::NBreve) + tail[0] - '0') : Kind::NSemiminima;
    if (const Metronomo metronome{beat, tail[1] == '1', LeadingInt(tail.substr(2))}; metronome.IsValid())
        m_metronome = metronome;
}

std::string Movimento::GetLead() const
{
    return m_metronome ? m_text + (m_text.empty() ? "(" : " (") : m_text;
}

std::string Movimento::GetNumber() const
{
    return m_metronome ? std::to_string(m_metronome->perMinute) : "";
}

Extents Movimento::GetExtents() const
{
    Extents extents = MeasureText(GetLead(), FontSlot::Text);
    if (const std::unique_ptr<Nota> beat = MakeBeat()) {
        const TailPens pens = GetTailPens(*beat);
        extents.right = pens.close.x + MeasureText(")", FontSlot::Text).right - GetShownPos().x;
        // The stem and flag of the small note reach beyond the words.
        const Extents note = beat->GetExtents();
        const int rise = beat->GetPos().y - GetShownPos().y;
        extents.up = std::max(extents.up, note.up + rise);
        extents.down = std::max(extents.down, note.down - rise) + 1;
    }
    return extents;
}

std::unique_ptr<Nota> Movimento::MakeBeat() const
{
    if (!m_metronome)
        return nullptr;
    const GPoint afterLead = GetShownPos() + GPoint{MeasureText(GetLead(), FontSlot::Text).right, 0};
    auto beat = std::make_unique<Nota>(m_metronome->beat);
    beat->SetColor(GetShownColor());
    beat->SetSmall(true);
    beat->SetStem(Side::Above);
    beat->SetDots(m_metronome->dotted);
    beat->PlaceAt(0);
    beat->SetPos(afterLead + GPoint{kPieceGap, 1});
    beat->Layout(LayoutPass::OutsideSlurs);
    return beat;
}

Movimento::TailPens Movimento::GetTailPens(const Nota& beat) const
{
    TailPens pens;
    pens.equals = {beat.GetPos().x + beat.GetExtents().right + kPieceGap, GetShownPos().y};
    pens.number = pens.equals + GPoint{MeasureText("=", FontSlot::Text).right + kPieceGap, 0};
    pens.close = pens.number + GPoint{MeasureText(GetNumber(), FontSlot::Text).right, 0};
    return pens;
}

void Movimento::Draw()
{
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawText(GetShownPos(), GetLead(), FontSlot::Text);
    if (const std::unique_ptr<Nota> beat = MakeBeat()) {
        beat->Draw();
        const TailPens pens = GetTailPens(*beat);
        CurDevice().DrawText(pens.equals, "=", FontSlot::Text);
        CurDevice().DrawText(pens.number, GetNumber(), FontSlot::Text);
        CurDevice().DrawText(pens.close, ")", FontSlot::Text);
    }
}

bool Movimento::Inspect()
{
    return Use<Inspector>().RunMetronomeDlg(*this);
}

}  // namespace partora
