#include "app/TabRowWidth.h"

#include <dlfcn.h>

namespace Orv {

int tabRowWidth(wxNotebook& notebook)
{
#ifdef __WXGTK__
    // GTK is loaded with wx; its development headers are not, so the two calls are looked up.
    using SetScrollable = void (*)(void* gtkNotebook, int scrollable);
    using PreferredWidth = void (*)(void* gtkWidget, int* minimum, int* natural);
    const auto setScrollable =
        reinterpret_cast<SetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
    const auto preferredWidth =
        reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    void* handle = notebook.GetHandle();
    if (setScrollable == nullptr || preferredWidth == nullptr || handle == nullptr)
        return 0;
    setScrollable(handle, 0);
    int minimum = 0;
    int natural = 0;
    preferredWidth(handle, &minimum, &natural);
    // wx makes its notebooks scrollable, so a window too narrow for the tabs still shows them.
    setScrollable(handle, 1);
    return minimum;
#else
    (void)notebook;
    return 0;
#endif
}

} // namespace Orv
