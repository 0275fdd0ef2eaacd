/*
 * Runs each test between GOInitialize and GOTerminate with one open document, fDoc, to which the
 * builders tie the objects they make. Name, Num and Numbers make the leaves, Ramp makes the tint
 * function, and Separation, DeviceN and IndexedCMYK assemble PDF colour space arrays from them.
 * The arrays end in Space, which passes them to the object factory, so the builders need the
 * layers that SetUp brings up. OpenDocument and Text stand outside the fixture and use none of its
 * state.
 */
#pragma once
// What the channel and clip tests share: the object and file layers with an
// object factory around each test, an in-memory document, and builders of
// the colour spaces the tests paint with.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include <memory>

namespace gprtest {

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A failure here leaves SetUp at once, with fDoc never opened. TearDown still runs then,
        // which is why it asks IsValid before closing.
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        // The member would otherwise live until the fixture is destroyed, which is after
        // GOTerminate.
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const std::string& text) const {
        return GAName(fDoc, GBuffer(text.data(), static_cast<int32_t>(text.size())), kGADirect);
    }
    GANumber Num(double value) const { return GANumber(fDoc, value, kGADirect); }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // A type 2 function from n tints to CMYK: each tint adds its column.
    GADict Ramp(int n) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("FunctionType"), Num(2));
        GAArray domain(fDoc, kGADirect);
        // One [0 1] pair for each tint: n = 2 gives the domain [0 1 0 1].
        for (int i = 0; i < n; ++i) {
            domain.Append(Num(0));
            domain.Append(Num(1));
        }
        dict.Put(GName("Domain"), domain);
        dict.Put(GName("C0"), Numbers({0, 0, 0, 0}));
        dict.Put(GName("C1"), Numbers({0, 0, 0, 1}));
        // Exponent 1 makes the way from C0 to C1 linear: a single tint of 0.25 gives CMYK (0, 0,
        // 0, 0.25).
        dict.Put(GName("N"), Num(1));
        return dict;
    }
    GOColorSpaceResource* Space(const GAObject& object) const {
        return GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
    }
    GOColorSpaceResource* Separation(const std::string& colorant) const {
        GAArray array(fDoc, kGADirect);
        array.Append(Name("Separation"));
        array.Append(Name(colorant));
        array.Append(Name("DeviceCMYK"));
        array.Append(Ramp(1));
        return Space(array);
    }
    GOColorSpaceResource* DeviceN(const std::vector<std::string>& colorants) const {
        GAArray array(fDoc, kGADirect);
        array.Append(Name("DeviceN"));
        GAArray names(fDoc, kGADirect);
        for (const std::string& name : colorants) names.Append(Name(name));
        array.Append(names);
        array.Append(Name("DeviceCMYK"));
        array.Append(Ramp(static_cast<int>(colorants.size())));
        return Space(array);
    }
    GOColorSpaceResource* Device(const char* family) const { return Space(Name(family)); }
    // An Indexed space over DeviceCMYK with the given table bytes.
    GOColorSpaceResource* IndexedCMYK(const std::string& table) const {
        GAArray array(fDoc, kGADirect);
        array.Append(Name("Indexed"));
        array.Append(Name("DeviceCMYK"));
        // Indexed wants the highest index, not the count: 12 bytes are three CMYK entries, so 2.
        // The table must hold at least one entry of four bytes, as the subtraction is unsigned.
        array.Append(Num(static_cast<double>(table.size() / 4 - 1)));
        array.Append(GAString(fDoc, GBuffer(table.data(), static_cast<int32_t>(table.size())), kGADirect));
        return Space(array);
    }

    GADoc fDoc;
};

// The document of a file, or null when the reader refuses it.
inline std::unique_ptr<GODocument> OpenDocument(const std::string& path) {
    try {
        return std::unique_ptr<GODocument>(new GODocument(GPathName(GString(path.c_str(), GUTF8Encoding::Instance()))));
    } catch (const GException&) {
        return nullptr;
    }
}

inline std::string Text(const GBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

}  // namespace gprtest
