// How a layer takes the notes, rests, spaces, clefs, key signatures and repeat signs that the measure's commands put
// into it.
#include "base/prompts.h"
#include "core/error_manager.h"
#include "core/score/battuta.h"
#include "symbols/pausa.h"

namespace partora {
namespace {

constexpr int kMostFigures = 64;

// Answers 0, the number by which the insertions tell a refusal, so that a caller can report and
// leave in one statement.
int Refuse(ErrorArea area, const char* code, const char* method)
{
    ReportError(area, code, "Layer", method);
    return 0;
}

/// After the figure of the place, or at the start; refused when the measure is full or there is no such figure.
Figura* PlaceAfter(Layer& layer, bool full, std::unique_ptr<Figura> figure, Layer::InsertionPlace place,
                   const char* method)
{
    // Looked up even when the place is the start, where a missing figure does no harm. The search
    // reaches into beamed groups.
    const Figura* reference = layer.FindFiguraNested(place.reference);
    // A full measure is reported before a missing figure. Both are tested before the figure is
    // handed to the layer, so a refused one is destroyed with the parameter that owns it.
    const char* fault = full ? "EC_BATFULL" : !place.atStart && !reference ? "EC_FIG_NOTFOUND" : nullptr;
    if (fault) {
        Refuse(ErrorArea::Musical, fault, method);
        return nullptr;
    }
    return &layer.InsertAfterNested(place.atStart ? nullptr : reference, std::move(figure));
}

/// A clef, a key signature, or a space of that size; null for any other code.
std::unique_ptr<Figura> MakeSpace(int code, int ratio)
{
    const auto command = static_cast<Cmd>(code);
    // The distance from the first clef command is the index into the clef table, so the two must
    // keep the same order: the command two after `FirstClef` takes entry 2.
    if (IsBetween(command, Cmd::FirstClef, Cmd::LastClef))
        return std::make_unique<Chiave>(GetClefs()[command - Cmd::FirstClef].kind, true);
    if (IsBetween(command, Cmd::FirstKey, Cmd::LastKey)) {
        auto key = std::make_unique<ArmaturaChiave>(command - Cmd::FirstKey);
        key->UpdateAlterazioni();
        return key;
    }
    // Only this case uses `ratio`.
    return code == 0 ? std::make_unique<Spazio>(ratio) : nullptr;
}

}  // namespace

// Runs before the figure enters the layer. A `number` of 0 leaves it without one, and the layer
// then numbers it on insertion.
void Layer::Prepare(Figura& figure, int staff, int number, const EditCommand* pending) const
{
    figure.SetStaff(staff);
    figure.SetSeqNumber(number);
    if (!pending)
        return;
    // A colour of 0 in the command leaves the figure the colour it has.
    if (pending->ArgV[kArgColor] != 0)
        figure.SetColor(static_cast<Color>(pending->ArgV[kArgColor]));
    // Spaces, clefs, key signatures and repeat signs ignore the small size. A small rest keeps the
    // normal status, as only a note becomes a grace note.
    if ((figure.IsNota() || figure.IsPausa()) && pending->ArgV[kArgSmall] == 1) {
        figure.SetSmall(true);
        figure.SetStatus(figure.IsNota() ? FigureStatus::Graced : FigureStatus::Normal);
    }
}

// Call it on the figure as it stands in the layer: its number may have been given or changed by
// the insertion, so the one passed to `Prepare` need not be the answer.
int Layer::Finish(const Figura& figure, EditCommand* pending) const
{
    if (pending)
        figure.FillLogEntry(*pending);
    return figure.GetSeqNumber();
}

bool Layer::IsFull() const
{
    // Counts the fullest layer of the measure, so one layer with 64 figures closes the others too.
    // At 63, one more still goes in.
    return m_measure.GetMaxLayerCount() >= kMostFigures;
}

int Layer::InsNota(Kind kind, int step, int staff, Side stem, bool intoChord, InsertionPlace place, HeadKind head,
                   int number, int chordNumber, EditCommand* pending)
{
    constexpr const char* kMethod = "InsNota()";
    // The range test relies on the note kinds standing together in the enumeration, from the breve
    // to `NFusa`.
    if (!IsBetween(kind, Kind::NBreve, Kind::NFusa))
        return Refuse(ErrorArea::Musical, "EC_COD_FIG_UNKNOW", kMethod);
    auto note = std::make_unique<Nota>(kind, step);
    note->SetHeadKind(head);
    std::string text;
    // Only a letter or number head asks the user for its text. Cancelling leaves before the layer
    // is touched, and without a report.
    if (IsAlphanumeric(head) && !GetTextFromUser("Head value (max 2 chars):", text, 10, "Head type"))
        return 0;
    // Keeps two characters at most: "abc" becomes "ab". For other heads the text is empty, and so
    // is the code.
    note->SetHeadCode(text.substr(0, 2));
    Prepare(*note, staff, number, pending);

    Figura* reference = FindFiguraNested(place.reference);
    if (intoChord) {
        if (!reference)
            return Refuse(ErrorArea::Musical, "EC_FIG_NOTFOUND", kMethod);
        // The note joins a figure that is there already, so neither the fullness of the measure
        // nor `atStart` is asked. `InsInAccordo` receives the stem itself.
        const Nota* added = InsInAccordo(std::move(note), *reference, stem, chordNumber);
        return added ? Finish(*added, pending)
                     : Refuse(ErrorArea::Musical, "EC_ACCORDO_NON_PERMESSO", "InsInAccordo()");
    }
    // The cast relies on `PlaceAfter` answering the very note that was handed to it.
    auto* placed = static_cast<Nota*>(PlaceAfter(*this, IsFull(), std::move(note), place, kMethod));
    if (!placed)
        return 0;
    SetStemByMode(*placed, stem);
    return Finish(*placed, pending);
}

int Layer::InsPausa(Kind kind, std::optional<int> step, int staff, bool replaceSpace, InsertionPlace place, int number,
                    EditCommand* pending)
{
    constexpr const char* kMethod = "InsPausa()";
    if (!IsBetween(kind, Kind::PQuattroBattute, Kind::PGenerica))
        return Refuse(ErrorArea::Musical, "EC_COD_FIG_UNKNOW", kMethod);
    auto rest = std::make_unique<Pausa>(kind);
    if (step)
        rest->SetStaffStep(*step);
    Prepare(*rest, staff, number, pending);

    if (replaceSpace) {
        // Only a space at the top level, not one within a beamed group.
        Figura* space = FindFiguraNum(place.reference);
        if (!space || !space->IsSpace())
            return Refuse(ErrorArea::Musical, "EC_FIG_NOTFOUND", kMethod);
        // The rest takes over the place of the space, so a full measure does not refuse it.
        // `space` must not be used after this call.
        return Finish(ReplaceNumbered(*space, std::move(rest)), pending);
    }
    const Figura* placed = PlaceAfter(*this, IsFull(), std::move(rest), place, kMethod);
    return placed ? Finish(*placed, pending) : 0;
}

int Layer::InsSpazio(InsertionPlace place, int spaceCode, int staff, int ratio, int number, EditCommand* pending)
{
    constexpr const char* kMethod = "InsSpazio()";
    std::unique_ptr<Figura> figure = MakeSpace(spaceCode, ratio);
    // An unknown code ends here without a report, unlike an unknown kind in the other insertions.
    if (!figure)
        return 0;
    Prepare(*figure, staff, number, pending);
    const Figura* placed = PlaceAfter(*this, IsFull(), std::move(figure), place, kMethod);
    return placed ? Finish(*placed, pending) : 0;
}

int Layer::InsRipetizione(Kind kind, InsertionPlace place, int staff, int number, EditCommand* pending)
{
    constexpr const char* kMethod = "InsRipetizione()";
    if (!IsBetween(kind, Kind::RipTempo, Kind::RipMezzaBattuta))
        return Refuse(ErrorArea::Musical, "EC_COD_FIG_UNKNOW", kMethod);
    auto sign = std::make_unique<Ripetizione>(kind);
    Prepare(*sign, staff, number, pending);
    const Figura* placed = PlaceAfter(*this, IsFull(), std::move(sign), place, kMethod);
    return placed ? Finish(*placed, pending) : 0;
}

}  // namespace partora
