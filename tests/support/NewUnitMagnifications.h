#pragma once
// A new unit's magnification list (M1, current) while the object lives; the list and its
// settings go with it, so the next test finds no magnification.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "storage/SramApi.h"
#include "string/String.h"
#include "video/core/Magnification.h"

#include <string>

struct NewUnitMagnifications {
    NewUnitMagnifications() { gMagnificationList.load(); }
    ~NewUnitMagnifications()
    {
        gMagnificationList.reset();
        Array<CountPtr<String>> names;
        if (!sramListNames(MagnificationList::kSection, names))
            return;
        for (uint32_t i = 0; i < names.count(); ++i) {
            CountPtr<String> name;
            if (!names.get(i, name) || !name.isValid())
                continue;
            std::string key;
            for (uint32_t c = 0; c < name->length(); ++c)
                key += static_cast<char>((*name)[c]);
            sramRemove(MagnificationList::kSection, key.c_str());
        }
    }
    NewUnitMagnifications(const NewUnitMagnifications&) = delete;
    NewUnitMagnifications& operator=(const NewUnitMagnifications&) = delete;
};
