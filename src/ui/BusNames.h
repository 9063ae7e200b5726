#pragma once
// The bus names ui owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The toolkit's keyboard, word list, message box and failure notices.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kDictionary{"Dictionary"};  // answered by noWordList, wordListCommand
// answered by noWordListBitmap, wordListBitmapCommand
inline constexpr CommandName kGetDictionaryBitmap{"Get Dictionary Bitmap"};
inline constexpr CommandName kKeybd{"Keybd"};  // answered by keybdCommand, keybdCommandHandler
// answered by messageBoxHandlerCommand, messageBoxHandler
inline constexpr CommandName kMessageBoxHandler{"Message Box Handler"};
inline constexpr CommandName kScrollDictionary{"Scroll Dictionary"};  // answered by noWordList, wordListCommand
// answered by signalChangeTypeFailure, signalChangeTypeFailureCommand
inline constexpr CommandName kSignalChangeTypeFailure{"Signal Change Type Failure"};
// answered by signalConstructionFailure, signalConstructionFailureCommand
inline constexpr CommandName kSignalConstructionFailure{"Signal Construction Failure"};
// answered by signalMeasurementFailure, signalMeasurementFailureCommand
inline constexpr CommandName kSignalMeasurementFailure{"Signal Measurement Failure"};

}  // namespace cmd

namespace evt {

inline constexpr EventName kPaint{"Paint"};                          // heard by paintEventHandler
inline constexpr EventName kPaintDroUpdate{"Paint DRO Update"};      // heard by paintDroUpdateEventHandler
inline constexpr EventName kPaintIfNecessary{"Paint If Necessary"};  // heard by paintIfNecessaryEventHandler
inline constexpr EventName kPaintModalWindow{"PaintModalWindow"};    // heard by paintModalWindowEventHandler

}  // namespace evt
