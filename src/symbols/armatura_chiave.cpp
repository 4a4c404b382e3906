#include "symbols/armatura_chiave.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/score/battuta.h"
#include "symbols/transposition.h"

namespace partora {
namespace {

constexpr int kPitch = 8;

/// In steps above E.
constexpr int kSharpSteps[] = {8, 5, 9, 6, 3, 7, 4};
constexpr int kFlatSteps[] = {4, 7, 3, 6, 2, 5, 1};

}  // namespace

void ArmaturaChiave::UpdateAlterazioni(Kind clef, int previousKey)
{
    Follow(clef, previousKey);
    UpdateAlterazioni();
}

void ArmaturaChiave::Follow(Kind clef, int previousKey)
{
    // The line of the clef's shape, whatever its size: a small clef is lifted less, but its glyph shows it on the
    // same line as the normal one, so its accidentals stand where they would after the normal clef.
    SetClef(GetClefInfo(clef).family, GetClefInfo(clef).line);
    const bool sameKind = KeyToFifths(m_key) * KeyToFifths(previousKey) >= 0;
    SetPrevious(sameKind ? m_key : previousKey, sameKind);
}

void ArmaturaChiave::SetClef(int family, int line)
{
    m_layout.clefFamily = family;
    m_layout.clefLine = line;
}

void ArmaturaChiave::SetPrevious(int previousKey, bool sameKind)
{
    m_layout.previousKey = previousKey;
    m_layout.sameKind = sameKind;
}

/// The naturals and the new key's signs stand one pitch apart, so that a signature that cancels ends a pitch closer
/// to its last sign than one that does not.
void ArmaturaChiave::UpdateAlterazioni()
{
    Layout& layout = m_layout;
    layout.sharps = layout.flats = layout.naturalsAtSharps = layout.naturalsAtFlats = 0;
    const int fifths = KeyToFifths(m_key);
    (fifths > 0 ? layout.sharps : layout.flats) = std::abs(fifths);
    Extents extents{40, 0, 5, 0};
    if (layout.sameKind) {
        extents.right = kPitch * std::abs(fifths);
    } else {
        const int previous = KeyToFifths(layout.previousKey);
        (previous > 0 ? layout.naturalsAtSharps : layout.naturalsAtFlats) = std::abs(previous);
        extents.right = kPitch * (CountNaturals() + std::abs(fifths)) - kPitch;
    }
    if (fifths == 0 || (!layout.sameKind && KeyToFifths(layout.previousKey) == 0))
        extents.left = 0;
    if (layout.sameKind && fifths == 0)
        extents.right = 0;
    SetBaseExtents(extents);
}

void ArmaturaChiave::PlaceOnStaff(GPoint origin)
{
    SetPos(origin + GPoint{0, (m_layout.clefLine - m_layout.clefFamily) * kStaffStep});
}

/// The clef of its staff's header, or the last clef on its staff that comes before it in the measure, in any
/// layer: its accidentals stand on that clef's lines.
Kind ArmaturaChiave::GetClefInForce() const
{
    Battuta& measure = *GetBattuta();
    const auto onsetOf = [](const Layer& layer, const Figura* until) {
        float onset = 0;
        for (const Figura* figure : layer.GetNested()) {
            if (figure == until)
                break;
            onset += figure->GetDuration();
        }
        return onset;
    };
    const float at = onsetOf(measure.GetLayer(GetLayerIndex()), this) + kTimeTolerance;
    Kind clef = measure.GetIntestazione(GetStaff()).GetChiave().GetKind();
    float latest = -1;
    for (const Layer& layer : measure.GetLayers()) {
        float onset = 0;
        for (const Figura* figure : layer.GetNested()) {
            if (figure == this || onset > at)
                break;
            if (IsClef(figure->GetKind()) && figure->GetStaff() == GetStaff() && onset >= latest) {
                clef = figure->GetKind();
                latest = onset;
            }
            onset += figure->GetDuration();
        }
    }
    return clef;
}

void ArmaturaChiave::PlaceAt(int x)
{
    const Intestazione& header = GetBattuta()->GetIntestazione(GetStaff());
    UpdateAlterazioni(GetClefInForce(), header.GetTipoArmatura());
    PlaceOnStaff({x, header.GetPos().y});
}

void ArmaturaChiave::FillLogEntry(EditCommand& entry) const
{
    Spazio::FillLogEntry(entry);
    entry.ArgV[kArgSpaceCode] = static_cast<std::int16_t>(GetCommand());
}

/// Until a justification spaces it, it asks for a fifth more than its width, and keeps that as its automatic spacing
/// in the current layout.
int ArmaturaChiave::GetSpacing() const
{
    const int justified = Spazio::GetSpacing();
    if (justified != 0)
        return justified;
    const int asked = GetWidth() * 120;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the room asked is remembered as the justification's
    const_cast<ArmaturaChiave&>(*this).Spacings()->automatic = asked;
    return asked;
}

std::vector<ArmaturaChiave::Sign> ArmaturaChiave::GetPlacedSigns() const
{
    std::vector<Sign> signs;
    const int stepOfE = m_layout.clefLine - m_layout.clefFamily;
    const auto placeRun = [&](int count, const int(&steps)[7], Glyph sign, int x) {
        for (int i = 0; i < std::min(count, 7); ++i, x += kPitch) {
            int step = steps[i];
            step += stepOfE + step < -1 ? 7 : stepOfE + step > 9 ? -7 : 0;
            signs.push_back({GetPos() + GPoint{x, step * kStaffStep}, sign});
        }
    };
    placeRun(m_layout.naturalsAtSharps, kSharpSteps, glyph::kNatural, 0);
    placeRun(m_layout.naturalsAtFlats, kFlatSteps, glyph::kNatural, 0);
    placeRun(m_layout.sharps, kSharpSteps, glyph::kSharp, kPitch * CountNaturals());
    placeRun(m_layout.flats, kFlatSteps, glyph::kFlat, kPitch * CountNaturals());
    return signs;
}

void ArmaturaChiave::Draw()
{
    if (!IsVisible())
        return;
    Figura::Draw();  // NOLINT(bugprone-parent-virtual-call): without a space's outline
    for (const auto& [point, glyph] : GetPlacedSigns())
        DrawGlyph(point, glyph);
}

}  // namespace partora
