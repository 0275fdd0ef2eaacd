#pragma once
// What the guide tests share: the guide changes posted for a document, the
// engine document saved as it stands, and a pikepdf script's answer about a
// saved file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace guide_test_support {

// The document-level entries delivered for one document.
struct GuideChanges : KvelDoc::DocumentListener {
    explicit GuideChanges(KvelDoc::Document& document) {
        KvelDoc::ChangesNotifier::Instance().RegisterDocumentListener(
            this, 0xFFFFFFFF, [&document](KvelDoc::Document* d) { return d == &document; }, 0);
    }
    void DocumentChanged(KvelDoc::Document*, const KvelDoc::DocumentChanges& changes) override {
        for (const auto& entry : changes.GetChanges()) entries.push_back(entry);
    }
    int GuideCount() const {
        int count = 0;
        for (const auto& entry : entries)
            if (entry.what == 0x2000 && entry.first == -1 && entry.last == -1) ++count;
        return count;
    }
    std::vector<KvelDoc::DocumentChanges::Entry> entries;
};

inline void SaveEngineDocument(KvelDoc::Document& document, const std::string& path) {
    document.GetEngineDocument()->GetGADoc().Save(
        GADocSaveParams(0, GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), 0, 0));
}

inline bool HaveGuideOracles() { return ovtest::HaveTool("/usr/bin/python3") && ovtest::HaveTool("qpdf"); }

// The script's output about the file, after qpdf checked it.
inline std::string PikepdfAnswer(const ovtest::ScratchDir& scratch, const std::string& script,
                                 const std::string& pdf) {
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", pdf}, check), 0) << check;
    const std::string scriptPath = scratch.File("guides.py");
    std::ofstream(scriptPath) << script;
    const std::string output = scratch.File("guides.txt");
    EXPECT_EQ(ovtest::RunTool({"/usr/bin/python3", scriptPath, pdf}, {"", output, true}), 0)
        << ovtest::ReadFileBytes(output);
    return ovtest::ReadFileBytes(output);
}

}  // namespace guide_test_support
