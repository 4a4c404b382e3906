/// The words of the rule language. Most have an Italian and an English spelling.
#pragma once

#include "core/kind.h"

#include <string_view>

namespace partora::ruska {

// clang-format off
/// The numbers are those that stored rules use; some are combined (a subject's number times 1000 plus a property's).
enum class Token {
    /// What the end of the text gives.
    End = 0,
    /// The key of a kind that no rule decides about.
    NoKey = 0,
    /// What a record holds where nothing was given.
    None = 99,

    // What the scanner finds besides words.
    Integer = 257, Real = 345, Quoted = 350, Name = 353, OtherName = 331,
    OpenParen = 341, CloseParen = 342, OpenRange = 343, CloseRange = 344, Equal = 346, Comma = 347, Semicolon = 351,

    // Statements and settings.
    Then = 287, ImmIf = 288, PosIf = 289, Not = 299, And = 312, Or = 313, Xor = 314,
    RulePos = 354, RuleImm = 355, RulePri = 409, DefGroup = 435, DefSym = 436, Group = 437, Code = 438, Dim = 439,
    Default = 262, Alternative = 263,
    Scale = 352, Angle = 356, Dx = 365, Dy = 366, Var = 371, Length = 372, StemHeight = 410, Nbeat = 416,
    Couples = 419, Off = 420, On = 421, TupletsInBeat = 422, Downwards = 284, Upwards = 285,

    // What an action places.
    Stem = 357, Head = 444, StemStart = 465, Beam = 374, Ottava = 392, Measure = 418,
    Appoggiatura = 315, Acciaccatura = 316, Turn = 317, Mordent = 318, Trill = 319, Tremolo = 320, Arpeggio = 321,
    Glissando = 322,
    MuteOn = 440, MuteOff = 441, Harmonic = 442, Finger = 443,
    Sharp = 323, Flat = 324, DoubleSharp = 325, DoubleFlat = 326, QuarterSharp = 327, ThreeQuarterSharp = 328,
    Accidental = 376, QuarterFlat = 411, ThreeQuarterFlat = 412,
    Slur = 329, Staccato = 330, Sforzato = 332, Accent = 333, Martellato = 334, Tenuto = 335, SoftMartellato = 336,
    LengtheningDot = 337,
    Tie = 338, AugmentationDot = 339, Fermata = 340,
    Rest1 = 358, Rest1_2 = 359, Rest1_4 = 360, Rest1_8 = 361, Rest1_16 = 362, Rest1_32 = 363, Rest1_64 = 364,
    Bowing = 382, Pizzicato = 383, String = 384, UpBow = 385, DownBow = 386, Tip = 387, Frog = 388, Bridge = 389,
    Fingerboard = 390, Arco = 391,

    // What it is placed for.
    RelNote = 258, RelRest = 259, RelStaff = 260, RelNotes = 261,

    // Where it goes.
    OnLeft = 264, OnRight = 265, Below = 266, Above = 267, StemUp = 268, StemDown = 269, Beam12 = 270, Beam23 = 271,
    SameStemOnLeft = 276, SameStemOnRight = 277, OnSpace = 281, OnLine = 282, OppositeToStem = 305, OnStem = 306,
    AvoidInStaff = 278, OutsideStaff = 279, Anywhere = 280, OnStaff = 283,

    // Conditions.
    Rest = 286, Note = 300, NearNote = 301, NearNotes = 302, Notes = 398, NoteWith = 397, Time = 417,
    With = 373, Preceed = 415,
    InBeam = 293, InTuplet = 294, Dotted = 295, InChordSuspended = 296, InStaccato = 297, InTie = 298,
    InChordThree = 375, InChordSuspIntermediate = 379, InChordSuspUpper = 380, InChordSuspLower = 381,
    Suspended = 307, Upper = 308, Lower = 309, Intermediate = 310, ClefChange = 311, FirstUpper = 413, FirstLower = 414,
    Note32nd = 399, Note64th = 400, Note128th = 401, Eighth = 402, Note16th = 403, Quarter = 404, Half = 405,
    Whole = 406, Breve = 407, Small = 408,
    InMultiStaff = 272, InUpperVoice = 290, InLowerVoice = 291, InEndMeasure = 292, InChord = 303, InMultiVoice = 304,
    InChordSeventh = 377, InChordMinorSeventh = 378, In8va = 393, In8ba = 394, InTwoStaff = 395, InSingleLayer = 396,

    // Comparisons.
    OnStaffNumber = 273, StaffNumber = 274, StaffLines = 275, NumDown = 369, NumUp = 370, UpperD = 427, LowerD = 428,
    Mean = 429, Delta = 430, BeamDis = 431, Mhl = 432,
    Plus = 433, Minus = 434, Greater = 423, Less = 424, LessOrEqual = 425, GreaterOrEqual = 426,

    /// The head kinds follow in their own order.
    FirstHead = 445,
    /// So do the groups that the rule file declares.
    FirstGroup = 1000,
};
// clang-format on

constexpr Token operator+(Token first, int place)
{
    return static_cast<Token>(static_cast<int>(first) + place);
}

/// Where in the grammar a word may stand. A word can have several roles.
enum Role : unsigned {
    kVariant = 1 << 0,
    kTarget = 1 << 1,
    kRelation = 1 << 2,
    kPosition = 1 << 3,
    kPlacement = 1 << 4,
    kDirection = 1 << 5,
    kConnective = 1 << 6,
    kSubject = 1 << 7,
    kProperty = 1 << 8,     ///< after a subject
    kStandsAlone = 1 << 9,  ///< a whole condition
    kQuantity = 1 << 10,
    kComparison = 1 << 11,
    kHeadKind = 1 << 12,
    kPriority = 1 << 13,
};

struct Keyword {
    unsigned roles = 0;
    Token token = Token::None;
    std::string_view spellings;  ///< parted by blanks
    Kind priority = Kind::None;  ///< what it stands for in the priority list
};

/// Also knows the signs. Case matters. Null for any other text.
const Keyword* FindKeyword(std::string_view word);

/// The first spelling of a token.
std::string_view GetWord(Token token);

/// What actions name as their target to decide about a symbol of that kind; `Token::NoKey` when rules do not.
Token RuskaKeyOfKind(Kind kind);

}  // namespace partora::ruska
