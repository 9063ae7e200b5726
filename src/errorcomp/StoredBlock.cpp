/*
 * Copies a named settings block out only after its stored size is found equal to the length the
 * caller expects.
 */
#include "errorcomp/StoredBlock.h"

#include "storage/SramApi.h"
#include "storage/SramManager.h"

bool storedBlock::read(uint16_t section, const char* name, uint8_t* buffer, uint32_t length)
{
    uint32_t stored = 0;
    if (gSramManager == nullptr || !gSramManager->getDataSize(section, name, stored) || stored != length)
        return false;
    return sramRead(section, name, buffer, length);
}
