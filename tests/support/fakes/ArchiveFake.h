#pragma once
// The shared fake of the image archive: answers held as public members, every action recorded in
// order ("mode 2", "flush", ...). Installed while it lives.

#include "services/Archive.h"
#include "services/ScopedService.h"
#include "ui/Control.h"

#include <string>
#include <vector>

class ArchiveFake : public Archive {
public:
    int32_t getMode() override { return mode; }
    void setMode(int32_t value) override
    {
        mode = value;
        calls.push_back("mode " + std::to_string(value));
    }
    bool isImageFeatureShown() override { return imageShown; }
    void flushPendingImage() override { calls.emplace_back("flush"); }
    bool makeMetadataWindow(CountPtr<Control>& out) override
    {
        if (!metadataWindow.isValid())
            return false;
        out = metadataWindow;
        return true;
    }

    int32_t mode = 0;
    bool imageShown = false;
    CountPtr<Control> metadataWindow;  // handed out when set; else the caller keeps the place

    std::vector<std::string> calls;

private:
    ScopedService<Archive> mInstalled{this, archive, setArchive};
};
