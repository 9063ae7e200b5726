#pragma once
// What the quick-action handlers ask of the data output above the main screens (send all). Until
// it is installed the default does nothing and logs once that it is not connected.

#include <cstdint>

class QuickActionLinks {
public:
    virtual ~QuickActionLinks() = default;

    // Sends the marked features to the data output, else the current one, else the one whose id
    // is the number of features.
    virtual void sendAllFeatures();
};

QuickActionLinks& quickActionLinks();
// Not owned; null puts the defaults back.
void setQuickActionLinks(QuickActionLinks* links);
