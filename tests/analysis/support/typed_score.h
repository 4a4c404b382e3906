/// Fills the open score from a short text, and reads it back in the same form.
///
/// Measures are parted by "|". A figure is its notes, "/" and its value: "C4/4", "r/2" for a rest, "C4,E4,G4/1" for a
/// chord. A note shows just the accidental that it is written with: "F#4", "Bb3", "Fn4". After the value come "." for
/// a dot, "~" for a tie to the next figure, "(3" and ")" for a tuplet, and ":" and an annotation.
#pragma once

#include "analysis/score/figures.h"
#include "analysis/tree/an_part.h"
#include "base/text.h"
#include "core/score/score_content.h"
#include "symbols/alterazione.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/pausa.h"

namespace partora::analysis {

// The meter must be a text that Meter::FromText can read, because AddPart dereferences the result.
struct Staff {
    std::string_view meter = "4/4";
    int key = 0;
    Kind clef = Kind::CViolino;
};

// Owns the content and keeps it provided as the current ScoreContent for its whole life. Parts are
// added from text, changed by the code under test and read back with Read or Marks.
class TypedScore {
public:
    // Makes one measure for each stretch between "|" signs, all with the same clef, key and meter,
    // and then puts the music into layer 0. Other layers of the part are filled by calling Fill.
    Spartito& AddPart(std::string_view music, const Staff& staff = {})
    {
        Spartito& part = m_content.parts.AppendPart(std::make_unique<Spartito>());
        // Whatever measures a new part comes with are dropped, so that their number follows from
        // the text alone.
        part.GetMeasures().DeleteAllBattute();
        for (std::size_t count = Split(music, '|').size(); count > 0; --count) {
            part.GetMeasures()
                .Append(std::make_unique<Battuta>())
                .GetIntestazione(0)
                .Copy({staff.clef, staff.key, *Meter::FromText(staff.meter)});
        }
        Fill(part, 0, music);
        return part;
    }

    // Makes no measures of its own, so the part must already have at least as many as the text.
    // Positions count from 1.
    void Fill(Spartito& part, int layer, std::string_view music)
    {
        for (MeasurePosition position = 1; const std::string_view measure : Split(music, '|')) {
            for (const std::string_view word : SplitWords(measure))
                AddFigure(*part.GetMeasures().At(position), layer, word);
            ++position;
        }
    }

    int CountParts() const { return m_content.parts.GetCount(); }
    Spartito& Part(int index) const { return *m_content.parts.GetAt(index); }

    /// With `marking`, only whether each figure is highlighted: "x" or "-".
    std::string Read(int part, int layer = 0, bool marking = false) const
    {
        std::string text;
        for (Battuta& measure : Part(part).GetMeasures()) {
            // The sign is written before each measure but the first, so an empty measure still
            // shows between its bars.
            text += measure.Position() > 1 ? " |" : "";
            for (Figura* figure : measure.GetLayer(layer).GetNested())
                text += " " + (!marking ? Describe(*figure) : figure->GetShownColor() == kHighlightColor ? "x" : "-");
        }
        return std::string(Trim(text));
    }

    std::string Marks(int part) const { return Read(part, 0, true); }

private:
    // Used both ways: MakeNote turns the text into an accidental, and Name turns the accidental
    // back into text.
    static constexpr std::pair<std::string_view, Kind> kSigns[] = {
        {"#", Kind::Diesis}, {"b", Kind::Bemolle}, {"n", Kind::Bequadro}};

    // MakeNote subtracts this and Name adds it again, so a note reads back at its typed pitch
    // under whatever clef the measure has.
    static int Offset(const Battuta& measure) { return ClefOffset(measure.GetIntestazione(0).GetChiave().GetKind()); }

    static std::unique_ptr<Nota> MakeNote(std::string_view name, Kind value, const Battuta& measure)
    {
        auto note = std::make_unique<Nota>(value, ParseNote(name).pitch.Step() - Offset(measure));
        for (const auto& [text, kind] : kSigns) {
            // The sign is looked for right after the letter: "Bb3" leaves "b3" and gets a flat,
            // while "B3" leaves "3" and gets none.
            if (name.substr(1).starts_with(text))
                note->Attach(std::make_unique<Alterazione>(kind));
        }
        return note;
    }

    static std::unique_ptr<Figura> MakeFigure(std::string_view names, int denominator, const Battuta& measure)
    {
        // Counts how often the whole note is halved: 8 is 2 to the power of 3, so the kind lies
        // three places after the semibreve. This needs a power of two as the denominator and kinds
        // that follow each other by halves.
        const int halvings = std::countr_zero(static_cast<unsigned>(denominator));
        const auto value = static_cast<Kind>(ToInt(Kind::NSemibreve) + halvings);
        if (names == "r")
            return std::make_unique<Pausa>(static_cast<Kind>(ToInt(Kind::PSemibreve) + halvings));
        if (names.find(',') == std::string_view::npos)
            return MakeNote(names, value, measure);
        auto chord = std::make_unique<Accordo>(value);
        for (const std::string_view name : Split(names, ','))
            chord->AddNota(MakeNote(name, value, measure));
        return chord;
    }

    // The last member of a chord, or the figure itself when it has no members. Ties are set and
    // read on this one note, so "~" after a chord ties a single note of it.
    static Figura& Top(Figura& figure)
    {
        return figure.GetMembers().IsEmpty() ? figure : *figure.GetMembers().GetLast();
    }

    // Takes a word apart at ":" into figure and annotation, and the figure at "/" into notes and
    // value. The marks stay with the value: "8(3" gives 8 as the leading number, and "(" is then
    // found behind it. A word without "/" is not allowed.
    void AddFigure(Battuta& measure, int layer, std::string_view word)
    {
        const std::vector<std::string_view> labelled = Split(word, ':');
        const std::vector<std::string_view> halves = Split(labelled[0], '/');
        const auto has = [&](char mark) { return halves[1].find(mark) != std::string_view::npos; };
        Figura& figure = measure.GetLayer(layer).AddFigura(MakeFigure(halves[0], LeadingInt(halves[1]), measure));
        figure.SetDots(has('.') ? 1 : 0);
        Annotate(figure, std::string(labelled.size() > 1 ? labelled[1] : ""));

        ListaIntEst& spanners = measure.GetSpartito()->GetSpanners();
        // Each figure takes over the waiting tie and leaves its own or none, so a tie reaches
        // exactly the next figure typed, also across a bar: "C4/2~ | C4/2".
        if (Figura* from = std::exchange(m_tied, has('~') ? &figure : nullptr))
            spanners.Add(std::make_unique<Legatura>(Kind::LegaturaValore), Top(*from), Top(figure));
        if (has('('))
            m_tuplet = {&figure, LeadingInt(Split(halves[1], '(')[1])};
        // The tuplet runs from the figure that had "(" to this one, so an opening mark must have
        // come before.
        if (has(')'))
            spanners.Add(std::make_unique<LegatQuadra>(m_tuplet.second, false), *m_tuplet.first, figure);
    }

    static std::string Name(const Figura& note)
    {
        const Pitch pitch = Pitch::FromStep(note.GetStaffStep() + Offset(*note.GetBattuta()));
        std::string name = PitchClassText(pitch);
        for (const auto& [text, kind] : kSigns)
            name += note.FindSign(kind) ? text : "";
        // Pitch counts octaves one higher than the text does: a stored 5 is written as 4.
        return name + std::to_string(pitch.octave - 1);
    }

    static std::string Describe(Figura& figure)
    {
        std::string text;
        for (const Figura& member : figure.GetMembers())
            text += (text.empty() ? "" : ",") + Name(member);
        // Still empty means that the figure has no members, so it is a rest or a single note.
        if (text.empty())
            text = figure.IsPausa() ? "r" : Name(figure);
        // The reciprocal leads back to the typed value: a duration of 0.25 gives "/4".
        text += Format("/%g%s", 1 / figure.GetNominalDuration(), figure.GetDots() > 0 ? "." : "");
        if (figure.IsNota() && static_cast<Nota&>(Top(figure)).IsTieStart())
            text += "~";
        for (const IntEsteso* spanner : figure.GetSpanners()) {
            // The start figure writes the number, as in "(3"; another figure that lists the tuplet
            // writes ")".
            if (const auto* tuplet = dynamic_cast<const LegatQuadra*>(spanner))
                text += tuplet->GetStartFigure() == &figure ? Format("(%d", tuplet->GetTupleNumber()) : ")";
        }
        return AnnotationOf(figure).empty() ? text : text + ":" + AnnotationOf(figure);
    }

    ScoreContent m_content;
    // Declared after the content, so it is withdrawn before the content is destroyed.
    Provide<ScoreContent> m_open{m_content};
    // The figure whose tie still waits for its end, or null. It carries over from one measure, and
    // one call of Fill, to the next.
    Figura* m_tied = nullptr;
    std::pair<Figura*, int> m_tuplet;
};

}  // namespace partora::analysis
