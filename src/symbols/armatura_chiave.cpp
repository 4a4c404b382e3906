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
    const int fifths = KeyToFifths(m_key);
    m_cancelled = fifths * KeyToFifths(previousKey) < 0 ? KeyToFifths(previousKey) : 0;
    m_stepOfE = GetClefInfo(clef).line - GetClefInfo(clef).family;
    const int count = std::abs(fifths) + CountNaturals();
    SetBaseExtents({40, 0, count ? 5 : 0, kPitch * (m_cancelled ? count - 1 : count)});
}

void ArmaturaChiave::PlaceOnStaff(GPoint origin)
{
    SetPos(origin + GPoint{0, m_stepOfE * kStaffStep});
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

int ArmaturaChiave::GetSpacing() const
{
    const int justified = Spazio::GetSpacing();
    return justified != 0 ? justified : GetWidth() * 120;
}

std::vector<ArmaturaChiave::Sign> ArmaturaChiave::GetPlacedSigns() const
{
    std::vector<Sign> signs;
    int x = 0;
    const auto placeRun = [&](int fifths, Glyph sign) {
        for (int i = 0; i < std::abs(fifths); ++i, x += kPitch) {
            int step = (fifths > 0 ? kSharpSteps : kFlatSteps)[i];
            step += m_stepOfE + step < -1 ? 7 : m_stepOfE + step > 9 ? -7 : 0;
            signs.push_back({GetPos() + GPoint{x, step * kStaffStep}, sign});
        }
    };
    placeRun(m_cancelled, glyph::kNatural);
    placeRun(KeyToFifths(m_key), KeyToFifths(m_key) > 0 ? glyph::kSharp : glyph::kFlat);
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
