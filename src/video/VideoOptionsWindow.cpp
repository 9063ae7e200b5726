/*
 * Passes the caller's rectangle to the ModalWindow base with fixed settings.
 */
#include "video/VideoOptionsWindow.h"

VideoOptionsWindow::VideoOptionsWindow(const ScrRect& rect) : ModalWindow(rect, 1005, false, 0.0) {}

void VideoOptionsWindow::apply(int16_t) {}
