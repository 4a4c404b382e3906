/// Keeps what a scope reports to the error manager, each as "<area> CODE Class Method()", in the order reported.
#pragma once

#include "core/error_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace partora {

struct ReportedErrors : ErrorManager {
    void Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method) override
    {
        reports.push_back(std::to_string(static_cast<int>(area)) + " " + std::string(code) + " " +
                          std::string(className) + " " + std::string(method));
    }

    std::vector<std::string> reports;
};

}  // namespace partora
