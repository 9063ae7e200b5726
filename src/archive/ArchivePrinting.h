#pragma once
// Printing archived images: the picture with its markup as the export renders it, enlarged three
// times (1920 x 1224 dots) on one printed page.

#include "containers/CountPtr.h"

class Feature;
class VqfImage;

// True when the page printed; the "Printing" title only when asked for.
bool printArchivedImage(const CountPtr<VqfImage>& image, bool showTitle);
// The PRINT key: in the folder view the checked images in list order (or the selected one); else
// the marked image features, or the image feature shown.
void printArchiveImages();
// A report's image feature: its image from the shown folder, without the title.
bool printArchivedFeatureImage(const CountPtr<Feature>& feature);
