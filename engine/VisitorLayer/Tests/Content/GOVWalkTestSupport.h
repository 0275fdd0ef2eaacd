#pragma once
// What the tests of the measuring and collecting visitors share: small
// one-page files, a selection marked straight on the objects of a page (so
// that a visitor sent to the page alone sees it), and a walk of one page
// inside its document's context.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVCollectVisitors.h"
#include "GOVDefault.h"
#include "GOVFixtureSupport.h"
#include "GODefaultExHandler.h"
#include "GRectBase.h"
#include "GSharedObject.h"

namespace govwalktest {

constexpr const char* kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";

// A 200 by 200 page (object 3) with the given resources and contents object.
inline std::string Page(const std::string& resources, int contents, const std::string& extra = "") {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources + " >> /Contents " +
           std::to_string(contents) + " 0 R " + extra + " >>";
}

// Selects (or deselects) every object of a page's content, forms and clips
// included, as the predicate says.
class SelectionMarker : public GOVDefault {
public:
    explicit SelectionMarker(std::function<bool(GOObject*)> pick) : fPick(pick) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override {
        if (object) object->PushSelection(fPick(object));
    }

private:
    std::function<bool(GOObject*)> fPick;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

inline void Walk(GODocument& document, GOPage& page, GOVisitor& visitor) {
    GOContextScope scope(&document);
    page.Accept(visitor);
}

// A quad's corners as "(x,y)" in order, to the thousandth.
inline std::string QuadText(const GOVQuad& quad) {
    std::string out;
    for (const auto& p : quad.corners) {
        char text[64];
        std::snprintf(text, sizeof text, "(%g,%g)", std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000);
        out += text;
    }
    return out;
}

inline std::string RectText(const GRectBase<double>& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", r.left, r.bottom, r.right, r.top);
    return text;
}

}  // namespace govwalktest
