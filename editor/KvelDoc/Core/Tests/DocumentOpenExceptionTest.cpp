// Open errors: the texts of the reasons with the file's path filled in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DocumentEdgeCases.h"
#include "DocumentOpenException.h"
#include "Localization.h"
#include "OvTestSupport.h"
#include "PushedResources.h"
#include "Uni16Conversions.h"

using KvelDoc::DocumentOpenException;

namespace document_open_exception_test {

// Texts of three reasons in a resource folder of the test, used while the
// value lives: the wrong password's holds the placeholder twice.
class OpenErrorTexts {
public:
    // Puts the texts on disk first, then pushes the folder as a resource source, and reloads the
    // language last. In any other order the reload would run before the texts of this folder could
    // be found.
    OpenErrorTexts() {
        ::mkdir(fDir.File("en.lproj").c_str(), 0755);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the folder is pushed below.
        std::ofstream(fDir.File("en.lproj/KvelDoc.strings"))
            << "\"ERROR_WRONG_PASSWORD\" = \"Wrong password for __FILE_NAME__ (__FILE_NAME__)\";\n"
               "\"ERROR_FILE_UNKNOWN\" = \"Cannot open __FILE_NAME__\";\n"
               "\"ERROR_FILE_INVALID\" = \"Not a PDF\";\n";
        fResources.reset(new kvelsystest::PushedResources(fDir.Path()));
        KvelSys::Localization::ReloadPreferredLanguage();
    }
    // Drops the pushed folder by hand, because the members would otherwise be destroyed only after
    // this body. The reload would then still run with the test's folder in place, and its texts
    // would reach later tests.
    ~OpenErrorTexts() {
        fResources.reset();
        KvelSys::Localization::ReloadPreferredLanguage();
    }
    const ovtest::ScratchDir& Dir() const { return fDir; }

private:
    // Declared before fResources and so destroyed after it: the folder outlives the resources that
    // were pushed from it.
    ovtest::ScratchDir fDir;
    std::unique_ptr<kvelsystest::PushedResources> fResources;
};

}  // namespace document_open_exception_test

TEST(DocumentOpenExceptionTest, ReasonsPlaceholdersAndPaths) {
    const document_open_exception_test::OpenErrorTexts texts;
    const ovtest::ScratchDir& dir = texts.Dir();
    const std::string path = dir.File("y.pdf");
    // Nothing creates this file or its folder of 300 letters. The error takes the path as text and
    // does not need it to exist.
    const std::string longPath = dir.File(std::string(300, 'a') + "/b.pdf");
    // Reasons 7 and -1 have no text of their own and fall back to that of ERROR_FILE_UNKNOWN. The
    // strings file has no entry for kFileNotFound and kAccessDenied, so their keys come back as
    // the text.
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
        // The clone is a new object that the caller owns. The cast to a reference below throws if
        // the copy has lost its derived type, so a clone cut down to the base class fails the
        // test.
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

// The edge cases of open errors, in one table. A path of 260 characters or
// more is kept whole: the message names the file the user chose.
TEST(DocumentOpenExceptionTest, EdgeCasesOfOpenErrors) {
    const document_open_exception_test::OpenErrorTexts texts;
    const std::string path = texts.Dir().File("x.pdf");
    const std::vector<document_edge_cases::DocumentEdgeCase> cases = {
        {"a wrong password's text gets the full path for its first placeholder only",
         [&] {
             const DocumentOpenException error(KvelSys::FileSpec(path), DocumentOpenException::kWrongPassword);
             EXPECT_EQ(Uni16ToAnsi(error.GetDescription()), "Wrong password for " + path + " (__FILE_NAME__)");
         }},
        {"reason 7 gives the text of ERROR_FILE_UNKNOWN",
         [&] {
             const DocumentOpenException error(KvelSys::FileSpec(path), 7);
             const DocumentOpenException unknown(KvelSys::FileSpec(path), DocumentOpenException::kUnknown);
             EXPECT_EQ(error.GetDescription(), unknown.GetDescription());
             EXPECT_EQ(Uni16ToAnsi(error.GetDescription()), "Cannot open " + path);
         }},
        {"a path of 260 characters or more is kept whole and fills the placeholder",
         [&] {
             for (size_t length : {size_t(259), size_t(260), size_t(400)}) {
                 std::string longPath = texts.Dir().File("");
                 // Pads the name so that the whole path has the wanted length: with a folder part
                 // of 20 characters, 260 takes 236 letters and the 4 of ".pdf". The comparison
                 // comes before the subtraction because the sizes are unsigned and would wrap
                 // around; a longer folder part gets one letter.
                 longPath += std::string(length > longPath.size() + 4 ? length - longPath.size() - 4 : 1, 'p') + ".pdf";
                 SCOPED_TRACE(longPath.size());
                 const DocumentOpenException error(KvelSys::FileSpec(longPath), 7);
                 EXPECT_EQ(error.GetFilePath(), AnsiStringToUni16(longPath));
                 EXPECT_EQ(Uni16ToAnsi(error.GetDescription()), "Cannot open " + longPath);
             }
         }},
        {"what is the fixed text whatever the reason",
         [&] {
             for (int32_t reason : {-1, 0, 1, 2, 3, 4, 7}) {
                 const DocumentOpenException error(KvelSys::FileSpec(path), reason);
                 EXPECT_STREQ(error.what(),
                              "DocumentOpenException (use GetDescription() for more details on the error)");
             }
         }},
    };
    // The rows hold references to the locals above, so they have to run before this function
    // returns.
    document_edge_cases::RunDocumentEdgeCases(cases);
}
