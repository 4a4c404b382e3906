/// The normal form of a score (TNF): a tree of tagged texts that describes it for the content search.
#pragma once

#include "analysis/tree/an_score.h"
#include "analysis/tree/an_textcontainer.h"

namespace partora::analysis {

/// The attribute of a descriptor that holds the key of its criterion.
constexpr std::string_view kDescriptorTypeKey = "descriptortype";
/// The type of the root under which a package's normal form is stored.
constexpr std::string_view kNormalFormRootType = "talvo";

/// The instruments, keys and metres, each motive under every criterion, and the figured bass.
std::unique_ptr<an_textcontainer> BuildNormalForm(const an_score& score);

/// Stores it in the place of the package's earlier one, and tells the user if that fails.
void ExportTNF(const an_score& score, std::string_view objectId);

}  // namespace partora::analysis
