#include "video/core/VideoCoreListener.h"

namespace {

VideoCoreListener gNobody;
VideoCoreListener* gListener = &gNobody;

}  // namespace

VideoCoreListener& videoCoreListener() { return *gListener; }

void setVideoCoreListener(VideoCoreListener* listener) { gListener = listener != nullptr ? listener : &gNobody; }
