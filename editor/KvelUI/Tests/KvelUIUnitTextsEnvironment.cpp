// The English texts of units, read once by the unit catalogues (the UI
// unit manager's names, the quantity parser's abbreviations) before the
// first test of the program; the tables are gone again when the tests run,
// so that no other test sees them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "FileSpec.h"
#include "KvelUIUnitManager.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "UnitRegistry.h"

namespace {

// A ".strings" table as 16-bit little-endian text with its byte-order mark.
void WriteTable(const std::string& path, const std::u16string& table) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : table) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

class UnitTextsEnvironment : public ::testing::Environment, public KvelSys::ResourceProvider {
public:
    void SetUp() override {
        ovtest::ScratchDir dir;
        ASSERT_EQ(::mkdir(dir.File("en.lproj").c_str(), 0755), 0);
        WriteTable(dir.File("en.lproj/KvelUIFramework.strings"),
                   u"\"unit/supp/\" = \"\";\n\"unit/supp/MM\" = \"mm\";\n\"unit/supp/CM\" = \"cm\";\n"
                   u"\"unit/supp/INCH\" = \"in\";\n\"unit/supp/PT\" = \"pt\";\n\"unit/supp/DEGREE\" = \"deg\";\n");
        WriteTable(dir.File("en.lproj/KvelSystem.strings"),
                   u"\"MILLIMETER_ABREVIATION\" = \"mm\";\n\"INCH_ABREVIATION\" = \"in\";\n"
                   u"\"DEGREE_ABREVIATION\" = \"deg\";\n");
        fFolder = KvelSys::FileSpec(KvelSys::Core::uni16string(dir.Path().begin(), dir.Path().end()));
        KvelSys::ResourceLocations::Push(this);
        KvelUI::MillimetresToUnit(1, 1, 1);
        KvelSys::UnitRegistry::Instance();
        KvelSys::ResourceLocations::Pop(this);
    }
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    KvelSys::FileSpec fFolder;
};

[[maybe_unused]] ::testing::Environment* const kUnitTexts =
    ::testing::AddGlobalTestEnvironment(new UnitTextsEnvironment);

}  // namespace
