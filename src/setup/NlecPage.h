#pragma once
// The NLEC page: one station of the non-linear grid correction at a time (its error, or its
// position in "Actual" mode), the grid's size and cell size, the origin offsets, the enable flag
// and the table's serial number and comment; station values and origin offsets taken from
// measured features, the calibration of the whole grid and the data files. On a machine with a
// Z axis an upper grid (gNlec3d) can be interpolated with the lower one (gNlec); the page then
// switches between the two. Every save writes both tables: the enable flag and a grid change
// reach both.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;
class T_nlec;

class SetupCenterNlecWindow : public SetupPage {
public:
    enum Box : int32_t {
        kSerial,
        kComment,
        kRows,
        kColumns,
        kCellX,
        kCellY,
        kOffsetX,
        kOffsetY,
        kOffsetZ,
        kStationX,
        kStationY,
        kValueX,
        kValueY,
        kNominalX,
        kNominalY,
        kBoxCount
    };

    SetupCenterNlecWindow();
    ~SetupCenterNlecWindow() override;

    void save() override;
    void load() override;
    bool focusNext() override;

    void storeShownValues();
    void stepStation(bool xDirection, bool up);
    void getActualData();
    void getOffsetData();
    void errorTypeChanged();
    void gridChanged();
    void interpolatedChanged();

    int32_t stationX() const { return mStationX; }
    int32_t stationY() const { return mStationY; }
    int32_t grid() const { return mGrid; }
    bool showsActual() const { return mShowActual; }
    bool interpolated() const { return mInterpolated; }

    Control* box(Box which) const { return part(mBoxes[which]); }
    Control* enabledBox() const { return part(mEnabled); }
    Control* kindChoice() const { return part(mKind); }
    Control* gridChoice() const { return part(mGridChoice); }
    Control* interpolationBox() const { return part(mInterpolation); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }
    T_nlec& shownTable() const;
    // The station's nominal position; false (and a message) when it has none.
    bool nominal(double& x, double& y) const;
    void refresh();
    void setZRowsHidden(bool hidden);

    CountPtr<Control> mBoxes[kBoxCount];
    CountPtr<Control> mEnabled;
    CountPtr<Control> mKind;
    CountPtr<Control> mGridChoice;
    CountPtr<Control> mGridLabel;
    CountPtr<Control> mInterpolation;
    CountPtr<Control> mZLabel;

    int32_t mStationX = 1;
    int32_t mStationY = 1;
    int32_t mGrid = 0;
    bool mShowActual = true;
    bool mInterpolated = false;
};

extern SetupCenterNlecWindow* gSetupNlecWindow;

CountPtr<Control> makeNlecPage();

// The page's named commands: act only in setup with a page; each returns 0.
int32_t incNlecXStationCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t decNlecXStationCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t incNlecYStationCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t decNlecYStationCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getActualNlecDataCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getOffsetNlecDataCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t nlecErrorTypeChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t nlecGridChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t nlecInterpolatedChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
