/*
 * Defines the single ViewState object that CurView() returns by reference.
 */
#include "core/view_state.h"

namespace partora {

constinit ViewState detail::currentView;

}  // namespace partora
