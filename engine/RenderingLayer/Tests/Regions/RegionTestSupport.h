#pragma once
// Regions described by their bands, for building operands and stating the
// expected answers of region tests, and a logger that records info texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "RessImpl.h"
#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"

namespace RegionTest {

using VOZOrivu::Private::RessBandEdge;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessImpl;
using VOZOrivu::Private::RessImpl_MRess;
using VOZOrivu::Private::RessImpl_Rect;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::RessSpan;

// Coordinates this far from 0 give runs and areas beyond 32 bits.
constexpr int32_t kNearLimit = 1 << 30;

// A band: its first row and its runs. A shape lists its bands and the row
// after the last; no bands is the empty region.
struct Band {
    int32_t y;
    std::vector<RessSpan> spans;
};

struct Shape {
    enum Kind { kNull, kRect, kBanded } kind = kNull;
    RessRect box{0, 0, 0, 0};
    std::vector<Band> bands;
    int32_t bottom = 0;
};

inline Shape Null() { return Shape(); }

inline Shape Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Shape shape;
    shape.kind = Shape::kRect;
    shape.box = {x0, y0, x1, y1};
    return shape;
}

inline Shape Banded(std::vector<Band> bands, int32_t bottom) {
    Shape shape;
    shape.kind = Shape::kBanded;
    shape.bands = std::move(bands);
    shape.bottom = bottom;
    return shape;
}

inline void Arrays(const Shape& shape, std::vector<RessBandEdge>& edges, std::vector<RessSpan>& spans) {
    for (const Band& band : shape.bands) {
        edges.push_back({band.y, static_cast<int32_t>(spans.size())});
        spans.insert(spans.end(), band.spans.begin(), band.spans.end());
    }
    if (!shape.bands.empty()) edges.push_back({shape.bottom, static_cast<int32_t>(spans.size())});
}

inline RessHandle Make(const Shape& shape) {
    switch (shape.kind) {
        case Shape::kNull: return RessHandle();
        case Shape::kRect: return VOZOrivu::Private::MakeRectRegion(shape.box);
        case Shape::kBanded: break;
    }
    std::vector<RessBandEdge> edges;
    std::vector<RessSpan> spans;
    Arrays(shape, edges, spans);
    return VOZOrivu::Private::MakeBandedRegion(edges, spans);
}

inline const RessImpl_MRess* BandedOf(const RessHandle& region) {
    return dynamic_cast<const RessImpl_MRess*>(region.get());
}

inline std::string Describe(const RessHandle& region) {
    if (!region) return "null";
    std::string text;
    if (const RessImpl_MRess* banded = BandedOf(region)) {
        text = "banded";
        const auto& edges = banded->Edges();
        const auto& spans = banded->Spans();
        for (size_t k = 0; k < edges.size(); ++k) {
            text += " |y" + std::to_string(edges[k].y) + ":";
            if (k + 1 == edges.size()) break;
            for (int32_t i = edges[k].firstSpan; i < edges[k + 1].firstSpan; ++i) {
                text += " [" + std::to_string(spans[i].x0) + "," + std::to_string(spans[i].x1) + ")";
            }
        }
        return text;
    }
    const RessRect& box = region->Box();
    return "rect (" + std::to_string(box.x0) + "," + std::to_string(box.y0) + "," + std::to_string(box.x1) + "," +
           std::to_string(box.y1) + ")";
}

// The region is the shape, in the shape's class.
inline void ExpectShape(const RessHandle& region, const Shape& expected) {
    SCOPED_TRACE(Describe(region));
    switch (expected.kind) {
        case Shape::kNull: EXPECT_FALSE(region); return;
        case Shape::kRect:
            ASSERT_TRUE(region);
            EXPECT_NE(dynamic_cast<const RessImpl_Rect*>(region.get()), nullptr);
            EXPECT_EQ(region->Box(), expected.box);
            return;
        case Shape::kBanded: break;
    }
    const RessImpl_MRess* banded = BandedOf(region);
    ASSERT_NE(banded, nullptr);
    std::vector<RessBandEdge> edges;
    std::vector<RessSpan> spans;
    Arrays(expected, edges, spans);
    EXPECT_TRUE(banded->Edges() == edges);
    EXPECT_TRUE(banded->Spans() == spans);
}

// Records the info texts; the slot owns it while it is installed.
class InfoRecorder : public ErrorLog::ErrorLogger {
public:
    void logInfo(const std::string& text) override { info += text; }
    void logError(const std::string& text) override { error += text; }
    std::string info;
    std::string error;
};

// Installs a recording logger for its lifetime; the slot is empty after.
class ScopedInfoRecorder {
public:
    ScopedInfoRecorder() : fLogger(new InfoRecorder) {
        ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(fLogger));
    }
    ~ScopedInfoRecorder() { ErrorLog::releaseLogger(); }
    ScopedInfoRecorder(const ScopedInfoRecorder&) = delete;
    ScopedInfoRecorder& operator=(const ScopedInfoRecorder&) = delete;
    InfoRecorder& logger() { return *fLogger; }

private:
    InfoRecorder* fLogger;
};

inline const char* SubOptimalLine() { return "Sub-optimal shape in RessImpl_MRess::checkShape\n"; }

// Every region a test made is gone when it ends.
class RegionLeakTest : public ::testing::Test {
protected:
    void SetUp() override { fLiveBefore = RessImpl::LiveCount(); }
    void TearDown() override { EXPECT_EQ(RessImpl::LiveCount(), fLiveBefore) << "regions leaked"; }

private:
    long fLiveBefore = 0;
};

}  // namespace RegionTest
