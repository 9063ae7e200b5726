#pragma once
// The criteria of a construction on its parents: how many there are, their type codes, their
// results' flags (linear, has a radius, positional) and projections. The three claiming criteria
// (IsAPos, IsALine, IsARadius) count only parents no earlier claiming criterion of the same test
// took, and take every parent they count: their `used` marks live in the parents' results until
// Construction::accepts clears them.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"

class ConstructionCriteria {
public:
    virtual ~ConstructionCriteria() = default;
    virtual bool accepts(ParentResults& parents) = 0;
};

class NumParents : public ConstructionCriteria {
public:
    explicit NumParents(int32_t count) : mCount(count) {}
    bool accepts(ParentResults& parents) override;

private:
    int32_t mCount;
};

class MinNumParents : public ConstructionCriteria {
public:
    explicit MinNumParents(uint32_t count) : mCount(count) {}
    bool accepts(ParentResults& parents) override;

private:
    uint32_t mCount;
};

// Exactly count parents of the type; parents of other types do not matter.
class IsFeatureType : public ConstructionCriteria {
public:
    IsFeatureType(int32_t type, int32_t count) : mType(type), mCount(count) {}
    bool accepts(ParentResults& parents) override;

private:
    int32_t mType;
    int32_t mCount;
};

class IsNotFeatureType : public ConstructionCriteria {
public:
    explicit IsNotFeatureType(int32_t type) : mType(type) {}
    bool accepts(ParentResults& parents) override;

private:
    int32_t mType;
};

// All parents in one plane projection, with a current reference frame to build in.
class IsCommonTwoD : public ConstructionCriteria {
public:
    bool accepts(ParentResults& parents) override;
};

class AllLinear : public ConstructionCriteria {
public:
    bool accepts(ParentResults& parents) override;
};

class AllDistance : public ConstructionCriteria {
public:
    bool accepts(ParentResults& parents) override;
};

class AllPositional : public ConstructionCriteria {
public:
    bool accepts(ParentResults& parents) override;
};

class ClaimingCriteria : public ConstructionCriteria {
public:
    bool accepts(ParentResults& parents) override;

protected:
    virtual bool hasFlag(const MathFeat& parent) const = 0;

private:
    uint32_t mMinCount = 1;
};

class IsAPos : public ClaimingCriteria {
protected:
    bool hasFlag(const MathFeat& parent) const override;
};

class IsALine : public ClaimingCriteria {
protected:
    bool hasFlag(const MathFeat& parent) const override;
};

class IsARadius : public ClaimingCriteria {
protected:
    bool hasFlag(const MathFeat& parent) const override;
};
