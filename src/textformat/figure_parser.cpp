#include "symbols/pausa.h"
#include "symbols/value_signs.h"
#include "textformat/keywords.h"
#include "textformat/symbol_parser.h"

#include <algorithm>
#include <limits>
#include <set>

namespace partora::vds {
namespace {

using Figure = std::unique_ptr<Figura>;
using Type = ScoreLexer::Type;

/// A chord has at least that many notes, and a group that many members.
constexpr int kFewestMembers = 2;
/// The staff step of a space that a file reads.
constexpr int kSpaceStep = 8;

class LayerParser {
public:
    LayerParser(ScoreLexer& in, Battuta& measure, Layer& layer, ReadNumbers& numbers)
        : m_in(in), m_measure(measure), m_layer(layer), m_numbers(numbers)
    {
    }

    void Parse()
    {
        ParseSpacings("SLY", "SLYPV", m_layer.Offsets(), true);
        for (;;) {
            if (m_in.Accept("BF")) {
                m_marks.ClearPendingMarks();
                Figure figure = ParseNumbered([&] { return ParseBody(); });
                m_numbers.Remember(*figure);
                m_layer.AddFigura(std::move(figure));
                m_in.Expect("EF");
                m_marks.ClearPendingMarks();
            } else if (m_in.Accept("BAC")) {
                Figure chord = ParseChord();
                m_marks.AttachPendingMarks(*chord);
                m_numbers.Remember(*chord);
                NumberMembersApart(*chord);
                m_layer.AddFigura(std::move(chord));
                m_marks.ClearPendingMarks();
            } else if (m_in.Accept("BB")) {
                ParseGroup();
            } else {
                return;
            }
        }
    }

private:
    /// A sequence number and a staff, then the figure that they belong to, which takes the signs read for it.
    template <class Parse>
    std::invoke_result_t<Parse> ParseNumbered(const Parse& parse)
    {
        const int number = m_in.Integer();
        // -1 is the staff of a chord that lies on several.
        // A staff that the measure does not have stands for its last.
        const int staff = m_in.Accept("STFN") ? std::clamp(m_in.Integer(), -1, m_measure.GetNumPentagrammi() - 1) : 0;
        auto figure = parse();
        m_marks.AttachPendingMarks(*figure);
        figure->SetSeqNumber(number);
        if (figure->GetKind() != Kind::Accordo)
            figure->SetStaff(std::max(staff, 0));
        return figure;
    }

    /// For the main score and the part: as justified, and then the user's.
    void ParseSpacing(Spacing& main, Spacing& part, bool userIsOptional)
    {
        const auto next = [&] { return std::clamp(m_in.Integer(), -kWidestSpacing, kWidestSpacing); };
        main.automatic = next();
        part.automatic = next();
        const bool hasUser = !userIsOptional || m_in.At(Type::Integer);
        main.user = hasUser ? next() : 0;
        part.user = hasUser ? next() : 0;
    }

    void ParseSpacings(const char* screen, const char* print, PerLayout<Spacing>& spacings, bool userIsOptional)
    {
        if (!m_in.Accept(screen))
            return;
        ParseSpacing(spacings[LayoutSlot::Main], spacings[LayoutSlot::Part], userIsOptional);
        if (m_in.Accept(print))
            ParseSpacing(spacings[LayoutSlot::PrintMain], spacings[LayoutSlot::PrintPart], userIsOptional);
    }

    void ParseSpacings(Figura& figure) { ParseSpacings("G", "GPV", figure.Spacings(), false); }

    Figure ParseBody()
    {
        if (const auto value = m_in.Accept(kNoteValues))
            return ParseNote(*value);
        if (const auto value = m_in.Accept(kRestValues))
            return ParseRest(*value);
        if (const auto kind = m_in.Accept(kRepeatSigns)) {
            auto sign = std::make_unique<Ripetizione>(*kind);
            ParseFigureSigns(m_in, m_marks);
            return sign;
        }
        if (m_in.Accept("SX"))
            return ParseSpace();
        // A change of key or clef is a space, and may carry what a space does after its own words. A key is laid
        // out at once, as though no key came before it; the layout of the measure then finds the one that does.
        if (m_in.Accept("KS")) {
            auto key = std::make_unique<ArmaturaChiave>(m_in.OneOf(kKeys));
            key->UpdateAlterazioni();
            return ParseSpaceSigns(std::move(key));
        }
        m_in.Expect("CLEF");
        const Kind clef = m_in.OneOf(kClefs);
        return ParseSpaceSigns(std::make_unique<Chiave>(clef, m_in.Accept(kClefSizes).value_or(false)));
    }

    void ParseShape(Nota& note)
    {
        if (m_in.Accept("HEADNOTA"))
            note.SetHeadKind(static_cast<HeadKind>(m_in.OneOf(kHeads)));
        ParseSpacings(note);
    }

    /// Only the direction is stored; the length comes from the rules when the measure is whole. A note of a chord
    /// that names a direction gives it to the chord, and one that names none leaves the chord's as it is.
    void ParseStem(Nota& note, Accordo* chord = nullptr)
    {
        if (m_in.Accept("S"))
            (chord ? static_cast<Nota&>(*chord) : note).SetStemLength(m_in.OneOf(kSides) ? 1 : -1);
        else if (!chord)
            note.SetStemLength(-1);
    }

    void ParseHead(Nota& note, Accordo* chord = nullptr)
    {
        ParseStem(note, chord);
        m_in.Expect("HN");
        note.SetStaffStep(m_in.Integer());
        if (m_in.Accept("SN")) {
            note.SetSmall(m_in.OneOf(kTruths));
            note.SetAcciaccatura(m_in.Accept("ACC"));
        }
        if (m_in.Accept("HEADCODE"))
            note.SetHeadCode(m_in.String());
        ParseHeadSigns(m_in, m_marks);
    }

    Figure ParseNote(Kind value)
    {
        auto note = std::make_unique<Nota>(value);
        ParseShape(*note);
        ParseHead(*note);
        ParseNoteSigns(m_in, m_marks);
        ParseFigureSigns(m_in, m_marks);
        return note;
    }

    Figure ParseRest(Kind value)
    {
        if (value == Kind::PGenerica)
            m_measure.SetSign(MeasureSlot::Count,
                              std::make_unique<Riferimento>(Kind::NumPausa, std::to_string(m_in.Integer())));
        auto rest = std::make_unique<Pausa>(value);
        ParseSpacings(*rest);
        m_in.Expect("HN");
        rest->SetStaffStep(m_in.Integer());
        rest->SetSmall(m_in.Accept("SR") && m_in.OneOf(kTruths));
        ParseFigureSigns(m_in, m_marks);
        return rest;
    }

    Figure ParseSpace()
    {
        double size = 0;
        if (m_in.Accept("(")) {
            size = std::clamp<double>(m_in.Number(), INT16_MIN, INT16_MAX);
            m_in.Expect(")");
        }
        auto space = std::make_unique<Spazio>(static_cast<int>(size));
        space->SetStaffStep(kSpaceStep);
        return ParseSpaceSigns(std::move(space));
    }

    /// Only in the second layer does an anchor of a beam stand where a space does.
    Figure ParseAnchor()
    {
        auto space = std::make_unique<Spazio>();
        space->SetStaffStep(m_layer.GetIndex() == 1 ? kSpaceStep : 0);
        ParseSpacings(*space);
        return ParseSpaceSigns(std::move(space));
    }

    Figure ParseSpaceSigns(Figure space)
    {
        if (m_in.Accept("BR"))
            m_marks.Put(std::make_unique<PrFiato>());
        ParseTags(m_in, m_marks);
        return space;
    }

    /// Of the notes of a chord, or the members of a group, that a file numbers alike, all but the first go to the
    /// layer without a number and are numbered anew, so that each has an address of its own. The file's addresses
    /// of that number lead to the first (`ReadNumbers`).
    static void NumberMembersApart(Figura& holder)
    {
        std::set<int> numbers;
        for (Figura& member : holder.GetMembers()) {
            if (!numbers.insert(member.GetSeqNumber()).second)
                member.SetSeqNumber(0);
        }
    }

    /// With no signs pending.
    std::unique_ptr<Nota> MakeChordNote(const Accordo& chord)
    {
        m_marks.ClearPendingMarks();
        return std::make_unique<Nota>(chord.GetValue());
    }

    void ParseChordNotes(Accordo& chord)
    {
        while (m_in.Accept("NA")) {
            const Nota* added = chord.AddNota(ParseNumbered([&] {
                std::unique_ptr<Nota> note = MakeChordNote(chord);
                note->SetHeadKind(chord.GetHeadKind());
                ParseHead(*note, &chord);
                return note;
            }));
            if (added)
                chord.SetAcciaccatura(chord.IsAcciaccatura() || added->IsAcciaccatura());
        }
        m_in.Require(chord.GetMembers().GetCount() >= kFewestMembers);
    }

    Figure ParseChord()
    {
        const int number = m_in.At(Type::Integer) ? m_in.Integer() : 0;
        const bool small = m_in.Accept("SN") && m_in.OneOf(kTruths);
        auto chord = std::make_unique<Accordo>(m_in.OneOf(kNoteValues));
        chord->SetSeqNumber(number);
        chord->SetSmall(small);
        ParseShape(*chord);
        ParseSpacings(*chord);
        ParseStem(*chord);
        m_in.Expect("FING");
        chord->SetFingeringSide(m_in.OneOf(kSides));
        ParseChordNotes(*chord);
        ParseNoteSigns(m_in, m_marks);
        if (m_in.Accept("ARP")) {
            const int height = std::clamp<int>(m_in.Integer(), 0, INT16_MAX);
            auto arpeggio = std::make_unique<Arpeggio>(m_in.Accept(kArpeggioArrows).value_or(ArpeggioDirection::None));
            arpeggio->SetHeight(height);
            chord->Attach(std::move(arpeggio));
        }
        ParseFigureSigns(m_in, m_marks);
        m_in.Expect("EAC");
        return chord;
    }

    /// The first member, when it is a note, gives the group its side. A beam between two staves is written with
    /// each note's own stem: then the upper staff's stems point down and the lower staff's up.
    static std::optional<GroupStems> GetStems(const std::vector<Figure>& members)
    {
        bool up = false;
        bool down = false;
        int upperStaff = std::numeric_limits<int>::max();
        int lowerStaff = std::numeric_limits<int>::min();
        for (const Figure& member : members) {
            if (!member->IsNota())
                continue;
            const int stem = static_cast<const Nota&>(*member).GetStemLength();
            up = up || stem > 0;
            down = down || stem < 0;
            upperStaff = std::min(upperStaff, member->GetStaff());
            lowerStaff = std::max(lowerStaff, member->GetStaff());
        }
        if (up && down && upperStaff < lowerStaff)
            return upperStaff > 0 ? GroupStems::Staff23 : GroupStems::Staff12;
        const Figura& first = *members.front();
        if (!first.IsNota())
            return std::nullopt;
        return static_cast<const Nota&>(first).GetStemLength() >= 1 ? GroupStems::Up : GroupStems::Down;
    }

    void ParseGroup()
    {
        auto group = std::make_unique<GruppoNote>();
        group->SetSeqNumber(m_in.Integer());
        std::vector<Figure> members;
        while (m_in.Accept("NB")) {
            m_marks.ClearPendingMarks();
            members.push_back(ParseNumbered([&] {
                return m_in.Accept("BAC") ? ParseChord() : m_in.Accept("ANC") ? ParseAnchor() : ParseBody();
            }));
        }
        m_in.Require(members.size() >= kFewestMembers);
        m_in.Expect("EB");
        m_marks.AttachPendingMarks(*members.back());

        if (const std::optional<GroupStems> stems = GetStems(members))
            group->SetStemDir(*stems);
        m_numbers.Remember(*group);
        for (const Figure& member : members)
            m_numbers.Remember(*member, group->GetSeqNumber());
        std::set<int> numbers;
        for (const Figure& member : members) {
            NumberMembersApart(*member);
            if (!numbers.insert(member->GetSeqNumber()).second)
                member->SetSeqNumber(0);
        }
        m_layer.AddGroup(std::move(group), std::move(members));
        m_marks.ClearPendingMarks();
    }

    ScoreLexer& m_in;
    Battuta& m_measure;
    Layer& m_layer;
    ReadNumbers& m_numbers;
    PendingMarks m_marks;
};

}  // namespace

void ParseLayer(ScoreLexer& in, Battuta& measure, Layer& layer, ReadNumbers& numbers)
{
    LayerParser(in, measure, layer, numbers).Parse();
}

}  // namespace partora::vds
