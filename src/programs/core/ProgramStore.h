#pragma once
// The program store (gProgramStore): the stored programs' names as the program list shows them,
// the list's selection and scrolled top row, and the files: one token-stream file per program,
// "<name>.prg", in the settings image (the internal store) or, while the operator selects it and
// a drive is present, on the USB drive. It saves and loads the current program of the program
// manager (programs/core/ProgramManager.h), copies a program to the other store and deletes one with
// its undo.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

#include <cstdint>

class TokenFile;

class ProgramStore {
public:
    static constexpr int32_t kMaxNameLength = 15;
    static constexpr int32_t kListRows = 21;
    // A program file larger than this is refused unread.
    static constexpr uint32_t kMaxProgramBytes = 8u << 20;

    // Names become file names: empty, "/", "\", ".." or a control character are refused.
    static bool isValidProgramName(const String& name);

    // The names of the stored programs. convert: at start-up, programs written by software older
    // than 1.2 are removed.
    void scanPrograms(bool convert);
    void setUsbStore(bool usb);
    bool isUsbStore() const { return mUsbStore; }
    // The selected program's file into the other store, byte for byte.
    void copyToOtherStore();
    int32_t getProgramCount() const { return static_cast<int32_t>(mProgramNames.count()); }
    bool hasProgram(const String& name) const;
    void insertProgramName(int32_t position, const CountPtr<String>& name);
    // A new program's name at the end of the list, selected.
    void appendSelectedName(const String& name);
    // The keyboard's name of a new program, asked again until it is valid and not stored yet;
    // false when the operator cancelled.
    bool askProgramName(String& name);
    // The last name of the list selected, scrolled into view.
    void selectLastName();

    // The program list as its pane shows it, rows counted from the first shown: the name in a row
    // (empty beyond the end), the selected row, and the current program's name (the selected
    // entry, else the program held in memory).
    String getSelectedName() const;
    int32_t getListSelection() const { return mListSelection; }
    int32_t getListTopRow() const { return mListTopRow; }
    void selectListRow(int32_t row);
    // 0 up, 1 down, 2 page up, 3 page down.
    void scrollProgramList(int32_t direction);
    String getProgramNameAtRow(int32_t row) const;
    int32_t getSelectedProgramRow() const { return mListSelection - mListTopRow; }
    String getProgramName() const;
    bool getCurrentProgramName(String& out) const;

    // The current program as a token stream into the named in-memory files or the settings image.
    // stepsWhole: every step was written (a failing frames or features section aside).
    bool writeProgram(bool toMemory, TokenFile* file, bool* stepsWhole = nullptr);
    bool saveProgram(bool usb);
    bool saveProgram() { return saveProgram(mUsbStore); }
    // The box of a failed save.
    void saveFailure();
    bool loadProgram(const String& name, bool fromMemory, bool showMessages);
    bool loadSelected();
    bool removeProgramFile(const String& name, bool memory);
    void saveAs(const String& newName);
    // While idle: the selected program leaves the store and the list, with an undo.
    void deleteProgram();
    bool restoreDeletedProgram(int32_t position, const String& name, const uint8_t* image, uint32_t length, bool usb);
    // Every program of the settings image, after a question.
    void deleteProgramArea();
    // Drops the names, the selection and the current program, for a new part of the unit's life;
    // the files stay.
    void resetStore();

private:
    void resetPartForLoad();
    void afterListMove(int32_t oldSelection, int32_t oldTopRow);

    Array<CountPtr<String>> mProgramNames;
    int16_t mListSelection = 0;
    int16_t mListTopRow = 0;
    bool mUsbStore = false;
    String mEmptyName;
};

extern ProgramStore gProgramStore;

// A program's part: the sections "ReferenceFrames" and "Features". A load hands the current frame
// it made to the board's part following.
bool saveReferenceFramesAndFeatures(TokenFile& file);
bool loadReferenceFramesAndFeatures(TokenFile& file);
