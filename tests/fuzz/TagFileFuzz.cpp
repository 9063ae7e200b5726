// Tag files and text tables, as the error correction reads them from the USB drive: a fixed pass
// of tags and values over the bytes, then the same bytes as a text table.
#include "FuzzSupport.h"

#include "storage/File.h"
#include "storage/FileIoMemory.h"
#include "storage/TagFile.h"
#include "storage/TextTable.h"

namespace {

// The order in which the correction reads its tables.
void pass(TagFile& tags, double values[8], int32_t& count)
{
    tags.openTag("Slec");
    tags.openTag("X");
    tags.value("Count", count);
    for (int i = 0; i < 8; ++i)
        tags.value("Value", values[i]);
    tags.closeTag("X");
    tags.closeTag("Slec");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (fuzz::home(), true);
    (void)ready;
    if (size > (1u << 20))
        return 0;
    {
        FileIoHeap input;
        if (input.open("fuzz.xml", "r", data, uint32_t(size))) {
            TagFile tags(&input, false, false);
            double values[8] = {};
            int32_t count = 0;
            pass(tags, values, count);
            input.close();
        }
    }
    FileIoHeap input;
    if (input.open("fuzz.txt", "r", data, uint32_t(size))) {
        TextTable table(&input);
        int32_t l = 0;
        double d = 0;
        if (auto* section = table.findSection("SlecTemp"))
            if (auto* group = table.findGroup(section, "Misc")) {
                table.getLong(group, "XOn", l);
                table.getDouble(group, "XOn", d);
            }
        input.close();
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    fuzz::home();
    std::string path = std::string(folder) + "/slec.xml";
    FileIoHeap output;
    if (!output.open("seed.xml", "w", nullptr, 0))
        return;
    TagFile tags(&output, true, false);
    double values[8] = {0.0, 2.5, -1e-7, 123456.789, 1e47, 5e-324, -0.0, 0.1 + 0.2};
    int32_t count = 8;
    pass(tags, values, count);
    output.close();
    fuzz::writeFile(path, output.getData(), output.getSize());
    // Regression: the fixed form of 1e47 is longer than the reader's 64 characters.
    const char tooLong[] = "<Slec><X><Count>8</Count>\n<Value>"
                           "100000000000000004488571267807591678554931200.0000000000000000</Value>\n</X>\n</Slec>\n";
    fuzz::writeFile(std::string(folder) + "/regression_long_number.xml", reinterpret_cast<const uint8_t*>(tooLong),
                    sizeof tooLong - 1);
    const char table[] = "{SlecTemp}\n[Misc]\nXOn=(LONG4)1\nXGain=(DBL8)0.5\n(comment)\nName=(STR)x axis\n";
    fuzz::writeFile(std::string(folder) + "/slec.txt", reinterpret_cast<const uint8_t*>(table), sizeof table - 1);
}
