#pragma once
// A feature list for the coordinate system's tests: entries of an id, a result and the datum
// series flag, answered through the datum's feature links in list order, and a record of their
// count in program files.

#include <cstdint>
#include <vector>

#include "containers/CountPtr.h"
#include "geometry/DatumFeatureLinks.h"
#include "geometry/MathFeat.h"
#include "storage/TokenFile.h"

class FakeFeatureList : public DatumFeatureLinks {
public:
    struct Entry {
        int32_t id = 0;
        CountPtr<MathFeat> result;
        bool inSeries = false;
        bool present = true;
    };

    void add(int32_t id, const CountPtr<MathFeat>& result = CountPtr<MathFeat>(), bool inSeries = false)
    {
        Entry entry;
        entry.id = id;
        entry.result = result;
        entry.inSeries = inSeries;
        mEntries.push_back(entry);
    }
    // An entry that holds no feature.
    void addEmpty()
    {
        Entry entry;
        entry.present = false;
        mEntries.push_back(entry);
    }
    void clear() { mEntries.clear(); }
    // The result held under the id; empty when no entry has it.
    CountPtr<MathFeat> resultOf(int32_t id) const
    {
        const Entry* entry = find(id);
        return entry != nullptr ? entry->result : CountPtr<MathFeat>();
    }

    int32_t featureCount() override { return static_cast<int32_t>(mEntries.size()); }
    bool featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result) override
    {
        if (index < 0 || index >= featureCount() || !mEntries[index].present)
            return false;
        id = mEntries[index].id;
        result = mEntries[index].result;
        return true;
    }
    bool hasFeature(int32_t id) override { return find(id) != nullptr; }
    bool isInDatumSeries(int32_t id) override
    {
        const Entry* entry = find(id);
        return entry != nullptr && entry->inSeries;
    }
    void markDatumRelated(int32_t id) override { mMarked.push_back(id); }
    bool setReferenceFrame(int32_t index, const CountPtr<RefFrame>& frame, bool force) override
    {
        if (index < 0 || index >= featureCount() || !mEntries[index].present)
            return false;
        const CountPtr<MathFeat>& result = mEntries[index].result;
        return !result.isValid() || result->moveToFrame(frame, force);
    }

    // A program file's record of the part: the count only; the entries stay as the test made them.
    bool writeFeatures(TokenFile& file) override { return file.writeInt("features", featureCount()); }
    bool readFeatures(TokenFile& file) override
    {
        int32_t count = -1;
        return file.read("features", &count, 4) && count >= 0;
    }

    std::vector<int32_t> mMarked;

private:
    const Entry* find(int32_t id) const
    {
        for (const Entry& entry : mEntries)
            if (entry.present && entry.id == id)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> mEntries;
};
