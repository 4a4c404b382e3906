#include "base/text.h"
#include "symbols/pausa.h"
#include "symbols/value_signs.h"
#include "textformat/keywords.h"
#include "textformat/score_text.h"
#include "textformat/symbol_text.h"

#include <vector>

namespace partora::vds {
namespace {

/// A beamed note has no stem until it is laid out, but the reader takes the side of the beam from it.
std::string FormatStem(const Nota& note)
{
    const auto* group = static_cast<const GruppoNote*>(note.GetContainer());
    if (group && group->GetStemDir() <= GroupStems::Down)
        return Format(" S %s ", NameOf(kSides, group->GetStemDir() == GroupStems::Up));
    return note.GetStemLength() == 0 ? "" : Format(" S %s ", NameOf(kSides, note.GetStemLength() > 0));
}

std::string FormatShape(const Nota& note)
{
    return Format("HEADNOTA %s ", kHeads[static_cast<int>(note.GetHeadKind())]) + WriteVDSSpacing(note) +
           FormatStem(note);
}

/// What a space carries, each after a blank: its breath mark, then its texts and glasses. A change of clef or key is
/// a space too, and writes them after its own words.
std::string FormatSpaceSigns(const Spazio& space)
{
    const Indicazione* breath = space.GetSign(SignSlot::Breath);
    return (breath ? " " + WriteVDS(*breath) : std::string()) + FormatTags(space);
}

/// `whole` is the note itself, or its chord.
std::string FormatHead(const Nota& note, const Nota& whole)
{
    std::string text = Format(" HN %d  ", note.GetStaffStep());
    // A grace note of any value keeps its slash, as the reader takes it from any.
    if (note.IsSmall())
        text += whole.IsAcciaccatura() ? "SN TR ACC" : note.GetValue() == Kind::NCroma ? "SN TR " : "SN TR";
    if (IsAlphanumeric(whole.GetHeadKind()))
        text += " HEADCODE " + Quote(note.GetHeadCode());
    return text + FormatHeadSigns(note);
}

std::string FormatNumber(const char* keyword, const Figura& figure)
{
    return Format("%s %d STFN %d", keyword, figure.GetSeqNumber(), figure.GetStaff());
}

/// The number over a generic rest, as its measure shows it; a measure that shows none has one measure's rest.
int ShownRestCount(const Battuta& measure)
{
    return ParseInt(measure.GetSignText(MeasureSlot::Count)).value_or(1);
}

/// A chord without notes and a group without members hold nothing that the format could carry, and a key change
/// beyond the table has no word: such a figure is left out, as such a key is from a staff header.
bool IsLeftOut(const Figura& figure)
{
    const Kind kind = figure.GetKind();
    if (kind == Kind::ArmaturaChiave)
        return FormatKey(static_cast<const ArmaturaChiave&>(figure).GetTipo()).empty();
    return (kind == Kind::Accordo || kind == Kind::GruppoNote) && figure.GetMembers().IsEmpty();
}

/// Those that the text holds.
std::vector<const Figura*> WrittenMembers(const Figura& figure)
{
    std::vector<const Figura*> members;
    for (const Figura& member : figure.GetMembers()) {
        if (!IsLeftOut(member))
            members.push_back(&member);
    }
    return members;
}

/// The format has neither a chord of one note nor a group of one member.
bool HasSeveralMembers(const Figura& figure)
{
    return WrittenMembers(figure).size() > 1;
}

class FigureFormatter : public SymbolVisitor {
public:
    std::string text;

    void Visit(const Nota& note) override { AddNote(note, note); }

    void Visit(const Accordo& chord) override
    {
        if (!HasSeveralMembers(chord))
            return AddNote(chord.GetFirstNota(), chord);
        text += Format("\t\tBAC %d\n\t\t\t%s %s ", chord.GetSeqNumber(), chord.IsSmall() ? " SN TR " : "",
                       NameOf(kNoteValues, chord.GetValue()));
        text += FormatShape(chord) + Format(" FING %s ", NameOf(kSides, chord.IsFingeringAbove()));
        for (const Figura& note : chord.GetMembers())
            text += FormatNumber(" NA", note) + " " + FormatHead(static_cast<const Nota&>(note), chord);
        text += FormatNoteSigns(chord) + " ";
        if (const Indicazione* arpeggio = chord.GetSign(SignSlot::Arpeggio))
            text += WriteVDS(*arpeggio);
        text += FormatFigureSigns(chord) + "\n\t\tEAC\n";
    }

    void Visit(const GruppoNote& group) override
    {
        text += Format("\t\tBB %d ", group.GetSeqNumber());
        for (const Figura* member : WrittenMembers(group)) {
            text += FormatNumber("\n\t\t\tNB", *member) + " ";
            member->Accept(*this);
        }
        text += "\n\t\tEB\n";
    }

    void Visit(const Pausa& rest) override
    {
        text += Format(" %s%s", NameOf(kRestValues, rest.GetKind()), rest.GetKind() == Kind::PFusa ? "" : " ");
        if (rest.GetKind() == Kind::PGenerica)
            text += Format(" %d\n", ShownRestCount(*rest.GetBattuta()));
        text += WriteVDSSpacing(rest) + Format(" HN %d %s", rest.GetStaffStep(), rest.IsSmall() ? " SR TR " : "");
        text += FormatFigureSigns(rest);
    }

    void Visit(const Spazio& space) override
    {
        text += Format(" SX(%d) %s ", space.GetSize(), FormatSpaceSigns(space));
    }

    void Visit(const Chiave& clef) override { text += FormatClef(clef) + FormatSpaceSigns(clef); }
    void Visit(const ArmaturaChiave& key) override { text += FormatKey(key.GetTipo()) + FormatSpaceSigns(key); }
    void Visit(const Ripetizione& sign) override
    {
        text += Format(" %s ", NameOf(kRepeatSigns, sign.GetKind())) + FormatFigureSigns(sign);
    }

    void AddItem(const Figura& figure, TextForm form)
    {
        if (HasSeveralMembers(figure))
            return figure.Accept(*this);
        if (figure.GetKind() == Kind::GruppoNote) {
            if (const std::vector<const Figura*> members = WrittenMembers(figure); !members.empty())
                AddItem(*members.front(), form);
            return;
        }
        if (IsLeftOut(figure))
            return;
        text += form == TextForm::File ? FormatNumber("\t\tBF", figure) : FormatNumber("BF", figure) + " ";
        figure.Accept(*this);
        text += " EF\n";
    }

private:
    void AddNote(const Nota& note, const Nota& whole)
    {
        text += Format(" %s  ", NameOf(kNoteValues, whole.GetValue())) + FormatShape(whole) + FormatHead(note, whole);
        text += FormatNoteSigns(whole) + FormatFigureSigns(whole);
    }
};

}  // namespace

std::string FormatClef(const Chiave& clef)
{
    return Format("CLEF %s %s\n", NameOf(kClefs, clef.GetKind()), NameOf(kClefSizes, clef.IsSmall()));
}

std::string FormatKey(int key)
{
    return key >= 0 && key < kKeyCount ? Format("KS %s\n", kKeys[key]) : std::string();
}

std::string FormatSpacing(const Spacing& main, const Spacing& part)
{
    return Format("%d %d %d %d", main.automatic, part.automatic, main.user, part.user);
}

std::string FormatItems(const Layer& layer, TextForm form)
{
    FigureFormatter formatter;
    for (const Figura& figure : layer.GetFigures())
        formatter.AddItem(figure, form);
    return std::move(formatter.text);
}

}  // namespace partora::vds

namespace partora {

std::string WriteVDS(const Layer& layer)
{
    return vds::FormatItems(layer, vds::TextForm::File);
}

std::string WriteVDSText(const Layer& layer)
{
    return vds::FormatItems(layer, vds::TextForm::Measure);
}

std::string WriteVDS(const Figura& figure)
{
    if (figure.GetKind() == Kind::GruppoNote && !vds::HasSeveralMembers(figure)) {
        const std::vector<const Figura*> members = vds::WrittenMembers(figure);
        return members.empty() ? std::string() : WriteVDS(*members.front());
    }
    if (vds::IsLeftOut(figure))
        return {};
    const auto* chord = dynamic_cast<const Accordo*>(figure.GetContainer());
    if (chord && vds::HasSeveralMembers(*chord))
        return vds::FormatHead(static_cast<const Nota&>(figure), *chord);
    vds::FigureFormatter formatter;
    figure.Accept(formatter);
    return std::move(formatter.text);
}

std::string WriteVDSSpacing(const Figura& figure)
{
    const PerLayout<Spacing>& spacings = figure.Spacings();
    return Format(" G %s GPV %s\n", vds::FormatSpacing(spacings[LayoutSlot::Main], spacings[LayoutSlot::Part]),
                  vds::FormatSpacing(spacings[LayoutSlot::PrintMain], spacings[LayoutSlot::PrintPart]));
}

}  // namespace partora
