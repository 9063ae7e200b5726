#pragma once
// Segmented linear error correction: each axis on its own, by a table of pairs (standard,
// observed), the position a length standard gives and the position the axis reported there. A
// table of one pair is a scale factor; with more pairs the error (observed - standard) is linear
// between pairs and held beyond the first and the last. SlecSet holds the tables of X, Y, Z and Q,
// stored whole as one block in section 10 under "slec", and read from and written to "slec.xml"
// (or the older "slec.txt") on the USB drive.

#include <cstdint>

class TagFile;
class TextTable;

class Slec {
public:
    static constexpr int32_t kMaxPairs = 1000;
    static constexpr uint32_t kBlockBytes = 16020;

    struct Pair {
        double standard = 0.0;
        double observed = 0.0;
    };

    explicit Slec(char letter = 'X') { reset(letter); }

    void reset(char letter);
    char getLetter() const { return char(mLetter); }
    void setEnabled(int32_t enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled != 0; }
    void setOffset(double offset) { mOffset = offset; }
    double getOffset() const { return mOffset; }
    int32_t getCount() const { return mCount; }

    int32_t insertPair(double standard, double observed);
    int32_t setPair(int32_t n, double standard, double observed);
    int32_t getPair(int32_t n, double& standard, double& observed) const;
    void removePair(int32_t n);
    void truncateUnsorted();

    double errorAt(double position) const;
    double correct(double position) const;
    double correctInverse(double position) const;
    double correctScaled(double position) const;
    double correctScaledInverse(double position) const;

    // The stored block; read refuses a count outside 0 .. 1000, a letter that is not one of
    // X, Y, Z, Q and a value that is not finite, and then leaves the table as it was.
    void toBlock(uint8_t* block) const;
    bool fromBlock(const uint8_t* block);

    void writeXml(TagFile& tags) const;
    // Into this table as the file holds it; false when the reader failed or a value is refused.
    bool readXml(TagFile& tags);
    // From the group (its braced section) of "slec.txt"; false when a value is missing or refused.
    // missing: a group or entry it needs is not in the file, which then ends before it.
    bool readText(const TextTable& table, const char* group, bool& missing);

private:
    int32_t mLetter = 'X';
    int32_t mCount = 0;
    int32_t mEnabled = 0;
    double mOffset = 0.0;
    Pair mPairs[kMaxPairs];
};

class SlecSet {
public:
    static constexpr uint16_t kSection = 10;
    static constexpr uint32_t kBlockBytes = 4 * Slec::kBlockBytes;

    SlecSet() { reset(); }

    void reset();
    // 0 X, 1 Y, 2 Z, any other value Q.
    Slec& axis(int32_t i) { return mTables[i >= 0 && i < 3 ? i : 3]; }
    const Slec& axis(int32_t i) const { return mTables[i >= 0 && i < 3 ? i : 3]; }

    bool saveToSram();
    // False when nothing is stored or the stored block is refused (the tables stay).
    bool loadFromSram();
    void loadOrInit();

    void correctAxes(double& x, double& y, double& z, double& q) const;
    void correct4(double& x, double& y, double& z, double& q) const;
    bool anyActive() const;
    // The observed value of pair n of an axis (0..2) table: the point, circle or sphere of the
    // feature list within a tenth of the pair's spacing of its standard (with fewer than two pairs,
    // the one nearest the first standard). False, with the reason shown, when none qualifies.
    bool calibrate(int32_t axisIndex, int32_t n, double& value);
    bool axesReady() const;

    // "slec.xml" (and "slec.txt" when no "slec.xml" opens); each reports its result in a box.
    // A load reads into a copy and takes it only when the whole file was read.
    bool saveXml();
    bool loadXml();
    // The file steps alone, without the boxes and the setup page.
    bool writeXmlFile() const;
    bool readFiles();
    // cut: refused as the file ends early, inside its last line or before the end it needs.
    bool readFiles(bool& cut);

private:
    Slec mTables[4];
};

extern SlecSet gSlecSet;
