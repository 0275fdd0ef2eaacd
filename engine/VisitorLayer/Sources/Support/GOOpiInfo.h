#pragma once
// The values of an OPI dictionary (its "1.3" and "2.0" version
// dictionaries) in one flat record, for the visitors that check, report and
// relink the high-resolution files of images and forms. A field keeps its
// value when the dictionary does not give it with the expected type.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GPlatformQuery.h"

class GAObject;

class GOOpiInfo {
public:
    static constexpr int32_t kVersion13 = 1;
    static constexpr int32_t kVersion20 = 2;

    enum ColorType : int32_t { kColorNone = 0, kColorSpot = 1, kColorProcess = 2, kColorSeparation = 3 };
    enum Inks : int32_t { kInksNone = 0, kInksFullColor = 1, kInksRegistration = 2, kInksList = 3 };

    GOOpiInfo() = default;

    // Fills the record from an OPI dictionary. Array elements are read by
    // position; a short array or an element of another type raises the
    // object layer's wrong-type exception.
    void Read(const GADict& opi);
    // Puts the two file fields back: each version dictionary that was read
    // is replaced by a deep copy carrying the new name, so other holders of
    // the old dictionary see no change.
    void WriteFileNames(const GADict& opi) const;

    // The bytes of a file entry (a string, or a file specification whose
    // "F" or platform entries are tried in the platform's order); "out" is
    // left alone when nothing fits.
    static void GetFileName(const GAObject& spec, GBuffer& out, int32_t platform = GGetRunningPlatform());
    // Replaces the file name of a version dictionary the same way it was
    // found; an entry of another shape is left alone.
    static void SetFileName(const GADict& version, const GBuffer& bytes, int32_t platform = GGetRunningPlatform());

    int32_t versions = 0;
    int32_t cropRect13[4] = {0, 0, 0, 0};  // left, top, right, bottom
    double cropFixed[4] = {0, 0, 0, 0};
    double color[4] = {-1, -1, -1, -1};  // cyan, magenta, yellow, black
    GBuffer colorName;
    int32_t colorType = kColorNone;
    double tint = -1;
    GBuffer comments;
    int32_t samplesPerPixel = -1;
    int32_t bitsPerSample = -1;
    bool overprint13 = false;
    // Upper left, upper right, lower right, lower left: x and y of each.
    double position[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    double resolution[2] = {0, 0};  // horizontal, vertical
    int32_t size[2] = {0, 0};       // width, height in pixels (version 1.3)
    int32_t transparency = -1;      // -1 absent, 0 false, 1 true
    GBuffer file13;
    // The version 2.0 size of the proxy, which may be absent.
    double proxySize[2] = {0, 0};
    bool hasProxySize = false;
    double cropRect20[4] = {0, 0, 0, 0};
    int32_t includedImageWidth = 0;
    int32_t includedImageHeight = 0;
    int32_t includedImageQuality = -1;
    int32_t inks = kInksNone;
    GBuffer mainImage;
    bool overprint20 = false;
    GBuffer file20;
    bool automaticPictureReplacement = false;

private:
    void Read13(const GADict& dict);
    void Read20(const GADict& dict);
};
