/*
 * Holds what concrete drawing contexts inherit: the drawing state, the stack of saved states, the
 * list of covers and a count of live objects; painting itself is left to derived classes. The
 * setters here filter their input, so what they store in mState can be used without a further
 * check, for instance as a table index. pushState and popState move mState as a whole, derived
 * values such as the monospace width included. Covers lie outside that state, in a list that grows
 * and shrinks at its end.
 */
#include "graphicsapi/core/DeviceContext.h"

#include "graphicsapi/core/ScreenColor.h"
#include "module/OtLog.h"

namespace {

// Derived contexts count too, because the base constructors add one and the base destructor takes
// one off; assignment leaves the number alone. It is a plain integer, so contexts created or
// destroyed on several threads need a common lock.
int32_t gLiveDeviceContexts = 0;

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

DeviceContext::DeviceContext() { ++gLiveDeviceContexts; }

DeviceContext::DeviceContext(const DeviceContext& other)
{
    copyFields(other);
    ++gLiveDeviceContexts;
}

// The target keeps its own saved states and glyph count, so a later popState still returns to what
// the target itself had pushed.
DeviceContext& DeviceContext::operator=(const DeviceContext& other)
{
    if (&other != this)
        copyFields(other);
    return *this;
}

DeviceContext::~DeviceContext() { --gLiveDeviceContexts; }

// A field added to the class must be added here as well, or copies and assignments silently lose
// it.
void DeviceContext::copyFields(const DeviceContext& other)
{
    mScreenWidth = other.mScreenWidth;
    mScreenHeight = other.mScreenHeight;
    mAlphaWidth = other.mAlphaWidth;
    mAlphaRightMargin = other.mAlphaRightMargin;
    mAlphaRight = other.mAlphaRight;
    mAlphaLeft = other.mAlphaLeft;
    mBytesPerPixel = other.mBytesPerPixel;
    mLastFrameIndex = other.mLastFrameIndex;
    mLastAlphaIndex = other.mLastAlphaIndex;
    mState = other.mState;
    // A copy a painter makes draws under the same windows.
    mCoverCount = other.mCoverCount;
    // Slots past the count hold leftovers that the cover tests do not read, so copying the used
    // ones is enough.
    for (int32_t i = 0; i < mCoverCount; ++i)
        mCovers[i] = other.mCovers[i];
}

void DeviceContext::addCover(const ScrRect& rect)
{
    if (mCoverCount < kMaxCovers)
        mCovers[mCoverCount++] = rect;
    else
        mCovers[kMaxCovers - 1].unionWith(rect);
}

// With 5 covers, a count of 2 keeps the first two, while 5, 7 or -1 change nothing.
void DeviceContext::dropCovers(int32_t count)
{
    if (count >= 0 && count < mCoverCount)
        mCoverCount = count;
}

// The 64-bit parameters keep large unsigned coordinates large: 4294967295 is compared as that
// number and not as -1.
bool DeviceContext::anyCoverHolds(int64_t x, int64_t y) const
{
    for (int32_t i = 0; i < mCoverCount; ++i) {
        const ScrRect& c = mCovers[i];
        if (x >= c.getLeft() && x <= c.getRight() && y >= c.getTop() && y <= c.getBottom())
            return true;
    }
    return false;
}

bool DeviceContext::coverMeets(int64_t left, int64_t right, int64_t top, int64_t bottom) const
{
    for (int32_t i = 0; i < mCoverCount; ++i) {
        const ScrRect& c = mCovers[i];
        // Inclusive ranges meet when each starts no later than the other ends: columns 20 to 30
        // meet a cover spanning columns 10 to 20, columns 21 to 30 do not.
        if (left <= c.getRight() && right >= c.getLeft() && top <= c.getBottom() && bottom >= c.getTop())
            return true;
    }
    return false;
}

bool DeviceContext::copyScreen(uint16_t*) { return false; }

bool DeviceContext::stretchVirtualToScreen(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                           uint32_t)
{
    return false;
}

bool DeviceContext::showVirtualLayer() { return false; }

// Reads the size just stored, so the setters call it last. It is virtual, and a derived context
// can work out another width.
void DeviceContext::applyFontSize() { mState.monospaceWidth = mState.fontSize; }

void DeviceContext::getScreenSize(uint32_t& width, uint32_t& height, uint32_t& bytesPerPixel) const
{
    width = mScreenWidth;
    height = mScreenHeight;
    bytesPerPixel = mBytesPerPixel;
}

// The index is not checked here; setColor keeps it within the table.
uint16_t DeviceContext::getBackgroundColor() const { return kColorSchemes[mState.colorScheme].background; }

uint16_t DeviceContext::getForegroundColor() const { return kColorSchemes[mState.colorScheme].foreground; }

void DeviceContext::setFont(int32_t font)
{
    if (font < 0 || font > 4)
        return;
    mState.font = font;
    applyFontSize();
}

void DeviceContext::setFontSize(int32_t size)
{
    if (size <= 0)
        return;
    mState.fontSize = size;
    applyFontSize();
}

void DeviceContext::setColor(int32_t scheme)
{
    if (scheme >= 0 && scheme < kColorSchemeCount)
        mState.colorScheme = scheme;
}

void DeviceContext::setJustification(int32_t justification)
{
    if (justification >= kLeft && justification <= kCentre)
        mState.justification = justification;
}

void DeviceContext::setMargin(int32_t margin)
{
    if (margin >= 0)
        mState.margin = margin;
}

void DeviceContext::setMonospacing(bool on)
{
    mState.monospacing = on ? 1 : 0;
    applyFontSize();
}

void DeviceContext::pushState()
{
    // A state the heap could not hold is pushed as an empty holder, so that the matching
    // popState still finds its own entry and leaves the state as it is.
    CountPtr<DeviceContextState> saved(new DeviceContextState(mState));
    mStates.push(saved);
}

void DeviceContext::popState()
{
    CountPtr<DeviceContextState> saved;
    if (mStates.pop(saved) && saved.isValid())
        mState = *saved;
}

int32_t DeviceContext::liveContexts() { return gLiveDeviceContexts; }

// Counts the base class size for each context: members of derived classes and saved states on the
// heap are not included.
uint32_t DeviceContext::liveContextBytes()
{
    return static_cast<uint32_t>(gLiveDeviceContexts) * static_cast<uint32_t>(sizeof(DeviceContext));
}

void dumpDeviceContextStatistics(OtLog& log, const DeviceContext& context)
{
    log << "**** DeviceContext Statistics: ****" << '\n';
    log << DeviceContext::liveContexts() << " Device Contexts stored in " << DeviceContext::liveContextBytes()
        << " bytes of memory" << '\n';
    log << context.getSavedStateCount() << " Device Context structures in current context stack" << '\n';
    log << "Current context:" << '\n';
    uint32_t tag = context.getEncoding();
    // The tag is taken apart from its highest byte down, so 0x756E6963 reads "unic"; the closing
    // zero ends the string for the log.
    char encoding[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                        static_cast<char>(tag), '\0'};
    log << "Font = " << context.getFont() << ", Encoding = " << encoding
        << ", Font Characeter Size = " << context.getFontSize() << '\n';
    log << "Color = " << context.getColor() << ", Justification = " << context.getJustification()
        << ", margin = " << context.getMargin() << '\n';
    log << "Transparent mode is " << onOff(context.getTransparent()) << '\n';
    log << "Monospacing is " << onOff(context.getMonospacing()) << '\n';
    log << "Monospace width = " << context.getMonospaceWidth() << '\n';
    // The alpha flag is asked first, so it decides the name when both layer flags are set.
    const char* layer = context.getAlphaLayer()     ? "Alpha Layer"
                        : context.getVirtualLayer() ? "Virtual Layer"
                                                    : "Graphics Layer";
    log << "Drawing on " << layer << '\n';
    log << "Total Glyphs Drawn = " << context.getGlyphsDrawn() << '\n';
}
