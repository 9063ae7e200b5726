// The setup item list, its selection and the frame.
#include "screens/core/MainWindow.h"
#include "setup/SetupWindow.h"
#include "support/GlobalCheck.h"

#include <string>

// Renders the setup list's item count, its selection numbers and the frame's validity as texts.
TARVO_GLOBAL_CHECK(gSetupItems, [] { return std::to_string(gSetupItems.count()) + " items"; });
TARVO_GLOBAL_CHECK(gSetupSelection, [] {
    // The slashes keep 1, 12, 0, 3 ("1/12/0/3") distinct from 11, 2, 0, 3.
    return std::to_string(gSetupCurrentItem) + "/" + std::to_string(gSetupTopItem) + "/" +
           std::to_string(gSetupPaintedTop) + "/" + std::to_string(gSetupSelectedRow);
});
TARVO_GLOBAL_CHECK(gSetupFrame, [] { return std::string(gSetupFrame.isValid() ? "set" : "null"); });
