#include "setup/SetupPassword.h"

#include "storage/SramApi.h"
#include "storage/SramManager.h"

#include <cstring>

namespace {
constexpr uint16_t kAccessSection = 3;
}  // namespace

bool PasswordRecord::operator==(const PasswordRecord& other) const
{
    return present == other.present && length == other.length && std::memcmp(bytes, other.bytes, kCapacity) == 0;
}

PasswordRecord storedPasswordRecord()
{
    PasswordRecord record;
    if (gSramManager == nullptr || !gSramManager->getDataSize(kAccessSection, "Password", record.length))
        return record;
    record.present = true;
    // A longer value than any record is told apart by its length alone.
    if (record.length <= PasswordRecord::kCapacity &&
        !sramRead(kAccessSection, "Password", static_cast<void*>(record.bytes), record.length))
        record.present = false;
    return record;
}
