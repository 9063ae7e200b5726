#pragma once
// The undo record of a duplication: removes the copy, makes the source the selected and measured
// feature again and takes the copy's constructed step off the end of the program. A zero made on
// the copy is pushed in the same group, so one undo reverts both.

#include <cstdint>

#include "programs/core/UndoAction.h"

class UndoDuplicate : public UndoAction {
public:
    UndoDuplicate(int32_t copyId, int32_t sourceId) : mCopyId(copyId), mSourceId(sourceId) {}
    ~UndoDuplicate() override;
    void undo() override;

private:
    int32_t mCopyId;
    int32_t mSourceId;
};
