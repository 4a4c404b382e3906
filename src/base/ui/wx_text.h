/// Where the suite's Latin-1 texts and paths meet the toolkit's strings.
#pragma once

#include "base/files.h"
#include "base/text.h"

#include <wx/arrstr.h>
#include <wx/string.h>

namespace partora {

inline wxString ToWx(std::string_view latin1)
{
    return wxString::FromUTF8(Latin1ToUtf8(latin1));
}

/// A character that Latin-1 lacks becomes "?".
inline std::string FromWx(const wxString& text)
{
    return Utf8ToLatin1(text.utf8_string());
}

inline wxArrayString ToWxArray(const std::vector<std::string>& texts)
{
    wxArrayString array;
    for (const std::string& text : texts)
        array.Add(ToWx(text));
    return array;
}

inline wxString PathToWx(const Path& path)
{
    return wxString::FromUTF8(path.string());
}

inline Path PathFromWx(const wxString& text)
{
    return text.utf8_string();
}

}  // namespace partora
