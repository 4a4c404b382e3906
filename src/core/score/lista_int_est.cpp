/*
 * Makes, numbers, looks up, moves and deletes the spanners of a part. A command enters through
 * AddSpanner or AddTie, which build the spanner and choose its side; these, Restore and the two
 * Take methods all finish in Add, so the joining check, the number and the link back to the list
 * are settled in one place. Each change to the list clears m_crossingIndexed, because the layout's
 * index holds plain pointers to the spanners and must be rebuilt before its next use.
 */
#include "core/score/lista_int_est.h"

#include "core/error_manager.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"

#include <unordered_set>

namespace partora {
namespace {

struct LineCommand {
    Cmd command;
    Kind kind;
    bool above;
    int variant = 0;
};

constexpr LineCommand kLineCommands[] = {
    {Cmd::Crescendo, Kind::Forcella, false, LineSpanner::kCrescendo},
    {Cmd::Diminuendo, Kind::Forcella, false, LineSpanner::kDiminuendo},
    {Cmd::Arrow, Kind::Freccia, true},
    {Cmd::Wave, Kind::Onda, true},
    {Cmd::RefrainChange, Kind::CambioRit, true},
    {Cmd::Octave8va, Kind::ModifOttava, true, 0},
    {Cmd::Octave8vb, Kind::ModifOttava, false, 1},
    {Cmd::Octave15ma, Kind::ModifOttava, true, 2},
    {Cmd::Octave15mb, Kind::ModifOttava, false, 3},
    {Cmd::TrillLine, Kind::TrilloOnda, true},
    {Cmd::Bend, Kind::Bend, true},
    {Cmd::PedalLine, Kind::PedaleFinoA, false},
};

/// On its usual side.
std::unique_ptr<IntEsteso> MakeSpanner(const EditCommand& command)
{
    // The table covers the plain lines. For CambioRit the variant comes from the command, so the 0
    // in its row is not used.
    std::unique_ptr<IntEsteso> spanner;
    if (const auto* row = std::ranges::find(kLineCommands, command.CommandId, &LineCommand::command);
        row != std::end(kLineCommands)) {
        spanner = LineSpanner::Make(row->kind, row->kind == Kind::CambioRit ? command.ArgV[kArgValue] : row->variant);
        spanner->SetUpDown(row->above);
    } else if (command.CommandId == Cmd::Tuplet) {
        // The log says whether the line is left out, the palette whether it is drawn.
        spanner = std::make_unique<LegatQuadra>(command.ArgV[kArgValue],
                                                (command.ArgV[kArgTupletLine] != 0) != command.IsUndo);
    } else {
        // Every command that is neither in the table nor a tuplet lands here and becomes a slur
        // unless it is Cmd::Tie, so the result is never null.
        spanner = std::make_unique<Legatura>(command.CommandId == Cmd::Tie ? Kind::LegaturaValore : Kind::Legatura);
        spanner->SetUpDown(false);
    }
    return spanner;
}

// Works for a single note as well as a chord. The result is empty when nothing in the figure
// passes IsNote, and AddTie then finds no pair and refuses.
std::vector<Figura*> GetHeads(Figura& figure)
{
    std::vector<Figura*> heads;
    figure.ForSelfAndMembers([&](Figura& one) {
        if (IsNote(one.GetKind()))
            heads.push_back(&one);
    });
    return heads;
}

IntEsteso* Refuse()
{
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "ListaIntEst", "Add()");
    return nullptr;
}

}  // namespace

IntEsteso* ListaIntEst::FindByNumber(int id) const
{
    const auto found = std::ranges::find(m_spanners, id, &IntEsteso::GetId);
    return found == m_spanners.end() ? nullptr : &*found;
}

// Start and end searches share this loop through the getter `end`. Passing the last result as
// `after` walks through all matches, so `after` must still be in the list.
IntEsteso* ListaIntEst::FindAfter(const IntEsteso* after, Figura* (IntEsteso::*end)() const, const Figura& figure) const
{
    for (IntEsteso* spanner = after ? m_spanners.GetNext(after) : m_spanners.GetFirst(); spanner;
         spanner = m_spanners.GetNext(spanner)) {
        if ((spanner->*end)() == &figure)
            return spanner;
    }
    return nullptr;
}

void ListaIntEst::SetNextNum(int number)
{
    // With spanners 3 and 7 in the list, a `number` of 5 becomes 8. Once the numbers have run out
    // it is taken as it is, since NewId then tests each candidate against those in use.
    if (!m_numbersRanOut) {
        for (const IntEsteso& spanner : m_spanners)
            number = std::max(number, spanner.GetId() + 1);
    }
    m_nextId = std::max(number, 1);
}

std::optional<int> ListaIntEst::NewId(int wanted)
{
    // Until the numbers have run out, all that are given lie below the next one.
    std::unordered_set<int> given;
    if (m_numbersRanOut)
        std::ranges::transform(m_spanners, std::inserter(given, given.end()), &IntEsteso::GetId);
    // Before the numbers run out, an id from m_nextId upwards needs no search. With 3 and 7 held
    // and m_nextId at 8, a wanted 5 is looked up, found free and leaves m_nextId at 8; a wanted 12
    // moves it to 13; a wanted 0 is never free, so the loop below gives 8.
    const auto isFree = [&](int id) {
        return id > 0 && id <= INT16_MAX &&
               (m_numbersRanOut ? !given.contains(id) : id >= m_nextId || !FindByNumber(id));
    };
    if (isFree(wanted)) {
        m_nextId = m_numbersRanOut ? m_nextId : std::max(m_nextId, wanted + 1);
        return wanted;
    }
    // One try more than there are numbers, so a full round is made wherever it begins, and nothing
    // is returned only when every number is held.
    for (int tries = 0; tries <= INT16_MAX; ++tries) {
        if (m_nextId > INT16_MAX) {
            m_nextId = 1;
            m_numbersRanOut = true;
            std::ranges::transform(m_spanners, std::inserter(given, given.end()), &IntEsteso::GetId);
        }
        const int id = m_nextId;
        // Asked before m_nextId moves on, so that a number given in turn passes without a search
        // of the list.
        const bool free = isFree(id);
        ++m_nextId;
        if (free)
            return id;
    }
    return std::nullopt;
}

IntEsteso* ListaIntEst::Add(std::unique_ptr<IntEsteso> spanner, Figura& start, Figura& end, int id)
{
    // Both tests that can fail come before the spanner is tied to its figures, so a refused one is
    // destroyed without having touched them or the list.
    if (!spanner->CanJoin(start, end))
        return Refuse();
    const std::optional<int> number = NewId(id);
    if (!number) {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "ListaIntEst", "Add()");
        return nullptr;
    }
    spanner->SetId(*number);
    spanner->SetEstremi(&start, &end, spanner->GetUpDown());
    spanner->m_list = this;
    m_crossingIndexed = false;
    // Taken before the move, which leaves `spanner` empty.
    IntEsteso* added = spanner.get();
    m_spanners.InsertEnd(std::move(spanner));
    return added;
}

void ListaIntEst::Restore(std::unique_ptr<IntEsteso> spanner, Figura* start, Figura* end, int id)
{
    // Only measures are compared here: two ends in the same measure pass this test, and CanJoin
    // decides.
    if (!start || !end || start->GetBattuta()->Position() > end->GetBattuta()->Position() ||
        !spanner->CanJoin(*start, *end)) {
        Refuse();
        return;
    }
    if (id > 0 && id < m_nextId)
        DeleteSpanner(FindByNumber(id));
    Add(std::move(spanner), *start, *end, id);
}

IntEsteso* ListaIntEst::AddSpanner(const EditCommand& command, Figura& start, Figura& end, const DirectionInputs& shape)
{
    std::unique_ptr<IntEsteso> spanner = MakeSpanner(command);
    const Kind kind = spanner->GetKind();
    // A side given in the command wins. Of those left automatic, only these three kinds choose for
    // themselves; the others keep the side that MakeSpanner gave them.
    if (const auto side = static_cast<Side>(command.ArgV[kArgSpannerSide]); side != Side::Automatic) {
        spanner->SetUpDown(side == Side::Above);
    } else if (kind == Kind::Legatura || kind == Kind::LegatQuadra || kind == Kind::LegaturaValore) {
        spanner->SetDirectionInputs(shape);
        spanner->AutoUpDown();
    }
    // Without IsUndo only these three kinds take a style from the command; with it, all do. The
    // clamp keeps the cast within 0 to 2, so 7 becomes 2.
    if (kind == Kind::Legatura || kind == Kind::Forcella || kind == Kind::Bend || command.IsUndo)
        spanner->SetLineStyle(static_cast<LineStyle>(std::clamp<int>(command.ArgV[kArgLineStyle], 0, 2)));
    if (command.ArgV[kArgColor] != 0)
        spanner->SetColor(static_cast<Color>(command.ArgV[kArgColor]));
    // With IsUndo the spanner asks for the number in the command. Otherwise it passes 0, which
    // makes NewId give the next one.
    return Add(std::move(spanner), start, end, command.IsUndo ? command.ArgV[kArgSequenceNumber] : 0);
}

IntEsteso* ListaIntEst::AddTie(const EditCommand& command, Figura& start, Figura& end, const DirectionInputs& stems)
{
    const auto sameStep = [](const Figura* from, const Figura* to) {
        return from->GetStaff() == to->GetStaff() && from->GetStaffStep() == to->GetStaffStep();
    };
    const auto untied = [](const Figura* from) { return !static_cast<const Nota*>(from)->IsTieStart(); };
    std::vector<std::pair<Figura*, Figura*>> pairs;
    // Pairs are made by position, and surplus notes of the larger chord stay untied: steps 2, 4, 6
    // against 2, 4 give two pairs, while 2, 4 against 2, 5 are refused. No tie exists yet at this
    // point, so refusing needs no clearing up.
    if (start.GetKind() == Kind::Accordo && end.GetKind() == Kind::Accordo) {
        const std::vector<Figura*> from = GetHeads(start);
        const std::vector<Figura*> to = GetHeads(end);
        for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
            if (from[i]->GetStaff() != to[i]->GetStaff())
                continue;
            if (!sameStep(from[i], to[i]))
                return Refuse();
            // A note that already starts a tie is passed over, so repeating the command adds no
            // second one; if that leaves no pair, the command is refused.
            if (untied(from[i]))
                pairs.emplace_back(from[i], to[i]);
        }
    } else {
        // At least one side is not a chord, so position means nothing and each head is matched by
        // staff and step.
        for (Figura* from : GetHeads(start)) {
            for (Figura* to : GetHeads(end)) {
                if (sameStep(from, to) && untied(from))
                    pairs.emplace_back(from, to);
            }
        }
    }
    if (pairs.empty())
        return Refuse();

    const bool ofChord = start.GetKind() == Kind::Accordo || end.GetKind() == Kind::Accordo;
    const bool automatic = static_cast<Side>(command.ArgV[kArgSpannerSide]) == Side::Automatic;
    std::vector<IntEsteso*> ties;
    for (const auto& pair : pairs) {
        IntEsteso* tie = AddSpanner(command, *pair.first, *pair.second, stems);
        if (!tie) {
            // The notes are tied all together or not at all.
            for (const IntEsteso* made : ties)
                DeleteSpanner(made);
            return nullptr;
        }
        ties.push_back(tie);
        // Several ties fan out whatever side the command names: of three, the first bends down,
        // the last up, and the middle one up only from the middle line upwards. A single tie at a
        // chord goes by its step if left automatic; otherwise the choice made in AddSpanner
        // stands.
        const bool high = pair.first->GetStaffStep() >= kMiddleLineStep;
        if (pairs.size() > 1)
            tie->SetUpDown(pair == pairs.back() || (pair != pairs.front() && high));
        else if (ofChord && automatic)
            tie->SetUpDown(high);
    }
    return ties.back();
}

void ListaIntEst::MoveEnds(const Figura& from, Figura& to)
{
    // A copy, for moving an end takes the spanner out of the figure's table.
    const std::vector<IntEsteso*> spanners = from.GetSpanners();  // NOLINT(performance-unnecessary-copy-initialization)
    for (IntEsteso* spanner : spanners) {
        if (spanner->GetKind() != Kind::LegaturaValore || to.GetKind() != Kind::Accordo)
            spanner->MoveEnd(from, to);
    }
}

bool ListaIntEst::DeleteSpanner(const DrawObject* spanner)
{
    m_crossingIndexed = false;
    return m_spanners.Take(dynamic_cast<const IntEsteso*>(spanner)) != nullptr;
}

void ListaIntEst::RemoveFor(const Figura& figure)
{
    // Each search begins again at the front, because the spanner just found is deleted and cannot
    // serve as `after`.
    while (IntEsteso* spanner = FindByEnd(figure))
        DeleteSpanner(spanner);
    while (IntEsteso* spanner = FindByStart(figure))
        DeleteSpanner(spanner);
}

void ListaIntEst::RemoveForBattuta(const Battuta& measure)
{
    m_crossingIndexed = false;
    // A spanner that passes over the measure with both ends outside it stays.
    m_spanners.RemoveIf([&](const IntEsteso& spanner) {
        return spanner.GetBattEstremo(1) == &measure || spanner.GetBattEstremo(2) == &measure;
    });
}

void ListaIntEst::DeleteAll()
{
    m_crossingIndexed = false;
    m_spanners.DeleteAll();
}

void ListaIntEst::TakeFrom(ListaIntEst& other, const Spartito& part)
{
    other.m_crossingIndexed = false;
    // Clear empties the other list, so each spanner has to be placed anew: with both ends in
    // `part` it joins this list under a new number, with none it goes back in its old order, and
    // with just one it is put nowhere and dies.
    for (std::unique_ptr<IntEsteso>& spanner : other.m_spanners.Clear()) {
        Figura& start = *spanner->GetStartFigure();
        Figura& end = *spanner->GetEndFigure();
        const int moved = (start.GetBattuta()->GetSpartito() == &part) + (end.GetBattuta()->GetSpartito() == &part);
        if (moved == 2)
            Add(std::move(spanner), start, end);
        else if (moved == 0)
            other.m_spanners.InsertEnd(std::move(spanner));
    }
}

void ListaIntEst::TakeStartingIn(ListaIntEst& other, const Battuta& measure, const Spartito& part)
{
    other.m_crossingIndexed = false;
    for (std::unique_ptr<IntEsteso>& spanner : other.m_spanners.Clear()) {
        Figura& start = *spanner->GetStartFigure();
        Figura& end = *spanner->GetEndFigure();
        // Unlike in TakeFrom, whatever does not match goes back, so nothing is deleted for having
        // one end elsewhere.
        if (start.GetBattuta() == &measure && end.GetBattuta()->GetSpartito() == &part)
            Add(std::move(spanner), start, end);
        else
            other.m_spanners.InsertEnd(std::move(spanner));
    }
}

void ListaIntEst::Reattach(const Battuta& measure, OpenSpanners& open) const
{
    for (const Layer& layer : measure.GetLayers()) {
        // `open` carries over from the measure before, so measures must be passed in score order
        // with the same object.
        std::vector<const IntEsteso*>& passing = open.at(layer.GetIndex());
        for (Figura* top : layer.GetNested()) {
            top->ForSelfAndMembers([&](Figura& figure) {
                for (const IntEsteso* spanner : figure.GetSpanners()) {
                    if (spanner->GetEndFigure() != &figure)
                        continue;
                    figure.AddSpannerRef(SpannerRole::Ends, *spanner);
                    // One that started in another layer ends here all the same.
                    for (std::vector<const IntEsteso*>& others : open)
                        std::erase(others, spanner);
                }
                // This comes after the ends are struck off and before the starts are added, so a
                // spanner is not told as going on over its own end or start. From A over B to C, A
                // gets Starts, B Continues and C Ends.
                for (const IntEsteso* spanner : passing)
                    figure.AddSpannerRef(SpannerRole::Continues, *spanner);
                for (const IntEsteso* spanner : figure.GetSpanners()) {
                    if (spanner->GetStartFigure() == &figure) {
                        figure.AddSpannerRef(SpannerRole::Starts, *spanner);
                        passing.push_back(spanner);
                    }
                }
            });
        }
    }
}

void ListaIntEst::DrawAll() const
{
    // Deleting a spanner does not shorten m_shown, so a handle may have lost its spanner since the
    // page was laid out.
    for (const Handle<IntEsteso>& spanner : *m_shown) {
        if (spanner)
            spanner->Draw();
    }
}

IntEsteso* ListaIntEst::SelectAt(GPoint point) const
{
    std::vector<IntEsteso*> hits;
    for (const Handle<IntEsteso>& spanner : *m_shown) {
        if (spanner && spanner->IsPointIn(point))
            hits.push_back(spanner.Get());
    }
    // m_shown is sorted by kind and number, not by list order, so the list is walked only when
    // several are hit.
    if (hits.size() < 2)
        return hits.empty() ? nullptr : hits.front();
    // Of the spanners that overlap there, the one that came first into the list.
    for (const IntEsteso& spanner : m_spanners) {
        if (const auto hit = std::ranges::find(hits, &spanner); hit != hits.end())
            return *hit;
    }
    return nullptr;
}

}  // namespace partora
