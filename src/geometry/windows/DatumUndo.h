#pragma once
// Undo of a coordinate-system change. A frame undo goes back to the previous reference frame:
// the features measured in the discarded frame return to the previous one, the datum feature ids
// come back and the step the change recorded goes. A rotary undo only puts the Q offset back.
// Actions refer to frames by id and own none, so a frame removed meanwhile ends the undo with a
// log line before anything changes.

#include "programs/core/UndoAction.h"

#include <cstdint>

class UndoDatum : public UndoAction {
public:
    UndoDatum(int32_t oldId, int32_t newId, int32_t prim, int32_t sec, int32_t zero, int32_t yZero, int32_t zZero);
    ~UndoDatum() override = default;
    void undo() override;

protected:
    // Steps 1 to 7 of a frame undo; false when a frame was missing.
    bool undoFrame();
    // Takes the change's step off the program; a DRO zero merged into the last step narrows it.
    virtual void removeRecordedStep();
    static void announceChange();

    int32_t mNewId;
    int32_t mOldId;
    int32_t mPrimId;
    int32_t mSecId;
    int32_t mZeroId;
    int32_t mYZeroId;
    int32_t mZZeroId;
    bool mLockFeatures;
};

class UndoDroDatum : public UndoDatum {
public:
    UndoDroDatum(int32_t oldId, int32_t newId, int32_t prim, int32_t sec, int32_t zero, int32_t yZero, int32_t zZero);
    // The rotary variant: saves the current Q offset. Frame ids run past any fixed marker value,
    // so the variant has a flag of its own.
    static UndoDroDatum* rotary();
    ~UndoDroDatum() override = default;
    void undo() override;

    bool isRotary() const { return mRotary; }
    // The zero merged its axis into the last step, which had this code before.
    void noteMerged(int32_t previousCode)
    {
        mMerged = true;
        mPreviousCode = previousCode;
    }
    // The Q operation recorded a step of its own.
    void noteQStep() { mQStep = true; }

protected:
    void removeRecordedStep() override;

private:
    UndoDroDatum();

    bool mRotary = false;
    double mQOffset = 0.0;
    bool mMerged = false;
    int32_t mPreviousCode = 0;
    bool mQStep = false;
};
