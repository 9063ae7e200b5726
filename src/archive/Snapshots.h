#pragma once
// Diagnostic snapshots of the live camera layer in the drive's image folder: "video.jpg" (written
// at a quality the operator enters, read back with its markers logged and shown), "video.bmp"
// and the LZO compression test "video.vqff". The files are outside input when read: sizes and
// counts are bounded and libjpeg's errors end the read through the error manager.

#include <cstdint>

#include "ui/ModalWindow.h"

class ParamList;

// The largest picture the snapshot viewer shows: it fills the screen less its frame.
constexpr uint32_t kSnapshotMaxWidth = 784;
constexpr uint32_t kSnapshotMaxHeight = 584;
// LZO1X-1's worst case for the 614,400 bytes of a 640 x 480 picture.
constexpr uint32_t kSnapshotBytes = 640 * 480 * 2;
constexpr uint32_t kSnapshotCompressedBound = kSnapshotBytes + kSnapshotBytes / 16 + 64 + 3;

// The quality the operator typed, clamped to 0-100.
int32_t snapshotQuality(long entered);
bool writeVideoJpeg(int32_t quality);
bool loadVideoJpeg();
void showVideoFrame();
bool writeVideoBmp();
bool writeVqffSnapshot();
// "<drive's image folder>/<name>"; false when the folder cannot be had.
bool snapshotPath(const char* name, char* out, uint32_t size);

// A picture shown modally in a frame of 8 pixels, centred on the screen; only QUIT closes it.
class ImageViewer : public ModalWindow {
public:
    ImageViewer(const uint16_t* picture, uint32_t width, uint32_t height);
    ~ImageViewer() override = default;
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

private:
    const uint16_t* mPicture;
    uint32_t mWidth;
    uint32_t mHeight;
};

// The viewer a snapshot is shown in; the program's runs it modally. Tests put their own in.
using SnapshotShower = void (*)(const uint16_t* picture, uint32_t width, uint32_t height);
void setSnapshotShower(SnapshotShower shower);

int32_t videoArchiveCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t loadJpegImageCommand(ParamList& input, ParamList& output, ParamList& registered);
