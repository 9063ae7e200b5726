#pragma once
// Part following as a test sees it: the state handed over and how often it was sent, installed
// while the recorder lives.

#include "geometry/PartFollowLinks.h"

#include <cstdint>

class PartFollowRecorder final : public PartFollowLinks {
public:
    PartFollowRecorder() { setPartFollowLinks(this); }
    ~PartFollowRecorder() override { setPartFollowLinks(nullptr); }
    PartFollowRecorder(const PartFollowRecorder&) = delete;
    PartFollowRecorder& operator=(const PartFollowRecorder&) = delete;

    bool isPartFollow() override { return mOn; }
    void setPartFollow(bool on) override
    {
        mOn = on;
        ++mSends;
    }
    int32_t sends() const { return mSends; }

private:
    bool mOn = false;
    int32_t mSends = 0;
};
