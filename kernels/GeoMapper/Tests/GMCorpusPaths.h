#pragma once
// The filled paths of corpus pages, read by the engine and flattened by
// its path geometry, in thousandths of a point, for tests that build maps
// of real geometry.
#include <clipper.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOLineState.h"
#include "GOMarkedContainerContent.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOPage.h"
#include "GOVDefault.h"
#include "TInputStack.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Filled paths kept per page: the first ones in painting order.
constexpr size_t kGMCorpusPathsPerPage = 40;

struct GMCorpusPath {
    std::vector<ClipperLib::Path> contours;
    int rule = 11;
};

class GMCorpusStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOTypeSet(GOPath::kKind)) || kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

// The filled paths of a page in painting order, each as its flattened
// contours in thousandths of a point and its fill rule.
class GMCorpusVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        fStrategy.Reset();
        if (!path->IsFilled() || paths.size() >= kGMCorpusPathsPerPage) return;
        GTable<const GBuffer*> subPaths;
        path->GetPathData(subPaths);
        GMatrixBase<double> matrix;
        path->GetMatrix(matrix);
        GOPathContourSet contours;
        GOLineState fill(*path->GetLineState());
        fill.SetStroke(false);
        GOPathGeometry::Flatten(contours, GRectBase<double>(-1e6, -1e6, 1e6, 1e6), subPaths, matrix, fill, 0.05);
        GMCorpusPath out;
        out.rule = path->GetFillRule() == GOLineState::kEvenOdd ? 10 : 11;
        for (int32_t i = 0; i < contours.Count(); ++i) {
            const GOPathContour& contour = contours[i];
            ClipperLib::Path ring;
            for (int32_t j = 0; j < contour.Count(); ++j) {
                const auto add = [&](const GPointBase<double>& user) {
                    GPointBase<double> p = user;
                    p.Transform(matrix);
                    const ClipperLib::IntPoint q(std::llround(p.x * 1000), std::llround(p.y * 1000));
                    if (ring.empty() || !(ring.back() == q)) ring.push_back(q);
                };
                if (j == 0) add(contour[j].start);
                add(contour[j].end);
            }
            while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
            // The map takes the square of 2^30 units about the origin.
            bool inside = true;
            for (const ClipperLib::IntPoint& q : ring)
                inside = inside && std::llabs(q.X) < (1LL << 29) && std::llabs(q.Y) < (1LL << 29);
            if (ring.size() >= 3 && inside) out.contours.push_back(ring);
        }
        if (!out.contours.empty()) paths.push_back(out);
    }

    std::vector<GMCorpusPath> paths;

private:
    GMCorpusStrategy fStrategy;
    GODefaultExHandler fHandler;
};

// The filled paths of the file's first page into the visitor; false for a
// file the engine does not open or without pages.
inline bool GMReadFirstPage(const std::string& file, GMCorpusVisitor& visitor) {
    try {
        auto document = std::make_shared<GODocument>(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())));
        if (document->GetPageCount() < 1) return false;
        GSharedObject<GOPage> page = document->GetPage(0);
        GOContextScope scope(page.Get());
        if (GOContent* content = page->GetContent()) content->Accept(visitor);
    } catch (...) {
        return false;
    }
    return true;
}

// The paths stacked as opaque elements in painting order, each with an
// attribute of its own.
inline void GMStackPaths(const std::vector<GMCorpusPath>& paths, GeoMapper::Input::TStack& stack,
                         std::vector<std::unique_ptr<GeoMapper::TOpaqueElementAttribute>>& attributes) {
    for (const GMCorpusPath& p : paths) {
        attributes.emplace_back(new GeoMapper::TOpaqueElementAttribute());
        GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(attributes.back().get());
        path->fillRule = p.rule;
        for (const ClipperLib::Path& c : p.contours)
            for (size_t i = 0; i < c.size(); ++i) {
                if (i == 0)
                    path->MoveTo(int32_t(c[i].X), int32_t(c[i].Y));
                else
                    path->LineTo(int32_t(c[i].X), int32_t(c[i].Y));
            }
    }
}

}  // namespace
