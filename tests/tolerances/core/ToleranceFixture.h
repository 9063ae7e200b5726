#pragma once
// Shared by the tolerance tests: a fresh unit folder, settings image and display settings per test
// with the English texts, records written into a real token stream and read back from its bytes,
// and hand-made records whose keys a test can drop or change.

#include "containers/MemoryManager.h"
#include "misc/DisplaySettings.h"
#include "storage/SramManager.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"
#include "text/LanguageStartup.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace toltest {

using Bytes = std::vector<uint8_t>;

inline std::string narrow(const String& text)
{
    QuickString narrowed(text);
    return narrowed.c_str() != nullptr ? narrowed.c_str() : "";
}

// Writes a stream into the memory back end and hands back its bytes.
inline Bytes writeStream(const std::function<void(TokenFile&)>& body)
{
    TokenFile file;
    EXPECT_TRUE(file.open("tolerances", "wb", File::kHeap));
    body(file);
    file.close();
    return Bytes(file.getData(), file.getData() + file.getSize());
}

// Opens the bytes for reading, as a part program read from the drive.
inline bool openStream(TokenFile& file, const Bytes& bytes)
{
    return file.open("tolerances", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size()));
}

// Writes the tolerance's record and reads it back into target.
inline bool roundTrip(const Tol& source, Tol& target)
{
    Bytes bytes = writeStream([&](TokenFile& f) { EXPECT_TRUE(source.write(f)); });
    TokenFile file;
    if (!openStream(file, bytes))
        return false;
    bool ok = target.read(file);
    file.close();
    return ok;
}

// One key of a hand-made record.
struct Key {
    std::string name;
    Bytes value;
};
using Keys = std::vector<Key>;

inline Bytes le(uint64_t value, int size)
{
    Bytes b;
    for (int i = 0; i < size; ++i)
        b.push_back(uint8_t(value >> (8 * i)));
    return b;
}
inline Bytes i32(int32_t v) { return le(uint32_t(v), 4); }
inline Bytes i16(int16_t v) { return le(uint16_t(v), 2); }
inline Bytes i8(int8_t v) { return le(uint8_t(v), 1); }
inline Bytes f64(double v) { return le(std::bit_cast<uint64_t>(v), 8); }

// The base keys as a class of that type, group and units writes them.
inline Keys baseKeys(int32_t type, int32_t group, int16_t units = 1)
{
    return {{"m_toleranceType", i32(type)}, {"m_toleranceGroup", i32(group)},
            {"m_tolResult", i32(2)},        {"m_linearUnits", i16(units)},
            {"m_isPolar", i8(0)},           {"m_featureId", i32(7)},
            {"m_featureType", i32(5)}};
}

inline Keys partKeys(double act, double nom, double lower, double upper, int16_t axis, int16_t units = 1,
                     int32_t type = 0, int32_t group = 0)
{
    Keys k = baseKeys(type, group, units);
    k.insert(k.end(), {{"m_act", f64(act)},
                       {"m_nom", f64(nom)},
                       {"m_lowerZone", f64(lower)},
                       {"m_upperZone", f64(upper)},
                       {"m_axis_id", i16(axis)}});
    return k;
}

inline Keys operator+(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first key of the name dropped, or its value replaced.
inline Keys without(Keys keys, const std::string& name)
{
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it->name == name) {
            keys.erase(it);
            break;
        }
    return keys;
}
inline Keys with(Keys keys, const std::string& name, const Bytes& value)
{
    for (Key& k : keys)
        if (k.name == name) {
            k.value = value;
            break;
        }
    return keys;
}

// The value of the key at that place replaced, for a name that occurs more than once.
inline Keys withAt(Keys keys, std::size_t index, const Bytes& value)
{
    keys[index].value = value;
    return keys;
}

inline Bytes recordBytes(const Keys& keys)
{
    return writeStream([&](TokenFile& f) {
        for (const Key& k : keys)
            EXPECT_TRUE(f.write(k.name.c_str(), k.value.data(), uint32_t(k.value.size())));
    });
}

inline bool readKeys(Tol& target, const Keys& keys)
{
    TokenFile file;
    if (!openStream(file, recordBytes(keys)))
        return false;
    bool ok = target.read(file);
    file.close();
    return ok;
}

// Millimetres, step 0.0001, DMS angles: the display as a new unit starts.
class ToleranceTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        gSramManager = new SramManager();
        gDisplaySettings = new DisplaySettings;
        initializeLanguages(0);
    }
    void TearDown() override
    {
        gDisplaySettings.release();
        delete gSramManager;
        gSramManager = nullptr;
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
        MemoryManager::setImageAddress(0);
    }

    static DisplaySettings& display() { return *gDisplaySettings; }

    TempDir mHome;
    std::string mOldHome;
};

}  // namespace toltest
