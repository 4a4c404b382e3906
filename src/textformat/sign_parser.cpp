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

void Attach(Figura& figure, std::unique_ptr<Indicazione> sign, bool above)
{
    sign->SetAbove(above);
    figure.Attach(std::move(sign));
}

void Attach(Figura& figure, Kind kind, bool above)
{
    if (kind != Kind::None)
        Attach(figure, Indicazione::Make(kind), above);
}

bool ParseSideAfterComma(ScoreLexer& in)
{
    in.Expect(",");
    return in.OneOf(kSides);
}

/// The keyword and its opening bracket.
bool Open(ScoreLexer& in, std::string_view keyword)
{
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
    return std::clamp(in.Integer(), 0, 9);
}

void ParseAccidentals(ScoreLexer& in, Nota& note)
{
    std::optional<Kind> kind = in.Accept("BA") ? in.OneOf(kAccidentals) : in.Accept(kAccidentals);
    if (!kind)
        return;
    for (; kind; kind = in.Accept(kAccidentals)) {
        if (kind != Kind::None)
            note.Attach(std::make_unique<Alterazione>(*kind));
    }
    in.Accept("EA");
}

void ParseOrnament(ScoreLexer& in, Nota& note)
{
    auto [kind, doubled] = in.OneOf(kOrnaments);
    int number = doubled;
    if (kind == Kind::Trillo || kind == Kind::Tremolo) {
        in.Expect(",");
        number = in.Integer();
    }
    auto ornament = std::make_unique<Abbellimento>(kind, number);
    const bool above = ParseSideAfterComma(in);
    if (in.At(",")) {
        for (const Side side : {Side::Above, Side::Below}) {
            in.Expect(",");
            ornament->SetAlterazione(in.Accept(kAccidentals).value_or(Kind::None), side);
        }
    }
    in.Expect(")");
    Attach(note, std::move(ornament), above);
}

/// A name that the rules do not declare takes their first symbol; without any, the expression is left out.
void ParseDeclaredArticulation(ScoreLexer& in, Nota& note)
{
    const std::string name = in.RawString();
    std::printf("--------------->STRINGA=%s\n", name.c_str());
    int index = Rules().FindSymbol(name);
    if (index >= 0) {
        std::printf("--------------->idsym=%d\n", index);
    } else {
        std::printf("--------->caso strano...\n");
        index = 0;
    }
    const bool above = Close(in);
    note.GetEspressComposta().AddEspressioneAt(Kind::EspGenerica, above, index);
}

void ParseArticulations(ScoreLexer& in, Nota& note)
{
    if (!in.Accept("BE") && !in.At("EX"))
        return;
    in.Require(in.At("EX"));
    while (Open(in, "EX")) {
        if (in.At(Type::String)) {
            ParseDeclaredArticulation(in, note);
            continue;
        }
        const std::array<Kind, 2> kinds = in.OneOf(kArticulations);
        const bool above = Close(in);
        for (const Kind kind : kinds)
            note.GetEspressComposta().AddEspressioneAt(kind, above);
    }
    in.Accept("EE");
}

void ParseStringNumber(ScoreLexer& in, Figura& figure)
{
    if (Open(in, "STN")) {
        const int number = ParseDigit(in);
        Attach(figure, std::make_unique<Corda>(number, false, NumberFrame::Plain), Close(in));
    }
}

void ParseBowing(ScoreLexer& in, Figura& figure)
{
    const bool above = in.OneOf(kSides);
    in.Expect(",");
    Attach(figure, in.OneOf(kTruths) ? Kind::Arco : Kind::None, above);
    in.Expect(")");
    for (const auto& alternatives : kBowings) {
        if (const auto kind = in.Accept(alternatives))
            Attach(figure, *kind, ParseSideAfterComma(in));
    }
    ParseStringNumber(in, figure);
}

void ParseChordDiagram(ScoreLexer& in, Figura& figure)
{
    ChordShape shape;
    in.Expect("NSTR");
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
        Attach(figure, std::make_unique<DitaCorde>(std::move(shape)), above);
}

void ParseTechnique(ScoreLexer& in, Figura& figure)
{
    if (!in.Accept("BS"))
        return;
    if (Open(in, "ARC")) {
        ParseBowing(in, figure);
    } else if (in.Accept("PIZ")) {
        Attach(figure, Kind::Pizzicato, ParseSideAfterComma(in));
        ParseStringNumber(in, figure);
    } else if (const auto pedal = in.Accept(kPedals)) {
        Attach(figure, *pedal, in.OneOf(kSides));
    } else if (in.Accept("TABL")) {
        ParseChordDiagram(in, figure);
    } else if (in.OneOf(kOtherTechniques)) {
        in.String();
    }
    in.Expect("ES");
}

void ParseText(ScoreLexer& in, Figura& figure, Kind kind)
{
    auto text = std::make_unique<FigureText>(kind, in.String());
    Attach(figure, std::move(text), ParseSideAfterComma(in));
}

}  // namespace

void ParseHeadSigns(ScoreLexer& in, Nota& note)
{
    ParseAccidentals(in, note);
    if (Open(in, "FIN")) {
        const int finger = ParseDigit(in);
        Attach(note, std::make_unique<Diteggiato>(finger, 0), Close(in));
    }
}

void ParseNoteSigns(ScoreLexer& in, Nota& note)
{
    if (Open(in, "ORN"))
        ParseOrnament(in, note);
    if (Open(in, "TSTEM")) {
        note.Attach(std::make_unique<Suddivisione>(in.Integer()));
        in.Expect(")");
    }
    ParseArticulations(in, note);
    if (Open(in, "MUT")) {
        const Kind mute = in.OneOf(kMutes);
        Attach(note, mute, Close(in));
    }
    if (const auto harmonic = in.Accept(kHarmonics))
        Attach(note, *harmonic, in.OneOf(kSides));
}

void ParseFigureSigns(ScoreLexer& in, Figura& figure)
{
    ParseTechnique(in, figure);
    if (in.Accept("FER"))
        Attach(figure, std::make_unique<Corona>(FermataType::Medium), in.OneOf(kSides));
    if (in.Accept("PVAL")) {
        const PerLayout<Spacing> read = figure.Spacings();
        figure.SetDots(in.Integer());
        figure.Spacings() = read;
    }
    if (Open(in, "TDIN")) {
        const int dynamic = in.OneOf(kDynamics);
        Attach(figure, std::make_unique<TDinamico>(dynamic), Close(in));
    }
    ParseTags(in, figure);
    // A chord diagram comes last, in a frame of its own.
    ParseTechnique(in, figure);
}

void ParseTags(ScoreLexer& in, Figura& figure)
{
    for (const auto& [kind, keyword] : kTags) {
        if (!Open(in, keyword))
            continue;
        ParseText(in, figure, kind);
        if (in.Accept(","))
            ParseText(in, figure, kind);
        in.Expect(")");
    }
    if (in.Accept("GLA"))
        Attach(figure, Kind::Occhiali, in.OneOf(kSides));
}

}  // namespace partora::vds
