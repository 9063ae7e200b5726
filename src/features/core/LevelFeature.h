#pragma once
// A plane measured to level the coordinate system: it aligns the primary axis of the current
// system with the plane's normal. Everything else is the plane's; its type code is the plane's, so
// a level plane read back from a feature list record is a plain plane.

#include "features/core/PlaneFeature.h"

class LevelFeature : public PlaneFeature {
public:
    LevelFeature();
    LevelFeature(const LevelFeature& other);
    LevelFeature& operator=(const LevelFeature& other);
    ~LevelFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    // The setting "MinLevelPts" (3 without settings).
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override;
    // The primary axis onto the normal: the nearest machine axis in the three-dimensional machine
    // class, else +Z. The flag is not used.
    bool applyAlignment(bool rotated) override;
};
