#pragma once
// The edit windows of the true position tolerances. Each shows, per coordinate of the centre, the
// nominal (typed) and the actual; beside them the error, the actual true position diameter, and
// the zone diameter (typed), rows in the order of the tolerance's projection.
//   RFSTolWindow (type 5): the position alone, coloured by the result. Touches reach its boxes in
//     every view; keys and paint only in the tolerance view.
//   RFSWithSizeTolWindow (type 6), MMCTolWindow (7), LMCTolWindow (8): below the position the size
//     row (nominal, actual, deviation, lower and upper zone or, in limits mode, limit), named by
//     the radius/diameter button, which converts the size ("r" a radius, "D" a diameter). The
//     position boxes are coloured by the position's own verdict and the size row by the size's, so
//     a failing size never paints a position within its zone as failed. The material-condition
//     windows add the zone with its bonus and the material side (bore or boss); a touch that a
//     box or the side takes saves at once, so a new side shows its bonus at once.
// Without a Z axis the third coordinate's row is absent and saving stores 0.0 for it.

#include "tolerances/windows/ToleranceWindow.h"

class RFSTol;

// The position boxes of a true position window, added to it in the order nominal and actual of
// each coordinate, the error, the zone.
class PositionBoxes {
public:
    static constexpr int32_t kRows = 3;

    // Rows at firstTop and every 30 below; the error and the zone at zoneTop.
    void build(ToleranceWindow& window, int32_t firstTop, int32_t zoneTop, bool zRow);
    void show(const RFSTol& tolerance, bool pass);
    // The values of a save: the actuals as stored, the nominals and the zone as typed or stored,
    // the third coordinate 0.0 without its row. Order of RFSTol::setValues.
    void saved(const RFSTol& tolerance, double (&values)[7]) const;

    bool hasZRow() const { return mNominal[2].isValid(); }
    // Null for the third coordinate without its row.
    CountPtr<Control> nominal(int32_t row) const { return mNominal[row]; }
    CountPtr<Control> actual(int32_t row) const { return mActual[row]; }
    CountPtr<Control> error() const { return mError; }
    CountPtr<Control> zone() const { return mZone; }

private:
    CountPtr<Control> mNominal[kRows];
    CountPtr<Control> mActual[kRows];
    CountPtr<Control> mError;
    CountPtr<Control> mZone;
};

class RFSTolWindow : public ToleranceWindow {
public:
    explicit RFSTolWindow(const ScrRect& rect);
    ~RFSTolWindow() override;

    void save() override;
    const PositionBoxes& position() const { return mPosition; }
    // The projection of the tolerance last refreshed, given back by save.
    int32_t keptProjection() const { return mProjection; }

protected:
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;

private:
    PositionBoxes mPosition;
    int32_t mProjection = 0;
};

// The windows of the true position with size (types 6, 7 and 8).
class SizeToleranceWindow : public BiDirToleranceWindow {
public:
    ~SizeToleranceWindow() override;

    void save() override;
    const PositionBoxes& position() const { return mPosition; }
    // Column 0..4 of the size row.
    CountPtr<Control> sizeBox(int32_t column) const;
    // The zone with the bonus and the material side; null in a window regardless of size.
    CountPtr<Control> bonusBox() const { return mBonus; }
    CountPtr<Control> materialSide() const { return mMaterial; }

protected:
    SizeToleranceWindow(const ScrRect& rect, int32_t type, bool material);
    void fillBoxes(Tol& tolerance) override;
    void paintLabels(DeviceContext& context, const ScrRect& r) override;
    void convertSize() override;
    bool touchChildren(const ScrPoint& point, int32_t touchFlag) override;

private:
    PositionBoxes mPosition;
    CountPtr<Control> mBonus;
    CountPtr<Control> mSize[kColumns];
    CountPtr<Control> mMaterial;
};

class RFSWithSizeTolWindow : public SizeToleranceWindow {
public:
    explicit RFSWithSizeTolWindow(const ScrRect& rect);
};

class MMCTolWindow : public SizeToleranceWindow {
public:
    explicit MMCTolWindow(const ScrRect& rect);
};

class LMCTolWindow : public SizeToleranceWindow {
public:
    explicit LMCTolWindow(const ScrRect& rect);
};
