#pragma once
// What the tolerance windows ask of the main screens, which are built above them: whether the
// main window shows the tolerance view, the only view in which the windows take keys and paint.
// The main screens install their own at start-up; the default answers false, and in the running
// program its first call logs "ToleranceWindowLinks::isToleranceView not connected".

class ToleranceWindowLinks {
public:
    virtual ~ToleranceWindowLinks() = default;
    virtual bool isToleranceView();
};

// The links in use; never null. The object is not owned; null puts the default back.
ToleranceWindowLinks& toleranceWindowLinks();
void setToleranceWindowLinks(ToleranceWindowLinks* links);
