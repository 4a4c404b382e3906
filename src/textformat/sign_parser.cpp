/*
 * Reads the signs of notes and figures from a score text into PendingMarks, which holds them until
 * there is a figure to take them. An absent keyword leaves the lexer where it was, so most signs
 * are optional, but they are taken only in the order in which the calls below ask for them. That
 * order and the punctuation have to agree with what FormatHeadSigns, FormatNoteSigns,
 * FormatFigureSigns and FormatTags write. AttachPendingMarks then hands the collected signs over
 * and empties the store for the next figure.
 */
#include "symbols/abbellimento.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/value_signs.h"
#include "textformat/keywords.h"
#include "textformat/symbol_parser.h"

#include <cstdio>

namespace partora::vds {
namespace {

using Type = ScoreLexer::Type;

// A word of the tables may stand for Kind::None. The caller has already read it and its side, so
// the text stays in step and only the sign is left out.
void Put(PendingMarks& marks, Kind kind, bool above)
{
    if (kind != Kind::None)
        marks.Put(Indicazione::Make(kind), above);
}

bool ParseSideAfterComma(ScoreLexer& in)
{
    in.Expect(",");
    return in.OneOf(kSides);
}

/// The keyword and its opening bracket.
bool Open(ScoreLexer& in, std::string_view keyword)
{
    // Without the keyword nothing is consumed, bracket included, so the caller can go on to test
    // for the next sign.
    const bool found = in.Accept(keyword);
    if (found)
        in.Expect("(");
    return found;
}

/// The side and the closing bracket.
bool Close(ScoreLexer& in)
{
    const bool above = ParseSideAfterComma(in);
    in.Expect(")");
    return above;
}

int ParseDigit(ScoreLexer& in)
{
    // Values outside one digit are drawn to the nearer end: 12 becomes 9 and -3 becomes 0.
    return std::clamp(in.Integer(), 0, 9);
}

void ParseAccidentals(ScoreLexer& in, PendingMarks& marks)
{
    // After "BA" an accidental is required; without it the list may be bare or missing altogether.
    // The loop below then takes accidentals for as long as they follow one another.
    std::optional<Kind> kind = in.Accept("BA") ? in.OneOf(kAccidentals) : in.Accept(kAccidentals);
    if (!kind)
        return;
    for (; kind; kind = in.Accept(kAccidentals)) {
        if (kind != Kind::None)
            marks.Put(std::make_unique<Alterazione>(*kind));
    }
    in.Accept("EA");
}

void ParseOrnament(ScoreLexer& in, PendingMarks& marks)
{
    auto [kind, doubled] = in.OneOf(kOrnaments);
    // For a mordent the word itself tells whether it is doubled, which gives 0 or 1. Only a trill
    // or tremolo has a number of its own in the text.
    int number = doubled;
    if (kind == Kind::Trillo || kind == Kind::Tremolo) {
        in.Expect(",");
        number = in.Integer();
    }
    auto ornament = std::make_unique<Abbellimento>(kind, number);
    const bool above = ParseSideAfterComma(in);
    // The file's accidentals stand as it gives them, whatever an edit of this ornament would allow.
    if (in.At(",")) {
        // Once one comma follows the side, both places are expected, the upper first. An empty
        // place still has its comma, so a lower accidental alone is written as two commas and then
        // its word.
        for (const bool upper : {true, false}) {
            in.Expect(",");
            const Kind accidental = in.Accept(kAccidentals).value_or(Kind::None);
            if (accidental == Kind::None)
                continue;
            auto sign = std::make_unique<Alterazione>(accidental);
            sign->SetSmall(true);
            upper ? ornament->SetAccSup(std::move(sign)) : ornament->SetAccInf(std::move(sign));
        }
    }
    in.Expect(")");
    marks.Put(std::move(ornament), above);
}

/// A name that the rules do not declare takes their first symbol; without any, the expression is left out.
void ParseDeclaredArticulation(ScoreLexer& in, PendingMarks& marks)
{
    const std::string name = in.RawString();
    std::printf("--------------->STRINGA=%s\n", name.c_str());
    int index = Rules().RuskaSymbols().FindSymbol(name);
    if (index >= 0) {
        std::printf("--------------->idsym=%d\n", index);
    } else {
        std::printf("--------->caso strano...\n");
        index = 0;
    }
    const bool above = Close(in);
    marks.PutArticulation(Kind::EspGenerica, above, index);
}

void ParseArticulations(ScoreLexer& in, PendingMarks& marks)
{
    if (!in.Accept("BE") && !in.At("EX"))
        return;
    // An opened list must hold at least one articulation, which is why the writer leaves out the
    // frame of an empty one.
    in.Require(in.At("EX"));
    while (Open(in, "EX")) {
        if (in.At(Type::String)) {
            ParseDeclaredArticulation(in, marks);
            continue;
        }
        // One word can stand for two articulations. Both get the same side, and the writer later
        // gives each an "EX" of its own.
        const std::array<Kind, 2> kinds = in.OneOf(kArticulations);
        const bool above = Close(in);
        for (const Kind kind : kinds)
            marks.PutArticulation(kind, above);
    }
    in.Accept("EE");
}

void ParseStringNumber(ScoreLexer& in, PendingMarks& marks)
{
    if (Open(in, "STN")) {
        // The number is read before the call that uses Close, because C++ does not fix the order
        // in which arguments are evaluated and the side could otherwise be read first.
        const int number = ParseDigit(in);
        marks.Put(std::make_unique<Corda>(number, false, NumberFrame::Plain), Close(in));
    }
}

void ParseBowing(ScoreLexer& in, PendingMarks& marks)
{
    const bool above = in.OneOf(kSides);
    in.Expect(",");
    auto bowing = std::make_unique<Arco>();
    bowing->ShowArco(in.OneOf(kTruths));
    marks.Put(std::move(bowing), above);
    in.Expect(")");
    // Each group of alternatives gives at most one sign, and the groups are tried in table order.
    // FormatTechnique walks the same table, so a change of its order affects reading and writing
    // alike.
    for (const auto& alternatives : kBowings) {
        if (const auto kind = in.Accept(alternatives))
            Put(marks, *kind, ParseSideAfterComma(in));
    }
    ParseStringNumber(in, marks);
}

void ParseChordDiagram(ScoreLexer& in, PendingMarks& marks)
{
    ChordShape shape;
    in.Expect("NSTR");
    // The count of strings is read only to get past it; the shape is filled from the four texts
    // and the position.
    in.Integer();
    for (const auto& [keyword, text] : {std::pair("CHNAM", &shape.name), std::pair("FRETS", &shape.frets),
                                        std::pair("FINGS", &shape.fingers), std::pair("BARRE", &shape.barre)}) {
        in.Expect(keyword);
        *text = in.String();
    }
    in.Expect("HEAD");
    shape.position = in.Integer();
    const bool above = in.OneOf(kSides);
    // A diagram that cannot be drawn is left out, and the rest of the score read.
    if (shape.IsValid())
        marks.Put(std::make_unique<DitaCorde>(std::move(shape)), above);
}

/// The words, the side and the arrow of a change of tuning.
void ParseTimpano(ScoreLexer& in, PendingMarks& marks)
{
    auto timpano = std::make_unique<Timpano>(in.String());
    const bool above = ParseSideAfterComma(in);
    in.Expect(",");
    timpano->SetArrow(in.Integer());
    marks.Put(std::move(timpano), above);
}

void ParseTechnique(ScoreLexer& in, PendingMarks& marks)
{
    if (!in.Accept("BS"))
        return;
    // A frame holds one technique, chosen by its first word. Only bowing and pizzicato go on to
    // look for a string number.
    if (Open(in, "ARC")) {
        ParseBowing(in, marks);
    } else if (in.Accept("PIZ")) {
        Put(marks, Kind::Pizzicato, ParseSideAfterComma(in));
        ParseStringNumber(in, marks);
    } else if (const auto pedal = in.Accept(kPedals)) {
        Put(marks, *pedal, in.OneOf(kSides));
    } else if (in.Accept("TABL")) {
        ParseChordDiagram(in, marks);
    } else if (in.Accept(kTimpaniWord)) {
        if (in.At(Type::String))
            ParseTimpano(in, marks);
    } else if (in.OneOf(kOtherTechniques)) {
        // The text that follows such a word is read and dropped, so that the closing "ES" comes
        // next.
        in.String();
    }
    in.Expect("ES");
}

void ParseText(ScoreLexer& in, PendingMarks& marks, Kind kind)
{
    auto text = std::make_unique<FigureText>(kind, in.String());
    marks.Put(std::move(text), ParseSideAfterComma(in));
}

}  // namespace

void ParseHeadSigns(ScoreLexer& in, PendingMarks& marks)
{
    ParseAccidentals(in, marks);
    if (Open(in, "FIN")) {
        // A finger is stored in a byte.
        const int finger = in.Integer() & 0xFF;
        // The mask keeps the low eight bits, so 260 is stored as 4.
        marks.Put(std::make_unique<Diteggiato>(finger, 0), Close(in));
    }
}

void PendingMarks::Put(std::unique_ptr<Indicazione> sign, bool above)
{
    sign->SetAbove(above);
    Put(std::move(sign));
}

void PendingMarks::AttachPendingMarks(Figura& figure)
{
    // The figure takes ownership here, which leaves empty pointers in the list until it is cleared
    // below.
    for (std::unique_ptr<Indicazione>& sign : m_signs)
        figure.Attach(std::move(sign));
    // Articulations are kept as kind, side and symbol because a note builds them in its own
    // compound expression. Those collected for a figure that is not a Nota are dropped by the
    // clearing below.
    if (auto* note = dynamic_cast<Nota*>(&figure)) {
        for (const auto& [kind, above, symbol] : m_articulations)
            note->GetEspressComposta().AddEspressioneAt(kind, above, symbol);
    }
    if (m_dots) {
        // The dots of a figure that a file reads leave its spacing as the file gives it.
        const PerLayout<Spacing> read = figure.Spacings();
        figure.SetDots(*m_dots);
        figure.Spacings() = read;
    }
    // Without this the next figure would receive the same articulations and dots again.
    ClearPendingMarks();
}

void PendingMarks::ClearPendingMarks()
{
    m_signs.clear();
    m_articulations.clear();
    m_dots.reset();
}

// Every sign here is optional, but the order is fixed: a "TSTEM" that comes after "MUT" is not
// taken. A new sign needs the same place here and in FormatNoteSigns.
void ParseNoteSigns(ScoreLexer& in, PendingMarks& marks)
{
    if (Open(in, "ORN"))
        ParseOrnament(in, marks);
    if (Open(in, "TSTEM")) {
        marks.Put(std::make_unique<Suddivisione>(in.Integer()));
        in.Expect(")");
    }
    ParseArticulations(in, marks);
    if (Open(in, "MUT")) {
        const Kind mute = in.OneOf(kMutes);
        Put(marks, mute, Close(in));
    }
    if (const auto harmonic = in.Accept(kHarmonics))
        Put(marks, *harmonic, in.OneOf(kSides));
}

void ParseFigureSigns(ScoreLexer& in, PendingMarks& marks)
{
    ParseTechnique(in, marks);
    // The text carries only the side of a fermata, so the type is always Medium after reading.
    if (in.Accept("FER"))
        marks.Put(std::make_unique<Corona>(FermataType::Medium), in.OneOf(kSides));
    if (in.Accept("PVAL"))
        marks.PutDots(in.Integer());
    if (Open(in, "TDIN")) {
        const int dynamic = in.OneOf(kDynamics);
        marks.Put(std::make_unique<TDinamico>(dynamic), Close(in));
    }
    ParseTags(in, marks);
    // A chord diagram comes last, in a frame of its own.
    ParseTechnique(in, marks);
}

void ParseTags(ScoreLexer& in, PendingMarks& marks)
{
    // Tags are taken in table order, each at most once. One bracket may hold a second text with
    // its own side after a comma, and this becomes a second sign of the same kind.
    for (const auto& [kind, keyword] : kTags) {
        if (!Open(in, keyword))
            continue;
        ParseText(in, marks, kind);
        if (in.Accept(","))
            ParseText(in, marks, kind);
        in.Expect(")");
    }
    if (in.Accept("GLA"))
        Put(marks, Kind::Occhiali, in.OneOf(kSides));
}

}  // namespace partora::vds
