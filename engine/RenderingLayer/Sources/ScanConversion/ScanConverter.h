#pragma once
// The scan converter: which device pixels an outline paints, as a region.
// Fills (kinds 0 to 3) take every pixel an edge passes over, so that thin
// shapes never vanish; shading areas (kinds 5 and 6) take the pixels whose
// centres lie inside; strokes are outline polygons filled through the
// polygon sink RasPath. Coverage is in or out, without anti-aliasing.
//
// One converter serves the process, made on first use; it holds no lock,
// so conversions must not run on two threads at once.
#include <cstdint>

#include "EdgeTable.h"
#include "RessImpl.h"
#include "SimplePathInterface.h"

namespace VOZOrivu {
struct ScanParams;
namespace Private {

class Outline;

// Kinds of ScanParams beyond the fills and strokes.
enum ScanKind : int32_t {
    kScanNonZero = 0,
    kScanEvenOdd = 1,
    kScanNonZeroAlt = 2,
    kScanEvenOddAlt = 3,
    kScanStroke = 4,
    kScanCentres = 5,
    kScanCentresKeepThin = 6
};

// What Convert throws when a conversion fails.
extern const char* const kScanConversionFailed;

class ScanConverter {
public:
    static ScanConverter& Instance();

    ScanConverter() = default;
    ScanConverter(const ScanConverter&) = delete;
    ScanConverter& operator=(const ScanConverter&) = delete;

    // The pixels of the outline within the rows bounds.y0 up to bounds.y1
    // (columns are not clipped here; a rectangle is not clipped at all);
    // null when there are none. An outline reaching beyond the coordinate
    // limit is converted as a copy clipped to it. A path that cannot be
    // converted, an unknown kind or lack of memory throws
    // VOZOrivu::Exception with kScanConversionFailed.
    RessHandle Convert(const Outline& outline, const RessRect& bounds, const ScanParams& params);

    // The result region of the conversion under way: the hairline renderer
    // and the stroke pipeline leave theirs here for Convert to hand out.
    const RessHandle& Result() const { return fResult; }
    void SetResult(RessHandle region) { fResult = std::move(region); }
    // The row and span lists the scans fill.
    RegionLists& Lists() { return fLists; }

private:
    int32_t Run(const Outline& outline, const RessRect& bounds, const ScanParams& params);
    int32_t Fill(const Outline& outline, const RessRect& bounds, const ScanParams& params);
    int32_t CentreArea(const Outline& outline, const RessRect& bounds);
    int32_t CentreAreaKeepThin(const Outline& outline, const RessRect& bounds, const ScanParams& params);

    RegionLists fLists;
    RessHandle fResult;
};

// The polygon sink: fills what it is given with the nonzero rule. Edges
// are kept within the rows firstRow up to endRow; the table holds the
// band rowLo..rowHi. Curves are not taken (the sink receives polygons).
class RasPath : public SimplePathInterface {
public:
    RasPath(ScanConverter& converter, int32_t firstRow, int32_t endRow, double rowLo, double rowHi);

    void Moveto(double x, double y) override;
    bool Lineto(double x, double y) override;
    void Curveto(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void Closepath() override;
    // Scans what was given into the converter's lists, unites the region
    // into this sink's own and starts an empty table for the same rows.
    void Flush() override;

    // 0, 2 after a coordinate the converter cannot take, 3 when memory
    // for the table or an edge ran out.
    int32_t Status() const { return fStatus; }
    const RessHandle& Region() const { return fRegion; }

private:
    bool Segment(int64_t x, int64_t y);

    EdgeTable fTable;
    ScanConverter& fConverter;
    int32_t fStatus = 0;
    int64_t fStartX = 0;
    int64_t fStartY = 0;
    int64_t fCurrentX = 0;
    int64_t fCurrentY = 0;
    RessHandle fRegion;
};

// The rectangle of every pixel the box x0..x1, y0..y1 touches (the fills'
// rule); null when it has no area.
RessHandle TouchedPixelRect(double x0, double y0, double x1, double y1);

// The pixels an outline paints within the rows of bounds: the entry the
// rendering uses, through the process's converter.
RessHandle ScanConvertOutline(const Outline& outline, const RessRect& bounds, const ScanParams& params);

}  // namespace Private
}  // namespace VOZOrivu
