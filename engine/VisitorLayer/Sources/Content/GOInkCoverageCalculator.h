#pragma once
// Area-wise total ink coverage of an image. The raster is cut into a grid of
// cells from its top-left corner; every block of 2 x 2 neighbouring cells is
// judged by the mean ink of its cells as a whole percentage, and runs of
// matching blocks become pixel rectangles, grouped into areas of rectangles
// that touch. Which channels count follows the image's colour space (an
// Indexed space by its base): DeviceCMYK all four, DeviceGray its one
// channel as 1 minus the value, Separation and DeviceN every colorant but
// "None" and "All"; any other space, or nothing left to count, has no
// areas. Pixels missing at the right and bottom edges and the blank column
// or row added to a raster of one column or row carry no ink.
//
// A rendered page is measured the same way: every channel of its process
// space and every spot channel counts, a single gray channel as 1 minus its
// value; its bands are rendered as the scan reaches them.
//
// Samples are read in bounded runs, and a raster whose data ends early ends
// the scan there: a header that promises more than the data holds costs
// only what the data holds.
#include <cstdint>
#include <vector>

class GOImageInterface;
class GprRenderedImage;

// A rectangle in raster pixels, x to the right and y down from the top-left
// corner; not clipped to the raster.
struct GOInkCoverageRect {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
typedef std::vector<GOInkCoverageRect> GOInkCoverageArea;

class GOInkCoverageCalculator {
public:
    GOInkCoverageCalculator() = default;

    // Reads the size and the counted channels of the image, which must
    // outlive the calculator's scans.
    void SetImage(GOImageInterface& image);
    // The same over a rendered page, which must outlive the scans.
    void SetRenderedImage(GprRenderedImage& image);
    // Whether some block's percentage h compares with `reference` as the
    // code says (1 h < r, 2 h > r, 3 h <= r, 4 h = r, 5 h != r, 6 h >= r;
    // any other code matches nothing); stops reading at the first.
    bool HasArea(int32_t cellWidth, int32_t cellHeight, int32_t comparison, int32_t reference);
    // Every matching block, as areas of touching rectangles (`out` is
    // emptied first).
    void FindAreas(int32_t cellWidth, int32_t cellHeight, int32_t comparison, int32_t reference,
                   std::vector<GOInkCoverageArea>& out);

    // Whether the image has channels that count.
    bool IsMeasurable() const { return fCountedChannels > 0; }
    bool IsInverted() const { return fInverted; }
    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }

    // truncate(100 x coverage + 0.0005): a coverage of 1.0 is 100 %.
    static int32_t Percent(double coverage);
    static bool Matches(int32_t comparison, int32_t percent, int32_t reference);

private:
    bool Scan(int32_t cellWidth, int32_t cellHeight, int32_t comparison, int32_t reference,
              std::vector<GOInkCoverageArea>* out);

    GOImageInterface* fImage = nullptr;
    GprRenderedImage* fRendered = nullptr;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fChannels = 0;
    int32_t fCountedChannels = 0;
    std::vector<char> fCounted;
    bool fInverted = false;
};
