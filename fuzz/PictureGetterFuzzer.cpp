// The picture paint getter under hostile placements: the bytes give a small
// picture's size and channels, its placement on a page of 100 x 100 pixels
// (any matrix, singular, mirrored or tiny), the extend-pictures option, the
// colour model and the channel routing; every line of the page is asked
// for its spans and their values. Reads must stay inside the picture's held
// region (the sanitizers watch the buffer) and values inside 0 to 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PicturePaintGetter.h"
#include "PictureTestSources.h"
#include "Separation.h"

namespace {

struct PictureFuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    // A coordinate of -100 to 200 pixels in steps of 1/64, or now and then
    // an extreme one.
    double Coordinate() {
        const int16_t raw = static_cast<int16_t>(Next() | (Next() << 8));
        switch (Next() % 16) {
            case 0:
                return 0;
            case 1:
                return raw * 1e-7;
            case 2:
                return raw * 1e4;
            default:
                return raw / 64.0 / 2.2;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PictureFuzzBytes in{data, size};
    const int32_t w = 1 + in.Next() % 48, h = 1 + in.Next() % 48;
    const uint8_t flags = in.Next();
    const bool alpha = (flags & 1) != 0, rgb = (flags & 2) != 0, extend = (flags & 4) != 0, all = (flags & 8) != 0;
    double m[6];
    for (double& v : m) v = in.Coordinate();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * (alpha ? 5 : 4));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + in.Next());
    try {
        KvelSc::ResourceManager manager;
        kvelimgtest::PushResources();
        auto picture = KvelImg::PictureData::Create(std::make_shared<kvelimgtest::TestSource>(
            KvelImg::kPictureCmyk, w, h, 4, alpha ? 1 : 0, 8, std::move(pixels)));
        KvelPaint::ChannelMapping mapping;
        KvelColor::SeparationManager& separations = KvelColor::SeparationManager::Instance();
        if (all) {
            mapping.SetAll(true);
            mapping.SetAllValue(KvelPaint::PictureChannel{static_cast<int32_t>(in.Next() % 6), (flags & 16) != 0});
        } else {
            for (int32_t i = 0; i < 4; ++i)
                mapping.GetEntries().emplace_back(
                    KvelPaint::PictureChannel{static_cast<int32_t>(in.Next() % 7) - 1, (in.Next() & 1) != 0},
                    separations.FindByIndex(i)->second.get());
        }
        const KvelPaint::Transformation placement(m[0] * 1000, m[1] * 1000, m[2] * 1000, m[3] * 1000, m[4] * 1000,
                                                  m[5] * 1000);
        auto paint = std::make_shared<KvelPaint::PicturePaint>(placement, picture, alpha ? 4 : -1, mapping,
                                                              (flags & 32) != 0);
        ConverterSettings s;
        s.geometry.Set(KvelObj::Rectangle(0, 0, 100000, 100000), 100, 100, false);
        s.left = 0, s.top = 0, s.right = 100, s.bottom = 100, s.width = 100, s.height = 100;
        s.options.rgbMode = rgb;
        s.options.extendPictures = extend;
        for (int32_t i = 0; i < 4; ++i) s.colourants.push_back({0.0f, separations.FindByIndex(i)->second});
        for (int32_t i = 0; i < 4; ++i) s.colourantIndex.push_back(i);
        s.colourantCount = 4;
        KvelSc::PicturePaintGetter getter(s, paint, {0, 0, 100, 100}, nullptr, nullptr);
        KvelSc::RenderTarget target;
        target.stride = 4;
        std::vector<float> colour(400), alphaValues(100);
        for (int32_t y = 0; y < 100; ++y) {
            KvelSc::SpanList list;
            getter.AddSpan(s, list, nullptr, y + 0.5, {0, 100}, 0, &getter);
            for (const KvelSc::SpanRecord& r : list) {
                if (r.x < 0 || r.width < 1 || r.x + r.width > 100) std::abort();
                getter.GetSpanValues(target, {r.x, r.width}, colour.data(), alphaValues.data());
                for (int32_t i = 0; i < r.width * 4; ++i)
                    if (!(colour[static_cast<size_t>(i)] >= 0.0f && colour[static_cast<size_t>(i)] <= 1.0f)) std::abort();
            }
        }
    } catch (const std::exception&) {
        // Refused placements end in a standard error.
    }
    return 0;
}
