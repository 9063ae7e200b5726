#pragma once
// The non-linear error correction (NLEC) of the XY stage: a regular grid of stations, at each of
// which the stage's XY error was measured on an artifact, and the bilinear blend of the four
// stations around a position, subtracted from the raw position. Rows run along Y, columns along
// X, from the origin (station row 0, column 0) in +X and +Y. The main table corrects; the second
// one, for a second Z level, only with "InterpolatedNlec". Each is stored whole as one block in
// section 16 ("nlec", "nlec3d"), and travels as the "NLEC Data File" text, one line at a time, so
// that the same reader and writer serve the data files and the serial transfer.

#include <cstdint>

#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "string/String.h"

struct BlockKey;

class T_nlec {
public:
    static constexpr int32_t kMaxStations = 30;
    static constexpr uint32_t kBlockBytes = 11468;
    static constexpr uint32_t kTextBytes = 256;
    static constexpr uint16_t kSection = 16;

    // Reader states; the line generator's states are the same lines, 15 its end.
    enum ReadState : int32_t {
        kIdle = 0,
        kRefused = 1,
        kHeader = 2,
        kVersion = 3,
        kUnits = 4,
        kEnableFlag = 5,
        kGridHeader = 6,
        kRowsCols = 7,
        kBlockHeader = 8,
        kBlockSize = 9,
        kOffsetHeader = 10,
        kOffset = 11,
        kStationHeader = 12,
        kStationData = 13,
        kComplete = 14,
        kSendEnd = 15,
    };

    T_nlec();
    ~T_nlec();
    T_nlec(const T_nlec& other) { *this = other; }
    T_nlec& operator=(const T_nlec& other);

    void debugLog(const char* text) const;
    void clearGrid();
    void clearState();
    void reset();

    bool saveToSram() const;
    bool saveToSram3d() const;
    // False when nothing is stored or the stored block is refused; the table then stays.
    bool loadFromSram();
    bool loadFromSram3d();
    void toBlock(uint8_t* block) const;
    bool fromBlock(const uint8_t* block);

    bool isLoaded() const { return mLoaded != 0; }
    void setLoaded() { mLoaded = 1; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    int32_t getUnits() const { return mUnits; }
    PosVec getOrigin() const { return mOrigin; }
    void setOrigin(const PosVec& origin) { mOrigin = origin; }
    Vec3 getLastCorrection() const { return mLastCorrection; }
    const char* getSerialNumber() const { return mSerialNumber; }
    const char* getComment() const { return mComment; }
    // A longer text is cut at 255 characters; null is ignored.
    void setSerialNumber(const char* text);
    void setComment(const char* text);
    // Stored only when both are below 30.
    void setGridSize(uint32_t rows, uint32_t columns);
    void getGridSize(uint32_t& rows, uint32_t& columns) const;
    void setBlockSize(double x, double y);
    void getBlockSize(double& x, double& y) const;
    // Each component is stored when it is at most a tenth of the block size of its axis, else 0.
    void setStation(int32_t row, int32_t column, double dx, double dy);
    void getStation(int32_t row, int32_t column, double& dx, double& dy) const;

    bool canCorrect() const;

    // Calibrates this table from the points and circles of the feature list, measured on the
    // artifact grid zeroed on its first station: 1 when the new corrections were saved.
    int32_t calibrate();
    PosVec correct(const PosVec& raw);
    PosVec correctVec(const PosVec& position);

    // One line of the data file without its line end: 1 accepted, 2 the last station was read,
    // 0 refused (the reader is idle again, status holds why).
    int32_t readFile(const char* line, String& status);
    // The number of lines of the file, 0 without rows or columns.
    int32_t beginFileSend();
    // The next line into the buffer: 1 more follow, 2 this was the last, 0 failure (error set).
    int32_t writeFile(char* line, uint32_t size, const char*& error);

    // The encoder set-up that the comments of the file being read carry is taken into the setup
    // settings when the last station has been read, or, deferred, only by applyFileSetup.
    void setDeferFileSetup(bool defer) { mDeferSetup = defer; }
    void applyFileSetup() const;

    // What the comments of one axis carry.
    struct AxisSetup {
        bool hasResolution = false, hasMm = false, hasReversed = false, hasOffset = false;
        bool hasRefMark = false, hasTtl = false, hasInterpolation = false;
        double resolution = 0.0;
        int32_t mm = 1, reversed = 0, refMarkType = 0, encoderType = 0, interpolation = 0;
        int32_t offset = 0;
    };

private:
    bool save(const BlockKey& key) const;
    bool load(const BlockKey& key);
    int32_t refuse(String& status, const char* text);
    void readComment(const char* line);
    double toMm(double value) const { return mUnits == 1 ? value * 25.4 : value; }
    void formatLine(char* line, uint32_t size, bool& failed, const char*& error);

    struct Station {
        float dx = 0.0f;
        float dy = 0.0f;
        float spare = 0.0f;
    };

    PosVec mOrigin;
    Vec3 mLastCorrection;
    PosVec mSpare1;
    PosVec mSpare2;
    double mBlockY = 0.0;  // "col_height"
    double mBlockX = 0.0;  // "row_width"
    Station mStations[kMaxStations][kMaxStations];
    uint32_t mRows = 0;
    uint32_t mColumns = 0;
    uint32_t mRowCounter = 0;
    uint32_t mColumnCounter = 0;
    int32_t mLoaded = 0;
    int32_t mDebug = 0;
    bool mEnabled = false;
    int32_t mUnits = 0;
    int32_t mReadState = 0;
    int32_t mSendState = 0;
    int32_t mSendSubState = 0;
    char mSerialNumber[kTextBytes] = {};
    char mComment[kTextBytes] = {};

    // The reader's per-file state, not part of the stored table.
    int32_t mFromVarda = 0;
    int32_t mStartupType = -1;
    AxisSetup mAxisSetup[3];
    bool mDeferSetup = false;
};

extern T_nlec gNlec;
extern T_nlec gNlec3d;

// Loads "nlec.txt" (or "nleclow.txt") into the main table and, with "InterpolatedNlec",
// "nlechigh.txt" into the second; the result of the last file tried.
bool nlecFileForMagnification();
// The same; cut tells that the file refused ends before its last station.
bool nlecFileForMagnification(bool& cut);
// Saves them: "nlec.txt", or "nleclow.txt" and "nlechigh.txt" with "InterpolatedNlec".
bool nlecFileForZoom();
// The setup page's station checks: where station (row, column) of the table should lie (the
// stored artifact grid's position, else the nominal one); the measured point or circle within a
// tenth of a block of a nominal position; and the point or circle at the part origin, in world
// coordinates. Each shows why it refuses.
bool nlecCheckStation(int32_t row, int32_t column, double& x, double& y, const T_nlec* table);
bool nlecCheckCalibration(double nominalX, double nominalY, double blockX, double blockY, double& x, double& y,
                          const T_nlec* table);
bool nlecCheckFeatures(double& x, double& y, double& z);

// Start-up: each table from its block, or cleared and saved; both then count as loaded.
void loadNlecTables();
