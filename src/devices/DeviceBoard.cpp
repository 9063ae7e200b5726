/*
 * Holds the one active axis board, the factory that finds or makes boards, and a counter model
 * whose counts are set from outside. A board that detectAxisBoard or createEmulatedBoard obtains
 * becomes active at once; a null result leaves the previous board in place.
 */
#include "devices/DeviceBoard.h"

#include <new>

bool EmulatedBoard::initializeBoard(int32_t mode)
{
    mInitMode = mode;
    return true;
}

void EmulatedBoard::resetCounters()
{
    ++mResets;
    for (int32_t& c : mCounts)
        c = 0;
}

void EmulatedBoard::startReferenceMarkSearch(const uint8_t* search, const uint8_t*, const uint8_t*, int32_t, int32_t)
{
    ++mSearchStarts;
    // Rebuilt on every start, so a call with no axis selected turns the search off.
    mSearchOn = false;
    for (int i = 0; i < 4; ++i)
        mSearchOn = mSearchOn || search[i] != 0;
}

void EmulatedBoard::getCounts(int32_t counts[4], int32_t status[4], bool errors[4])
{
    for (int i = 0; i < 4; ++i) {
        counts[i] = mCounts[i];
        status[i] = mStatus[i];
        errors[i] = mErrors[i];
        // A raised error is handed out once; the next reading is false unless raiseError is called
        // again.
        mErrors[i] = false;
    }
}

void EmulatedBoard::setCount(int32_t axis, int32_t count)
{
    if (axis >= 0 && axis < 4)
        mCounts[axis] = count;
}

void EmulatedBoard::raiseError(int32_t axis)
{
    if (axis >= 0 && axis < 4)
        mErrors[axis] = true;
}

namespace {

DeviceBoard* detectNothing() { return nullptr; }

DeviceBoard* createDefault(int32_t type)
{
    if (type == DeviceBoard::kEmulatedCnc)
        return new (std::nothrow) EmulatedBoard(type);
    return nullptr;
}

BoardFactory gFactory{detectNothing, createDefault};
DeviceBoard* gActive = nullptr;

} // namespace

void setBoardFactory(const BoardFactory& factory)
{
    // A null entry falls back to the built-in function, so detect and create can be called without
    // a check.
    gFactory.detect = factory.detect != nullptr ? factory.detect : detectNothing;
    gFactory.create = factory.create != nullptr ? factory.create : createDefault;
}

DeviceBoard* detectAxisBoard()
{
    DeviceBoard* board = gFactory.detect();
    if (board != nullptr)
        setActiveBoard(board);
    return board;
}

DeviceBoard* createEmulatedBoard(int32_t type)
{
    DeviceBoard* board = gFactory.create(type);
    if (board != nullptr)
        setActiveBoard(board);
    return board;
}

DeviceBoard* activeBoard() { return gActive; }

void setActiveBoard(DeviceBoard* board)
{
    // Setting the same board again must return here, or the delete below would destroy the board
    // being kept.
    if (board == gActive)
        return;
    // The board must come from new, and pointers earlier taken from activeBoard() dangle after
    // this.
    delete gActive;
    gActive = board;
}
