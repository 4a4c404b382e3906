/// Makes measures, figures, signs and spanners from their elements. A value that the format does not have is reported
/// or replaced by a default, and reading goes on.
#pragma once

#include "core/score/battuta.h"
#include "symbols/nota.h"
#include "xmlscore/element.h"

#include <unordered_map>
#include <unordered_set>

namespace partora::xml {

/// The figures of a part by the addresses that its file gives them. A file numbers the figures of each list apart (a
/// layer, a beamed group, a chord), while a layer gives each of its figures a number of its own at any depth and
/// numbers again those that clash; the ends of spanners are found by the file's numbers. Good until the part is
/// edited.
class FileAddresses {
public:
    /// A part without spanners needs none, and what it is told is forgotten.
    explicit FileAddresses(bool wanted) : m_wanted(wanted) {}

    /// The first figure to claim an address keeps it, as a search from the start of the list would find it. A layer
    /// outside 1 to 12 is the first, and the numbers of figures and their members count only by their low 16 bits.
    void Add(const FigureAddress& address, Figura& figure);
    Figura* Find(const FigureAddress& address) const;

private:
    struct Hash {
        std::size_t operator()(const std::array<int, 5>& key) const;
    };
    static std::array<int, 5> KeyOf(const FigureAddress& address);

    bool m_wanted;
    std::unordered_map<std::array<int, 5>, Figura*, Hash> m_figures;
};

/// The numbers that the figures of one layer hold while its measure is read. A layer gives each figure that it takes
/// a number of its own at any depth, searching itself for each number that it has given already; a file that numbers
/// its figures downwards would make that cost the square of the figures. The reader hands the layer its figures
/// unnumbered and numbers them as the layer would, from what it keeps here.
class LayerNumbers {
public:
    /// Keeps the numbers that the file gives a figure and its members, and takes them away, before the layer takes the
    /// figure.
    void Take(Figura& figure);
    /// Numbers the figures that the layer has added from `from` on, in place, as the layer would have numbered them.
    void GiveBack(Layer& layer, int from);
    /// Gives layer `index` of the measure its next free number, once the measure is read.
    void Finish(Battuta& measure, int index) const;

private:
    std::unordered_map<const Figura*, int> m_fileNumbers;
    std::unordered_set<int> m_taken;
    int m_next = 1;
    int m_count = 0;
    bool m_used = false;
};

using MeasureNumbers = std::array<LayerNumbers, kMostLayers>;

/// Throws `XmlStop` for a layer that no measure can have, or one of more figures than numbers tell apart. Each figure
/// read is added to `addresses`. A measure that gives no count of staves of its own has the part's `staves`. A figure
/// that stands outside any layer goes to `layer`, the layer that the file named last (1 before any), which holds from
/// one measure and part to the next. A measure nested within it is not its own. `before` and `after` are read as if
/// they stood first and last within it.
std::unique_ptr<Battuta> ReadMeasure(Element element, int staves, FileAddresses& addresses, int& layer,
                                     const std::vector<Element>& before = {}, const std::vector<Element>& after = {});
/// Whether it is something that a measure holds: a sign of the measure, a header, a layer or a figure.
bool IsMeasureContent(std::string_view name);
/// The figures, beams and spacing among `elements` go to the layer numbered `layer` (1 to 12); anything else is
/// passed over.
void ReadIntoLayer(const std::vector<Element>& elements, Battuta& measure, int measureId, int layer,
                   FileAddresses& addresses, MeasureNumbers& numbers);

/// Signs that the formatting rules are to place once their figures stand in the measure.
using UnplacedSigns = std::vector<Handle<Indicazione>>;
/// Whether `ReadSign` reads it: a sign, an accidental or dots.
bool IsSignElement(std::string_view name);
/// Does nothing for an element that is no sign, or no sign of such a figure. A sign read within a note of `chord` goes
/// to the chord, unless it is one of the note's own.
void ReadSign(Element element, Figura& owner, UnplacedSigns& unplaced, Figura* chord = nullptr);

/// Without its ends. Null for a type that the format does not have.
std::unique_ptr<IntEsteso> ReadSpanner(Element element);
/// The eight user offsets of a symbol that was made: x and y, in the main score and the part, on screen and in
/// print. Each that the element leaves out is 0.
void ReadOffsets(Element element, DrawObject& symbol);
/// The offsets of the spanner's end point, given by the names of the start offsets with an "R" after each.
void ReadEndOffsets(Element element, IntEsteso& spanner);

/// Each reports a name that it does not know.
std::optional<Kind> ClefFromType(const std::string& type);
int KeyFromType(const std::string& type);
/// These give nothing for a name that they do not know, and say nothing.
HeadKind HeadFromType(const std::string& type);
std::optional<Kind> AccidentalFromType(const std::string& type);

}  // namespace partora::xml
