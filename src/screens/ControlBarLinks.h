#pragma once
// What the light and image control bars ask of the video module: the lamps with their levels
// (0 bottom light, 1 top light, 2 ring light of four segments) and the camera's contrast and
// brightness. The video module keeps, clamps and saves the values and records them into a part
// program being recorded. Until it installs its own, the defaults keep nothing, answer 0 and
// log once that they are not connected.

#include <cstdint>

class LightBarLinks {
public:
    virtual ~LightBarLinks() = default;

    virtual int32_t getLevel(int32_t lamp);
    // Clamped to 0-100; above 0 switches the lamp on, 0 off; saved when asked.
    virtual void setLevel(int32_t lamp, int32_t level, bool save);
    virtual bool isLampOn(int32_t lamp);
    virtual void setLampOn(int32_t lamp, bool on);
    // The ring light's segments 0-3 (up, right, down, left); the mask has bit i for segment i.
    virtual void setSegment(int32_t segment, bool on, bool save);
    virtual bool isSegmentOn(int32_t segment);
    virtual int32_t getSegmentMask();
};

class ImageBarLinks {
public:
    virtual ~ImageBarLinks() = default;

    virtual int32_t getContrast();
    virtual void setContrast(int32_t value);
    virtual int32_t getBrightness();
    virtual void setBrightness(int32_t value);
};

LightBarLinks& lightBarLinks();
ImageBarLinks& imageBarLinks();
// Not owned; null puts the defaults back.
void setLightBarLinks(LightBarLinks* links);
void setImageBarLinks(ImageBarLinks* links);
