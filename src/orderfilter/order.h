/// An order is a short text from a web site. Its first word chooses a local program, which gets the rest.
#pragma once

#include <string>
#include <string_view>

namespace orderfilter {

/// Collects the document as it passes.
class OrderText {
public:
    /// The bytes count in chunks of 32, and a zero byte ends the text of its chunk. Double quotes become single ones.
    void Append(std::string_view bytes);
    /// The text between double quotes, as the order's program takes it.
    std::string GetQuoted() const { return '"' + m_text + '"'; }

private:
    std::string m_text;
};

}  // namespace orderfilter
