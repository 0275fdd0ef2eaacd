// The document model over a file: the page tree walked page by page, each
// page's resources with those it inherits, its boxes and rotation and its
// label from the page-label number tree, named destinations through the
// name tree, and pages inserted, copied and removed. Every walk follows
// links of the file, which may loop or lie about their counts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPageLabel.h"
#include "GPathName.h"
#include "GRectBase.h"

namespace {

// Pages looked at per input: enough to reach past the first nodes of a tree.
constexpr int32_t kPageModelFuzzPages = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("pagemodel.pdf", data, size);
    ovfuzz::Guarded([&] {
        GODocument document{GPathName(path.c_str())};
        const int32_t count = document.GetPageCount();
        for (int32_t i = 0; i < count && i < kPageModelFuzzPages; ++i) {
            ovfuzz::Guarded([&] {
                GSharedObject<GOPage> page = document.GetPage(i);
                page->GetResourceManager();
                page->GetRotate();
                page->HasBox(GOPage::kCropBox);
                page->ReleaseCaches();
            });
            ovfuzz::Guarded([&] {
                GOPageLabel label;
                document.GetPageLabel(i, label);
            });
        }
        ovfuzz::Guarded([&] { document.GetReadingDirection(); });
        for (const char* name : {"a", "b", "zz"})
            ovfuzz::Guarded([&] {
                document.GetPageOfDestination(GAName(document.GetGADoc(), GBuffer(name), kGADirect));
            });
        ovfuzz::Guarded([&] { document.SetPageLabel(1, GOPageLabel(GOPageLabel::kUpperRoman, GString(), 3)); });
        ovfuzz::Guarded([&] { document.InsertNewPage(1, GRectBase<double>(0, 0, 100, 100)); });
        ovfuzz::Guarded([&] { document.InsertPages(0, &document, 0, 2); });
        ovfuzz::Guarded([&] { document.DeletePage(0); });
    });
    return 0;
}
