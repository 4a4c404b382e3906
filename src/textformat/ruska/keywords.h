/// The words of the rule language. Most have an Italian and an English spelling.
#pragma once

#include "core/kind.h"

#include <string_view>

namespace partora::ruska {

// clang-format off
enum class Token {
    None,
    /// A word that the grammar accepts and that no question of the layout depends on.
    Inert,

    // What the scanner finds besides keywords.
    End, Integer, Real, Quoted, Name, OpenRange, CloseRange, Comma, Semicolon,

    // Statements and settings.
    Then, ImmIf, PosIf, Not, RulePos, RuleImm, RulePri, DefGroup, DefSym, Group, Code, Dim,
    Scale, Angle, Dx, Dy, Var, Length, StemHeight, Nbeat, Couples, TupletsInBeat, Off, On,

    // What an action places.
    Stem, Head, StemStart, Beam, Measure,
    Turn, Mordent, Trill, MuteOn, MuteOff, Harmonic, Finger, Slur,
    Staccato, Sforzato, Accent, Martellato, Tenuto, SoftMartellato, LengtheningDot,
    Pizzicato, String, UpBow, DownBow, Tip, Frog, Bridge, Fingerboard, Arco,

    // Where it goes.
    Above, StemUp, StemDown, Beam12, Beam23, OnSpace, OnLine, OppositeToStem, OnStem, OutsideStaff, OnStaff,

    // Conditions.
    Note, Notes, NoteWith, Time, With,
    Dotted, FirstUpper, FirstLower, Small,
    Breve, Whole, Half, Quarter, Eighth, Note16th, Note32nd, Note64th, Note128th,
    InMultiStaff, InUpperVoice, InLowerVoice, InChord, InMultiVoice, InSingleLayer,

    // Comparisons.
    OnStaffNumber, StaffNumber, StaffLines, NumDown, NumUp, UpperD, LowerD, Mean, Delta, BeamDis, Mhl,
    Plus, Minus, Equal, Greater, Less, LessOrEqual, GreaterOrEqual,

    /// The head kinds follow in their own order.
    FirstHead,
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

/// What actions name as their target to decide about a symbol of that kind; `Token::None` when rules do not.
Token RuskaKeyOfKind(Kind kind);

}  // namespace partora::ruska
