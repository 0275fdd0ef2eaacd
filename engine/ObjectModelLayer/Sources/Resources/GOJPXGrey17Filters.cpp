/*
 * Both filters let the base class fill the table, then convert every entry in place and pass its
 * result on unchanged.
 */
#include "GOJPXGrey17Filters.h"

#include <cmath>

// The curve is a straight line up to the threshold: 0.04045 / 12.92 is about 0.00313, where Coded
// switches too.
double GOJPXGrey17CreateDataFilter::Linear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

bool GOJPXGrey17CreateDataFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    const bool any = GOImageChainingFilter::ReadPixels(values, pixels);
    for (int32_t i = values.Count() - 1; i >= 0; --i) values[i] = Linear(values[i]);
    return any;
}

double GOJPXGrey17SetDataFilter::Coded(double v) {
    return v <= 0.0031308049535603713 ? v * 12.92 : 1.055 * std::pow(v, 0.4166666666666667) - 0.055;
}

bool GOJPXGrey17SetDataFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    const bool any = GOImageChainingFilter::ReadPixels(values, pixels);
    for (int32_t i = values.Count() - 1; i >= 0; --i) values[i] = Coded(values[i]);
    return any;
}
