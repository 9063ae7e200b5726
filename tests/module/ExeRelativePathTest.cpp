/*
 * Checks how makeExeRelativePath joins a plain file name to a folder taken from environment
 * variables, and which names and buffers it refuses. Each test makes a TempDir first and an
 * EnvScope second, so the variables are restored before the directory object goes away. The
 * expected paths are built from that same directory.
 */
#include "module/ExeRelativePath.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the test with the given variables of the folder lookup, restoring them afterwards.
class EnvScope {
public:
    // A null argument unsets the variable, so a setting inherited from the surrounding shell
    // cannot influence the lookup.
    EnvScope(const char* home, const char* xdg, const char* user)
    {
        save("TARVO_HOME", home);
        save("XDG_DATA_HOME", xdg);
        save("HOME", user);
    }
    ~EnvScope()
    {
        for (const Saved& s : mSaved) {
            if (s.had)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    void save(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the change below, because setenv may invalidate the
        // pointer from getenv. The flag keeps an unset variable apart from an empty one.
        mSaved.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<Saved> mSaved;
};

}  // namespace

TEST(ExeRelativePath, plainNameIsCompletedWithTheUnitFolder)
{
    TempDir dir;
    EnvScope env(dir.path().c_str(), nullptr, nullptr);
    char path[512];
    ASSERT_TRUE(makeExeRelativePath("demo.bmp", path));
    EXPECT_EQ(std::string(path), dir.file("demo.bmp"));
}

TEST(ExeRelativePath, folderFallsBackToXdgDataHomeThenHomeAndIsPrivate)
{
    TempDir dir;
    struct Case {
        const char* name;
        const char* xdg;
        const char* user;
        std::string folder;
    };
    // HOME is set in both rows, so the first also shows that XDG_DATA_HOME wins over it.
    const Case cases[] = {
        {"XDG_DATA_HOME", "xdg/data", "user", dir.file("xdg/data/tarvo")},
        {"HOME", nullptr, "user", dir.file("user/.local/share/tarvo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xdg = c.xdg ? dir.file(c.xdg) : "";
        std::string user = dir.file(c.user);
        EnvScope env(nullptr, c.xdg ? xdg.c_str() : nullptr, user.c_str());
        char path[512];
        ASSERT_TRUE(makeExeRelativePath("tarvo.ini", path));
        EXPECT_EQ(std::string(path), c.folder + "/tarvo.ini");
        namespace fs = std::filesystem;
        // Nothing in the test creates this folder, so the call must have made it, parents
        // included.
        ASSERT_TRUE(fs::is_directory(c.folder));
        EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

TEST(ExeRelativePath, namesWithAFolderOfTheirOwnAreRefused)
{
    TempDir dir;
    EnvScope env(dir.path().c_str(), nullptr, nullptr);
    // The last entry shows that two adjacent dots are refused even inside a name.
    const char* refused[] = {"", "../sram.bin", "..", "a/b.ini", "/etc/passwd", "a\\b.ini", "x..y"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        char path[512] = "previous";
        EXPECT_FALSE(makeExeRelativePath(name, path));
        EXPECT_STREQ(path, "");
    }
}

TEST(ExeRelativePath, missingNameLeavesTheOutputAndTooSmallOutputIsRefused)
{
    TempDir dir;
    EnvScope env(dir.path().c_str(), nullptr, nullptr);
    char path[512] = "previous";
    EXPECT_FALSE(makeExeRelativePath(nullptr, path));
    EXPECT_STREQ(path, "previous");
    // The name alone has nine characters, so eight bytes cannot hold any completed path. This
    // refusal empties the buffer, while a null name leaves it alone.
    char small[8] = "old";
    EXPECT_FALSE(makeExeRelativePath("tarvo.ini", small));
    EXPECT_STREQ(small, "");
}
