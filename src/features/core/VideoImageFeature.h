#pragma once
// A camera image kept as a feature: the stage position and the image size as its result, the
// archived image by its id, and the image's items when the feature holds them itself (read from a
// record or taken over from another feature). Its record carries the image's metadata texts and
// markup objects with the feature.

#include "features/core/Feature.h"

class FeatureImage;

class VideoImageFeature : public Feature {
public:
    VideoImageFeature();
    VideoImageFeature(const VideoImageFeature& other);
    // Copies the feature and the image id; the image held stays as it was.
    VideoImageFeature& operator=(const VideoImageFeature& other);
    ~VideoImageFeature() override;

    int32_t getImageId() const { return mImageId; }
    void setImageId(int32_t id) { mImageId = id; }
    void getImageData(CountPtr<FeatureImage>& out) const;

    String getTypeText() override;
    String getPrintedTypeText() override;
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    bool hasPosition() override { return true; }
    bool hasZ() override;
    void duplicate() override;
    void copyImageTo(const CountPtr<Feature>& target) override;
    bool read(TokenFile& file) override;
    bool write(TokenFile& file) override;
    void copyResultFrom(const CountPtr<Feature>& source) override;

private:
    int32_t mImageId = 0;
    CountPtr<FeatureImage> mImageData;
};
