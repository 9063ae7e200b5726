#include "geometry/core/ProbeTip.h"

#include "module/OtLog.h"
#include "storage/SramApi.h"
#include "text/TextList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kProbeSection = 7;

// "PiMajorRad" and the index.
struct TipKey {
    TipKey(const char* stem, int32_t index) { std::snprintf(text, sizeof(text), "%s%d", stem, index); }
    char text[32];
};

// A raw 8-byte value; false when the key is absent or not 8 bytes long.
bool readRawDouble(int32_t index, const char* stem, double& value)
{
    double read = 0.0;
    if (!sramRead(kProbeSection, TipKey(stem, index).text, &read, sizeof(read)))
        return false;
    value = read;
    return true;
}

bool finiteOffset(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

void ProbeTip::getDisplayName(String& out) const
{
    if (!mName.isEmpty()) {
        out = mName;
        return;
    }
    char key[128];
    mTag.getChars(key, sizeof(key));
    out = currentText(key);
}

bool ProbeTip::save(int32_t tipIndex) const
{
    bool ok = true;
    auto put = [&](bool written) { ok = written && ok; };
    put(sramWrite(kProbeSection, TipKey("PiMajorRad", tipIndex).text, &mMajorRadius, sizeof(mMajorRadius)));
    put(sramWrite(kProbeSection, TipKey("PiMinorRad", tipIndex).text, &mMinorRadius, sizeof(mMinorRadius)));
    put(sramWrite(kProbeSection, TipKey("PiAngleA", tipIndex).text, &mAngleA, sizeof(mAngleA)));
    put(sramWrite(kProbeSection, TipKey("PiAngleB", tipIndex).text, &mAngleB, sizeof(mAngleB)));
    put(sramWrite(kProbeSection, TipKey("PiName", tipIndex).text, mName));
    put(sramWrite(kProbeSection, TipKey("PiTag", tipIndex).text, mTag));
    put(sramWrite(kProbeSection, TipKey("PiXOffset", tipIndex).text, mOffset.x()));
    put(sramWrite(kProbeSection, TipKey("PiYOffset", tipIndex).text, mOffset.y()));
    put(sramWrite(kProbeSection, TipKey("PiZOffset", tipIndex).text, mOffset.z()));
    put(sramWrite(kProbeSection, TipKey("PiForm", tipIndex).text, mForm));
    put(sramWrite(kProbeSection, TipKey("PiQualReq", tipIndex).text, mQualified));
    return ok;
}

bool ProbeTip::load(int32_t tipIndex)
{
    double major = 0.0;
    double minor = 0.0;
    double angleA = 0.0;
    double angleB = 0.0;
    const bool present = readRawDouble(tipIndex, "PiMajorRad", major) && readRawDouble(tipIndex, "PiMinorRad", minor) &&
                         readRawDouble(tipIndex, "PiAngleA", angleA) && readRawDouble(tipIndex, "PiAngleB", angleB);
    if (!present)
        return false;
    String name;
    String tag;
    sramRead(kProbeSection, TipKey("PiName", tipIndex).text, name, String("No Name Found"));
    sramRead(kProbeSection, TipKey("PiTag", tipIndex).text, tag, String("No Tag Found"));
    const double x = sramRead(kProbeSection, TipKey("PiXOffset", tipIndex).text, 0.0);
    const double y = sramRead(kProbeSection, TipKey("PiYOffset", tipIndex).text, 0.0);
    const double z = sramRead(kProbeSection, TipKey("PiZOffset", tipIndex).text, 0.0);
    const double form = sramRead(kProbeSection, TipKey("PiForm", tipIndex).text, 0.0);
    const bool qualified = sramRead(kProbeSection, TipKey("PiQualReq", tipIndex).text, false);
    // A stored image is outside input: a length that cannot be a tip's would poison every point.
    if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(angleA) || !std::isfinite(angleB) ||
        major < 0.0 || minor < 0.0 || !finiteOffset(x, y, z) || !std::isfinite(form)) {
        gOtLog << "probe tip " << static_cast<long>(tipIndex) << " not loaded: a stored length or angle is out of range"
               << '\n';
        return false;
    }
    mMajorRadius = major;
    mMinorRadius = minor;
    mAngleA = angleA;
    mAngleB = angleB;
    mName = name;
    mTag = tag;
    mOffset = PosVec(x, y, z);
    mForm = form;
    mQualified = qualified;
    return true;
}
