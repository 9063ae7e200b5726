/*
 * Takes a print job from printer identification to rows and text on a page. initDeviceComm stores
 * the printer's model, PrintContext checks the services, the model name and the row width, and Job
 * opens a PageOutput and draws on it. Constructors report failure through a status: a context's
 * positive status is copied into the job, which then has no page, and its drawing calls return
 * that status. The services' small methods here are plain answers that touch no device.
 */
#include "platform/printkit/PrintKit.h"

#include "platform/printkit/PrintOutput.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace apdk {

SystemServices::SystemServices() = default;
SystemServices::~SystemServices() = default;
int32_t SystemServices::flushIO() { return kNoError; }
int32_t SystemServices::abortIO() { return kNoError; }
void SystemServices::displayPrinterStatus(int32_t) {}
int32_t SystemServices::busyWait(uint32_t) { return kNoError; }
// With this answer initDeviceComm stops before it writes mModel.
int32_t SystemServices::readDeviceId(uint8_t*, int32_t) { return kBadDeviceId; }
bool SystemServices::printerIsAlive() { return true; }
void* SystemServices::allocMem(int32_t size)
{
    // A negative size would turn into a huge one in the cast, so it gets null as zero does. Blocks
    // come from malloc and must go back through freeMem.
    return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
}
int32_t SystemServices::resolutionLimit() { return 300; }
void SystemServices::freeMem(void* block) { std::free(block); }
bool SystemServices::yieldToSystem() { return true; }
int32_t SystemServices::getStatusInfo(uint8_t*) { return kNoError; }
// The bytes are dropped; count, which brings the length in, is set to 0 and the call still
// succeeds.
int32_t SystemServices::toDevice(const uint8_t*, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    return kNoError;
}
int32_t SystemServices::fromDevice(uint8_t*, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    return kNoError;
}
int32_t SystemServices::paperSource() { return 0; }
uint32_t SystemServices::getSystemTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds cut to 32 bits wrap after about 49.7 days, so compare two readings by their
    // unsigned difference, which stays right across one wrap. The monotonic clock ignores changes
    // to the time of day.
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}
float SystemServices::power(float x, float y) { return std::pow(x, y); }
const char* SystemServices::documentTitle() { return "Tarvo"; }

int32_t SystemServices::initDeviceComm()
{
    // The identification is two big-endian length bytes and "KEY:value;" fields.
    uint8_t id[192] = {};
    // Reading at most 190 bytes into 192 zeroed ones leaves two zeros at the end, which strstr
    // needs to stop.
    if (readDeviceId(id, 190) != kNoError)
        return kBadDeviceId;
    const uint32_t length = static_cast<uint32_t>(id[0]) << 8 | id[1];
    // 188 is the 190 bytes asked for less the two length bytes.
    if (length < 2 || length > 188)
        return kBadDeviceId;
    const char* text = reinterpret_cast<const char*>(id + 2);
    const char* model = std::strstr(text, "MDL:");
    if (model == nullptr)
        return kBadDeviceId;
    model += 4;
    std::size_t n = 0;
    // The name ends at ';', a NUL, the stated length or the room in mModel, less one for the
    // terminator. "MDL:Deskjet 6540;" gives the 12 characters "Deskjet 6540" when they fit.
    while (model + n < text + length && model[n] != ';' && model[n] != 0 && n + 1 < sizeof mModel)
        ++n;
    std::memcpy(mModel, model, n);
    mModel[n] = 0;
    return kNoError;
}

PrintContext::PrintContext(SystemServices* services, int32_t inputPixelsPerRow, int32_t, int32_t, int32_t textMode,
                           int32_t, int32_t, int32_t)
    : mServices(services), mInputWidth(inputPixelsPerRow), mTextMode(textMode != 0)
{
    // The null test must stay first, as the next one calls through services. The first failure
    // found is the one kept.
    if (services == nullptr)
        mStatus = kNullPointer;
    else if (services->modelName()[0] == 0)
        mStatus = kBadDeviceId;
    else if (inputPixelsPerRow < 0 || inputPixelsPerRow > kPageDotsX)
        mStatus = kBadInputWidth;
    // A width of 0 is accepted and means the full page width.
    if (mInputWidth == 0)
        mInputWidth = kPageDotsX;
}

int32_t PrintContext::printerFontCount() const { return fontAvailable() ? 1 : 0; }

// Only face 1 exists, matching the count of one font, and the three flags have no effect. The Font
// is made with new and not kept here, so the caller owns it.
Font* PrintContext::realizeFont(int32_t face, int32_t points, int32_t pitch, bool, bool, bool) const
{
    if (face != 1 || points <= 0 || !fontAvailable())
        return nullptr;
    return new Font(points, pitch);
}

namespace {
const char* const kPrinterTypes[] = {"Deskjet 6540", "Deskjet 6500"};
}

// Start with -1 and pass each result back in: the answers are 0, 1, then -1 at the end.
int32_t PrintContext::enumSupportedPrinters(int32_t previous) const
{
    int32_t next = previous + 1;
    return next >= 0 && next < static_cast<int32_t>(sizeof kPrinterTypes / sizeof kPrinterTypes[0]) ? next : -1;
}

const char* PrintContext::printerTypeName(int32_t index) const
{
    return enumSupportedPrinters(index - 1) == index ? kPrinterTypes[index] : "";
}

const char* PrintContext::printerModel() const { return mServices != nullptr ? mServices->modelName() : ""; }

// The context is kept by pointer and used by later drawing calls, so it must outlive the job. The
// page belongs to the job, and the destructor deletes it.
Job::Job(PrintContext* context) : mContext(context)
{
    if (context == nullptr || context->services() == nullptr) {
        mStatus = kNullPointer;
        return;
    }
    if (context->constructorStatus() > 0) {
        mStatus = context->constructorStatus();
        return;
    }
    mPage = PageOutput::start(context->services());
    if (mPage == nullptr) {
        context->services()->displayPrinterStatus(kStatusNoPrinter);
        mStatus = kIoError;
        return;
    }
    // The printer is there again: its next absence is news.
    context->services()->displayPrinterStatus(kStatusReady);
    // ESC E is the PCL printer reset, sent once a page output exists and before anything is drawn.
    const uint8_t reset[] = {0x1B, 'E'};
    uint32_t count = sizeof reset;
    context->services()->toDevice(reset, &count);
}

Job::~Job() { delete mPage; }

int32_t Job::textOut(const char* text, int32_t length, const Font& font, int32_t x, int32_t y)
{
    // This test guards mContext as well: a job built on a null context has no page and returns
    // here.
    if (mPage == nullptr)
        return mStatus > 0 ? mStatus : kSystemError;
    if (text == nullptr || length < 0)
        return kNullPointer;
    if (!mContext->textMode())
        return 18;  // text unsupported in graphics mode
    // The limits are 1152 across and 1584 down, so the last accepted position is 1151, 1583.
    if (x < 0 || y < 0 || x >= 8 * 144 || y >= 11 * 144)
        return 21;  // illegal coordinates
    return mPage->text(text, length, font.points(), x, y) ? kNoError : kIoError;
}

int32_t Job::sendRasters(const uint8_t* row)
{
    if (mPage == nullptr)
        return mStatus > 0 ? mStatus : kSystemError;
    if (mContext->textMode())
        return 19;  // graphics unsupported in text mode
    const int32_t y = mPage->nextRow();
    // The row is counted before it is checked or drawn, so a failed row still uses up its place
    // and rows past the end keep returning 25.
    mPage->setNextRow(y + 1);
    if (y >= kPageDotsY)
        return 25;  // past the page's length
    return mPage->rasterRow(y, row, mContext->inputWidth()) ? kNoError : kIoError;
}

}  // namespace apdk
