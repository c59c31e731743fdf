#pragma once

namespace platform::ui {

// While a statement of the database layer runs, the application shows the
// wait cursor: installs that hook in the database layer (which knows no
// widgets). Removing it restores the default (no cursor change).
void installBusyCursor();
void removeBusyCursor();

} // namespace platform::ui
