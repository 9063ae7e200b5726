/*
 * Keeps the one listener pointer, with gNobody standing in so that callers need no null check.
 */
#include "measure/MeasurementListener.h"

namespace {

MeasurementListener gNobody;
MeasurementListener* gListener = &gNobody;

}  // namespace

MeasurementListener& measurementListener() { return *gListener; }

void setMeasurementListener(MeasurementListener* listener) { gListener = listener != nullptr ? listener : &gNobody; }
