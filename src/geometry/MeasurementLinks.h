#pragma once
// What a change of the coordinate system asks of the main screens above the geometry: the points
// of the measurement in progress are discarded (a new point list) and the left side pane, which
// shows the frame, is repainted. Until the program installs its own, the defaults do nothing and
// log once "MeasurementLinks::<function> not connected".

class MeasurementLinks {
public:
    virtual ~MeasurementLinks() = default;
    virtual void startNewPointList();
    virtual void markSidePaneDirty();
};

MeasurementLinks& measurementLinks();
// Not owned; null puts the defaults back.
void setMeasurementLinks(MeasurementLinks* links);
