#pragma once
// The engine started for one test, with a fresh in-memory document whose
// dictionaries hold stored values.
#include <gtest/gtest.h>

#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace gmtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        delete fDocument;
        fDocument = nullptr;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // A value dictionary over a new direct dictionary of the document.
    GOValueDict NewValues(bool compact = false, bool text = false) const {
        return GOValueDict(GADict(fDoc, kGADirect), compact, text);
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

inline GPathName PathOf(const std::string& path) { return GPathName(GString(path.c_str(), GUTF8Encoding::Instance())); }

inline std::string Text(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

inline std::string Text(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace gmtest
