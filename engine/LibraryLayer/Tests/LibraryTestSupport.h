#pragma once
// What the library layer's tests share: engine texts and paths as UTF-8,
// and the engine layers started around a test that opens documents or walks
// them.
#include <gtest/gtest.h>

#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOVMessageTables.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrReportLayerStart.h"

namespace libtest {

inline std::string Text(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }
inline std::string Text(const GPathName& path) { return Text(path.GetString()); }

// The file layer, the report layer and the visitors' texts, started for each
// test; the base of fixtures named after their files.
class LayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GrReportLayerStart());
        GOVMessageTables::Register();
    }
    void TearDown() override {
        GrReportLayerStop();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

}  // namespace libtest
