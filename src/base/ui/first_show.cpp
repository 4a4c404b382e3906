#include "base/ui/first_show.h"

#include <gtk/gtk.h>

namespace partora {

void ShowTopLevel(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!gtk_widget_get_realized(widget)) {
        // Unmapped, the native window answers the size it will request, borders excluded.
        GtkAllocation allocation{0, 0, 0, 0};
        gtk_window_get_size(GTK_WINDOW(widget), &allocation.width, &allocation.height);
        gtk_widget_set_allocation(widget, &allocation);
    }
    window.Show();
}

}  // namespace partora
