#include "editor/logs/command_class.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace partora {
namespace {

/// Change, subject and sign family, as the numbers that the action log shows.
using Classes = std::map<int, std::array<int, 3>>;

using Ranges = std::vector<std::pair<int, int>>;

void Fill(Classes& classes, const Ranges& ranges, int change, int subject, int subType)
{
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code)
            classes[code] = {change, subject, subType};
    }
}

/// The sign families, each with the codes that fall in it.
using SignFamilies = std::vector<std::pair<Ranges, int>>;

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

    for (int kind = 0; kind <= 171; ++kind) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        EXPECT_EQ(Numbers(CommandClass::Classify(deletion)), Expected(expected, kind)) << "kind " << kind;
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

    for (int code = 1; code <= 310; ++code) {
        const EditCommand command{.CommandId = static_cast<Cmd>(code)};
        EXPECT_EQ(Numbers(CommandClass::Classify(command)), Expected(expected, code)) << "command " << code;
    }
}

/// A deleted symbol's kind, the argument that chooses among its variants, and the command that makes it again; 0 where
/// none does.
struct Inverse {
    int kind;
    int slot;
    int value;
    int command;
};

TEST(CommandClass, EachDeletedSymbolIsMadeAgainByItsOwnInsertion)
{
    std::vector<Inverse> cases;
    const auto run = [&](int kind, int slot, std::initializer_list<int> values, std::initializer_list<int> commands) {
        auto command = commands.begin();
        for (const int value : values)
            cases.push_back({kind, slot, value, *command++});
    };
    const auto each = [&](int kind, int command) { cases.push_back({kind, kArgKind, kind, command}); };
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
    run(85, kArgSubVariant, {0, 1, 2, 3, 4}, {0, 174, 175, 176, 0});
    run(116, kArgSubVariant, {0, 1, 2}, {253, 254, 0});
    run(117, kArgSubVariant, {0, 1, 2}, {251, 252, 0});
    run(121, kArgSubVariant, {0, 1, 2}, {243, 244, 0});
    run(136, kArgDigit, {0, 3, 7, 8}, {222, 225, 229, 0});
    run(99, kArgDigit, {0, 5, 6}, {259, 264, 0});
    run(73, kArgSubVariant, {0, 1, 2}, {57, 56, 0});
    run(74, kArgVariant, {0, 1, 2, 3, 4}, {62, 63, 64, 65, 0});

    for (const Inverse& row : cases) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(row.kind);
        if (row.slot != kArgKind)
            deletion.ArgV[row.slot] = static_cast<std::int16_t>(row.value);
        const std::optional<Cmd> made = GetInsertionFor(deletion);
        EXPECT_EQ(made ? static_cast<int>(*made) : 0, row.command) << "kind " << row.kind << " with " << row.value;
    }
}

}  // namespace
}  // namespace partora
