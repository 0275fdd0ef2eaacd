/*
 * Builds converter input in memory, so that a test can lay out objects on a page without a
 * document. A test makes a scene, asks it for a geometry, adds fills, and hands the scene or its
 * root container to a converter. Outlines go through a y flip, since document units run upward and
 * page units downward, while boxes are computed in samples and stay downward. The scene owns the
 * outlines and passes them on as plain pointers, so it has to outlive the rendering.
 */
#pragma once
// Scenes for the converter's tests: object infos made directly from
// rectangles and polygons with flat paints, in a collector of their own.
#include <memory>
#include <vector>

#include "Compound.h"
#include "ObjectInfos.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "ScanConverterImpl.h"
#include "Separation.h"
#include "Transparency.h"

namespace scscene {

using namespace KvelSc;

inline void Ready() {
    // A static local is initialised once, so the library's set-up call runs a single time however
    // many scenes are made.
    static const bool done = (KvelObj::Initialize(), true);
    (void)done;
}

inline const KvelColor::Separation& Process(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

inline std::shared_ptr<const KvelColor::Separation> SharedProcess(int32_t index) {
    return KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

inline Options CmykOptions() {
    Options options;
    // The order matters: colourant i is process separation i, which is why tests read separation j
    // of pixel x at x * 4 + j.
    for (int32_t i = 0; i < 4; ++i) options.colourants.push_back({0.0f, SharedProcess(i)});
    return options;
}

inline std::shared_ptr<const KvelPaint::Paint> Cmyk(float c, float m, float y, float k) {
    KvelColor::TintList list;
    const float v[4] = {c, m, y, k};
    // Adds all four entries, zeros included, in contrast to a sparse list that names just the
    // separations it paints.
    for (int32_t i = 0; i < 4; ++i) list.GetEntries().emplace_back(v[i], &Process(i));
    return KvelPaint::MakeFlatPaint(list);
}

inline std::shared_ptr<KvelBlend::Transparency> Blend(int32_t mode, float opacity, bool isolated = false,
                                                      bool knockout = false) {
    return std::make_shared<KvelBlend::Transparency>(static_cast<KvelBlend::BlendMode>(mode), opacity, opacity,
                                                     isolated, knockout, false);
}

// The outline of a rectangle given in points with y downward on a page of
// that height, as a new compound.
inline KvelObj::Compound* RectCompound(double x0, double y0, double x1, double y1, double pageHeight) {
    KvelObj::PathBuilder builder;
    auto at = [&](double x, double y) {
        // Flips y and scales to thousandths, so on a page 100 high y = 30 becomes 70000. The cast
        // drops any remaining fraction.
        return KvelObj::Point(static_cast<int32_t>(x * 1000), static_cast<int32_t>((pageHeight - y) * 1000));
    };
    builder.MoveTo(at(x0, y0));
    builder.LineTo(at(x1, y0));
    builder.LineTo(at(x1, y1));
    builder.LineTo(at(x0, y1));
    // The compound is handed out as a bare pointer that nothing here keeps, so the caller has to
    // take ownership.
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::AsOutline(builder.Close()));
    return compound;
}

// As a collector does, the scene holds a resource manager while it builds
// object infos. A page of w x h units of `unit` document units each (1,000 by default); outlines are given in
// those units with y downward.
class Scene : public Collector {
public:
    Scene(int32_t w, int32_t h, int32_t u = 1000) : width(w), height(h), unit(u), root(std::make_shared<ObjectInfoContainer>()) {
        Ready();
        root->isolated = 1;
    }
    std::shared_ptr<ObjectInfoContainer>& RootContainer() override { return root; }

    ConverterGeometry Geometry(double pw, double ph, bool antiAlias) const {
        ConverterGeometry g;
        // The products are int32_t, so width * unit and height * unit must stay below 2^31; a very
        // wide page needs a smaller unit.
        g.Set(KvelObj::Rectangle(0, 0, width * unit, height * unit), pw, ph, antiAlias);
        return g;
    }

    // A polygon of page units (y downward).
    const KvelObj::Compound* Polygon(const std::vector<std::pair<double, double>>& points) {
        KvelObj::PathBuilder builder;
        auto at = [&](const std::pair<double, double>& p) {
            return KvelObj::Point(static_cast<int32_t>(p.first * unit), static_cast<int32_t>((height - p.second) * unit));
        };
        // The list must hold at least one point, because the path starts from front().
        builder.MoveTo(at(points.front()));
        for (size_t i = 1; i < points.size(); ++i) builder.LineTo(at(points[i]));
        auto compound = std::make_unique<KvelObj::Compound>();
        compound->Append(KvelObj::AsOutline(builder.Close()));
        compounds.push_back(std::move(compound));
        // Growing the vector moves the unique_ptrs but not the compounds they own, so pointers
        // handed out earlier stay valid.
        return compounds.back().get();
    }
    const KvelObj::Compound* Rect(double x0, double y0, double x1, double y1) {
        return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }

    // The sample box of page units under a geometry.
    ObjectInfo::Box BoxOf(const ConverterGeometry& g, double x0, double y0, double x1, double y1) const {
        // The scales are per document unit, so multiplying by unit gives samples per page unit.
        // There is no flip, as sample rows also run downward.
        const double sx = g.xScale * unit, sy = g.yScale * unit;
        return {x0 * sx, y0 * sy, x1 * sx, y1 * sy};
    }

    std::shared_ptr<FillableObjectInfo> Fill(ObjectInfoContainer& into, const ConverterGeometry& g,
                                             const KvelObj::Compound* outline, const ObjectInfo::Box& box,
                                             const std::shared_ptr<const KvelPaint::Paint>& paint,
                                             const std::shared_ptr<KvelBlend::Transparency>& t = nullptr,
                                             int32_t rule = 1, bool trap = false,
                                             const std::shared_ptr<Clip>& clip = nullptr) {
        (void)g;
        auto info = std::make_shared<FillableObjectInfo>(nullptr, clip ? clip : std::make_shared<Clip>(), box, t,
                                                         nullptr, false, rule, paint, nullptr, nullptr, trap, outline);
        // Children are painted in list order, so a later fill lies on top of an earlier one in the
        // same container.
        into.children.push_back(info);
        return info;
    }
    std::shared_ptr<FillableObjectInfo> FillRect(const ConverterGeometry& g, double x0, double y0, double x1,
                                                 double y1, const std::shared_ptr<const KvelPaint::Paint>& paint,
                                                 const std::shared_ptr<KvelBlend::Transparency>& t = nullptr) {
        return Fill(*root, g, Rect(x0, y0, x1, y1), BoxOf(g, x0, y0, x1, y1), paint, t);
    }

    ResourceManager manager;
    int32_t width, height, unit;
    std::shared_ptr<ObjectInfoContainer> root;
    std::vector<std::unique_ptr<KvelObj::Compound>> compounds;
};

}  // namespace scscene
