#include "services/PartModel.h"

#include "module/NotConnected.h"

namespace {

PartModel gDefaultPartModel;
PartModel* gPartModel = &gDefaultPartModel;

}  // namespace

PartModel& partModel() { return *gPartModel; }

void setPartModel(PartModel* partModel) { gPartModel = partModel != nullptr ? partModel : &gDefaultPartModel; }
