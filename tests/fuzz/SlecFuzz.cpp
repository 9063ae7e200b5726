// The error-correction files on the USB drive: the first byte chooses "slec.xml" (even) or the
// older "slec.txt" (odd), the rest is the file. Tables that read must save to a "slec.xml" that
// reads back and saves to the same bytes.
#include "FuzzSupport.h"

#include "errorcomp/Slec.h"
#include "geometry/core/SettingsSandbox.h"
#include "storage/FileIoUsb.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// An empty string comes back when completeName refuses the name, so callers can pass the result on
// without a separate check.
std::string drivePath(const char* name)
{
    char path[4096];
    return FileIoUsb::completeName(name, path, sizeof path) ? std::string(path) : std::string();
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool setUp()
{
    fuzz::home();
    // The sandbox is created after fuzz::home() has run and is never deleted, so it stays in place
    // for each later input.
    static SettingsSandbox* settings = new SettingsSandbox;
    (void)settings;
    return true;
}

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The static's initialiser runs setUp once per process, on the first input.
    static bool ready = setUp();
    (void)ready;
    // The selector byte must exist before data[0] is read. The upper bound is 1048576 bytes,
    // selector included.
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::string xml = drivePath("slec.xml");
    const std::string text = drivePath("slec.txt");
    // Both names are cleared first, so the read below finds no file but the one this input writes.
    // A first byte of 3 gives 3 % 2 = 1 and so "slec.txt".
    std::remove(xml.c_str());
    std::remove(text.c_str());
    fuzz::writeFile(data[0] % 2 == 0 ? xml : text, data + 1, size - 1);
    gSlecSet.reset();
    if (gSlecSet.readFiles()) {
        // With the text form gone, the second read can only come from the "slec.xml" written next.
        std::remove(text.c_str());
        if (!gSlecSet.writeXmlFile())
            broken("tables that read do not save");
        const std::string saved = fileText(xml);
        // The reset comes between save and read, so the comparison rests on the file and not on
        // tables kept from the first read.
        gSlecSet.reset();
        if (!gSlecSet.readFiles())
            broken("what was saved does not read back");
        if (!gSlecSet.writeXmlFile() || fileText(xml) != saved)
            broken("what was read back saves to other bytes");
    }
    std::remove(xml.c_str());
    std::remove(text.c_str());
    gSlecSet.reset();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    setUp();
    gSlecSet.reset();
    gSlecSet.axis(0).setEnabled(1);
    gSlecSet.axis(0).setOffset(0.5);
    gSlecSet.axis(0).insertPair(0.0, 0.01);
    gSlecSet.axis(0).insertPair(100.0, 100.03);
    if (gSlecSet.writeXmlFile()) {
        // The count-and-character constructor is needed for the zero selector: a "\0" literal
        // would give an empty string.
        const std::string bytes = std::string(1, '\0') + fileText(drivePath("slec.xml"));
        fuzz::writeFile(std::string(folder) + "/slec_xml.bin", reinterpret_cast<const uint8_t*>(bytes.data()),
                        bytes.size());
    }
    // The leading \1 is the odd selector. The lists hold the same two pairs as the XML seed, 0 to
    // 0.01 and 100 to 100.03.
    const char table[] = "\1{SlecTemp}\n[Misc]\nXOn=(LONG4)1\nXStartOfs=(DBL8)0.5\nYOn=(LONG4)0\nYStartOfs=(DBL8)0\n"
                         "ZOn=(LONG4)0\nZStartOfs=(DBL8)0\nQOn=(LONG4)0\nQStartOfs=(DBL8)0\n[XList]\nA=(STR)P2\n"
                         "B=(STR)P1\n[P2]\nStandard=(DBL8)100\nObserved=(DBL8)100.03\n[P1]\nStandard=(DBL8)0\n"
                         "Observed=(DBL8)0.01\n";
    // The size less one leaves out the literal's terminating zero.
    fuzz::writeFile(std::string(folder) + "/slec_txt.bin", reinterpret_cast<const uint8_t*>(table), sizeof table - 1);
    std::remove(drivePath("slec.xml").c_str());
    gSlecSet.reset();
}
