#pragma once
// What a printed report asks of the outputs above it, in its own words: the printer on serial
// port 0 (connected for the report, its text, removed after) and the archived picture of an image
// feature that a USB printer report prints after its pages. The serial output and the video
// archive answer; the wiring installs it. Until then nothing is attached: nothing is connected,
// printed or removed.

#include "containers/CountPtr.h"

class Feature;

class PrintClient {
public:
    virtual ~PrintClient() = default;

    virtual void connectSerialPrinter() {}
    // A zero-terminated text for the serial printer.
    virtual void printSerialText(const char*) {}
    virtual void removeSerialPrinter() {}
    // The image feature's archived picture, on a page of its own.
    virtual void printFeatureImage(const CountPtr<Feature>&) {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
PrintClient& printClient();
void setPrintClient(PrintClient* client);
