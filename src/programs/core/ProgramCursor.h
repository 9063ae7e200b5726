#pragma once
// The program list's cursor over the steps of the current program (gProgramCursor): how many rows
// the list shows, which step is in its top row and which step is current. It only indexes the
// manager's step array, fetched afresh by every operation, and never holds a step. Moving the
// current step tells the step left to take over its page and the step reached to fill its page.

#include "containers/CountPtr.h"
#include "string/String.h"

#include <cstdint>

class Feature;
class ProgramStep;

class ProgramCursor {
public:
    enum Direction : int32_t { kRowUp = 0, kRowDown = 1, kPageUp = 2, kPageDown = 3 };

    void setVisibleRows(int32_t rows) { mRowsVisible = rows; }
    int32_t getVisibleRows() const { return mRowsVisible; }
    int32_t getTopRow() const { return mTopRow; }
    int32_t getCurrentIndex() const { return mCurrent; }
    bool getCurrentStep(CountPtr<ProgramStep>& out) const;
    bool getStepAtRow(int32_t row, CountPtr<ProgramStep>& out) const;
    bool isCurrentRow(int32_t row) const { return mTopRow + row == mCurrent; }
    bool selectRow(int32_t row);
    void move(int32_t direction);
    void deleteCurrentStep();
    bool canScrollUp() const;
    bool canScrollDown() const;
    bool findRecordedFeature(const String& name, CountPtr<Feature>& out) const;
    // Asked by the tolerance evaluation; no program decides them, so both answer false.
    bool queryOnPass() const { return false; }
    bool queryOnFail() const { return false; }

    // Back to the start-up state, for a new part of the unit's life.
    void reset() { mRowsVisible = mTopRow = mCurrent = 0; }

private:
    int32_t mRowsVisible = 0;
    int32_t mTopRow = 0;
    int32_t mCurrent = 0;
};

extern ProgramCursor gProgramCursor;
