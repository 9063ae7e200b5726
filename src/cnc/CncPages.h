#pragma once
// The CNC setup pages that the cnc module adds to the setup item list, by their item keys.

// Registers the makers of the built CNC pages; false takes them off again.
void registerCncSetupPages(bool on);
