#pragma once
// The shape of a picture's pixels as outlines: where a channel's samples
// pass a test (the flattener's alpha and mask regions), or where the
// picture differs from a reference colour (the die tool's outline of an
// image). The geometry kernel's run tracer does the tracing; these deliver
// each picture line as runs of matching pixels and gather the traced
// contours into one compound.
//
// Outlines are traced in the picture's pixel grid: a pixel (x, y), y = 0
// the first line, is the unit square from column x to x + 1 and from row y
// to y + 1 of the database, so that pixel centres never lie on an outline.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/function.hpp>

#include "ColorList.h"
#include "Compound.h"
#include "Vectorizer.h"

namespace KvelImg {
class PictureSource;
}
namespace KvelPaint {
class PicturePaint;
}

namespace KvelDoc {

class Document;
class Path;

// A byte of a pixel to test, read reversed (255 - v) when `invert` is set.
struct ChannelTest {
    int32_t channel = -1;
    bool invert = false;
};
using ChannelTests = std::vector<ChannelTest>;
using SampleTest = boost::function<bool(uint8_t)>;

// Lines of a picture source at one byte per sample, read a strip at a time.
class PictureStrips {
public:
    explicit PictureStrips(std::shared_ptr<KvelImg::PictureSource> source);
    ~PictureStrips();
    PictureStrips(const PictureStrips&) = delete;
    PictureStrips& operator=(const PictureStrips&) = delete;

    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }
    int32_t GetBytesPerPixel() const { return fBytesPerPixel; }
    // False once a line could not be read, or when the picture cannot be.
    bool IsReadable() const;
    // The bytes of line y, or null when it cannot be read (lines are read
    // in order: a line before the cached strip is not read again).
    const uint8_t* Line(int32_t y);

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fBytesPerPixel = 0;
};

// The compound of pixel regions that a run tracer finds, with the region
// count and the line of the first region.
class PictureVectorizer : public KvelSetop::Vectorizer {
public:
    ~PictureVectorizer() override;

    // Traces every line; false when the trace stopped (unreadable lines,
    // too many regions, or more boundaries open at once than the tracer can
    // hold), which leaves no result.
    bool Run();
    // The traced outlines (an empty compound for none); the caller owns it.
    KvelObj::Compound* TakeResult();
    bool IsStopped() const { return fStopped; }
    double GetRegionCount() const { return fRegionCount; }

protected:
    PictureVectorizer(const std::shared_ptr<KvelImg::PictureSource>& source, bool limitRegions);

    int32_t FetchRow(int32_t* runs) override;
    void EmitContour(KvelDB::Path* path) override;
    // Whether the pixel's bytes match.
    virtual bool Matches(const uint8_t* pixel) const = 0;

    int32_t GetBytesPerPixel() const { return fStrips.GetBytesPerPixel(); }

private:
    PictureStrips fStrips;
    bool fLimitRegions;
    int32_t fLine = 0;
    bool fStopped = false;
    std::unique_ptr<KvelObj::Compound> fResult;
    double fRegionCount = 0;
    int32_t fFirstRegionLine = -1;
};

// Pixels where, for any channel test, the test accepts the channel's byte.
// A picture fragmented into more than two regions a line once more than ten
// lines lie behind the first region stops the trace.
class AlphaVectorizer : public PictureVectorizer {
public:
    AlphaVectorizer(Document* holder, const KvelPaint::PicturePaint& picture, const ChannelTests* tests,
                    SampleTest test);

protected:
    bool Matches(const uint8_t* pixel) const override;

private:
    const ChannelTests* fTests;
    SampleTest fTest;
};

// Pixels where, for any channel that the picture maps to a separation,
// |reference byte - alpha x pixel byte| exceeds the tolerance.
class ColorVectorizer : public PictureVectorizer {
public:
    ColorVectorizer(Document* holder, const KvelPaint::PicturePaint& picture, const KvelColor::TintList& reference,
                    double tolerance);

protected:
    bool Matches(const uint8_t* pixel) const override;

private:
    struct Compared {
        int32_t channel;
        int32_t reference;
    };
    std::vector<Compared> fChannels;
    int32_t fAlphaChannel = -1;
    bool fAlphaInverted = false;
    int32_t fTolerance = 0;
};

// The regions whose pixels pass the test (an empty compound for none), or
// null when the trace stopped. An empty test raises boost::bad_function_call.
KvelObj::Compound* VectorizeAlpha(Document* holder, const KvelPaint::PicturePaint& picture,
                                  const ChannelTests& tests, const SampleTest& test);
// A new path of the compound (taken over), placed over the picture.
Path* MakePathFromAlphaCompound(const KvelPaint::PicturePaint& picture, KvelObj::Compound* compound);
// The pixels differing from the reference colour by more than the tolerance
// (0..1); an empty compound when none does or the trace stopped. The last
// request's answer is kept for the process and given again while the
// picture paint, its picture's source and its placement, the reference,
// the two flags, the value and the tolerance are unchanged.
KvelObj::Compound* VectorizeColor(Document* holder, const std::shared_ptr<const KvelPaint::PicturePaint>& picture,
                                  const KvelColor::TintList& reference, bool firstFlag, bool secondFlag, float value,
                                  double tolerance);

}  // namespace KvelDoc
