#pragma once
// JPEG 2000 data whose header declares the enumerated gray space are
// sRGB-coded: these filters turn such values into linear gray when an image
// is read, and linear gray back into sRGB-coded values when it is written.
#include "GOImageFilter.h"

// sRGB-coded to linear (reading).
class GOJPXGrey17CreateDataFilter : public GOImageChainingFilter {
public:
    using GOImageChainingFilter::GOImageChainingFilter;
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    static double Linear(double coded);
};

// Linear to sRGB-coded (writing).
class GOJPXGrey17SetDataFilter : public GOImageChainingFilter {
public:
    using GOImageChainingFilter::GOImageChainingFilter;
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    static double Coded(double linear);
};
