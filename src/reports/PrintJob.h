#pragma once
// The print job of the "Print" command: the print settings (or the operator's choice when the
// print button asks first), the waiting text, the device of the destination, the selected
// template printed on it, and the device deleted to complete the output.

#include "module/ParamList.h"
#include "ui/ModalWindow.h"

#include <cstdint>

// Destination and report type of a print in Select mode, starting on the previous choice: FINISH
// takes the lists' values, QUIT cancels; a touch outside closes it with the values it opened on.
class PrintSelectionWindow : public ModalWindow {
public:
    PrintSelectionWindow(int32_t destination, int32_t report);
    ~PrintSelectionWindow() override;
    bool keyPress(int32_t key) override;

    bool isCancelled() const { return mCancelled; }
    int32_t getDestination() const { return mDestination; }
    int32_t getReport() const { return mReport; }
    const CountPtr<Control>& destinationList() const { return mDestinationList; }
    const CountPtr<Control>& reportList() const { return mReportList; }

private:
    bool mCancelled = false;
    int32_t mDestination;
    int32_t mReport;
    CountPtr<Control> mDestinationList;
    CountPtr<Control> mReportList;
};

// Fills the print job's snapshot from the settings; false when the operator cancelled.
bool loadPrintJobSettings(int32_t& reportIndex);
// The whole print job; a print asked for while one runs is refused (refusedWhilePrinting).
void runPrintJob();
// The PRINT key's work: tone 1, then the print job.
void printFromKey();
// "Print": the same by name; answers 1.
int32_t printCommand(ParamList& input, ParamList& output, ParamList& registered);
// Registers "Print" and the report step with the program loader.
void registerPrintLibrary();
// Builds the six templates after the start event, unless they exist already.
void createReportTemplates();
