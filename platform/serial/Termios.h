#pragma once
// The termios image of a port's line settings, for the port and its tests only.

#include <termios.h>

#include <cstdint>

namespace platform {

// Fills image (raw, receiver on, modem lines ignored) from "baud=%d parity=%c data=%d stop=%d":
// 1200-115200 baud, parity N, O or E, 7 or 8 data bits, 1 or 2 stop bits; and the handshake
// (0 RTS/CTS, 1 XON/XOFF both ways, 2 none, any other value keeps the image's flow control).
// False, image unchanged, for any other text.
bool buildTermios(const char* text, int32_t handshake, termios& image);

}  // namespace platform
