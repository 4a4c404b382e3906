/*
 * Pins the number that GetKind() answers for the classes of the score. A table of makers builds
 * one object at a time, and its answer is compared with a literal code rather than with the
 * enumerator, so renumbering the enum would fail here. Further tests cover classes that answer 0
 * or a base's number, the class hierarchy of the playing signs, and the ranges behind IsRest,
 * IsNote, IsClef, IsAccidental and IsRepeatSign. The last ones check that ClearAttached() strips
 * signs but leaves a figure's kind and a chord's notes.
 */
#include "core/graphics/bezier.h"
#include "core/graphics/slur.h"
#include "core/graphics/text.h"
#include "core/score/battuta.h"
#include "core/score/lista_sillabe.h"
#include "core/score/parentesi.h"
#include "core/score/pentagramma.h"
#include "core/score/spartito.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/alteraz_composta.h"
#include "symbols/alterazione.h"
#include "symbols/armatura_chiave.h"
#include "symbols/barra.h"
#include "symbols/chiave.h"
#include "symbols/dita_corde.h"
#include "symbols/espress_composta.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/intestazione.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/tempo.h"
#include "symbols/value_signs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace partora {
namespace {

using Maker = std::function<std::unique_ptr<DrawObject>()>;

// Hides the concrete type behind DrawObject, so that one table can hold classes of all sorts.
// Nothing is built until the maker is called.
template <class T>
Maker Made()
{
    return [] { return std::make_unique<T>(); };
}

// The arguments are copied into the closure and handed on as constant copies, so the maker can
// outlive the expression that made it and be called more than once. A string_view argument copies
// just the view; the row that uses one points it at a literal.
template <class T, class... Args>
Maker MadeWith(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

struct Row {
    int code;
    Maker make;
};

// Files, commands and the formatting rules know each class by this number alone.
TEST(KindCodes, EveryClassAnswersItsOwnNumber)
{
    // The makers of ParGraffa and ParQuadra capture these two by reference, so they are declared
    // before the table and outlive the objects made from it.
    Spartito upper;
    Spartito lower;
    // Number 41 occurs twice, since Ripetizione has the same number as a plain Figura. The mute
    // and harmonic classes take their number as an argument, so there the row passes in what it
    // expects back.
    const Row rows[] = {
        {2, Made<Text>()},
        {6, Made<TNumerico>()},
        {10, Made<DoppioDiesis>()},
        {11, Made<DoppioBemolle>()},
        {12, Made<Diesis>()},
        {13, Made<Diesis1Q>()},
        {14, Made<Diesis3Q>()},
        {15, Made<Bemolle>()},
        {16, Made<Bemolle1Q>()},
        {17, Made<Bemolle3Q>()},
        {18, Made<Bequadro>()},
        {20, MadeWith<Battuta>(1)},
        {22, Made<ArmaturaChiave>()},
        {23, Made<Tempo>()},
        {24, Made<CViolino>()},
        {25, Made<CViolino8>()},
        {26, Made<CBasso>()},
        {27, Made<CBasso8>()},
        {28, Made<CBaritono>()},
        {29, Made<CTenore>()},
        {30, Made<CContralto>()},
        {31, Made<CMezzoSoprano>()},
        {32, Made<CSoprano>()},
        {33, Made<BSingola>()},
        {34, Made<BDoppia>()},
        {35, Made<BFinale>()},
        {36, Made<BInizioRit>()},
        {37, Made<BFineRit>()},
        {38, Made<BInizioFine>()},
        {39, [&] { return std::make_unique<ParGraffa>(upper, lower); }},
        {40, [&] { return std::make_unique<ParQuadra>(upper, lower); }},
        {41, Made<Figura>()},
        {41, Made<Ripetizione>()},
        {42, Made<Pausa>()},
        {43, Made<PQuattroBattute>()},
        {44, Made<PDueBattute>()},
        {45, Made<PSemibreve>()},
        {46, Made<PMinima>()},
        {47, Made<PSemiminima>()},
        {48, Made<PCroma>()},
        {49, Made<PSemicroma>()},
        {50, Made<PBiscroma>()},
        {51, Made<PSemibiscroma>()},
        {52, Made<PFusa>()},
        {53, Made<PGenerica>()},
        {54, Made<Spazio>()},
        {55, MadeWith<Nota>(0.25)},
        {56, Made<NBreve>()},
        {57, Made<NSemibreve>()},
        {58, Made<NMinima>()},
        {59, Made<NSemiminima>()},
        {60, Made<NCroma>()},
        {61, Made<NSemicroma>()},
        {62, Made<NBiscroma>()},
        {63, Made<NSemibiscroma>()},
        {64, Made<NFusa>()},
        {65, Made<GruppoNote>()},
        {66, MadeWith<Accordo>(Kind::NSemiminima)},
        {67, Made<RipTempo>()},
        {68, Made<RipBattuta>()},
        {69, Made<RipMezzaBattuta>()},
        {70, Made<LegaturaValore>()},
        {71, MadeWith<LegatQuadra>(3, true)},
        {72, Made<Legatura>()},
        {73, Made<Forcella>()},
        {74, MadeWith<ModifOttava>(0)},
        {75, MadeWith<CambioRit>(0)},
        {76, Made<Onda>()},
        {77, Made<Freccia>()},
        {79, Made<TrilloOnda>()},
        {81, Made<PedaleFinoA>()},
        {82, Made<Bend>()},
        {83, MadeWith<Corona>(FermataType::Medium)},
        {84, Made<Occhiali>()},
        {85, MadeWith<PuntoValore>(1)},
        {86, Made<PrFiato>()},
        {87, MadeWith<Arpeggio>(ArpeggioDirection::Up)},
        {88, MadeWith<Suddivisione>(2)},
        {91, Made<Staccato>()},
        {92, Made<Tenuto>()},
        {93, Made<Martellato>()},
        {94, Made<Accento>()},
        {95, Made<Sforzato>()},
        {96, Made<MartDolce>()},
        {97, Made<PuntoAllung>()},
        {98, MadeWith<EspGenerica>(0)},
        {99, Made<Diteggiato>()},
        {102, MadeWith<ConSord>(102)},
        {103, MadeWith<ConSord>(103)},
        {104, MadeWith<ConSord>(104)},
        {106, MadeWith<ViaSord>(106)},
        {107, MadeWith<ViaSord>(107)},
        {108, MadeWith<ViaSord>(108)},
        {110, MadeWith<Armonici>(110)},
        {111, MadeWith<Armonici>(111)},
        {113, Made<Trillo>()},
        {114, Made<Tremolo>()},
        {116, Made<MInferiore>()},
        {117, Made<MSuperiore>()},
        {119, Made<GInferiore>()},
        {120, Made<GSuperiore>()},
        {121, Made<Glissato>()},
        {124, Made<ArcoGiu>()},
        {125, Made<ArcoSu>()},
        {126, Made<Arco>()},
        {128, Made<Pizzicato>()},
        {131, Made<Punta>()},
        {132, Made<Tallone>()},
        {134, Made<Tastiera>()},
        {135, Made<Ponticello>()},
        {136, MadeWith<Corda>(2, false, NumberFrame::Plain)},
        {137, MadeWith<Timpano>(std::string("in G"), false)},
        {138, Made<Pedal>()},
        {139, Made<PedalDown>()},
        {140, Made<PedalUp>()},
        {141, MadeWith<DitaCorde>(ChordShape{})},
        {142, MadeWith<TDinamico>(5)},
        {143, Made<TGenerico>()},
        {144, Made<Annotazione>()},
        {145, MadeWith<NumBattuta>(MeasurePosition{1})},
        {146, Made<NumUguale>()},
        {147, Made<NumPausa>()},
        {148, Made<TSalto>()},
        {149, Made<Lettera>()},
        {150, MadeWith<Scansione>(3)},
        {151, Made<TMovimento>()},
        {152, Made<Metronomo>()},
        {153, Made<Movimento>()},
        {154, Made<CTenore8>()},
        {155, Made<CViolino8Sopra>()},
        {156, Made<CBasso8Sopra>()},
        {157, Made<CTab>()},
        {158, Made<CPercusBox>()},
        {159, Made<CPercus2Lines>()},
        {160, Made<CVuota>()},
        {161, Made<CBassoOld>()},
        {163, MadeWith<Riferimento>(Kind::Riferimento, std::string_view("A"))},
        {164, Made<Segno>()},
        {165, Made<Coda>()},
        {166, Made<BInvisibile>()},
        {168, Made<Bequadro1Q>()},
        {169, Made<Bequadro3Q>()},
        {170, Made<GSlash>()},
        {171, Made<GUp>()},
    };
    // Declared before any maker runs, so the objects are built while a score exists.
    TestScore score;
    for (const Row& row : rows) {
        const std::unique_ptr<DrawObject> object = row.make();
        EXPECT_EQ(ToInt(object->GetKind()), row.code);
        // A figure returns to its empty state as what it was made.
        if (auto* figure = dynamic_cast<Figura*>(object.get())) {
            // Clearing must not turn the object into a plain figure, so the same code is asked for
            // a second time. Signs, clefs and bar lines that are no Figura fail the cast and skip
            // this.
            figure->ClearAttached();
            EXPECT_EQ(ToInt(figure->GetKind()), row.code) << "cleared";
        }
    }
}

// The staff is numbered, the part is not, and a clef's number decides its class.
TEST(KindCodes, TheStaffThePartAndAClefAnswerTheirNumbers)
{
    TestScore score;
    EXPECT_EQ(ToInt(Pentagramma().GetKind()), 8);
    EXPECT_EQ(ToInt(Spartito().GetKind()), 0);
    // The general class Chiave is told its kind and answers 157, the number that the class CTab
    // gives in the table.
    EXPECT_EQ(ToInt(Chiave(Kind::CTab).GetKind()), 157);
}

TEST(KindCodes, AClassWithoutANumberOfItsOwnAnswersItsBasesOrNone)
{
    TestScore score;
    EXPECT_EQ(ToInt(NumGrande().GetKind()), 6) << "a numeral";
    EXPECT_EQ(ToInt(Intestazione().GetKind()), 0);
    EXPECT_EQ(ToInt(Barra().GetKind()), 0) << "no bar line in particular";
    EXPECT_EQ(ToInt(Battuta(1).GetBarra().GetKind()), 33) << "a new measure ends with a single bar line";
    // A bare span with just enough bodies to be instantiated, which lets the base's own answer be
    // asked.
    struct Span : Intervallo {
        Extents GetExtents() const override { return {}; }
        void Draw() override {}
    };
    EXPECT_EQ(ToInt(Span().GetKind()), 0) << "what runs from one place to another has no number of its own";
    // Bound to a const reference, the temporary lives to the end of the test. Asking through the
    // base type shows that the answer comes from the Legatura itself.
    const Intervallo& slur = Legatura();
    EXPECT_EQ(ToInt(slur.GetKind()), 72) << "a spanner answers its own";

    // A family that takes its number as an argument accepts only its own.
    for (const int foreign : {101, 105, 109, 110}) {
        // ConSord knows 102 to 104 and ViaSord 106 to 108, as the table above shows; 101, 105 and
        // 109 lie beside those runs and 110 belongs to Armonici. A foreign number gives the kind
        // 0, not an exception.
        EXPECT_EQ(ToInt(ConSord(foreign).GetKind()), 0) << foreign;
        EXPECT_EQ(ToInt(ViaSord(foreign).GetKind()), 0) << foreign;
    }
    EXPECT_EQ(ToInt(Armonici(112).GetKind()), 0);
    EXPECT_EQ(ToInt(Armonici(102).GetKind()), 0);
}

// The families of the playing and value signs: a sign made as the family itself has no number (the bow position
// keeps that of a text), and each member belongs to its family.
TEST(KindCodes, TheSignFamiliesAnswerNoNumberOfTheirOwnAndHoldTheirMembers)
{
    TestScore score;
    // PosizArco alone answers 2, the number of a Text. None of the six may draw a text or a glyph
    // when made as the bare family.
    const Row bare[] = {
        {0, Made<Strumento>()}, {0, Made<Violino>()},   {0, Made<DirezArco>()},
        {0, Made<ParteArco>()}, {2, Made<PosizArco>()}, {0, Made<VariazioneValore>()},
    };
    for (const Row& row : bare) {
        const std::unique_ptr<DrawObject> sign = row.make();
        EXPECT_EQ(ToInt(sign->GetKind()), row.code);
        // Constructed right before Draw() and passed nowhere: its being in scope is what makes it
        // receive the drawing.
        RecordingDevice device;
        sign->Draw();
        EXPECT_TRUE(device.texts.empty() && device.glyphs.empty()) << row.code;
    }
    // Measuring an empty text gives the height of the font with no width, which is what a bow
    // position without words must answer for its own box.
    const Extents font = MeasureText("", FontSlot::Text);
    const Extents position = PosizArco().GetExtents();
    EXPECT_EQ(position.up, font.up);
    EXPECT_EQ(position.down, font.down);
    EXPECT_EQ(position.left, 0);
    EXPECT_EQ(position.right, 0) << "the width of no words";
    EXPECT_EQ(Strumento().GetSlot(), SignSlot::Instrument);

    // Asks at run time whether a sign belongs to a family. The second argument carries only a
    // type: callers pass a null pointer, and decltype looks at the expression without evaluating
    // it, so nothing is dereferenced.
    const auto is = [](const DrawObject& sign, const auto* family) {
        using Family = std::remove_cvref_t<decltype(*family)>;
        return dynamic_cast<const Family*>(&sign) != nullptr;
    };
    EXPECT_TRUE(is(ArcoSu(), static_cast<DirezArco*>(nullptr)));
    EXPECT_TRUE(is(ArcoGiu(), static_cast<DirezArco*>(nullptr)));
    EXPECT_TRUE(is(Punta(), static_cast<ParteArco*>(nullptr)));
    EXPECT_TRUE(is(Tallone(), static_cast<ParteArco*>(nullptr)));
    EXPECT_TRUE(is(Tastiera(), static_cast<PosizArco*>(nullptr)));
    EXPECT_TRUE(is(Ponticello(), static_cast<PosizArco*>(nullptr)));
    EXPECT_TRUE(is(Arco(), static_cast<Violino*>(nullptr)));
    EXPECT_TRUE(is(Pizzicato(), static_cast<Violino*>(nullptr)));
    EXPECT_TRUE(is(Arco(), static_cast<Strumento*>(nullptr)));
    EXPECT_TRUE(is(PedalDown(), static_cast<Strumento*>(nullptr)));
    EXPECT_TRUE(is(DitaCorde(ChordShape{}), static_cast<Strumento*>(nullptr)));
    EXPECT_TRUE(is(Timpano("in G", false), static_cast<Strumento*>(nullptr)));
    EXPECT_TRUE(is(Corona(FermataType::Medium), static_cast<VariazioneValore*>(nullptr)));
    EXPECT_EQ(PuntoValore(2).GetValue(), 2) << "the dots' count is the family's value";
    EXPECT_FALSE(is(TDinamico(5), static_cast<Strumento*>(nullptr)));

    // Signs made by kind, as the readers and the commands make them, are of their family's class.
    for (const Kind kind : {Kind::ArcoSu, Kind::ArcoGiu})
        EXPECT_NE(dynamic_cast<DirezArco*>(Indicazione::Make(kind).get()), nullptr) << ToInt(kind);
    for (const Kind kind : {Kind::Punta, Kind::Tallone})
        EXPECT_NE(dynamic_cast<ParteArco*>(Indicazione::Make(kind).get()), nullptr) << ToInt(kind);
    for (const Kind kind : {Kind::Tastiera, Kind::Ponticello})
        EXPECT_NE(dynamic_cast<PosizArco*>(Indicazione::Make(kind).get()), nullptr) << ToInt(kind);
}

// A syllable is numbered; the curves and the sign groups, which are no objects of the score, are not.
TEST(KindCodes, ASyllableIsNumberedAndTheCurvesAndSignGroupsAreNot)
{
    TestScore score;
    EXPECT_EQ(ToInt(Sillaba{}.GetKind()), 78);
    EXPECT_EQ(ToInt(Slur().GetKind()), 0);
    EXPECT_EQ(ToInt(Bezier{}.GetKind()), 0);

    // Both groups are made on a note but answer for themselves: 0, not the note's 59.
    NSemiminima note;
    EXPECT_EQ(ToInt(AlterazComposta(note).GetKind()), 0);
    EXPECT_EQ(ToInt(EspressComposta(note).GetKind()), 0);
}

// Range tests throughout the system rest on each family being one run of numbers.
TEST(KindCodes, EachFamilyIsOneRunOfNumbers)
{
    // Walks the numbers from 0 to 171 and demands agreement both inside and outside the ranges.
    // Clefs occupy two runs, 24 to 32 and 154 to 161; accidentals have 10 to 18 plus 168 and 169,
    // so a single lower and upper bound is not enough for either.
    for (int code = 0; code <= 171; ++code) {
        const Kind kind = static_cast<Kind>(code);
        EXPECT_EQ(IsRest(kind), code >= 42 && code <= 53) << code;
        EXPECT_EQ(IsNote(kind), code >= 55 && code <= 64) << code;
        EXPECT_EQ(IsClef(kind), (code >= 24 && code <= 32) || (code >= 154 && code <= 161)) << code;
        EXPECT_EQ(IsAccidental(kind), (code >= 10 && code <= 18) || code == 168 || code == 169) << code;
        EXPECT_EQ(IsRepeatSign(kind), code >= 67 && code <= 69) << code;
    }
}

TEST(KindCodes, AFigureKeepsTheNumberOfItsClassWhenItsSignsAreCleared)
{
    TestScore score;
    NCroma eighth;
    // Gives the note something to lose: the count of dots falls back to 0 while the kind stays 60.
    eighth.SetDots(1);
    eighth.ClearAttached();
    EXPECT_EQ(ToInt(eighth.GetKind()), 60);
    EXPECT_EQ(eighth.GetDots(), 0);
    // Made from a duration, so no value class is involved; the answer must still be 41 after
    // clearing.
    Figura plain(0.5);
    plain.ClearAttached();
    EXPECT_EQ(ToInt(plain.GetKind()), 41);
}

TEST(KindCodes, AChordClearedOfItsSignsKeepsItsNotesAndPutsItsFingeringsAboveAgain)
{
    TestScore score;
    Accordo chord(Kind::NSemiminima);
    chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 2));
    chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 4));
    // Moves the fingerings away from their starting side, so that finding them above afterwards
    // proves that ClearAttached() reset it. The arpeggio goes with the signs; the two notes are
    // members and stay.
    chord.SetFingeringSide(false);
    chord.Attach(std::make_unique<Arpeggio>(ArpeggioDirection::Up));
    chord.ClearAttached();
    EXPECT_EQ(ToInt(chord.GetKind()), 66);
    EXPECT_TRUE(chord.IsFingeringAbove());
    EXPECT_EQ(chord.GetSign(SignSlot::Arpeggio), nullptr);
    EXPECT_EQ(chord.GetMembers().GetCount(), 2);
}

}  // namespace
}  // namespace partora
