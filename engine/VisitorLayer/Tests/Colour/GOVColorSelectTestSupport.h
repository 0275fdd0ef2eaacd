#pragma once
// What the tests of the colour-space and ICC selections share: a check that
// notes, in walk order, the kinds of the objects a selection took (P path,
// T text, I image, S shading, G page, F form), profile bytes of the system's
// ICC files, and one-page files around a content stream.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVCheck.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVWalkTestSupport.h"

namespace govcolortest {

constexpr const char* kSRGB = "/usr/share/color/icc/sRGB.icc";
constexpr const char* kOtherRGB = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
constexpr const char* kGray = "/usr/share/color/icc/Gray.icc";
constexpr const char* kCMYK = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

inline std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ICC profile stream object of N components (and an optional alternate).
inline std::string ProfileStream(const char* path, int n, const std::string& extra = "") {
    return govfixture::Stream("/N " + std::to_string(n) + " " + extra, FileBytes(path));
}

// Notes the kinds of the objects its selection took.
class SeenCheck : public GOVDefaultCheck {
public:
    explicit SeenCheck(GOVisitorBase* selection) {
        GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        SetSelection(selection);
        SetIdentityNumber(9999);
    }
    GOVisitorBase* Clone() const override { return new SeenCheck(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void LogPath(GOPath*) override { fSeen += "P"; }
    void LogText(GOText*) override { fSeen += "T"; }
    void LogImageInterface(GOImageInterface*) override { fSeen += "I"; }
    void LogShading(GOShading*) override { fSeen += "S"; }
    void LogPage(GOPage*) override { fSeen += "G"; }
    void LogForm(GOForm*) override { fSeen += "F"; }
    void LogDocument(GODocument*) override {}
    std::string fSeen;
};

class ColorSelectTest : public govfixture::FixtureTest {
protected:
    // A one-page file: catalog, pages, page (resources, contents 4), the
    // contents, then the further objects (5, 6, ...).
    std::unique_ptr<GODocument> OpenPage(const std::string& resources, const std::string& content,
                                         const std::vector<std::string>& more = {}, const std::string& pageExtra = "",
                                         const std::string& catalog = govwalktest::kCatalog) {
        std::vector<std::string> bodies = {catalog, govfixture::kPagesObject,
                                           govwalktest::Page(resources, 4, pageExtra), govfixture::Stream("", content)};
        for (const std::string& body : more) bodies.push_back(body);
        const std::string path = fScratch.File("page" + std::to_string(++fFiles) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // What the selection (owned from here) takes of the document's pages.
    std::string Seen(GOVisitorBase* selection, GODocument& document) {
        SeenCheck check(selection);
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, document);
        return check.fSeen;
    }
    std::string Seen(GOVisitorBase* selection, const std::string& resources, const std::string& content,
                     const std::vector<std::string>& more = {}) {
        std::unique_ptr<GODocument> document = OpenPage(resources, content, more);
        return Seen(selection, *document);
    }
    int fFiles = 0;
};

}  // namespace govcolortest
