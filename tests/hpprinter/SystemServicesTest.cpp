/*
 * Checks the services the printer kit calls on its host: status messages, waiting, device
 * identification, memory and the captured output. RecordingServices stands in for the clock and
 * the status box, so time passes when a loop step moves it and a box becomes an entry in a list.
 * The capture switch and the print buffer are static, shared by all service objects, so the
 * capture test switches capturing off and empties the buffer before it ends.
 */
#include "hpprinter/TarvoSystemServices.h"

#include "hpprinter/RecordingServices.h"

#include "hpprinter/PrintStatusListener.h"
#include "platform/hostfiles/HostFiles.h"
#include "services/ScopedService.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class RecordingPrintStatus : public PrintStatusListener {
public:
    int32_t cancels = 0;
    void printCancelled() override { ++cancels; }
};

}  // namespace

TEST(KitErrorText, namesEveryKnownCodeAndNoErrorForTheRest)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "No Error Found"},          {23, "No Error Found"},
        {-25, "No Error Found"},        {-31, "Warning: 3-Sided Full Bleed on photo paper only"},
        {1, "Error: Job Cancelled"},    {32, "Error: I/O Error"},
        {-1, "Warning: Mode mismatch"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(kitErrorText(code), text) << code;
}

TEST(TarvoSystemServices, aStatusIsShownOncePerChange)
{
    struct Case {
        std::vector<int32_t> codes;
        size_t boxes;
        int32_t lastButtons;
    };
    // A row holds the codes sent, the boxes expected and the button set of the last box. 3, 4, 3
    // gives three boxes because a code counts as new against the one just before it, not against
    // all seen. Status 1 is the state after construction and shows no box, so its button set is
    // not compared.
    const Case cases[] = {
        {{3, 3}, 1, 4}, {{3, 4, 3}, 3, 4}, {{1}, 0, 0}, {{18}, 1, 2}, {{21, 25}, 1, 2}, {{9, 14}, 2, 4},
    };
    for (const Case& c : cases) {
        RecordingServices services;
        for (int32_t code : c.codes)
            services.displayPrinterStatus(code);
        EXPECT_EQ(services.boxes.size(), c.boxes) << c.codes[0];
        if (!services.boxes.empty()) {
            EXPECT_EQ(services.boxes.back().second, c.lastButtons) << c.codes[0];
        }
        // A repeat of the first status after construction is no change at all.
        EXPECT_EQ(services.statusShown(), c.codes == std::vector<int32_t>{1} ? 0 : 1);
    }
}

TEST(TarvoSystemServices, aCancelledPrintingEmptiesTheTitleMessages)
{
    RecordingPrintStatus heard;
    // heard is declared first, so it outlives the scope that installs it.
    ScopedService<PrintStatusListener> installed(&heard, printStatusListener, setPrintStatusListener);
    RecordingServices services;
    services.displayPrinterStatus(3);
    EXPECT_EQ(heard.cancels, 0);
    services.displayPrinterStatus(2);
    EXPECT_EQ(heard.cancels, 1);
    services.displayPrinterStatus(2);
    EXPECT_EQ(heard.cancels, 1) << "a repeated status is no change";
}

TEST(TarvoSystemServices, busyWaitRunsTheLoopForItsTimeOrUntilAStatus)
{
    struct Case {
        const char* name;
        uint32_t start;
        uint32_t msec;
        int32_t statusAtStep;
        int32_t steps;
        bool logged;
    };
    // The clock moves 100 a step, so 1000 takes 10 steps; the third row would take 50 but ends at
    // step 3, where the loop reports status 5. In the last row the tick wraps at the third step,
    // 0xFFFFFF00 + 300 giving 44, so elapsed time has to be an unsigned difference rather than a
    // comparison with an end time.
    const Case cases[] = {
        {"no time", 1000, 0, -1, 0, false},
        {"whole wait", 1000, 1000, -1, 10, true},
        {"a status ends it", 1000, 5000, 3, 3, true},
        {"across the tick wrap", 0xFFFFFF00u, 1000, -1, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServices services;
        services.tick = c.start;
        services.statusAtStep = c.statusAtStep;
        LogCapture log;
        EXPECT_EQ(services.busyWait(c.msec), 0);
        EXPECT_EQ(services.steps, c.steps);
        EXPECT_EQ(log.contains("Busy Wait, msec = "), c.logged);
    }
}

TEST(TarvoSystemServices, theDeviceIdentificationIsThatOfAReadyDeskjet)
{
    RecordingServices services;
    EXPECT_EQ(services.constructorStatus(), 0);
    EXPECT_STREQ(services.modelName(), "Deskjet 6500");
    uint8_t id[200];
    std::memset(id, 0x55, sizeof id);
    ASSERT_EQ(services.readDeviceId(id, 190), 0);
    EXPECT_EQ(id[0], 0x00);
    EXPECT_EQ(id[1], 0xBC);
    EXPECT_EQ(id[2], 0xBC);
    const std::string text(reinterpret_cast<const char*>(id + 3));
    // 3 leading bytes, 186 characters and the closing zero make 190, the smallest buffer accepted.
    // The 0x55 fill shows which bytes were left alone.
    EXPECT_EQ(text.size(), 186u);
    EXPECT_EQ(text.rfind("MFG:HP;MDL:Deskjet 6500;CMD:MLC,PCL,PML,DW-PCL,DESKJET,DYN;CLS:PRINTER;DES:6540;SN:", 0), 0u);
    EXPECT_NE(text.find(";J:" + std::string(20, ' ') + ";Z:"), std::string::npos);
    EXPECT_EQ(id[190], 0x55);

    // A buffer too small for it gets nothing.
    std::memset(id, 0x55, sizeof id);
    EXPECT_NE(services.readDeviceId(id, 189), 0);
    EXPECT_EQ(id[0], 0x55);
    EXPECT_EQ(id[188], 0x55);
}

TEST(TarvoSystemServices, memoryOfNoSizeIsNone)
{
    RecordingServices services;
    EXPECT_EQ(services.allocMem(0), nullptr);
    EXPECT_EQ(services.allocMem(-4), nullptr);
    void* block = services.allocMem(64);
    EXPECT_NE(block, nullptr);
    services.freeMem(block);
    services.freeMem(nullptr);
}

TEST(TarvoSystemServices, deviceOutputIsKeptOnlyWhileCapturingAndDumpedWhole)
{
    RecordingServices services;
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    uint32_t count = sizeof bytes;
    EXPECT_EQ(services.toDevice(bytes, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(TarvoSystemServices::printBufferFill(), 0u);

    TarvoSystemServices::setCapturing(true);
    // toDevice sets count to 0, so it is filled again before each call. 5 and 2 bytes make the 7
    // expected below.
    count = sizeof bytes;
    services.toDevice(bytes, &count);
    count = 2;
    services.toDevice(bytes, &count);
    TarvoSystemServices::setCapturing(false);
    EXPECT_EQ(TarvoSystemServices::printBufferFill(), 7u);

    char folder[4096];
    ASSERT_TRUE(platform::usbFolder(folder, sizeof folder));
    const std::string dump = std::string(folder) + "/dump.bin";
    {
        // This text is longer than the 7 bytes dumped, so a dump that wrote over the file without
        // cutting it would leave a tail.
        std::ofstream old(dump, std::ios::binary);
        old << "an older dump, longer than the new one";
    }
    LogCapture log;
    services.dumpPrintBuffer();
    EXPECT_TRUE(log.contains("Dumping usb printout, size = 7 @ "));
    EXPECT_TRUE(log.contains("USB Printout completed @ "));
    EXPECT_EQ(TarvoSystemServices::printBufferFill(), 0u);
    std::ifstream in(dump, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, std::string("\x01\x02\x03\x04\x05\x01\x02", 7));
    std::remove(dump.c_str());
}
