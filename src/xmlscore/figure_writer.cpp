/*
 * Appends the figures of a score to a caller's string as XML. WriteLayer walks a layer, and
 * WriteXML sends each figure through a visitor whose Visit for that type writes the start tag, the
 * attributes, the signs and the end tag. A beam sends its members back through the same visitor,
 * so nested figures land inside its element. Text goes out strictly in call order and nothing is
 * taken back, so each step relies on the tag being left open or closed by the one before.
 */
#include "base/text.h"
#include "base/xml/xml_element.h"
#include "symbols/pausa.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_writer.h"

namespace partora::xml {
namespace {

using enum SignSlot;

/// The order of the signs within each element. `Instrument` stands for all the signs of a playing technique.
constexpr SignSlot kNoteSigns[] = {Accidental, Dots,        Instrument,   Fermata,      Dynamic,
                                   Text,       Annotation,  Glasses,      ChordDiagram, Fingering,
                                   Ornament,   StemStrokes, Articulation, Mute,         Harmonic};
/// Then whatever a file hung on the chord itself rather than on one of its notes.
constexpr SignSlot kChordSigns[] = {Ornament, StemStrokes, Articulation, Mute,    Harmonic,     Instrument, Fermata,
                                    Dynamic,  Text,        Annotation,   Glasses, ChordDiagram, Accidental};
// Dots are absent because the chord writes them once for all its notes, taken from its first note.
constexpr SignSlot kChordNoteSigns[] = {Accidental, Fingering};
constexpr SignSlot kRestSigns[] = {Dots, Instrument, Fermata, Dynamic, Text, Annotation, Glasses, ChordDiagram};
/// A space or a change of clef or key has its breath mark, texts and glasses, and then whatever else a file hung on it.
constexpr SignSlot kSpaceSigns[] = {Breath,     Text,    Annotation, Glasses,     Dots,
                                    Instrument, Fermata, Dynamic,    ChordDiagram};

/// Collects attributes with the blank before each, or after it. A value that is empty is left out.
class Attributes {
public:
    // The choice must match the tag text. "<chord" goes with Before, giving `<chord ID="5"`, while
    // "<note " carries its own blank and goes with After, giving `<note ID="5" `. Mixing them
    // would run a name into the tag or double the blank.
    enum Blank { Before, After };

    Attributes(std::string& out, Blank blank) : m_out(out), m_blank(blank) {}

    // The value goes out as it is, so free text has to be escaped by the caller, as GetLink and
    // Head do. Returning the object lets calls be chained, and the file shows the attributes in
    // the order of the calls.
    Attributes& Add(std::string_view name, std::string_view value)
    {
        if (!value.empty()) {
            m_out.append(m_blank == Before ? " " : "").append(name).append("=\"").append(value);
            m_out.append(m_blank == After ? "\" " : "\"");
        }
        return *this;
    }
    // A number is never empty text, so zero is written too, as "0".
    Attributes& Add(std::string_view name, int value) { return Add(name, std::to_string(value)); }

    Attributes& Head(const Nota& note)
    {
        // The head kind is used directly as an index into kHeads, so the enumeration and that
        // table must keep the same order. The classic head is the default and is left out.
        if (note.GetHeadKind() != HeadKind::Classic)
            Add("HEAD", kHeads[static_cast<int>(note.GetHeadKind())]);
        return IsAlphanumeric(note.GetHeadKind()) ? Add("HEAD_ALPHANUM", XmlEscape(note.GetHeadCode())) : *this;
    }
    Attributes& Stem(const Nota& note)
    {
        // A note inside a container writes no stem of its own, nor does one with length 0.
        // Otherwise the sign of the length picks the side.
        const bool ofItsOwn = !note.GetContainer() && note.GetStemLength() != 0;
        return Add("STEM", ofItsOwn ? NameOf(kSides, note.GetStemLength() > 0) : "");
    }
    Attributes& Slash(const Nota& note)
    {
        return Add("ACCIACCATURA", note.IsAcciaccatura() && note.GetValue() == Kind::NCroma ? "TRUE" : "");
    }
    Attributes& Place(const Figura& figure)
    {
        Add("HEIGHT", figure.GetStaffStep());
        const Battuta* measure = figure.GetBattuta();
        // In a measure with a single staff the number would say nothing, so it is left out. A
        // figure without a measure gets it, since the count of staves can't be known.
        return !measure || measure->GetNumPentagrammi() > 1 ? Add("STAFF", figure.GetStaff()) : *this;
    }
    Attributes& Size(const Figura& figure) { return Add("SIZE", figure.IsSmall() ? "SMALL" : ""); }
    Attributes& Status(const Figura& figure) { return Add("STATUS", NameOf(kStatuses, figure.GetStatus())); }
    Attributes& Colour(const Figura& figure)
    {
        return figure.GetKeptColor() != kForeColor ? Add("COLOR", static_cast<int>(figure.GetKeptColor())) : *this;
    }

private:
    std::string& m_out;
    Blank m_blank;
};

bool HasUserSpacing(const PerLayout<Spacing>& spacings)
{
    return std::ranges::any_of(spacings.slots, &Spacing::user);
}

void WriteSpacing(std::string& out, const PerLayout<Spacing>& spacings, Attributes::Blank blank)
{
    // Without this test a figure that was never moved would get an empty element.
    if (!HasUserSpacing(spacings))
        return;
    out += blank == Attributes::After ? "<userspacing " : "<userspacing";
    for (const auto& [slot, suffix] : kLayouts) {
        // Only the layouts with a distance of their own are named; a negative one counts as well.
        if (spacings[slot].user != 0)
            Attributes(out, blank).Add(std::string("SPACE") + suffix, spacings[slot].user);
    }
    out += "/>";
}

class FigureWriter : public SymbolVisitor {
public:
    FigureWriter(std::string& out, const LinkTranslation& translate) : m_out(out), m_translate(translate) {}

    void Visit(const Nota& note) override
    {
        Open("<note ", note, Attributes::After).Add("DURATION", NameOf(kNoteValues, note.GetValue()));
        WriteBody(note);
        Close(note, "</note>");
    }

    /// What follows the duration: the attributes, then the signs.
    void WriteBody(const Nota& note)
    {
        Attributes attributes(m_out, Attributes::After);
        attributes.Stem(note).Place(note).Size(note);
        // A single note is marked as an acciaccatura only when it is small; a chord is not held to
        // that.
        if (note.IsSmall())
            attributes.Slash(note);
        attributes.Head(note).Add("LINK", GetLink(note)).Status(note).Colour(note);
        m_out += ">";
        WriteSigns(note, kNoteSigns);
    }

    void Visit(const Accordo& chord) override
    {
        // One fingered note is enough for the chord to state its fingering side, which is kept
        // once for the whole chord.
        const auto isFingered = [](const Figura& note) { return note.GetSign(Fingering) != nullptr; };
        const bool fingered = std::ranges::any_of(chord.GetMembers(), isFingered);
        Attributes attributes = Open("<chord", chord, Attributes::Before);
        attributes.Add("DURATION", NameOf(kNoteValues, chord.GetValue())).Size(chord).Stem(chord).Status(chord);
        attributes.Add("FINGERING", fingered ? NameOf(kSides, chord.IsFingeringAbove()) : "");
        attributes.Slash(chord).Add("LINK", GetLink(chord));
        m_out += ">";

        for (const Figura& note : chord.GetMembers()) {
            // The cast is unchecked and relies on a chord holding nothing but notes. Duration,
            // size, stem, status and link are already in the chord's own tag, so a member gives
            // just its head, place and colour.
            Open("<chordnote", note, Attributes::Before).Head(static_cast<const Nota&>(note)).Place(note).Colour(note);
            m_out += ">";
            WriteSigns(note, kChordNoteSigns);
            m_out += "</chordnote>";
        }
        // The arpeggio is not in kChordSigns, so this is where it gets written, after the notes
        // and before the dots.
        WriteSlot(chord, SignSlot::Arpeggio);
        WriteSlot(chord.GetFirstNota(), Dots);
        WriteSigns(chord, kChordSigns);
        Close(chord, "</chord>");
    }

    void Visit(const GruppoNote& group) override
    {
        Open("<beam ", group, Attributes::After).Add("STEMS", NameOf(kGroupStems, group.GetStemDir()));
        if (group.GetStatus() != FigureStatus::Normal)
            m_out += Format(R"(STATUS="%s")", NameOf(kStatuses, group.GetStatus()));
        m_out += ">";
        for (const Figura& member : group.GetMembers())
            member.Accept(*this);
        m_out += "</beam>";
    }

    void Visit(const Pausa& rest) override
    {
        Attributes attributes = Open("<rest", rest, Attributes::Before);
        attributes.Add("DURATION", NameOf(kRestValues, rest.GetKind()));
        if (rest.GetKind() == Kind::PGenerica) {
            const Battuta* measure = rest.GetBattuta();
            // The number of measures comes from the text of the measure's count sign: "12" gives
            // MEASURES="12", and no measure or no text gives "1".
            const std::string count = measure ? XmlEscape(measure->GetSignText(MeasureSlot::Count)) : "";
            attributes.Add("MEASURES", count.empty() ? "1" : count);
        }
        attributes.Place(rest).Size(rest).Status(rest).Colour(rest).Add("LINK", GetLink(rest));
        m_out += ">";
        WriteSigns(rest, kRestSigns);
        Close(rest, "</rest>");
    }

    void Visit(const Spazio& space) override
    {
        Open("<anchorage", space, Attributes::Before).Add("STAFF", space.GetStaff()).Add("SIZE", space.GetSize());
        m_out += ">";
        WriteSigns(space, kSpaceSigns);
        m_out += "</anchorage>";
    }

    void Visit(const Chiave& clef) override
    {
        // The tag is left without its ">" on purpose; CloseChange decides between "/>" and a full
        // element.
        m_out += Format(R"(<changeclef ID="%d" TYPE="%s" SIZE="%s" STAFF="%d")", clef.GetSeqNumber(),
                        NameOf(kClefs, clef.GetKind()), clef.IsSmall() ? "SMALL" : "NORMAL", clef.GetStaff());
        CloseChange(clef, "</changeclef>");
    }

    void Visit(const ArmaturaChiave& key) override
    {
        m_out += Format(R"(<changekeysignature ID="%d" TYPE="%s" STAFF="%d")", key.GetSeqNumber(),
                        KeyType(key.GetTipo()), key.GetStaff());
        CloseChange(key, "</changekeysignature>");
    }

    void Visit(const Ripetizione& sign) override
    {
        Attributes attributes = Open("<repetition", sign, Attributes::Before);
        attributes.Add("TYPE", NameOf(kRepeatSigns, sign.GetKind())).Add("STAFF", sign.GetStaff());
        if (sign.GetKind() == Kind::RipBattuta) {
            const Battuta* measure = sign.GetBattuta();
            // Only the number at the start of the sign's text is used, and a sign outside a
            // measure gets 0.
            attributes.Add("MEASURES", measure ? LeadingInt(measure->GetSignText(MeasureSlot::RepeatCount)) : 0);
        }
        m_out += ">";
        // It has no signs of its own, but keeps those that a file hung on it.
        WriteSigns(sign, kRestSigns);
        Close(sign, "</repetition>");
    }

private:
    // The result is a copy, but it refers to the same output string, so attributes added to it
    // still follow the ID.
    Attributes Open(const char* tag, const Figura& figure, Attributes::Blank blank)
    {
        m_out += tag;
        return Attributes(m_out, blank).Add("ID", figure.GetSeqNumber());
    }

    void Close(const Figura& figure, const char* tag)
    {
        // The spacing is the last child, after the signs.
        SaveUserSpacing(m_out, figure);
        m_out += tag;
    }

    /// A change of clef or key is an empty element, unless the user has hung something on it or moved what follows.
    void CloseChange(const Spazio& change, const char* tag)
    {
        const bool bare = change.GetSigns().IsEmpty() && !HasUserSpacing(change.Spacings());
        m_out += bare ? "/>" : ">";
        if (bare)
            return;
        WriteSigns(change, kSpaceSigns);
        Close(change, tag);
    }

    std::string GetLink(const Figura& figure) const
    {
        // An empty link never reaches the translation, and escaping comes last so that it covers
        // the translated text.
        return XmlEscape(m_translate && !figure.GetLink().empty() ? m_translate(figure.GetLink()) : figure.GetLink());
    }

    void WriteSlot(const Figura& figure, SignSlot slot)
    {
        // Signs that share a slot keep the order in which the figure holds them.
        for (const Indicazione& sign : figure.GetSigns()) {
            if (sign.GetSlot() == slot)
                WriteXML(m_out, sign);
        }
    }

    void WriteTechnique(const Figura& figure)
    {
        // Pizzicato changes the order: the string number then comes before the instrument sign,
        // otherwise after it. The bow signs follow in both cases.
        const bool plucked = figure.FindSign(Kind::Pizzicato);
        for (const SignSlot slot : {plucked ? StringNumber : Instrument, plucked ? Instrument : StringNumber,
                                    BowPosition, BowPart, BowDirection})
            WriteSlot(figure, slot);
    }

    void WriteSigns(const Figura& figure, std::span<const SignSlot> order)
    {
        if (figure.GetSigns().IsEmpty())
            return;
        // A slot missing from `order` is not written. String number and bow signs are reached
        // through Instrument, so a new slot has to be added to the lists or to WriteTechnique.
        for (const SignSlot slot : order)
            slot == Instrument ? WriteTechnique(figure) : WriteSlot(figure, slot);
    }

    std::string& m_out;
    const LinkTranslation& m_translate;
};

}  // namespace

void SaveUserSpacing(std::string& out, const Figura& figure)
{
    WriteSpacing(out, figure.Spacings(), Attributes::Before);
}

void WriteXML(std::string& out, const Figura& figure, const LinkTranslation& translate)
{
    FigureWriter writer(out, translate);
    figure.Accept(writer);
}

// The caller writes the start of the tag, ending in a blank, and afterwards the user spacing and
// the end tag; this closes only the start tag with ">".
void WriteXMLBody(std::string& out, const Nota& note, const LinkTranslation& translate)
{
    FigureWriter(out, translate).WriteBody(note);
}

void SaveXML(std::string& out, const Accordo& chord, const LinkTranslation& translate)
{
    WriteXML(out, chord, translate);
}

void WriteLayer(std::string& out, const Layer& layer, const LinkTranslation& translate)
{
    // The first two layers always exist, so they are always written. This model makes the others up to the one that
    // is used, so one of them is written while it holds a figure or a spacing of its own.
    if (layer.GetIndex() > 1 && layer.IsEmpty() && !HasUserSpacing(layer.Offsets()))
        return;
    // Numbers in the file start at 1. An empty second layer, index 1, is still written as
    // NUMBER="2", while an empty third one without spacing has already returned.
    out += Format(R"(<layer NUMBER="%d">)", layer.GetIndex() + 1);
    WriteSpacing(out, layer.Offsets(), Attributes::After);
    for (const Figura& figure : layer.GetFigures())
        WriteXML(out, figure, translate);
    out += "</layer>";
}

}  // namespace partora::xml
