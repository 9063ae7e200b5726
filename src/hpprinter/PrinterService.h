#pragma once
// The USB printer's answers to the modules below it (services/Printer.h), which the program
// installs at start-up.

class Printer;

Printer& printerService();
