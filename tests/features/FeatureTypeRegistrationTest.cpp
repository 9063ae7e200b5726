#include "features/core/Feature.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureFactory.h"
#include "geometry/core/FeatureTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

std::string textFolder()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    return source != nullptr ? std::string(source) + "/assets/text/" : std::string(TARVO_TEXT_FOLDER);
}

// The keys of one table: a key list holds one a line, a table a key and its text.
std::set<std::string> keysOf(const std::filesystem::path& file)
{
    std::set<std::string> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            keys.insert(line.substr(0, line.find('\t')));
    return keys;
}

// Every text table by file name: the key list and each language's table (the glossaries and the
// kept list are no tables of texts).
std::map<std::string, std::set<std::string>> textTables()
{
    std::map<std::string, std::set<std::string>> tables;
    for (const auto& entry : std::filesystem::directory_iterator(textFolder())) {
        const std::string name = entry.path().filename().string();
        if (name == "keys.txt" ||
            (entry.path().extension() == ".tsv" && name.rfind("glossary-", 0) != 0 && name != "english-kept.tsv"))
            tables[name] = keysOf(entry.path());
    }
    return tables;
}

// Keys a language table may leave out, as its English text shows (english-kept.tsv: a key, its
// reason and then the languages it is kept for, or none for all).
bool keptInEnglish(const std::string& key, const std::string& table)
{
    std::ifstream in(textFolder() + "english-kept.tsv");
    std::string line;
    const std::string language = table.substr(0, table.find('.'));
    while (std::getline(in, line)) {
        if (line.rfind(key + "\t", 0) != 0)
            continue;
        const size_t reasonEnd = line.find('\t', key.size() + 1);
        return reasonEnd == std::string::npos ||
               (" " + line.substr(reasonEnd + 1) + " ").find(language) != std::string::npos;
    }
    return false;
}

struct Expected {
    int32_t code;
    bool outlined;  // drawn as a parent
    bool pictured;  // has a picture in the selection windows
    bool created;   // typed in through a create window
    MeasuringFace face;
};

// Every code the feature model names, with what its type shows.
const Expected kExpected[] = {
    {featureType::kAngle, true, true, false, MeasuringFace::kAngle},
    {featureType::kCircle, true, true, true, MeasuringFace::kCircle},
    {featureType::kCone, true, true, true, MeasuringFace::kCone},
    {featureType::kCylinder, true, true, true, MeasuringFace::kCylinder},
    {featureType::kDistance, true, true, false, MeasuringFace::kDistance},
    {featureType::kLine, true, true, true, MeasuringFace::kLine},
    {featureType::kPlane, true, true, true, MeasuringFace::kPlane},
    {featureType::kPoint, true, true, true, MeasuringFace::kPoint},
    {featureType::kSlot, true, true, true, MeasuringFace::kSlot},
    {featureType::kSphere, true, true, true, MeasuringFace::kSphere},
    {featureType::kArc, true, true, true, MeasuringFace::kArc},
    {featureType::kRectangle, true, true, true, MeasuringFace::kRectangle},
    {featureType::kSkewLineCode, false, false, true, MeasuringFace::kSkew},
    {featureType::kImage, false, true, false, MeasuringFace::kNone},
    {featureType::kUnclassified, false, false, false, MeasuringFace::kMagic},
};

}  // namespace

TEST(FeatureTypeRegistration, everyCodeHasAWholeRegistration)
{
    const auto tables = textTables();
    ASSERT_GE(tables.size(), 2u) << "no text tables under " << textFolder();
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.code);
        const FeatureTypeRegistration* r = featureTypeRegistration(e.code);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->code, e.code);
        CountPtr<Feature> made;
        ASSERT_TRUE(createFeatureByType(static_cast<uint32_t>(e.code), made));
        EXPECT_EQ(featureTypeCodeOf(*made), e.code) << "the row's class is another code's";
        EXPECT_EQ(made->getTypeText(), featureClass::text(r->nameKey)) << "the class names itself otherwise";
        EXPECT_EQ(r->outline != nullptr, e.outlined);
        EXPECT_EQ(featureTypeOutline(e.code), r->outline);
        EXPECT_EQ(r->icon != nullptr, e.pictured);
        EXPECT_EQ(featureTypeIcon(e.code), r->icon);
        EXPECT_EQ(r->created, e.created);
        EXPECT_EQ(r->face, e.face);
        EXPECT_EQ(measuringFaceOf(*made), e.face);
        for (const char* key : {r->nameKey, r->probeAllKey}) {
            ASSERT_NE(key, nullptr);
            for (const auto& [table, keys] : tables)
                EXPECT_TRUE(keys.count(key) != 0 ||
                            (table != "keys.txt" && table != "en.tsv" && keptInEnglish(key, table)))
                    << key << " is missing from " << table;
        }
    }
    // Each registration is one expected above, so a new code is added to both.
    EXPECT_EQ(featureTypeRegistrations().size(), std::size(kExpected));
    for (const FeatureTypeRegistration* r : featureTypeRegistrations())
        EXPECT_EQ(featureTypeRegistration(r->code), r);
}

TEST(FeatureTypeRegistration, anUnknownCodeIsRefusedAndLogged)
{
    for (int32_t code : {-1, 13, 16, 1000}) {
        SCOPED_TRACE(code);
        LogCapture log;
        EXPECT_EQ(featureTypeRegistration(code), nullptr);
        EXPECT_EQ(featureTypeOutline(code), nullptr);
        EXPECT_EQ(featureTypeIcon(code), nullptr);
        EXPECT_TRUE(log.contains("Unknown feature type " + std::to_string(code)));
    }
}
