// The memory page on the setup frame: the settings image's figures and, when a block heap exists,
// the heap's, read at each paint; the section titles end at the page's edge.
#include "SetupCentreFixture.h"

#include "containers/MemoryAllocator.h"
#include "setup/MemoryPage.h"

#include "storage/SramApi.h"
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace memoryPageTest {

TEST(MemoryPercent, twoDecimalsOfTheFreeShareAndNothingForAnEmptyStore)
{
    const struct {
        uint32_t free, size;
        const char* text;
    } cases[] = {{1572864, 2097152, "75.00"},         {0, 0, ""}, {5, 0, ""}, {1, 3, "33.33"}, {0, 2097152, "0.00"},
                 {4294967295u, 4294967295u, "100.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(plainText(percentFreeText(c.free, c.size)), c.text) << c.free << " of " << c.size;
}

class MemoryPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mOldHeap = gHeap;
        gSystemConfig.setPasswordLevel(2);
    }
    void TearDown() override
    {
        gHeap = mOldHeap;
        SetupCentreTest::TearDown();
    }

    // The figures drawn, by label, in the order drawn; a section starts at its title.
    struct Drawn {
        std::vector<std::string> titles;
        std::vector<std::map<std::string, std::string>> sections;
        int titleRight = 0;
    };
    Drawn paintPage()
    {
        mLinks.texts.clear();
        command("Select Setup Item", rowOf<SetupCenterMemoryWindow>());
        Drawn drawn;
        const std::string label[] = {
            "Size:", "Used:", "Free:", "Percent Free:", "Used Lists:", "Used Nodes:", "Free Lists:", "Free Nodes:"};
        std::string pending;
        for (const RecordingLinks::Text& t : mLinks.texts) {
            if (t.text == "Static Memory" || t.text == "Dynamic Memory") {
                drawn.titles.push_back(t.text);
                drawn.sections.emplace_back();
                drawn.titleRight = t.right;
            } else if (!drawn.sections.empty() &&
                       std::find(std::begin(label), std::end(label), t.text) != std::end(label)) {
                pending = t.text;
            } else if (!pending.empty()) {
                drawn.sections.back()[pending] = t.text;
                pending.clear();
            }
        }
        return drawn;
    }
    static long figure(const std::map<std::string, std::string>& section, const char* label)
    {
        auto it = section.find(label);
        return it != section.end() ? std::strtol(it->second.c_str(), nullptr, 10) : -1;
    }

    MemoryAllocator* mOldHeap = nullptr;
};

// Each figure is drawn whole in its box, those of the largest heap a build may have included: a
// figure cut at the box's edge reads as another number, and the section no longer adds up.
TEST_F(MemoryPage, everyFigureFitsItsBox)
{
    start();
    CMD_Execute("Setup");
    // Where the build has no heap, one of the largest size a build may give it (the allocations do
    // not go through it; its area is only reserved, the heap writes one run's header); else the
    // program's own.
    constexpr std::size_t kLargest = std::size_t(4095) << 20;
    void* area = MAP_FAILED;
    std::unique_ptr<MemoryAllocator> largest;
    if (gHeap == nullptr) {
        area = mmap(nullptr, kLargest, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(area, MAP_FAILED);
        largest.reset(new MemoryAllocator(area, uint32_t(kLargest), false));
        gHeap = largest.get();
    }
    mLinks.drawing = true;
    paintPage();
    // A figure may be measured before it is drawn: its drawing is the last record of its row.
    std::map<std::pair<int32_t, int32_t>, RecordingLinks::Text> drawn;
    for (const RecordingLinks::Text& t : mLinks.texts)
        if (!t.text.empty() && t.text.find_first_not_of("0123456789.-") == std::string::npos)
            drawn[{t.top, t.left}] = t;
    int32_t figures = 0;
    for (const auto& [at, t] : drawn) {
        ++figures;
        EXPECT_EQ(t.drawn, int32_t(t.text.size())) << t.text << " in " << t.left << ".." << t.right;
    }
    EXPECT_EQ(figures, 12);
    gHeap = mOldHeap;
    largest.reset();
    if (area != MAP_FAILED)
        munmap(area, kLargest);
}

TEST_F(MemoryPage, eachSectionAddsUpAndTheHeapsOnlyWhenThereIsOne)
{
    start();
    CMD_Execute("Setup");
    std::unique_ptr<MemoryAllocator> own;
    std::unique_ptr<unsigned char[]> area;
    for (bool withHeap : {false, true}) {
        SCOPED_TRACE(withHeap);
        if (withHeap && gHeap == nullptr) {
            // A heap of its own where the build has none (the allocations do not go through it).
            area.reset(new unsigned char[1 << 20]);
            own.reset(new MemoryAllocator(area.get(), 1 << 20, false));
            gHeap = own.get();
        }
        if (!withHeap && mOldHeap != nullptr)
            continue;  // the program's own heap stays
        if (!withHeap)
            gHeap = nullptr;
        // Held across a repaint and then freed. Where the heap is the program's own, every
        // allocation of a paint also moves its figures by a few kilobytes: the held run dwarfs that.
        constexpr uint32_t kHeld = 256 << 10;
        void* held = gHeap != nullptr ? gHeap->allocate(kHeld) : nullptr;
        ASSERT_EQ(held != nullptr, withHeap);
        const Drawn drawn = paintPage();
        ASSERT_EQ(drawn.titles.size(), withHeap ? 2u : 1u);
        EXPECT_EQ(drawn.titleRight, 799);
        for (const auto& section : drawn.sections) {
            EXPECT_EQ(figure(section, "Used:") + figure(section, "Free:"), figure(section, "Size:"));
            EXPECT_EQ(section.at("Percent Free:").size() - section.at("Percent Free:").find('.'), 3u);
        }
        EXPECT_EQ(figure(drawn.sections[0], "Size:"), static_cast<long>(sramGetCapacity()));
        EXPECT_EQ(figure(drawn.sections[0], "Free:"), static_cast<long>(sramGetFreeSize()));
        if (withHeap) {
            const auto& heap = drawn.sections[1];
            EXPECT_LE(figure(heap, "Free Lists:"), figure(heap, "Free Nodes:"));
            EXPECT_GE(figure(heap, "Used Nodes:"), 1);
            EXPECT_EQ(figure(heap, "Size:"), static_cast<long>(gHeap->getTotalSize()));
            // A repaint shows the figures of that moment.
            gHeap->free(held);
            held = nullptr;
            EXPECT_GT(figure(paintPage().sections[1], "Free:"), figure(heap, "Free:") + kHeld / 2);
        }
        // Another setting stored: the static figures of the next paint follow.
        ASSERT_TRUE(sramWrite(3, "MemoryPageProbe", "a setting of some length to take room"));
        EXPECT_LT(figure(paintPage().sections[0], "Free:"), figure(drawn.sections[0], "Free:"));
        ASSERT_TRUE(sramRemove(3, "MemoryPageProbe"));
        if (held != nullptr)
            gHeap->free(held);
    }
    gHeap = mOldHeap;
}

}  // namespace memoryPageTest
