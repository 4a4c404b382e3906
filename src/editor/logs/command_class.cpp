/*
 * Sorts logged edit commands by what they change, for undoing, and finds their display names. A
 * deletion is first turned back into the insertion that would make the deleted symbol again, from
 * the kind and the variant arguments in its log entry. The same table of command ranges then
 * classes insertions and deletions alike, and a second table, by kind number, catches deletions
 * for which no insertion is found. Names come from one list keyed by command number, so a deleted
 * symbol is named after its insertion. Everything here works on constant tables and the entry
 * passed in, and an empty optional or an empty string means that there is no answer.
 */
#include "editor/logs/command_class.h"

#include "symbols/alterazione.h"
#include "symbols/sign_commands.h"

namespace partora {
namespace {

using Change = CommandClass::Change;
using Subject = CommandClass::Subject;

/// The commands or kinds from `first` to `last`, and what they change.
template <typename Code>
struct ClassOfRange {
    // Both ends belong to the range, so a row for a single command or kind repeats it, as the one
    // for Cmd::Glasses does.
    Code first;
    Code last;
    Subject subject;
    // The rows for signs give a number here; those for spanners and figures leave it at 0.
    int subType = 0;

    // Needs nothing but the less-than operator, so it serves the Cmd ranges and the plain kind
    // numbers alike. A range whose ends are swapped would hold nothing.
    bool Holds(Code code) const { return !(code < first) && !(last < code); }
};

/// The insertions from `first` to `last` can be undone.
using InsertionClass = ClassOfRange<Cmd>;

// clang-format off
constexpr InsertionClass kInsertionClasses[] = {
    {Cmd::Slur,            Cmd::Tuplet,             Subject::Spanner},
    {Cmd::Octave8va,       Cmd::Octave15mb,         Subject::Spanner},
    {Cmd::TrillLine,       Cmd::PedalLine,          Subject::Spanner},
    {Cmd::FirstNote,       Cmd::Space,              Subject::Figure},
    {Cmd::OneDot,          Cmd::ThreeDots,          Subject::Sign, 13},
    {Cmd::FirstFermata,    Cmd::LastFermata,        Subject::Sign, 3},
    {Cmd::Glasses,         Cmd::Glasses,            Subject::Sign, 10},
    {Cmd::PedalUp,         Cmd::PedalDown,          Subject::Sign, 15},
    {Cmd::FirstString,     Cmd::LastString,         Subject::Sign, 14},
    {Cmd::Sharp,           Cmd::DoubleFlat,         Subject::Sign, 2},
    {Cmd::Tremolo,         Cmd::UpperTurn,          Subject::Sign, 1},
    {Cmd::SlashedTurn,     Cmd::LowerTurn,          Subject::Sign, 1},
    {Cmd::UpperMordent,    Cmd::DoubleLowerMordent, Subject::Sign, 1},
    {Cmd::FirstFinger,     Cmd::LastFinger,         Subject::Sign, 7},
    {Cmd::Tenuto,          Cmd::GenericArticulation, Subject::Sign, 5},
    {Cmd::MuteOffBrass,    Cmd::MuteOnText,         Subject::Sign, 9},
    {Cmd::HarmonicStrings, Cmd::HarmonicBrass,      Subject::Sign, 8},
    {Cmd::Arco,            Cmd::Pizzicato,          Subject::Sign, 15},
    {Cmd::Breath,          Cmd::Breath,             Subject::Sign, 6},
    {Cmd::BowTip,          Cmd::BowFrog,            Subject::Sign, 11},
    {Cmd::Fingerboard,     Cmd::Bridge,             Subject::Sign, 12},
    {Cmd::UpBow,           Cmd::DownBow,            Subject::Sign, 4},
    {Cmd::Arpeggio,        Cmd::ArpeggioDown,       Subject::Sign, 16},
};

/// A deleted symbol of a kind from `first` to `last`, by the numbers that log files store.
using DeletionClass = ClassOfRange<int>;

/// What a deletion removed, whatever the variant that it logged.
constexpr DeletionClass kDeletionClasses[] = {
    {10,  18,  Subject::Sign, 2},  {168, 169, Subject::Sign, 2},  {43,  54,  Subject::Figure}, {56, 64, Subject::Figure},
    {70,  74,  Subject::Spanner},  {76,  77,  Subject::Spanner},  {79,  79,  Subject::Spanner}, {81, 82, Subject::Spanner},
    {83,  83,  Subject::Sign, 3},  {84,  84,  Subject::Sign, 10}, {85,  85,  Subject::Sign, 13}, {86, 86, Subject::Sign, 6},
    {91,  98,  Subject::Sign, 5},  {99,  99,  Subject::Sign, 7},  {102, 104, Subject::Sign, 9},
    {106, 108, Subject::Sign, 9},  {110, 111, Subject::Sign, 8},  {113, 114, Subject::Sign, 1},
    {116, 117, Subject::Sign, 1},  {119, 121, Subject::Sign, 1},  {170, 171, Subject::Sign, 1},
    {124, 125, Subject::Sign, 4},  {126, 126, Subject::Sign, 15}, {128, 128, Subject::Sign, 15},
    {139, 140, Subject::Sign, 15}, {131, 132, Subject::Sign, 11}, {134, 135, Subject::Sign, 12},
    {136, 136, Subject::Sign, 14},
};

/// A symbol of that kind is made by `first`, or by one of the `count` commands from there on, which the logged argument
/// `slot` chooses, counting from `lowest`.
struct Maker {
    Kind kind;
    Cmd first;
    // The commands counted here must follow one another in Cmd without a gap, since the choice is
    // made by adding to the first.
    int count = 1;
    // An index into the entry's ArgV. It is read only when the count is above 1, so the rows that
    // leave it at 0 do not depend on that argument.
    int slot = 0;
    int lowest = 0;
};

// Each kind has one row at most, because the search stops at the first. Kinds without a row are
// looked for among the accidentals and then in kSignCommands.
constexpr Maker kMakers[] = {
    {Kind::LegaturaValore, Cmd::Tie},
    {Kind::LegatQuadra,    Cmd::Tuplet},
    {Kind::Legatura,       Cmd::Slur},
    {Kind::ModifOttava,    Cmd::Octave8va, 4, kArgVariant},
    {Kind::Onda,           Cmd::Wave},
    {Kind::Freccia,        Cmd::Arrow},
    {Kind::TrilloOnda,     Cmd::TrillLine},
    {Kind::PedaleFinoA,    Cmd::PedalLine},
    {Kind::Bend,           Cmd::Bend},
    {Kind::Corona,         Cmd::FirstFermata, 3, kArgVariant},
    {Kind::Occhiali,       Cmd::Glasses},
    {Kind::PuntoValore,    Cmd::OneDot, 3, kArgSubVariant, 1},
    {Kind::PrFiato,        Cmd::Breath},
    {Kind::EspGenerica,    Cmd::GenericArticulation},
    {Kind::Diteggiato,     Cmd::FirstFinger, 6, kArgDigit},
    {Kind::Trillo,         Cmd::Trill},
    {Kind::Tremolo,        Cmd::Tremolo},
    {Kind::Corda,          Cmd::FirstString, 8, kArgDigit},
    {Kind::PedalDown,      Cmd::PedalDown},
    {Kind::PedalUp,        Cmd::PedalUp},
    {Kind::Arpeggio,       Cmd::Arpeggio, 3, kArgVariant},
};

/// By the number that log files store.
constexpr std::pair<int, const char*> kNames[] = {
    {0, "Symbol"}, {3, "Figure Column"}, {4, "Curly Bracket"}, {6, "Part"}, {8, "Part"}, {20, "New Part"},
    {21, "Load Part"}, {22, "Save as Part"}, {23, "Save Part"}, {27, "Close Part"}, {41, "Bar"}, {42, "Bar"},
    {54, "Slur"}, {55, "Tie"}, {56, "Wedge Inc."}, {57, "Wedge Dec."}, {58, "Arrow"}, {59, "Wave"}, {60, "Bracket"},
    {61, "Ending"}, {62, "Octave sign"}, {63, "Octave sign"}, {64, "Quindicesima sign"}, {65, "Quindicesima sign"},
    {67, "Trill Wave"}, {68, "Bend"}, {69, "Pedal"}, {71, "Part Name"}, {78, "Notes->Beam"}, {79, "Beam->Notes"},
    {80, "Debuilt Beams"}, {81, "Bar"}, {82, "Single Barline"}, {83, "Double Barline"}, {84, "Left Repeat Barline"},
    {85, "Right Repeat Barline"}, {86, "Double Repeat Barline"}, {87, "Heavvy double Barline"}, {88, "Hidden Barline"},
    {90, "Repeat Double Measure Barline"}, {91, "NUGUALE??"}, {92, "Jump Text"}, {93, "Refrain Reference Symbol"},
    {96, "Bookmark"}, {97, "Scansione???"}, {98, "Tempo mark"}, {99, "Double whole note"}, {100, "Whole note"},
    {101, "Half note"}, {102, "Quarter note"}, {103, "Eight note"}, {104, "Sixteenth note"},
    {105, "Thirty-second note"}, {106, "Sixty-fourth note"}, {107, "1/128 note"}, {108, "Four measure rest"},
    {109, "Two mesasure rest"}, {110, "Whole rest"}, {111, "Half rest"}, {112, "Quarter rest"}, {113, "Eight rest"},
    {114, "Sixteenth rest"}, {115, "Thirty-second rest"}, {116, "Sixty-fourth rest"}, {117, "1/128 rest"},
    {118, "Generic rest"}, {119, "Empty"}, {120, "Beat repeat"}, {121, "Measure repeat"}, {122, "Half measure repeat"},
    {123, "G Clef"}, {124, "G8vb Clef"}, {125, "G8va Clef"}, {126, "F Clef"}, {127, "F8vb Clef"}, {128, "F8va Clef"},
    {129, "Old C Clef"}, {130, "Baritone clef"}, {131, "Tenor clef"}, {132, "Tenor clef 8 VB"}, {133, "Alto clef"},
    {134, "Mezzo-soprano clef"}, {135, "Soprano clef"}, {136, "Percus Box clef"}, {137, "Percus 2 Lines clef"},
    {138, "Tab clef"}, {139, "Empty clef"}, {140, "Key = 0 Sharp"}, {141, "Key = 1 Sharp"}, {142, "Key = 2 Sharp"},
    {143, "Key = 3 Sharp"}, {144, "Key = 4 Sharp"}, {145, "Key = 5 Sharp"}, {146, "Key = 6 Sharp"},
    {147, "Key = 7 Sharp"}, {148, "Key = 1 Flat"}, {149, "Key = 2 Flat"}, {150, "Key = 3 Flat"}, {151, "Key = 4 Flat"},
    {152, "Key = 5 Flat"}, {153, "Key = 6 Flat"}, {154, "Key = 7 Flat"}, {170, "Time"}, {174, "1 point"},
    {175, "2 point"}, {176, "3 point"}, {177, "Fermata"}, {178, "Fermata"}, {179, "Fermata"}, {180, "Glasses"},
    {181, "Pedal Up"}, {182, "Pedal Down"}, {184, "Dynamic = PPPPPP"}, {185, "Dynamic = PPPPP"},
    {186, "Dynamic = PPPP"}, {187, "Dynamic = PPP"}, {188, "Dynamic = PP"}, {189, "Dynamic = P"},
    {190, "Dynamic = FFFFFF"}, {191, "Dynamic = FFFFF"}, {192, "Dynamic = FFFF"}, {193, "Dynamic = FFF"},
    {194, "Dynamic = FF"}, {195, "Dynamic = F"}, {196, "Dynamic = MP"}, {197, "Dynamic = MF"}, {198, "Dynamic = SP"},
    {199, "Dynamic = SF"}, {200, "Dynamic = FZ"}, {201, "Dynamic = SFZ"}, {202, "Dynamic = FP"}, {203, "Dynamic = RF"},
    {204, "Dynamic = FFP"}, {205, "Dynamic = FFPP"}, {206, "Dynamic = FPP"}, {207, "Dynamic = RFZ"},
    {208, "Dynamic = SFF"}, {209, "Dynamic = SFFF"}, {210, "Dynamic = SFFP"}, {211, "Dynamic = SFFZ"},
    {212, "Dynamic = SFP"}, {213, "Dynamic = SFPP"}, {214, "Generic Text"}, {215, "Mark"}, {222, "String 0"},
    {223, "String 1"}, {224, "String 2"}, {225, "String 3"}, {226, "String 4"}, {227, "String 5"}, {228, "String 6"},
    {229, "String 7"}, {230, "Sharp"}, {231, "1/4 Sharp"}, {232, "3/4 Sharp"}, {233, "Flat"}, {234, "1/4 Flat"},
    {235, "3/4 Flat"}, {236, "Natural"}, {237, "Natural Up"}, {238, "Natural Down"}, {239, "2 Sharp"}, {240, "2 Flat"},
    {241, "Tremolo"}, {242, "Trill"}, {243, "Glissato"}, {244, "Glissato Wave"}, {245, "Turn 1"}, {246, "Turn 2"},
    {247, "Turn Slash"}, {248, "Turn Up"}, {249, "BackTurn 1"}, {250, "BackTurn 2"}, {251, "Mordent Sup."},
    {252, "2 Mordent Sup."}, {253, "Mordent Inf."}, {254, "2 Mordent Inf."}, {255, "Little Note"}, {256, "Normal Note"},
    {257, "Grace Note"}, {258, "Suddivisione"}, {259, "Finger 0"}, {260, "Finger 1"}, {261, "Finger 2"},
    {262, "Finger 3"}, {263, "Finger 4"}, {264, "Finger 5"}, {265, "Tenuto"}, {266, "Punto Allungato"},
    {267, "Sforzato"}, {268, "Accent"}, {269, "Martellato"}, {270, "Martellato dolce"}, {271, "Staccato dot"},
    {272, "Espressione Generica"}, {273, "Togli SordinaOttoni"}, {274, "Togli SordinaArchi"},
    {275, "Togli SordinaTesto"}, {276, "Metti SordinaOttoni"}, {277, "Metti SordinaArchi"}, {278, "Metti SordinaTesto"},
    {279, "String Armonic"}, {280, "Brass Armonic"}, {281, "Arco"}, {282, "Pizzicato"}, {283, "Timpano"},
    {284, "Prendi fiato"}, {285, "Arpeggio"}, {288, "Arco punta"}, {289, "Arco tallone"}, {290, "Arco tastiera"},
    {291, "Arco ponticello"}, {292, "Arco su"}, {293, "Arco giu"}, {294, "Arco corona"},
};
// clang-format on

std::optional<Cmd> GetSignInsertion(Kind kind, int variant)
{
    // Accidentals are found by asking each command for its kind, without regard to the variant. If
    // two commands shared a kind, the lower one would be returned.
    for (Cmd command = Cmd::Sharp; command <= Cmd::DoubleFlat; command = command + 1) {
        if (Alterazione::KindOf(command) == kind)
            return command;
    }
    // The variant counts only where it has something to tell apart. A kind with a single row in
    // kSignCommands is found whatever variant was logged, while a kind with several rows needs an
    // exact match and otherwise yields nothing.
    const bool hasVariants = std::ranges::count(kSignCommands, kind, &SignCommand::kind) > 1;
    for (const SignCommand& row : kSignCommands) {
        if (row.kind == kind && (!hasVariants || row.variant == variant))
            return row.command;
    }
    return std::nullopt;
}

/// The commands that give back the words and marks of a figure, the strokes of a note and the timpani sign of a rest,
/// which come back only with the figure that they were deleted with.
bool ReturnsWithFigure(Cmd command)
{
    return IsBetween(command, Cmd::ChordDiagram, Cmd::Annotation) || command == Cmd::StemStrokes ||
           command == Cmd::Timpani;
}

/// Their own deletion names them, and is not undone; deleted with their figure, the entry names the figure.
std::optional<Cmd> GetInsertionWithFigure(Kind kind, const EditCommand& deletion)
{
    // An empty result here does not end the search: GetInsertionFor goes on to its other tables
    // with the same kind.
    if (deletion.Path1.symbol != 0)
        return std::nullopt;
    const int value = deletion.ArgV[kArgValue];
    switch (kind) {
    case Kind::DitaCorde: return Cmd::ChordDiagram;
    case Kind::TDinamico:
        // The logged value is an offset from the first dynamic, so 0 gives Cmd::FirstDynamic and 3
        // the third command after it. A value below 0 or past the last dynamic is turned away, as
        // the sum would name an unrelated command.
        return value >= 0 && value <= Cmd::LastDynamic - Cmd::FirstDynamic ? std::optional(Cmd::FirstDynamic + value)
                                                                           : std::nullopt;
    case Kind::TGenerico: return Cmd::GenericText;
    case Kind::Annotazione: return Cmd::Annotation;
    case Kind::Suddivisione: return Cmd::StemStrokes;
    case Kind::Timpano: return Cmd::Timpani;
    default: return std::nullopt;
    }
}

/// A clef or key signature within a measure: made again as the space that carries its command.
bool IsHeaderSign(Kind kind)
{
    return IsClef(kind) || kind == Kind::ArmaturaChiave;
}

// The first row with the command's number gives the name. A command without a row gives an empty
// string, which the callers take to mean unnamed, so no row may hold an empty name.
std::string FindName(Cmd command)
{
    const auto* row = std::ranges::find(kNames, static_cast<int>(command), &std::pair<int, const char*>::first);
    return row == std::end(kNames) ? "" : row->second;
}

}  // namespace

// Finds the command that would insert the deleted symbol again, or nothing where the logged
// arguments choose none. The ranges and special kinds are tried first, then kMakers, and last the
// accidentals and kSignCommands.
std::optional<Cmd> GetInsertionFor(const EditCommand& deletion)
{
    const int number = deletion.ArgV[kArgKind];
    const auto kind = static_cast<Kind>(number);
    const int subVariant = deletion.ArgV[kArgSubVariant];
    // Rests, and notes below, are converted by their distance from the start of their range: the
    // third kind of the range becomes Cmd::FirstRest + 2. Kind and Cmd must therefore list them in
    // the same order, and a value inserted into one enumeration alone would shift all that follow
    // it.
    if (IsBetween(kind, Kind::PQuattroBattute, Kind::Spazio))
        return Cmd::FirstRest + (number - ToInt(Kind::PQuattroBattute));
    if (IsBetween(kind, Kind::NBreve, Kind::NFusa))
        return Cmd::FirstNote + (number - ToInt(Kind::NBreve));
    // A subvariant other than 0 and 1 is not refused here but passes on to the searches below.
    if (kind == Kind::Forcella && (subVariant == 0 || subVariant == 1))
        return subVariant == 1 ? Cmd::Crescendo : Cmd::Diminuendo;
    // The space code holds the command number of the clef or key signature. Where it lies outside
    // that range the answer is final, and the tables below are not asked.
    if (IsHeaderSign(kind))
        return IsBetween(static_cast<Cmd>(deletion.ArgV[kArgSpaceCode]), Cmd::FirstClef, Cmd::LastKey)
                   ? std::optional(Cmd::Space)
                   : std::nullopt;
    if (const std::optional<Cmd> withFigure = GetInsertionWithFigure(kind, deletion))
        return withFigure;

    const Maker* maker = std::ranges::find(kMakers, kind, &Maker::kind);
    if (maker == std::end(kMakers))
        return GetSignInsertion(kind, subVariant);
    // For Kind::PuntoValore, which counts from 1 and has three commands, a logged 2 gives place 1
    // and so Cmd::OneDot + 1. A logged 0 gives -1 and a logged 4 gives 3, and both are refused
    // below.
    const int place = maker->count == 1 ? 0 : deletion.ArgV[maker->slot] - maker->lowest;
    return place >= 0 && place < maker->count ? std::optional(maker->first + place) : std::nullopt;
}

// Deletions are classed through their insertion, so inserting and deleting the same symbol give
// the same subject and subtype and differ in the change alone. The first matching row decides.
CommandClass CommandClass::Classify(const EditCommand& command)
{
    const bool deletion = command.CommandId == Cmd::Delete;
    const std::optional<Cmd> insertion = deletion ? GetInsertionFor(command) : command.CommandId;
    // Their insertions are not undone, but what a figure's deletion took with it comes back with the figure.
    constexpr int kReturnedWithFigure = 17;
    // Tested before the tables, so that this subtype wins over whatever row the command or its
    // kind number might match. An insertion of the same commands does not stop here.
    if (deletion && insertion && ReturnsWithFigure(*insertion))
        return {Change::Deletion, Subject::Sign, kReturnedWithFigure};
    for (const InsertionClass& row : kInsertionClasses) {
        // A deleted clef or key signature with a valid space code arrives as Cmd::Space, and is
        // thus classed as a figure.
        if (insertion && row.Holds(*insertion))
            return {deletion ? Change::Deletion : Change::Insertion, row.subject, row.subType};
    }
    // A variant that no insertion makes is still the deletion of its kind, which the undo refuses.
    const int kind = command.ArgV[kArgKind];
    // Reached by a deletion when no row above held its insertion or none was found. Kind number 83
    // with a variant that chooses no command is still classed as a sign of subtype 3.
    for (const DeletionClass& row : kDeletionClasses) {
        if (deletion && row.Holds(kind))
            return {Change::Deletion, row.subject, row.subType};
    }
    // Whatever neither table covers gets the default class.
    return {};
}

// Classes a command when only its kind is known, by way of a record whose other fields keep their
// defaults. The kind matters for Cmd::Delete alone. Where the default variant chooses no command,
// the class comes from the kind number.
CommandClass CommandClass::Classify(Cmd command, int kind)
{
    EditCommand record{.CommandId = command};
    record.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
    return Classify(record);
}

// Gives an empty string when no insertion is found, when the insertion has no name, and for the
// kinds left out below.
std::string GetDeletedSymbolName(const EditCommand& deletion)
{
    // Clefs, key signatures and arpeggios are undone by their kind, but not named by it.
    const auto kind = static_cast<Kind>(deletion.ArgV[kArgKind]);
    const std::optional<Cmd> insertion = GetInsertionFor(deletion);
    return insertion && !IsHeaderSign(kind) && kind != Kind::Arpeggio ? FindName(*insertion) : "";
}

// Names the command itself, except for a space that carries another command, which is named after
// what it carries.
std::string GetCommandName(const EditCommand& command)
{
    // A clef or key signature within a measure is inserted as a space that carries its command.
    const auto carried = static_cast<Cmd>(command.ArgV[kArgSpaceCode]);
    // A space code of 0 means that nothing is carried, so a plain space gets its own name from the
    // list.
    if (command.CommandId != Cmd::Space || command.ArgV[kArgSpaceCode] == 0)
        return FindName(command.CommandId);
    // Within a measure the old C clef has always been named without its blank.
    constexpr Cmd kOldCClef = Cmd::FirstClef + 6;
    // Must come before the range test below, which also takes in this clef and would return the
    // name in the list.
    if (carried == kOldCClef)
        return "OldC Clef";
    // The range ends at the last clef, unlike the one in GetInsertionFor, which runs to the last
    // key. A carried key signature thus has an empty name here, although its own command is in the
    // list.
    return IsBetween(carried, Cmd::FirstClef, Cmd::LastClef) ? FindName(carried) : "";
}

// Tells whether the list has a name for the command itself. A carried clef plays no part, as no
// entry is given.
bool IsNamedCommand(Cmd command)
{
    return !FindName(command).empty();
}

}  // namespace partora
