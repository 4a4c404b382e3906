/// What a reader of one of our formats passes over, kept so that its writer can put it back: a file that another
/// program or a newer version wrote loses nothing by being read and saved here.
#pragma once

#include "base/xml/xml_element.h"

#include <map>
#include <set>

namespace partora {

/// The attributes and children that a reader takes from an element, and the same within those children.
struct ReadNames {
    std::set<std::string, std::less<>> attributes;
    std::map<std::string, ReadNames, std::less<>> children;
    /// Children of which the reader takes every one, each as it sees fit: entries of a list.
    std::set<std::string, std::less<>> eachChild;
    /// Entries of such a list that the reader could not take, which are kept as they are.
    std::set<const XmlElement*> untaken;

    /// A place as the field lists give it: "Title", "Epoque/Start_year", "Instrument@TONALITY" or "@Description".
    void Add(std::string_view path);
    /// Every child of that name.
    void AddEach(std::string_view child) { eachChild.emplace(child); }
};

struct UnreadXml {
    std::string name;  ///< Of the child that it was found in, for what was found within one.
    std::vector<XmlAttributes::Entry> attributes;
    std::vector<XmlElement> children;
    /// What was passed over within the children that were read: the first of each name.
    std::vector<UnreadXml> within;

    /// What of `element` the names do not name, in the element's order. Of a child that is read only the first
    /// counts; another of its name repeats a field that the writer writes once, and goes with it.
    static UnreadXml Of(const XmlElement& element, const ReadNames& names);

    bool IsEmpty() const { return attributes.empty() && children.empty() && within.empty(); }
    /// Puts it back after what a writer has put into the element. A child that was read and that the writer left
    /// out, being empty, comes back to carry what was kept within it.
    void WriteInto(XmlElement& element) const;
};

}  // namespace partora
