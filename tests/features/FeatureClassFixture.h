#pragma once
// What the feature-class tests share: texts and name lists as plain strings, the tolerance groups
// as popped, and the screen written as a PNG under the build tree.

#include "features/core/Feature.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "platform/host/PngDump.h"
#include "text/TextList.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

inline std::string plainQs(const QuickString& q) { return q.c_str() != nullptr ? q.c_str() : ""; }
inline std::string plainStr(const String& s) { return plainQs(QuickString(s)); }
inline std::string keyText(const char* key)
{
    return plainStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

inline std::vector<std::string> keyTexts(std::initializer_list<const char*> keys)
{
    std::vector<std::string> out;
    for (const char* key : keys)
        out.push_back(keyText(key));
    return out;
}

inline std::vector<std::string> plainNames(const TextArray& names)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < names.count(); ++i) {
        CountPtr<String> name;
        names.get(i, name);
        out.push_back(name.isValid() ? plainStr(*name) : "<null>");
    }
    return out;
}

// The groups from the top of the stack; the seed shows that the class empties the stack first.
inline std::vector<int32_t> poppedToleranceGroups(Feature& f, ToleranceGroup seed)
{
    Stack<ToleranceGroup> groups;
    groups.push(seed);
    f.getToleranceGroups(groups);
    std::vector<int32_t> popped;
    ToleranceGroup group = seed;
    while (groups.pop(group))
        popped.push_back(group);
    return popped;
}

// The screen as build/<tree>/features/<file>, for the eye.
inline bool writeFeatureScreenPng(const std::string& file)
{
    std::vector<uint32_t> rgb(800 * 600);
    const uint16_t* layer = gFrameBuffer.frameLayer();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint16_t c = layer[gFrameBuffer.frameIndex(x, y)];
            const uint16_t v = uint16_t(c << 8 | c >> 8);
            rgb[size_t(y) * 800 + x] = uint32_t((v >> 11 & 31) * 255 / 31) << 16 |
                                       uint32_t((v >> 5 & 63) * 255 / 63) << 8 | uint32_t((v & 31) * 255 / 31);
        }
    }
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    const std::string dir = std::string(buildDir != nullptr ? buildDir : ".") + "/features";
    std::filesystem::create_directories(dir);
    return writePngFile((dir + "/" + file).c_str(), rgb.data(), 800, 600);
}
