/// A small document held whole, to be read at leisure or built up and written.
#pragma once

#include "base/xml/xml_parser.h"

#include <functional>
#include <variant>

namespace partora {

constexpr const char* kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

/// Makes a Latin-1 text safe as content or as an attribute's value, in pure ASCII. Control characters that XML cannot
/// carry are dropped.
std::string XmlEscape(std::string_view text);

struct XmlElement {
    std::string name;
    std::string text;  ///< All of its own text, also that between its children.
    XmlAttributes attributes;
    std::vector<XmlElement> children;
    std::size_t textBefore = 0;  ///< how much of its parent's own text comes before it

    /// Its own text with that of the elements within it, in the document's order.
    std::string AllText() const;

    /// The first of that name; null when there is none.
    const XmlElement* FindChild(std::string_view childName) const;
    /// The same, but an empty element when there is none.
    const XmlElement& Child(std::string_view childName) const;

    /// The reference holds until the next child is added.
    XmlElement& Add(std::string childName, std::string childText = {});
    XmlElement& Set(std::string attribute, std::string value);

    /// One element a line, indented by tabs.
    std::string ToString(int depth = 0) const;
    /// The same as a whole file.
    std::string ToDocument() const;
};

/// Builds elements from the events of a parse. Throws `XmlStop` for elements nested more deeply than any of our formats
/// has, which bounds the recursion of whoever reads the tree.
class XmlTreeBuilder {
public:
    /// The first element opened is the root.
    void Open(const std::string& name, const XmlAttributes& attributes);
    /// To the innermost open element; nothing when none is open.
    void AddText(const std::string& text);
    void Close() { m_open.pop_back(); }

    bool IsOpen() const { return !m_open.empty(); }
    XmlElement& Innermost() { return *m_open.back(); }
    /// Of the innermost open element; null for the root.
    XmlElement* Parent() { return m_open.size() > 1 ? m_open[m_open.size() - 2] : nullptr; }
    XmlElement& Root() { return m_root; }
    const XmlElement& Root() const { return m_root; }
    /// Leaves out the elements that are still open, as an error cut them off.
    void DropOpen();

private:
    XmlElement m_root;
    std::vector<XmlElement*> m_open;
};

/// With `wanted`, reading ends at the first child of the root whose name it refuses.
std::variant<XmlElement, XmlError> ParseXmlTree(std::string_view bytes,
                                                const std::function<bool(const std::string&)>& wanted = {});
/// What a document that was read whole gave cause for.
struct XmlTreeNotes {
    bool replaced = false;  ///< characters outside Latin-1 became "?"
    int warnings = 0;       ///< of the parser
};

/// Characters outside Latin-1 become "?" instead of an error.
std::variant<XmlElement, XmlError> ParseXmlTreeReplacing(std::string_view bytes, XmlTreeNotes& notes);

}  // namespace partora
