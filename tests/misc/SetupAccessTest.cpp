/*
 * Checks how access codes entered in setup turn into a level, how codes and level are stored, and
 * what is left after a restart. Tests load the settings from a test image, enter codes through
 * setPassword, and then look at the level in gSystemConfig, the answers of gSetupSettings and the
 * raw records in the image. A test that plants its own record writes it before a load, because the
 * load is what reads, converts or replaces it. A restart in the middle of a test separates what
 * was stored from what was only held in memory.
 */
#include "MiscTestSupport.h"

#include <chrono>

#include "module/CommandBus.h"

namespace {

// The first three codes grant levels 1 to 3, and the load stores them as digests under AccessCode1
// to AccessCode3. The other two grant no level: setPassword answers them with a request that its
// caller has to carry out.
const char* const kLevel1 = "291746";
const char* const kLevel2 = "614392";
const char* const kLevel3 = "837261";
const char* const kCrosshair = "205938";
const char* const kTestFeatures = "726914";

class SetupAccessTest : public SettingsImageTest {
protected:
    void SetUp() override
    {
        SettingsImageTest::SetUp();
        // exchange returns the old value while setting the new one, so TearDown can put back
        // exactly what was there and the true set here does not leak into later tests.
        mWasRunning = G_moduleState.exchange(true);
    }
    void TearDown() override
    {
        G_moduleState = mWasRunning;
        SettingsImageTest::TearDown();
    }

    SetupSettings& settings() { return *gSetupSettings; }
    int level() const { return gSystemConfig.getPasswordLevel(); }
    void restart()
    {
        restartImage();
        loadAll();
    }
    // Returns the raw bytes, or an empty vector when the key is absent, so a size check on the
    // result also proves that the record exists.
    std::vector<uint8_t> storedPassword() const
    {
        uint32_t size = 0;
        if (!gSramManager->getDataSize(3, "Password", size))
            return {};
        std::vector<uint8_t> bytes(size);
        gSramManager->getData(3, "Password", bytes.data(), size);
        return bytes;
    }
    // Writes text as two bytes per character, low byte first, closed by a two-byte zero: a
    // six-digit code takes 14 bytes. A failing ASSERT_TRUE leaves only this helper, and the
    // calling test goes on.
    static void storePlain(const char* key, const char* text)
    {
        std::vector<uint8_t> bytes;
        for (const char* p = text; *p != '\0'; ++p) {
            bytes.push_back(uint8_t(*p));
            bytes.push_back(0);
        }
        bytes.push_back(0);
        bytes.push_back(0);
        ASSERT_TRUE(sramWrite(3, key, static_cast<const void*>(bytes.data()), uint32_t(bytes.size())));
    }

    bool mWasRunning = false;
};

TEST_F(SetupAccessTest, codesGrantTheirLevelsAndNothingElseDoes)
{
    loadAll();
    EXPECT_EQ(level(), 0);
    EXPECT_FALSE(settings().hasPassword());
    struct Case {
        std::string text;
        int level;
    };
    const Case cases[] = {
        {kLevel1, 1},
        {kLevel2, 2},
        {kLevel3, 3},
        {kTestFeatures, 0},
        {"", 0},
        {std::string(kLevel3) + " ", 0},
        {std::string(kLevel2).substr(0, 5), 0},
        {"000000", 0},
    };
    // The rows share one settings object, so a row expecting 0 after a level was granted also
    // proves that the old level is dropped: the test feature code follows level 3 and must bring
    // it down to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings().setPassword(c.text.c_str());
        EXPECT_EQ(level(), c.level);
        // The fallback 9 is no level in the table, so a missing key fails the comparison instead
        // of passing as level 0.
        EXPECT_EQ(sramRead(0, "PasswordLevel", uint8_t(9)), c.level);
        EXPECT_EQ(settings().accessLevelFor(c.text.c_str()), c.level);
    }
    EXPECT_TRUE(settings().isSetupPassword(kLevel1));
    EXPECT_FALSE(settings().isSetupPassword(kLevel2));
}

TEST_F(SetupAccessTest, onlyTheHighestLevelSurvivesARestartAndOnlyWhenPrivilegesAreKept)
{
    struct Case {
        const char* code;
        const char* keepPrivs;
        int levelAfterRestart;
    };
    const Case cases[] = {
        {kLevel2, "1", 0},
        {kLevel3, "1", 3},
        {kLevel3, "0", 0},
        {kTestFeatures, "1", 0},
    };
    // Every row sets both KeepPrivs and the code, so none depends on what the previous row left in
    // the image. The second restart is the one under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " keep " + c.keepPrivs);
        restart();
        settings().setKeepPrivs(c.keepPrivs);
        settings().setPassword(c.code);
        restart();
        EXPECT_EQ(level(), c.levelAfterRestart);
        EXPECT_EQ(settings().hasPassword(), c.levelAfterRestart == 3);
    }
}

TEST_F(SetupAccessTest, crosshairCodeAsksForTheCalibrationAndChangesNothing)
{
    loadAll();
    EXPECT_EQ(settings().setPassword(kLevel3), SetupSettings::PasswordCode::kAccess);
    const std::vector<uint8_t> before = storedPassword();
    EXPECT_EQ(settings().setPassword(kCrosshair), SetupSettings::PasswordCode::kCrosshairCalibration);
    EXPECT_EQ(level(), 3);
    // Comparing the bytes, not just the level, also catches a password record that was written
    // again for the same code.
    EXPECT_EQ(storedPassword(), before);
}

// Unlike the crosshair code, this one takes away the level already held: level 2 is granted first
// and must be 0 afterwards. setPassword only returns the request, so the point list stays empty
// here.
TEST_F(SetupAccessTest, testFeatureCodeAsksForTheFillAtLevelZero)
{
    loadAll();
    EXPECT_EQ(settings().setPassword(kLevel2), SetupSettings::PasswordCode::kAccess);
    EXPECT_EQ(settings().setPassword(kTestFeatures), SetupSettings::PasswordCode::kTestFeatures);
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(pane.points.empty()) << "the caller fills the list";
}

TEST_F(SetupAccessTest, leavingSetupDropsTheLevelUnlessPrivilegesAreKept)
{
    loadAll();
    settings().setPassword(kLevel2);
    settings().leaveSetup();
    EXPECT_EQ(level(), 0);
    EXPECT_FALSE(settings().hasPassword());

    settings().setKeepPrivs("1");
    settings().setPassword(kLevel2);
    settings().leaveSetup();
    // Level 2 outlives leaving setup when privileges are kept, although it would not outlive a
    // restart; only level 3 does both.
    EXPECT_EQ(level(), 2);
}

TEST_F(SetupAccessTest, noCodeTextReachesTheImageOrTheLog)
{
    // The capture starts before the load, so lines logged while the factory codes are being stored
    // are searched too.
    LogCapture log;
    loadAll();
    for (const char* code : {kLevel1, kLevel2, kLevel3, kCrosshair, kTestFeatures})
        settings().setPassword(code);
    settings().setAccessCode(AccessCodes::kLevel2, "424242");
    settings().setPassword("424242");
    restart();
    for (const char* code : {kLevel1, kLevel2, kLevel3, kCrosshair, kTestFeatures, "424242"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(imageHolds(code));
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
    EXPECT_EQ(storedPassword().size(), CodeDigest::kSize);
}

TEST_F(SetupAccessTest, digestsAreSaltedPerRecordAndPerImage)
{
    loadAll();
    uint8_t a[CodeDigest::kSize] = {};
    uint8_t b[CodeDigest::kSize] = {};
    ASSERT_TRUE(sramRead(3, "AccessCode1", static_cast<void*>(a), CodeDigest::kSize));
    ASSERT_TRUE(sramRead(3, "AccessCode2", static_cast<void*>(b), CodeDigest::kSize));
    // A record starts with the four characters TDG1, then the iteration count in bytes 4 to 7,
    // lowest byte first, then the salt from byte 8.
    EXPECT_NE(std::memcmp(a + 8, b + 8, CodeDigest::kSaltSize), 0);
    EXPECT_EQ(std::memcmp(a, "TDG1", 4), 0);

    // A second fresh image salts the same factory code differently.
    gSetupSettings.release();
    delete gSramManager;
    // The file has to be gone before the new manager is made; otherwise the load would find the
    // old records and keep their salts.
    std::remove(mHome.file("sram.bin").c_str());
    gSramManager = new SramManager();
    loadAll();
    uint8_t again[CodeDigest::kSize] = {};
    ASSERT_TRUE(sramRead(3, "AccessCode1", static_cast<void*>(again), CodeDigest::kSize));
    EXPECT_NE(std::memcmp(a, again, CodeDigest::kSize), 0);
}

TEST_F(SetupAccessTest, recordsKeepTheirOwnIterationCount)
{
    // The count must be set before the load, since the load makes the factory digests with the
    // count in force at that moment.
    CodeDigest::setIterations(CodeDigest::kIterations);
    loadAll();
    uint8_t record[CodeDigest::kSize] = {};
    ASSERT_TRUE(sramRead(3, "AccessCode3", static_cast<void*>(record), CodeDigest::kSize));
    EXPECT_EQ(uint32_t(record[4] | record[5] << 8 | record[6] << 16 | record[7] << 24), CodeDigest::kIterations);

    // Codes stored with another count still verify after the count of new digests changed.
    CodeDigest::setIterations(kTestIterations);
    EXPECT_TRUE(settings().setAccessCode(AccessCodes::kLevel2, "135790"));
    CodeDigest::setIterations(CodeDigest::kIterations);
    restart();
    // The two codes were digested with different counts, so both can only verify if the count is
    // taken from each record.
    EXPECT_EQ(settings().accessLevelFor("135790"), 2);
    EXPECT_EQ(settings().accessLevelFor(kLevel3), 3);
}

TEST_F(SetupAccessTest, plainLegacyValuesAreAcceptedAndStoredAgainAsDigests)
{
    storePlain("Password", kLevel3);
    storePlain("AccessCode2", "111111");
    ASSERT_TRUE(sramWrite(3, "KeepPrivs", int32_t(1)));
    loadAll();
    EXPECT_EQ(level(), 3);
    EXPECT_FALSE(imageHolds(kLevel3));
    EXPECT_FALSE(imageHolds("111111"));
    EXPECT_EQ(storedPassword().size(), CodeDigest::kSize);
    EXPECT_EQ(settings().accessLevelFor("111111"), 2);
    EXPECT_EQ(settings().accessLevelFor(kLevel2), 0);
}

TEST_F(SetupAccessTest, configuredCodesReplaceTheFactoryCodesAcrossARestart)
{
    loadAll();
    EXPECT_TRUE(settings().setAccessCode(AccessCodes::kLevel1, "555555"));
    EXPECT_FALSE(settings().setAccessCode(AccessCodes::kLevel3, ""));
    restart();
    EXPECT_TRUE(settings().isSetupPassword("555555"));
    EXPECT_FALSE(settings().isSetupPassword(kLevel1));
    EXPECT_EQ(settings().accessLevelFor(kLevel3), 3);
}

TEST_F(SetupAccessTest, switchesAreTextSetters)
{
    loadAll();
    settings().setLockSetup("1");
    settings().setLockSetup("");
    EXPECT_EQ(settings().getLockSetup(), 1);
    restart();
    EXPECT_EQ(settings().getLockSetup(), 1);
    EXPECT_EQ(settings().getKeepPrivs(), 0);
}

}  // namespace

TEST_F(SetupAccessTest, aRecordWithAnIterationCountTheProgramDoesNotWriteLeavesTheFactoryCode)
{
    loadAll();
    uint8_t record[CodeDigest::kSize] = {};
    ASSERT_TRUE(sramRead(3, "AccessCode2", static_cast<void*>(record), CodeDigest::kSize));
    struct Case {
        const char* name;
        uint32_t iterations;
    };
    // 0x7FFFFFFF took minutes to derive; one flipped bit of 10,000 makes 268 million.
    const Case cases[] = {{"largest count", 0x7FFFFFFFu}, {"one flipped bit", 10000u | (1u << 28)}, {"zero", 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the count is replaced, lowest byte first, and the rest of the record stays valid.
        // The flipped bit case gives 268,445,456, stored as the bytes 10 27 00 10 in hex.
        for (int i = 0; i < 4; ++i)
            record[4 + i] = uint8_t(c.iterations >> (8 * i));
        ASSERT_TRUE(sramWrite(3, "AccessCode2", static_cast<const void*>(record), CodeDigest::kSize));
        // A new capture for each case keeps the message of an earlier case from satisfying the
        // check below.
        LogCapture log;
        // CPU time of this thread is measured, so waiting on a busy machine does not count against
        // the limit.
        const double start = threadCpuSeconds();
        restart();
        EXPECT_LT(threadCpuSeconds() - start, 5.0);
        EXPECT_TRUE(log.contains("Damaged access code record, the default code stands: AccessCode2"));
        EXPECT_EQ(settings().accessLevelFor(kLevel2), 2);
        uint8_t stored[CodeDigest::kSize] = {};
        ASSERT_TRUE(sramRead(3, "AccessCode2", static_cast<void*>(stored), CodeDigest::kSize));
        // The damaged record was replaced in the image as well: the new digest carries the count
        // the tests run with.
        EXPECT_EQ(uint32_t(stored[4] | stored[5] << 8 | stored[6] << 16 | uint32_t(stored[7]) << 24), kTestIterations);
    }
}
