/*
 * Reads and writes typed values at places in an XML element, each place given as a path of child
 * names with an optional attribute. Both directions split the path the same way, but reading stops
 * at a missing child, while writing creates it. Text that does not parse as a number leaves the
 * caller's value as it was.
 */
#include "packagefiles/xml_fields.h"

#include "base/text.h"

namespace partora {
namespace {

struct FieldPath {
    std::vector<std::string_view> elements;
    std::string_view attribute;  ///< Empty for the last element's text.

    // "a/b@c" gives the elements a and b and the attribute c; "@c" has no elements and means an
    // attribute of the starting element itself.
    explicit FieldPath(std::string_view path)
    {
        const auto halves = Split(path, '@');
        if (!halves[0].empty())
            elements = Split(halves[0], '/');
        if (halves.size() > 1)
            attribute = halves[1];
    }
};

}  // namespace

const std::string* FieldReader::Find(std::string_view text) const
{
    // Noted even when the lookup then finds nothing.
    if (m_names)
        m_names->Add(text);
    const FieldPath path(text);
    const XmlElement* element = &m_element;
    for (const std::string_view name : path.elements) {
        if (!(element = element->FindChild(name)))
            return nullptr;
    }
    return path.attribute.empty() ? &element->text : element->attributes.Find(path.attribute);
}

void FieldReader::Parse(const std::string& text, int& value)
{
    value = ParseInt(text).value_or(value);
}

void FieldReader::Parse(const std::string& text, float& value)
{
    constexpr double kLargest = 1e6;
    // The comparison also turns away NaN, which is not less than anything.
    if (const auto number = ParseReal(text); number && std::abs(*number) < kLargest)
        value = static_cast<float>(*number);
}

void FieldReader::Parse(const std::string& text, DateValue& value)
{
    // The text runs year/month/day, while SetDate takes month, day, year.
    if (const auto parts = Split(text, '/'); parts.size() == 3)
        value.SetDate(LeadingInt(parts[1]), LeadingInt(parts[2]), LeadingInt(parts[0]));
}

void FieldWriter::Put(std::string_view place, std::string text) const
{
    const FieldPath path(place);
    XmlElement* element = &m_element;
    for (const std::string_view name : path.elements) {
        const auto found = std::ranges::find(element->children, name, &XmlElement::name);
        element = found == element->children.end() ? &element->Add(std::string(name)) : &*found;
    }
    if (path.attribute.empty())
        element->text = std::move(text);
    else
        element->Set(std::string(path.attribute), std::move(text));
}

std::string FieldWriter::ToText(float value)
{
    // Keeps six significant digits: 0.1234567 becomes 0.123457.
    return Format("%g", value);
}

std::string FieldWriter::ToText(const DateValue& value)
{
    return Format("%04d/%02d/%02d", value.year, value.month, value.day);
}

}  // namespace partora
