/// The fixed lists that the record dialogs offer. Records store a row's whole text, so the rows never change.
#pragma once

#include "base/ui/fields.h"

namespace partora {

/// Appends the eleven language codes.
void FillLanguageChoice(const ChoiceField& choice);
/// Appends each country's code and name.
void FillCountryChoice(const ChoiceField& choice);
/// Appends the usual ensembles; the box takes any other text too.
void FillEnsembleChoice(const ComboField& combo);

}  // namespace partora
