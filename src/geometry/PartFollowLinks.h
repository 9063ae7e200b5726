#pragma once
// Part following, which the CNC settings keep: a following CNC board moves in the current frame,
// so whoever changes the frame hands the current state back (setPartFollow(isPartFollow())) and
// the board gets the new frame's matrix. Until the CNC module installs its own the default
// answers that nothing follows and logs once that it is not connected.

class PartFollowLinks {
public:
    virtual ~PartFollowLinks() = default;

    virtual bool isPartFollow();
    virtual void setPartFollow(bool on);
};

// The links in use; never null. The object is not owned; null puts the default back.
PartFollowLinks& partFollowLinks();
void setPartFollowLinks(PartFollowLinks* links);
