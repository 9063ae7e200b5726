// The desktop and the modal windows' areas.
#include "support/GlobalCheck.h"
#include "ui/DesktopClient.h"
#include "ui/DesktopWindow.h"
#include "ui/ListPaneView.h"
#include "ui/ModalWindow.h"

#include <cstdint>
#include <string>

TARVO_GLOBAL_CHECK(gDesktop, [] { return std::string(gDesktop.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gModalRects, [] { return std::to_string(gModalRects.count()) + " areas"; });
TARVO_GLOBAL_CHECK(desktopClient, [] { return std::to_string(reinterpret_cast<uintptr_t>(&desktopClient())); });
TARVO_GLOBAL_CHECK(listPaneView, [] { return std::to_string(reinterpret_cast<uintptr_t>(&listPaneView())); });
