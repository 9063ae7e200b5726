// The title pane's messages and the main tab shown.
#include "screens/MainTabsWindow.h"
#include "screens/MainTopLeftWindow.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gTitleMessages, [] { return std::to_string(titleMessageCount()) + " messages"; });
TARVO_GLOBAL_CHECK(gCurrentMainTab, [] { return "tab " + std::to_string(gCurrentMainTab); });
