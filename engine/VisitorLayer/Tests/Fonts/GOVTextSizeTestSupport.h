#pragma once
// The point sizes of a file's text, page by page: ours, as the point-size
// check takes them, and mutool's (the size of each span of its structured
// text), so that tests can compare the two within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GException.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVTextPointSize.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace govsizetest {

using PageSizes = std::vector<std::set<double>>;

// The size on the page of every text object a walk meets (clipping text
// included); apart, the sizes of the text a viewer shows as characters:
// text that shows codes on the crop box, outside the glyphs of
// Type 3 fonts and pattern cells (placed anew at each use), outside hidden
// annotations and appearances other than the normal one of the
// annotation's current state.
class SizeCollector : public GOVDefault {
public:
    SizeCollector() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitTextBase(GOTextBase* object) override {
        const double size = GOVTextPointSize::OnPage(*object);
        if (!std::isfinite(size)) return;
        sizes.insert(size);
        bool showsCodes = false;
        for (int32_t i = 0; i < object->GetStringCount() && !showsCodes; ++i) {
            GBuffer bytes;
            object->GetString(i, bytes);
            showsCodes = !bytes.IsEmpty();
        }
        if (!showsCodes) return;
        GString text;
        std::string utf8;
        if (object->GetText(text)) utf8 = text.ToStdString(GUTF8Encoding::Instance());
        if (!IsShown(*object)) return;
        shown.insert(size);
        if (samples[size].size() < 40) samples[size] += "[" + utf8 + "]";
    }
    std::set<double> sizes, shown;
    // Some shown text of each size, for messages.
    std::map<double, std::string> samples;

private:
    static bool IsShown(const GOTextBase& text) {
        if (GOContext::PatternLikeCount() > 0) return false;
        const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
        const GOAnnotation* annotation = nullptr;
        for (int32_t i = annotations.Count() - 1; i >= 0 && !annotation; --i) annotation = annotations[i];
        if (annotation) {
            if (annotation->GetAnnotFlags() & (GOAnnotation::kHiddenFlag | kNoViewFlag)) return false;
            const GTable<GOContent*>& contents = GOContext::ContentStack();
            for (int32_t i = 0; i < contents.Count(); ++i) {
                if (!dynamic_cast<GOAppearanceContent*>(contents[i])) continue;
                const auto* appearance = dynamic_cast<const GOAnnotationAppearance*>(contents[i]->GetOwner());
                if (!appearance) continue;
                GBuffer state;
                if (appearance->GetKind() != 'N') return false;
                if (!appearance->GetState().IsEmpty() &&
                    !(annotation->GetAppearanceState(state) && state == appearance->GetState()))
                    return false;
            }
        }
        const GTable<GOPage*>& pages = GOContext::PageStack();
        if (pages.Count() == 0) return true;
        const GOPage* page = pages[pages.Count() - 1];
        // Without a media box viewers make a page of their own size; an
        // empty crop box falls back to the media box.
        const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
        if (media.IsEmpty()) return true;
        GRectBase<double> crop = page->GetBox(GOPage::kCropBox, true);
        if (crop.IsEmpty()) crop = media;
        GRectBase<double> box;
        text.GetBoundingBox(box);
        GOContext::TransformRect(box, 0, false);
        box.Intersect(crop);
        return !box.IsEmpty();
    }
    static constexpr int32_t kNoViewFlag = 32;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

// Our sizes of a page; a page whose content the engine refuses is not
// readable and has none.
struct OwnPage {
    std::set<double> sizes, shown;
    std::map<double, std::string> samples;
    bool readable = true;
};

inline std::vector<OwnPage> OwnSizes(const std::string& path) {
    GODocument document{GPathName(GString(path, GUTF8Encoding::Instance()))};
    std::vector<OwnPage> pages;
    GOContextScope scope(&document);
    for (int32_t p = 0; p < document.GetPageCount(); ++p) {
        SizeCollector sizes;
        pages.emplace_back();
        try {
            GSharedObject<GOPage> page = document.GetPage(p);
            page->Accept(sizes);
        } catch (const GMemoryException&) {
            throw;
        } catch (const GException&) {
            pages.back().readable = false;
            continue;
        }
        pages.back().sizes = sizes.sizes;
        pages.back().shown = sizes.shown;
        pages.back().samples = sizes.samples;
    }
    return pages;
}

// mutool's span sizes, page by page; false when mutool fails on the file.
inline bool MutoolSizes(const std::string& path, PageSizes& pages) {
    std::string output;
    pages.clear();
    if (ovtest::RunToolCapture({"mutool", "draw", "-q", "-F", "stext", "-o", "-", path}, output) != 0) return false;
    size_t at = 0;
    while ((at = output.find('<', at)) != std::string::npos) {
        if (output.compare(at, 6, "<page ") == 0) pages.emplace_back();
        if (output.compare(at, 6, "<font ") == 0 && !pages.empty()) {
            const size_t size = output.find("size=\"", at);
            if (size != std::string::npos) pages.back().insert(std::stod(output.substr(size + 6)));
        }
        ++at;
    }
    return true;
}

// The sizes of one set with none within the tolerance in the other.
inline std::set<double> Unmatched(const std::set<double>& sizes, const std::set<double>& others, double tolerance) {
    std::set<double> out;
    for (double size : sizes) {
        auto near = others.lower_bound(size - tolerance);
        if (near == others.end() || *near > size + tolerance) out.insert(size);
    }
    return out;
}

// Whether every page's sizes match within the tolerance both ways.
inline bool SameSizes(const std::vector<OwnPage>& ours, const PageSizes& theirs, double tolerance) {
    if (ours.size() != theirs.size()) return false;
    for (size_t p = 0; p < ours.size(); ++p)
        if (!Unmatched(ours[p].shown, theirs[p], tolerance).empty() ||
            !Unmatched(theirs[p], ours[p].shown, tolerance).empty())
            return false;
    return true;
}

}  // namespace govsizetest
