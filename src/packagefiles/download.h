/// Fetching the files of a package that lies on a web server.
#pragma once

#include "base/files.h"

namespace partora {

bool IsHttpAddress(std::string_view text);

/// Fetches the file `name` of the server's folder `baseAddress`, whole or not at all. A file of more than `largest`
/// bytes is refused, and the user told.
[[nodiscard]] bool Download(const std::string& baseAddress, std::string_view name, const Path& target,
                            std::uint64_t largest);

/// The last step of an address, as a file name.
std::string LastStepOf(const std::string& address);

}  // namespace partora
