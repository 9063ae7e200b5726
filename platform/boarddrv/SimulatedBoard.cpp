/*
 * Plays the driver's side of the board: handle takes a request code with its buffers and answers
 * from state kept under one mutex. A request passes the injected faults, then the size check, and
 * then goes either to the register model, if one is set and the request concerns a register, or to
 * answer. Refused requests are logged as well. The other members act from the board's side,
 * queuing datagrams, raising interrupts and looking at what was sent. The model and the datagram
 * handler run with the mutex released, so they may call back into the board.
 */
#include "platform/boarddrv/SimulatedBoard.h"

#include <cerrno>
#include <cstring>

namespace platform::boarddrv {
namespace {

uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Bytes each request needs at least, in and out.
struct Shape {
    uint32_t code;
    uint32_t in;
    uint32_t out;
};

// Register requests begin with a four-byte offset, so a byte write needs 5 bytes and a word write
// 6. A code without a row here is refused with EINVAL, so a new request needs a row as well as a
// case in answer.
constexpr Shape kShapes[] = {
    {kReadByteRegister, 4, 1},
    {kReadWordRegister, 4, 2},
    {kWriteByteRegister, 5, 0},
    {kWriteWordRegister, 6, 0},
    {kSetEventNotification, 4, 0},
    {kGetLatchedPositions2, 0, kLatchedPositionBytes},
    {kEndPositionLatching, 0, 0},
    {kBeginPositionLatching, 4, 4},
    {kGetLatchedPositions1, 0, kLatchedPositionBytes},
    {kSetAsyncInterruptMode, 0, 0},
    {kSendDatagram, kDatagramBytes, kDatagramBytes},
    {kGetDatagram, 0, kDatagramBytes},
    {kSetInterruptMode, 2, 0},
    {kReadFastZPosition, 0, 4},
    {kReadPciRevision, 0, 4},
};

const Shape* shapeOf(uint32_t code)
{
    for (const Shape& s : kShapes)
        if (s.code == code)
            return &s;
    return nullptr;
}

}  // namespace

// Reads the plain register bytes. While a register model is set, driver requests go to the model
// instead, and these bytes do not follow them.
uint8_t SimulatedBoard::reg8(uint32_t offset) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return offset < kRegisterBytes ? mRegisters[offset] : 0xFF;
}

uint16_t SimulatedBoard::reg16(uint32_t offset) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    // A word needs two bytes, so the last usable offset is kRegisterBytes - 2. Out of range reads
    // as all ones here, whereas a driver request gets EFAULT.
    if (offset >= kRegisterBytes - 1)
        return 0xFFFF;
    return uint16_t(mRegisters[offset] | mRegisters[offset + 1] << 8);
}

void SimulatedBoard::setReg8(uint32_t offset, uint8_t value)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (offset < kRegisterBytes)
        mRegisters[offset] = value;
}

void SimulatedBoard::setReg16(uint32_t offset, uint16_t value)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (offset >= kRegisterBytes - 1)
        return;
    mRegisters[offset] = uint8_t(value);
    mRegisters[offset + 1] = uint8_t(value >> 8);
}

bool SimulatedBoard::pushDatagram(const uint8_t bytes[kDatagramBytes])
{
    EventHandle event;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        // A full queue stores nothing and signals nothing; the caller learns of it from the
        // result.
        if (mToHost.size() >= mConfig.datagramQueue)
            return false;
        Datagram d;
        std::memcpy(d.bytes, bytes, kDatagramBytes);
        mToHost.push_back(d);
        // The event is copied under the lock and signalled after it, so a woken thread does not
        // run straight into a held mutex.
        event = mNotification;
    }
    signalEvent(event);
    return true;
}

// Takes the oldest datagram the host sent. The queue fills only while no handler is set, since a
// handler receives datagrams directly.
bool SimulatedBoard::popSentDatagram(uint8_t bytes[kDatagramBytes])
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (mToBoard.empty())
        return false;
    std::memcpy(bytes, mToBoard.front().bytes, kDatagramBytes);
    mToBoard.pop_front();
    return true;
}

std::size_t SimulatedBoard::sentCount() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mToBoard.size();
}

void SimulatedBoard::raiseInterrupt()
{
    EventHandle event;
    EventHandle async = kNoEvent;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        event = mNotification;
        if (mPendingAsync != nullptr) {
            // The request is marked complete before its event is signalled, so a waiter that wakes
            // sees it finished. Forgetting the pointer makes each asynchronous request complete
            // once, and the caller's block is not touched by later interrupts.
            mPendingAsync->completed = 1;
            async = mPendingAsync->event;
            mPendingAsync = nullptr;
            mPendingFrom = kInvalidDevice;
        }
    }
    signalEvent(event);
    signalEvent(async);
}

EventHandle SimulatedBoard::notificationEvent() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mNotification;
}

int32_t SimulatedBoard::interruptMode() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mInterruptMode;
}

void SimulatedBoard::injectFault(uint32_t code, Fault fault, int count, int error)
{
    std::lock_guard<std::mutex> lock(mGuard);
    // Faults are kept in the order given, and the first one matching a code is used. A count of 0
    // or less lasts until clearFaults, and an error of 0 becomes EIO.
    mFaults.push_back({code, fault, count, error != 0 ? error : EIO});
}

void SimulatedBoard::clearFaults()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mFaults.clear();
}

std::vector<DriverAccess> SimulatedBoard::accessLog() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    std::vector<DriverAccess> log;
    log.reserve(mLogCount);
    // Copies the ring from its oldest entry on, wrapping at the end of the storage.
    for (std::size_t i = 0; i < mLogCount; ++i)
        log.push_back(mLog[(mLogStart + i) % kAccessLogLimit]);
    return log;
}

void SimulatedBoard::clearAccessLog()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mLogStart = 0;
    mLogCount = 0;
}

// Keeps the latest kAccessLogLimit requests in a ring that is allocated on first use. The caller
// must hold mGuard.
void SimulatedBoard::log(const DriverAccess& access)
{
    if (mLog.empty())
        mLog.resize(kAccessLogLimit);
    if (mLogCount < kAccessLogLimit) {
        mLog[(mLogStart + mLogCount++) % kAccessLogLimit] = access;
        return;
    }
    // Once the ring is full, the oldest slot is also the next to write. Moving the start on by one
    // keeps the entries in order.
    mLog[mLogStart] = access;  // The oldest goes.
    mLogStart = (mLogStart + 1) % kAccessLogLimit;
}

void SimulatedBoard::cancelPending(DeviceHandle from)
{
    std::lock_guard<std::mutex> lock(mGuard);
    // Only the handle that made the request can cancel it. The block is neither completed nor
    // signalled, but the board drops its pointer, so a later interrupt will not write to it.
    if (mPendingAsync != nullptr && mPendingFrom == from) {
        mPendingAsync = nullptr;
        mPendingFrom = kInvalidDevice;
    }
}

int SimulatedBoard::handle(DeviceHandle from, uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out,
                           uint32_t outSize, uint32_t& returned, Overlapped* overlapped)
{
    returned = 0;
    // The input as it came: a request may answer into the same buffer.
    DriverAccess access;
    access.code = code;
    access.inSize = inSize;
    access.outSize = outSize;
    // Short input is copied as far as it goes, and longer input is cut at kDatagramBytes.
    if (in != nullptr)
        std::memcpy(access.in, in, inSize < kDatagramBytes ? inSize : kDatagramBytes);
    std::unique_lock<std::mutex> lock(mGuard);
    int result = 0;
    bool statusZero = false;
    for (auto it = mFaults.begin(); it != mFaults.end(); ++it) {
        if (it->code != code)
            continue;
        // A refusal ends the request with its error. The other kind lets it through but makes a
        // datagram request report status 0.
        if (it->fault == Fault::Refuse)
            result = it->error;
        else
            statusZero = true;
        // A count of 2 affects two requests and is then removed. Erasing invalidates the iterator,
        // so the loop has to end right after it.
        if (it->count > 0 && --it->count == 0)
            mFaults.erase(it);
        break;
    }
    const Shape* shape = shapeOf(code);
    if (result == 0 && shape == nullptr)
        result = EINVAL;
    // An unknown code has already set result, so shape is not null when it is read here. Buffers
    // may be null only where the request needs no bytes in that direction.
    if (result == 0 && (inSize < shape->in || outSize < shape->out || (shape->in > 0 && in == nullptr) ||
                        (shape->out > 0 && out == nullptr)))
        result = EINVAL;
    const bool registerRequest = code == kReadByteRegister || code == kReadWordRegister || code == kWriteByteRegister ||
                                 code == kWriteWordRegister;
    if (result == 0 && registerRequest && mModel != nullptr) {
        // This copy keeps the model alive during the call even if another thread replaces it once
        // the lock is released.
        std::shared_ptr<RegisterModel> model = mModel;
        // The entry is written before the model runs, so requests the model causes in turn are
        // logged after this one.
        log(access);
        lock.unlock();
        modelRequest(*model, code, in, out, returned);
        return 0;
    }
    if (result == 0)
        result = answer(code, in, inSize, out, outSize, returned, overlapped, statusZero, from);
    access.result = result;
    log(access);
    // A non-zero status in the answer means the datagram was taken. The handler gets the saved
    // input, because the answer may have overwritten the caller's block.
    if (result == 0 && code == kSendDatagram && mHandler != nullptr && readLe32(out) != 0) {
        std::shared_ptr<const DatagramHandler> handler = mHandler;
        lock.unlock();
        (*handler)(access.in);
    }
    return result;
}

// A null model brings the plain register bytes back into use, with the contents they had before.
void SimulatedBoard::setRegisterModel(std::shared_ptr<RegisterModel> model)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mModel = std::move(model);
}

// Runs without mGuard and translates between little-endian request bytes and register values. The
// model receives any offset, without the range check that the plain registers have.
void SimulatedBoard::modelRequest(RegisterModel& model, uint32_t code, const uint8_t* in, uint8_t* out,
                                  uint32_t& returned)
{
    const uint32_t offset = readLe32(in);
    switch (code) {
    case kReadByteRegister:
        out[0] = uint8_t(model.readRegister(offset, 1));
        returned = 1;
        break;
    case kReadWordRegister: {
        const uint16_t value = model.readRegister(offset, 2);
        out[0] = uint8_t(value);
        out[1] = uint8_t(value >> 8);
        returned = 2;
        break;
    }
    case kWriteByteRegister:
        model.writeRegister(offset, in[4], 1);
        break;
    // Only the four register codes get here, so what remains is the word write.
    default:
        model.writeRegister(offset, uint16_t(in[4] | in[5] << 8), 2);
        break;
    }
}

void SimulatedBoard::setDatagramHandler(DatagramHandler handler)
{
    std::lock_guard<std::mutex> lock(mGuard);
    // An empty function removes the handler, and sent datagrams are queued again. The shared
    // pointer lets handle keep the current handler while it runs, even if it is replaced
    // meanwhile.
    if (handler)
        mHandler = std::make_shared<const DatagramHandler>(std::move(handler));
    else
        mHandler.reset();
}

// Serves a request whose buffer sizes handle has already checked, so the cases index in and out
// directly. The caller holds mGuard, so nothing here may call a member that locks it.
int SimulatedBoard::answer(uint32_t code, const uint8_t* in, uint32_t, uint8_t* out, uint32_t, uint32_t& returned,
                           Overlapped* overlapped, bool statusZero, DeviceHandle from)
{
    switch (code) {
    case kReadByteRegister: {
        uint32_t offset = readLe32(in);
        if (offset >= kRegisterBytes)
            return EFAULT;
        out[0] = mRegisters[offset];
        returned = 1;
        return 0;
    }
    case kReadWordRegister: {
        uint32_t offset = readLe32(in);
        if (offset >= kRegisterBytes - 1)
            return EFAULT;
        out[0] = mRegisters[offset];
        out[1] = mRegisters[offset + 1];
        returned = 2;
        return 0;
    }
    case kWriteByteRegister: {
        uint32_t offset = readLe32(in);
        if (offset >= kRegisterBytes)
            return EFAULT;
        mRegisters[offset] = in[4];
        return 0;
    }
    case kWriteWordRegister: {
        uint32_t offset = readLe32(in);
        if (offset >= kRegisterBytes - 1)
            return EFAULT;
        mRegisters[offset] = in[4];
        mRegisters[offset + 1] = in[5];
        return 0;
    }
    case kSetEventNotification:
        mNotification = readLe32(in);
        return 0;
    case kSetInterruptMode:
        // The word is widened without sign: 0xFFFF becomes 65535, not -1.
        mInterruptMode = int32_t(uint16_t(in[0] | in[1] << 8));
        return 0;
    case kSetAsyncInterruptMode:
        if (overlapped == nullptr)
            return EINVAL;
        overlapped->completed = 0;
        // One request waits at a time, and a later one takes its place. The block belongs to the
        // caller and must stay valid until an interrupt completes it or cancelPending drops it.
        mPendingAsync = overlapped;
        mPendingFrom = from;
        return 0;
    case kSendDatagram: {
        // The status goes back into the caller's block: non-zero taken, 0 queue full.
        uint8_t copy[kDatagramBytes];
        // Input and output may be the same buffer, and memcpy does not allow overlap, so the bytes
        // go through a copy.
        std::memcpy(copy, in, kDatagramBytes);
        // The queue limit applies only without a handler, since a handler takes the datagram at
        // once and nothing is stored.
        const bool taken = !statusZero && (mHandler != nullptr || mToBoard.size() < mConfig.datagramQueue);
        if (taken && mHandler == nullptr) {
            Datagram d;
            std::memcpy(d.bytes, copy, kDatagramBytes);
            mToBoard.push_back(d);
        }
        std::memcpy(out, copy, kDatagramBytes);
        writeLe32(out, taken ? 1 : 0);
        returned = kDatagramBytes;
        return 0;
    }
    case kGetDatagram:
        std::memset(out, 0, kDatagramBytes);
        // With nothing waiting, the block stays zero and the request still succeeds, so status 0
        // is what tells the host. An injected zero status gives the same answer and leaves the
        // datagram queued for the next request.
        if (!statusZero && !mToHost.empty()) {
            std::memcpy(out, mToHost.front().bytes, kDatagramBytes);
            mToHost.pop_front();
            if (readLe32(out) == 0)
                writeLe32(out, 1);  // A waiting datagram always reads with a status.
        }
        returned = kDatagramBytes;
        return 0;
    case kGetLatchedPositions1:
    case kGetLatchedPositions2:
        std::memset(out, 0, kLatchedPositionBytes);
        returned = kLatchedPositionBytes;
        return 0;
    case kBeginPositionLatching: {
        uint8_t copy[4];
        // The four input bytes are echoed, again through a copy in case both buffers are the same.
        std::memcpy(copy, in, 4);
        std::memcpy(out, copy, 4);
        returned = 4;
        return 0;
    }
    case kEndPositionLatching:
        return 0;
    case kReadFastZPosition:
        writeLe32(out, 0);
        returned = 4;
        return 0;
    case kReadPciRevision:
        writeLe32(out, mConfig.pciRevision);
        returned = 4;
        return 0;
    default:
        return EINVAL;
    }
}

}  // namespace platform::boarddrv
