/*
 * Writes features into in-memory token streams and reads them back, checking what survives, what
 * falls back to defaults and what makes the read fail. One helper collects the bytes a write
 * callback produces; another opens such bytes for a read callback and passes on its answer. The
 * records come either from the feature's own writer or from a layout written key by key, which can
 * drop keys or carry bad counts. The construction manager and the two text tables are global, so
 * the fixture empties or restores them around each test.
 */
#include "FeatureFixture.h"

#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/ToleranceKinds.h"

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The characters are copied into the std::string before the temporary QuickString is destroyed.
std::string recordText(const String& s) { return std::string(QuickString(s).c_str()); }

// The buffer is read after close() but while the TokenFile still exists, and is copied because the
// file object ends with this function. A failed open is reported without stopping, so the body
// still runs.
Bytes writeStream(const std::function<void(TokenFile&)>& body)
{
    TokenFile file;
    EXPECT_TRUE(file.open("feature", "wb", File::kHeap));
    body(file);
    file.close();
    return Bytes(file.getData(), file.getData() + file.getSize());
}

// False means either that the stream did not open or that the body refused it; callers cannot tell
// the two apart. The file is closed on both answers of the body.
bool readStream(const Bytes& bytes, const std::function<bool(TokenFile&)>& body)
{
    TokenFile file;
    if (!file.open("feature", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())))
        return false;
    bool ok = body(file);
    file.close();
    return ok;
}

// Accepts whatever parents it is given and leaves the result alone, so a construction using it
// never changes the geometry under test.
bool algorithm(ParentResults&, CountPtr<MathFeat>&) { return true; }

class RecordTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // Only constructions registered by the test itself may be candidates, since the tests
        // match by name and one of them expects exactly one candidate.
        gConstructionManager.removeAll();
        // Tests replace these global tables, so the fixture holds on to the old ones until
        // TearDown puts them back.
        mCurrent = gCurrentText;
        mEnglish = gEnglishText;
    }
    void TearDown() override
    {
        gConstructionManager.removeAll();
        gCurrentText = mCurrent;
        gEnglishText = mEnglish;
        FeatureTest::TearDown();
    }

    // A point construction from two parents.
    static CountPtr<Construction> registerPointConstruction(const char* key)
    {
        CountPtr<Construction> c(new Construction(String(key), String(), 10, 7, algorithm));
        // The criterion asks for two parents, which is why the constructed features below name
        // two, such as A and B.
        c->addCriterion(CountPtr<ConstructionCriteria>(new NumParents(2)));
        gConstructionManager.add(c);
        // The registered object itself is returned, so a test can compare its address with the
        // construction found after reading.
        return c;
    }

    static CountPtr<TextList> table(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        CountPtr<TextList> t(new TextList);
        t->init();
        for (const auto& row : rows)
            t->insert(row.first, row.second);
        return t;
    }

    // Starts from id 0 and an empty name, so any other value seen afterwards came from the record.
    // The caller supplies an empty result of the kind stored. Without ok, a failed read shows only
    // through the caller's later checks.
    static CountPtr<Feature> readBack(const Bytes& bytes, MathFeat* empty, bool* ok = nullptr)
    {
        CountPtr<Feature> f = feature(0, "", empty);
        bool answer = readStream(bytes, [&](TokenFile& file) { return f->read(file); });
        if (ok != nullptr)
            *ok = answer;
        return f;
    }

    // A record written key by key, as older units and damaged files give it.
    struct Layout {
        // False leaves out heightFeat, isOffset, the three offsetData keys and offsetType
        // together.
        bool optional = true;
        // Written as it stands, even when negative or far larger than the number of tolerance
        // records that follow.
        int32_t numtols = 1;
        // Written before each tolerance and again as curtoltype. The record behind it is that of a
        // BiDir2Tol whatever this value says.
        int32_t toltype = 1;
    };
    static Bytes handMade(const Layout& layout)
    {
        return writeStream([&](TokenFile& file) {
            TokenScope scope(file, "Feature");
            file.writeInt("id", int32_t(8));
            file.writeString("name", String("Eight"));
            file.writeInt("points", int32_t(0));
            file.writeInt("feats", int32_t(0));
            file.writeInt("fit", int32_t(0));
            file.writeInt("mark", false);
            file.writeInt("magic", false);
            file.writeInt("drel", true);
            if (layout.optional) {
                file.writeInt("heightFeat", true);
                file.writeInt("isOffset", true);
                // The argument has to stay a double: the reading test expects 3.5 back from
                // offsetData2, fraction included.
                file.writeInt("offsetData0", 1.5);
                file.writeInt("offsetData1", 2.5);
                file.writeInt("offsetData2", 3.5);
                file.writeInt("offsetType", int32_t(4));
            }
            // The result stored is a point, so a reader of this layout is given an empty
            // MathPoint.
            MathPoint().save(file);
            file.writeString("constructionName", String());
            file.writeInt("numtols", layout.numtols);
            // The cap keeps the stream small for absurd counts: 2000000000 writes three records
            // and then stops, -1 writes none.
            for (int32_t i = 0; i < layout.numtols && i < 3; ++i) {
                file.writeInt("toltype", layout.toltype);
                BiDir2Tol(8, 7).write(file);
            }
            // Present only when there are tolerances, matching the feature's writer, which leaves
            // the key out for an empty list.
            if (layout.numtols > 0)
                file.writeInt("curtoltype", layout.toltype);
        });
    }

    CountPtr<TextList> mCurrent, mEnglish;
};

TEST_F(RecordTest, aFeatureRoundTripsByteForByteWithItsTolerancesInOrder)
{
    MathCircle* circle = new MathCircle;
    circle->setCenterPos(PosVec(1, 2, 3));
    circle->setRadius(4.5);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    points->addPoint(ProbedPt(PosVec(5.5, 2, 3), UnitVec(1, 0, 0), CountPtr<ProbeTip>()));
    // One point goes in as a saved point and one as an ordinary one, so the byte comparison at the
    // end covers both ways of adding.
    points->addSavedPoint(ProbedPt(PosVec(1, 6.5, 3), UnitVec(0, 1, 0), CountPtr<ProbeTip>()));
    circle->setProbedPoints(points);
    CountPtr<Feature> f = feature(12, "Bore", circle);
    f->counts().setPointCount(5);
    f->setFitType(2);
    f->flags().setMagic(true);
    f->flags().setDrel();
    f->flags().setHeightFeature(true);
    f->offset().setOffset(0.25, -1.0, 7.0, 3);
    // Three different types are added so that a changed order would show in the type sequence
    // checked below.
    CountPtr<Tol> first(new BiDir2Tol(12, 1)), second = createToleranceOfType(kTolTypeCircularity, 12, 1),
                                               third = createToleranceOfType(kTolTypeMmc, 12, 1);
    // Only the first tolerance gets a result, which shows that the state of each tolerance is
    // stored and not just its type.
    first->setResult(kTolPass);
    f->tolerances().add(first);
    f->tolerances().add(second);
    f->tolerances().add(third);
    const Bytes bytes = writeStream([&](TokenFile& file) { EXPECT_TRUE(f->write(file)); });

    bool ok = false;
    CountPtr<Feature> back = readBack(bytes, new MathCircle, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->getId(), 12);
    EXPECT_EQ(recordText(back->getName()), "Bore");
    EXPECT_EQ(back->counts().getPointCount(), 5);
    EXPECT_TRUE(back->flags().isMagic() && back->flags().isDrel() && back->flags().isHeightFeature() &&
                back->offset().hasOffset());
    EXPECT_EQ(back->values().getRadius(), 4.5);
    ToleranceList tolerances;
    ASSERT_TRUE(back->tolerances().copyTo(tolerances));
    ASSERT_EQ(tolerances.count(), 3u);
    const int32_t expected[] = {kTolTypeBiDir2, kTolTypeCircularity, kTolTypeMmc};
    int32_t i = 0;
    for (const ToleranceList::Node* n = tolerances.firstPos(); n != nullptr; n = n->mNext)
        EXPECT_EQ(n->mData->getToleranceType(), expected[i++]);
    EXPECT_EQ(tolerances.firstPos()->mData->getResult(), kTolPass);
    EXPECT_EQ(back->tolerances().current()->getToleranceType(), kTolTypeMmc) << "the last read is current";
    // Compares addresses: the feature and its result must share one point list after reading, not
    // hold equal copies.
    EXPECT_EQ(&*back->getProbedPoints(), &*back->getMathFeat()->getProbedPoints());

    // Writing the copy again also covers what is not checked singly above, such as the fit type,
    // the offset values and the points.
    const Bytes again = writeStream([&](TokenFile& file) { EXPECT_TRUE(back->write(file)); });
    EXPECT_EQ(again, bytes);
}

TEST_F(RecordTest, anOlderRecordReadsTheOptionalKeysAsDefaultsWithAWarningEach)
{
    Layout old;
    old.optional = false;
    // Has to exist before the read, as the warnings are logged while the record is being read.
    LogCapture log;
    bool ok = false;
    CountPtr<Feature> f = readBack(handMade(old), new MathPoint, &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(f->flags().isHeightFeature());
    EXPECT_FALSE(f->offset().hasOffset());
    // Filled with nines so that the zeros below prove getOffset wrote every element and the type.
    double offsets[3] = {9, 9, 9};
    int32_t type = 9;
    f->offset().getOffset(offsets, type);
    EXPECT_EQ(offsets[0] + offsets[1] + offsets[2], 0.0);
    EXPECT_EQ(type, 0);
    for (const char* key : {"heightFeat", "isOffset", "offsetData0", "offsetData1", "offsetData2", "offsetType"})
        EXPECT_TRUE(log.contains(std::string("**** WARNING **** token find=") + key)) << key;

    // The same record with the keys present gives the stored values, so the defaults above come
    // from the missing keys alone.
    ok = false;
    f = readBack(handMade(Layout{}), new MathPoint, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(f->flags().isHeightFeature());
    f->offset().getOffset(offsets, type);
    EXPECT_EQ(offsets[2], 3.5);
    EXPECT_EQ(type, 4);
}

TEST_F(RecordTest, badCountsAndUnknownTolerancesFailTheReadAndLeaveTheFeatureAsItWas)
{
    // The first three cases give one tolerance of an unknown type, the last two a valid type with
    // an impossible count.
    struct Case {
        int32_t numtols, toltype;
    } bad[] = {{1, 14}, {1, 0}, {1, 24}, {-1, 1}, {2000000000, 1}};
    for (const Case& c : bad) {
        Layout layout;
        layout.numtols = c.numtols;
        layout.toltype = c.toltype;
        // Id, name and the drel flag all differ from the record's 8, "Eight" and true, so a read
        // that failed after storing some of them would be noticed.
        CountPtr<Feature> f = feature(3, "Three", new MathPoint);
        const bool ok = readStream(handMade(layout), [&](TokenFile& file) { return f->read(file); });
        EXPECT_FALSE(ok) << c.numtols << " " << c.toltype;
        EXPECT_EQ(f->getId(), 3);
        EXPECT_EQ(recordText(f->getName()), "Three");
        EXPECT_FALSE(f->flags().isDrel());
    }
    // The record is the good one that reads well elsewhere; only the missing result makes this
    // read fail.
    CountPtr<Feature> noResult = feature();
    EXPECT_FALSE(readStream(handMade(Layout{}), [&](TokenFile& file) { return noResult->read(file); }))
        << "a reader needs the empty result of its kind";
}

TEST_F(RecordTest, aFeatureWithoutTolerancesWritesNoCurrentType)
{
    CountPtr<Feature> f = feature(2, "2", new MathPoint);
    const Bytes bytes = writeStream([&](TokenFile& file) { EXPECT_TRUE(f->write(file)); });
    CountPtr<Feature> reader = feature(0, "", new MathPoint);
    CountPtr<Tol> earlier(new BiDir2Tol(0, 7));
    // Adding makes the tolerance both a member of the list and the current one; the read empties
    // the list but leaves the current one.
    reader->tolerances().add(earlier);
    LogCapture log;
    ASSERT_TRUE(readStream(bytes, [&](TokenFile& file) { return reader->read(file); }));
    EXPECT_FALSE(reader->tolerances().any());
    EXPECT_EQ(&*reader->tolerances().current(), &*earlier) << "the reader does not clear the current one";
    // The reader does not even look for the key when the count is zero, otherwise a warning would
    // name it.
    EXPECT_FALSE(log.contains("curtoltype"));
}

TEST_F(RecordTest, aConstructionWithoutTextIsStoredByItsKeyAndFoundAgain)
{
    CountPtr<Construction> planeLine = registerPointConstruction("ConPlnLinInt");
    // The parents must be listed under the names that C gives, or the construction could not be
    // resolved on reading.
    list().add(feature(1, "A", new MathPoint));
    list().add(feature(2, "B", new MathPoint));
    CountPtr<Feature> f = constructed(3, "C", {"A", "B"});
    f->binding().setConstruction(planeLine);
    const Bytes bytes = writeStream([&](TokenFile& file) { EXPECT_TRUE(f->write(file)); });

    CountPtr<Feature> back = readBack(bytes, new MathPoint);
    EXPECT_EQ(recordText(back->binding().getConstructionName()), "ConPlnLinInt");
    ASSERT_TRUE(back->binding().getConstruction().isValid());
    // The same object is expected, so the reader looked it up in the manager instead of making a
    // new one.
    EXPECT_EQ(&*back->binding().getConstruction(), &*planeLine);
    ASSERT_TRUE(back->binding().getConstructionList().isValid());
    EXPECT_EQ(back->binding().getConstructionList()->count(), 1u);
}

TEST_F(RecordTest, aStoredNameMatchesByKeyEnglishOrTheLanguageInUse)
{
    CountPtr<Construction> middle = registerPointConstruction("ConMidPt");
    gEnglishText = table({{"ConMidPt", "Middle point"}});
    gCurrentText = table({{"ConMidPt", "Mittelpunkt"}});
    list().add(feature(1, "A", new MathPoint));
    list().add(feature(2, "B", new MathPoint));

    struct Case {
        const char* stored;
        bool found;
        // A match by text takes over the wording of the current language: "Middle point" matches
        // the English table and becomes "Mittelpunkt". A match by key keeps the key, and a name
        // without a match stays as stored.
        const char* nameAfter;
    } cases[] = {{"ConMidPt", true, "ConMidPt"},
                 {"Middle point", true, "Mittelpunkt"},
                 {"Mittelpunkt", true, "Mittelpunkt"},
                 {"Milieu", false, "Milieu"},
                 {"", false, ""}};
    for (const Case& c : cases) {
        CountPtr<Feature> f = constructed(3, "C", {"A", "B"});
        f->binding().setConstructionName(String(c.stored));
        // True even for "Milieu" and the empty name: an unmatched name is no failure, while a
        // missing parent, as below, is one.
        EXPECT_TRUE(f->binding().resolveConstruction(f->getMathFeat()));
        EXPECT_EQ(f->binding().getConstruction().isValid(), c.found) << c.stored;
        EXPECT_EQ(recordText(f->binding().getConstructionName()), c.nameAfter);
    }

    // A parent gone from the list: nothing is bound, and the record still reads.
    CountPtr<Feature> orphan = constructed(3, "C", {"A", "Gone"});
    // Binding directly needs no parents, so the orphan can be written with a valid construction
    // name. Only the lookup after reading meets the missing parent.
    orphan->binding().setConstruction(middle);
    const Bytes bytes = writeStream([&](TokenFile& file) { EXPECT_TRUE(orphan->write(file)); });
    bool ok = false;
    CountPtr<Feature> back = readBack(bytes, new MathPoint, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(back->binding().getConstruction().isValid());
    EXPECT_FALSE(back->binding().resolveConstruction(back->getMathFeat()));
}

}  // namespace
