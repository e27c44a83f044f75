// The width a notebook needs to show all its tabs side by side.
#pragma once

#include <wx/notebook.h>

namespace Orv {

// GTK's notebook scrolls tabs that do not fit and asks only for room for its scroll arrows;
// asked once without scrolling, it tells what the whole row of tabs takes with the theme's
// padding. 0 where the toolkit cannot say.
int tabRowWidth(wxNotebook& notebook);

} // namespace Orv
