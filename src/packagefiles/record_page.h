/// The page that presents a package's records, made from an HTML template. See docs/package-format.md.
#pragma once

#include "package/package.h"

namespace partora {

/// Without a classification its fields are empty.
std::string FillRecordTemplate(std::string_view page, const TDFIdentificationR& identification,
                               const TDFClassificationR* classification);

/// Fills the font directory's template, that of the record's language if there is one. Answers the page, which lies
/// in the temporary folder; none when no package is open, or the template cannot be read or the page not written.
std::optional<Path> WriteRecordHtml(const Package& package, const TDFClassificationR* classification);

}  // namespace partora
