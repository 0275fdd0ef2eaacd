// The document structures where actions and destinations hang: the
// JavaScript search over the document, its pages and their annotations,
// the checks of actions by place and of additional actions, the annotation
// checks' reading of flags, subtypes, boxes and appearances, and the
// removal of unused destinations and of JavaScript. Outline items, Next
// chains, form-field and name-tree Kids come from the file and may loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActionChecks.h"
#include "GOVAnnotationChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVJavaScriptSearch.h"
#include "GPathName.h"

namespace {

// Pages looked at per input.
constexpr int32_t kDocumentActionsFuzzPages = 16;

class DocumentActionsFuzzCount : public JavaScriptActionHandler {
public:
    void FoundAction(const GADict&, const GName&, const GADict&) override { ++found; }
    void FoundNameTree(const GADict&, const GName&, const GADict&) override { ++found; }
    int32_t found = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("documentactions.pdf", data, size);
    ovfuzz::Guarded([&] {
        GODocument document{GPathName(path.c_str())};
        DocumentActionsFuzzCount count;
        ovfuzz::Guarded([&] { SearchDocumentJavaScript(&document, count); });
        ovfuzz::Guarded([&] { GOVCheckActions().LogDocument(&document); });
        ovfuzz::Guarded([&] { GOVCheckAdditionalActions().LogDocument(&document); });
        ovfuzz::Guarded([&] { GOVCheckAppearances().LogDocument(&document); });
        const int32_t pages = document.GetPageCount();
        for (int32_t i = 0; i < pages && i < kDocumentActionsFuzzPages; ++i) {
            ovfuzz::Guarded([&] {
                GSharedObject<GOPage> page = document.GetPage(i);
                SearchPageJavaScript(page.Get(), count);
                GOVCheckActions().LogPage(page.Get());
                GOVCheckAnnotInArea area(0);
                area.BeginPage(page.Get());
                GTable<GOAnnotation*>& annotations = page->GetAnnotations();
                for (int32_t a = 0; a < annotations.Count(); ++a) {
                    GOAnnotation* annotation = annotations[a];
                    ovfuzz::Guarded([&] {
                        SearchAnnotationJavaScript(annotation, count);
                        GOVCheckActions().LogAnnotation(annotation);
                        GOVCheckAppearances().LogAnnotation(annotation);
                        GOVCheckAnnotationType().LogAnnotation(annotation);
                        GOVCheckAnnotFlags(0x1ff, true).LogAnnotation(annotation);
                        area.LogAnnotation(annotation);
                        GOVChangeAnnotPrintSetting(true).ChangeAnnotation(annotation);
                        GOVChangeRemoveJavascript().ChangeAnnotation(annotation);
                    });
                }
            });
        }
        ovfuzz::Guarded([&] { GOVChangeRemoveUnusedDests().ChangeDocument(&document); });
        ovfuzz::Guarded([&] { GOVChangeRemoveJavascript().ChangeDocument(&document); });
    });
    return 0;
}
