#pragma once
// What the colour tests share: the object and file layers and an object
// factory started around each test with two in-memory documents, builders
// of small PDF objects, and a clone strategy that copies resources deeply
// into a target document.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"

namespace gocolortest {

class ColorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double value) const { return GANumber(fDoc, value, kGADirect); }
    GAString Str(const std::string& bytes) const;
    GAArray Arr(std::initializer_list<GAObject> items, int32_t mode = kGADirect) const;
    GADict Dict(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode = kGADirect) const;
    GAArray Numbers(std::initializer_list<double> values) const;

    GADoc fDoc;
    GADoc fOther;
};

// Copies resources by cloning them (and their PDF objects, deeply) into
// the target document.
class DeepResourceStrategy : public GOCloneStrategy {
public:
    explicit DeepResourceStrategy(const GADoc& target);
    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override;
};

// The message id of the GOException `f` throws, 0 when it throws none.
template <class F>
int32_t ThrownId(F f);

}  // namespace gocolortest

#include "GOException.h"

template <class F>
int32_t gocolortest::ThrownId(F f) {
    try {
        f();
    } catch (const GOException& e) {
        return e.GetID();
    }
    return 0;
}
