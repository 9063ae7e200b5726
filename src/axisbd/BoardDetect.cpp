#include "axisbd/BoardDetect.h"

#include "axisbd/AxisBd.h"

// The installed boards' classes are not here yet: nothing is found.
void detectAxisBoard()
{
    if (isAxisBoardSelected())
        return;
    AxBdLog log;
    log.printf("Unable to locate Axis Board!");
}
