/// The statements within a part: measures, figures with their signs, spanners. Each throws `SyntaxError` at a fault.
#pragma once

#include "core/score/battuta.h"
#include "core/score/figure_address.h"
#include "symbols/indicazione.h"
#include "symbols/int_esteso.h"
#include "textformat/score_lexer.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace partora::vds {

/// What a measure that leaves it out takes over from the one read before.
struct Carried {
    /// A header that names no clef takes this one, and the next such header a clef of normal size.
    Kind clef = Kind::CViolino;
    bool clefSmall = false;
    Justification printMain;
    Justification printPart;
};

/// The numbers by which a file addresses the measures and figures of a part. A file numbers the members of each
/// chord and group on their own, while a layer gives every figure that it holds, members included, a number of its
/// own: a member whose number the layer has given already is numbered anew, and the file's addresses of it lead
/// there. So does a measure whose number the part cannot give it (0, or one that it has given already).
class ReadNumbers {
public:
    /// Before the layer takes `figure`: the numbers that the file gave it and its members.
    void Remember(const Figura& figure);
    /// The same for a member of the group that the file numbers `group`, before the group takes it.
    void Remember(const Figura& member, int group);
    /// Once `measure`, which the file numbers `number`, is complete and in its part.
    void Collect(const Battuta& measure, int number);
    /// Where an address of the file now leads.
    FigureAddress Translate(const FigureAddress& address) const;

private:
    using Numbers = std::array<int, 3>;
    using Key = std::tuple<int, int, Numbers>;

    void Remember(const Figura& figure, Numbers numbers, std::size_t depth);
    /// `read` is the file's measure number, `measure` the one that the part gave.
    void Collect(const Figura& figure, int read, int measure, int layer, Numbers numbers, std::size_t depth);

    std::unordered_map<const Figura*, Numbers> m_read;
    /// Where each figure that the file numbers is now, the first of those it numbers alike.
    std::map<Key, FigureAddress> m_placed;
    /// The numbers that a figure was given anew.
    std::set<Key> m_taken;
    /// The file's numbers of the figures collected so far.
    std::set<Key> m_named;
    /// From the file's measure numbers to the part's; the first measure of a number keeps it.
    std::map<int, int> m_measures;
};

struct ParsedMeasure {
    std::unique_ptr<Battuta> measure;
    int number;  ///< as the file gives it
    /// The part's number for it: the file's, when a part can give that.
    MeasureKey Key() const;
};

struct ParsedSpanner {
    std::unique_ptr<IntEsteso> spanner;  ///< null for a kind that makes none
    int id = 0;
    FigureAddress start;
    FigureAddress end;
};

/// Reports that an object of the score could not be made, and throws `ParseStopped`.
[[noreturn]] void StopForMemory(const char* className, const char* method);

/// From "BM" to "EM", and from "BI" to "EI".
ParsedMeasure ParseMeasure(ScoreLexer& in, int staves, Carried& carried, ReadNumbers& numbers);
ParsedSpanner ParseSpanner(ScoreLexer& in);
FigureAddress ParseAddress(ScoreLexer& in);

/// What follows "LAYER" and its number.
void ParseLayer(ScoreLexer& in, Battuta& measure, Layer& layer, ReadNumbers& numbers);

/// The signs that a statement reads for its figure, one slot for each kind of sign, given to the figure once the
/// statement is complete.
class PendingMarks {
public:
    void Put(std::unique_ptr<Indicazione> sign) { m_signs.push_back(std::move(sign)); }
    void Put(std::unique_ptr<Indicazione> sign, bool above);
    /// Of a note or a chord; `symbol` is that of a declared expression.
    void PutArticulation(Kind kind, bool above, int symbol = 0) { m_articulations.push_back({kind, above, symbol}); }
    void PutDots(int count) { m_dots = count; }

    /// Gives each filled slot to `figure`, in the order read, so that of two signs for a slot that holds one the later
    /// stays. The slots are then empty.
    void AttachPendingMarks(Figura& figure);
    /// Empties every slot; what no figure took is dropped.
    void ClearPendingMarks();

private:
    struct Articulation {
        Kind kind;
        bool above;
        int symbol;
    };

    std::vector<std::unique_ptr<Indicazione>> m_signs;
    std::vector<Articulation> m_articulations;
    std::optional<int> m_dots;
};

/// The signs of one head, those of a note or chord as a whole, those of any figure, and the last three of these.
void ParseHeadSigns(ScoreLexer& in, PendingMarks& marks);
void ParseNoteSigns(ScoreLexer& in, PendingMarks& marks);
void ParseFigureSigns(ScoreLexer& in, PendingMarks& marks);
void ParseTags(ScoreLexer& in, PendingMarks& marks);

}  // namespace partora::vds
