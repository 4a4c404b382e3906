/*
 * Collects what a reader did not take from an XML element and later merges it into the element
 * that a writer built. The reader describes what it takes in a ReadNames tree, Of walks the parsed
 * element against that tree, and WriteInto adds the remainder to the new one. What the writer has
 * put there takes precedence.
 */
#include "base/xml/unread_xml.h"

#include "base/text.h"

#include <algorithm>

namespace partora {

void ReadNames::Add(std::string_view path)
{
    // "Instrument@TONALITY" walks to the child "Instrument" and adds the attribute "TONALITY"
    // there. "@Description" has no steps, so the attribute belongs to this level.
    const std::size_t at = path.find('@');
    ReadNames* names = this;
    if (const std::string_view steps = path.substr(0, at); !steps.empty()) {
        for (const std::string_view step : Split(steps, '/'))
            names = &names->children.try_emplace(std::string(step)).first->second;
    }
    if (at != std::string_view::npos)
        names->attributes.emplace(path.substr(at + 1));
}

UnreadXml UnreadXml::Of(const XmlElement& element, const ReadNames& names)
{
    UnreadXml unread;
    for (const XmlAttributes::Entry& attribute : element.attributes.entries) {
        if (!names.attributes.contains(attribute.first))
            unread.attributes.push_back(attribute);
    }
    std::set<std::string_view> seen;
    for (const XmlElement& child : element.children) {
        // Untaken entries are told by address, so `element` must be the very tree in which the
        // reader marked them, not a copy.
        if (names.eachChild.contains(child.name) && !names.untaken.contains(&child))
            continue;
        const auto read = names.children.find(child.name);
        if (read == names.children.end() || names.untaken.contains(&child)) {
            unread.children.push_back(child);
        } else if (seen.insert(child.name).second) {
            // The name is set only on a remainder that is kept, since IsEmpty does not look at it.
            if (UnreadXml inner = Of(child, read->second); !inner.IsEmpty()) {
                inner.name = child.name;
                unread.within.push_back(std::move(inner));
            }
        }
    }
    return unread;
}

void UnreadXml::WriteInto(XmlElement& element) const
{
    for (const XmlAttributes::Entry& attribute : attributes) {
        // An attribute that the writer has set keeps its new value.
        if (!element.attributes.Find(attribute.first))
            element.attributes.entries.push_back(attribute);
    }
    for (const UnreadXml& inner : within) {
        // Searched afresh for each entry, because Add can move the children in memory.
        const auto found = std::ranges::find(element.children, inner.name, &XmlElement::name);
        inner.WriteInto(found == element.children.end() ? element.Add(inner.name) : *found);
    }
    for (const XmlElement& child : children)
        element.children.push_back(child);
}

}  // namespace partora
