#include "LineWriter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void line(logviewer::LineWriter& writer, const std::string& text)
{
    writer.feed(text.data(), text.size());
    writer.feed("\n", 1);
}

// The viewer's file is rotated at its cap as the serial port's is: what an earlier viewer left
// counts, a line that would pass the cap starts the new file, the file before becomes ".1" (an
// older one replaced), and no line is cut or lost at the turn.
TEST(LineWriter, theFileIsRotatedAtItsCap)
{
    TempDir folder;
    const std::string path = folder.file("viewer.log");
    std::ofstream(path) << "an earlier viewer's line\n";  // 25 bytes
    std::ofstream(path + ".1") << "an older rotation\n";
    {
        logviewer::LineWriter writer(nullptr, nullptr);
        ASSERT_TRUE(writer.appendTo(path.c_str(), 40));
        line(writer, "first line");  // 36 of 40
        EXPECT_EQ(fileText(path + ".1"), "an older rotation\n");
        line(writer, "second line");  // would be 48: a new file
        line(writer, "third line");
        line(writer, "a line longer than the whole cap of the file");
    }
    EXPECT_EQ(fileText(path + ".1"), "second line\nthird line\n");
    EXPECT_EQ(fileText(path), "a line longer than the whole cap of the file\n");
}

// A file that cannot be moved (a folder in the place of its ".1") stays at its cap: the lines past
// it are not written, those before are whole.
TEST(LineWriter, aFileThatCannotBeMovedStaysAtItsCap)
{
    TempDir folder;
    const std::string path = folder.file("viewer.log");
    ASSERT_TRUE(std::filesystem::create_directory(path + ".1"));
    {
        logviewer::LineWriter writer(nullptr, nullptr);
        ASSERT_TRUE(writer.appendTo(path.c_str(), 16));
        for (const char* text : {"one", "two", "three", "four", "five"})
            line(writer, text);
    }
    EXPECT_EQ(fileText(path), "one\ntwo\nthree\n");
}

}  // namespace
