/*
 * Each Select method clears fFound, runs its search with this object as the handler and returns
 * whether a Found callback has set the flag meanwhile. Without the clearing, one find would mark
 * the objects visited later as well.
 */
#include "GOVSelectJavascript.h"

#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"

namespace {
constexpr uint32_t kGOVSelJavascriptCategory = 3825074176u;
}  // namespace

GOVSelectJavascript::GOVSelectJavascript() { SetCertifyCategory(kGOVSelJavascriptCategory); }

bool GOVSelectJavascript::SelectDocument(GODocument* object) {
    fFound = false;
    SearchDocumentJavaScript(object, *this, false);
    return fFound;
}

bool GOVSelectJavascript::SelectBeginPage(GOPage* object) {
    fFound = false;
    SearchPageJavaScript(object, *this);
    return fFound;
}

bool GOVSelectJavascript::SelectAnnotation(GOAnnotation* object) {
    fFound = false;
    SearchAnnotationJavaScript(object, *this);
    return fFound;
}

// One call settles the answer, so the arguments are not looked at.
void GOVSelectJavascript::FoundAction(const GADict&, const GName&, const GADict&) { fFound = true; }
void GOVSelectJavascript::FoundNameTree(const GADict&, const GName&, const GADict&) { fFound = true; }
