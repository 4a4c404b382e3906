/*
 * Merges the statement words and the names of the keyword tables into one set, built at the first
 * lookup and shared by later ones. The set holds views, not copies, so the characters of each word
 * must outlive it.
 */
#include "textformat/keywords.h"

#include "base/text.h"

namespace partora::vds {
namespace {

/// Those that start or part statements, and last four that are reserved.
constexpr std::string_view kStatementWords =
    "BP EP BPR EPR BM EM LAYER BF EF BI EI BEGINNOTE ENDNOTE POSIZIONE FRM LVL REL BRA "
    "BEGINPARTITURAIMAGE ENDPARTITURAIMAGE BEGINIMAGEPARTITURA ENDIMAGEPARTITURA BEGINIMAGESPAR ENDIMAGESPAR "
    "IMAGE STARTMEASURE ENDMEASURE BEGINPARTITURAAUDIO ENDPARTITURAAUDIO "
    "NP JT PRNG CLEF KS TEM NMM NME SCN LET JMP MOV SLY SLYPV BL DASHED "
    "STFN SR HN SN ACC S G GPV HEADNOTA HEADCODE TSTEM FIN BAC EAC BB EB NA NB ANC SX BR ARP FING "
    "BA EA ORN BE EE EX MUT FER PVAL TDIN GLA BS ES STN ARC PIZ NSTR CHNAM FRETS FINGS BARRE HEAD NOL ST END "
    "ACCELERATO ESPGENERICA IDSYM STANDARD";

using Words = std::unordered_set<std::string_view>;

template <class Table>
void Collect(Words& words, const Table& table)
{
    for (const auto& row : table) {
        // Chosen at compile time, since a plain string, as in `kHeads`, has no `name` to read.
        if constexpr (requires { row.name; })
            words.insert(row.name);
        else
            words.insert(row);
    }
}

template <class... Tables>
Words CollectAll(const Tables&... tables)
{
    Words words;
    (Collect(words, tables), ...);
    return words;
}

}  // namespace

const std::unordered_set<std::string_view>& KeywordTable()
{
    // `kBowings` goes in row by row, as `Collect` unpacks one level of array. A word of two
    // tables, such as TRIL, is kept once. `kSides` already brings the three words of
    // `kArpeggioArrows`.
    static const Words keywords =
        CollectAll(SplitWords(kStatementWords), kNoteValues, kRestValues, kRepeatSigns, kHeads, kClefs, kKeys,
                   kMeterSymbols, kBarLines, kBrackets, kJustifications, kTruths, kSides, kClefSizes, kAccidentals,
                   kArticulations, kOrnaments, kMutes, kHarmonics, kPedals, kTags, kBowings[0], kBowings[1],
                   kBowings[2], kOtherTechniques, kDynamics, kSpanners, kFormatNames, kSizes, kMargins, kCredits);
    return keywords;
}

bool IsKeyword(std::string_view word)
{
    // Case counts: DOM and DOm are separate entries, and dom is none.
    return KeywordTable().contains(word);
}

}  // namespace partora::vds
