// The "NLEC Data File": its reader and line generator, one line at a time, and the loading and
// saving of the table files on the USB drive.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "devices/Clock.h"
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/Nlec.h"
#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "services/UnitState.h"
#include "storage/File.h"

namespace {

constexpr uint32_t kNlecLineBytes = 1024;
const char kAxisLetters[3] = {'X', 'Y', 'Z'};

// The axis keys of the comments, in the order the writer puts them.
enum AxisKey { kResolution, kIsMm, kReversed, kRefOffset, kRefMarkType, kTtl, kInterpolation, kAxisKeys };
// Reader and writer both work by the order of the enum: the writer derives the axis and key of a
// comment from its sub-state. The resolution has to come before the unit, because the reader
// scales the resolution already read when it meets Resolution Is MM = 0.
const char* const kAxisKeyNames[kAxisKeys] = {"Encoder Resolution = ", "Resolution Is MM = ",    "Reversed = ",
                                              "Reference Offset = ",   "Reference Mark Type = ", "TTL = ",
                                              "Interpolation = "};

bool startsWith(const char* text, const char* key) { return std::strncmp(text, key, std::strlen(key)) == 0; }

// Two leading non-blank characters, compared without case.
bool firstTwoAre(const char* line, char a, char b)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    // The second character is looked at when the first has matched, so an empty line does not read
    // past its end. INCH, inch or In all pass as IN.
    return upper(line[0]) == a && line[0] != '\0' && upper(line[1]) == b;
}

// Up to three finite numbers; the count read.
int32_t readNumbers(const char* line, double* out, int32_t wanted)
{
    // sscanf returns -1 for a line without content, which counts as no numbers.
    double v[3] = {};
    int n = std::sscanf(line, "%lf %lf %lf", &v[0], &v[1], &v[2]);
    if (n < 0)
        n = 0;
    if (n > wanted)
        n = wanted;
    for (int i = 0; i < n; ++i) {
        // %lf also accepts texts such as nan and inf; the count stops before the first of them, so
        // the caller sees too few numbers. Entries of out that were not read keep their value.
        if (!std::isfinite(v[i]))
            return i;
        out[i] = v[i];
    }
    return n;
}

// With the transfer flag set, types 2 and 3 change places, 1 stays 1 and others become 0, unless
// the start-up type is 1, which leads to 4 and then to the cap of 3. Without the flag a type is
// just capped: 5 becomes 3.
int32_t mappedRefMarkType(int32_t type, int32_t fromVarda, int32_t startupType)
{
    if (fromVarda != 0) {
        if (startupType == 1)
            type = 4;
        else
            type = type == 1 ? 1 : type == 2 ? 3 : type == 3 ? 2 : 0;
    }
    return type > 3 ? 3 : type;
}

}  // namespace

// Ends a read: the counters go back to the first station and the reader to kIdle, so that further
// data lines are refused until reset is called. Lines already taken in stay in the table, and the
// return value lets readFile pass the refusal on directly.
int32_t T_nlec::refuse(String& status, const char* text)
{
    status = text;
    gOtLog << text << '\n';
    mRowCounter = mColumnCounter = 0;
    mReadState = kIdle;
    return 0;
}

// Takes a setting from a comment line into the per-file state; unknown comments and unreadable
// values are skipped without refusing the file. From Varda and Startup Type have to come before
// the axis comments, because they are used while those are being read.
void T_nlec::readComment(const char* line)
{
    if (std::strlen(line) < 3)
        return;
    const char* key = line + 3;
    if (startsWith(key, "Serial Number = ")) {
        setSerialNumber(key + std::strlen("Serial Number = "));
        return;
    }
    if (startsWith(key, "Comment = ")) {
        setComment(key + std::strlen("Comment = "));
        return;
    }
    int value = 0;
    if (startsWith(key, "From Varda = ")) {
        if (std::sscanf(key + std::strlen("From Varda = "), "%d", &value) == 1)
            mFromVarda = value;
        return;
    }
    if (startsWith(key, "Startup Type = ")) {
        if (std::sscanf(key + std::strlen("Startup Type = "), "%d", &value) == 1)
            mStartupType = value;
        return;
    }
    for (int32_t a = 0; a < 3; ++a) {
        if (key[0] != kAxisLetters[a] || key[1] != ' ')
            continue;
        const char* axisKey = key + 2;
        AxisSetup& setup = mAxisSetup[a];
        for (int32_t k = 0; k < kAxisKeys; ++k) {
            if (!startsWith(axisKey, kAxisKeyNames[k]))
                continue;
            const char* text = axisKey + std::strlen(kAxisKeyNames[k]);
            if (k == kResolution) {
                double resolution = 0.0;
                if (std::sscanf(text, "%lf", &resolution) == 1 && std::isfinite(resolution)) {
                    setup.resolution = resolution;
                    setup.hasResolution = true;
                }
                return;
            }
            long number = 0;
            if (std::sscanf(text, "%ld", &number) != 1 || number < INT32_MIN || number > INT32_MAX)
                return;
            const int32_t v = int32_t(number);
            switch (k) {
            case kIsMm:
                setup.hasMm = true;
                setup.mm = v;
                // An inch resolution is converted to millimetres in place: 0.001 becomes 0.0254.
                if (v == 0)
                    setup.resolution *= 25.4;
                break;
            case kReversed:
                setup.hasReversed = true;
                setup.reversed = v;
                break;
            case kRefOffset:
                setup.hasOffset = true;
                // INT32_MIN has no positive counterpart, so it is left as it is instead of
                // overflowing.
                setup.offset = mFromVarda != 0 && v != INT32_MIN ? -v : v;
                break;
            case kRefMarkType:
                setup.hasRefMark = true;
                setup.refMarkType = mappedRefMarkType(v, mFromVarda, mStartupType);
                break;
            case kTtl:
                setup.hasTtl = true;
                setup.encoderType = v == 1 ? 0 : 1;
                break;
            case kInterpolation:
                setup.hasInterpolation = true;
                setup.interpolation = v;
                break;
            default:
                break;
            }
            return;
        }
        return;
    }
}

// Passes on what the comments contained and leaves the other settings alone; the has flags tell a
// value of 0 from a missing comment. The unit needs no step of its own, as readComment has already
// worked it into the resolution.
void T_nlec::applyFileSetup() const
{
    for (int32_t a = 0; a < 3; ++a) {
        const AxisSetup& s = mAxisSetup[a];
        if (s.hasOffset && gDatum.isValid())
            gDatum->setZeroOffsetCounts(a, s.offset);
        if (!gSetupSettings.isValid())
            continue;
        SetupSettings& settings = *gSetupSettings;
        if (s.hasResolution)
            settings.setEncoderResolution(a, s.resolution);
        if (s.hasReversed)
            settings.setAxisReversed(a, s.reversed != 0);
        if (s.hasOffset)
            settings.setMZCounts(a, s.offset);
        if (s.hasRefMark)
            settings.setRefMarkType(a, s.refMarkType);
        if (s.hasTtl)
            settings.setEncoderType(a, uint16_t(s.encoderType));
        if (s.hasInterpolation)
            settings.setInterpolation(a, uint16_t(s.interpolation));
    }
}

// Takes one line according to mReadState and moves on to the next state. Comments leave the state
// as it is and may stand between the other lines. The text of the header lines is not examined, so
// their wording may differ, but their number and order count.
int32_t T_nlec::readFile(const char* line, String& status)
{
    char text[64];
    std::snprintf(text, sizeof text, "State: %d ", int(mReadState));
    status = text;
    status += line != nullptr ? line : "";
    // An empty line is refused, so callers have to drop blank lines first, as readTableFile does.
    if (line == nullptr || line[0] == '\0')
        return refuse(status, "NLEC Null string returned while reading input file");
    if (line[0] == '/' && line[1] == '/') {
        readComment(line);
        return 1;
    }
    double v[3] = {};
    char message[96];
    switch (mReadState) {
    case kHeader:
        debugLog("NLEC FileReadState = ReadHeader");
        mStartupType = -1;
        mReadState = kVersion;
        break;
    case kVersion:
        debugLog("NLEC FileReadState = ReadVersion");
        mReadState = kUnits;
        break;
    case kUnits:
        debugLog("NLEC FileReadState = ReadUnits");
        // Has to be known before the lengths that follow, as toMm converts by it. A word that does
        // not start with IN means millimetres.
        mUnits = firstTwoAre(line, 'I', 'N') ? 1 : 0;
        mReadState = kEnableFlag;
        break;
    case kEnableFlag:
        debugLog("NLEC FileReadState = ReadEnableFlag");
        mEnabled = firstTwoAre(line, 'O', 'N');
        mReadState = kGridHeader;
        break;
    case kGridHeader:
        debugLog("NLEC FileReadState = ReadGridHeader");
        mReadState = kRowsCols;
        break;
    case kRowsCols: {
        debugLog("NLEC FileReadState = ReadRowsCols");
        unsigned columns = 0, rows = 0;
        // The file gives columns before rows. A negative number wraps to a huge unsigned one and
        // fails the limit below.
        if (std::sscanf(line, "%u %u", &columns, &rows) < 2)
            return refuse(status, "NLEC ERROR - invalid or missing row / column count");
        if (columns > kMaxStations) {
            std::snprintf(message, sizeof message, "NLEC ERROR - too many columns = %u", columns);
            return refuse(status, message);
        }
        if (rows > kMaxStations) {
            std::snprintf(message, sizeof message, "NLEC ERROR - too many rows = %u", rows);
            return refuse(status, message);
        }
        mColumns = columns;
        mRows = rows;
        mReadState = kBlockHeader;
        break;
    }
    case kBlockHeader:
        debugLog("NLEC FileReadState = ReadBlockHeader");
        mReadState = kBlockSize;
        break;
    case kBlockSize:
        debugLog("NLEC FileReadState = ReadBlockSize");
        if (readNumbers(line, v, 2) < 2)
            return refuse(status, "NLEC ERROR - invalid or missing row/column size");
        // The limits apply in millimetres: 9 inches are 228.6 and pass, 10 inches are 254 and are
        // refused.
        v[0] = toMm(v[0]);
        v[1] = toMm(v[1]);
        if (v[0] < 0.5 || v[0] > 250.0) {
            std::snprintf(message, sizeof message, "NLEC ERROR - invalid row width = %10.6f", v[0]);
            return refuse(status, message);
        }
        if (v[1] < 0.5 || v[1] > 250.0) {
            std::snprintf(message, sizeof message, "NLEC ERROR - invalid column height = %10.6f", v[1]);
            return refuse(status, message);
        }
        // Set before the first station line, because setStation takes its limit from these.
        mBlockX = v[0];
        mBlockY = v[1];
        mReadState = kOffsetHeader;
        break;
    case kOffsetHeader:
        debugLog("NLEC FileReadState = ReadOffsetHeader");
        mReadState = kOffset;
        break;
    case kOffset:
        debugLog("NLEC FileReadState = eReadXYZOffset");
        // Two numbers are enough; a missing Z stays 0 from the initialisation of v.
        if (readNumbers(line, v, 3) < 2)
            return refuse(status, "NLEC ERROR - invalid or missing X/Y offset");
        mOrigin = PosVec(toMm(v[0]), toMm(v[1]), toMm(v[2]));
        mReadState = kStationHeader;
        break;
    case kStationHeader:
        debugLog("NLEC FileReadState = ReadStationHeader");
        mReadState = kStationData;
        break;
    case kStationData:
        debugLog("NLEC FileReadState = ReadStationData");
        if (readNumbers(line, v, 2) < 2)
            return refuse(status, "NLEC ERROR - invalid or missing X/Y correction data");
        setStation(int32_t(mRowCounter), int32_t(mColumnCounter), toMm(v[0]), toMm(v[1]));
        // Columns run fastest: with 2 columns the stations arrive as (0, 0), (0, 1), (1, 0) in row
        // and column.
        if (++mColumnCounter >= mColumns) {
            mColumnCounter = 0;
            ++mRowCounter;
        }
        if (mRowCounter >= mRows) {
            mRowCounter = mColumnCounter = 0;
            mReadState = kComplete;
            std::snprintf(message, sizeof message, "NLEC File Loading Completed  Row: %d Col: %d", int(mRowCounter),
                          int(mColumnCounter));
            status = message;
            // The settings change once the last station is in, so a file refused halfway leaves
            // them alone.
            if (!mDeferSetup)
                applyFileSetup();
            return 2;
        }
        // A station consists of a title line and a data line, so the reader switches between two
        // states until the last one.
        mReadState = kStationHeader;
        break;
    default:
        // Reached in kIdle and also after the last station: a further data line makes
        // readTableFile refuse a file that was already complete.
        return refuse(status, "NLEC ERROR - Illegal FileReadState");
    }
    return 1;
}

// The total is one header, one version, 25 comments and eight lines for units, flag, grid, block
// and offset, then two lines per station: 3 rows of 4 give 35 + 24 = 59. The counters are shared
// with the reader, so sending and reading cannot overlap on one table.
int32_t T_nlec::beginFileSend()
{
    if (mRows == 0 || mColumns == 0)
        return 0;
    mSendState = kHeader;
    mSendSubState = 0;
    mRowCounter = mColumnCounter = 0;
    return int32_t(35 + 2 * mRows * mColumns);
}

// Writes one line and moves on to the next state. After kUnits, a state writes the line before the
// one it is named after, since kUnits is taken up by the comments: kEnableFlag writes the units,
// kGridHeader the flag, and so on up to kComplete, which writes the station data.
void T_nlec::formatLine(char* line, uint32_t size, bool& failed, const char*& error)
{
    const bool inch = mUnits == 1;
    // Lengths are kept in millimetres and divided out here, with two more decimals for inches
    // because the unit is 25.4 times as large.
    auto len = [inch](double v) { return inch ? v / 25.4 : v; };
    const char* const lengthFormat2 = inch ? "%.6f %.6f" : "%.4f %.4f";
    failed = false;
    switch (mSendState) {
    case kHeader:
        std::snprintf(line, size, "NLEC Data File");
        mSendState = kVersion;
        break;
    case kVersion:
        std::snprintf(line, size, "0.90");
        mSendState = kUnits;
        break;
    case kUnits: {
        // The 25 header comments, by sub-state.
        const int32_t sub = mSendSubState;
        if (sub == 0) {
            char date[64] = {}, time[64] = {};
            getDateText().getChars(date, sizeof date);
            getTimeText().getChars(time, sizeof time);
            std::snprintf(line, size, "// Created On %s %s", date, time);
        } else if (sub == 1) {
            std::snprintf(line, size, "// Serial Number = %s", mSerialNumber);
        } else if (sub == 2) {
            std::snprintf(line, size, "// Comment = %s", mComment);
        } else if (sub == 3) {
            std::snprintf(line, size, "// Startup Type = 3");
        } else {
            // Sub-state 12 gives axis 1 and key 1, the Resolution Is MM line of Y.
            const int32_t axis = (sub - 4) / kAxisKeys;
            const int32_t key = (sub - 4) % kAxisKeys;
            const bool have = gSetupSettings.isValid();
            const SetupSettings* s = have ? &*gSetupSettings : nullptr;
            const char letter = kAxisLetters[axis];
            switch (key) {
            case kResolution: {
                double resolution = have ? s->getEncoderResolution(axis) : 0.0;
                // The counterpart of readComment: with nonzero units the resolution goes out in
                // inches, and the next line says Resolution Is MM = 0 so that it is multiplied
                // back.
                if (have && s->getUnits(axis) != 0)
                    resolution /= 25.4;
                String number(resolution);
                trimNumber(number, 0);
                char digits[48] = {};
                number.getChars(digits, sizeof digits);
                std::snprintf(line, size, "// %c Encoder Resolution = %s", letter, digits);
                break;
            }
            case kIsMm:
                std::snprintf(line, size, "// %c Resolution Is MM = %d", letter,
                              have && s->getUnits(axis) != 0 ? 0 : 1);
                break;
            case kReversed:
                std::snprintf(line, size, "// %c Reversed = %d", letter, have && s->isAxisReversed(axis) ? 1 : 0);
                break;
            case kRefOffset: {
                long counts = have ? long(s->getMZCounts(axis)) : 0;
                std::snprintf(line, size, "// %c Reference Offset = %ld", letter, mFromVarda == 1 ? -counts : counts);
                break;
            }
            case kRefMarkType:
                std::snprintf(line, size, "// %c Reference Mark Type = %d", letter,
                              have ? int(s->getRefMarkType(axis)) : 0);
                break;
            case kTtl:
                std::snprintf(line, size, "// %c TTL = %d", letter, have && s->getEncoderType(axis) != 0 ? 0 : 1);
                break;
            default:
                std::snprintf(line, size, "// %c Interpolation = %d", letter,
                              have ? int(s->getInterpolation(axis)) : 0);
                break;
            }
        }
        // 4 general comments and 3 axes of 7 keys make 25; the sub-state starts again at 0 for the
        // next send.
        if (++mSendSubState >= 4 + 3 * kAxisKeys) {
            mSendSubState = 0;
            mSendState = kEnableFlag;
        }
        break;
    }
    case kEnableFlag:
        // The unit is 0 or 1 when it was read from a file, but a stored block can bring in another
        // number.
        if (mUnits != 0 && mUnits != 1) {
            error = "NLEC ERROR - Illegal Internal Units";
            failed = true;
            return;
        }
        std::snprintf(line, size, "%s", inch ? "INCH" : "MM");
        mSendState = kGridHeader;
        break;
    case kGridHeader:
        std::snprintf(line, size, "%s", mEnabled ? "ON" : "OFF");
        mSendState = kRowsCols;
        break;
    case kRowsCols:
        std::snprintf(line, size, "Number of Grid Points (x, y):");
        mSendState = kBlockHeader;
        break;
    case kBlockHeader:
        std::snprintf(line, size, "%d %d", int(mColumns), int(mRows));
        mSendState = kBlockSize;
        break;
    case kBlockSize:
        std::snprintf(line, size, "Grid Block Size (x, y): ");
        mSendState = kOffsetHeader;
        break;
    case kOffsetHeader:
        std::snprintf(line, size, lengthFormat2, len(mBlockX), len(mBlockY));
        mSendState = kOffset;
        break;
    case kOffset:
        std::snprintf(line, size, "Offset:");
        mSendState = kStationHeader;
        break;
    case kStationHeader:
        std::snprintf(line, size, inch ? "%.6f %.6f %.6f" : "%.4f %.4f %.4f", len(mOrigin.x()), len(mOrigin.y()),
                      len(mOrigin.z()));
        mSendState = kStationData;
        break;
    case kStationData:
        // Counted from 1, with the column first. The reader skips over this text and goes by its
        // own counters.
        std::snprintf(line, size, "Station (%d, %d)", int(mColumnCounter + 1), int(mRowCounter + 1));
        mSendState = kComplete;
        break;
    case kComplete: {
        double dx = 0.0, dy = 0.0;
        getStation(int32_t(mRowCounter), int32_t(mColumnCounter), dx, dy);
        std::snprintf(line, size, inch ? "\t%.6f\t%.6f" : "\t%.4f\t%.4f", len(dx), len(dy));
        if (++mColumnCounter >= mColumns) {
            mColumnCounter = 0;
            ++mRowCounter;
        }
        if (mRowCounter >= mRows) {
            mRowCounter = mColumnCounter = 0;
            mSendState = kSendEnd;
        } else {
            mSendState = kStationData;
        }
        break;
    }
    default:
        error = "NLEC ERROR - Illegal FileSendState";
        failed = true;
        return;
    }
}

// A result of 2 still comes with a line to be written. After it or a failure the generator is
// idle, and beginFileSend has to be called again.
int32_t T_nlec::writeFile(char* line, uint32_t size, const char*& error)
{
    bool failed = false;
    formatLine(line, size, failed, error);
    if (failed) {
        mRowCounter = mColumnCounter = 0;
        mSendState = kIdle;
        return 0;
    }
    if (mSendState == kSendEnd) {
        mSendState = kIdle;
        return 2;
    }
    return 1;
}

namespace {

// Reads one data file into a fresh table; true when it opened and was read whole. cut tells a
// refused file that ends before its last station.
bool readTableFile(const char* name, T_nlec& table, bool& opened, bool& cut)
{
    cut = false;
    File file;
    opened = file.open(name, "r", File::kUsb);
    if (!opened)
        return false;
    // A last line without its end may be a station cut inside its numbers: none of it is read.
    if (!file.lastLineEnded()) {
        file.close();
        cut = true;
        gOtLog << "NLEC ERROR - " << name << " ends inside its last line" << '\n';
        return false;
    }
    // Puts the reader into kHeader; without it the first line would be refused.
    table.reset();
    // The comments' settings must wait until the whole file has been accepted; tableAccepted then
    // applies them.
    table.setDeferFileSetup(true);
    char line[kNlecLineBytes];
    uint32_t used = 0;
    uint32_t bytes = 0;
    bool refused = false;
    bool complete = false;
    String status;
    auto endLine = [&]() {
        line[used] = '\0';
        // A line end of two characters gives an empty second line, which is dropped here along
        // with blank lines, as readFile would refuse it.
        if (used > 0) {
            const int32_t result = table.readFile(line, status);
            if (result == 0)
                refused = true;
            else if (result == 2)
                complete = true;
        }
        used = 0;
    };
    char c = 0;
    while (!refused && file.read(&c, 1, 1) == 1) {
        ++bytes;
        if (c == '\r' || c == '\n') {
            endLine();
        } else if (used < kNlecLineBytes - 1) {
            line[used++] = c;
        } else {
            // A line is kept up to 1023 characters: beyond that the last place is overwritten and
            // the line is not split in two.
            line[kNlecLineBytes - 2] = c;
        }
    }
    if (!refused)
        endLine();
    file.close();
    // A file that ends before its last station is refused like a bad line: taken, its missing
    // stations would correct nothing there without a word.
    cut = !refused && bytes > 0 && !complete;
    if (cut)
        gOtLog << "NLEC ERROR - " << name << " ends before its last station" << '\n';
    return bytes > 0 && !refused && complete;
}

void tableAccepted(T_nlec& target, T_nlec& read, bool save3d)
{
    // reset cleared the loaded flag, and the assignment below copies it, so it has to be set
    // first.
    read.setLoaded();
    read.setDeferFileSetup(false);
    read.applyFileSetup();
    target = read;
    if (save3d)
        target.saveToSram3d();
    else
        target.saveToSram();
    if (gUnitState.setupActive())
        correctionEvents().tablesChanged();
}

bool isInterpolated() { return gSetupSettings.isValid() && gSetupSettings->isInterpolatedNlec(); }

bool writeTableFile(const char* name, const T_nlec& table)
{
    File file;
    if (!file.open(name, "w", File::kUsb))
        return false;
    // The lines come from a copy, so the table in use keeps its counters and states.
    T_nlec* copy = new T_nlec(table);
    bool ok = copy->beginFileSend() > 0;
    char line[kNlecLineBytes];
    for (int32_t result = 1; ok && result == 1;) {
        const char* error = nullptr;
        result = copy->writeFile(line, sizeof line, error);
        if (result == 0) {
            gOtLog << (error != nullptr ? error : "NLEC ERROR") << '\n';
            ok = false;
            break;
        }
        const uint32_t n = uint32_t(std::strlen(line));
        // The line end follows the last line as well; readTableFile refuses a file without it.
        ok = file.write(line, 1, n) == n && file.write("\n", 1, 1) == 1;
    }
    delete copy;
    file.close();
    return ok;
}

}  // namespace

bool nlecFileForMagnification()
{
    bool cut = false;
    return nlecFileForMagnification(cut);
}

bool nlecFileForMagnification(bool& cut)
{
    T_nlec* read = new T_nlec;
    bool opened = false;
    bool accepted = readTableFile("nlec.txt", *read, opened, cut);
    // nleclow.txt is tried when nlec.txt cannot be opened, not when it was opened and refused.
    if (!opened)
        accepted = readTableFile("nleclow.txt", *read, opened, cut);
    if (accepted) {
        // The main table drops the Z of its origin; the second one keeps it.
        read->setOrigin(PosVec(read->getOrigin().x(), read->getOrigin().y(), 0.0));
        tableAccepted(gNlec, *read, false);
    }
    if (isInterpolated()) {
        T_nlec* high = new T_nlec;
        bool highOpened = false;
        bool highCut = false;
        const bool highAccepted = readTableFile("nlechigh.txt", *high, highOpened, highCut);
        if (highOpened) {
            // The outcome of the second file replaces that of the first, though a main table
            // accepted above stays in force.
            accepted = highAccepted;
            cut = highCut;
            if (highAccepted)
                tableAccepted(gNlec3d, *high, true);
        }
        delete high;
    }
    delete read;
    return accepted;
}

bool nlecFileForZoom()
{
    const bool interpolated = isInterpolated();
    bool ok = writeTableFile(interpolated ? "nleclow.txt" : "nlec.txt", gNlec);
    if (interpolated) {
        File probe;
        // The second table counts only when its file could be opened.
        if (probe.open("nlechigh.txt", "w", File::kUsb)) {
            probe.close();
            // The call stands before && ok, so the second table is written even if the first one
            // failed.
            ok = writeTableFile("nlechigh.txt", gNlec3d) && ok;
        }
    }
    return ok;
}
