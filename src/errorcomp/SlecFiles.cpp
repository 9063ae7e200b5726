// "slec.xml", written and read with the tag file, and the older "slec.txt" text table, read only.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/Slec.h"
#include "module/OtLog.h"
#include "storage/File.h"
#include "storage/FileIoMemory.h"
#include "storage/TagFile.h"
#include "storage/TextTable.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr const char* kXmlName = "slec.xml";
constexpr const char* kTextName = "slec.txt";
constexpr const char kSlecLetters[4] = {'X', 'Y', 'Z', 'Q'};

}  // namespace

// Writes one table under a tag named by its letter. Pair tags count from 0, so a table with mCount
// 2 writes Element_0 and Element_1. readXml builds the same names from Count, so a changed tag
// name has to change in both.
void Slec::writeXml(TagFile& tags) const
{
    const char letter[2] = {char(mLetter), '\0'};
    tags.openTag(letter);
    // value() is the same call readXml uses to fill its variables, so this const method hands it
    // copies instead of its own fields.
    int32_t enabled = mEnabled;
    double offset = mOffset;
    int32_t count = mCount;
    tags.value("Enable", enabled);
    tags.value("Offset", offset);
    tags.value("Count", count);
    for (int32_t i = 0; i < mCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Element_%d", int(i));
        double standard = mPairs[i].standard;
        double observed = mPairs[i].observed;
        tags.openTag(name);
        tags.value("Standard", standard);
        tags.value("Observed", observed);
        tags.closeTag(name);
    }
    tags.closeTag(letter);
}

// Checks the switch, offset and count before taking them, but reads the pairs straight into
// mPairs. A failure among the pairs therefore leaves the table partly filled, which is why
// SlecSet::readFiles reads into a copy.
bool Slec::readXml(TagFile& tags)
{
    const char letter[2] = {char(mLetter), '\0'};
    int32_t enabled = 0;
    double offset = 0.0;
    int32_t count = 0;
    tags.openTag(letter);
    tags.value("Enable", enabled);
    tags.value("Offset", offset);
    tags.value("Count", count);
    if (!tags.isOk())
        return false;
    // Count comes from the file and bounds the index into mPairs below, so it has to fit the
    // array. Zero is accepted and gives a table without pairs.
    if (count < 0 || count > kMaxPairs) {
        gOtLog << "Refused " << kXmlName << ": " << letter << " Count = " << count << '\n';
        return false;
    }
    mEnabled = enabled;
    mOffset = offset;
    mCount = count;
    // Clears every slot, not just the first count, so that no pair of a longer earlier table stays
    // behind the new ones.
    for (int32_t i = 0; i < kMaxPairs; ++i)
        mPairs[i] = Pair();
    for (int32_t i = 0; i < count && tags.isOk(); ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Element_%d", int(i));
        tags.openTag(name);
        tags.value("Standard", mPairs[i].standard);
        tags.value("Observed", mPairs[i].observed);
        tags.closeTag(name);
    }
    tags.closeTag(letter);
    return tags.isOk();
}

// On a false return, missing tells why: true when a section, group or value was not found, false
// when a value was found but is not finite or insertPair turned the pair down.
bool Slec::readText(const TextTable& table, const char* groupName, bool& missing)
{
    const TextTable::Section* group = table.findSection(groupName);
    missing = group == nullptr;
    if (missing)
        return false;
    char key[32];
    const TextTable::Group* misc = table.findGroup(group, "Misc");
    int32_t enabled = 0;
    double offset = 0.0;
    // For a table whose letter is X the keys looked up are XOn, XStartOfs and, further down,
    // XList.
    std::snprintf(key, sizeof key, "%cOn", char(mLetter));
    missing = misc == nullptr || !table.getLong(misc, key, enabled);
    std::snprintf(key, sizeof key, "%cStartOfs", char(mLetter));
    missing = missing || !table.getDouble(misc, key, offset);
    if (missing || !std::isfinite(offset))
        return false;
    mEnabled = enabled;
    mOffset = offset;
    std::snprintf(key, sizeof key, "%cList", char(mLetter));
    const TextTable::Group* list = table.findGroup(group, key);
    // A table without a list is complete with its switch and offset. Older pairs are not cleared
    // here; SlecSet::readFiles calls reset() on the copy before the first table is read.
    if (list == nullptr)
        return true;
    // Each entry names the section of one pair: by its value, or by its key when it has none.
    for (const TextTable::Entry* entry = list->mEntries; entry != nullptr; entry = entry->mNext) {
        const char* name = entry->mValue != nullptr ? entry->mValue : entry->mKey;
        const TextTable::Group* pair = name != nullptr ? table.findGroup(group, name) : nullptr;
        double standard = 0.0;
        double observed = 0.0;
        missing = pair == nullptr || !table.getDouble(pair, "Standard", standard) ||
                  !table.getDouble(pair, "Observed", observed);
        if (missing || !std::isfinite(standard) || !std::isfinite(observed) || insertPair(standard, observed) < 0)
            return false;
    }
    return true;
}

bool SlecSet::writeXmlFile() const
{
    // Made whole in memory first: a value the tag file refuses (not finite) fails the save and
    // leaves the drive's file as it was, rather than cut short where the reader refuses it.
    FileIoHeap text;
    if (!text.open(kXmlName, "w", nullptr, 0))
        return false;
    TagFile tags(&text, true, false);
    tags.openTag("Slec");
    for (const Slec& table : mTables)
        table.writeXml(tags);
    tags.closeTag("Slec");
    // Asked after the outer tag is closed, so the answer covers every value and tag written above.
    const bool whole = tags.isOk();
    text.close();
    if (!whole) {
        gOtLog << "SlecSet: a value that is not finite, " << kXmlName << " not written" << '\n';
        return false;
    }
    File file;
    if (!file.open(kXmlName, "w", File::kUsb))
        return false;
    const uint32_t size = text.getSize();
    // The text goes out as one item of size bytes, so a partial write does not return 1 and counts
    // as a failure.
    const bool ok = size == 0 || file.write(text.getData(), size, 1) == 1;
    file.close();
    return ok;
}

namespace {

// The tag file ends with its closing tag on a line of its own: without it the file was cut.
bool endsWithClosingTag(File& file)
{
    static const char kEnd[] = "</Slec>";
    char tail[sizeof kEnd + 1] = {};
    FileIoBase* in = file.backEnd();
    if (in == nullptr || !in->seek(0, 2))
        return false;
    const int32_t size = in->tell();
    uint32_t at = size > 0 ? uint32_t(size) : 0;
    // Steps back over trailing line ends. In a file of 100 bytes that ends in the tag, CR and LF,
    // at goes from 100 to 98, and the 7 bytes from 91 are compared with the tag.
    while (at > 0 && in->seek(int32_t(at) - 1, 0) && in->read(tail, 1, 1) == 1 && (tail[0] == '\r' || tail[0] == '\n'))
        --at;
    const uint32_t n = sizeof kEnd - 1;
    const bool ends =
        at >= n && in->seek(int32_t(at - n), 0) && in->read(tail, 1, n) == n && std::memcmp(tail, kEnd, n) == 0;
    // The caller reads the tags through this same back end, so it must stand at the start again.
    in->seek(0, 0);
    return ends;
}

}  // namespace

bool SlecSet::readFiles()
{
    bool cut = false;
    return readFiles(cut);
}

// Fills a copy and assigns it back only when all four tables were read, so a failure changes
// nothing in this set. The text table is tried only when the XML file cannot be opened; a damaged
// XML file is refused, not replaced by the text.
bool SlecSet::readFiles(bool& cut)
{
    cut = false;
    // Copying this set also gives the new tables their letters, which both readers need and
    // neither one sets.
    SlecSet* read = new SlecSet(*this);
    bool ok = false;
    File file;
    if (file.open(kXmlName, "r", File::kUsb)) {
        cut = !file.lastLineEnded() || !endsWithClosingTag(file);
        TagFile tags(file.backEnd(), false, false);
        tags.openTag("Slec");
        ok = !cut && tags.isOk();
        for (int32_t i = 0; ok && i < 4; ++i)
            ok = read->mTables[i].readXml(tags);
        tags.closeTag("Slec");
        ok = ok && tags.isOk();
        file.close();
    } else if (file.open(kTextName, "r", File::kUsb)) {
        cut = !file.lastLineEnded();
        TextTable table(file.backEnd());
        file.close();
        if (!cut && table.findSection("SlecTemp") != nullptr) {
            read->reset();
            ok = true;
            // readText reports a missing entry through cut, so a text file that lacks a section or
            // value is announced as ending early.
            for (int32_t i = 0; ok && i < 4; ++i)
                ok = read->mTables[i].readText(table, "SlecTemp", cut);
        }
    }
    if (ok)
        *this = *read;
    else
        gOtLog << "Refused the slec file: " << (cut ? "it ends early, " : "") << "the tables stay as they were" << '\n';
    delete read;
    return ok;
}

bool SlecSet::saveXml()
{
    correctionEvents().readingTables();
    const bool ok = writeXmlFile();
    correctionMessage(ok ? "SaveSlecSuccess" : "SaveSlecFailure", MessageBoxWindow::kOk);
    return ok;
}

// tablesChanged() is raised after a failed load too, when the tables are still the former ones.
// The message tells a file that ends early apart from one refused for another reason.
bool SlecSet::loadXml()
{
    bool cut = false;
    const bool ok = readFiles(cut);
    correctionMessage(ok ? "LoadSlecSuccess" : cut ? "SlecFileCut" : "LoadSlecFailure", MessageBoxWindow::kOk);
    correctionEvents().tablesChanged();
    return ok;
}
