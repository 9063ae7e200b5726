/*
 * Opens simulated axis boards by device name and passes requests to them through small integer
 * handles. One static registry, under one lock, holds an entry for each device name and the handle
 * table. A board appears either through installSimulatedBoard or on a first open, when the unit's
 * configuration switches it on; the PCI board can then also get its moving stage. ioControl copies
 * the board's shared pointer out of the table and runs the request after the registry's lock is
 * released, so requests do not queue behind each other here and a board closed meanwhile lives
 * until its request returns.
 */
#include "platform/boarddrv/BoardDriver.h"

#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "platform/ini/ProfileSection.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::boarddrv {
namespace {

constexpr const char* kIniFile = "tarvo.ini";
constexpr const char* kIniSection = "SimulatedBoard";
constexpr int32_t kMaxHandles = 64;
// The longest device instance path the ISA board's driver reports.
constexpr std::size_t kPnpInstanceMax = 255;

struct Installed {
    const char* name;    // one of the two device names
    const char* iniKey;  // its switch in the unit's configuration
    // The entry's own share: the board stays, with its state, when the last handle on it is
    // closed, and the next open finds the same one.
    std::shared_ptr<SimulatedBoard> board;
    // "DspStage=1": the PCI board's model and the moving stage behind it.
    std::shared_ptr<PciBoardModel> pciModel = nullptr;
    // This share is what keeps the stage alive: setDspStage and the start hook hold it only
    // weakly.
    std::shared_ptr<DspModel> stage = nullptr;
};

// The lock covers the entries and the handles together. A handle is the index of its slot and a
// null slot is free; each used slot holds its own share of the board, so handles go on working
// with the old board after another is installed under the name.
struct Registry {
    std::mutex guard;
    Installed devices[2] = {{kIsaDeviceName, "HuxAXIS", nullptr, nullptr, nullptr},
                            {kPciDeviceName, "HuxAxisPci", nullptr, nullptr, nullptr}};
    std::shared_ptr<SimulatedBoard> handles[kMaxHandles];
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Folds only ASCII letters, so the locale plays no part. The last comparison holds only when both
// names end together: a name that is merely the start of the other does not match.
bool sameName(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? char(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? char(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

// Null for a null or unknown name. The result points into the registry, so the caller must hold
// its lock for as long as it uses it.
Installed* findDevice(Registry& r, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Installed& d : r.devices)
        if (sameName(d.name, name))
            return &d;
    return nullptr;
}

// One of the section's switches, 0 or 1: anything else ("yes", "1.5") is logged and leaves it off.
bool switchedOn(const char* key)
{
    std::vector<std::string> problems;
    bool on = false;
    ProfileSection(kIniSection, problems, kIniFile).flag(key, on);
    for (const std::string& line : problems)
        logStageLine(line.c_str());
    return on;
}

// The board of the unit's configuration; what its section gets wrong goes to the program's log.
SimulatedBoardConfig configuredBoard()
{
    std::vector<std::string> problems;
    SimulatedBoardConfig config = readBoardConfig(problems);
    for (const std::string& line : problems)
        logStageLine(line.c_str());
    return config;
}

// Clears the published stage only when this entry owns one; otherwise dropping the ISA entry would
// unhook the PCI board's stage.
void dropStage(Installed& d)
{
    if (d.stage != nullptr)
        setDspStage(nullptr);
    d.stage.reset();
    d.pciModel.reset();
}

// The PCI board of the unit's configuration with its signal processor's moving stage: the DSP
// repeats its start notification after each start until the board's first query.
void attachStage(Installed& d)
{
    if (!sameName(d.name, kPciDeviceName) || !switchedOn("DspStage"))
        return;
    d.pciModel = PciBoardModel::attach(d.board);
    d.stage = DspModel::attach(d.board);
    std::vector<std::string> problems;
    const StageDescription stage = readStageDescription(problems);
    d.stage->describe(stage);
    const double powerOn[3] = {double(stage.axes[0].home), double(stage.axes[1].home), double(stage.axes[2].home)};
    d.stage->setProbeScene(readProbeScene(powerOn, problems));
    for (const std::string& line : problems)
        logStageLine(line.c_str());
    // Comes after describe(), because the light is worked out at once from the positions the axes
    // have then.
    if (switchedOn("OeScene"))
        d.stage->setOeLightFromScene();
    // A strong pointer here would let the hook keep the stage alive after dropStage() has let go
    // of it.
    std::weak_ptr<DspModel> weak = d.stage;
    d.pciModel->setStartHook([weak] {
        if (auto model = weak.lock())
            model->announceStart();
    });
    // Published last, so that no other thread finds a stage that is not yet described.
    setDspStage(d.stage);
}

// Null for a handle out of range or closed. The copy is made under the lock, so a closeDevice on
// another thread cannot destroy the board while the caller uses it.
std::shared_ptr<SimulatedBoard> boardOf(DeviceHandle device)
{
    if (device < 0 || device >= kMaxHandles)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    return r.handles[device];
}

}  // namespace

SimulatedBoardConfig readBoardConfig(std::vector<std::string>& problems)
{
    SimulatedBoardConfig config;
    const ProfileSection section(kIniSection, problems, kIniFile);
    struct Whole {
        const char* key;
        double low, high;
        uint32_t& out;
    };
    // Each row ties a key to its range and to the field it fills; a key that gives no usable
    // number leaves the field's default. Both ranges fit uint32_t, and a double holds each whole
    // number up to 4294967295 exactly.
    for (const Whole& w : {Whole{"PciRevision", 0, 4294967295.0, config.pciRevision},
                           Whole{"DatagramQueue", 1, 4096, config.datagramQueue}}) {
        double value = 0;
        if (section.number(w.key, w.low, w.high, true, value, "a whole number in range"))
            w.out = uint32_t(value);
    }
    std::string pnp;
    if (section.text("PnpInstance", pnp)) {
        // 255 characters are still taken. A longer text is reported by its first 255 and the
        // default stays.
        if (pnp.size() <= kPnpInstanceMax)
            config.pnpInstance = pnp;
        else
            section.bad("PnpInstance", pnp.substr(0, kPnpInstanceMax), "longer than 255 characters");
    }
    return config;
}

std::shared_ptr<SimulatedBoard> installSimulatedBoard(const char* name, const SimulatedBoardConfig& config)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    Installed* d = findDevice(r, name);
    if (d == nullptr)
        return nullptr;
    // The old stage goes before its board is replaced. The new board gets none: a stage is
    // attached only where openDevice makes the board from the configuration.
    dropStage(*d);
    d->board = std::make_shared<SimulatedBoard>(config);
    return d->board;
}

std::shared_ptr<SimulatedBoard> simulatedBoard(const char* name)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    Installed* d = findDevice(r, name);
    return d != nullptr ? d->board : nullptr;
}

// Afterwards each handle is closed, so requests answer EBADF, and the next open reads the
// configuration's switches again.
void removeSimulatedBoards()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    for (Installed& d : r.devices) {
        dropStage(d);
        d.board.reset();
    }
    for (auto& h : r.handles)
        h.reset();
}

DeviceHandle openDevice(const char* name)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    Installed* d = findDevice(r, name);
    if (d == nullptr)
        return kInvalidDevice;
    // The configuration is read only while the entry is empty, so an installed board takes
    // precedence over it, and a switch turned on later counts at the next open.
    if (d->board == nullptr && switchedOn(d->iniKey)) {
        d->board = std::make_shared<SimulatedBoard>(configuredBoard());
        attachStage(*d);
    }
    if (d->board == nullptr)
        return kInvalidDevice;
    // The lowest free slot is taken, so the number of a closed handle comes back with a later
    // open. With all 64 in use the open fails, though the board stays in its entry.
    for (DeviceHandle h = 0; h < kMaxHandles; ++h) {
        if (r.handles[h] == nullptr) {
            r.handles[h] = d->board;
            return h;
        }
    }
    return kInvalidDevice;
}

void closeDevice(DeviceHandle device)
{
    if (device < 0 || device >= kMaxHandles)
        return;
    std::shared_ptr<SimulatedBoard> board;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.guard);
        // Moving the pointer out empties the slot, so a second close of the same handle finds null
        // and does nothing. The board's pending requests are cancelled after the lock is released.
        board = std::move(r.handles[device]);
    }
    if (board != nullptr)
        board->cancelPending(device);
}

int ioControl(DeviceHandle device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
              uint32_t* returned, Overlapped* overlapped)
{
    uint32_t written = 0;
    // Cleared before anything can fail, so a caller that looks at the count after an error reads
    // 0.
    if (returned != nullptr)
        *returned = 0;
    std::shared_ptr<SimulatedBoard> board = boardOf(device);
    if (board == nullptr)
        return EBADF;
    int result = board->handle(device, code, static_cast<const uint8_t*>(in), inSize, static_cast<uint8_t*>(out),
                               outSize, written, overlapped);
    if (result == 0 && returned != nullptr)
        *returned = written;
    return result;
}

RegistryRead readIsaPnpInstance(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return RegistryRead::NoValue;
    out[0] = '\0';
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    Installed* d = findDevice(r, kIsaDeviceName);
    // Makes the board just as a first open would, so the key is found whether or not the program
    // has opened the device yet. No stage is needed, as attachStage() gives one only to the PCI
    // board.
    if (d->board == nullptr && switchedOn(d->iniKey))
        d->board = std::make_shared<SimulatedBoard>(configuredBoard());
    if (d->board == nullptr)
        return RegistryRead::NoKey;
    const std::string& value = d->board->config().pnpInstance;
    if (value.empty())
        return RegistryRead::NoValue;
    std::snprintf(out, size, "%s", value.c_str());
    return RegistryRead::Done;
}

void errorText(int code, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    std::snprintf(out, size, "%s", text != nullptr ? text : "Unknown error");
}

}  // namespace platform::boarddrv
