#include "setup/SetupPassword.h"

#include "misc/SetupKeys.h"

#include <cstring>

bool PasswordRecord::operator==(const PasswordRecord& other) const
{
    return present == other.present && length == other.length && std::memcmp(bytes, other.bytes, kCapacity) == 0;
}

PasswordRecord storedPasswordRecord()
{
    PasswordRecord record;
    if (!SetupKeys::kPassword.storedSize(record.length))
        return record;
    record.present = true;
    // A longer value than any record is told apart by its length alone.
    if (record.length <= PasswordRecord::kCapacity && !SetupKeys::kPassword.read(record.bytes, record.length))
        record.present = false;
    return record;
}
