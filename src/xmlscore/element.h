/// An element of a score file as its readers see it: a missing attribute is the empty text, or 0, and numbers come
/// within bounds that layout can add and multiply without overflow.
#pragma once

#include "base/name_table.h"
#include "base/xml/xml_element.h"
#include "core/graphics/draw_object.h"
#include "core/score/figure_address.h"

namespace partora::xml {

class Element {
public:
    Element(const XmlElement& element) : m_element(element) {}

    const std::string& Name() const { return m_element.name; }
    const std::string& Content() const { return m_element.text; }
    /// All the text within it, also that of elements of another program wrapped around parts of it.
    std::string AllContent() const { return m_element.AllText(); }
    const std::vector<XmlElement>& Children() const { return m_element.children; }
    /// The children that the readers of a score act on. An element that the format does not know is passed over, but
    /// what it holds is read in its place, as another program may wrap known elements in its own. A package's
    /// descriptor elements are kept whole.
    std::vector<Element> ScoreChildren() const;
    /// As the file would show it, one element a line.
    std::string ToString() const { return m_element.ToString(); }

    const std::string& Text(std::string_view attribute) const { return m_element.attributes.Get(attribute); }
    bool IsTrue(std::string_view attribute) const { return Text(attribute) == "TRUE"; }
    int Int(std::string_view attribute) const;
    int Int(std::string_view attribute, int lowest, int highest) const;
    double Real(std::string_view attribute, double limit) const;

    /// The value that the attribute names. A name that the table lacks is reported.
    template <class T, std::size_t N>
    std::optional<T> Choice(std::string_view attribute, const Named<T> (&table)[N]) const
    {
        const std::optional<T> value = ValueOf(table, Text(attribute));
        if (!value)
            Report(attribute);
        return value;
    }

    PerLayout<Displacement> Offsets(const char* suffix = "") const;
    FigureAddress Address() const;

    void Report(std::string_view attribute) const;

private:
    const XmlElement& m_element;
};

/// A name that some reader of a score file acts on, or a descriptor element's.
bool IsScoreElement(std::string_view name);

/// Each element of that name within `root` at any depth, in file order; what such an element holds is not searched.
std::vector<Element> FindAll(Element root, std::string_view name);

/// The package's own elements at the head of a score file, which the package reads: nothing within them is the score's.
bool IsDescriptorElement(std::string_view name);

/// Tells that characters that Latin-1 lacks were replaced by "?".
void WarnOfReplacements(bool replaced);
/// The root of the document, or what is wrong with it. Characters that Latin-1 lacks become "?", with a warning.
/// `warnings` counts what the parser warned of in a document that it still read whole.
std::variant<XmlElement, XmlError> ParseDocument(std::string_view text, int* warnings = nullptr);

}  // namespace partora::xml
