/*
 * Passes the holder-manager flags on to the measurement by asking the main screens' adapter on
 * every call. Nothing is cached, so both sides see the same state, even when the manager is made
 * later.
 */
#include "probes/ProbesHolderFlags.h"

#include "probes/ProbeConnections.h"
#include "screens/MainScreenLinks.h"
#include "services/Probes.h"

namespace {

// The same answers the main screens get.
class ProbesHolderFlags final : public Probes {
public:
    bool hasProbeManager() override { return probesMainLinks().hasProbeManager(); }
    bool isCalibrating() override { return probesMainLinks().isCalibrating(); }
    bool isLocatingSphere() override { return probesMainLinks().isLocatingSphere(); }
    void setLocatingSphere(bool on) override { probesMainLinks().setLocatingSphere(on); }
    bool isTeachAfterLocate() override { return probesMainLinks().isTeachAfterLocate(); }
    bool isProbeWindowOpen() override { return probesMainLinks().isProbeWindowOpen(); }
};

}  // namespace

Probes& probesHolderFlags()
{
    // Built on the first call and kept until the program ends, so the reference may be held.
    static ProbesHolderFlags flags;
    return flags;
}
