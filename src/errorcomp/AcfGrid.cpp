/*
 * Reads a calibration grid line by line, brings rows listed back and forth into one direction, and
 * keeps the result as one fixed block in stored settings. load feeds the file to parse on a
 * separate copy and replaces the grid only when the whole file is accepted; loadFromSram does
 * likewise with a stored block and fromBlock. parse keeps its place between calls in mState and
 * two counters, so lines must come in file order. The methods that build or adjust stations in
 * memory save nothing.
 */
#include "errorcomp/AcfGrid.h"
#include "errorcomp/CorrectionEvents.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/StoredBlock.h"
#include "module/OtLog.h"
#include "services/UnitState.h"
#include "storage/File.h"
#include "storage/SettingKey.h"
#include "ui/MessageBoxWindow.h"

AcfGrid gAcfGrid;

namespace {

constexpr uint32_t kLineBytes = 1024;

constexpr BlockKey kAcfKey{AcfGrid::kSection, "acfdata"};

bool isBlank(const char* line)
{
    for (; *line != '\0'; ++line)
        if (*line != ' ' && *line != '\t')
            return false;
    return true;
}

}  // namespace

AcfGrid::AcfGrid()
{
    std::memset(mPositions, 0, sizeof mPositions);
    std::memset(mWords, 0, sizeof mWords);
    std::memset(mNominalX, 0, sizeof mNominalX);
    std::memset(mNominalY, 0, sizeof mNominalY);
}

// mSaveWhenComplete is not copied and keeps the target's value. The self-assignment test keeps a
// grid from wiping its own words.
AcfGrid& AcfGrid::operator=(const AcfGrid& other)
{
    if (this == &other)
        return *this;
    std::memcpy(mPositions, other.mPositions, sizeof mPositions);
    std::memset(mWords, 0, sizeof mWords);
    std::memcpy(mNominalX, other.mNominalX, sizeof mNominalX);
    std::memcpy(mNominalY, other.mNominalY, sizeof mNominalY);
    mColumns = other.mColumns;
    mRows = other.mRows;
    mPitchX = other.mPitchX;
    mPitchY = other.mPitchY;
    mColumnCounter = other.mColumnCounter;
    mRowCounter = other.mRowCounter;
    mState = other.mState;
    mFlag = other.mFlag;
    return *this;
}

// Resets the parser, not the grid: stations, sizes, pitches and words stay until new lines replace
// them.
void AcfGrid::clear()
{
    mState = 0;
    mColumnCounter = 0;
    mRowCounter = 0;
    mFlag = 0;
}

// Each state expects one kind of line: 0 two words, 1 the pitches, 2 the column and row counts, 3
// one station. After the last station it returns to 0, where another grid may follow. A refused
// line, blank ones included, changes nothing.
bool AcfGrid::parse(const char* line)
{
    if (line == nullptr || line[0] == '\0' || isBlank(line))
        return false;
    switch (mState) {
    case 0: {
        // Each word is cut at 15 characters to fit its field.
        char words[2][kWordBytes] = {};
        const char* p = line;
        for (int32_t w = 0; w < 2; ++w) {
            while (*p == ' ' || *p == '\t')
                ++p;
            uint32_t n = 0;
            for (; *p != '\0' && *p != ' ' && *p != '\t'; ++p)
                if (n < kWordBytes - 1)
                    words[w][n++] = *p;
        }
        std::memcpy(mWords, words, sizeof words);
        mState = 1;
        return true;
    }
    case 1: {
        double x = 0.0, y = 0.0;
        if (std::sscanf(line, "%lf%lf", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y))
            return false;
        mPitchX = x;
        mPitchY = y;
        mState = 2;
        return true;
    }
    case 2: {
        long columns = 0, rows = 0;
        // At most 29 either way, though the arrays hold 30. A pitch of 10 with 3 columns gives
        // nominal x of 0, 10 and 20.
        if (std::sscanf(line, "%ld%ld", &columns, &rows) != 2 || columns < 1 || columns > 29 || rows < 1 || rows > 29)
            return false;
        mColumns = int32_t(columns);
        mRows = int32_t(rows);
        for (int32_t c = 0; c < mColumns; ++c)
            mNominalX[c] = c * mPitchX;
        for (int32_t r = 0; r < mRows; ++r)
            mNominalY[r] = r * mPitchY;
        mColumnCounter = mRowCounter = 0;
        mState = 3;
        return true;
    }
    case 3: {
        double x = 0.0, y = 0.0;
        if (std::sscanf(line, "%lf %lf", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y) ||
            !inRange(mRowCounter) || !inRange(mColumnCounter))
            return false;
        // Stations come row by row, the column running fastest. Only x and y are read; the third
        // coordinate keeps its earlier value.
        mPositions[mRowCounter][mColumnCounter][0] = x;
        mPositions[mRowCounter][mColumnCounter][1] = y;
        if (++mColumnCounter >= mColumns) {
            mColumnCounter = 0;
            ++mRowCounter;
        }
        if (mRowCounter < mRows)
            return true;
        // A grid listed back and forth has x falling along row 1, say 20 then 10. Its odd rows are
        // then mirrored: of 5 columns, 0 swaps with 4 and 1 with 3, and the middle stays. A single
        // row or column is left as read.
        const bool serpentine = mRows > 1 && mColumns > 1 && mPositions[1][1][0] < mPositions[1][0][0];
        if (serpentine) {
            for (int32_t r = 1; r < mRows; r += 2)
                for (int32_t c = 0; c < mColumns / 2; ++c)
                    for (int32_t k = 0; k < 2; ++k) {
                        double& a = mPositions[r][c][k];
                        double& b = mPositions[r][mColumns - 1 - c][k];
                        const double t = a;
                        a = b;
                        b = t;
                    }
        }
        correctionMessage(serpentine ? "serpentinedata" : "rasterdata", MessageBoxWindow::kNoButtons);
        // Set back before the save, so that the stored block holds a parser ready for a new grid.
        mRowCounter = 0;
        mState = 0;
        if (mSaveWhenComplete)
            saveToSram();
        return true;
    }
    default:
        return false;
    }
}

bool AcfGrid::load()
{
    bool cut = false;
    return load(cut);
}

bool AcfGrid::load(bool& cut)
{
    File file;
    cut = false;
    if (!file.open("nlec.acf", "r", File::kUsb))
        return false;
    // A last line without its end may be a station cut inside its numbers: none of it is read.
    if (!file.lastLineEnded()) {
        file.close();
        cut = true;
        gOtLog << "Refused nlec.acf: it ends inside its last line" << '\n';
        return false;
    }
    // Read into a copy: only a file that holds a whole grid replaces this one.
    AcfGrid* read = new AcfGrid(*this);
    // The copy may carry a half-parsed state, so it starts afresh. With saving off, a grid
    // completed early in the file does not reach storage before a later line is refused.
    read->clear();
    read->mSaveWhenComplete = false;
    char line[kLineBytes];
    uint32_t used = 0;
    uint32_t bytes = 0;
    bool refused = false;
    int32_t grids = 0;
    // Empty lines are skipped, which lets a CR LF pair count as one line end. A grid is complete
    // when parse goes from state 3 to 0.
    auto endLine = [&]() {
        line[used] = '\0';
        if (used > 0) {
            const int32_t before = read->mState;
            if (!read->parse(line))
                refused = true;
            else if (before == 3 && read->mState == 0)
                ++grids;
        }
        used = 0;
    };
    char c = 0;
    while (!refused && file.read(&c, 1, 1) == 1) {
        ++bytes;
        // An overlong line stays at 1023 characters, the rest overwriting the last one, so the
        // closing zero still fits in the buffer.
        if (c == '\r' || c == '\n')
            endLine();
        else if (used < kLineBytes - 1)
            line[used++] = c;
        else
            line[kLineBytes - 2] = c;
    }
    if (!refused)
        endLine();
    file.close();
    // State 0 alone is not enough, as an empty file ends there too. A 2 x 2 grid with three
    // stations ends in state 3 and counts as cut; a refused line does not.
    const bool accepted = bytes > 0 && !refused && grids > 0 && read->mState == 0;
    cut = !refused && !accepted;
    if (accepted) {
        char words[2][kWordBytes];
        // Assignment empties the words, so they travel separately and must be back in place before
        // the save.
        std::memcpy(words, read->mWords, sizeof words);
        *this = *read;
        std::memcpy(mWords, words, sizeof words);
        mSaveWhenComplete = true;
        saveToSram();
        // The file says nothing of how many grids it holds: a copy cut between two of them reads as
        // a whole file of fewer. The log names what was taken, for the operator to hold against
        // the plate's certificate.
        if (grids == 1)
            gOtLog << "Loaded nlec.acf: one grid of " << mColumns << " x " << mRows << " stations" << '\n';
        else
            gOtLog << "Loaded nlec.acf: " << grids << " grids, the last in force, " << mColumns << " x " << mRows
                   << " stations" << '\n';
        if (gUnitState.setupActive())
            correctionEvents().tablesChanged();
    } else {
        gOtLog << "Refused nlec.acf: it ends early or holds a line out of range" << '\n';
    }
    delete read;
    return accepted;
}

// A row takes 720 bytes and a station 24, so y of row 2, column 3 lies at 1440 + 72 + 8 = 1520.
// The offsets must match fromBlock. Clearing first gives the unused bytes around the flag a fixed
// value.
void AcfGrid::toBlock(uint8_t* block) const
{
    std::memset(block, 0, kBlockBytes);
    for (int32_t r = 0; r < kMaxStations; ++r)
        for (int32_t c = 0; c < kMaxStations; ++c)
            for (int32_t k = 0; k < 3; ++k)
                storedBlock::putDouble(block + 720 * r + 24 * c + 8 * k, mPositions[r][c][k]);
    std::memcpy(block + 21600, mWords[0], kWordBytes);
    std::memcpy(block + 21616, mWords[1], kWordBytes);
    for (int32_t i = 0; i < kMaxStations; ++i) {
        storedBlock::putDouble(block + 21632 + 8 * i, mNominalX[i]);
        storedBlock::putDouble(block + 21872 + 8 * i, mNominalY[i]);
    }
    storedBlock::putI32(block + 22112, mColumns);
    storedBlock::putI32(block + 22116, mRows);
    storedBlock::putDouble(block + 22120, mPitchX);
    storedBlock::putDouble(block + 22128, mPitchY);
    storedBlock::putI32(block + 22136, mColumnCounter);
    storedBlock::putI32(block + 22140, mRowCounter);
    storedBlock::putI32(block + 22144, mState);
    block[22152] = mFlag;
}

// Everything is checked before the first member is written, so a refused block leaves the grid
// untouched. Counts must be 1 to 29, so the block of a grid never filled is refused.
bool AcfGrid::fromBlock(const uint8_t* block)
{
    const int32_t columns = storedBlock::getI32(block + 22112);
    const int32_t rows = storedBlock::getI32(block + 22116);
    const int32_t columnCounter = storedBlock::getI32(block + 22136);
    const int32_t rowCounter = storedBlock::getI32(block + 22140);
    const int32_t state = storedBlock::getI32(block + 22144);
    if (columns < 1 || columns > 29 || rows < 1 || rows > 29 || !inRange(columnCounter) || !inRange(rowCounter) ||
        state < 0 || state > 3)
        return false;
    for (uint32_t at = 0; at < 21600; at += 8)
        if (!std::isfinite(storedBlock::getDouble(block + at)))
            return false;
    for (uint32_t at = 21632; at < 22112; at += 8)
        if (!std::isfinite(storedBlock::getDouble(block + at)))
            return false;
    if (!std::isfinite(storedBlock::getDouble(block + 22120)) || !std::isfinite(storedBlock::getDouble(block + 22128)))
        return false;
    // Each word needs a zero among its 16 bytes, since getWord hands it out as a C string.
    if (std::memchr(block + 21600, 0, kWordBytes) == nullptr || std::memchr(block + 21616, 0, kWordBytes) == nullptr)
        return false;
    for (int32_t r = 0; r < kMaxStations; ++r)
        for (int32_t c = 0; c < kMaxStations; ++c)
            for (int32_t k = 0; k < 3; ++k)
                mPositions[r][c][k] = storedBlock::getDouble(block + 720 * r + 24 * c + 8 * k);
    std::memcpy(mWords[0], block + 21600, kWordBytes);
    std::memcpy(mWords[1], block + 21616, kWordBytes);
    for (int32_t i = 0; i < kMaxStations; ++i) {
        mNominalX[i] = storedBlock::getDouble(block + 21632 + 8 * i);
        mNominalY[i] = storedBlock::getDouble(block + 21872 + 8 * i);
    }
    mColumns = columns;
    mRows = rows;
    mPitchX = storedBlock::getDouble(block + 22120);
    mPitchY = storedBlock::getDouble(block + 22128);
    mColumnCounter = columnCounter;
    mRowCounter = rowCounter;
    mState = state;
    mFlag = block[22152];
    return true;
}

bool AcfGrid::saveToSram() const
{
    uint8_t* block = new uint8_t[kBlockBytes];
    toBlock(block);
    const bool ok = kAcfKey.write(block, kBlockBytes);
    delete[] block;
    if (!ok)
        gOtLog << "Unable to save acfdata to Sram" << '\n';
    return ok;
}

bool AcfGrid::loadFromSram()
{
    uint8_t* block = new uint8_t[kBlockBytes];
    bool ok = storedBlock::read(kAcfKey, block, kBlockBytes);
    if (ok) {
        AcfGrid* read = new AcfGrid;
        ok = read->fromBlock(block);
        if (ok) {
            char words[2][kWordBytes];
            std::memcpy(words, read->mWords, sizeof words);
            *this = *read;
            std::memcpy(mWords, words, sizeof words);
        } else {
            gOtLog << "Refused the stored acfdata: its size, a value or a word is out of range" << '\n';
        }
        delete read;
    }
    delete[] block;
    return ok;
}

void AcfGrid::getSize(int32_t& columns, int32_t& rows) const
{
    columns = mColumns;
    rows = mRows;
}

// Sizes are limited to 0 to 30, one more than parse and fromBlock accept. makePerfect(3, 2, 10, 5)
// puts row 1, column 2 at (20, 5, 0); stations outside the size keep their old values.
void AcfGrid::makePerfect(int32_t columns, int32_t rows, double pitchX, double pitchY)
{
    std::memset(mWords, 0, sizeof mWords);
    mFlag = 0;
    mColumns = columns < 0 ? 0 : (columns > kMaxStations ? kMaxStations : columns);
    mRows = rows < 0 ? 0 : (rows > kMaxStations ? kMaxStations : rows);
    mPitchX = pitchX;
    mPitchY = pitchY;
    for (int32_t c = 0; c < mColumns; ++c)
        mNominalX[c] = c * pitchX;
    for (int32_t r = 0; r < mRows; ++r)
        mNominalY[r] = r * pitchY;
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) {
            mPositions[r][c][0] = mNominalX[c];
            mPositions[r][c][1] = mNominalY[r];
            mPositions[r][c][2] = 0.0;
        }
}

// The arguments are column then row, the reverse of the array's order. The limit is the array's
// 30, not the grid's size, so a station beyond the size returns whatever it holds.
PosVec AcfGrid::getPosition(int32_t column, int32_t row) const
{
    if (!inRange(column) || !inRange(row))
        return PosVec();
    const double* p = mPositions[row][column];
    return PosVec(p[0], p[1], p[2]);
}

void AcfGrid::setPosition(int32_t column, int32_t row, const PosVec& position)
{
    if (!inRange(column) || !inRange(row))
        return;
    mPositions[row][column][0] = position.x();
    mPositions[row][column][1] = position.y();
    mPositions[row][column][2] = position.z();
}

double AcfGrid::getNominalX(int32_t column) const { return inRange(column) ? mNominalX[column] : 0.0; }

double AcfGrid::getNominalY(int32_t row) const { return inRange(row) ? mNominalY[row] : 0.0; }

void AcfGrid::translateToFirstStation()
{
    // Taken before the loop, as its first step sets station (0, 0) to zero.
    const double x0 = mPositions[0][0][0], y0 = mPositions[0][0][1];
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) {
            mPositions[r][c][0] -= x0;
            mPositions[r][c][1] -= y0;
        }
}

// Treats the rise of row 0 at the given column as a small rotation and turns the stations back by
// it. The rise is plain y, so station (0, 0) must already be at the origin. A rise of 0.02 at
// nominal x 200 gives t = 0.0001, which moves the station at nominal (200, 100) by +0.01 in x and
// -0.02 in y. A column with nominal x near 0 gives no angle and is refused.
bool AcfGrid::removeRotation(int32_t column)
{
    if (column < 0 || column >= mColumns || std::fabs(mNominalX[column]) < 1e-6)
        return false;
    const double t = mPositions[0][column][1] / mNominalX[column];
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) {
            mPositions[r][c][0] += t * mNominalY[r];
            mPositions[r][c][1] -= t * mNominalX[c];
        }
    return true;
}

// Gives the nominal plus the difference of a and b: nominal x 20 with 20.003 and 20.001 gives
// 20.002. This grid's size and nominals must be set beforehand. The third coordinate comes from a
// alone.
void AcfGrid::setDeviation(const AcfGrid& a, const AcfGrid& b)
{
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) {
            mPositions[r][c][0] = mNominalX[c] + a.mPositions[r][c][0] - b.mPositions[r][c][0];
            mPositions[r][c][1] = mNominalY[r] + a.mPositions[r][c][1] - b.mPositions[r][c][1];
            mPositions[r][c][2] = a.mPositions[r][c][2];
        }
}
