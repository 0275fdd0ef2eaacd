// Open errors: the texts of the reasons with the file's path filled in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "DocumentOpenException.h"
#include "Localization.h"
#include "OvTestSupport.h"
#include "PushedResources.h"
#include "Uni16Conversions.h"

using KvelDoc::DocumentOpenException;

TEST(DocumentOpenExceptionTest, ReasonsPlaceholdersAndPaths) {
    ovtest::ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.File("en.lproj").c_str(), 0755), 0);
    std::ofstream(dir.File("en.lproj/KvelDoc.strings"))
        << "\"ERROR_WRONG_PASSWORD\" = \"Wrong password for __FILE_NAME__ (__FILE_NAME__)\";\n"
           "\"ERROR_FILE_UNKNOWN\" = \"Cannot open __FILE_NAME__\";\n"
           "\"ERROR_FILE_INVALID\" = \"Not a PDF\";\n";
    kvelsystest::PushedResources resources(dir.Path());
    KvelSys::Localization::ReloadPreferredLanguage();
    struct Forget {
        ~Forget() { KvelSys::Localization::ReloadPreferredLanguage(); }
    } forget;
    const std::string path = dir.File("y.pdf");
    const std::string longPath = dir.File(std::string(300, 'a') + "/b.pdf");
    const struct {
        std::string path;
        int32_t reason;
        std::string description;
    } cases[] = {
        {path, DocumentOpenException::kWrongPassword, "Wrong password for " + path + " (__FILE_NAME__)"},
        {path, 7, "Cannot open " + path},
        {path, -1, "Cannot open " + path},
        {path, DocumentOpenException::kFileInvalid, "Not a PDF"},
        {path, DocumentOpenException::kFileNotFound, "ERROR_FILE_NOT_FOUND"},
        {path, DocumentOpenException::kAccessDenied, "ERROR_FILE_ACCESS_DENIED"},
        // A long path is kept whole.
        {longPath, 4, "Cannot open " + longPath},
    };
    for (const auto& c : cases) {
        const DocumentOpenException error(KvelSys::FileSpec(c.path), c.reason);
        EXPECT_EQ(Uni16ToAnsi(error.GetDescription()), c.description) << c.reason;
        EXPECT_STREQ(error.what(), "DocumentOpenException (use GetDescription() for more details on the error)");
        EXPECT_EQ(error.GetCode(), 3);
        std::unique_ptr<KvelSys::Core::Error> copy(error.Clone());
        EXPECT_EQ(copy->GetDescription(), error.GetDescription());
        EXPECT_EQ(dynamic_cast<DocumentOpenException&>(*copy).GetReason(), c.reason);
    }
}

TEST(DocumentOpenExceptionTest, SystemErrorsMapToReasons) {
    EXPECT_EQ(DocumentOpenException::ReasonOfSystemError(2), DocumentOpenException::kFileNotFound);
    EXPECT_EQ(DocumentOpenException::ReasonOfSystemError(5), DocumentOpenException::kAccessDenied);
    EXPECT_EQ(DocumentOpenException::ReasonOfSystemError(3), DocumentOpenException::kUnknown);
}
