/// The modeless dialog of a measure: the lines of its staves, its line break, and whether it shows its meter.
#pragma once

namespace partora {

class Battuta;

void OpenEditMeasureDlg(Battuta& measure);

}  // namespace partora
