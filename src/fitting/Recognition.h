#pragma once
// Feature-type recognition: which feature a point cloud measured without a chosen type forms.
// It looks at the cloud's extents along the machine axes and along its principal directions, at
// the probe's approach directions and, for six or more points, at two circles through the first
// six points; it then tries the fits the shape suggests and judges their form against one
// fiftieth of the cloud's largest principal extent. A point is the fallback of every failed trial.
//
// The recognition reads points and makes candidates only through MagicData; its trace goes to
// the MagicLog of the source, which writes nothing.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/RecognitionStandIns.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"

// A trace sink that discards everything; every insert returns the log itself.
class MagicLog {
public:
    virtual ~MagicLog() = default;
    virtual MagicLog& operator<<(bool) { return *this; }
    virtual MagicLog& operator<<(double) { return *this; }
    virtual MagicLog& operator<<(uint32_t) { return *this; }
    virtual MagicLog& operator<<(int32_t) { return *this; }
    virtual MagicLog& operator<<(const char*) { return *this; }
};

class MagicData {
public:
    MagicLog log;

    virtual bool is3DMachine() = 0;
    virtual void autoProject(Projection& projection, double (&sums)[3], double (&extents)[3]) = 0;
    virtual uint32_t pointCount() = 0;
    virtual void resetPoints() = 0;
    virtual bool nextPosition(double (&p)[3]) = 0;
    virtual bool nextDirection(double (&d)[3]) = 0;
    virtual bool nextPositionWithRadius(double (&p)[3], double& radius) = 0;
    virtual bool createPoint(const Projection& projection) = 0;
    virtual bool createLine(const Projection& projection, double& form) = 0;
    virtual bool createCylinder(const Projection& projection, double& form) = 0;
    virtual bool createCone(const Projection& projection, double& form) = 0;
    virtual bool createPlane(const Projection& projection, double& form) = 0;
    virtual bool createArc(const Projection& projection, double& form, double& span) = 0;
    virtual bool createSphere(const Projection& projection, double& form) = 0;
    virtual void arcToCircle() = 0;

protected:
    ~MagicData() = default;
};

class MagicDataTix : public MagicData {
public:
    explicit MagicDataTix(const CountPtr<ProbedPointList>& points);
    ~MagicDataTix();

    bool is3DMachine() override;
    void autoProject(Projection& projection, double (&sums)[3], double (&extents)[3]) override;
    uint32_t pointCount() override { return mCount; }
    void resetPoints() override;
    bool nextPosition(double (&p)[3]) override;
    bool nextDirection(double (&d)[3]) override;
    bool nextPositionWithRadius(double (&p)[3], double& radius) override;
    bool createPoint(const Projection& projection) override;
    bool createLine(const Projection& projection, double& form) override;
    bool createCylinder(const Projection& projection, double& form) override;
    bool createCone(const Projection& projection, double& form) override;
    bool createPlane(const Projection& projection, double& form) override;
    bool createArc(const Projection& projection, double& form, double& span) override;
    bool createSphere(const Projection& projection, double& form) override;
    void arcToCircle() override;

    const CountPtr<CandidateFeature>& candidate() const { return mCandidate; }
    bool finishCandidate();
    bool finishCandidateWithForm(double& form);

private:
    bool create(CandidateFeature::Shape shape, const Projection& projection, double& form, const char* failure);

    ProbedPt mCurrent;
    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mCursor;
    CountPtr<CandidateFeature> mCandidate;
    uint32_t mCount;
};

struct PrincipalExtents {
    int32_t pointCount = 0;
    double leastAxis[3] = {0.0, 0.0, 1.0};
    double extents[3] = {0.0, 0.0, 0.0};
};

void axisExtents(MagicData& data, double (&extents)[3]);
void directionSums(MagicData& data, double (&sums)[3]);
PrincipalExtents principalExtents(MagicData& data, const double (&extents)[3]);

bool recognizeMagicFeature(Projection& projection, const CountPtr<ProbedPointList>& points,
                           CountPtr<CandidateFeature>& feature);
bool recognizeFeatureType(MagicData& data, Projection& projection);
bool recognizeIn3D(MagicData& data, Projection& projection);
bool recognizeInProjection(MagicData& data, Projection& projection);
bool trySolidFits(MagicData& data, Projection& projection, uint32_t n, double limit, double cosine, double r1,
                  double r2);
