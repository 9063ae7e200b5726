#pragma once
// The tip that took a probed point. The probe holders create, qualify and store tips; the
// geometry only reads the compensation radius and the offset of the tip centre.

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
    bool isQualificationRequired() const { return mQualificationRequired; }
    void setQualificationRequired(bool required) { mQualificationRequired = required; }

private:
    double mMajorRadius = 0.0;
    double mMinorRadius = 0.0;
    double mAngleA = 0.0;
    double mAngleB = 0.0;
    PosVec mOffset;
    String mName;
    String mTag;
    double mForm = 0.0;
    bool mQualificationRequired = false;
};
