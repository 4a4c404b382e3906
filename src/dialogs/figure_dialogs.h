/// The modeless dialogs of a note and of a rest. Each closes when its figure is deleted.
#pragma once

namespace partora {

class Nota;
class Pausa;

void OpenEditNotesDlg(Nota& note);
void OpenEditRestsDlg(Pausa& rest);

}  // namespace partora
