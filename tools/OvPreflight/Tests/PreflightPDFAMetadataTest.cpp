// The shipped PDF/A profiles judge XMP properties by the schemas of their
// part: PDF/A-1 by the XMP edition of 2004, PDF/A-2 by that of 2005 and its
// own identification schema, both by the extension schemas a packet
// describes. Every file differs from a conforming page only in its packet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreflightPDFARuns.h"

namespace {

class PreflightPDFAMetadataTest : public preflightpdfa::RunTest {};

TEST_F(PreflightPDFAMetadataTest, PropertiesAreJudgedByTheSchemasOfThePart) {
    if (!HavePikepdf()) GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    std::string made;
    const std::vector<std::string> files = MakeFixtures("OvPDFAMetadataFixtures.py", made);
    ASSERT_FALSE(files.empty()) << made;
    const char* const kUndescribed = "XMP schema descriptions are wrong or not embedded";
    const struct {
        const char* file;
        // What the error says, or null for a file that passes.
        const char* pdfa1;
        const char* pdfa2;
    } cases[] = {
        {"plain", nullptr, nullptr},
        // The dynamic media schema came with the 2005 edition.
        {"project-text", kUndescribed, "xmpDM:projectRef in document XMP metadata is not of type \"ProjectLink\""},
        {"project", kUndescribed, nullptr},
        {"rating-text", kUndescribed, "xmp:Rating in document XMP metadata is not of type \"Integer\""},
        {"date-text", "photoshop:DateCreated in document XMP metadata is not of type \"Date\"",
         "photoshop:DateCreated in document XMP metadata is not of type \"Date\""},
        {"undescribed", kUndescribed, kUndescribed},
        {"extension", nullptr, nullptr},
        {"extension-count", "fx:count in document XMP metadata is not of type \"Integer\"",
         "fx:count in document XMP metadata is not of type \"Integer\""},
        {"extension-tags", "fx:tags in document XMP metadata is not of type \"bag Text\"",
         "fx:tags in document XMP metadata is not of type \"bag Text\""},
        {"extension-corner", "fx:corner in document XMP metadata is not of type \"Point\"",
         "fx:corner in document XMP metadata is not of type \"Point\""},
        {"extension-level", "fx:level in document XMP metadata is not of type \"Closed Choice of Integer\"",
         "fx:level in document XMP metadata is not of type \"Closed Choice of Integer\""},
        // PDF/A-2 names the corrigendum a file conforms to.
        {"corrigendum", kUndescribed, nullptr},
    };
    for (int part : {1, 2}) {
        const std::string suffix = "-" + std::to_string(part) + "b";
        std::vector<std::string> ofPart;
        for (const std::string& file : files)
            if (file.size() > suffix.size() + 4 && file.compare(file.size() - suffix.size() - 4, suffix.size(), suffix) == 0)
                ofPart.push_back(file);
        const auto verdicts = RunProfile(part == 1 ? "PDF/A-1b" : "PDF/A-2b", ofPart);
        for (const auto& c : cases) {
            const char* expected = part == 1 ? c.pdfa1 : c.pdfa2;
            SCOPED_TRACE(std::string(c.file) + suffix);
            const auto found = verdicts.find(c.file + suffix);
            ASSERT_NE(found, verdicts.end());
            EXPECT_EQ(found->second.status, expected ? 1 : 0) << found->second.Messages();
            if (expected) {
                EXPECT_TRUE(found->second.Says(expected)) << found->second.Messages();
            }
        }
    }
}

}  // namespace
