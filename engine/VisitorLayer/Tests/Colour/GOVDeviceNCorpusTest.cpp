// The DeviceN spaces and ICC profiles of the corpus files, against
// independent tools (GOVDeviceNCorpusOracle.py): the attributes qpdf --json
// shows for each DeviceN space, as the attribute selection reads them, and
// the profile version exiftool reads from each extracted profile, as the
// ICC profile version check compares it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAName.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVDocumentTestSupport.h"
#include "GOVSelectDeviceNWithAttr.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

// Base names without folder or extension: the test adds ".pdf" for the oracle's arguments and
// again when it opens the document a result line names. The counts expected at the end, three
// spaces and at least 30 profiles, belong to this list and change with it.
const char* const kGOVDNCorpusFiles[] = {
    "annotation-tx", "cid_cff",    "colorspace_cos", "issue10529", "issue12706",          "issue13325_reduced",
    "issue15340",    "issue16176", "issue16633",     "issue19182", "issue20504",          "issue5044",
    "issue5804",     "issue9017_reduced", "issue925", "issue9972-2", "tracemonkey_freetext", "type4psfunc",
};

}  // namespace

class GOVDeviceNCorpusTest : public govdoctest::DocumentTest {
protected:
    // The factory picks the concrete class from the PDF object, so a caller that needs a DeviceN
    // space has to downcast the result and test it for null.
    GSharedObject<GOColorSpaceResource> Make(const GAObject& object) {
        return GSharedObject<GOColorSpaceResource>(GOObjectFactory::GetInstance()->CreateColorSpace(object, false));
    }
};

TEST_F(GOVDeviceNCorpusTest, AttributesAgreeWithQpdfAndVersionsWithExiftool) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    for (const char* tool : {"qpdf", "exiftool"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVDeviceNCorpusOracle.py")};
    for (const char* name : kGOVDNCorpusFiles) args.push_back(ovtest::CorpusDir() + "/" + name + ".pdf");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;

    // Configured versions each found version is compared with.
    const int32_t configured[][3] = {{2, 0, 0}, {2, 1, 0}, {2, 1, -1}, {2, 2, 0}, {2, 4, 0},
                                     {2, -1, -1}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}};
    // Documents stay open by name, so the many lines of one file share a single parse.
    std::map<std::string, std::unique_ptr<GODocument>> documents;
    int32_t spaces = 0, profiles = 0, newer = 0;
    std::istringstream lines(output);
    std::string line;
    // A line is a name, a kind and an object number, then the fields of the kind: an NChannel flag
    // and a bit mask for "devicen", a dotted version for "icc".
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, kind;
        int32_t number = 0;
        words >> name >> kind >> number;
        ASSERT_NE(kind, "-") << line;
        std::unique_ptr<GODocument>& document = documents[name];
        if (!document) document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name + ".pdf").c_str())));
        GAObject object;
        document->GetGADoc().GetObject(object, number);
        if (kind == "devicen") {
            int32_t nchannel = 0, bits = 0;
            words >> nchannel >> bits;
            GSharedObject<GOColorSpaceResource> space = Make(object);
            auto* deviceN = dynamic_cast<GODeviceNSpace*>(space.Get());
            ASSERT_TRUE(deviceN) << line;
            EXPECT_EQ(deviceN->IsNChannel(), nchannel == 1) << line;
            // Rebuilds the mask by asking for one attribute at a time, six probes from 1 to 32. If
            // only the probes 1 and 4 match, read becomes 5, so both a missing and a surplus
            // attribute show up as a difference.
            int32_t read = 0;
            for (int32_t bit = 1; bit <= 32; bit <<= 1)
                if (GOVSelectDeviceNWithAttr(true, true, GOVSelectDeviceNWithAttr::kBoth, bit).Matches(deviceN))
                    read |= bit;
            EXPECT_EQ(read, bits) << line;
            // The type a space is judged by follows its subtype.
            EXPECT_EQ(GOVSelectDeviceNWithAttr(true, true, GOVSelectDeviceNWithAttr::kNChannel, bits).Matches(deviceN),
                      bits != 0 && nchannel == 1)
                << line;
            ++spaces;
        } else if (kind == "icc") {
            std::string version;
            words >> version;
            ASSERT_NE(version, "-") << line;
            int32_t found[3] = {0, 0, 0};
            ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &found[0], &found[1], &found[2]), 3) << line;
            // A profile stream is no colour space by itself, so it is wrapped as [/ICCBased
            // stream] before the factory sees it.
            GAArray array(document->GetGADoc(), kGADirect);
            array.Append(GAName(document->GetGADoc(), GBuffer("ICCBased"), kGADirect));
            array.Append(object);
            GSharedObject<GOColorSpaceResource> space = Make(array);
            for (const auto& c : configured) {
                GOVCheckICCProfileVersion check(c[0], c[1], c[2]);
                // A negative part of the configured version ends the comparison there. A found
                // 2.1.0 is newer than 2.0.0, but not newer than {2, 1, -1} or {2, -1, -1}; a found
                // 4.2.0 is newer than 2.4.0 by its first number alone.
                bool expected = found[0] > c[0];
                if (found[0] == c[0] && c[1] >= 0)
                    expected = found[1] > c[1] || (found[1] == c[1] && c[2] >= 0 && found[2] > c[2]);
                EXPECT_EQ(check.IsNewer(space.Get()), expected) << line << " against " << c[0] << "." << c[1] << "."
                                                                 << c[2];
                newer += expected;
            }
            ++profiles;
        }
    }
    // These bounds keep the test from passing on empty oracle output, when the loop would compare
    // nothing. The last one makes sure that at least one comparison expected "newer".
    EXPECT_EQ(spaces, 3);
    EXPECT_GE(profiles, 30);
    EXPECT_GT(newer, 0);
}
