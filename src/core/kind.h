/// The number by which files, commands, selection paths and the formatting rules tell what a drawable object is.
#pragma once

#include <cstdint>

namespace partora {

enum class Kind : std::int32_t {
    None = 0,
    Text = 2,               ///< free text
    Button = 3,             ///< palette button
    Menu = 4,               ///< palette
    TNumerico = 6,          ///< numeral
    Pentagramma = 8,        ///< staff
    DoppioDiesis = 10,      ///< double sharp
    DoppioBemolle = 11,     ///< double flat
    Diesis = 12,            ///< sharp
    Diesis1Q = 13,          ///< quarter-tone sharp
    Diesis3Q = 14,          ///< three-quarter-tone sharp
    Bemolle = 15,           ///< flat
    Bemolle1Q = 16,         ///< quarter-tone flat
    Bemolle3Q = 17,         ///< three-quarter-tone flat
    Bequadro = 18,          ///< natural
    Battuta = 20,           ///< measure
    ArmaturaChiave = 22,    ///< key signature
    Tempo = 23,             ///< time signature
    CViolino = 24,          ///< treble clef
    CViolino8 = 25,         ///< treble clef with 8 below
    CBasso = 26,            ///< bass clef
    CBasso8 = 27,           ///< bass clef with 8 below
    CBaritono = 28,         ///< baritone clef
    CTenore = 29,           ///< tenor clef
    CContralto = 30,        ///< alto clef
    CMezzoSoprano = 31,     ///< mezzo-soprano clef
    CSoprano = 32,          ///< soprano clef
    BSingola = 33,          ///< single bar line
    BDoppia = 34,           ///< double bar line
    BFinale = 35,           ///< final bar line
    BInizioRit = 36,        ///< start-repeat bar line
    BFineRit = 37,          ///< end-repeat bar line
    BInizioFine = 38,       ///< end-and-start-repeat bar line
    ParGraffa = 39,         ///< brace
    ParQuadra = 40,         ///< square bracket
    Figura = 41,            ///< any figure
    Pausa = 42,             ///< any rest
    PQuattroBattute = 43,   ///< four-measure rest
    PDueBattute = 44,       ///< two-measure rest
    PSemibreve = 45,        ///< whole rest
    PMinima = 46,           ///< half rest
    PSemiminima = 47,       ///< quarter rest
    PCroma = 48,            ///< eighth rest
    PSemicroma = 49,        ///< 16th rest
    PBiscroma = 50,         ///< 32nd rest
    PSemibiscroma = 51,     ///< 64th rest
    PFusa = 52,             ///< 128th rest
    PGenerica = 53,         ///< generic (measure) rest
    Spazio = 54,            ///< space
    Nota = 55,              ///< any note
    NBreve = 56,            ///< breve
    NSemibreve = 57,        ///< whole note
    NMinima = 58,           ///< half note
    NSemiminima = 59,       ///< quarter note
    NCroma = 60,            ///< eighth note
    NSemicroma = 61,        ///< 16th note
    NBiscroma = 62,         ///< 32nd note
    NSemibiscroma = 63,     ///< 64th note
    NFusa = 64,             ///< 128th note
    GruppoNote = 65,        ///< beamed group
    Accordo = 66,           ///< chord
    RipTempo = 67,          ///< beat-repeat sign
    RipBattuta = 68,        ///< measure-repeat sign
    RipMezzaBattuta = 69,   ///< half-measure-repeat sign
    LegaturaValore = 70,    ///< tie
    LegatQuadra = 71,       ///< tuplet bracket
    Legatura = 72,          ///< slur
    Forcella = 73,          ///< hairpin
    ModifOttava = 74,       ///< octave line
    CambioRit = 75,         ///< refrain-change line
    Onda = 76,              ///< wavy line
    Freccia = 77,           ///< arrow
    Sillaba = 78,           ///< lyric syllable
    TrilloOnda = 79,        ///< trill line
    PedaleFinoA = 81,       ///< pedal line
    Bend = 82,              ///< bend
    Corona = 83,            ///< fermata
    Occhiali = 84,          ///< glasses sign
    PuntoValore = 85,       ///< augmentation dots
    PrFiato = 86,           ///< breath mark
    Arpeggio = 87,          ///< arpeggio
    Suddivisione = 88,      ///< subdivision strokes of a note
    Staccato = 91,          ///< staccato
    Tenuto = 92,            ///< tenuto
    Martellato = 93,        ///< martellato
    Accento = 94,           ///< accent
    Sforzato = 95,          ///< sforzato
    MartDolce = 96,         ///< soft martellato
    PuntoAllung = 97,       ///< lengthening dot (portato)
    EspGenerica = 98,       ///< symbol declared by the rule file
    Diteggiato = 99,        ///< fingering
    AnyConSord = 101,       ///< in the placement order only
    ConSordBrass = 102,     ///< mute on, brass
    ConSordStrings = 103,   ///< mute on, strings
    ConSordText = 104,      ///< mute on, as text
    AnyViaSord = 105,       ///< in the placement order only
    ViaSordBrass = 106,     ///< mute off, brass
    ViaSordStrings = 107,   ///< mute off, strings
    ViaSordText = 108,      ///< mute off, as text
    AnyArmonici = 109,      ///< in the placement order only
    ArmoniciStrings = 110,  ///< harmonic, strings
    ArmoniciBrass = 111,    ///< harmonic, brass
    Trillo = 113,           ///< trill
    Tremolo = 114,          ///< tremolo
    AnyMordente = 115,      ///< in the placement order only
    MInferiore = 116,       ///< lower mordent
    MSuperiore = 117,       ///< upper mordent
    AnyGruppetto = 118,     ///< in the placement order only
    GInferiore = 119,       ///< lower turn
    GSuperiore = 120,       ///< upper turn
    Glissato = 121,         ///< glissando (straight or wavy)
    ArcoGiu = 124,          ///< down-bow
    ArcoSu = 125,           ///< up-bow
    Arco = 126,             ///< bowing
    Pizzicato = 128,        ///< pizzicato
    Punta = 131,            ///< at the tip
    Tallone = 132,          ///< at the frog
    Tastiera = 134,         ///< on the fingerboard
    Ponticello = 135,       ///< on the bridge
    Corda = 136,            ///< string number
    Timpano = 137,          ///< timpani sign of a rest
    Pedal = 138,            ///< any pedal sign
    PedalDown = 139,        ///< pedal down
    PedalUp = 140,          ///< pedal up
    DitaCorde = 141,        ///< chord diagram
    TDinamico = 142,        ///< dynamic mark
    TGenerico = 143,        ///< generic text of a figure
    Annotazione = 144,      ///< annotation of a figure
    NumBattuta = 145,       ///< measure number
    NumUguale = 146,        ///< large number sign
    NumPausa = 147,         ///< number over a multi-measure rest
    TSalto = 148,           ///< jump text
    Lettera = 149,          ///< rehearsal letter
    Scansione = 150,        ///< scansion sign
    TMovimento = 151,       ///< movement text
    Metronomo = 152,        ///< metronome mark
    Movimento = 153,        ///< tempo mark
    CTenore8 = 154,         ///< tenor clef with 8
    CViolino8Sopra = 155,   ///< treble clef with 8 above
    CBasso8Sopra = 156,     ///< bass clef with 8 above
    CTab = 157,             ///< tablature clef
    CPercusBox = 158,       ///< percussion clef, box
    CPercus2Lines = 159,    ///< percussion clef, two lines
    CVuota = 160,           ///< empty clef
    CBassoOld = 161,        ///< old-style bass clef
    Riferimento = 163,      ///< reference text
    Segno = 164,            ///< segno
    Coda = 165,             ///< coda
    BInvisibile = 166,      ///< invisible bar line
    Bequadro1Q = 168,       ///< natural raised by a quarter tone
    Bequadro3Q = 169,       ///< natural lowered by a quarter tone
    GSlash = 170,           ///< turn with slash
    GUp = 171,              ///< inverted (upward) turn
};

constexpr int ToInt(Kind kind)
{
    return static_cast<int>(kind);
}

constexpr bool IsBetween(Kind kind, Kind first, Kind last)
{
    return kind >= first && kind <= last;
}

constexpr bool IsNote(Kind kind)
{
    return IsBetween(kind, Kind::Nota, Kind::NFusa);
}

constexpr bool IsRest(Kind kind)
{
    return IsBetween(kind, Kind::Pausa, Kind::PGenerica);
}

constexpr bool IsRepeatSign(Kind kind)
{
    return IsBetween(kind, Kind::RipTempo, Kind::RipMezzaBattuta);
}

constexpr bool IsClef(Kind kind)
{
    return IsBetween(kind, Kind::CViolino, Kind::CSoprano) || IsBetween(kind, Kind::CTenore8, Kind::CBassoOld);
}

constexpr bool IsAccidental(Kind kind)
{
    return IsBetween(kind, Kind::DoppioDiesis, Kind::Bequadro) || IsBetween(kind, Kind::Bequadro1Q, Kind::Bequadro3Q);
}

}  // namespace partora
