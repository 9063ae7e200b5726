#pragma once
// Choosing the parents of a construction: while a construction is measured, a touch on a row of
// the feature list marks that feature as a parent (or unmarks it again). The feature list keeps
// the marks, the most recently marked first; gMeasurement.constructionSelect() and gParentCount are the state.
// Each selection and deselection is one undo step.

#include "containers/CountPtr.h"
#include "programs/core/UndoAction.h"

#include <cstdint>

class Feature;
class ParamList;

class UndoSelectForConstruction : public UndoAction {
public:
    // movedRow: the selection also moved the list's current row up one.
    explicit UndoSelectForConstruction(bool movedRow);
    ~UndoSelectForConstruction() override;
    void undo() override;

private:
    bool mMovedRow;
};

class UndoCancelForConstruction : public UndoAction {
public:
    UndoCancelForConstruction(const CountPtr<Feature>& feature, bool movedRow);
    ~UndoCancelForConstruction() override;
    void undo() override;

private:
    CountPtr<Feature> mFeature;
    bool mMovedRow;
};

// Made when the operator quits a construction: its undo takes the construction up again.
class UndoQuitForConstruction : public UndoAction {
public:
    explicit UndoQuitForConstruction(const CountPtr<Feature>& feature);
    ~UndoQuitForConstruction() override;
    void undo() override;

private:
    CountPtr<Feature> mFeature;
};

// The selection step of a touched row's feature while a measurement is in progress.
void selectForConstruction(const CountPtr<Feature>& feature);

// "Undo Construction Event": the measured feature's parents marked again, by name.
int32_t undoConstructionEvent(ParamList& arguments, ParamList& registered);
