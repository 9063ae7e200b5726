/*
 * Keeps one slot for each of the four client kinds and hands out its current object by reference,
 * so callers use the result without a null check.
 */
#include "screens/core/ScreenClients.h"

namespace {

template <class Client>
class Slot {
public:
    Client& current() { return *mClient; }
    void set(Client* client) { mClient = client != nullptr ? client : &mUnattached; }

private:
    // Stands in through the base class's own methods, which do nothing or return false.
    Client mUnattached;
    // Points into its own slot, so a copied slot would still refer to the first one's member.
    Client* mClient = &mUnattached;
};

Slot<VideoPaneClient> gVideoPanes;
Slot<ProbePaneClient> gProbePanes;
Slot<ProgramPaneClient> gProgramPanes;
Slot<OutputClient> gOutputs;

}  // namespace

VideoPaneClient& videoPaneClient() { return gVideoPanes.current(); }
void setVideoPaneClient(VideoPaneClient* client) { gVideoPanes.set(client); }
ProbePaneClient& probePaneClient() { return gProbePanes.current(); }
void setProbePaneClient(ProbePaneClient* client) { gProbePanes.set(client); }
ProgramPaneClient& programPaneClient() { return gProgramPanes.current(); }
void setProgramPaneClient(ProgramPaneClient* client) { gProgramPanes.set(client); }
OutputClient& outputClient() { return gOutputs.current(); }
void setOutputClient(OutputClient* client) { gOutputs.set(client); }
