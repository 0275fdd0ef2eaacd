/*
 * Brings the file layer, the object layer, the font layer and a factory up before each test, opens
 * one document, and takes them down afterwards. The small builders create objects bound to that
 * document, so they need SetUp to have run. ArrayText flattens an array so that a test can compare
 * nested contents with a single string.
 */
#pragma once
// Fixture of the font tests: the object and font layers started, an object
// factory, one in-memory document, and small builders of PDF objects.
#include <gtest/gtest.h>

#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GFInitialize.h"
#include "GName.h"
#include "GOObjectFactory.h"

namespace gofonttest {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body.
        ASSERT_TRUE(InitializeObjectLayer());
        GFInitialize();
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fFactory = GOObjectFactory::GetInstance();
        fDoc.Open();
    }
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        if (fDoc.IsValid()) fDoc.Close();
        // The fixture's members are destroyed after TearDown, so the handle is emptied while the
        // object layer is still up.
        fDoc = GADoc();
        GFTerminate();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GADict Dict() const { return GADict(fDoc, kGADirect); }
    GAStream Stream(const std::string& data, const GADict& dict) const {
        const GTable<GAFilter> none;
        // The explicit length keeps zero bytes inside the data.
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, kGAIndirect);
    }

    GOObjectFactory* fFactory = nullptr;
    GADoc fDoc;
};

// A PDF array of numbers and arrays as text: "1 3 500 4 [600 700]".
inline std::string ArrayText(const GAArray& array) {
    std::string out;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject item;
        array.Get(item, i);
        if (!out.empty()) out += ' ';
        if (item.GetType() == kGANumber) {
            double v = GANumber(item).GetValue();
            char text[32];
            // %g drops trailing zeros: 500.0 gives "500" and 0.50 gives "0.5".
            std::snprintf(text, sizeof(text), "%g", v);
            out += text;
        } else if (item.GetType() == kGAArray) {
            out += "[" + ArrayText(GAArray(item)) + "]";
        } else {
            out += "?";
        }
    }
    return out;
}

}  // namespace gofonttest
