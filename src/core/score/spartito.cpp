/*
 * Keeps one part together: its staves, measures, spanners and lyrics, and the systems that they
 * are laid out on. Layout fills the systems, places slurs, then figures, then the other spanners,
 * and drawing and hit testing read the result. Pages and visible measures come from the range of
 * the current score, which the parts share. Music passes between parts through one routine that
 * moves figures measure by measure, then the spanners and words that belong to them. Heights grow
 * upwards, so everything lower on the page has a smaller y.
 */
#include "core/score/spartito.h"

#include "base/prompts.h"
#include "core/score/battuta.h"
#include "core/score/page_layout.h"
#include "core/score/partitura.h"
#include "core/score/score_services.h"
#include "symbols/gruppo_note.h"
#include "symbols/nota.h"

#include <limits>

namespace partora {

// The package is told of a change whatever the answer is.
bool Spartito::LinkLyricText(std::string_view text)
{
    const bool linked = m_lyrics.LinkLyricText(text, *this);
    Use<ScorePackage>().NotifyLyricChanged(*this);
    return linked;
}

// A missing file counts as success and leaves the present words alone. A file that exists but
// cannot be read goes on without bytes, and so ends in the error message.
bool Spartito::LoadLyrics(const Path& path)
{
    return !FileExists(path) || LoadLyrics(PathToText(path), ReadFile(path));
}

bool Spartito::LoadLyrics(const std::string& name, const std::optional<std::string>& bytes)
{
    std::optional<ListaSillabe> lyrics = bytes ? Use<ScoreFiles>().ReadLyr(*bytes, *this) : std::nullopt;
    if (!lyrics) {
        MessageBox("Errors loading XML file:" + name, "Load XML");
        return false;
    }
    // The old words are replaced only now, after the new ones were read in full, so a failed load
    // keeps them.
    m_lyrics = std::move(*lyrics);
    return true;
}

bool Spartito::ChooseLyric()
{
    return Use<ScoreViews>().LyricCommand(Cmd::SelectLyric, *this);
}

bool Spartito::NewLyric()
{
    return Use<ScoreViews>().LyricCommand(Cmd::NewLyric, *this);
}

// Like its neighbours it only passes a command to the windows, which answer false when none
// handles it. Saving goes by way of the command that hides the lyric.
bool Spartito::SaveLyric()
{
    return Use<ScoreViews>().LyricCommand(Cmd::HideLyric, *this);
}

bool Spartito::OpenLyricEditor()
{
    return Use<ScoreViews>().LyricCommand(Cmd::OpenLyricEditor, *this);
}

// The clipboard is not written when storing the words fails.
bool Spartito::WriteClipboard() const
{
    // The clipboard names no lyric: the words that the part sings are stored in their own file as well.
    return Use<ScorePackage>().StoreLyric(*this) && Use<ScoreFiles>().WriteClipboard(*this);
}

// A staff count outside 1 to kMostStaves becomes 1, so there is always a first staff, which much
// of the layout reads without asking.
Spartito::Spartito(int staves, std::string name)
    : m_name(std::move(name)), m_staves(staves >= 1 && staves <= kMostStaves ? staves : 1)
{
    m_measures.Init();
}

Spartito::~Spartito()
{
    // This runs while the measures and lyrics still exist, since members are destroyed only after
    // the body of the destructor.
    m_spanners.DeleteAll();
}

// Copies field by field, so a field added to MidiInfo reaches the part only when it is listed here
// too.
void Spartito::SetMidiInfo(const MidiInfo& info)
{
    midi.SetName(info.GetName());
    midi.SetCode(info.GetCode());
    midi.SetVolume(info.GetVolume());
    midi.SetChannel(info.GetChannel());
    midi.mute = info.mute;
    midi.SetSolo(info.GetSolo());
    midi.trackIndex = info.trackIndex;
}

// Upwards the part reaches as far as its first staff does; the rest of the summed height lies
// below. Two staves with 20 up and 30 down each give a height of 100, thus 20 up and 80 down.
// Before any layout, distance and length count as 0.
Extents Spartito::GetExtents() const
{
    const System* first = Systems().empty() ? nullptr : &Systems().front();
    const int distance = first ? first->staffDistance : 0;
    const int length = first ? first->length : 0;
    const Extents top = m_staves.front().GetExtents(distance, length);
    int height = 0;
    for (const Pentagramma& staff : m_staves) {
        const Extents room = staff.GetExtents(distance, length);
        height += room.up + room.down;
    }
    return {top.up, height - top.up, top.left, top.right};
}

std::int32_t Spartito::Hook0(HookRequest* request)
{
    MessageBoxAlone("Score " + GetNome());
    m_measures.Hook0(request);
    return 0;
}

Battuta* Spartito::GetFirstViewBattuta() const
{
    return m_measures.At(CurPartitura().range->first);
}

Battuta* Spartito::GetLastViewBattuta() const
{
    return m_measures.At(CurPartitura().range->end);
}

// The range ends one before its `end`, and a part can be shorter than the range. First 5 and end 9
// give 5 to 8, or 5 to 7 in a part of 7 measures. A part with nothing in view answers 0 and 0.
std::pair<MeasurePosition, MeasurePosition> Spartito::GetViewRangeIds() const
{
    const ViewRange& range = *CurPartitura().range;
    const MeasurePosition last = std::min(range.end - 1, GetNumBattute());
    return range.first <= last ? std::pair(range.first, last) : std::pair(0, 0);
}

// Although const for the part, this changes the view range that all parts share.
void Spartito::StartAtId(MeasurePosition position) const
{
    m_measures.SetFirstViewById(*CurPartitura().range, position);
}

void Spartito::SetNumPentagrammi(int count)
{
    const int had = GetNumPentagrammi();
    // Staves that stay keep their state, and those added below take the line counts remembered for
    // them. A count out of range leaves one staff.
    m_staves.resize(count >= 1 && count <= kMostStaves ? count : 1);
    for (int staff = had; staff < GetNumPentagrammi(); ++staff)
        m_staves[staff] = Pentagramma(m_staffLines[staff]);
}

void Spartito::SetStaffLines(int staff, int lines)
{
    if (staff < 0 || staff >= kMostStaves)
        return;
    // The count is remembered even for a staff that the part does not have yet, so that
    // SetNumPentagrammi can build it with these lines later.
    m_staffLines[staff] = lines;
    if (staff >= GetNumPentagrammi())
        return;
    m_staves[staff] = Pentagramma(lines);
    // The bar lines are as long as the first staff is high.
    if (staff == 0)
        m_measures.SetStaffLines(m_staves[0].GetLines());
}

// Empties the music and resets the screen and print formats. The name, the staves and the MIDI
// settings stay.
void Spartito::ClearContents()
{
    m_spanners.DeleteAll();
    m_measures.DeleteAllBattute();
    m_lyrics.DeleteAll();
    setup.screen = {};
    setup.print = {};
}

void Spartito::InitBattute()
{
    m_measures.Init();
    m_spanners.DeleteAll();
    m_lyrics.DeleteAll();
}

namespace {

// Null for a system that is not laid out, which lets the setters below ignore such an index.
System* SystemAt(std::vector<System>& systems, std::size_t system)
{
    return system < systems.size() ? &systems[system] : nullptr;
}

}  // namespace

void Spartito::SetSystemLength(int length, std::size_t system)
{
    if (System* laidOut = SystemAt(Systems(), system))
        laidOut->length = length;
}

void Spartito::SetSystemBreakWidth(int width, std::size_t system)
{
    if (System* laidOut = SystemAt(Systems(), system))
        laidOut->breakWidth = width;
}

void Spartito::SetSystemDistance(int distance, std::size_t system)
{
    if (System* laidOut = SystemAt(Systems(), system))
        laidOut->staffDistance = distance;
}

int Spartito::GetSystemBreakWidth(std::size_t system) const
{
    return system < Systems().size() ? Systems()[system].breakWidth : 0;
}

bool Spartito::IsSystemUsed(std::size_t system) const
{
    return system < Systems().size() && !Systems()[system].GetMeasures().empty();
}

// The distance from the first staff's origin to the bottom of the last staff, with the first
// system's staff distance. A drop of 20, a span of 40 for the second staff and a distance of 10
// give 20 + 40 + 20 = 80. The extra spread of a system is not in it; GetStaffDepth counts that.
int Spartito::GetSystemHeight() const
{
    const int distance = Systems().empty() ? 0 : Systems().front().staffDistance;
    int height = GetStaff(0).GetDrop();
    for (int staff = 1; staff < GetNumPentagrammi(); ++staff)
        height += GetStaff(staff).GetSpan() + 2 * distance;
    return height;
}

void Spartito::SetPartMargins(int top, int bottom, int left, int right, int staffDistance)
{
    GetPartFormato().first.SetMargins(top, bottom, left, right, staffDistance);
}

// Ignored unless this part is the one being viewed, since the page belongs to the shared range.
void Spartito::SetCurrentPage(int page)
{
    if (CurPartitura().GetViewedPart() == this)
        CurPartitura().range->page = page;
}

Figura* Spartito::GetNextFigura(const Figura& figure)
{
    // A note inside a chord is not in the layer's own list, so the search starts from its chord.
    const Figura* from = figure.GetContainer() && figure.GetContainer()->IsNota() ? figure.GetContainer() : &figure;
    const ListaBattute& measures = figure.GetBattuta()->GetSpartito()->m_measures;
    for (const Battuta* measure = figure.GetBattuta(); measure; measure = measures.At(measure->Position() + 1)) {
        const Layer* layer = measure->GetLayers().GetAt(figure.GetLayerIndex());
        for (Figura* next : layer ? layer->GetNested() : std::vector<Figura*>()) {
            // `from` serves as a marker: while it is set, the start has not been passed yet. Once
            // it is null, the first figure that is not a space is the answer, in this measure or a
            // later one. Measures without the layer are passed over.
            if (!from && !next->IsSpace())
                return next;
            from = next == from ? nullptr : from;
        }
    }
    return nullptr;
}

namespace {

/// The figures of the layer of `first` after it and before `second`, up to the measure of `second`: the figures that
/// `GetNextFigura` would answer one after another, found in one walk through the measures.
std::vector<const Figura*> GetBetween(const Figura& first, const Figura& second)
{
    std::vector<const Figura*> between;
    const Figura* from = first.GetContainer() && first.GetContainer()->IsNota() ? first.GetContainer() : &first;
    const ListaBattute& measures = first.GetBattuta()->GetSpartito()->GetMeasures();
    const MeasurePosition last = second.GetBattuta()->Position();
    // The walk goes on past the measure of `second` only while `first` has not been met.
    for (const Battuta* measure = first.GetBattuta(); measure && (from || measure->Position() <= last);
         measure = measures.At(measure->Position() + 1)) {
        const Layer* layer = measure->GetLayers().GetAt(first.GetLayerIndex());
        if (!layer)
            continue;
        for (const Figura* next : layer->GetNested()) {
            if (from) {
                from = next == from ? nullptr : from;
                continue;
            }
            if (next->IsSpace())
                continue;
            // Ends at `second`, which is not part of the answer. When `second` is not met in this
            // layer's list, the end of its measure is the limit.
            if (next == &second || measure->Position() > last)
                return between;
            between.push_back(next);
        }
    }
    return between;
}

/// 1 up, -1 down, 0 without a stem. The stem of a note in a chord is the chord's, and that in a beamed group the
/// group's.
int GetStemDirection(const Figura& figure)
{
    const Figura* container = figure.GetContainer();
    // A chord is itself a note, so the second call can go on to find the beamed group around the
    // chord.
    if (container && container->IsNota())
        return GetStemDirection(*container);
    if (container && container->GetKind() == Kind::GruppoNote && figure.IsNota())
        return static_cast<const GruppoNote*>(container)->GetStemDir() == GroupStems::Up ? 1 : -1;
    if (!figure.IsNota())
        return 0;
    // The sign of the stem length holds the direction, and a length of 0 means no stem.
    const int stem = static_cast<const Nota&>(figure).GetStemLength();
    return stem > 0 ? 1 : stem < 0 ? -1 : 0;
}

}  // namespace

// The first figure in between that has a stem decides, and rests are passed over. Without any stem
// the answer is up.
bool Spartito::StemBetween(const Figura& first, const Figura& second)
{
    for (const Figura* figure : GetBetween(first, second)) {
        if (const int stem = GetStemDirection(*figure); stem != 0)
            return stem > 0;
    }
    return true;
}

// Whether a note or chord stands between the two; rests alone do not count.
bool Spartito::NoteFollows(const Figura& first, const Figura& second)
{
    return std::ranges::any_of(GetBetween(first, second), &Figura::IsNota);
}

DirectionInputs Spartito::GetShapeValues(const Figura& first, const Figura& second)
{
    // The layer is passed counting from 1. The stem flags are true only for a stem that points up,
    // so a figure without a stem gives false just as a downward one does.
    return {.forcedDirection = first.GetLayerIndex() + 1,
            .forced = first.GetBattuta()->SecondLayerUsed(),
            .stemBetweenUp = StemBetween(first, second),
            .startStemUp = GetStemDirection(first) > 0,
            .endStemUp = GetStemDirection(second) > 0,
            .noteFollows = NoteFollows(first, second)};
}

Figura* Spartito::FindFigura(const SelectionPath& path, SelObjType level) const
{
    const Battuta* measure = m_measures.FindBattuta(path.measure);
    // Layers count from 1 in a path and from 0 in the list.
    const Layer* layer = measure ? measure->GetLayers().GetAt(path.layer - 1) : nullptr;
    Figura* figure = layer ? layer->FindByPath(path) : nullptr;
    const bool inChord = figure && figure->GetContainer() && figure->GetContainer()->IsNota();
    // A path can lead to a single note of a chord. At the levels of figures and of notes or
    // chords, the whole chord is meant.
    return inChord && (level == SelObjType::Figure || level == SelObjType::NoteOrChord) ? figure->GetContainer()
                                                                                        : figure;
}

std::pair<DrawObject*, Battuta*> Spartito::SelectByKind(const SelectionPath& path, SelObjType level) const
{
    // The path names its part by number. An empty pair tells the caller that nothing here matches.
    if (path.part != m_number)
        return {};
    // At the level of parts the path names the part, whatever else it holds.
    if (level == SelObjType::Part)
        return {const_cast<Spartito*>(this), nullptr};  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    if (path.container == PathContainer::Spanners)
        return {m_spanners.SelectByPath(path), m_measures.FindBattuta(path.measure)};
    if (path.container != PathContainer::Measures)
        return {};
    return m_measures.SelectByPath(path, level);
}

void Spartito::RebuildSpannerTables()
{
    // Carried from measure to measure, so that a spanner begun in one can be followed into the
    // next. The measures therefore have to be walked in order.
    ListaIntEst::OpenSpanners open;
    for (Battuta& measure : m_measures) {
        measure.ClearSpannerTables();
        m_spanners.Reattach(measure, open);
    }
}

// Spanners and syllables both hold on to figures, so both have to be moved when one figure takes
// the place of another.
void Spartito::MoveEnds(Figura& from, Figura& to)
{
    m_spanners.MoveEnds(from, to);
    m_lyrics.MoveEnds(from, to);
}

void Spartito::SwapLayers(int first, int second)
{
    if (first == second)
        return;
    for (Battuta& measure : m_measures)
        measure.SwapLayers(first, second);
}

void Spartito::ColourLayer(bool on, int layer)
{
    for (Battuta& measure : m_measures)
        measure.ColourLayer(on, layer);
}

void Spartito::MarkLinkedFigures(bool marked)
{
    for (Battuta& measure : m_measures)
        measure.MarkLinkedFigures(marked);
}

// Counts within each measure, and one measure with two layers is enough. A part that changes its
// layer from one measure to the next, without using two at once, does not count.
bool Spartito::HasSeveralLayers() const
{
    return std::ranges::any_of(m_measures, [](const Battuta& measure) { return measure.CountLayers() > 1; });
}

bool Spartito::LayersOnOneStaff() const
{
    return std::ranges::all_of(m_measures, &Battuta::LayersOnOneStaff);
}

namespace {

void CopySigns(Battuta& to, const Battuta& from)
{
    // The bar line is overwritten, while the other signs fill only empty slots. When several parts
    // are joined, the last one's bar line stands, but the first one's signs do.
    to.ChangeBarra(from.GetBarra());
    using enum MeasureSlot;
    to.TakeMissingSigns(from, {Count, RepeatCount, Label, Jump, SegnoOrCoda, TempoMark});
}

/// The count of a measure repeat stays only with the part that the repeat went to.
void DropCountWithoutRepeat(Battuta& measure)
{
    const std::vector<Figura*> figures = measure.GetNested();
    if (std::ranges::none_of(figures, [](const Figura* figure) { return figure->GetKind() == Kind::RipBattuta; }))
        measure.SetSign(MeasureSlot::RepeatCount, nullptr);
}

}  // namespace

// The chosen layers are packed from 0 upwards: layers 2 and 5 become 0 and 1.
void Spartito::TakeLayerFrom(Spartito& other, std::span<const int> layers)
{
    TakeFrom(other, [&](Battuta& mine, Battuta& theirs) {
        CopySigns(mine, theirs);
        for (int staff = 0; staff < mine.GetNumPentagrammi(); ++staff)
            mine.GetIntestazione(staff).Copy(theirs.GetIntestazione(staff).GetContext());
        for (int target = 0; target < std::ssize(layers); ++target)
            mine.TakeLayer(theirs, layers[target], target);
        // The repeat count was copied along with the signs, so both measures hold it now. The
        // source stays in the score, and is therefore tidied as well.
        DropCountWithoutRepeat(mine);
        DropCountWithoutRepeat(theirs);
    });
}

void Spartito::TakeLayersAsFurther(Spartito& other)
{
    TakeFrom(other, [](Battuta& mine, Battuta& theirs) {
        // Neither signs nor headers are copied: this part has its own, and CanMerge has required
        // equal headers. The stems are refreshed because more voices now share the staff.
        mine.TakeLayersAsFurther(theirs);
        mine.RefreshStems();
    });
}

void Spartito::TakeStaffFrom(Spartito& other, int staff)
{
    TakeFrom(other, [&](Battuta& mine, Battuta& theirs) {
        CopySigns(mine, theirs);
        mine.GetIntestazione(0).Copy(theirs.GetIntestazione(staff).GetContext());
        mine.TakeStaff(theirs, staff);
        // Only the new measure is tidied, since DisjoinStaves deletes the source once all its
        // staves are taken.
        DropCountWithoutRepeat(mine);
    });
}

void Spartito::TakeIntoStaff(Spartito& other, int staff)
{
    TakeFrom(other, [&](Battuta& mine, Battuta& theirs) {
        CopySigns(mine, theirs);
        // The source has one staff, so its header 0 becomes the header of the chosen staff.
        mine.GetIntestazione(staff).Copy(theirs.GetIntestazione(0).GetContext());
        mine.TakeIntoStaff(theirs, staff);
    });
}

void Spartito::TakeFrom(Spartito& other, const std::function<void(Battuta&, Battuta&)>& take)
{
    for (Battuta& theirs : other.m_measures) {
        // Where this part is shorter, a measure is added at its end. The source is walked in
        // order, so the added measures follow one another without a gap.
        Battuta& mine = theirs.Position() > GetNumBattute() ? m_measures.AddBattuta(theirs.Position())
                                                            : *m_measures.At(theirs.Position());
        take(mine, theirs);
    }
    // Comes after all figures have moved, because the part that a spanner belongs to follows from
    // where its figures are now.
    m_spanners.TakeFrom(other.m_spanners, *this);

    const auto isMine = [&](const Sillaba& syllable) {
        // An unbound syllable has no start figure to ask, hence the check before the pointer is
        // used.
        return syllable.IsBound() && syllable.start->GetBattuta()->GetSpartito() == this;
    };
    // The words move as a whole, and one syllable bound to a figure that came over is enough.
    // Without one they stay with the other part.
    if (std::ranges::none_of(other.m_lyrics.GetSyllables(), isMine))
        return;
    // Words that this part already has are kept, and those of the other part are then dropped.
    // JoinParts refuses several parts with lyrics before it gets here.
    if (m_lyrics.IsEmpty())
        m_lyrics = other.m_lyrics;
    other.m_lyrics.DeleteAll();
}

// How far the origin of a staff lies below that of the first, which is 0 for staff 0. With a drop
// of 20, a distance of 10, a spread of 5 and a top line of 20, staff 1 lies 20 + 20 + 5 + 20 = 65
// lower.
int Spartito::GetStaffDepth(int staff, const System& system) const
{
    int depth = 0;
    for (int above = 0; above < staff; ++above) {
        depth += GetStaff(above).GetDrop() + 2 * system.staffDistance + system.GetSpread(above) +
                 GetStaff(above + 1).GetTopLine();
    }
    return depth;
}

// From the top line of the first staff to the bottom of the last, without the room around them
// that FindSystemAt adds.
GRect Spartito::GetStavesRect(const System& system) const
{
    const int depth = GetStaffDepth(GetNumPentagrammi() - 1, system) + m_staves.back().GetDrop();
    return GRect::FromExtents(system.origin, {m_staves.front().GetTopLine(), depth, 0, system.length});
}

void Spartito::LayoutPartPage(const GRect& page, bool print, const PageBlock& block)
{
    constexpr int kMostStaves = 20;
    constexpr int kScreenShortening = 10;
    const int staves = GetNumPentagrammi();
    const int distance = block.staffDistance;
    const int span = GetStaffTopLine(0) + GetStaffDrop(0);
    // On the screen as many systems as fit: a height of 1000 with two staves, a span of 40 and a
    // distance of 30 gives 1000 / 200 = 5. The lower bound of 1 keeps the division from failing
    // when the staves take no height.
    const int wanted = print ? block.stavesPerPage : page.Height() / std::max(1, staves * (span + 2 * distance));
    // At least one system, and no more than 20 staves on the page in all: three staves allow 6
    // systems. The constant is the local one, not the limit on the staves of a part.
    const int systems = std::clamp(wanted, 1, std::max(1, kMostStaves / staves));
    const int length = page.Width() - block.leftMargin - block.rightMargin - (print ? 0 : kScreenShortening);
    Systems().clear();
    int y = page.top - span - distance - block.topMargin;
    for (int line = 0; line < systems; ++line) {
        // PlaceSystem takes the distance and the top line off again, so the origin of the system
        // ends up at y.
        PlaceSystem(nullptr, {page.left + block.leftMargin, y + distance + GetStaffTopLine(0)},
                    static_cast<std::size_t>(line), distance, length);
        // Each step goes down to the origin of the next staff. After the last staff the remainder
        // leads back to staff 0, the first one of the next system.
        for (int staff = 0; staff < staves; ++staff)
            y -= GetStaffDrop(staff) + 2 * distance + GetStaffTopLine((staff + 1) % staves);
    }
}

System& Spartito::PlaceSystem(const System* relativeTo, GPoint point, std::size_t system, int staffDistance, int length)
{
    // The origin is read before the resize below, which can move the systems in memory and would
    // leave a pointer to one of them invalid.
    if (relativeTo)
        point = point + relativeTo->origin;
    if (Systems().size() <= system)
        Systems().resize(system + 1);
    System& placed = Systems()[system];
    // Replaces the whole system, not just its position.
    placed = {point - GPoint{0, staffDistance + GetStaffTopLine(0)}, length, staffDistance};
    // The position of the part is that of its first system; LowerSystem keeps to this as well.
    if (system == 0)
        SetPos(placed.origin);
    return placed;
}

void Spartito::PlaceSpanners(bool slurPass)
{
    // The cutting belongs to the slur pass, which PlaceOnPage runs first. The second pass places
    // the other spanners without cutting again.
    if (slurPass)
        m_spanners.CutIntoSegments(Systems());
    m_spanners.Place(Systems(), slurPass);
}

// The empty state means that the command makes neither a spanner nor a syllable. For the others
// the sequence number picks the object.
std::variant<std::monostate, IntEsteso*, const Sillaba*> Spartito::FindLogged(const EditCommand& logged) const
{
    // One code past the pedal line belongs to the spanners too, though no menu sends it.
    constexpr Cmd kLastSpanner = Cmd::PedalLine + 1;
    const Cmd id = logged.CommandId;
    const int number = logged.ArgV[kArgSequenceNumber];
    if (IsBetween(id, Cmd::Slur, Cmd::Octave15mb) || IsBetween(id, Cmd::TrillLine, kLastSpanner))
        return m_spanners.FindByNumber(number);
    if (id == Cmd::Syllable)
        return m_lyrics.FindByNumber(number);
    return {};
}

void Spartito::LowerSystem(std::size_t system, int by)
{
    if (system >= Systems().size() || by == 0)
        return;
    System& placed = Systems()[system];
    // A positive amount moves the system down, because y grows upwards.
    placed.origin.y -= by;
    if (system == 0)
        SetPos(placed.origin);
}

void Spartito::LayoutPlacedFigures(int measures)
{
    for (const System& system : Systems()) {
        for (Battuta* measure : system.GetMeasures()) {
            // The count runs on across the systems: with 5 measures and 3 to a system, the first
            // system is done in full and two of the second. The break leaves only the current
            // system, and the later ones then stop at their first measure.
            if (measures-- <= 0)
                break;
            measure->LayoutFigures(LayoutPass::OutsideSlurs);
            measure->KeepMarksClearOfFigures();
        }
    }
    // Needs the signs in their places, so it follows the layout of all figures.
    KeepSignsClearOfLyrics();
}

// The order matters: figures are laid out to stay outside the slurs, so the slurs must be placed
// before them. The remaining spanners follow when the figures are in place.
void Spartito::PlaceOnPage()
{
    PlaceSpanners(true);
    LayoutPlacedFigures(std::numeric_limits<int>::max());
    PlaceSpanners(false);
}

void Spartito::FinishLayout()
{
    const std::vector<Battuta*> lastLine = Systems().empty() ? std::vector<Battuta*>() : Systems().back().GetMeasures();
    // True only on the page that holds the last measure of the part. The lines are numbered there,
    // and only while the score is being executed and shown in full.
    const bool endsPart = !lastLine.empty() && lastLine.back() == m_measures.At(GetNumBattute());
    if (endsPart && CurSession().IsExecuting() && !CurView().PartWindowActive())
        m_measures.NumberLines();
}

void Spartito::Draw() const
{
    DrawStaves();
    DrawMusic();
    // A part shown alone goes without its name.
    if (CurView().CurPartView == 0)
        DrawPartName(CurPartitura(), *this);
}

void Spartito::DrawPage()
{
    Draw();
    setup.pages.DrawPagina(CurPartitura().range->page);
}

void Spartito::DrawStaves() const
{
    // Each system draws the part's staves where it holds them.
    for (const System& system : Systems()) {
        for (int staff = 0; staff < GetNumPentagrammi(); ++staff) {
            // Works on a copy, since the same staff is drawn once in every system, each time with
            // another position and length.
            Pentagramma onSystem = m_staves[staff];
            onSystem.SetPos(system.origin - GPoint{0, GetStaffDepth(staff, system)});
            onSystem.SetLength(system.length);
            onSystem.SetDistance(system.staffDistance);
            onSystem.Draw();
        }
    }
}

void Spartito::DrawMusic() const
{
    for (const System& system : Systems())
        std::ranges::for_each(system.GetMeasures(), &Battuta::Draw);
    m_spanners.DrawAll();
    m_lyrics.Draw(Systems());
}

// Takes in the room above the first staff and below the last, so a click beside the lines counts
// too. The pointer leads into the list of systems and holds only until that list changes.
const System* Spartito::FindSystemAt(GPoint point) const
{
    const auto found = std::ranges::find_if(Systems(), [&](const System& system) {
        const Extents first = m_staves.front().GetExtents(system.staffDistance, system.length);
        const Extents last = m_staves.back().GetExtents(system.staffDistance, system.length);
        const int depth = GetStaffDepth(GetNumPentagrammi() - 1, system);
        return GRect::FromExtents(system.origin, {first.up, depth + last.down, 0, system.length}).Contains(point);
    });
    return found == Systems().end() ? nullptr : &*found;
}

bool Spartito::SelectRect(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const
{
    bool found = false;
    // Marks the start as not yet found before the first measure is asked.
    first.measure = MeasureKey::None;
    for (const System& system : Systems()) {
        for (const Battuta* measure : system.GetMeasures()) {
            if (measure->SelectRange(band, layer, first, last))
                found = true;
            else if (found)
                return true;
        }
    }
    return found;
}

std::pair<DrawObject*, Battuta*> Spartito::SelectAt(GPoint point, SelObjType level) const
{
    // At the level of parts a click anywhere in the room of its systems names the part itself.
    if (level == SelObjType::Part) {
        auto* self = const_cast<Spartito*>(this);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        return {FindSystemAt(point) ? self : nullptr, nullptr};
    }
    // Spanners come before what the measures hold, but only at the level of symbols. They are
    // answered without a measure, as they may reach over several.
    if (IntEsteso* spanner = level == SelObjType::Symbol ? m_spanners.SelectAt(point) : nullptr)
        return {spanner, nullptr};
    for (const System& system : Systems()) {
        for (Battuta* measure : system.GetMeasures()) {
            if (DrawObject* hit = measure->SelectAt(point, level))
                return {hit, measure};
        }
    }
    return {};
}

int Spartito::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    const auto level = static_cast<SelObjType>(flag);
    // A box on the page wins over any music beneath it, at the level of symbols only.
    Casella* box = level == SelObjType::Symbol ? setup.pages.FindCasella(point, CurPartitura().range->page) : nullptr;
    const auto [object, measure] = box ? std::pair<DrawObject*, Battuta*>(box, nullptr) : SelectAt(point, level);
    found = object;
    // Without a hit `found` is null and `path` keeps what the caller had in it.
    if (!object)
        return 0;
    // The part itself and the page boxes are not looked up, so they end with a path that names
    // only the part.
    Selection selection = object == this || object == box ? Selection() : Partitura::Select(*object);
    if (!selection.part && measure) {
        // When the lookup names no part, the path is built from the measure that was hit, the
        // staff at the height of the click and the kind of the object. A hit on the measure itself
        // gives the symbol 0.
        selection.path = measure->GetPath();
        selection.path.staffPosition = static_cast<std::int16_t>(measure->GetStaffAt(point.y));
        selection.path.symbol = object == measure ? 0 : static_cast<std::int16_t>(ToInt(object->GetKind()));
    } else if (!selection.part) {
        selection.path = {.part = static_cast<std::int16_t>(m_number)};
    }
    path = selection.path;
    return 1;
}

int Spartito::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = SelectByKind(path, static_cast<SelObjType>(flag)).first;
    return found ? 1 : 0;
}

void Spartito::ClearNPValues()
{
    for (Battuta& measure : m_measures)
        measure.ClearNPValues();
}

// Two neighbouring measures must not both begin a line. A part with no measures or a single one
// passes.
bool Spartito::CheckLineKinds() const
{
    const auto beginsLine = [](const Battuta& measure) { return measure.GetLineKind() == LineKind::LineStart; };
    const Battuta* previous = nullptr;
    for (const Battuta& measure : m_measures) {
        if (previous && beginsLine(*previous) && beginsLine(measure))
            return false;
        previous = &measure;
    }
    return true;
}

}  // namespace partora
