/*
 * Gives score readers a filtered, bounded view of a parsed XML tree. ParseDocument builds the
 * tree, and an Element only refers to a node in it, so the tree must stay alive and in place while
 * Elements are in use. Numbers are taken from the attribute's text first and bounded afterwards.
 * Both child searches walk depth first, which keeps file order.
 */
#include "xmlscore/element.h"

#include "base/prompts.h"
#include "base/text.h"
#include "xmlscore/names.h"
#include "xmlscore/symbolic_handler.h"

#include <algorithm>
#include <cmath>

namespace partora::xml {
namespace {

/// The elements of a score file that some reader acts on. A `drum` makes nothing, and what it holds is read in its
/// place.
// clang-format off
constexpr std::string_view kKnownElements[] = {
    "score", "midiinfo", "mididynmap", "bracket", "measure", "justification", "label", "jump", "header", "clef",
    "keysignature", "timesignature", "beatscan", "metronome", "layer", "barline", "note", "rest", "chord",
    "chordnote", "beam", "changeclef", "changekeysignature", "anchorage", "repetition", "accidental", "augmentation",
    "userspacing", "ornament", "arpeggio", "text", "annotation", "fingering", "strings", "mute", "harmonic",
    "fretboard", "fermata", "dynamictext", "glasses", "breath", "piano", "marker", "timpani", "horizontal", "address",
    "formatpagecomputerview", "formatpageprintview", "formatpage", "page", "textbox", "imagebox", "printpages",
};
// clang-format on

void CollectScoreChildren(const XmlElement& parent, std::vector<Element>& children)
{
    // A known element ends the descent, and its children are left to whoever reads it. A note
    // followed by an unknown wrapper around a rest gives note, rest.
    for (const XmlElement& child : parent.children) {
        if (IsScoreElement(child.name))
            children.emplace_back(child);
        else
            CollectScoreChildren(child, children);
    }
}

}  // namespace

bool IsDescriptorElement(std::string_view name)
{
    return name == "Identification" || name == "Classification" || name == "Watermark";
}

bool IsScoreElement(std::string_view name)
{
    // Descriptors count as known so that the descent stops at them; otherwise a "text" or "label"
    // inside one would surface as a child of the score.
    return std::ranges::find(kKnownElements, name) != std::end(kKnownElements) || IsDescriptorElement(name);
}

std::vector<Element> Element::ScoreChildren() const
{
    std::vector<Element> children;
    CollectScoreChildren(m_element, children);
    return children;
}

// Unlike ScoreChildren, this also descends into known elements of other names. The root itself is
// not matched.
std::vector<Element> FindAll(Element root, std::string_view name)
{
    std::vector<Element> found;
    const auto search = [&](const std::vector<XmlElement>& children, const auto& self) -> void {
        for (const XmlElement& child : children) {
            if (child.name == name)
                found.emplace_back(child);
            else
                self(child.children, self);
        }
    };
    search(root.Children(), search);
    return found;
}

int Element::Int(std::string_view attribute) const
{
    return LeadingInt(Text(attribute));
}

int Element::Int(std::string_view attribute, int lowest, int highest) const
{
    // A missing attribute is bounded too: its 0 becomes 1 within 1 to 4. std::clamp requires that
    // lowest is not above highest.
    return std::clamp(Int(attribute), lowest, highest);
}

double Element::Real(std::string_view attribute, double limit) const
{
    const double value = LeadingReal(Text(attribute));
    // NaN would pass through std::clamp unchanged, so it is caught first. With a limit of 100,
    // -250 gives -100, but an infinity gives 0, not 100.
    return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0;
}

PerLayout<Displacement> Element::Offsets(const char* suffix) const
{
    PerLayout<Displacement> offsets;
    for (const auto& [slot, prefix] : kLayouts) {
        offsets[slot] = {HeldOffset(Real(std::string(prefix) + "DX" + suffix, kFarthestOffset)),
                         HeldOffset(Real(std::string(prefix) + "DY" + suffix, kFarthestOffset))};
    }
    return offsets;
}

FigureAddress Element::Address() const
{
    // The three figure numbers run from the outermost level inwards, and a level that the file
    // leaves out stays 0.
    return {Int("MEASURE"), Int("LAYER"), {Int("FIGURE"), Int("CHORD.OR.BEAM"), Int("CHORD.IN.BEAM")}};
}

void Element::Report(std::string_view attribute) const
{
    XMLSymbolicHandler::ReportNotImplemented(Name(), attribute, Text(attribute));
}

void WarnOfReplacements(bool replaced)
{
    if (replaced)
        MessageBox("Characters that a score cannot hold were replaced by \"?\"", "Warning", Icon::Warning);
}

std::variant<XmlElement, XmlError> ParseDocument(std::string_view text, int* warnings)
{
    XmlTreeNotes notes;
    auto document = ParseXmlTreeReplacing(text, notes);
    // Stored before the result is looked at, so the caller gets a count even when parsing failed.
    if (warnings)
        *warnings = notes.warnings;
    WarnOfReplacements(notes.replaced && std::holds_alternative<XmlElement>(document));
    return document;
}

}  // namespace partora::xml
