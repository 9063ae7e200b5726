// Profile files ("tarvo.ini", "Encoder.5Es"), read a key at a time by every reader: the integer
// and text reads, the whole and number reads, and the sections' value reader (texts, numbers,
// counts, flags, lists). Beyond not failing:
// - a value is one line's: it holds no line end, NUL or byte-order mark, and an unquoted one no
//   comment;
// - what a section's reader takes is within the bounds asked, and what it does not take is named;
// - a damaged line (one holding a NUL byte or a byte-order mark past the file's first bytes) takes
//   no neighbour: the file reads as one where each such line is blank, or, where it holds a '[', a
//   section line no one asks for.
// Lines are the reader's: a leading byte-order mark is none of the text, and CR LF, a CR alone or
// a LF ends a line.
#include "FuzzSupport.h"

#include "platform/ini/ProfileFile.h"
#include "platform/ini/ProfileSection.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& section, const std::string& key)
{
    std::fprintf(stderr, "ini: %s, [%s] %s\n", what.c_str(), section.c_str(), key.c_str());
    std::abort();
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// The text as the reader splits it: without a leading byte-order mark, every line ended by a LF.
std::string editorsForm(const std::string& raw)
{
    std::string out;
    const std::size_t from = raw.starts_with(kByteOrderMark) ? 3 : 0;
    for (std::size_t i = from; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        out += raw[i] == '\r' ? '\n' : raw[i];
    }
    return out;
}

bool damagedLine(const std::string& line)
{
    return line.find('\0') != std::string::npos || line.find(kByteOrderMark) != std::string::npos;
}

// The section line that stands for a damaged one holding a '[': a name no reader asks for.
// Section names match whatever their letter case, so neither does any case of it.
constexpr const char* kUnasked = "\x01 unasked";

bool namesTheStandIn(std::string line)
{
    for (char& c : line)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return line.find(kUnasked) != std::string::npos;
}

// Up to five names of each kind the file itself holds ("[name]", "name="), and a few fixed ones.
void namesIn(const std::string& text, std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    sections = {"Setup", "setup", "S"};
    keys = {"Resolution", "Name", "k"};
    std::size_t from = 0;
    while (from < text.size() && (sections.size() < 8 || keys.size() < 8)) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        const std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || damagedLine(line))
            continue;
        const auto name = [&](std::size_t from, std::size_t to) {
            const std::size_t nb = line.find_first_not_of(" \t", from);
            const std::size_t ne = line.find_last_not_of(" \t", to - 1);
            return nb < to && ne != std::string::npos && ne >= nb ? line.substr(nb, ne - nb + 1) : std::string();
        };
        const std::size_t close = line.find(']');
        if (line[b] == '[' && close != std::string::npos && close > b + 1 && sections.size() < 8 &&
            !namesTheStandIn(line))
            sections.push_back(name(b + 1, close));
        const std::size_t eq = line.find('=');
        if (line[b] != '[' && eq != std::string::npos && eq > b && keys.size() < 8)
            keys.push_back(name(b, eq));
    }
}

// The file with each damaged line put as the reader is to take it.
std::string undamaged(const std::string& text)
{
    std::string out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        if (!damagedLine(line))
            out += line;
        else if (line.find('[') != std::string::npos)
            out += std::string("[") + kUnasked + "]";
        out += last ? "" : "\n";
        from = end + 1;
    }
    return out;
}

// What one read of every kind gives for a key.
struct Reads {
    int32_t integer = 0;
    std::string text;
    platform::ProfileValue whole = platform::ProfileValue::Absent;
    std::string wholeText;
    platform::ProfileValue number = platform::ProfileValue::Absent;
    double value = 0;
    bool operator==(const Reads& o) const
    {
        return integer == o.integer && text == o.text && whole == o.whole && wholeText == o.wholeText &&
               number == o.number && (number != platform::ProfileValue::Read || value == o.value);
    }
};

Reads readAll(const std::string& path, const char* fileName, const std::string& section, const std::string& key)
{
    Reads r;
    char text[64];
    r.integer = platform::profileReadInt(path.c_str(), section.c_str(), key.c_str(), 7);
    platform::profileReadString(path.c_str(), section.c_str(), key.c_str(), "default", text, sizeof text);
    r.text = text;
    char whole[platform::kProfileLineMax];
    r.whole = platform::unitProfileReadWhole(fileName, section.c_str(), key.c_str(), whole, sizeof whole);
    r.wholeText = whole;
    char shown[32];
    r.number = platform::unitProfileReadNumber(fileName, section.c_str(), key.c_str(), r.value, shown, sizeof shown);
    return r;
}

// A value as the file's text put it: one line's, and without its comment unless quoted.
void checkValue(const std::string& value, const std::string& raw, const std::string& section, const std::string& key)
{
    if (value.find_first_of(std::string("\n\r\0", 3)) != std::string::npos ||
        value.find(kByteOrderMark) != std::string::npos)
        fail("a value holds a line end, a NUL or a byte-order mark", section, key);
    if (raw.find("\"" + value + "\"") != std::string::npos || raw.find("'" + value + "'") != std::string::npos)
        return;
    for (std::size_t c = 0; c < value.size(); ++c)
        if (value[c] == ';' && (c == 0 || value[c - 1] == ' ' || value[c - 1] == '\t'))
            fail("a value keeps its comment", section, key);
}

void checkSection(const std::string& raw, const std::string& section, const std::string& key)
{
    std::vector<std::string> problems;
    const platform::ProfileSection s(section.c_str(), problems, "fuzz.ini");
    std::string text;
    const bool present = s.text(key.c_str(), text);
    double number = -5;
    const bool taken = s.number(key.c_str(), -1000, 1000, true, number, "a count");
    if (taken && (!present || !(number >= -1000 && number <= 1000) || number != std::floor(number)))
        fail("a count out of its bounds taken", section, key);
    if (!taken && number != -5)
        fail("a refused count changed its default", section, key);
    bool flag = true;
    const bool flagTaken = s.flag(key.c_str(), flag);
    if (flagTaken && std::strtod(text.c_str(), nullptr) != double(flag))
        fail("a flag taken from another value", section, key);
    std::vector<double> list = {42};
    const bool listTaken = s.numbers(key.c_str(), 2, 4, -1e9, 1e9, false, list, "two to four numbers");
    if (listTaken && (list.size() < 2 || list.size() > 4))
        fail("a list of another length taken", section, key);
    for (double v : list)
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            fail("a list item out of its bounds taken", section, key);
    if (!listTaken && list != std::vector<double>{42})
        fail("a refused list changed its default", section, key);
    // Each read that found a value it did not take named it, and nothing else did.
    const std::size_t refused =
        std::size_t(present && !taken) + std::size_t(present && !flagTaken) + std::size_t(present && !listTaken);
    if (problems.size() != refused)
        fail("a refusal not named, or a value named that was taken", section, key);
    // A cut value is a part of the value, quotes and all: only a whole one shows the rule.
    if (present && !text.ends_with(" (cut)"))
        checkValue(text, raw, section, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::home() + "/fuzz.ini";
    static const std::string mended = fuzz::home() + "/mended.ini";
    // The reader's own lines (a damaged line, a value too long) say nothing here.
    platform::setProfileLogHook([](const char*) {});
    if (size > platform::kProfileFileMax || !fuzz::writeFile(path, data, size))
        return 0;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string lines = editorsForm(raw);
    const std::string plain = undamaged(lines);
    const bool compared = plain.size() <= platform::kProfileFileMax;
    if (!fuzz::writeFile(mended, reinterpret_cast<const uint8_t*>(plain.data()), plain.size()))
        return 0;
    std::vector<std::string> sections, keys;
    namesIn(lines, sections, keys);
    for (const std::string& section : sections)
        for (const std::string& key : keys) {
            const Reads read = readAll(path, "fuzz.ini", section, key);
            if (compared && !(read == readAll(mended, "mended.ini", section, key)))
                fail("a damaged line changed another line's value", section, key);
            if (read.whole == platform::ProfileValue::Read)
                checkValue(read.wholeText, lines, section, key);
            checkSection(lines, section, key);
        }
    platform::profileLeadingInt(raw.c_str());
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const char ini[] =
        "; unit settings\n[Setup]\nResolution=1000 ; counts\nPort = COM2 \nName=\"demo ; unit\"\n\n[Axis0]\n"
        "Resolution=-5\nMarks=1,2, 3 ; three\nOn=1\n";
    fuzz::writeFile(std::string(folder) + "/tarvo.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
}
