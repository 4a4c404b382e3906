/*
 * Checks that the words of the score text format are read as the right objects and written back as
 * the right words. Most tests go through ReadBack, which puts a few words into a Frame, parses
 * that text, writes the first part out and requires a second read to give the same text again. The
 * tests then look at the objects that were read, by kind or by code, and at a fragment of the
 * written text. Others parse longer hand-written texts or build a score through the fixture, to
 * cover brackets, part files, justification and refused input. Parser messages arrive in the
 * prompts of the fixture's score, so tests that expect silence or one error look there.
 */
#include "base/text.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/armatura_chiave.h"
#include "symbols/dita_corde.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/value_signs.h"
#include "textformat/score_text.h"

#include <gmock/gmock.h>

#include <cctype>
#include <functional>

namespace partora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// One measure of one part: its header words, the items of its first layer, its bar line and the part's spanners.
struct Frame {
    // The defaults make a frame that parses as it stands, even with no items and no spanners, so a
    // test sets just the member it varies. Designated initializers must name the members in the
    // order of their declaration, so moving one breaks the callers that set several.
    std::string clef = "TRB NRM";
    std::string key = "DOM";
    std::string items;
    std::string bar = "SGL";
    std::string spanners;

    std::string Text() const
    {
        // The five arguments fill the placeholders by position and must stay in the template's
        // order. The spanners go after EM because they belong to the part and not to the measure;
        // their ends name the part's figures by number.
        return Format(R"(BP BPR 1 "P" BM 1,1 CLEF %s KS %s TEM 4/4 LAYER 1 %s BL %s EM %s EPR EP)", clef, key, items,
                      bar, spanners);
    }
};

std::string PartText(const ScoreContent& score)
{
    // The part files come first in the written list and the main file last, so the front entry is
    // the text of part 1. That text starts at BPR and lacks the enclosing BP and EP, which is why
    // callers add them before they parse it again.
    return WriteVDS(score, "x").front().second;
}

Battuta& FirstMeasure(ScoreContent& score)
{
    // Measures are counted from 1 here. The score must hold a part with a measure, and the
    // reference points into the score, so it's good only as long as the score lives.
    return *score.parts.GetFirst()->GetMeasures().At(1);
}

/// The kinds of the figures of the first layer, of their members and of every sign that they carry.
std::vector<Kind> KindsIn(ScoreContent& score)
{
    // A flat list in walking order: each figure, then its signs, then its members, and the
    // spanners at the end. Only layer 0 of the first measure is walked.
    std::vector<Kind> kinds;
    // A plain lambda can't name itself, so the walk goes through a std::function that it captures
    // by reference. The recursion takes in members of members, such as the notes of a chord that
    // stands in a group.
    const std::function<void(const Figura&)> collect = [&](const Figura& figure) {
        kinds.push_back(figure.GetKind());
        for (const Indicazione& sign : figure.GetSigns())
            kinds.push_back(sign.GetKind());
        std::ranges::for_each(figure.GetMembers(), collect);
    };
    std::ranges::for_each(FirstMeasure(score).GetLayer(0).GetFigures(), collect);
    // Spanners are held by the part, not by a figure, so the walk over the figures doesn't meet
    // them.
    for (const IntEsteso& spanner : score.parts.GetFirst()->GetSpanners())
        kinds.push_back(spanner.GetKind());
    return kinds;
}

/// Reads the frame, and answers the part text that the score read gives, after checking that this text is written
/// again the same when it is read back.
std::string ReadBack(const Frame& frame, std::optional<ScoreContent>& read)
{
    // The score goes to the caller through `read`, for checks on the objects behind the text. It's
    // empty when the text was refused, so callers test it before they use it.
    read = ParseScoreText(frame.Text(), "x");
    if (!read) {
        // ADD_FAILURE records the failure without leaving the test, so a loop over many words goes
        // on with the next one and reports each bad word.
        ADD_FAILURE() << "not read: " << frame.Text();
        return {};
    }
    const std::string text = PartText(*read);
    // The input itself isn't compared with the output, since the writer fills in what was left
    // out: a bare SLR comes back as "SLR 0". What must hold is that the writer's own text survives
    // another read and write unchanged. The `again &&` keeps a failed second read from being
    // dereferenced.
    const std::optional<ScoreContent> again = ParseScoreText("BP " + text + " EP", "x");
    EXPECT_TRUE(again && PartText(*again) == text) << text;
    return text;
}

// One row of a word table: the items put into the layer, a kind that must turn up among the
// objects read, and a fragment of the written part text. The fragment holds the writer's exact
// blanks, tabs and line breaks, so a change of spacing in the writer fails these rows too.
struct Word {
    std::string items;
    Kind kind;
    std::string written;
};

void ExpectReadAndWritten(const std::vector<Word>& words, const std::string& spanners = {})
{
    for (const auto& [items, kind, written] : words) {
        std::optional<ScoreContent> read;
        const std::string text = ReadBack({.items = items, .spanners = spanners}, read);
        // ReadBack has already recorded the failure, so the loop only has to skip the checks that
        // need a score.
        if (!read)
            continue;
        // Contains asks for the kind anywhere in the list, so a chord or group may bring in the
        // kinds of its members as well.
        EXPECT_THAT(KindsIn(*read), Contains(kind)) << items;
        EXPECT_THAT(text, HasSubstr(written)) << items;
    }
}

std::string Note(const std::string& signs)
{
    // Wraps the signs in one complete figure, placed after the head, so that a row of the sign
    // table varies nothing but the sign words.
    return "BF 1 N4 HN 2 " + signs + " EF";
}

class ScoreWords : public testing::Test {
protected:
    // Parsing takes no score as an argument, yet its messages land in the prompts of this object.
    // It's made anew for each test, so messages add up within one test and never reach the next.
    TestScore score;
};

TEST_F(ScoreWords, EachFigureIsReadAsItsClassAndWrittenWithItsWord)
{
    // Blanks around an expected word keep a short word from being found inside a longer one: " R2
    // " doesn't occur in " R2M ". Where the fragment holds "STFN 0", the input didn't give it and
    // the writer adds it; for a clef or key change it stands right before the word, as in "0CLEF".
    // The chord and group rows look for the kind of the container, not of the notes in it.
    ExpectReadAndWritten({
        {"BF 1 NW2 HN 2 EF", Kind::NBreve, " NW2  HEADNOTA"},
        {"BF 1 NW HN 2 EF", Kind::NSemibreve, " NW  HEADNOTA"},
        {"BF 1 N2 HN 2 EF", Kind::NMinima, " N2  HEADNOTA"},
        {"BF 1 N4 HN 2 EF", Kind::NSemiminima, " N4  HEADNOTA"},
        {"BF 1 N8 HN 2 EF", Kind::NCroma, " N8  HEADNOTA"},
        {"BF 1 N16 HN 2 EF", Kind::NSemicroma, " N16  HEADNOTA"},
        {"BF 1 N32 HN 2 EF", Kind::NBiscroma, " N32  HEADNOTA"},
        {"BF 1 N64 HN 2 EF", Kind::NSemibiscroma, " N64  HEADNOTA"},
        {"BF 1 N128 HN 2 EF", Kind::NFusa, " N128  HEADNOTA"},
        {"BF 1 R2M HN 2 EF", Kind::PQuattroBattute, " R2M "},
        {"BF 1 R4M HN 2 EF", Kind::PDueBattute, " R4M "},
        {"BF 1 RW HN 2 EF", Kind::PSemibreve, " RW "},
        {"BF 1 R2 HN 2 EF", Kind::PMinima, " R2 "},
        {"BF 1 R4 HN 2 EF", Kind::PSemiminima, " R4 "},
        {"BF 1 R8 HN 2 EF", Kind::PCroma, " R8 "},
        {"BF 1 R16 HN 2 EF", Kind::PSemicroma, " R16 "},
        {"BF 1 R32 HN 2 EF", Kind::PBiscroma, " R32 "},
        {"BF 1 R64 HN 2 EF", Kind::PSemibiscroma, " R64 "},
        {"BF 1 R128 HN 2 EF", Kind::PFusa, " R128 G "},
        {"BF 1 GR 7 HN 2 EF", Kind::PGenerica, " GR  7\n"},
        {"BF 1 R4 HN 2 SR TR EF", Kind::PSemiminima, " HN 2  SR TR "},
        {"BF 1 SX(40) BR EF", Kind::PrFiato, " SX(40)  BR "},
        {"BF 1 SX(5000) EF", Kind::Spazio, " SX(5000) "},
        {"BF 1 CLEF BAS SML EF", Kind::CBasso, "BF 1 STFN 0CLEF BAS SML\n"},
        {"BF 1 KS REM EF", Kind::ArmaturaChiave, "BF 1 STFN 0KS REM\n"},
        {"BF 1 RB EF", Kind::RipTempo, " RB "},
        {"BF 1 R2B EF", Kind::RipMezzaBattuta, " R2B "},
        {"BF 1 RP2M EF", Kind::RipBattuta, " RP2M "},
        {"BAC 1 N2 FING DWN NA 2 HN 1 NA 3 HN 3 ARP 30 EAC", Kind::Arpeggio, " FING DWN  NA 2 STFN 0  HN 1 "},
        {"BAC 1 SN TR N2 FING UP NA 2 HN 1 NA 3 HN 3 EAC", Kind::Accordo, "BAC 1\n\t\t\t SN TR  N2 "},
        {"BB 4 NB 1 N8 HN 2 NB 2 R8 HN 3 EB", Kind::GruppoNote, "BB 4 \n\t\t\tNB 1 STFN 0  N8 "},
    });
}

TEST_F(ScoreWords, EachSignIsReadAsItsClassAndWrittenWithItsWord)
{
    // Some words share a class, so the kind alone doesn't settle a row: MOR and DMI both read as
    // MInferiore, MS and DMS both as MSuperiore, and the written fragment shows that the
    // difference is kept. The BS rows put several signs in one block, and each row asks for the
    // kind of one of them. The raw string for TABL holds real tab characters, which an editor must
    // not turn into blanks.
    ExpectReadAndWritten({
        {Note("BA DSH EA"), Kind::DoppioDiesis, "BA  DSH  EA"},
        {Note("BA DFL EA"), Kind::DoppioBemolle, "BA  DFL  EA"},
        {Note("BA SH EA"), Kind::Diesis, "BA  SH  EA"},
        {Note("BA SH1Q EA"), Kind::Diesis1Q, "BA  SH1Q  EA"},
        {Note("BA SH3Q EA"), Kind::Diesis3Q, "BA  SH3Q  EA"},
        {Note("BA FLT EA"), Kind::Bemolle, "BA  FLT  EA"},
        {Note("BA FL1Q EA"), Kind::Bemolle1Q, "BA  FL1Q  EA"},
        {Note("BA FL3Q EA"), Kind::Bemolle3Q, "BA  FL3Q  EA"},
        {Note("BA NAT EA"), Kind::Bequadro, "BA  NAT  EA"},
        {Note("BA NAT1Q EA"), Kind::Bequadro1Q, "BA  NAT1Q  EA"},
        {Note("BA NAT3Q EA"), Kind::Bequadro3Q, "BA  NAT3Q  EA"},
        {Note("FIN(4,DWN)"), Kind::Diteggiato, "FIN(4,DWN)"},
        {Note("ORN(TRIL,5,UP)"), Kind::Trillo, "ORN(TRIL,5,UP)"},
        {Note("ORN(TRM,3,DWN)"), Kind::Tremolo, "ORN(TRM,3,DWN)"},
        {Note("ORN(TB,UP)"), Kind::GInferiore, "ORN(TB,UP)"},
        {Note("ORN(T,UP)"), Kind::GSuperiore, "ORN(T,UP)"},
        {Note("ORN(GSL,UP)"), Kind::GSlash, "ORN(GSL,UP)"},
        {Note("ORN(GUP,UP)"), Kind::GUp, "ORN(GUP,UP)"},
        {Note("ORN(MOR,UP)"), Kind::MInferiore, "ORN(MOR,UP)"},
        {Note("ORN(DMI,UP)"), Kind::MInferiore, "ORN(DMI,UP)"},
        {Note("ORN(MS,UP)"), Kind::MSuperiore, "ORN(MS,UP)"},
        {Note("ORN(DMS,UP)"), Kind::MSuperiore, "ORN(DMS,UP)"},
        {Note("ORN(GL,DWN)"), Kind::Glissato, "ORN(GL,DWN)"},
        {Note("ORN(MOR,UP,,SH1Q)"), Kind::MInferiore, "ORN(MOR,UP,,SH1Q)"},
        {Note("TSTEM(3)"), Kind::Suddivisione, "TSTEM(3)"},
        {Note("BE EX(STA,UP) EE"), Kind::Staccato, " BE  EX(STA,UP)  EE "},
        {Note("BE EX(TEN,UP) EE"), Kind::Tenuto, "EX(TEN,UP)"},
        {Note("BE EX(MAR,UP) EE"), Kind::Martellato, "EX(MAR,UP)"},
        {Note("BE EX(AC,DWN) EE"), Kind::Accento, "EX(AC,DWN)"},
        {Note("BE EX(SFO,UP) EE"), Kind::Sforzato, "EX(SFO,UP)"},
        {Note("BE EX(MD,UP) EE"), Kind::MartDolce, "EX(MD,UP)"},
        {Note("BE EX(PALL,UP) EE"), Kind::PuntoAllung, "EX(PALL,UP)"},
        {Note("MUT(ON,UP)"), Kind::ConSordStrings, "MUT(ON,UP)"},
        {Note("MUT(PLS,UP)"), Kind::ConSordBrass, "MUT(PLS,UP)"},
        {Note("MUT(IN,UP)"), Kind::ConSordText, "MUT(IN,UP)"},
        {Note("MUT(OFF,DWN)"), Kind::ViaSordStrings, "MUT(OFF,DWN)"},
        {Note("MUT(MIN,UP)"), Kind::ViaSordBrass, "MUT(MIN,UP)"},
        {Note("MUT(VIA,UP)"), Kind::ViaSordText, "MUT(VIA,UP)"},
        {Note("HA UP"), Kind::ArmoniciStrings, "HA UP"},
        {Note("HF DWN"), Kind::ArmoniciBrass, "HF DWN"},
        {Note("BS ARC(UP,TR) BRG,UP PUN,DWN BWUP,UP STN(2,DWN) ES"), Kind::Ponticello,
         " BS  ARC(UP,TR)  BRG,UP\n PUN,DWN\n BWUP,UP\n STN(2,DWN)\n ES "},
        {Note("BS ARC(DWN,FL) KEY,UP TAL,UP BWDN,DWN ES"), Kind::Tastiera, "ARC(DWN,FL)  KEY,UP\n TAL,UP\n BWDN,DWN\n"},
        {Note("BS ARC(DWN,TR) ES"), Kind::Arco, " BS  ARC(DWN,TR)  ES "},
        {Note("BS ARC(UP,FL) TAL,UP ES"), Kind::Tallone, "ARC(UP,FL)  TAL,UP\n"},
        {Note("BS ARC(UP,FL) BWDN,UP ES"), Kind::ArcoGiu, "ARC(UP,FL)  BWDN,UP\n"},
        {Note("BS ARC(UP,FL) PUN,UP ES"), Kind::Punta, "ARC(UP,FL)  PUN,UP\n"},
        {Note("BS ARC(UP,FL) BWUP,UP ES"), Kind::ArcoSu, "ARC(UP,FL)  BWUP,UP\n"},
        {Note("BS PIZ,UP STN(3,UP) ES"), Kind::Corda, " BS  PIZ,UP  STN(3,UP)\n ES "},
        {Note("BS PIZ,DWN ES"), Kind::Pizzicato, " BS  PIZ,DWN  ES "},
        {Note("BS PDLD UP ES"), Kind::PedalDown, " BS PDLD UP\n ES "},
        {Note("BS PDLU DWN ES"), Kind::PedalUp, " BS PDLU DWN\n ES "},
        {Note(R"(BS TABL NSTR 6 CHNAM "C maj" FRETS "x32010" FINGS "x32010" BARRE "00" HEAD 1 UP ES)"), Kind::DitaCorde,
         R"( BS 			TABL NSTR 6 CHNAM "C maj" FRETS "x32010" FINGS "x32010" BARRE "00" HEAD 1 UP ES )"},
        {Note("FER DWN"), Kind::Corona, " FER DWN "},
        {Note("PVAL 2"), Kind::PuntoValore, " PVAL 2 "},
        {Note(R"(TAGOG("dolce ma non troppo",UP))"), Kind::TGenerico, R"(TAGOG("dolce ma non troppo",UP))"},
        {Note(R"(TNT("see the other edition",DWN))"), Kind::Annotazione, R"(TNT("see the other edition",DWN))"},
        {Note("GLA UP"), Kind::Occhiali, " GLA UP\n"},
    });
}

TEST_F(ScoreWords, SignsThatTheFormatHasNoWordForAddNothing)
{
    score.Write("C4/4");
    Nota& note = score.Note(1, 0);
    const std::string plain = WriteVDS(note);
    // Without proof that the sign is really on the note, the comparison that follows would also
    // hold for a note that took nothing.
    ASSERT_NE(note.Attach(std::make_unique<Pedal>()), nullptr);
    EXPECT_EQ(WriteVDS(note), plain) << "a pedal sign that is neither down nor up";

    Battuta& measure = score.Measure(1);
    // The measure's text before it has a number serves as the reference for both kinds of number
    // set below.
    const std::string bare = WriteVDS(measure);
    measure.SetNumGrande(std::make_unique<NumGrande>());
    EXPECT_EQ(WriteVDS(measure), bare);
    measure.SetNumGrande(std::make_unique<NumUguale>());
    EXPECT_EQ(WriteVDS(measure), bare);
}

TEST_F(ScoreWords, EachSpannerIsReadAsItsClassAndWrittenWithItsWord)
{
    // Two figures are needed because the spanner starts on figure 1 and ends on figure 2, the
    // third number in ST and END.
    const std::string notes = "BF 1 N4 HN 2 EF BF 2 N4 HN 3 EF";
    // The kind word stands right before ",UP", so a row can carry a number or a further word along
    // with it, as "CRE 2" or "SQSL,3 NOL" do.
    const auto spanner = [](const char* kind) { return Format("BI 1 %s,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI", kind); };
    struct Case {
        const char* kind;
        Kind spanner;
        const char* written;
    };
    // The loop runs over a bare braced list, so the rows spell out Case to give the list one
    // element type. CRE and DIM share the kind Forcella and are told apart by the written word
    // alone. A missing number is written as 0: "SLR" comes back as "SLR 0 " and "DIM" as "DIM 0 ".
    // Most rows give just the start of the line, since the ends are the same in each.
    for (const auto& [kind, expected, written] : {
             Case{"WV", Kind::Onda, "BI 1  WV,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI\n"},
             Case{"ARR", Kind::Freccia, "BI 1  ARR,UP "},
             Case{"SLR 1", Kind::Legatura, "BI 1  SLR 1 ,UP "},
             Case{"SLR", Kind::Legatura, "BI 1  SLR 0 ,UP "},
             Case{"TIE", Kind::LegaturaValore, "BI 1  TIE,UP "},
             Case{"OVA", Kind::ModifOttava, "BI 1  OVA,UP "},
             Case{"CRE 2", Kind::Forcella, "BI 1  CRE 2 ,UP  ST(1,1,1,0,0)  END"},
             Case{"DIM", Kind::Forcella, "BI 1  DIM 0 ,UP "},
             Case{"CHREF,3", Kind::CambioRit, "BI 1  CHREF,3,UP "},
             Case{"SQSL,5", Kind::LegatQuadra, "BI 1  SQSL,5,UP "},
             Case{"SQSL,3 NOL", Kind::LegatQuadra, "BI 1  SQSL,3 NOL ,UP "},
             Case{"PDLTO", Kind::PedaleFinoA, "BI 1  PDLTO,UP "},
             Case{"BND 2", Kind::Bend, "BI 1  BND 2 ,UP "},
             Case{"TRLO", Kind::TrilloOnda, "BI 1  TRLO,UP "},
         })
        ExpectReadAndWritten({{notes, expected, written}}, spanner(kind));
}

TEST_F(ScoreWords, EveryDynamicsNameStandsForItsCode)
{
    // The place in the array is the code that the name must read as: TD6P is 0, TDP is 5 and TDRFZ
    // is 29. A name put in the middle shifts the codes of the names behind it, so the order is
    // part of what is tested.
    constexpr const char* kNames[] = {
        "TD6P",   "TD5P",   "TD4P",   "TD3P",  "TD2P",   "TDP",   "TDMP",   "TDMF", "TDF",  "TD2F",
        "TD3F",   "TD4F",   "TD5F",   "TD6F",  "TDFPP",  "TDFFP", "TDFFPP", "TDSP", "TDSF", "TDSFF",
        "TDSFFF", "TDSFFP", "TDSFFZ", "TDSFP", "TDSFPP", "TDSFZ", "TDFZ",   "TDFP", "TDRF", "TDRFZ",
    };
    for (int code = 0; code < static_cast<int>(std::size(kNames)); ++code) {
        // The comma after the name closes the word, so TDSF can't be satisfied by a written TDSFF.
        const std::string sign = Format("TDIN(%s,UP)", kNames[code]);
        std::optional<ScoreContent> read;
        EXPECT_THAT(ReadBack({.items = Note(sign)}, read), HasSubstr(sign));
        if (!read)
            continue;
        // The cast gives null both when the slot is empty and when it holds a sign of another
        // class, so the one assertion below covers the two cases.
        const auto* dynamic = dynamic_cast<const TDinamico*>(
            FirstMeasure(*read).GetLayer(0).GetFigures().GetFirst()->GetSign(SignSlot::Dynamic));
        ASSERT_NE(dynamic, nullptr) << sign;
        EXPECT_EQ(dynamic->GetDinamica(), code) << sign;
    }
}

TEST_F(ScoreWords, EveryHeadShapeNameStandsForItsCode)
{
    // Here too the place is the code. TRIANGDOWN stands twice, at 12 and at 15, because two codes
    // are written with that word.
    constexpr const char* kNames[] = {
        "CLASSIC",     "ALPHANUM",   "ALPHANUMSQUARE", "ALPHANUMREVERSE", "CIRCLEX",  "CLUSTER",    "XHEAD",
        "CROIX",       "DDIESIS",    "DIAMOND",        "TRIANG",          "TRIANGUP", "TRIANGDOWN", "TRIANGLEFT",
        "TRIANGRIGHT", "TRIANGDOWN", "MOON",           "PLUSHEAD",        "RHYTHMIC", "SQUARE",
    };
    for (int code = 0; code < static_cast<int>(std::size(kNames)); ++code) {
        std::optional<ScoreContent> read;
        const std::string items = Format("BF 1 N4 HEADNOTA %s HN 2 EF", kNames[code]);
        // The blank after the name ends the word; without it TRIANG would also match a written
        // TRIANGUP.
        EXPECT_THAT(ReadBack({.items = items}, read), HasSubstr(Format("HEADNOTA %s ", kNames[code])));
        if (!read)
            continue;
        // The cast isn't checked at run time. It rests on the item being an N4, which is read as a
        // note.
        const auto& note = static_cast<const Nota&>(*FirstMeasure(*read).GetLayer(0).GetFigures().GetFirst());
        // The round triangle shares its word with the one that points down, which is what the word reads as.
        EXPECT_EQ(static_cast<int>(note.GetHeadKind()), code == 15 ? 12 : code) << kNames[code];
    }
}

TEST_F(ScoreWords, EveryClefKeyAndBarLineOfAHeaderReadsBack)
{
    // The clef words are paired with their kinds rather than listed by code, so the order of these
    // rows has no meaning.
    const std::pair<const char*, Kind> clefs[] = {
        {"TRB", Kind::CViolino},  {"TR8B", Kind::CViolino8},      {"BAS", Kind::CBasso},
        {"B8B", Kind::CBasso8},   {"BSL", Kind::CBaritono},       {"TENOR", Kind::CTenore},
        {"CC", Kind::CContralto}, {"CCL", Kind::CMezzoSoprano},   {"CCLL", Kind::CSoprano},
        {"TNR8", Kind::CTenore8}, {"TR8A", Kind::CViolino8Sopra}, {"B8A", Kind::CBasso8Sopra},
        {"TABL", Kind::CTab},     {"PBX", Kind::CPercusBox},      {"PTL", Kind::CPercus2Lines},
        {"EMP", Kind::CVuota},    {"CCO", Kind::CBassoOld},
    };
    for (const auto& [word, kind] : clefs) {
        for (const char* size : {"NRM", "SML"}) {
            std::optional<ScoreContent> read;
            const std::string clef = Format("%s %s", word, size);
            EXPECT_THAT(ReadBack({.clef = clef}, read), HasSubstr("\tCLEF " + clef + "\n"));
            if (read) {
                const Chiave& read_clef = FirstMeasure(*read).GetChiave(0);
                // The first letter of the size is enough: 'S' of SML means small, 'N' of NRM means
                // not small. Comparing pairs shows both values when one is wrong.
                EXPECT_EQ(std::pair(read_clef.GetKind(), read_clef.IsSmall()), std::pair(kind, *size == 'S')) << clef;
            }
        }
    }

    // The place is the key's code again: 0 to 14 are the names ending in M, 15 to 29 those ending
    // in m. Case matters, as REM is code 2 and REm is code 23.
    constexpr const char* kKeys[] = {
        "DOM",   "SOLM", "REM",  "LAM",   "MIM",  "SIM", "FAdM", "DOdM", "FAM",  "SIbM",
        "MIbM",  "LAbM", "REbM", "SOLbM", "DObM", "LAm", "MIm",  "SIdm", "FAdm", "DOdm",
        "SOLdm", "REdm", "LAdm", "REm",   "SOLm", "DOm", "FAm",  "SIbm", "MIbm", "LAbm",
    };
    for (int code = 0; code < static_cast<int>(std::size(kKeys)); ++code) {
        std::optional<ScoreContent> read;
        EXPECT_THAT(ReadBack({.key = kKeys[code]}, read), HasSubstr(Format("\tKS %s\n", kKeys[code])));
        if (read) {
            EXPECT_EQ(FirstMeasure(*read).GetArmatura(0), code) << kKeys[code];
        }
        // A change of key within a layer shows its sharps or flats as soon as it is read.
        const std::string change = Format("BF 1 KS %s EF", kKeys[code]);
        // The expected text starts with the 0 of "STFN 0", which the writer puts right before KS.
        // This call also replaces the score read for the header, so the checks below see the key
        // change and not the header key.
        EXPECT_THAT(ReadBack({.items = change}, read), HasSubstr(Format("0KS %s\n EF", kKeys[code])));
        if (read) {
            const auto& key =
                static_cast<const ArmaturaChiave&>(*FirstMeasure(*read).GetLayer(0).GetFigures().GetFirst());
            // Each half of the table runs from no signs through 1 to 7 sharps and then 1 to 7
            // flats. SIbM is code 9, above 7, so it has 9 - 7 = 2 flats; FAdm is code 18, and 18 %
            // 15 = 3 gives 3 sharps. Code 15, LAm, falls back to 0.
            const int signs = code % 15;
            EXPECT_EQ(std::pair(key.GetTipo(), key.CountSharps() + key.CountFlats()),
                      std::pair(code, signs > 7 ? signs - 7 : signs))
                << change;
        }
    }

    // Each bar line is checked by its class and by the number that GetBarKind gives, which here
    // runs from 0 to 5 in the order of the rows.
    const std::tuple<const char*, Kind, int> bars[] = {
        {"SGL", Kind::BSingola, 0},   {"DOU", Kind::BDoppia, 1},   {"FNL", Kind::BFinale, 2},
        {"STR", Kind::BInizioRit, 3}, {"FNLR", Kind::BFineRit, 4}, {"STF", Kind::BInizioFine, 5},
    };
    for (const auto& [word, kind, code] : bars) {
        std::optional<ScoreContent> read;
        // The line break right after the word keeps FNL from matching FNLR.
        EXPECT_THAT(ReadBack({.bar = word}, read), HasSubstr(Format("\tBL %s\nEM\n", word)));
        if (read) {
            const Barra& bar = FirstMeasure(*read).GetBarra();
            EXPECT_EQ(std::pair(bar.GetKind(), bar.GetBarKind()), std::pair(kind, code)) << word;
        }
    }
    // The messages are never cleared in this test, so one check at the end covers all the texts
    // read above.
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

/// The keywords of a text in their order, without numbers, strings and punctuation.
std::vector<std::string> KeywordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // The blank added at the end closes a word that runs up to the last character, which the loop
    // would otherwise drop.
    for (const char c : std::string(text) + " ") {
        if (c == '"')
            quoted = !quoted;
        // A word has to start with a letter but may go on with digits, so "N4" is kept whole while
        // the 2 of "HN 2" is dropped. A digit in front of a word is skipped as well: "0KS" gives
        // KS. Between quotes no character is taken, so the content of strings never counts as a
        // keyword.
        if (!quoted && std::isalnum(static_cast<unsigned char>(c)) && (!word.empty() || std::isalpha(c))) {
            word += c;
        } else if (!word.empty()) {
            // exchange hands over the finished word and leaves an empty one for the next.
            words.push_back(std::exchange(word, {}));
        }
    }
    return words;
}

/// Keeps what lies between the first `from` and the `to` after it, both included.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t start = text.find(from);
    // The search for `to` begins at `start`, so an earlier match is ignored. It compares letters
    // and not whole words: a CLEF on the way would end a search for EF. If `from` isn't found,
    // `start` is npos and this search fails as well, which gives the empty string.
    const std::size_t end = text.find(to, start);
    return start == std::string::npos || end == std::string::npos ? "" : text.substr(start, end + to.size() - start);
}

TEST_F(ScoreWords, AFigureWritesItsItemsInTheOrderOfTheFormat)
{
    // The words stand in the order in which the writer must give them. The line breaks inside the
    // raw string are just blanks to the parser, and KeywordsOf ignores them.
    const std::string note = R"(BF 1 STFN 0 N4 HEADNOTA ALPHANUM G 1 2 3 4 GPV 5 6 7 8 S UP HN 2 SN TR HEADCODE "3"
        BA SH EA FIN(1,UP) ORN(TB,UP) TSTEM(2) BE EX(STA,UP) EE MUT(ON,UP) HA UP BS PIZ,UP ES FER UP PVAL 1
        TDIN(TDP,UP) TAGOG("a",UP) TNT("b",UP) GLA UP EF)";
    // The chord shows three stretches: what belongs to the whole chord before the first NA, then
    // the signs of each member after its own NA, then the closing signs of the chord from ARP on.
    const std::string chord = R"(BAC 2 SN TR N2 HEADNOTA CLASSIC G 1 2 3 4 GPV 5 6 7 8 S DWN FING UP
        NA 5 STFN 0 HN 1 SN TR BA FLT EA FIN(2,DWN) NA 6 STFN 0 HN 3 SN TR ORN(MS,UP) BE EX(TEN,DWN) EE MUT(OFF,UP) HF UP
        ARP 20 BS PDLD UP ES FER DWN PVAL 2 TDIN(TDF,DWN) TAGOG("c",UP) TNT("d",UP) GLA DWN EAC)";
    const std::string rest = R"(BF 3 STFN 0 R4 G 1 2 3 4 GPV 5 6 7 8 HN 5 SR TR FER UP PVAL 1 TDIN(TDP,UP) EF)";
    std::optional<ScoreContent> read;
    const std::string text = ReadBack({.items = note + " " + chord + " " + rest}, read);
    for (const std::string& items : {note, chord, rest}) {
        // The first four characters find the item in the written text, "BF 1", "BAC " or "BF 3",
        // and its last keyword, EF or EAC, ends the cut. Comparing only keywords leaves out
        // numbers and spacing, so the check is about order and completeness.
        const std::vector<std::string> words = KeywordsOf(items);
        EXPECT_EQ(KeywordsOf(Between(text, items.substr(0, 4), words.back())), words) << text;
    }
}

TEST_F(ScoreWords, ASpannerFindsTheFiguresThatTheFileNumbersWithinTheirChordsAndGroups)
{
    // Each chord and group numbers its members from 1, as the layer numbers its figures; the layer gives the members
    // numbers of their own.
    const Frame frame{.items = "BF 1 N4 HN 2 EF BAC 2 N2 FING UP NA 1 HN 1 NA 2 HN 3 EAC BF 3 R4 HN 5 EF "
                               "BB 4 NB 1 N8 HN 1 NB 2 BAC N8 FING UP NA 1 HN 2 NA 2 HN 4 EAC EB",
                      .spanners =
                          "BI 1 TIE,UP ST(1,1,2,1,0) END(1,1,3,0,0) EI BI 2 SLR,UP ST(1,1,1,0,0) END(1,1,2,2,0) EI "
                          "BI 3 SLR,DWN ST(1,1,1,0,0) END(1,1,4,2,2) EI BI 4 WV,UP ST(1,1,4,1,0) END(1,1,4,2,1) EI"};
    std::optional<ScoreContent> read;
    // The last three numbers of an end are the figure, the member in it and the member of that
    // member, with 0 where there's no further level. END(1,1,4,2,2) goes to group 4, its second
    // member, a chord, and that chord's second note, HN 4.
    const std::string text = ReadBack(frame, read);
    ASSERT_TRUE(read);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    // Each end as the kind and the staff step of its figure.
    std::vector<std::string> ends;
    for (const IntEsteso& spanner : read->parts.GetFirst()->GetSpanners()) {
        std::string both = Format("%d:", spanner.GetId());
        for (const Figura* end : {spanner.GetStartFigure(), spanner.GetEndFigure()})
            both += Format(" %d/%d", ToInt(end->GetKind()), end->GetStaffStep());
        ends.push_back(both);
    }
    // The number before the slash is the value of the Kind and the one after it the step given by
    // HN: spanner 2 ends at "58/3", the second note of the N2 chord with HN 3. Adding or moving
    // entries in Kind may change the first numbers without any fault in the reader.
    EXPECT_THAT(ends, testing::ElementsAre("1: 58/1 47/5", "2: 59/2 58/3", "3: 59/2 60/4", "4: 60/1 60/2"));
}

TEST_F(ScoreWords, TheReaderTakesTheFormsThatTheWriterNeverWrites)
{
    // One valid measure for the rows that vary only what stands around it, in the part's header or
    // after the part.
    const std::string measure = "BM 1,1 LAYER 1 BF 1 N4 HN 2 EF BL SGL EM";
    const auto part = [&](const std::string& header) { return "BP " + header + " " + measure + " EPR EP"; };
    // `kinds` lists what must be among the objects read; an empty list asks only that the text is
    // accepted.
    struct Case {
        std::string text;
        std::vector<Kind> kinds;
    };
    // Most rows use words that the reader accepts but the writer doesn't give back. One word can
    // stand for two signs: EX(PORS,UP) reads as a Tenuto and a Staccato. In the row of many EX
    // words only the closing STA is asked for by kind, and in the row with NATURALDOWN and
    // NATURALUP only the SH.
    const Case cases[] = {
        {part(R"(FRM TINYVELTA LVL 1 REL 2 SCAL 10.5 DIMS 15 DIMF 15.0 TPMG 1 LTMG 2.5 BMG 3 AUTORE "a" TITOLO "b"
                 ATTO "c" NUMMOV "d" VERSIONE "e" DATA "f" REVISIONOF "g" UNANOTA "h" PUBLISHER "i" RIGHTS "j"
                 CODENUMBER "k" NUMCATALOGO "l" BPR)"),
         {}},
        {part(R"(FRM SCO2VELTA "x" "y" BPR 1 FRM VELTA LVL 1 REL 2 SCAL 10 AUTORE "a" "name")"), {}},
        {"BP BPR " + measure + R"( EPR BRA SQ (1,1) 0 BEGINNOTE POSIZIONE(1,1,1,1,0,0) "note" ENDNOTE EP)", {}},
        {R"(BP BPR 1 BM 1,1 NP 3,4 LAYER 1 SLY 1 2 SLYPV 3 4 BL SGL EM BM 2,2 LAYER 1 BL SGL EM EPR EP)", {}},
        {Frame{.items = "BF 1 SX EF BF 2 SX(12.5) EF BF 3 N4 HN 2 EF"}.Text(), {Kind::Spazio}},
        {R"(BP BPR 1 BM 1,1 TEM CREVERSESLASH LAYER 1 BL SGL EM BM 2,2 TEM 3@2/8 NMM 2 NME 3 LAYER 1 BL SGL EM
            BM 3,3 TEM 2@2@3/8 LAYER 1 BL SGL EM EPR EP)",
         {}},
        {Frame{.items = Note("BE EX(PSPR,UP) EX(POR,UP) EX(ACF,UP) EE")}.Text(),
         {Kind::Staccato, Kind::Tenuto, Kind::Accento}},
        {Frame{.items = Note("BE EX(PORS,UP) EE")}.Text(), {Kind::Tenuto, Kind::Staccato}},
        {Frame{.items = Note("BE EX(ACCSTAC,UP) EE")}.Text(), {Kind::Accento, Kind::Staccato}},
        {Frame{.items = Note("BE EX(SFORSTAC,UP) EE")}.Text(), {Kind::Sforzato, Kind::Staccato}},
        {Frame{.items = Note("BE EX(ACCTEN,UP) EE")}.Text(), {Kind::Tenuto, Kind::Accento}},
        {Frame{.items = Note("BE EX(CSTEM,UP) EX(DTONGUE,UP) EX(STIMME,UP) EX(SMEAR,UP) EX(HTIMME,UP) EX(NTIMME,UP) "
                             "EX(FLIP,UP) EX(NAILPIZZ,UP) EX(RIP,UP) EX(STA,DWN) EE")}
             .Text(),
         {Kind::Staccato}},
        {Frame{.items = Note("BA NATURALDOWN NATURALUP SH EA")}.Text(), {Kind::Diesis}},
        {Frame{.items = Note("ORN(GLISSONDA,UP)")}.Text(), {}},
    };
    for (const auto& [text, kinds] : cases) {
        std::optional<ScoreContent> read = ParseScoreText(text, "x");
        ASSERT_TRUE(read) << text;
        for (const Kind kind : kinds)
            EXPECT_THAT(KindsIn(*read), Contains(kind)) << text;
    }
    // For these words the test asks only that they parse; no kind and no written form is checked.
    for (const char* technique : {"CAMBIOREGISTRO", "METAL", "THARD", "RUBBER", "SOFT", "WIRE", "HIHAT", "PEDALMID",
                                  "HELL", "TOE", "ARPAPEDAL \"x\"", "PIANOPEDAL \"x\"", "ORGANOPEDAL \"x\""})
        EXPECT_TRUE(ParseScoreText(Frame{.items = Note(Format("BS %s ES", technique))}.Text(), "x")) << technique;
    const std::string notes = "BF 1 N4 HN 2 EF BF 2 N4 HN 3 EF";
    for (const char* kind : {"MODIFICAOTTBA", "MODIFICAQUINDMA", "MODIFICAQUINDBA", "LEGATURAPUNTINI",
                             "LEGATURATRATTEGG", "LEGAQUADRATRATT", "TRIL", "CRE", "DIM", "SLR"}) {
        const std::string spanner = Format("BI 1 %s,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI", kind);
        EXPECT_TRUE(ParseScoreText(Frame{.items = notes, .spanners = spanner}.Text(), "x")) << kind;
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST_F(ScoreWords, TheReaderRefusesWhatTheFormatNeeds)
{
    // Three complete texts serve as the starting point. Cutting one piece out of them makes a case
    // that differs from a valid text in that piece alone.
    const std::string chord = "BAC 1 N4 FING UP NA 1 HN 1 NA 2 HN 2 EAC";
    const std::string group = "BB 1 NB 1 N8 HN 1 NB 2 N8 HN 2 EB";
    const std::string notes = "BF 1 N4 HN 2 EF BF 2 N4 HN 3 EF";
    // Each text lacks one thing or has one too many: no part, no measure, no layer, a chord
    // without FING, a chord or group with a single member, an empty BA or BE block, a GR or BND
    // without its number, and a further word after the bar line's kind.
    const std::string cases[] = {
        "BP EP",
        R"(BP BPR 1 "P" EPR EP)",
        R"(BP BPR 1 "P" BM 1,1 BL SGL EM EPR EP)",
        Frame{.items = ReplaceAll(chord, "FING UP ", "")}.Text(),
        Frame{.items = ReplaceAll(chord, "NA 2 HN 2 ", "")}.Text(),
        Frame{.items = ReplaceAll(group, "NB 2 N8 HN 2 ", "")}.Text(),
        Frame{.items = Note("BA EA")}.Text(),
        Frame{.items = Note("BE EE")}.Text(),
        Frame{.items = "BF 1 GR HN 2 EF"}.Text(),
        Frame{.items = notes, .spanners = "BI 1 BND,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI"}.Text(),
        Frame{.items = notes, .bar = "SGL ACCELERATO"}.Text(),
    };
    for (const std::string& text : cases) {
        // Clearing before each text lets ElementsAre demand exactly one message for it. A second
        // message for the same error would fail as well.
        score.prompts.messages.clear();
        EXPECT_FALSE(ParseScoreText(text, "x")) << text;
        EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("syntax error"))) << text;
    }
    // The frames that these take apart are themselves read.
    for (const std::string& items : {chord, group, notes})
        EXPECT_TRUE(ParseScoreText(Frame{.items = items}.Text(), "x")) << items;
}

TEST_F(ScoreWords, EachStaffHasItsOwnHeaderAndEachViewItsOwnJustification)
{
    // The semicolon separates the header of the first staff from that of the second, and each has
    // its own clef size and key. Only the second measure is given a justification, with a LOG pair
    // and a LIN pair.
    std::optional<ScoreContent> read = ParseScoreText(R"(BP BPR 2 "Piano" BM 1,1 CLEF TRB NRM KS REM TEM 3/4 ;
        CLEF BAS SML KS SIbm TEM 3/4 LAYER 1 BL SGL EM BM 2,2 JT LOG 2.5 LIN 3.5 LAYER 1 BL SGL EM EPR EP)",
                                                      "x");
    ASSERT_TRUE(read);
    Battuta& first = *read->parts.GetFirst()->GetMeasures().At(1);
    Battuta& second = *read->parts.GetFirst()->GetMeasures().At(2);
    // No type in either view: neither "JT" nor "PRNG".
    const std::string text = PartText(*read);
    EXPECT_THAT(text, HasSubstr("\tCLEF TRB NRM\n\tKS REM\n\tTEM 3/4\n;\tCLEF BAS SML\n\tKS SIbm\n\tTEM 3/4\n"));
    // NP is written with zeros although the text gave none, and CLEF follows it directly, which
    // shows that no JT line came between.
    EXPECT_THAT(text, HasSubstr("BM 1,1\n\tNP 0,0,0\n\tCLEF"));

    // The whole score's type unset and the part's set: the first pair is still written, and reads back as
    // logarithmic.
    first.justification[LayoutSlot::Part] = {JustificationType::Linear, 7.25};
    // Only the value is set here and the type stays unset, so the pair has to be written for the
    // sake of the part's pair behind it, and comes out as LOG 1.500000.
    first.justification[LayoutSlot::Main].value = 1.5;
    // A lone first pair in the print view: it gets its own PRNG line with a single LIN pair, since
    // the part's slot of that view stays unset.
    second.justification[LayoutSlot::PrintMain] = {JustificationType::Linear, 4};
    const std::string justified = PartText(*read);
    EXPECT_THAT(justified, HasSubstr("BM 1,1\n\tNP 0,0,0\n\tJT LOG 1.500000  LIN 7.250000 \n\tCLEF"));
    EXPECT_THAT(justified, HasSubstr("\tJT LOG 2.500000  LIN 3.500000 \n PRNG \tJT LIN 4.000000 \n\tCLEF"));
    std::optional<ScoreContent> again = ParseScoreText("BP " + justified + " EP", "x");
    ASSERT_TRUE(again);
    const Battuta& readFirst = *again->parts.GetFirst()->GetMeasures().At(1);
    // The unset type doesn't survive the trip: it was written as LOG and comes back as
    // Logarithmic. From then on the text is stable, as the last check shows.
    EXPECT_EQ(readFirst.justification[LayoutSlot::Main].type, JustificationType::Logarithmic);
    EXPECT_EQ(readFirst.justification[LayoutSlot::Part].type, JustificationType::Linear);
    EXPECT_EQ(PartText(*again), justified);
}

TEST_F(ScoreWords, TextsWithBlanksReadBackUnchanged)
{
    // The strings have blanks at the start, at the end, doubled, and inside a fingering, the
    // places where trimming or splitting at blanks would change them.
    const std::string text = R"(BP BPR 1 "Flauto  primo " BM 1,1 LET " A b " JMP "Da  Capo" MOV(" Allegro  ma ")
        LAYER 1 BF 1 N4 HN 2 BS TABL NSTR 4 CHNAM " G 7" FRETS "1234" FINGS "1 34" BARRE "12" HEAD 0 UP ES EF
        BL SGL EM EPR EP)";
    std::optional<ScoreContent> read = ParseScoreText(text, "x");
    ASSERT_TRUE(read);
    const Battuta& measure = FirstMeasure(*read);
    EXPECT_EQ(read->parts.GetFirst()->GetNome(), "Flauto  primo ");
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Label), " A b ");
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Jump), "Da  Capo");
    EXPECT_EQ(measure.GetMovimento()->GetText(), " Allegro  ma ");
    const auto* diagram = dynamic_cast<const DitaCorde*>(
        measure.GetLayers().GetFirst()->GetFigures().GetFirst()->GetSign(SignSlot::ChordDiagram));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->GetShape().name, " G 7");
    EXPECT_EQ(diagram->GetShape().fingers, "1 34");
    const std::string again = PartText(*read);
    for (const char* each : {"\"Flauto  primo \"", "LET \" A b \"", "JMP \"Da  Capo\"", "MOV(\" Allegro  ma \")",
                             "CHNAM \" G 7\" FRETS \"1234\" FINGS \"1 34\" BARRE \"12\" HEAD 0 UP"})
        EXPECT_THAT(again, HasSubstr(each));
    // `value()` throws when the text isn't read, so a refusal ends this test as a failure and not
    // with an empty score.
    EXPECT_EQ(PartText(ParseScoreText("BP " + again + " EP", "x").value()), again);
}

TEST_F(ScoreWords, AnOctaveLineOfAnyVariantAndAWavyGlissandoReadBackPlain)
{
    std::optional<ScoreContent> read;
    const std::string text = ReadBack({.items = "BF 1 N4 HN 2 ORN(GLISSONDA,UP) EF BF 2 N4 HN 3 EF",
                                       .spanners = "BI 1 MODIFICAQUINDMA,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI"},
                                      read);
    ASSERT_TRUE(read);
    // The unchecked cast relies on the one spanner of this text being a line spanner; the kind is
    // confirmed right after.
    const auto& octave = static_cast<const LineSpanner&>(*read->parts.GetFirst()->GetSpanners().begin());
    EXPECT_EQ(octave.GetKind(), Kind::ModifOttava);
    EXPECT_THAT(text, HasSubstr("BI 1  OVA,UP "));
    EXPECT_THAT(text, HasSubstr("ORN(GL,UP)"));
    const std::optional<ScoreContent> again = ParseScoreText("BP " + text + " EP", "x");
    ASSERT_TRUE(again);
    // The variant isn't part of the written word: MODIFICAQUINDMA goes out as a plain OVA, so the
    // second read gives variant 0. The wavy glissando loses its form in the same way and returns
    // as a Glissato with number 0.
    EXPECT_EQ(static_cast<const LineSpanner&>(*again->parts.GetFirst()->GetSpanners().begin()).GetVariant(), 0);
    const auto& glissando = static_cast<const Abbellimento&>(
        *again->parts.GetFirst()->GetMeasures().At(1)->GetLayers().GetFirst()->GetFigures().GetFirst()->GetSign(
            SignSlot::Ornament));
    EXPECT_EQ(std::pair(glissando.GetKind(), glissando.GetNumber()), std::pair(Kind::Glissato, 0));
}

TEST_F(ScoreWords, AMeasureTextLeavesOutTheLineStylesAndTheLinesThatOnlyAFileCarries)
{
    // Three of the spanners, BND, PDLTO and TRLO, must be left out of the measure's text; the
    // other three, SLR, CRE and DIM, must stay but lose the number behind their word.
    std::optional<ScoreContent> read = ParseScoreText(
        Frame{.items = "BF 1 N4 HN 2 EF BF 2 N4 HN 3 EF BF 3 N4 HN 4 EF",
              .spanners = "BI 1 SLR 1,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI BI 2 CRE 2,UP ST(1,1,1,0,0) END(1,1,3,0,0) EI "
                          "BI 3 BND 1,UP ST(1,1,2,0,0) END(1,1,3,0,0) EI BI 4 PDLTO,UP ST(1,1,1,0,0) END(1,1,3,0,0) EI "
                          "BI 5 TRLO,UP ST(1,1,1,0,0) END(1,1,2,0,0) EI BI 6 DIM 1,DWN ST(1,1,2,0,0) END(1,1,3,0,0) EI"}
            .Text(),
        "x");
    ASSERT_TRUE(read);
    Spartito& part = *read->parts.GetFirst();
    // All six must have been read, or a word missing from the output below would prove nothing
    // about the writer.
    ASSERT_EQ(part.GetSpanners().GetCount(), 6);
    const std::string text = WriteVDSMeasure(part, *part.GetMeasures().At(1));
    EXPECT_THAT(text, testing::StartsWith("\"P\",1\nBM 1,1\n"));
    EXPECT_THAT(text, HasSubstr("EM\nBI 1\nSLR,UP\nST(1,1,1,0,0)\nEND(1,1,2,0,0)\nEI\nBI 2\nCRE,UP\n"));
    // The last line is still BI 6: leaving out spanners 3 to 5 doesn't renumber those that remain.
    EXPECT_THAT(text, testing::EndsWith("EI\nBI 6\nDIM,DWN\nST(1,1,2,0,0)\nEND(1,1,3,0,0)\nEI\n"));
    for (const char* absent : {"BND", "PDLTO", "TRLO"})
        EXPECT_THAT(text, testing::Not(HasSubstr(absent)));
}

TEST_F(ScoreWords, TheMainFileNamesEachBracketByItsPartsAndNumber)
{
    // The new score already has one part, so two more make the three that the brackets span.
    score.AddPart();
    score.AddPart();
    CurPartitura().AddQuadra(score.Part(1), score.Part(3), 0);
    CurPartitura().AddGraffa(score.Part(2), score.Part(3), 0);
    const std::vector<std::pair<std::string, std::string>> files = WriteVDS(CurPartitura(), "song.vds");
    // Three part files and the main file, which comes last under the plain name; the part files
    // carry their number in front, as 2.song.vds does.
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files.back().first, "song.vds");
    // Both kinds of bracket share one count that starts from 0, and the pair in parentheses gives
    // the first and last part.
    EXPECT_THAT(
        files.back().second,
        testing::EndsWith("SRC 1.song.vds\nSRC 2.song.vds\nSRC 3.song.vds\nBRA SQ (1,3) 0\nBRA BRK (2,3) 1\nEP\n"));
    EXPECT_EQ(files[1].first, "2.song.vds");
}

TEST_F(ScoreWords, BracketNumbersComeBackAsTheyWereFromOurFilesOldAndNew)
{
    score.AddPart();
    CurPartitura().AddQuadra(score.Part(1), score.Part(2), 0);
    CurPartitura().AddGraffa(score.Part(1), score.Part(2), 0);
    // Writes the bracket lines alone; the parts are passed along because each bracket is named by
    // the numbers of its parts.
    const std::string written = WriteVDS(CurPartitura().brackets, CurPartitura().parts);
    const std::string parts = "BPR 1 BM 1,1 LAYER 1 BL SGL EM EPR BPR 2 BM 1,1 LAYER 1 BL SGL EM EPR ";
    // Files written before the count started from 0 hold 1 and 2.
    for (const std::string& lines : {written, std::string("BRA SQ (1,2) 1 BRA BRK (1,2) 2 ")}) {
        // Both countings must lead to the same result: 0 and 1 as written now, and 1 and 2 from
        // older files, are each read as 1 and 2. The brackets stand after the two parts that they
        // refer to.
        const std::optional<ScoreContent> read = ParseScoreText("BP " + parts + lines + "EP", "x");
        ASSERT_TRUE(read) << lines;
        std::vector<int> numbers;
        for (const Parentesi& bracket : read->brackets)
            numbers.push_back(bracket.number);
        EXPECT_THAT(numbers, ElementsAre(1, 2)) << lines;
    }
}

TEST_F(ScoreWords, APartFileMissingBesideItsScoreIsLookedForWhereTheProgramStands)
{
    const TemporaryFolder scores;
    const TemporaryFolder here;
    // The score names its part with SRC but no such file lies beside it; the part file goes into
    // the other folder instead. A part file starts at BPR and has no BP and EP around it.
    ASSERT_TRUE(WriteFile(scores / "song.vds", "BP SRC 1.song.vds\nEP"));
    ASSERT_TRUE(WriteFile(here / "1.song.vds", R"(BPR 1 "Fl" BM 1,1 LAYER 1 BF 1 N4 HN 2 EF BL SGL EM EPR)"));
    StandardScoreFiles files;
    // At this point the working folder is neither of the two, so the part is found nowhere and the
    // read fails.
    EXPECT_FALSE(files.ReadScoreText(scores / "song.vds"));
    // The working folder belongs to the whole process. It's put back right after the read and
    // before the assertion, because a failed ASSERT leaves the test at once and later tests would
    // run in a folder that is about to go.
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(here.GetPath());
    const std::optional<ScoreContent> read = files.ReadScoreText(scores / "song.vds");
    std::filesystem::current_path(before);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts.GetFirst()->GetNome(), "Fl");

    // Found there, a part file is named in messages as the score names it.
    ASSERT_TRUE(WriteFile(here / "1.song.vds", "BPR 1 \"Fl\"\nBM EM EPR"));
    score.prompts.messages.clear();
    std::filesystem::current_path(here.GetPath());
    EXPECT_FALSE(files.ReadScoreText(scores / "song.vds"));
    std::filesystem::current_path(before);
    // The line number counts within the part file, and the file is given as SRC wrote it, without
    // the folder in which it was found.
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("alla linea 2 nel file 1.song.vds\n")));
}

}  // namespace
}  // namespace partora
