/// What is to be printed from a package, and in which page format.
#pragma once

#include "base/print_params.h"
#include "package/item.h"

#include <vector>

namespace partora {

enum class PrintType { Symbolic = 0, ImageScore = 1, Lyrics = 2, Braille = 3, Documents = 4 };

class TDFPrintR : public TDFTreeItemData {
public:
    static constexpr ItemKind kKind = ItemKind::Print;

    ComponentId componentId;  ///< The record's own.
    TDFCIDLIST components;
    PrintParams params;
    PrintType printType = PrintType::Symbolic;
    bool isPart = false;
    int partNumber = -1;  ///< -1 for none.

    explicit TDFPrintR(std::string description = {}) : TDFTreeItemData(kKind, std::move(description)) {}

    /// Given once, when the program makes the record; the header reader fills the field itself.
    void SetComponentId(const ComponentId& id) { componentId = id; }
};

}  // namespace partora
