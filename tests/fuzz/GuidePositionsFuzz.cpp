// "GuidePositions.txt" as the unit reads it from the drive: at most kMaxPositions positions, each
// target finite and within a machine's reach.
#include "FuzzSupport.h"

#include "clientex/UsbDrive.h"
#include "measure/GuidePositions.h"
#include "storage/TokenFile.h"

#include <cmath>

// Puts the input where the drive's file is looked for, loads it through the global gGuidePositions
// and checks the current target and the total. The list is cleared before the load and after the
// checks, so no input sees another's positions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The first home() call also creates the usb folder and points TARVO_USB at it, so it has to
    // precede the write.
    static const std::string& folder = fuzz::home();
    gUsbDriveInstalled = 1;
    if (!fuzz::writeFile(folder + "/usb/" + GuidePositions::kFileName, data, size))
        return 0;
    gGuidePositions.clear();
    gGuidePositions.load();
    // Input that leaves the list inactive is an accepted outcome, with nothing to check.
    if (gGuidePositions.isActive()) {
        PosVec target;
        gGuidePositions.getTarget(target);
        const int32_t total = gGuidePositions.getTotal();
        for (double value : {target.x(), target.y(), target.z()}) {
            // The finite test is needed beside the range test: a NaN compares false with the limit
            // and would pass.
            if (!std::isfinite(value) || std::fabs(value) > TokenFile::kMaxCoordinate) {
                std::fprintf(stderr, "guide positions: a target beyond reach\n");
                std::abort();
            }
        }
        if (total < 1 || total > int32_t(GuidePositions::kMaxPositions) || gGuidePositions.getCurrentNumber() != 1) {
            std::fprintf(stderr, "guide positions: %d positions\n", int(total));
            std::abort();
        }
    }
    gGuidePositions.clear();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const std::string text = "X\t1.5 \tY\t-2.25 \tZ\t0\nX\t10 \tY\t20 \tZ\t-3.125\nX\t0 \tY\t0 \tZ\t0\n\n";
    fuzz::writeFile(std::string(folder) + "/GuidePositions.txt", reinterpret_cast<const uint8_t*>(text.data()),
                    text.size());
}
