#pragma once
// What the image filter tests share: a fixture with the colour engine
// started (device formulas until a test turns colour management on) and
// calculator functions available, and a head of a chain that delivers fixed
// values in a given space, a given number of pixels at most per read, and
// counts the reads made of it.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GOColorTestSupport.h"
#include "GOFunctionType4.h"
#include "GOImageFilter.h"
#include "GOObjectFactory.h"
#include "GSharedObject.h"
#include "GTable.h"

namespace goimgfiltertest {

class FilterTest : public gocolortest::ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        GOFunctionType4::InitOperatorTable();
        fFactory = GOObjectFactory::GetInstance();
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCCallbackConverter::Install(nullptr);
        GCColorManagement::Stop();
        fKept.clear();
        ColorTest::TearDown();
    }
    // A space of the object, kept until the test ends.
    GOColorSpaceResource* Space(const GAObject& object) {
        GOColorSpaceResource* space = fFactory->CreateColorSpace(object, false);
        EXPECT_NE(space, nullptr);
        fKept.emplace_back(space);
        return space;
    }

    GOObjectFactory* fFactory = nullptr;
    std::vector<GSharedObject<GOColorSpaceResource>> fKept;
};

class ValuesSource : public GOImageFilter {
public:
    ValuesSource(std::vector<double> values, int32_t components, GOColorSpaceResource* space, int32_t width = 0,
                 int32_t bits = 8)
        : fValues(std::move(values)), fComponents(components), fSpace(space), fWidth(width), fBits(bits) {}
    void GetSize(int32_t& width, int32_t& height) override {
        const int32_t pixels = fComponents ? static_cast<int32_t>(fValues.size()) / fComponents : 0;
        width = fWidth > 0 ? fWidth : pixels;
        height = width > 0 ? pixels / width : 0;
    }
    int32_t GetNumberOfComponents() override { return fComponents; }
    int32_t GetBitsPerComponent() override { return fBits; }
    GOColorSpaceResource* GetColorSpace() override { return fSpace; }
    bool IsImageMask() override { return false; }
    bool ReadPixels(GTable<double>& values, int32_t pixels) override {
        ++fReads;
        values.RemoveAll();
        const int32_t ask = std::min(pixels, fChunk);
        const size_t end = std::min(fValues.size(), fAt + static_cast<size_t>(std::max(ask, 0)) * fComponents);
        for (; fAt < end; ++fAt) values.Append(fValues[fAt]);
        return values.Count() > 0;
    }
    void Reset() override { fAt = 0; }
    bool PassesValuesUnchanged() override { return true; }

    void SetChunk(int32_t pixels) { fChunk = pixels; }
    int32_t Reads() const { return fReads; }

private:
    std::vector<double> fValues;
    int32_t fComponents;
    GOColorSpaceResource* fSpace;
    int32_t fWidth;
    int32_t fBits;
    size_t fAt = 0;
    int32_t fChunk = 1 << 30;
    int32_t fReads = 0;
};

// Every value the filter delivers, read `pixels` at a time.
inline std::vector<double> ReadAllValues(GOImageFilter& filter, int32_t pixels) {
    std::vector<double> all;
    GTable<double> out;
    while (filter.ReadPixels(out, pixels))
        for (int32_t i = 0; i < out.Count(); ++i) all.push_back(out[i]);
    return all;
}

}  // namespace goimgfiltertest
