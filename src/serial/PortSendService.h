#pragma once
// The serial module's answer to the CNC dispatch: a text sent on a port of the port table.

class Serial;

// The object the program installs (setSerial).
Serial& portSendService();
