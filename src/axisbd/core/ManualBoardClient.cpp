#include "axisbd/core/ManualBoardClient.h"

#include <atomic>

namespace {

ManualBoardClient gUnattached;
// The board's poll may read it from its own thread while the wiring sets it.
constinit std::atomic<ManualBoardClient*> gClient{nullptr};

}  // namespace

ManualBoardClient& manualBoardClient()
{
    ManualBoardClient* client = gClient.load();
    return client != nullptr ? *client : gUnattached;
}

void setManualBoardClient(ManualBoardClient* client) { gClient.store(client); }
