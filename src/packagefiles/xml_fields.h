/// Lets one list of fields serve for both reading and writing a record. A field's place is a path below the record's
/// element: "Title", "Epoque/Start_year", "Instrument@TONALITY" or "@HIDDEN".
#pragma once

#include "base/identifiers.h"
#include "base/xml/unread_xml.h"
#include "package/date_value.h"

#include <algorithm>
#include <array>

namespace partora {

/// What the file lacks, or has in a form that cannot be read, keeps its value. With `names`, every place that it
/// looks at is noted there, so that what it passes over can be kept.
class FieldReader {
public:
    explicit FieldReader(const XmlElement& element, ReadNames* names = nullptr) : m_element(element), m_names(names) {}

    template <class T>
    void operator()(std::string_view path, T& value) const
    {
        if (const std::string* text = Find(path))
            Parse(*text, value);
    }

    /// An enumerator, stored as its entry of `names`.
    template <class Enum, std::size_t N>
    void operator()(std::string_view path, Enum& value, const std::array<std::string_view, N>& names) const
    {
        const std::string* text = Find(path);
        if (const auto found = text ? std::ranges::find(names, *text) : names.end(); found != names.end())
            value = static_cast<Enum>(found - names.begin());
    }

    /// A field that is left out when it is empty, 0 or false.
    template <class T>
    void Optional(std::string_view path, T& value) const
    {
        value = T{};
        (*this)(path, value);
    }

private:
    const std::string* Find(std::string_view path) const;

    static void Parse(const std::string& text, std::string& value) { value = text; }
    static void Parse(const std::string& text, bool& value) { value = text == "TRUE"; }
    static void Parse(const std::string& text, ObjectId& value) { value.Parse(text); }
    static void Parse(const std::string& text, ComponentId& value) { value.Parse(text); }
    static void Parse(const std::string& text, int& value);
    static void Parse(const std::string& text, float& value);
    static void Parse(const std::string& text, DateValue& value);

    const XmlElement& m_element;
    ReadNames* m_names;
};

class FieldWriter {
public:
    explicit FieldWriter(XmlElement& element) : m_element(element) {}

    template <class T>
    void operator()(std::string_view path, const T& value) const
    {
        Put(path, ToText(value));
    }

    /// An enumerator without a name is left out.
    template <class Enum, std::size_t N>
    void operator()(std::string_view path, Enum value, const std::array<std::string_view, N>& names) const
    {
        if (const auto index = static_cast<std::size_t>(value); index < N)
            Put(path, std::string(names[index]));
    }

    template <class T>
    void Optional(std::string_view path, const T& value) const
    {
        if (value != T{})
            (*this)(path, value);
    }

private:
    void Put(std::string_view path, std::string text) const;

    static std::string ToText(const std::string& value) { return value; }
    static std::string ToText(bool value) { return value ? "TRUE" : "FALSE"; }
    static std::string ToText(const ObjectId& value) { return value.GetText(); }
    static std::string ToText(const ComponentId& value) { return value.ToString(); }
    static std::string ToText(int value) { return std::to_string(value); }
    static std::string ToText(float value);
    static std::string ToText(const DateValue& value);

    XmlElement& m_element;
};

}  // namespace partora
