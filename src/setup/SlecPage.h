#pragma once
// The SLEC page: one station (standard, observed) of one axis's segmented linear table at a time,
// the table's enable and machine-zero offset, filled from measured features and saved to or
// loaded from the USB drive. The page keeps no copy: it reads and writes gSlecSet directly.
//
// The axis choice lists X, Y, then Z and Q as the machine has them; each entry carries its table
// number (X 0, Y 1, Z 2, Q 3), so Q without Z still edits the Q table. A stored "SlecAxis" the
// choice does not list is shown and saved as X; "SlecAxis" changes only when the choice steps.
// A standard that would not lie between those of the neighbouring stations is refused (the table
// would be cut there when it is written): the table keeps its pairs and setup stays open.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class SetupCenterSLECWindow : public SetupPage {
public:
    SetupCenterSLECWindow();
    ~SetupCenterSLECWindow() override;

    void save() override;
    void load() override;
    bool focusNext() override;

    void showCurrentStation();
    // "Reload Slec Setup": the choice has stepped already.
    void reloadAxis();
    // "Slec Use Feature".
    void useFeature();

    // The table number the page shows: the stored axis when the choice lists it, else X.
    int32_t shownAxis() const;
    int32_t currentStation() const { return mStation; }

    Control* axisChoice() const { return part(mAxis); }
    Control* enableChoice() const { return part(mEnable); }
    Control* stationBox() const { return part(mStationBox); }
    Control* standardBox() const { return part(mStandard); }
    Control* observedBox() const { return part(mObserved); }
    Control* offsetBox() const { return part(mOffset); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }
    // The pair shown into the table; false when the standard is out of order.
    bool storePair(int32_t axis);
    void repaintValues();

    CountPtr<Control> mAxis;
    CountPtr<Control> mEnable;
    CountPtr<Control> mStationBox;
    CountPtr<Control> mStandard;
    CountPtr<Control> mObserved;
    CountPtr<Control> mOffset;
    int32_t mStation = 0;
    // The pair as last shown: an untouched pair is not stored again.
    double mShownStandard = 0.0;
    double mShownObserved = 0.0;
};

extern SetupCenterSLECWindow* gSetupSlecWindow;

CountPtr<Control> makeSlecPage();

// "Reload Slec Setup" and "Slec Use Feature": act only in setup with a page; each returns 0.
int32_t reloadSlecSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t slecUseFeatureCommand(ParamList& input, ParamList& output, ParamList& registered);
