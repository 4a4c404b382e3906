/// The modeless dialogs of a note and of a rest. Each closes when its figure is deleted.
#pragma once

namespace partora {

class Nota;
class Pausa;

/// True when shown.
bool OpenEditNotesDlg(Nota& note);
bool OpenEditRestsDlg(Pausa& rest);

}  // namespace partora
