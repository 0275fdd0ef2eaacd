// The ICC profiles of the corpus files that paint through ICC-based spaces,
// against independent tools (GOVICCCorpusOracle.py): the profile identifier
// and description exiftool reads from each extracted profile, the alternate
// space qpdf shows (or the one the profile's data colour space names), and
// whether two profile streams hold the same profile as cmp says.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GOVDocumentTestSupport.h"
#include "GOVSelectICCTag.h"
#include "GSharedObject.h"
#include "ICCProfileInfo.h"
#include "OvTestSupport.h"

namespace {

// Base names only: the test adds the corpus folder and ".pdf". The oracle's lines are split at
// white space and their first word is used as the name again, so a name with a space in it would
// not survive the round trip.
const char* const kGOVICCCorpusFiles[] = {
    "annotation-tx", "cid_cff",     "issue10529", "issue12706", "issue13325_reduced", "issue15340",
    "issue16176",    "issue16633",  "issue19182", "issue20504", "issue5044",          "issue5804",
    "issue925",      "issue9972-2", "pdfjs_wikipedia", "tracemonkey_freetext",
};

// Upper-case hex, two digits a byte, so the bytes 0A FF give "0AFF" and an empty buffer gives an
// empty string. The result is compared as text, which makes the case of the digits and the leading
// zeros matter.
std::string GOVICCHex(const GBuffer& bytes) {
    std::string out;
    char two[3];
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes.Data()[i]);
        out += two;
    }
    return out;
}

// A null space gives "-", the same mark the expected values use for something absent, so both
// sides compare as plain strings.
std::string GOVICCFamily(GOColorSpaceResource* space) {
    if (!space) return "-";
    GBuffer name;
    space->GetFamilyName(name);
    return std::string(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Length()));
}

}  // namespace

class GOVICCCorpusTest : public govdoctest::DocumentTest {
protected:
    // Wraps the stream object in a fresh [/ICCBased stream] array, so a profile is reached by its
    // object number alone, without looking up the page resources that name it. The caller must
    // keep the returned holder while it uses the raw pointer taken from it.
    GSharedObject<GOColorSpaceResource> SpaceOf(GODocument& document, int32_t number) {
        GAObject stream;
        document.GetGADoc().GetObject(stream, number);
        const GAArray array(document.GetGADoc(), kGADirect);
        array.Append(GAName(document.GetGADoc(), GBuffer("ICCBased"), kGADirect));
        array.Append(stream);
        return GSharedObject<GOColorSpaceResource>(GOObjectFactory::GetInstance()->CreateColorSpace(array, false));
    }
};

TEST_F(GOVICCCorpusTest, ProfilesAgreeWithExiftoolQpdfAndCmp) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    for (const char* tool : {"qpdf", "exiftool", "cmp"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVICCCorpusOracle.py")};
    for (const char* name : kGOVICCCorpusFiles) args.push_back(ovtest::CorpusDir() + "/" + name + ".pdf");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;

    // Each file is opened at its first line and stays open until the test ends, so later lines
    // about it reuse the same document.
    std::map<std::string, std::unique_ptr<GODocument>> documents;
    int profiles = 0, pairs = 0, same = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, kind;
        words >> name >> kind;
        ASSERT_NE(kind, "-") << line;
        // Looking up a new name puts a null pointer in the map; the reference lets the next line
        // fill that very slot.
        std::unique_ptr<GODocument>& document = documents[name];
        if (!document) document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name + ".pdf").c_str())));
        if (kind == "profile") {
            int32_t number = 0;
            std::string id, alternate, description;
            // A description may contain spaces, so it is the last field and takes the rest of the
            // line; the blanks before it are dropped first.
            words >> number >> id >> alternate >> std::ws;
            std::getline(words, description);
            GSharedObject<GOColorSpaceResource> space = SpaceOf(*document, number);
            // The cast gives null for a missing space as well as for one of another class, and the
            // assertion stops the test before either is used.
            auto* icc = dynamic_cast<GOICCSpace*>(space.Get());
            ASSERT_TRUE(icc) << line;
            GOPDFXSupport::ICCProfileInfo info;
            info.FillFromColorSpace(icc);
            EXPECT_EQ(info.valid ? GOVICCHex(info.profileID) : std::string("-"), id) << line;
            const std::string read = govdoctest::UTF8(GOVICCTagRule::DescriptionOf(icc));
            EXPECT_EQ(read.empty() ? std::string("-") : read, description) << line;
            EXPECT_EQ(GOVICCFamily(icc->GetAlternateSpace()), alternate) << line;
            ++profiles;
        } else if (kind == "same") {
            int32_t first = 0, second = 0, equal = 0;
            words >> first >> second >> equal;
            // Both holders must outlive the readers below, which work on the streams of these
            // spaces.
            GSharedObject<GOColorSpaceResource> a = SpaceOf(*document, first), b = SpaceOf(*document, second);
            auto* iccA = dynamic_cast<GOICCSpace*>(a.Get());
            auto* iccB = dynamic_cast<GOICCSpace*>(b.Get());
            ASSERT_TRUE(iccA && iccB) << line;
            GICCProfileReader readerA(iccA->GetProfileStream(), true), readerB(iccB->GetProfileStream(), true);
            EXPECT_EQ(readerA.IsSameProfile(readerB), equal == 1) << line;
            ++pairs;
            // The flag is 1 for equal profiles and 0 otherwise, so the sum counts the equal pairs.
            same += equal;
        }
    }
    // Without these floors an empty oracle output would pass, since the loop would compare
    // nothing. The last two demand both an equal and a differing pair: 10 pairs with 4 equal pass,
    // 10 with 10 equal fail. A comparison that gave one fixed answer would therefore be caught in
    // the loop.
    EXPECT_GE(profiles, 30);
    EXPECT_GT(same, 0);
    EXPECT_GT(pairs, same);
}
