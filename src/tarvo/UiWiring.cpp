// What the toolkit asks of the program manager, the image controller, the main screens and the
// feature model. None of them is built yet: their overrides go here as they arrive.
#include "tarvo/Wiring.h"

#include "ui/FeatureLinks.h"
#include "ui/UiLinks.h"

namespace {

class ProductUiLinks final : public UiLinks {
};

class ProductFeatureLinks final : public FeatureLinks {
};

ProductUiLinks gUiLinks;
ProductFeatureLinks gFeatureLinks;

} // namespace

void installUiLinks()
{
    setUiLinks(&gUiLinks);
    setFeatureLinks(&gFeatureLinks);
}

void restoreUiLinks()
{
    setFeatureLinks(nullptr);
    setUiLinks(nullptr);
}
