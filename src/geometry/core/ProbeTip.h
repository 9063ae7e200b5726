#pragma once
// The tip that took a probed point. The probe holders create, qualify and store tips; the
// geometry reads the compensation radius and the offset of the tip centre. A tip is stored in
// settings section 7 under its index ("PiMajorRad%d" ...).

#include <cstdint>

#include "posvec/PosVec.h"
#include "string/String.h"

class ProbeTip {
public:
    ProbeTip() = default;

    double getMajorRadius() const { return mMajorRadius; }
    void setMajorRadius(double radius) { mMajorRadius = radius; }
    double getMinorRadius() const { return mMinorRadius; }
    void setMinorRadius(double radius) { mMinorRadius = radius; }
    double getAngleA() const { return mAngleA; }
    void setAngleA(double angle) { mAngleA = angle; }
    double getAngleB() const { return mAngleB; }
    void setAngleB(double angle) { mAngleB = angle; }
    PosVec getOffset() const { return mOffset; }
    void setOffset(const PosVec& offset) { mOffset = offset; }
    const String& getName() const { return mName; }
    void setName(const String& name) { mName = name; }
    const String& getTag() const { return mTag; }
    void setTag(const String& tag) { mTag = tag; }
    double getForm() const { return mForm; }
    void setForm(double form) { mForm = form; }
    bool isQualified() const { return mQualified; }
    void setQualified(bool qualified) { mQualified = qualified; }

    // The name when the user gave one, else the text of the tag in the current language.
    void getDisplayName(String& out) const;
    // Every key is written; false when any write failed.
    bool save(int32_t tipIndex) const;
    // False, and the tip unchanged, when a radius or angle key is missing or any stored length or
    // angle is not finite, or the radius is negative.
    bool load(int32_t tipIndex);

private:
    double mMajorRadius = 0.0;
    double mMinorRadius = 0.0;
    double mAngleA = 0.0;
    double mAngleB = 0.0;
    PosVec mOffset;
    String mName;
    String mTag;
    double mForm = 0.0;
    bool mQualified = false;
};
