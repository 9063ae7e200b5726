#pragma once
// The base of every undoable operation. An operation builds its action on the heap and hands it
// to pushUndo, which keeps it or deletes it at once; the creator never keeps a pointer to it.
// Subclasses override the destructor and undo only.

class UndoAction {
public:
    virtual ~UndoAction() = default;
    // Every action answers the base's name.
    virtual const char* className() { return "UndoAction"; }
    // Reverts the operation.
    virtual void undo() {}
    virtual void hookA() {}
    virtual void hookB() {}
};
