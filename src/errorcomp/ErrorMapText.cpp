// "kvlemap.txt": the error map as text, in micrometres and micrometres per metre, lines ended by
// CR LF, the byte 0xB5 (the Latin-1 micro sign) for the unit's micro.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "errorcomp/BusNames.h"
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/ErrorMap3d.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "storage/File.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr const char* kFileName = "kvlemap.txt";
constexpr uint32_t kMapTextLineBytes = 256;
const char kMapTextLetters[3] = {'X', 'Y', 'Z'};
const char* const kErrorNames[3][6] = {{"mDxx", "mDyx", "mDzx", "mRxx", "mRyx", "mRzx"},
                                       {"mDxy", "mDyy", "mDzy", "mRxy", "mRyy", "mRzy"},
                                       {"mDxz", "mDyz", "mDzz", "mRxz", "mRyz", "mRzz"}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The line reader gives an empty line at the end of the file; no line of the map is empty, so a
// missing line is the file's end.
bool nextLine(File& file, char* line, bool& cut)
{
    const bool read = file.readLine(line, kMapTextLineBytes) && line[0] != '\0';
    cut = cut || !read;
    return read;
}

// The next number of the line, finite; false (line unchanged) for a line that holds no more, or
// one that overflows: a row short of its numbers reads as none of them, never as zeros.
bool takeChecked(char* line, double scale, double& out)
{
    char copy[kMapTextLineBytes];
    std::strncpy(copy, line, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    const char* p = copy;
    while (*p != '\0' && !isDigit(*p))
        ++p;
    if (*p == '\0')
        return false;
    double probe = 0.0;
    const char* from = p;
    if (from > copy && from[-1] == '.')
        --from;
    if (from > copy && from[-1] == '-')
        --from;
    auto result = std::from_chars(from, copy + std::strlen(copy), probe);
    if (result.ec != std::errc())
        return false;
    out = ErrorMap3d::takeNumber(line) * scale;
    return true;
}

// A number as "%+g" writes it, but with the digits it needs to read back as the same double: six
// digits would turn a step of 1000 / 30 into 33.3333, which no longer divides the range.
void formatExact(char* out, std::size_t size, double value)
{
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    std::snprintf(out, size, "%s%s", std::signbit(value) ? "" : "+", digits);
}

bool writeLine(File& file, const char* text)
{
    const uint32_t n = uint32_t(std::strlen(text));
    return file.write(text, 1, n) == n && file.write("\r\n", 1, 2) == 2;
}

}  // namespace

double ErrorMap3d::takeNumber(char* line)
{
    char* p = line;
    while (*p != '\0' && !isDigit(*p))
        ++p;
    if (*p == '\0')
        return 0.0;
    // A fraction written without its leading zero keeps its point, and a sign before either.
    char* start = p;
    if (start > line && start[-1] == '.')
        --start;
    if (start > line && start[-1] == '-')
        --start;
    double value = 0.0;
    const char* end = line + std::strlen(line);
    auto result = std::from_chars(start, end, value);
    const char* rest = result.ptr;
    if (result.ec == std::errc::invalid_argument) {
        value = 0.0;
        rest = p + 1;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    std::memmove(line, rest, std::strlen(rest) + 1);
    return value;
}

char ErrorMap3d::firstNonBlank(const char* line)
{
    while (*line == ' ' || *line == '\t' || *line == '\r' || *line == '\n' || *line == '\v' || *line == '\f')
        ++line;
    return *line;
}

bool ErrorMap3d::importText()
{
    bool cut = false;
    return importText(cut);
}

bool ErrorMap3d::importText(bool& cut)
{
    cut = false;
    File file;
    if (!file.open(kFileName, "r", File::kUsb))
        return false;
    ErrorMap3d read = *this;
    char line[kMapTextLineBytes];
    // A last line without its end may be a row cut inside its numbers.
    cut = !file.lastLineEnded();
    bool ok = !cut && nextLine(file, line, cut);
    if (ok && line[0] != '*')
        ok = nextLine(file, line, cut);
    double squareness[3] = {};
    for (int32_t i = 0; ok && i < 3; ++i)
        ok = nextLine(file, line, cut) && takeChecked(line, 1e-6, squareness[i]);
    if (ok) {
        for (int32_t i = 0; i < 3; ++i)
            read.mSquareness[i] = squareness[i];
        gOtLog << "m_xy_squareness = " << squareness[0] << ", m_yz_squareness = " << squareness[1]
               << ", m_zx_squareness = " << squareness[2] << '\n';
        ok = nextLine(file, line, cut);  // the column header
    }
    for (int32_t block = 0; ok && block < 3; ++block) {
        char letterLine[kMapTextLineBytes];
        double range[3] = {};
        ok = nextLine(file, letterLine, cut);
        for (int32_t i = 0; ok && i < 3; ++i)
            ok = nextLine(file, line, cut) && takeChecked(line, 1.0, range[i]);
        if (!ok)
            break;
        const char letter = firstNonBlank(letterLine);
        const int32_t axis = letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'Z' ? 2 : -1;
        if (axis < 0)
            continue;
        const int32_t steps = tableSteps(letter, range[0], range[1], range[2]);
        if (steps < 0) {
            ok = false;
            break;
        }
        Table& t = read.mTables[axis];
        t.start = range[0];
        t.end = range[1];
        t.increment = range[2];
        gOtLog << letter << " Error Data:" << '\n';
        gOtLog << "Step Size = " << t.increment << ", Origin = " << t.start << ", Number of Steps = " << steps + 1
               << '\n';
        for (int32_t k = 0; ok && k <= steps; ++k) {
            double position = 0.0;
            double values[6] = {};
            ok = nextLine(file, line, cut) && takeChecked(line, 1.0, position);
            for (int32_t c = 0; ok && c < 6; ++c)
                ok = takeChecked(line, c < 3 ? 0.001 : 1e-6, values[c]);
            if (!ok)
                break;
            for (int32_t c = 0; c < 6; ++c)
                t.data[k][c] = values[c];
            gOtLog << "Pos = " << k;
            for (int32_t c = 0; c < 6; ++c)
                gOtLog << ", " << kErrorNames[axis][c] << " = " << values[c];
            gOtLog << '\n';
        }
    }
    file.close();
    if (!ok) {
        gOtLog << "Refused " << kFileName
               << (cut ? ": it ends early" : ": it holds a row short of its numbers or a number out of range") << '\n';
        return false;
    }
    *this = read;
    return true;
}

bool ErrorMap3d::exportText() const
{
    // Every table must print as whole rows before the file on the drive is replaced.
    int32_t steps[3];
    for (int32_t a = 0; a < 3; ++a) {
        steps[a] = tableSteps(kMapTextLetters[a], mTables[a].start, mTables[a].end, mTables[a].increment);
        if (steps[a] < 0)
            return false;
    }
    if (fileExists(kFileName, true) &&
        correctionMessage("OverwritePrmecQuery", MessageBoxWindow::kYesNo, 1) != MessageBoxWindow::kAnswerYes)
        return false;
    File file;
    if (!file.open(kFileName, "wb", File::kUsb))
        return false;
    char line[kMapTextLineBytes];
    bool ok = writeLine(file, "*** Squareness ***");
    const char* const pairs[3] = {"XY", "YZ", "ZX"};
    for (int32_t i = 0; ok && i < 3; ++i) {
        std::snprintf(line, sizeof line, "%s = %+g \xB5m/M", pairs[i], mSquareness[i] * 1e6);
        ok = writeLine(file, line);
    }
    ok =
        ok && writeLine(file, "Pos (mm) TX (\xB5m)   TY (\xB5m)   TZ (\xB5m)   RX (\xB5m/M) RY (\xB5m/M) RZ (\xB5m/M)");
    for (int32_t a = 0; ok && a < 3; ++a) {
        const Table& t = mTables[a];
        const char letter[2] = {kMapTextLetters[a], '\0'};
        ok = writeLine(file, letter);
        const double range[3] = {t.start, t.end, t.increment};
        for (int32_t i = 0; ok && i < 3; ++i) {
            formatExact(line, sizeof line, range[i]);
            ok = writeLine(file, line);
        }
        for (int32_t k = 0; ok && k <= steps[a]; ++k) {
            const double* r = t.data[k];
            std::snprintf(line, sizeof line, "%c%+g\t%+g\t%+g\t%+g\t%+g\t%+g\t%+g", kMapTextLetters[a],
                          t.start + k * t.increment, r[0] * 1000.0, r[1] * 1000.0, r[2] * 1000.0, r[3] * 1e6,
                          r[4] * 1e6, r[5] * 1e6);
            ok = writeLine(file, line);
        }
    }
    file.close();
    return ok;
}

namespace {

int32_t importErrorMap(ParamList&, ParamList&, ParamList&)
{
    if (correctionMessage("LoadPrmecQuery", MessageBoxWindow::kYesNo, 1) != MessageBoxWindow::kAnswerYes)
        return 0;
    correctionEvents().fileStarted("LoadingPrmec");
    bool cut = false;
    const bool ok = gErrorMap3d.importText(cut);
    correctionEvents().fileEnded();
    correctionMessage(ok ? "LoadPrmecSuccess" : cut ? "PrmecFileCut" : "LoadPrmecFailure", MessageBoxWindow::kOk);
    return 0;
}

int32_t exportErrorMap(ParamList&, ParamList&, ParamList&)
{
    correctionEvents().fileStarted("SavingPrmec");
    const bool ok = gErrorMap3d.exportText();
    correctionEvents().fileEnded();
    correctionMessage(ok ? "SavePrmecSuccess" : "SavePrmecFailure", MessageBoxWindow::kOk);
    return 0;
}

}  // namespace

void registerErrorMapCommands()
{
    CMD_Register(cmd::kImport3DErrorComp, importErrorMap);
    CMD_Register(cmd::kExport3DErrorComp, exportErrorMap);
}
