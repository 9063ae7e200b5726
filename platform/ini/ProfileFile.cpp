#include "platform/ini/ProfileFile.h"

#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// A profile that is not a regular file reads as missing; it is named once, not at every key.
std::FILE* openProfile(const char* path)
{
    bool notRegular = false;
    std::FILE* f = openRegularFile(path, "rb", &notRegular);
    if (notRegular) {
        static std::mutex guard;
        static char named[4096];
        std::lock_guard<std::mutex> lock(guard);
        if (std::strncmp(named, path, sizeof named) != 0) {
            std::snprintf(named, sizeof named, "%s", path);
            std::fprintf(stderr, "%s is not a regular file, refused\n", path);
        }
    }
    return f;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(const char* a, std::size_t n, const char* b)
{
    std::size_t m = std::strlen(b);
    if (n != m)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Reads one line into buf; the rest of an overlong line is skipped and cut says so. False at the
// end of the file.
bool readLine(std::FILE* f, char* buf, std::size_t size, bool& cut)
{
    cut = false;
    if (std::fgets(buf, int(size), f) == nullptr)
        return false;
    std::size_t n = std::strlen(buf);
    if (n > 0 && buf[n - 1] != '\n') {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n')
            cut = true;
    }
    return true;
}

void trim(const char*& begin, const char*& end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// Finds the value of key in section; true with [value, valueEnd) pointing into line.
bool findValue(const char* path, const char* section, const char* key, char* line, std::size_t size, const char*& value,
               const char*& valueEnd, bool* valueCut = nullptr)
{
    if (path == nullptr || section == nullptr || key == nullptr)
        return false;
    std::FILE* f = openProfile(path);
    if (f == nullptr)
        return false;
    bool inSection = false;
    bool seenSection = false;
    bool found = false;
    bool cut = false;
    while (!found && readLine(f, line, size, cut)) {
        const char* b = line;
        const char* e = line + std::strlen(line);
        trim(b, e);
        if (b == e || *b == ';')
            continue;
        if (*b == '[') {
            if (seenSection)
                break;  // Only the first section of that name counts.
            const char* close = static_cast<const char*>(std::memchr(b, ']', std::size_t(e - b)));
            if (close == nullptr)
                continue;
            const char* nb = b + 1;
            const char* ne = close;
            trim(nb, ne);
            inSection = sameName(nb, std::size_t(ne - nb), section);
            seenSection = inSection;
            continue;
        }
        if (!inSection)
            continue;
        const char* eq = static_cast<const char*>(std::memchr(b, '=', std::size_t(e - b)));
        if (eq == nullptr)
            continue;
        const char* kb = b;
        const char* ke = eq;
        trim(kb, ke);
        if (!sameName(kb, std::size_t(ke - kb), key))
            continue;
        value = eq + 1;
        valueEnd = e;
        trim(value, valueEnd);
        found = true;
        if (valueCut != nullptr)
            *valueCut = cut;
    }
    std::fclose(f);
    return found;
}

}  // namespace

int32_t profileLeadingInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (isBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint32_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        v = v * 10u + uint32_t(*text - '0');  // Wraps like the 32-bit original.
    return static_cast<int32_t>(negative ? 0u - v : v);
}

int32_t profileReadInt(const char* path, const char* section, const char* key, int32_t defaultValue)
{
    char line[kProfileLineMax];
    const char* v = nullptr;
    const char* ve = nullptr;
    if (!findValue(path, section, key, line, sizeof line, v, ve))
        return defaultValue;
    line[ve - line] = '\0';
    return profileLeadingInt(v);
}

std::size_t profileReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                              char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return 0;
    char line[kProfileLineMax];
    const char* v = nullptr;
    const char* ve = nullptr;
    if (findValue(path, section, key, line, sizeof line, v, ve)) {
        if (ve - v >= 2 && (*v == '"' || *v == '\'') && ve[-1] == *v) {
            ++v;
            --ve;
        }
    } else {
        v = defaultValue != nullptr ? defaultValue : "";
        ve = v + std::strlen(v);
    }
    std::size_t n = std::size_t(ve - v);
    if (n > size - 1)
        n = size - 1;
    std::memmove(out, v, n);
    out[n] = '\0';
    return n;
}

int32_t unitProfileReadInt(const char* fileName, const char* section, const char* key, int32_t defaultValue)
{
    char path[4096];
    if (!unitFilePath(fileName, path, sizeof path))
        return defaultValue;
    return profileReadInt(path, section, key, defaultValue);
}

std::size_t unitProfileReadString(const char* fileName, const char* section, const char* key, const char* defaultValue,
                                  char* out, std::size_t size)
{
    char path[4096];
    if (!unitFilePath(fileName, path, sizeof path))
        path[0] = '\0';
    return profileReadString(path[0] != '\0' ? path : nullptr, section, key, defaultValue, out, size);
}

ProfileValue unitProfileReadWhole(const char* fileName, const char* section, const char* key, char* out,
                                  std::size_t size)
{
    if (out == nullptr || size == 0)
        return ProfileValue::Absent;
    out[0] = '\0';
    char path[4096];
    if (!unitFilePath(fileName, path, sizeof path))
        return ProfileValue::Absent;
    char line[kProfileLineMax];
    const char* v = nullptr;
    const char* ve = nullptr;
    bool cut = false;
    if (!findValue(path, section, key, line, sizeof line, v, ve, &cut))
        return ProfileValue::Absent;
    if (ve - v >= 2 && (*v == '"' || *v == '\'') && ve[-1] == *v) {
        ++v;
        --ve;
    }
    const std::size_t n = std::size_t(ve - v);
    std::snprintf(out, size, "%.*s", int(n), v);
    return cut || n >= size ? ProfileValue::Cut : ProfileValue::Read;
}

bool profileParseNumber(const char* text, double& out)
{
    if (text == nullptr)
        return false;
    const char* b = text;
    const char* e = text + std::strlen(text);
    // A comment after the number, as the examples of the unit's settings write them.
    for (const char* c = b; c < e; ++c)
        if (*c == ';' && c > b && isBlank(c[-1])) {
            e = c;
            break;
        }
    trim(b, e);
    // Decimal only: no hexadecimal, infinity or nan spellings, nothing else after the number.
    if (b == e || std::size_t(e - b) > kProfileNumberMax)
        return false;
    char digits[kProfileNumberMax + 1];
    for (const char* c = b; c < e; ++c)
        if (std::strchr("0123456789+-.eE", *c) == nullptr)
            return false;
    std::memcpy(digits, b, std::size_t(e - b));
    digits[e - b] = '\0';
    char* end = nullptr;
    const double value = std::strtod(digits, &end);
    if (end != digits + (e - b) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

ProfileValue unitProfileReadNumber(const char* fileName, const char* section, const char* key, double& value,
                                   char* text, std::size_t size)
{
    char read[kProfileLineMax];
    const ProfileValue state = unitProfileReadWhole(fileName, section, key, read, sizeof read);
    if (text != nullptr && size > 0)
        std::snprintf(text, size, "%s", read);
    if (state == ProfileValue::Read && !profileParseNumber(read, value))
        return ProfileValue::Bad;
    return state == ProfileValue::Cut ? ProfileValue::Bad : state;
}

}  // namespace platform
