// Profile files ("tarvo.ini", "Encoder.5Es"), read a key at a time.
#include "FuzzSupport.h"

#include "platform/ini/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::home() + "/fuzz.ini";
    if (size > (1u << 20) || !fuzz::writeFile(path, data, size))
        return 0;
    char value[64];
    for (const char* section : {"Setup", "Axis0", "setup"})
        for (const char* key : {"Resolution", "Port", "Name"}) {
            platform::profileReadInt(path.c_str(), section, key, 7);
            platform::profileReadString(path.c_str(), section, key, "default", value, sizeof value);
        }
    platform::profileLeadingInt(reinterpret_cast<const char*>(value));
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const char ini[] =
        "; unit settings\n[Setup]\nResolution=1000\nPort = COM2 \nName=\"demo unit\"\n\n[Axis0]\nResolution=-5\n";
    fuzz::writeFile(std::string(folder) + "/tarvo.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
}
