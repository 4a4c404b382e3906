/// The fixed lists that the record dialogs offer. Records store a row's whole text, so the rows never change.
#pragma once

#include <string>
#include <vector>

namespace partora {

std::vector<std::string> GetLanguages();
std::vector<std::string> GetCountries();
std::vector<std::string> GetEnsembles();

}  // namespace partora
