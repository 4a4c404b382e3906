/*
 * Builds a tree of XmlElement from the parser's events, and writes such a tree out as text.
 * ParseXmlTree and ParseXmlTreeReplacing each run a TreeBuilder, which passes the events on to an
 * XmlTreeBuilder; that one tracks the open elements on a stack of pointers. An XmlStop thrown on
 * the way ends the reading early. The finished tree is searched with FindChild and Child, extended
 * with Add and Set, and written by ToString, which escapes names' values and texts through
 * XmlEscape.
 */
#include "base/xml/xml_element.h"

#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

/// Far more than any of our formats has; it bounds the recursion over a tree.
constexpr std::size_t kDepthLimit = 64;

// Serves for one Build only, which moves the finished root out of it.
class TreeBuilder : public XmlHandler {
public:
    TreeBuilder(std::function<bool(const std::string&)> wanted, XmlTreeNotes* notes)
        : m_wanted(std::move(wanted)), m_notes(notes)
    {
    }

    std::variant<XmlElement, XmlError> Build(std::string_view bytes)
    {
        if (auto error = ParseXml(bytes, *this))
            return *error;
        return std::move(m_tree.Root());
    }

    // The assignment is meant: it records the replacement and yields true. Without notes the
    // answer is false.
    bool AcceptReplacement() override { return m_notes && (m_notes->replaced = true); }

    void warning(const XmlError&) override
    {
        if (m_notes)
            ++m_notes->warnings;
    }

    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        // Only a direct child of the root is put to `m_wanted`. The stop comes before Open, so the
        // refused element never enters the tree.
        if (m_tree.IsOpen() && !m_tree.Parent() && m_wanted && !m_wanted(name))
            throw XmlStop{};
        m_tree.Open(name, attributes);
    }

    void endElement(const std::string&) override { m_tree.Close(); }

    void characters(const std::string& text) override { m_tree.AddText(text); }

private:
    std::function<bool(const std::string&)> m_wanted;
    XmlTreeNotes* m_notes;
    XmlTreeBuilder m_tree;
};

}  // namespace

void XmlTreeBuilder::Open(const std::string& name, const XmlAttributes& attributes)
{
    // 64 elements may be open at once; the next one inside them stops the reading. AllText and
    // ToString call themselves once per level and rely on this for parsed trees.
    if (m_open.size() == kDepthLimit)
        throw XmlStop{"elements are nested too deeply"};
    // The pointers on the stack stay valid because only the innermost open element gains children,
    // so no vector that holds an open element grows.
    XmlElement& element = m_open.empty() ? m_root : m_open.back()->children.emplace_back();
    // Records where the child stood in its parent's text: in "<a>ab<b/>cd</a>" it is 2 for "b".
    element.textBefore = m_open.empty() ? 0 : m_open.back()->text.size();
    element.name = name;
    element.attributes = attributes;
    m_open.push_back(&element);
}

void XmlTreeBuilder::AddText(const std::string& text)
{
    // Text outside the root has no element to belong to and is dropped.
    if (!m_open.empty())
        m_open.back()->text += text;
}

/// Each open element is the last child of the one before it.
void XmlTreeBuilder::DropOpen()
{
    // Goes from the innermost outwards, since removing an outer element first would destroy the
    // parents still to be visited. With three open, the third leaves the second, then the second
    // leaves the root; the root itself stays.
    for (std::size_t depth = m_open.size(); depth > 1; --depth)
        m_open[depth - 2]->children.pop_back();
    m_open.clear();
}

std::string XmlEscape(std::string_view text)
{
    std::string escaped;
    // Unsigned, because where char is signed a byte above 0x7F would be negative and fail the test
    // below.
    for (const unsigned char c : text) {
        switch (c) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default:
            // A Latin-1 byte equals its Unicode number, so 0xE9 becomes "&#xe9;" and the output is
            // pure ASCII. Tabs and line ends are written as references because a parser would turn
            // them into spaces within an attribute. Other control characters, which XML 1.0
            // forbids, are left out.
            if (c >= 0x7F || c == '\t' || c == '\n' || c == '\r')
                escaped += Format("&#x%x;", c);
            else if (c >= ' ')
                escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

// Puts the children's texts back where they stood: with "abcd", and a child "X" whose `textBefore`
// is 2, the result is "abXcd".
std::string XmlElement::AllText() const
{
    if (children.empty())
        return text;
    std::string all;
    std::size_t taken = 0;
    for (const XmlElement& child : children) {
        const std::size_t before = std::min(child.textBefore, text.size());
        if (before > taken)
            all.append(text, taken, before - taken);
        // Never moves back, so a child with a smaller `textBefore` than the one before it repeats
        // no text.
        taken = std::max(taken, before);
        all += child.AllText();
    }
    return all.append(text, std::min(taken, text.size()));
}

// Gives the first child of that name. The pointer holds only until the children change.
const XmlElement* XmlElement::FindChild(std::string_view childName) const
{
    const auto found = std::ranges::find(children, childName, &XmlElement::name);
    return found == children.end() ? nullptr : &*found;
}

const XmlElement& XmlElement::Child(std::string_view childName) const
{
    // One shared empty element stands in for any missing child, so calls can be chained without a
    // check. Use FindChild to tell a missing child from an empty one.
    static const XmlElement missing;
    const XmlElement* child = FindChild(childName);
    return child ? *child : missing;
}

XmlElement& XmlElement::Add(std::string childName, std::string childText)
{
    // The reference holds only until another child is added to the same element.
    return children.emplace_back(XmlElement{std::move(childName), std::move(childText)});
}

XmlElement& XmlElement::Set(std::string attribute, std::string value)
{
    // Appends without looking for the name, so each attribute is to be set once.
    attributes.entries.emplace_back(std::move(attribute), std::move(value));
    return *this;
}

std::string XmlElement::ToString(int depth) const
{
    const std::string indent(depth, '\t');
    std::string written = indent + "<" + name;
    for (const auto& [attribute, value] : attributes.entries)
        written += " " + attribute + "=\"" + XmlEscape(value) + "\"";
    // A text stays on one line with its tags, since indentation would become part of it. An
    // element that has children is written without its own text.
    if (children.empty())
        return written + (text.empty() ? "/>\n" : ">" + XmlEscape(text) + "</" + name + ">\n");

    written += ">\n";
    for (const XmlElement& child : children)
        written += child.ToString(depth + 1);
    return written + indent + "</" + name + ">\n";
}

std::string XmlElement::ToDocument() const
{
    return Format("%s\n%s", kXmlDeclaration, ToString());
}

std::variant<XmlElement, XmlError> ParseXmlTree(std::string_view bytes,
                                                const std::function<bool(const std::string&)>& wanted)
{
    // Without notes, replacements are refused and warnings go uncounted.
    return TreeBuilder(wanted, nullptr).Build(bytes);
}

std::variant<XmlElement, XmlError> ParseXmlTreeReplacing(std::string_view bytes, XmlTreeNotes& notes)
{
    return TreeBuilder({}, &notes).Build(bytes);
}

}  // namespace partora
