#pragma once
// The part programs' own answers (the recording, editing and run of partprograms) installed for the
// life of the object, for tests whose screens or steps reach the real program manager through the
// PartPrograms service; the answers it replaced come back.

#include "partprograms/PartProgramsService.h"

class RealPartPrograms {
public:
    RealPartPrograms() : mPrevious(&partPrograms()) { setPartPrograms(&partProgramsService()); }
    ~RealPartPrograms() { setPartPrograms(mPrevious); }
    RealPartPrograms(const RealPartPrograms&) = delete;
    RealPartPrograms& operator=(const RealPartPrograms&) = delete;

private:
    PartPrograms* mPrevious;
};
