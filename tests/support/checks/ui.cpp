// The desktop and the modal windows' areas.
#include "support/GlobalCheck.h"
#include "ui/DesktopWindow.h"
#include "ui/ModalWindow.h"

#include <string>

TARVO_GLOBAL_CHECK(gDesktop, [] { return std::string(gDesktop.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gModalRects, [] { return std::to_string(gModalRects.count()) + " areas"; });
