#include "platform/ini/ProfileFile.h"

#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<ProfileLogHook> gLogHook{nullptr};

void logLine(const char* line)
{
    if (line[0] == '\0')
        return;
    if (ProfileLogHook hook = gLogHook.load())
        hook(line);
    else
        std::fprintf(stderr, "%s\n", line);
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

void trim(const char*& begin, const char*& end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// The value rule: [begin, end) is what follows the '='; it becomes the value itself.
void takeValue(const char*& begin, const char*& end)
{
    trim(begin, end);
    if (begin < end && (*begin == '"' || *begin == '\'')) {
        const char* close = static_cast<const char*>(std::memchr(begin + 1, *begin, std::size_t(end - begin - 1)));
        if (close != nullptr) {
            const char* rest = close + 1;
            const char* restEnd = end;
            trim(rest, restEnd);
            if (rest == restEnd || *rest == ';') {
                begin = begin + 1;
                end = close;
                return;
            }
        }
    }
    for (const char* c = begin; c < end; ++c)
        if (*c == ';' && (c == begin || isBlank(c[-1]))) {
            end = c;
            break;
        }
    trim(begin, end);
}

// What identifies one version of a file without reading it.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified = {};
    timespec changed = {};
    mode_t type = 0;
};

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameIdentity(const Identity& a, const Identity& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.type == b.type &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

Identity identityOf(const struct stat& st)
{
    Identity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
    id.type = st.st_mode & S_IFMT;
    return id;
}

// A file whose times lie this far before its read: a later change shows in its times, whose clock
// is coarser than the real one. A younger file is read again at each look and compared.
constexpr time_t kSettledSeconds = 2;

// One file as last read: its bytes, or refused (too large, not a regular file).
struct Kept {
    char path[4096] = {};
    Identity identity;
    bool refused = false;
    bool settled = false;
    char* bytes = nullptr;  // malloc'd: the program's heap never sees it
    std::size_t length = 0;
    uint64_t lastUse = 0;
};

constexpr int kKeptFiles = 8;

struct Cache {
    std::mutex guard;
    Kept files[kKeptFiles];
    uint64_t uses = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

void forget(Kept& k)
{
    std::free(k.bytes);
    k = Kept();
}

// The whole file into a fresh malloc'd buffer; false when it cannot be read or outgrows the bound.
bool readWhole(const char* path, char*& bytes, std::size_t& length, Identity& identity, bool& tooLarge)
{
    tooLarge = false;
    std::FILE* f = openRegularFile(path, "rb");
    if (f == nullptr)
        return false;
    struct stat st;
    const int fd = fileno(f);
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && std::size_t(st.st_size) > kProfileFileMax) {
        tooLarge = true;
        ok = false;
    }
    // One byte more than the bound shows a file grown past it since the stat.
    char* buffer = ok ? static_cast<char*>(std::malloc(std::size_t(st.st_size) + 1)) : nullptr;
    std::size_t used = 0;
    if (buffer != nullptr) {
        const std::size_t room = std::size_t(st.st_size) + 1;
        for (;;) {
            const ssize_t n = read(fd, buffer + used, room - used);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            used += std::size_t(n);
            if (used == room) {
                // Grown while read: taken at the next look, when it has settled.
                ok = false;
                break;
            }
        }
    }
    std::fclose(f);
    if (!ok || buffer == nullptr) {
        std::free(buffer);
        return false;
    }
    bytes = buffer;
    length = used;
    identity = identityOf(st);
    identity.size = off_t(used);
    return true;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool holdsNul(const char* b, const char* e) { return std::memchr(b, '\0', std::size_t(e - b)) != nullptr; }

// A mark past the file's first bytes is what joining two files leaves: no line's text.
bool holdsMark(const char* b, const char* e)
{
    return std::string_view(b, std::size_t(e - b)).find(kByteOrderMark) != std::string_view::npos;
}

bool damaged(const char* b, const char* e) { return holdsNul(b, e) || holdsMark(b, e); }

// A damaged line holding a '[' may be what is left of a section's name: the keys after it, up to
// the next whole section line, are of no section known, so they are refused with it rather than
// taken for the section above.
bool mayOpenSection(const char* b, const char* e) { return std::memchr(b, '[', std::size_t(e - b)) != nullptr; }

// The lines a fresh read refuses, a log line for each kind of damage.
void noteDamage(const char* path, const char* bytes, std::size_t length, std::string& said)
{
    struct Kind {
        bool (*holds)(const char*, const char*);
        const char* what;
        std::size_t count = 0;
        std::size_t first = 0;
        bool section = false;
    } kinds[] = {{holdsNul, "a NUL byte"}, {holdsMark, "a byte-order mark"}};
    std::size_t line = 1;
    for (const char* p = bytes; p < bytes + length; ++line) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(bytes + length - p)));
        const char* e = nl != nullptr ? nl : bytes + length;
        for (Kind& kind : kinds)
            if (kind.holds(p, e)) {
                if (kind.count++ == 0)
                    kind.first = line;
                kind.section = kind.section || mayOpenSection(p, e);
            }
        p = nl != nullptr ? nl + 1 : e;
    }
    for (const Kind& kind : kinds) {
        char message[4096 + 256];
        const char* keys = kind.section ? ", and the keys after a damaged '[' up to the next section with it" : "";
        if (kind.count == 1)
            std::snprintf(message, sizeof message, "%s: line %zu holds %s, refused%s", path, kind.first, kind.what,
                          keys);
        else if (kind.count > 1)
            std::snprintf(message, sizeof message, "%s: %zu lines holding %s refused, the first line %zu%s", path,
                          kind.count, kind.what, kind.first, keys);
        else
            continue;
        (said += message) += '\n';
    }
}

// One line of a file as the readers take it: a section's name, a key with its value (the text
// after the '='), the end of every section known (a damaged line holding a '['), or nothing.
struct Line {
    enum Kind { kNothing, kSection, kNoSection, kKey } kind = kNothing;
    const char* name = nullptr;
    std::size_t nameLength = 0;
    const char* value = nullptr;
    const char* valueEnd = nullptr;
};

// The line at p, and p moved past it.
Line nextLine(const char*& p, const char* end)
{
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* b = p;
    const char* e = nl != nullptr ? nl : end;
    p = nl != nullptr ? nl + 1 : end;
    Line line;
    if (damaged(b, e)) {
        // Refused whole, and logged when the file was read.
        if (mayOpenSection(b, e))
            line.kind = Line::kNoSection;
        return line;
    }
    trim(b, e);
    if (b == e || *b == ';')
        return line;
    const char* mark = static_cast<const char*>(std::memchr(b, *b == '[' ? ']' : '=', std::size_t(e - b)));
    if (mark == nullptr)
        return line;
    const char* nb = *b == '[' ? b + 1 : b;
    const char* ne = mark;
    trim(nb, ne);
    line.kind = *b == '[' ? Line::kSection : Line::kKey;
    line.name = nb;
    line.nameLength = std::size_t(ne - nb);
    line.value = mark + 1;
    line.valueEnd = e;
    return line;
}

// What editors write: a UTF-8 byte-order mark before the first line is none of it, and a CR
// alone or before a LF ends a line as a LF does.
void takeEditorsForm(char* bytes, std::size_t& length)
{
    std::size_t from = 0;
    if (length >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0)
        from = 3;
    std::size_t to = 0;
    for (; from < length; ++from) {
        if (bytes[from] == '\r' && from + 1 < length && bytes[from + 1] == '\n')
            continue;
        bytes[to++] = bytes[from] == '\r' ? '\n' : bytes[from];
    }
    length = to;
}

// One key line of a section, for finding the keys given more than once.
struct KeyLine {
    const char* section;
    std::size_t sectionLength;
    const char* key;
    std::size_t keyLength;
    std::size_t line;
};

int compareNames(const char* a, std::size_t n, const char* b, std::size_t m)
{
    for (std::size_t i = 0; i < n && i < m; ++i)
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]) ? -1 : 1;
    return n == m ? 0 : (n < m ? -1 : 1);
}

int compareKeyLines(const void* x, const void* y)
{
    const KeyLine& a = *static_cast<const KeyLine*>(x);
    const KeyLine& b = *static_cast<const KeyLine*>(y);
    if (int c = compareNames(a.section, a.sectionLength, b.section, b.sectionLength))
        return c;
    if (int c = compareNames(a.key, a.keyLength, b.key, b.keyLength))
        return c;
    return a.line < b.line ? -1 : (a.line > b.line ? 1 : 0);
}

// The keys given more than once in a section (a section named twice being one), a line each for
// the first kRepeatsNamed the file repeats; the first kKeyLinesLooked key lines are looked at.
constexpr std::size_t kRepeatsNamed = 16;
constexpr std::size_t kKeyLinesLooked = std::size_t(1) << 16;

void noteRepeats(const char* path, const char* bytes, std::size_t length, std::string& said)
{
    std::size_t lines = 1;
    for (const char* p = bytes; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(bytes + length - p))));
         ++p)
        ++lines;
    // Outside the program's heap, as the bytes are.
    lines = std::min(lines, kKeyLinesLooked);
    auto* keys = static_cast<KeyLine*>(std::malloc(lines * sizeof(KeyLine)));
    if (keys == nullptr)
        return;
    std::size_t count = 0;
    const char* section = nullptr;
    std::size_t sectionLength = 0;
    std::size_t number = 0;
    for (const char* p = bytes; p < bytes + length;) {
        const Line line = nextLine(p, bytes + length);
        ++number;
        if (line.kind == Line::kSection || line.kind == Line::kNoSection) {
            section = line.name;
            sectionLength = line.nameLength;
        } else if (line.kind == Line::kKey && section != nullptr && count < lines) {
            keys[count++] = {section, sectionLength, line.name, line.nameLength, number};
        }
    }
    std::qsort(keys, count, sizeof(KeyLine), compareKeyLines);
    // Each repeated key as [first, end) of its lines, named in the order the file repeats them.
    struct Repeat {
        std::size_t first;
        std::size_t end;
    };
    auto* repeats = static_cast<Repeat*>(std::malloc(std::max<std::size_t>(count, 1) * sizeof(Repeat)));
    if (repeats == nullptr) {
        std::free(keys);
        return;
    }
    std::size_t found = 0;
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count &&
               compareNames(keys[i].section, keys[i].sectionLength, keys[j].section, keys[j].sectionLength) == 0 &&
               compareNames(keys[i].key, keys[i].keyLength, keys[j].key, keys[j].keyLength) == 0)
            ++j;
        if (j - i > 1)
            repeats[found++] = {i, j};
        i = j;
    }
    // Each key's lines are in file order, so its second line is where the file first repeats it.
    std::sort(repeats, repeats + found,
              [&](const Repeat& a, const Repeat& b) { return keys[a.first + 1].line < keys[b.first + 1].line; });
    for (std::size_t r = 0; r < found && r < kRepeatsNamed; ++r) {
        const std::size_t i = repeats[r].first;
        const std::size_t j = repeats[r].end;
        const KeyLine& last = keys[j - 1];
        char message[4096 + 512];
        const int sectionShown = int(std::min<std::size_t>(last.sectionLength, 128));
        const int keyShown = int(std::min<std::size_t>(last.keyLength, 128));
        if (j - i == 2)
            std::snprintf(message, sizeof message,
                          "%s: [%.*s] %.*s given again on line %zu (first on line %zu): the later taken", path,
                          sectionShown, last.section, keyShown, last.key, last.line, keys[i].line);
        else
            std::snprintf(message, sizeof message,
                          "%s: [%.*s] %.*s given again, %zu times on lines %zu to %zu: the last taken", path,
                          sectionShown, last.section, keyShown, last.key, j - i, keys[i].line, last.line);
        said += message;
        said += '\n';
    }
    if (found > kRepeatsNamed) {
        char message[4096 + 128];
        std::snprintf(message, sizeof message, "%s: %zu more keys given again: the last line of each taken", path,
                      found - kRepeatsNamed);
        said += message;
        said += '\n';
    }
    std::free(repeats);
    std::free(keys);
}

bool timeSettled(const timespec& t, const timespec& now) { return now.tv_sec - t.tv_sec > kSettledSeconds; }

// The file's entry, read or refused anew where it changed; null when there is no file to read.
// said gets the lines the caller logs once the guard is released.
Kept* lookFile(Cache& c, const char* path, std::string& said)
{
    char message[4096 + 128] = {};
    const std::size_t size = sizeof message;
    Kept* found = nullptr;
    Kept* oldest = &c.files[0];
    for (Kept& k : c.files) {
        if (k.path[0] != '\0' && std::strcmp(k.path, path) == 0)
            found = &k;
        if (k.lastUse < oldest->lastUse)
            oldest = &k;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        if (found != nullptr)
            forget(*found);
        return nullptr;
    }
    const Identity now = identityOf(st);
    if (found != nullptr && sameIdentity(found->identity, now) && (found->settled || found->refused)) {
        found->lastUse = ++c.uses;
        return found->refused ? nullptr : found;
    }
    const bool sameFile = found != nullptr;
    Kept& k = sameFile ? *found : *oldest;
    const bool notRegular = !S_ISREG(st.st_mode);
    bool tooLarge = !notRegular && std::size_t(st.st_size) > kProfileFileMax;
    char* bytes = nullptr;
    std::size_t length = 0;
    Identity read = now;
    if (!notRegular && !tooLarge && !readWhole(path, bytes, length, read, tooLarge)) {
        // Gone or unreadable between the looks: missing, named by nothing.
        if (!tooLarge) {
            if (sameFile)
                forget(k);
            return nullptr;
        }
    }
    if (notRegular || tooLarge) {
        const bool named = sameFile && k.refused && sameIdentity(k.identity, now);
        if (!named && notRegular)
            std::snprintf(message, size, "%s is not a regular file, refused", path);
        else if (!named)
            std::snprintf(message, size, "%s is larger than %zu KiB, refused", path, kProfileFileMax / 1024);
        said += message;
        forget(k);
        std::snprintf(k.path, sizeof k.path, "%s", path);
        k.identity = now;
        k.refused = true;
        k.lastUse = ++c.uses;
        return nullptr;
    }
    timespec clock = {};
    clock_gettime(CLOCK_REALTIME, &clock);
    const bool settled = timeSettled(read.modified, clock) && timeSettled(read.changed, clock);
    takeEditorsForm(bytes, length);
    if (sameFile && !k.refused && k.length == length && std::memcmp(k.bytes, bytes, length) == 0) {
        std::free(bytes);  // The same bytes: said already what they hold.
    } else {
        noteDamage(path, bytes, length, said);
        noteRepeats(path, bytes, length, said);
        forget(k);
        std::snprintf(k.path, sizeof k.path, "%s", path);
        k.bytes = bytes;
        k.length = length;
    }
    k.identity = read;
    k.settled = settled;
    k.lastUse = ++c.uses;
    return &k;
}

// Finds the value of key in section of the file's bytes; true with [value, valueEnd) in them. A
// section named twice is one section, and the last line of a key given twice wins.
bool findIn(const Kept& k, const char* section, const char* key, const char*& value, const char*& valueEnd)
{
    bool inSection = false;
    bool found = false;
    for (const char* p = k.bytes; p < k.bytes + k.length;) {
        const Line line = nextLine(p, k.bytes + k.length);
        if (line.kind == Line::kSection || line.kind == Line::kNoSection) {
            inSection = line.kind == Line::kSection && sameName(line.name, line.nameLength, section);
        } else if (line.kind == Line::kKey && inSection && sameName(line.name, line.nameLength, key)) {
            value = line.value;
            valueEnd = line.valueEnd;
            takeValue(value, valueEnd);
            found = true;
        }
    }
    return found;
}

// The value of key in section copied into out (cut to size - 1, with a zero); its whole length,
// or -1 when the file, the section or the key is not there.
long readValue(const char* path, const char* section, const char* key, char* out, std::size_t size)
{
    if (out != nullptr && size > 0)
        out[0] = '\0';
    if (path == nullptr || path[0] == '\0' || section == nullptr || key == nullptr)
        return -1;
    std::string said;
    long length = -1;
    {
        Cache& c = cache();
        std::lock_guard<std::mutex> lock(c.guard);
        const char* v = nullptr;
        const char* ve = nullptr;
        const Kept* k = lookFile(c, path, said);
        if (k != nullptr && findIn(*k, section, key, v, ve)) {
            length = long(ve - v);
            if (out != nullptr && size > 0) {
                const std::size_t n = std::min(std::size_t(length), size - 1);
                std::memcpy(out, v, n);
                out[n] = '\0';
            }
        }
    }
    for (std::size_t at = 0; at < said.size();) {
        const std::size_t nl = std::min(said.find('\n', at), said.size());
        logLine(said.substr(at, nl - at).c_str());
        at = nl + 1;
    }
    return length;
}

}  // namespace

void setProfileLogHook(ProfileLogHook hook) { gLogHook.store(hook); }

void logProfileLine(const char* line)
{
    if (line != nullptr)
        logLine(line);
}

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
    char value[kProfileLineMax];
    if (readValue(path, section, key, value, sizeof value) < 0)
        return defaultValue;
    return profileLeadingInt(value);
}

std::size_t profileReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                              char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return 0;
    const long length = readValue(path, section, key, out, size);
    if (length >= 0 && std::size_t(length) < size)
        return std::size_t(length);
    if (length >= 0) {
        char message[4096 + 256];
        std::snprintf(message, sizeof message, "%s: [%s] %s holds %ld characters, more than %zu: refused", path,
                      section, key, length, size - 1);
        logLine(message);
    }
    const char* d = defaultValue != nullptr ? defaultValue : "";
    const std::size_t n = std::min(std::strlen(d), size - 1);
    std::memmove(out, d, n);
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
    return profileReadString(path, section, key, defaultValue, out, size);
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
    const long length = readValue(path, section, key, out, size);
    if (length < 0)
        return ProfileValue::Absent;
    return std::size_t(length) >= size ? ProfileValue::Cut : ProfileValue::Read;
}

bool profileParseNumber(const char* text, double& out)
{
    if (text == nullptr)
        return false;
    const char* b = text;
    const char* e = text + std::strlen(text);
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
