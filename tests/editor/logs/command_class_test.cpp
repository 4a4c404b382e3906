/*
 * Pins down by number how editing commands are classified, which insertion makes a deleted symbol
 * again, and how a command is written to bytes, copied and cleared. The classification tests build
 * a map of wanted classes from code ranges and then sweep the codes through
 * CommandClass::Classify, so the gaps between ranges are checked too, as three zeros. Deletions
 * have change 1 and are classed by the kind in their arguments; insertions have change 2 and are
 * classed by their command code. A sign that can be made again has the same family number in both
 * tables, so the two must be altered together.
 */
#include "editor/logs/command_class.h"
#include "editor/logs/log_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace partora {
namespace {

/// Change, subject and sign family, as the numbers that the action log shows.
using Classes = std::map<int, std::array<int, 3>>;

using Ranges = std::vector<std::pair<int, int>>;

// Both ends of a range belong to it, so a single code is written twice, as in {83, 83}. Where
// ranges overlap, the later call replaces the earlier entry.
void Fill(Classes& classes, const Ranges& ranges, int change, int subject, int subType)
{
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code)
            classes[code] = {change, subject, subType};
    }
}

/// The sign families, each with the codes that fall in it.
using SignFamilies = std::vector<std::pair<Ranges, int>>;

// Only subject 2 is divided into families, so it is fixed here; the direct calls of Fill for
// subjects 1 and 3 pass family 0.
void FillSigns(Classes& classes, const SignFamilies& families, int change)
{
    for (const auto& [ranges, subType] : families)
        Fill(classes, ranges, change, 2, subType);
}

/// The numbers wanted for a code: all zero where no range holds it.
std::array<int, 3> Expected(const Classes& classes, int code)
{
    const auto found = classes.find(code);
    return found == classes.end() ? std::array{0, 0, 0} : found->second;
}

// Plain numbers let a class be compared with the tables and make a failed check print digits.
std::array<int, 3> Numbers(const CommandClass& found)
{
    return {static_cast<int>(found.Kind), static_cast<int>(found.Category), found.SubType};
}

// Arpeggios can be undone too: they form a family of their own.
constexpr int kArpeggios = 16;

TEST(CommandClass, ADeletionIsClassifiedByTheKindOfTheSymbolRemoved)
{
    Classes expected;
    Fill(expected, {{10, 18}, {168, 169}}, 1, 2, 2);
    // Kind 55 is left out on purpose, between 54 and 56. The sweep below therefore wants zeros for
    // it, and no insertion makes it again either.
    Fill(expected, {{43, 54}, {56, 64}}, 1, 1, 0);
    Fill(expected, {{70, 74}, {76, 77}, {79, 79}, {81, 82}}, 1, 3, 0);
    FillSigns(expected,
              {
                  {{{83, 83}}, 3},
                  {{{84, 84}}, 10},
                  {{{85, 85}}, 13},
                  {{{86, 86}}, 6},
                  {{{87, 87}}, kArpeggios},
                  {{{91, 98}}, 5},
                  {{{99, 99}}, 7},
                  {{{102, 104}, {106, 108}}, 9},
                  {{{110, 111}}, 8},
                  {{{113, 114}, {116, 117}, {119, 121}, {170, 171}}, 1},
                  {{{124, 125}}, 4},
                  {{{126, 126}, {128, 128}, {139, 140}}, 15},
                  {{{131, 132}}, 11},
                  {{{134, 135}}, 12},
                  {{{136, 136}}, 14},
              },
              1);

    // As the deletion of the symbol itself names it.
    for (int kind = 0; kind <= 171; ++kind) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        // The path names the symbol as well as the argument does. That decides some kinds: with
        // the symbol set, 88 and 141 are expected as zeros, while the next loop leaves it unset
        // and expects {1, 2, 17} for them.
        deletion.Path1.symbol = static_cast<std::int16_t>(kind);
        EXPECT_EQ(Numbers(CommandClass::Classify(deletion)), Expected(expected, kind)) << "kind " << kind;
    }
    // A note's strokes, a chord diagram, a dynamic mark and the texts deleted with their figure name the figure, and
    // come back with it; a dynamic that names none of the dynamics cannot.
    for (const auto& [kind, value, numbers] :
         {std::tuple{88, 0, std::array{1, 2, 17}}, std::tuple{141, 0, std::array{1, 2, 17}},
          std::tuple{142, 29, std::array{1, 2, 17}}, std::tuple{142, 30, std::array{0, 0, 0}},
          std::tuple{143, 1, std::array{1, 2, 17}}, std::tuple{144, 0, std::array{1, 2, 17}}}) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        // For kind 142 the value decides as well: 29 is the last that gives {1, 2, 17}, and 30
        // gives zeros.
        deletion.ArgV[kArgValue] = static_cast<std::int16_t>(value);
        EXPECT_EQ(Numbers(CommandClass::Classify(deletion)), numbers) << "kind " << kind;
    }
    EditCommand dots{.CommandId = Cmd::Delete};
    dots.ArgV[kArgKind] = static_cast<std::int16_t>(Kind::PuntoValore);
    dots.ArgV[kArgSubVariant] = 2;
    EXPECT_EQ(Numbers(CommandClass::Classify(dots)), (std::array{1, 2, 13}));

    // A variant that no insertion makes again keeps the class of its kind.
    struct Variant {
        int kind;
        int slot;
        int value;
        std::array<int, 3> numbers;
    };
    // Each value lies outside those that an insertion covers. Kind 83 has insertions for variants
    // 0 to 2, so variant 7 has none, yet it is still classed {1, 2, 3}. Being classified does not
    // imply that GetInsertionFor finds a command.
    for (const auto& [kind, slot, value, numbers] :
         {Variant{83, kArgVariant, 7, {1, 2, 3}}, Variant{85, kArgSubVariant, 4, {1, 2, 13}},
          Variant{99, kArgDigit, 9, {1, 2, 7}}, Variant{116, kArgSubVariant, 2, {1, 2, 1}},
          Variant{136, kArgDigit, 8, {1, 2, 14}}, Variant{73, kArgSubVariant, 2, {1, 3, 0}},
          Variant{74, kArgVariant, 4, {1, 3, 0}}}) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        deletion.ArgV[slot] = static_cast<std::int16_t>(value);
        EXPECT_EQ(Numbers(CommandClass::Classify(deletion)), numbers) << "kind " << kind;
        EXPECT_FALSE(GetInsertionFor(deletion)) << "kind " << kind;
    }
}

TEST(CommandClass, AnInsertionIsClassifiedByItsCommandAndOnlyWhenItCanBeUndone)
{
    Classes expected;
    // The gaps at 61 and 66 are commands that are not classified, though their neighbours are.
    Fill(expected, {{54, 60}, {62, 65}, {67, 69}}, 2, 3, 0);
    Fill(expected, {{99, 119}}, 2, 1, 0);
    FillSigns(expected,
              {
                  {{{174, 176}}, 13},
                  {{{177, 179}}, 3},
                  {{{180, 180}}, 10},
                  {{{181, 182}, {281, 282}}, 15},
                  {{{222, 229}}, 14},
                  {{{230, 240}}, 2},
                  {{{241, 245}, {247, 249}, {251, 254}}, 1},
                  {{{259, 264}}, 7},
                  {{{265, 272}}, 5},
                  {{{273, 278}}, 9},
                  {{{279, 280}}, 8},
                  {{{284, 284}}, 6},
                  {{{285, 287}}, kArpeggios},
                  {{{288, 289}}, 11},
                  {{{290, 291}}, 12},
                  {{{292, 293}}, 4},
              },
              2);

    // The sweep starts at 1 because code 0 is the deletion, whose class depends on a kind. It runs
    // past 293, the last code in the table, to show that nothing beyond it is classified.
    for (int code = 1; code <= 310; ++code) {
        const EditCommand command{.CommandId = static_cast<Cmd>(code)};
        EXPECT_EQ(Numbers(CommandClass::Classify(command)), Expected(expected, code)) << "command " << code;
    }
}

/// A deleted symbol's kind, the argument that chooses among its variants, and the command that makes it again; 0 where
/// none does.
struct Inverse {
    int kind;
    // A row whose slot is kArgKind has no variant to choose; its value then merely repeats the
    // kind.
    int slot;
    int value;
    int command;
};

TEST(CommandClass, EachDeletedSymbolIsMadeAgainByItsOwnInsertion)
{
    std::vector<Inverse> cases;
    // Pairs the two lists item by item, so they must be equally long: the command pointer advances
    // without an end check. For kind 83, value 0 goes with 177 and value 3 with 0, meaning no
    // insertion.
    const auto run = [&](int kind, int slot, std::initializer_list<int> values, std::initializer_list<int> commands) {
        auto command = commands.begin();
        for (const int value : values)
            cases.push_back({kind, slot, value, *command++});
    };
    const auto each = [&](int kind, int command) { cases.push_back({kind, kArgKind, kind, command}); };
    // The offset is constant on each side of kind 55: 43 + 65 = 108 up to 54 + 65 = 119 here, and
    // 56 + 43 = 99 up to 64 + 43 = 107 in the next loop. Together they cover commands 99 to 119.
    for (int kind = 43; kind <= 54; ++kind)
        each(kind, kind + 65);
    for (int kind = 56; kind <= 64; ++kind)
        each(kind, kind + 43);
    each(55, 0);
    for (const auto& [kind, command] : std::initializer_list<std::pair<int, int>>{
             {10, 239},  {11, 240},  {12, 230},  {13, 231},  {14, 232},  {15, 233},  {16, 234},  {17, 235},  {18, 236},
             {168, 237}, {169, 238}, {84, 180},  {86, 284},  {91, 271},  {92, 265},  {93, 269},  {94, 268},  {95, 267},
             {96, 270},  {97, 266},  {98, 272},  {102, 276}, {103, 277}, {104, 278}, {106, 273}, {107, 274}, {108, 275},
             {110, 279}, {111, 280}, {113, 242}, {114, 241}, {119, 249}, {120, 245}, {124, 293}, {125, 292}, {126, 281},
             {128, 282}, {131, 288}, {132, 289}, {134, 290}, {135, 291}, {139, 182}, {140, 181}, {170, 247}, {171, 248},
             {70, 55},   {71, 60},   {72, 54},   {76, 59},   {77, 58},   {79, 67},   {81, 69},   {82, 68}})
        each(kind, command);
    run(83, kArgVariant, {0, 1, 2, 3}, {177, 178, 179, 0});
    // Here variant 0 has no insertion and the commands start at variant 1, unlike the kinds around
    // it.
    run(85, kArgSubVariant, {0, 1, 2, 3, 4}, {0, 174, 175, 176, 0});
    run(116, kArgSubVariant, {0, 1, 2}, {253, 254, 0});
    run(117, kArgSubVariant, {0, 1, 2}, {251, 252, 0});
    run(121, kArgSubVariant, {0, 1, 2}, {243, 244, 0});
    // The command is the first one plus the digit: 222 + 3 = 225 and 222 + 7 = 229, while digit 8
    // would run past the family and has none. Kind 99 works the same from 259, up to digit 5.
    run(136, kArgDigit, {0, 3, 7, 8}, {222, 225, 229, 0});
    run(99, kArgDigit, {0, 5, 6}, {259, 264, 0});
    // The order is reversed for this kind: variant 0 belongs to the higher command, 57, and
    // variant 1 to 56.
    run(73, kArgSubVariant, {0, 1, 2}, {57, 56, 0});
    run(74, kArgVariant, {0, 1, 2, 3, 4}, {62, 63, 64, 65, 0});

    for (const Inverse& row : cases) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(row.kind);
        if (row.slot != kArgKind)
            deletion.ArgV[row.slot] = static_cast<std::int16_t>(row.value);
        // An empty result is turned into 0 to match the table's mark for no insertion.
        const std::optional<Cmd> made = GetInsertionFor(deletion);
        EXPECT_EQ(made ? static_cast<int>(*made) : 0, row.command) << "kind " << row.kind << " with " << row.value;
    }
}

/// The little-endian bytes of `value`, `size` of them.
std::string Bytes(int value, int size)
{
    // The lowest byte comes first, and negative numbers keep their two's complement form: -3 in
    // two bytes is FD FF.
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

TEST(EditCommandRecord, IsWrittenAsItsNumbersPathsArgumentsAndCountedTextWithoutUndoFlagOrClass)
{
    EditCommand command{
        .CommandId = Cmd::Staccato, .SelectionType = SelectionType::Symbol, .SelObjType = SelObjType::Figure};
    command.Path1 = {.part = 2,
                     .container = PathContainer::Measures,
                     .measure = static_cast<MeasureKey>(-3),
                     .layer = 1,
                     .figure = {4, 5, 6},
                     .symbol = 7,
                     .staffPosition = -8,
                     .accidentalSlot = 9,
                     .accidentalCount = 10,
                     .level = 5};
    command.Path3.part = 0x1234;
    command.Path3.level = 4;
    // The arguments run from -700 upwards in steps of 100, all different and some negative, so a
    // swapped position or a lost sign would show in the bytes.
    for (std::size_t i = 0; i < command.ArgV.size(); ++i)
        command.ArgV[i] = static_cast<std::int16_t>(100 * static_cast<int>(i) - 700);
    // Set although nothing in the expected bytes stands for it: the comparison fails if the flag
    // is ever written.
    command.IsUndo = true;

    // The command code, selection type and object type take four bytes each; the numbers after
    // them, in the paths and arguments, take two.
    std::string expected = Bytes(271, 4) + Bytes(6, 4) + Bytes(4, 4);
    // A path is written with its level first, although the initializer names it last, followed by
    // eleven elements. That makes 24 bytes for each of the three paths, also for the untouched
    // second one.
    expected += Bytes(5, 2);
    for (const int element : {2, 1, -3, 1, 4, 5, 6, 7, -8, 9, 10})
        expected += Bytes(element, 2);
    expected += Bytes(0, 2) + std::string(22, '\0');
    expected += Bytes(4, 2) + Bytes(0x1234, 2) + std::string(20, '\0');
    for (const int argument : command.ArgV)
        expected += Bytes(argument, 2);
    // The length goes before the text in four bytes. A text of 300 characters is written whole, as
    // 2C 01 00 00 and then the text, because the limit of 200 belongs to copying and not to
    // writing.
    for (const auto& [text, counted] : {std::pair<std::string, std::string>{"", Bytes(0, 4)},
                                        {"Allegro", Bytes(7, 4) + "Allegro"},
                                        {std::string(300, 'x'), Bytes(300, 4) + std::string(300, 'x')}}) {
        command.Text = text;
        EXPECT_EQ(Write(command), expected + counted) << text.size();
    }
    // 70000 does not fit in two bytes, so its count, 70 11 01 00, proves that the upper half is
    // written too.
    EXPECT_EQ(WriteCountedText(std::string(70000, 'y')).substr(0, 4), Bytes(70000, 4));
}

TEST(EditCommandRecord, ACopyTakesEveryFieldAndAtMostTwoHundredCharactersAndClearingKeepsOnlyTheCodeAndAim)
{
    EditCommand source{
        .CommandId = Cmd::Delete, .SelectionType = SelectionType::Symbol, .SelObjType = SelObjType::SingleNote};
    source.Path1.part = 1;
    source.Path2.level = 4;
    source.Path3.layer = 2;
    source.ArgV[kArgKind] = 91;
    source.IsUndo = true;
    // The lengths surround the limit: 199 and 200 are copied whole, 201 loses its last character,
    // and 0 leaves an empty text.
    for (const std::size_t length : {0U, 199U, 200U, 201U}) {
        source.Text = std::string(length, 't');
        // The target starts with another command, so a field that the copy left alone would differ
        // in the written bytes.
        EditCommand target{.CommandId = Cmd::Tenuto};
        CopyEditCommand(target, source);
        EXPECT_EQ(target.Text, source.Text.substr(0, 200)) << length;
        EditCommand cut = source;
        cut.Text.resize(std::min<std::size_t>(length, 200));
        EXPECT_EQ(Write(target), Write(cut)) << length;
        // The written record leaves the undo flag out, so comparing bytes cannot cover it and it
        // needs a check of its own.
        EXPECT_TRUE(target.IsUndo);
        EXPECT_EQ(Numbers(CommandClass::Classify(target)), (std::array{1, 2, 5}));
    }

    source.Clear();
    EditCommand expected{
        .CommandId = Cmd::Delete, .SelectionType = SelectionType::Symbol, .SelObjType = SelObjType::SingleNote};
    EXPECT_EQ(Write(source), Write(expected));
    EXPECT_FALSE(source.IsUndo);
    // The command is still a deletion, but clearing has removed kind 91 from its arguments, and
    // with it the class {1, 2, 5} seen above.
    EXPECT_EQ(Numbers(CommandClass::Classify(source)), (std::array{0, 0, 0}));
}

TEST(CommandClass, CodesAndKindsOutsideTheTablesAreNotClassified)
{
    // The values probe the edges: below zero, the gap at 55, 172 just past the last kind, and
    // 32767, the largest that a 16-bit argument holds.
    for (const int kind : {-1, 55, 172, 200, 300, 32767}) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        EXPECT_EQ(Numbers(CommandClass::Classify(deletion)), (std::array{0, 0, 0})) << "kind " << kind;
    }
    for (const int code : {-1, 61, 66, 246, 250, 255, 256, 257, 258, 294, 400, 100000}) {
        EditCommand command{.CommandId = static_cast<Cmd>(code)};
        // Kind 91 would give a deletion the class {1, 2, 5}. It is set here to show that other
        // commands ignore it.
        command.ArgV[kArgKind] = 91;
        EXPECT_EQ(Numbers(CommandClass::Classify(command)), (std::array{0, 0, 0})) << "command " << code;
    }
    // The form that takes a code and a kind follows the same rule: code 0 is classed by the kind,
    // so 91 gives {1, 2, 5}, while 230 with the same 91 stays the insertion {2, 2, 2}.
    for (const auto& [code, kind, numbers] :
         {std::tuple{0, 91, std::array{1, 2, 5}}, std::tuple{0, 55, std::array{0, 0, 0}},
          std::tuple{102, 0, std::array{2, 1, 0}}, std::tuple{230, 91, std::array{2, 2, 2}}})
        EXPECT_EQ(Numbers(CommandClass::Classify(static_cast<Cmd>(code), kind)), numbers) << code << " " << kind;
}

}  // namespace
}  // namespace partora
