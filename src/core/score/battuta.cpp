/*
 * Keeps one measure: a header for each staff, the layers of figures, the signs in their slots and
 * the state of its justification. The headers give clef, key and meter at the start, and
 * BuildEndHeader adds the clef and key changes found among the figures. MusicChanged voids the
 * justification and, with automatic beaming on, runs UpdateLayers, which compares the durations in
 * each layer with the meter and then either beams the layer or dissolves its groups. Several
 * methods rely on the constructor, which leaves at least one header and two layers.
 */
#include "core/score/battuta.h"

#include "core/score/justification.h"
#include "core/score/spartito.h"
#include "symbols/editing_options.h"
#include "symbols/formatting_rules.h"
#include "symbols/inspector.h"
#include "symbols/pausa.h"

#include <cmath>
#include <optional>

namespace partora {

Battuta::Battuta(int staves) : DrawObject(Kind::Battuta)
{
    // The first header has to stand before SetNumPentagrammi runs, for that takes the count so far
    // as the index of the next clef and asks for the meter that a new header gets.
    m_headers.InsertEnd(std::make_unique<Intestazione>());
    SetNumPentagrammi(staves);
    // Creates the first and the second layer; SecondLayerUsed and GetNested take them for granted.
    GetLayer(1);
}

void Battuta::SetNumPentagrammi(int count)
{
    constexpr Kind kClefs[] = {Kind::CViolino, Kind::CBasso, Kind::CMezzoSoprano};
    // As a part does, a measure takes a count that it cannot have as one staff.
    count = count >= 1 && count <= kMostStaves ? count : 1;
    // Headers leave from the last staff on and come back in reverse order. Going from three staves
    // to one sets aside the third and then the second, so that growing to two brings back the
    // second staff's own header.
    while (GetNumPentagrammi() > count)
        m_setAside.push_back(m_headers.RemoveLast());
    while (GetNumPentagrammi() < count) {
        if (!m_setAside.empty()) {
            m_headers.InsertEnd(std::move(m_setAside.back()));
            m_setAside.pop_back();
            continue;
        }
        auto header = std::make_unique<Intestazione>();
        // The count before the insertion picks the clef: the second staff gets the bass clef, the
        // third the mezzo-soprano one. kMostStaves must not outgrow this table.
        header->Copy({kClefs[GetNumPentagrammi()], 0, GetMeter()});
        m_headers.InsertEnd(std::move(header));
    }
}

Battuta::~Battuta() = default;

SelectionPath Battuta::GetPath() const
{
    return {static_cast<std::int16_t>(m_part ? m_part->GetNumero() : 0), PathContainer::Measures, m_key};
}

// A staff number outside the list gives the last header. The reference is valid because
// SetNumPentagrammi keeps at least one header.
Intestazione& Battuta::GetIntestazione(int staff) const
{
    Intestazione* header = m_headers.GetAt(staff);
    return header ? *header : *m_headers.GetLast();
}

const Pentagramma& Battuta::GetStaff(int staff) const
{
    // One default staff shared by the measures without a part, static so that a reference to it
    // can be returned.
    static const Pentagramma five;
    return m_part ? m_part->GetStaff(staff) : five;
}

std::vector<StaffContext> Battuta::BuildEndHeaders() const
{
    std::vector<StaffContext> headers;
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff)
        headers.push_back(BuildEndHeader(staff));
    return headers;
}

// Starts from the header's context and lets each clef or key signature on that staff overwrite the
// one before it, members of figures included. The layers are walked in order, so a change in the
// second layer wins over one in the first, wherever the two stand in the measure. The meter stays
// that of the header.
StaffContext Battuta::BuildEndHeader(int staff) const
{
    StaffContext context = GetIntestazione(staff).GetContext();
    for (const Layer& layer : m_layers) {
        for (Figura& top : layer.GetFigures()) {
            top.ForSelfAndMembers([&](const Figura& figure) {
                if (figure.GetStaff() == staff && IsClef(figure.GetKind()))
                    context.clef = figure.GetKind();
                if (figure.GetStaff() == staff && figure.GetKind() == Kind::ArmaturaChiave)
                    context.key = static_cast<const ArmaturaChiave&>(figure).GetTipo();
            });
        }
    }
    return context;
}

// Judges by the first staff alone. The meters are compared through HasValuesOf, the clefs and keys
// by equality.
bool Battuta::SameHeader(const Battuta& other) const
{
    const StaffContext mine = GetIntestazione(0).GetContext();
    const StaffContext theirs = other.GetIntestazione(0).GetContext();
    return mine.clef == theirs.clef && mine.key == theirs.key && mine.meter.HasValuesOf(theirs.meter);
}

std::string Battuta::GetSignText(MeasureSlot slot) const
{
    const auto* sign = static_cast<const Text*>(GetSign(slot));
    return sign ? sign->GetText() : "";
}

// A sign that this measure already has stays. The others are copied, so the other measure keeps
// its own. The casts need the right type in each slot: a Riferimento in those passed here, apart
// from the tempo mark.
void Battuta::TakeMissingSigns(const Battuta& other, std::initializer_list<MeasureSlot> slots)
{
    for (const MeasureSlot slot : slots) {
        if (GetSign(slot) || !other.GetSign(slot))
            continue;
        if (slot == MeasureSlot::TempoMark)
            SetSign(slot, std::make_unique<Movimento>(*other.GetMovimento()));
        else
            SetSign(slot, std::make_unique<Riferimento>(*static_cast<Riferimento*>(other.GetSign(slot))));
    }
}

Layer& Battuta::GetLayer(int index)
{
    if (index < 0 || index >= kMostLayers)
        index = 0;
    // Missing layers are created in order, so that a layer's place in the list equals its index;
    // UpdateLayers counts on that when it looks up the differences. References to earlier layers
    // stay valid, since the list holds its elements by pointer.
    while (m_layers.GetCount() <= index)
        m_layers.InsertEnd(std::make_unique<Layer>(*this, m_layers.GetCount()));
    return *m_layers.GetAt(index);
}

int Battuta::AddFigura(std::unique_ptr<Figura> figure, int layer)
{
    Layer& into = GetLayer(layer);
    into.AddFigura(std::move(figure));
    return into.GetFigures().GetCount();
}

void Battuta::SetTempo(std::string_view text)
{
    for (Intestazione& header : m_headers)
        header.SetTempoText(text);
    // A staff that comes back has the meter of those that stayed.
    for (const std::unique_ptr<Intestazione>& header : m_setAside)
        header->SetTempoText(text);
}

Tempo& Battuta::GetTempo(Tempo& into) const
{
    GetIntestazione(0).CopyTempo(into);
    return into;
}

void Battuta::CopyIntestazioni(std::span<const Intestazione* const> headers)
{
    // Stops at the shorter of the two lists; a null entry leaves that staff's header as it is.
    for (int staff = 0; staff < GetNumPentagrammi() && staff < std::ssize(headers); ++staff) {
        if (headers[staff])
            CopyIntestazione(staff, *headers[staff]);
    }
}

bool Battuta::LocateFigura(SelectionPath& path, const Figura& figure) const
{
    // Written even when the figure is not found and the answer is false.
    path.measure = m_key;
    for (const Layer& layer : m_layers) {
        if (layer.LocateFigura(path, figure)) {
            path.layer = static_cast<std::int16_t>(layer.GetIndex() + 1);
            return true;
        }
    }
    return false;
}

Figura* Battuta::FindByPosition(SelectionPath& path) const
{
    if (path.measure != m_key)
        return nullptr;
    path.level = kLayerTopLevel;
    if (path.layer < 1 || path.layer > kMostLayers)
        return nullptr;
    // Paths count layers from 1, the look-up from 0. The second figure number counts unless it is
    // 0: layer 2 with the numbers 3 and 0 looks up figure 3 in the layer of index 1, with 3 and 5
    // it looks up figure 5.
    return FindFiguraNested(path.layer - 1, path.figure[1] != 0 ? path.figure[1] : path.figure[0]);
}

int Battuta::CountLayers() const
{
    // Counts the layers that hold something, not those that have been created.
    return static_cast<int>(std::ranges::count(m_layers, false, &Layer::IsEmpty));
}

// Answers a number of figures, not of layers: the length of the longest GetNested list. Justify
// takes 0 as a measure with nothing to place.
int Battuta::GetMaxLayerCount() const
{
    int most = 0;
    for (const Layer& layer : m_layers)
        most = std::max(most, static_cast<int>(layer.GetNested().size()));
    return most;
}

Figura* Battuta::GetFiguraNum(int layer, int number) const
{
    // An index out of range means the first layer, as in GetLayer; the nested and the full look-up
    // pass theirs on unchanged.
    const Layer* found = FindLayer(layer < 0 || layer >= kMostLayers ? 0 : layer);
    return found ? found->FindFiguraNum(number) : nullptr;
}

Figura* Battuta::FindFiguraNested(int layer, int number) const
{
    const Layer* found = FindLayer(layer);
    return found ? found->FindFiguraNested(number) : nullptr;
}

Figura* Battuta::FindFiguraAll(int layer, int number) const
{
    const Layer* found = FindLayer(layer);
    return found ? found->FindFiguraAll(number) : nullptr;
}

int Battuta::IndexInLayer(int layer, const Figura& figure) const
{
    const Layer* found = FindLayer(std::max(layer, 0));
    return found ? found->GetFigures().IndexOf(&figure) : -1;
}

int Battuta::LayerOf(const Figura& figure) const
{
    for (const Layer& layer : m_layers) {
        for (const Figura* played : layer.GetNested()) {
            const Figura* group = played->GetContainer();
            // The figure may be listed itself, contain a listed one, or be held by one. A
            // container is thus found through its members, and a member through a container that
            // is listed whole.
            if (played == &figure || group == &figure || figure.GetContainer() == played)
                return layer.GetIndex();
        }
    }
    return -1;
}

float Battuta::GetWholeMillis() const
{
    constexpr float kWithoutTempoMark = 6000;
    const Movimento* mark = GetMovimento();
    return mark ? mark->GetWholeMillis() : kWithoutTempoMark;
}

namespace {

/// None for a layout or a view kind that there is not, as a file or a dialog may give.
std::optional<ViewScope> ScopeOfLayout(int layout, ViewKind kind)
{
    if (kind != ViewKind::Computer && kind != ViewKind::Print)
        return std::nullopt;
    switch (layout) {
    case 0: return ViewScope::FullScore;
    case 1: return ViewScope::Part;
    default: return std::nullopt;
    }
}

}  // namespace

// An unknown layout or view kind counts as not justified, and SetJustified ignores it.
bool Battuta::IsJustified(int layout, ViewKind kind) const
{
    const std::optional<ViewScope> scope = ScopeOfLayout(layout, kind);
    return scope && JustificationOf(*scope, kind).done;
}

void Battuta::SetJustified(int layout, ViewKind kind, bool value)
{
    if (const std::optional<ViewScope> scope = ScopeOfLayout(layout, kind))
        JustificationOf(*scope, kind).done = value;
}

bool Battuta::SecondLayerUsed() const
{
    // A layer of spaces alone counts as unused, and so does an empty one, for which all_of is
    // true.
    return !std::ranges::all_of(m_layers.GetAt(1)->GetFigures(), &Figura::IsSpace);
}

bool Battuta::SelectRange(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const
{
    const Layer* voice = FindLayer(layer);
    const Figura* from = nullptr;
    const Figura* to = nullptr;
    for (int index = 0; voice && index < voice->GetFigures().GetCount(); ++index) {
        const Figura* figure = voice->GetFigures().GetAt(index);
        const bool inside = figure->IsInRect(band);
        // Only the first unbroken run of figures inside the band is taken; those after a gap are
        // left out.
        if (!inside && from)
            break;
        if (inside) {
            from = from ? from : figure;
            to = figure;
        }
    }
    if (!from)
        return false;
    // Filled only while it names no measure: a caller that goes through several measures with the
    // same two paths keeps the start from the first hit, while the end moves on with each further
    // one. Without a hit neither path changes.
    if (first.measure == MeasureKey::None)
        first = from->GetPath();
    last = to->GetPath();
    return true;
}

std::vector<Figura*> Battuta::GetNested() const
{
    std::vector<Figura*> figures = m_layers.GetFirst()->GetNested();
    for (const Layer& layer : m_layers) {
        if (layer.GetIndex() > 0 && !layer.IsEmpty())
            std::ranges::copy(layer.GetNested(), std::back_inserter(figures));
    }
    return figures;
}

void Battuta::ApplyTimeSignature()
{
    std::ranges::for_each(m_layers, &Layer::SpreadTuplets);
}

// For each layer, by how much it exceeds the meter, counted in the meter's denominator. In 3/4,
// four quarters give (1 - 0.75) * 4 = 1 and two quarters give -1.
std::vector<float> Battuta::GetTimeDifferences()
{
    ApplyTimeSignature();
    std::vector<float> differences;
    for (Layer& layer : m_layers) {
        // An empty first layer is short of time only when the whole measure is empty; any other
        // empty layer owes nothing.
        const bool counts = !layer.IsEmpty() || (layer.GetIndex() == 0 && CountLayers() == 0);
        const float excess = layer.SumDurations() - GetDuration();
        // Deviations below the tolerance become exactly 0, which lets CheckTime and UpdateLayers
        // compare with 0 directly.
        differences.push_back(
            counts && std::abs(excess) >= kTimeTolerance ? excess * static_cast<float>(GetMeter().denominator) : 0);
    }
    return differences;
}

bool Battuta::CheckTime()
{
    return CheckTime(nullptr, nullptr);
}

bool Battuta::CheckTime(std::array<std::uint8_t, kMostLayers>* flags, std::array<float, kMostLayers>* differences)
{
    const std::vector<float> found = GetTimeDifferences();
    // The arrays have an entry for each possible layer. One that was not created counts as right,
    // with flag 1 and difference 0.
    for (std::size_t layer = 0; layer < static_cast<std::size_t>(kMostLayers); ++layer) {
        const float difference = layer < found.size() ? found[layer] : 0;
        if (flags)
            (*flags)[layer] = difference == 0 ? 1 : 0;
        if (differences)
            (*differences)[layer] = difference;
    }
    // An empty first layer fails the check even when a filled second layer has made its difference
    // 0; the flags alone do not show that.
    return !GetLayer(0).IsEmpty() && std::ranges::count(found, 0.0F) == std::ssize(found);
}

void Battuta::UpdateLayers()
{
    const std::vector<float> differences = GetTimeDifferences();
    for (Layer& layer : m_layers) {
        // Beaming follows the meter, so only a layer whose time is right is beamed; one that is
        // too long or too short loses its groups.
        if (differences[layer.GetIndex()] != 0)
            layer.DissolveGroups();
        else if (!layer.IsEmpty())
            layer.AutoBeam();
    }
    InvalidateJustification();
}

void Battuta::CompleteLayers()
{
    // In 128ths of a whole note, from the longest. A whole rest would stand for the whole measure.
    constexpr std::pair<Kind, int> kRests[] = {{Kind::PMinima, 64},   {Kind::PSemiminima, 32}, {Kind::PCroma, 16},
                                               {Kind::PSemicroma, 8}, {Kind::PBiscroma, 4},    {Kind::PSemibiscroma, 2},
                                               {Kind::PFusa, 1}};
    ApplyTimeSignature();
    for (int index = 0; index < m_layers.GetCount(); ++index) {
        Layer& layer = *m_layers.GetAt(index);
        // The first layer has to fill the measure; the others only when they are there.
        if (layer.IsEmpty()) {
            if (index == 0)
                AddFigura(std::make_unique<Pausa>(Kind::PSemibreve), 0);
            continue;
        }
        // Rounding keeps small float errors from costing a 128th. In 4/4, a quarter and an eighth
        // leave 0.625 * 128 = 80, which becomes a half rest (64) and an eighth rest (16). A layer
        // that is too long gives a negative number and gets no rest.
        auto missing = static_cast<int>(std::lround((GetDuration() - layer.SumDurations()) * 128));
        for (const auto& [rest, length] : kRests) {
            for (; missing >= length; missing -= length)
                AddFigura(std::make_unique<Pausa>(rest), index);
        }
    }
}

// With automatic beaming off, only the justification is voided and the groups stay as they are.
void Battuta::MusicChanged()
{
    InvalidateJustification();
    if (Options().AutoBeaming)
        UpdateLayers();
}

void Battuta::InvalidateJustification()
{
    // Type and value stay, so the measure can be justified again in the same way.
    for (Justification& state : justification.slots)
        state.done = false;
}

void Battuta::Justify(JustificationType type, double value)
{
    if (GetMaxLayerCount() == 0)
        return;
    // The type and value passed in serve this one call. Afterwards the earlier ones are put back
    // and the state is marked done, except while a part window is active, when nothing is written
    // back here.
    const Justification before = *justification;
    Battuta* const alone[] = {this};
    // The qualifier is needed because the member function hides the free one of the same name.
    partora::Justify(alone, type, value);
    if (!CurView().PartWindowActive())
        *justification = {before.type, before.value, true};
}

void Battuta::DissolveGroups()
{
    for (Layer& layer : m_layers)
        layer.DissolveGroups();
    InvalidateJustification();
}

void Battuta::ClearSpannerTables()
{
    for (const Layer& layer : m_layers) {
        // The layer's list holds the outer figures only, so the members have to be reached through
        // them.
        for (Figura& figure : layer.GetFigures())
            figure.ForSelfAndMembers([](Figura& one) { one.ClearSpannerRefs(); });
    }
}

void Battuta::RefreshStems()
{
    for (const Layer& layer : m_layers)
        layer.RefreshStems();
}

void Battuta::ApplyRuskaStems()
{
    for (const Layer* layer = m_layers.GetLast(); layer; layer = m_layers.GetPrev(layer)) {
        for (Figura* figure : layer->GetNested()) {
            if (!figure->IsNota())
                continue;
            auto& note = static_cast<Nota&>(*figure);
            // Any answer of the rules other than Down gives an upward stem.
            const bool up = Rules().RuskaStemDir(note.GetKind(), note) != RuleDirection::Down;
            // With rule tracing on, the user sees how the rules give each stem its length.
            note.SetTraced(!note.IsSmall());
            note.SetStem(up ? Side::Above : Side::Below);
            note.SetTraced(false);
            note.SetAutoPlacement();
        }
    }
    InvalidateJustification();
}

int Battuta::CountFigures() const
{
    int count = 0;
    for (const Layer& layer : m_layers)
        count += layer.CountFigures();
    return count;
}

bool Battuta::Inspect()
{
    return Use<Inspector>().RunEditMeasureDlg(*this);
}

void Battuta::ClearNPValues()
{
    pageTurn = {};
    // The multi-measure rest has a page turn value of its own, which would outlast a reset of the
    // measure's alone.
    if (m_multiRest)
        m_multiRest->pageTurn = {};
}

}  // namespace partora
