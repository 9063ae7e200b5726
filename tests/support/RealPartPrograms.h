#pragma once
// The part programs' own answers (the recording, editing and run of partprograms) installed for the
// life of the object, for tests whose screens or steps reach the real program manager through the
// PartPrograms service; the answers it replaced come back.

#include "partprograms/PartProgramsService.h"
#include "services/ScopedService.h"

class RealPartPrograms {
private:
    ScopedService<PartPrograms> mInstalled{&partProgramsService(), partPrograms, setPartPrograms};
};
