#pragma once
// A leaf of fixed minimum that records the frame it gets, optionally with
// a height that follows its width (an area kept: height = ceil(area / w)).
#include <cstdint>

#include "KvelUILayout.h"

namespace KvelUITest {

struct Frame {
    int32_t x = 0, y = 0, width = -1, height = -1;
    bool operator==(const Frame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class RecordingLeaf : public KvelUI::KvelUILayout {
public:
    RecordingLeaf(int32_t width, int32_t height, int32_t area = 0) : fWidth(width), fHeight(height), fArea(area) {}
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override {
        frame = Frame{x, y, width, height};
        ++frames;
    }
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        ++minimumCalls;
        width = fWidth;
        height = fHeight;
    }
    bool HasHeightForWidth() override { return fArea > 0; }
    int32_t GetHeightForWidth(int32_t width) override {
        if (fArea <= 0) return -1;
        if (width < 1) width = 1;
        return (fArea + width - 1) / width;
    }

    Frame frame;
    int frames = 0;
    int minimumCalls = 0;

private:
    int32_t fWidth, fHeight, fArea;
};

}  // namespace KvelUITest
