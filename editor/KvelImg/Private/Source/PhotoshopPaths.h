#pragma once
// The vector paths of Photoshop path resources (in Photoshop files and in
// the resource block of TIFF files): records of 26 bytes whose points are
// 8.24 fixed-point fractions of the picture's height and width.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ClipPathConversion.h"

namespace KvelImg {

class ImagePath {
public:
    const std::vector<ClipPathSegment>& GetSegments() const { return fSegments; }

    // Starts a subpath at p, ending the one before with a close element.
    void MoveTo(const ClipPathPoint& p);
    void CurveTo(const ClipPathPoint& end, const ClipPathPoint& control1, const ClipPathPoint& control2);
    // A line back to the subpath's start when the last point is elsewhere,
    // then a close element.
    void ClosePath();
    // No element, or a single close element.
    bool IsEmpty() const;

private:
    std::vector<ClipPathSegment> fSegments;
    ClipPathPoint fStart;
    ClipPathPoint fCurrent;
    bool fOpen = false;
};

// A path resource whose size is not a multiple of 26.
class PathRecordError : public std::runtime_error {
public:
    PathRecordError() : std::runtime_error("path resource size is not a multiple of 26") {}
};

// The path of a resource's data; PathRecordError for a malformed size.
ImagePath ReadPathResource(const uint8_t* data, size_t size);

}  // namespace KvelImg
