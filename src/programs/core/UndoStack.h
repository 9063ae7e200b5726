#pragma once
// One level of undo. Outside a group every push replaces what the stack held; an operation made
// of several actions brackets its pushes with beginGroupUndo and endGroupUndo, and the outermost
// group replaces the stack with all of them. Undo reverts the last operation newest first and
// leaves the stack empty. While a program runs, or while an undo is carried out, nothing is
// pushed and groups are not counted; Undo pressed during a run stops the run instead.

#include "containers/CountPtr.h"
#include "containers/Stack.h"
#include "programs/core/UndoAction.h"

#include <cstdint>

extern Stack<CountPtr<UndoAction>> gUndoStack;
// Open groups.
extern int32_t gInGroupUndo;
// 1 while undoLast runs one action's undo.
extern int32_t gInUndo;

// Takes ownership; destroys the action while a program runs or an undo is in progress.
void pushUndo(UndoAction* action);
void beginGroupUndo();
void endGroupUndo();
void clearUndo();
void undoLast();
// Marks the top-right pad (window 1001) for repainting, so that the Undo button fetches its
// picture again.
void refreshUndoButton();
