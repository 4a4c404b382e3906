/// A package held only in memory, with nothing but its two records: identification and groups.
#pragma once

#include "package/component_groups.h"
#include "package/identification.h"
#include "package/package.h"

#include <memory>

namespace partora {

struct RecordsOnlyPackage : Package {
    RecordsOnlyPackage()
    {
        Add(std::make_unique<TDFIdentificationR>());
        Add(std::make_unique<GroupRecord>());
    }
    bool PrepareFolder(std::string_view) override { return false; }
};

}  // namespace partora
