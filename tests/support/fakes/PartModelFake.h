#pragma once
// The shared fake of the part model: entries of an id, a result and the datum series flag,
// walked in list order, with a record of their count in program files; the features as the
// tolerances see them (views, by id) and the parents the part view finds by name, the offsets
// stored on the current feature. Installed while it lives.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "containers/CountPtr.h"
#include "geometry/core/DatumFeatureList.h"
#include "geometry/core/MathFeat.h"
#include "services/PartModel.h"
#include "services/ScopedService.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "tolerances/core/TolFeatureView.h"

class PartModelFake : public PartModel, public DatumFeatureList {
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
    // An entry of the list or a feature the tolerances see.
    bool hasFeature(int32_t id) override { return find(id) != nullptr || views.count(id) == 1; }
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

    bool findFeature(int32_t id, TolFeatureView& out) override
    {
        auto it = views.find(id);
        if (it == views.end())
            return false;
        out = it->second;
        return true;
    }

    bool findParentResult(const String& name, CountPtr<MathFeat>& out) override
    {
        QuickString text(name);
        auto it = parents.find(text.c_str() != nullptr ? text.c_str() : "");
        if (it == parents.end() || !it->second.isValid())
            return false;
        out = it->second;
        return true;
    }

    // The part programs' steps, cursor and store: a marked feature, the current feature, a new part
    // (counted; the entries stay as the test made them), the construction parents let go.
    void markFeature(int32_t id) override { featureMarks.push_back(id); }
    void selectFeature(int32_t id) override { selected.push_back(id); }
    void clearPart() override { ++clearParts; }
    void clearConstructionParents() override { ++parentClears; }

    std::vector<int32_t> mMarked;
    std::vector<int32_t> featureMarks;
    std::vector<int32_t> selected;
    int clearParts = 0;
    int parentClears = 0;
    // The current feature's offsets, taken while hasCurrentFeature.
    bool setCurrentFeatureOffset(const double values[3], int32_t type) override
    {
        if (!hasCurrentFeature)
            return false;
        offsets.push_back({{values[0], values[1], values[2]}, type});
        return true;
    }
    struct Offset {
        double values[3];
        int32_t type;
    };

    bool hasCurrentFeature = true;
    std::vector<Offset> offsets;
    std::map<int32_t, TolFeatureView> views;
    std::map<std::string, CountPtr<MathFeat>> parents;

private:
    const Entry* find(int32_t id) const
    {
        for (const Entry& entry : mEntries)
            if (entry.present && entry.id == id)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> mEntries;
    ScopedService<PartModel> mInstalled{this, partModel, setPartModel};
    ScopedService<DatumFeatureList> mListInstalled{this, datumFeatureList, setDatumFeatureList};
};
