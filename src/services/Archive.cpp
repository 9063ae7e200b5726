#include "services/Archive.h"

#include "module/NotConnected.h"

namespace {

Archive gDefaultArchive;
Archive* gArchive = &gDefaultArchive;

}  // namespace

Archive& archive() { return *gArchive; }

void setArchive(Archive* archive) { gArchive = archive != nullptr ? archive : &gDefaultArchive; }
