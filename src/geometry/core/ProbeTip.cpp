/*
 * Stores a probe tip's values in settings section 7 and reads them back, and picks the text shown
 * for a tip. Saving tries every key even after one has failed. Loading gathers all values in
 * locals, checks them, and only then assigns the members, so a refused load leaves the tip as it
 * was. The two radii and two angles must be present; the results of the name and tag reads are not
 * checked.
 */
#include "geometry/core/ProbeTip.h"

#include "module/OtLog.h"
#include "storage/SettingKey.h"
#include "text/TextList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A tip's keys of section 7, each with the tip's index: "PiMajorRad0". The radii and angles are
// raw 8-byte values.
struct TipKeys {
    static constexpr uint16_t kSection = 7;
    static constexpr BlockKey kMajorRadius{kSection, "PiMajorRad"};
    static constexpr BlockKey kMinorRadius{kSection, "PiMinorRad"};
    static constexpr BlockKey kAngleA{kSection, "PiAngleA"};
    static constexpr BlockKey kAngleB{kSection, "PiAngleB"};
    static constexpr StringKey kName{kSection, "PiName", "No Name Found"};
    static constexpr StringKey kTag{kSection, "PiTag", "No Tag Found"};
    static constexpr SettingKey<double> kOffsetX{kSection, "PiXOffset", 0.0};
    static constexpr SettingKey<double> kOffsetY{kSection, "PiYOffset", 0.0};
    static constexpr SettingKey<double> kOffsetZ{kSection, "PiZOffset", 0.0};
    static constexpr SettingKey<double> kForm{kSection, "PiForm", 0.0};
    static constexpr SettingKey<bool> kQualified{kSection, "PiQualReq", false};
};

// A raw 8-byte value; false when the key is absent or not 8 bytes long.
bool readRawDouble(int32_t index, const BlockKey& key, double& value)
{
    // Reads into a local first, so the caller's value keeps its content when the read fails.
    double read = 0.0;
    if (!key.readAt(index, &read, sizeof(read)))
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
    // A non-empty name has already returned above; from here the tag serves as the key of the text
    // lookup, copied into a plain character buffer whose size goes along with the call.
    char key[128];
    mTag.getChars(key, sizeof(key));
    out = currentText(key);
}

bool ProbeTip::save(int32_t tipIndex) const
{
    bool ok = true;
    // The write has already run when its result arrives here as an argument, so an earlier failure
    // cannot skip it. If the minor radius fails, the remaining nine keys are still written and the
    // result stays false.
    auto put = [&](bool written) { ok = written && ok; };
    put(TipKeys::kMajorRadius.writeAt(tipIndex, &mMajorRadius, sizeof(mMajorRadius)));
    put(TipKeys::kMinorRadius.writeAt(tipIndex, &mMinorRadius, sizeof(mMinorRadius)));
    put(TipKeys::kAngleA.writeAt(tipIndex, &mAngleA, sizeof(mAngleA)));
    put(TipKeys::kAngleB.writeAt(tipIndex, &mAngleB, sizeof(mAngleB)));
    put(TipKeys::kName.writeAt(tipIndex, mName));
    put(TipKeys::kTag.writeAt(tipIndex, mTag));
    put(TipKeys::kOffsetX.writeAt(tipIndex, mOffset.x()));
    put(TipKeys::kOffsetY.writeAt(tipIndex, mOffset.y()));
    put(TipKeys::kOffsetZ.writeAt(tipIndex, mOffset.z()));
    put(TipKeys::kForm.writeAt(tipIndex, mForm));
    put(TipKeys::kQualified.writeAt(tipIndex, mQualified));
    return ok;
}

bool ProbeTip::load(int32_t tipIndex)
{
    double major = 0.0;
    double minor = 0.0;
    double angleA = 0.0;
    double angleB = 0.0;
    // The reads stop at the first missing value, and nothing has touched the members yet.
    const bool present = readRawDouble(tipIndex, TipKeys::kMajorRadius, major) &&
                         readRawDouble(tipIndex, TipKeys::kMinorRadius, minor) &&
                         readRawDouble(tipIndex, TipKeys::kAngleA, angleA) &&
                         readRawDouble(tipIndex, TipKeys::kAngleB, angleB);
    if (!present)
        return false;
    String name;
    String tag;
    TipKeys::kName.readAt(tipIndex, name);
    TipKeys::kTag.readAt(tipIndex, tag);
    const double x = TipKeys::kOffsetX.readAt(tipIndex);
    const double y = TipKeys::kOffsetY.readAt(tipIndex);
    const double z = TipKeys::kOffsetZ.readAt(tipIndex);
    const double form = TipKeys::kForm.readAt(tipIndex);
    const bool qualified = TipKeys::kQualified.readAt(tipIndex);
    // A stored image is outside input: a length that cannot be a tip's would poison every point.
    if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(angleA) || !std::isfinite(angleB) ||
        major < 0.0 || minor < 0.0 || !finiteOffset(x, y, z) || !std::isfinite(form)) {
        // Only the two radii must not be negative: a major radius of -0.5 ends here, while an
        // angle of -90 or an offset of -0.5 passes. NaN and infinity are refused for every number.
        gOtLog << "probe tip " << static_cast<long>(tipIndex) << " not loaded: a stored length or angle is out of range"
               << '\n';
        return false;
    }
    // Nothing below can refuse the data any more, so the members change together.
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
