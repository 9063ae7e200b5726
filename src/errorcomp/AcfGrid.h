#pragma once
// The artifact calibration grid: the certified true positions of the targets of the plate used
// to calibrate the grid correction, read from "nlec.acf" and kept whole in section 16 under
// "acfdata". Stations are (row, column) with rows along Y and columns along X, 0 .. 29.

#include <cstdint>

#include "posvec/PosVec.h"

class AcfGrid {
public:
    static constexpr int32_t kMaxStations = 30;
    static constexpr uint32_t kBlockBytes = 22156;
    static constexpr uint16_t kSection = 16;
    static constexpr uint32_t kWordBytes = 16;

    AcfGrid();
    AcfGrid(const AcfGrid& other) { *this = other; }
    // Copies everything but the two header words, which stay empty.
    AcfGrid& operator=(const AcfGrid& other);

    void clear();
    // One line of "nlec.acf"; false refuses it.
    bool parse(const char* line);
    // Reads "nlec.acf" into this grid; only a file read whole to its last station is taken and
    // saved, anything else leaves the grid as it was.
    bool load();
    // cut: refused as the file ends early, inside its last line or before its grid is whole.
    bool load(bool& cut);
    bool saveToSram() const;
    // False when nothing is stored or the stored block is refused.
    bool loadFromSram();
    void toBlock(uint8_t* block) const;
    bool fromBlock(const uint8_t* block);

    void getSize(int32_t& columns, int32_t& rows) const;
    void makePerfect(int32_t columns, int32_t rows, double pitchX, double pitchY);
    PosVec getPosition(int32_t column, int32_t row) const;
    void setPosition(int32_t column, int32_t row, const PosVec& position);
    double getNominalX(int32_t column) const;
    double getNominalY(int32_t row) const;
    const char* getWord(int32_t i) const { return mWords[i == 0 ? 0 : 1]; }
    int32_t getParseState() const { return mState; }

    void translateToFirstStation();
    bool removeRotation(int32_t column);
    void setDeviation(const AcfGrid& a, const AcfGrid& b);

private:
    static bool inRange(int32_t i) { return i >= 0 && i < kMaxStations; }

    double mPositions[kMaxStations][kMaxStations][3];  // [row][column]
    char mWords[2][kWordBytes];
    double mNominalX[kMaxStations];
    double mNominalY[kMaxStations];
    int32_t mColumns = 0;
    int32_t mRows = 0;
    double mPitchX = 0.0;
    double mPitchY = 0.0;
    int32_t mColumnCounter = 0;
    int32_t mRowCounter = 0;
    int32_t mState = 0;
    uint8_t mFlag = 0;
    // The parser saves each grid it completes, except into the copy that a file load reads.
    bool mSaveWhenComplete = true;
};

extern AcfGrid gAcfGrid;
