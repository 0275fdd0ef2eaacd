#pragma once
// Trap maps measured with Clipper: the outlines of map regions as Clipper
// paths, a trap database that records every trap map it is handed with
// the area its bands cover per receiving fill, and the check that every
// band lies in the regions it spreads into.
#include <gtest/gtest.h>

#include <clipper.hpp>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TPointLocator.h"
#include "TTrapAttribute.h"
#include "TrapperTestSupport.h"

namespace trapmaps {

using namespace Trapper;
namespace CL = ClipperLib;

// Collects contours as Clipper paths.
class TBTPaths : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    void MoveTo(const ADT::TIntPoint& p) override {
        paths.emplace_back();
        LineTo(p);
    }
    void LineTo(const ADT::TIntPoint& p) override {
        if (paths.empty()) paths.emplace_back();
        paths.back().push_back(CL::IntPoint(p.x, p.y));
    }
    CL::Paths paths;
};

inline CL::Paths TBTUnion(const CL::Paths& a) {
    CL::Clipper c;
    c.AddPaths(a, CL::ptSubject, true);
    CL::Paths out;
    c.Execute(CL::ctUnion, out, CL::pftNonZero, CL::pftNonZero);
    return out;
}

inline CL::Paths TBTClip(const CL::Paths& a, const CL::Paths& b, CL::ClipType type) {
    CL::Clipper c;
    c.AddPaths(a, CL::ptSubject, true);
    c.AddPaths(b, CL::ptClip, true);
    CL::Paths out;
    c.Execute(type, out, CL::pftNonZero, CL::pftNonZero);
    return out;
}

inline CL::Paths TBTDifference(const CL::Paths& a, const CL::Paths& b) { return TBTClip(a, b, CL::ctDifference); }
inline CL::Paths TBTIntersection(const CL::Paths& a, const CL::Paths& b) { return TBTClip(a, b, CL::ctIntersection); }

inline double TBTArea(const CL::Paths& p) {
    double a = 0;
    for (const CL::Path& x : p) a += CL::Area(x);
    return std::fabs(a);
}

inline double TBTPerimeter(const CL::Paths& p) {
    double l = 0;
    for (const CL::Path& x : p)
        for (size_t i = 0; i < x.size(); ++i) {
            const CL::IntPoint &a = x[i], &b = x[(i + 1) % x.size()];
            l += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
        }
    return l;
}

// The outline of the regions of a map whose fill passes a test.
template <class Test>
inline CL::Paths TBTRegions(const GeoMapper::TGraph& graph, Test test) {
    TBTPaths out;
    GeoMapper::TGraph::TRegionWalk walk(graph, false);
    GeoMapper::TGraph::TRegion region;
    while (walk.Next(region))
        if (region.node && test(region)) {
            TBTPaths one;
            GeoMapper::TGraph::TRegion::ExportOutline(region.node, one, true);
            CL::Paths even;
            CL::Clipper c;
            c.AddPaths(one.paths, CL::ptSubject, true);
            c.Execute(CL::ctUnion, even, CL::pftEvenOdd, CL::pftEvenOdd);
            out.paths.insert(out.paths.end(), even.begin(), even.end());
        }
    return TBTUnion(out.paths);
}

// A region of a trap map is a trap where one group covers it with both
// its band and its limit; its receiving fill is the attribute's element.
inline const TElementAttribute* TBTTrapOf(const GeoMapper::TGraph::TRegion& region) {
    const GeoMapper::TFill* fill = region.GetFill();
    if (!fill) return nullptr;
    std::map<const GeoMapper::Input::TObject*, int> kinds;
    const TElementAttribute* attribute = nullptr;
    for (int32_t i = 0; i < fill->elementCount; ++i) {
        const auto* e = static_cast<const GeoMapper::Input::TElement*>(fill->elements[i]->object);
        if (!e) continue;
        const auto* band = dynamic_cast<const TElementAttribute*>(e->attribute);
        int& seen = kinds[e->parent];
        seen |= band ? 2 : 1;
        if (band) attribute = band;
        if (seen == 3) return attribute;
    }
    return nullptr;
}

// Records the call and measures every trap map it is handed, over the
// answers of its base database.
template <class Base>
class TBTTrapMaps : public Base {
public:
    using Base::Base;
    void BeginFill(TFillRef fill) override {
        this->log.push_back(fill ? "BeginFill" : "BeginFill null");
        spreading = fill;
    }
    void EndFill() override { this->log.push_back("EndFill"); }
    void TagElements(GeoMapper::TGraph* graph, int32_t mode) override {
        this->log.push_back("TagElements " + std::to_string(mode));
        ++maps;
        GeoMapper::TGraph::TRegionWalk walk(*graph, false);
        GeoMapper::TGraph::TRegion region;
        std::set<const GeoMapper::Input::TObject*> groups;
        while (walk.Next(region)) {
            const GeoMapper::TFill* fill = region.GetFill();
            bool limited = false;
            for (int32_t i = 0; fill && i < fill->elementCount; ++i) {
                const auto* e = static_cast<const GeoMapper::Input::TElement*>(fill->elements[i]->object);
                limited = limited || (e && !dynamic_cast<const TElementAttribute*>(e->attribute));
                if (e) groups.insert(e->parent);
            }
            if (limited) {
                TBTPaths one;
                GeoMapper::TGraph::TRegion::ExportOutline(region.node, one, true);
                limits.insert(limits.end(), one.paths.begin(), one.paths.end());
            }
            const TElementAttribute* a = TBTTrapOf(region);
            if (!a) continue;
            TBTPaths one;
            GeoMapper::TGraph::TRegion::ExportOutline(region.node, one, true);
            const bool marking = !a->IsNormalTrap() && !a->IsReverseTrap() && !a->IsPullbackTrap();
            CL::Paths& into = marking ? marks : traps[static_cast<TFillRef>(a->GetElement())];
            into.insert(into.end(), one.paths.begin(), one.paths.end());
            if (!marking) {
                CL::Paths& pair = pairs[{spreading, static_cast<TFillRef>(a->GetElement())}];
                pair.insert(pair.end(), one.paths.begin(), one.paths.end());
            }
        }
        groupsPerMap.push_back(int(groups.size()));
    }
    // Attributes of the same kind and reach count as equivalent.
    bool EqualElementAttributes(const GeoMapper::TElementAttribute* a, const GeoMapper::TElementAttribute* b) override {
        const auto *x = dynamic_cast<const TElementAttribute*>(a), *y = dynamic_cast<const TElementAttribute*>(b);
        if (!equivalentKinds || !x || !y) return TDataBase::EqualElementAttributes(a, b);
        return x->IsNormalTrap() == y->IsNormalTrap() && x->IsReverseTrap() == y->IsReverseTrap() &&
               x->GetReach() == y->GetReach();
    }
    std::vector<int> groupsPerMap;
    bool equivalentKinds = false;
    // The trap area by the fill it spreads into.
    std::map<TFillRef, CL::Paths> traps;
    // The same by the spreading fill and the fill spread into.
    std::map<std::pair<TFillRef, TFillRef>, CL::Paths> pairs;
    TFillRef spreading = nullptr;
    // Areas drawn with attributes that mark no trap: extensions.
    CL::Paths marks;
    // Where some limit lies: the regions the traps may spread into.
    CL::Paths limits;
    int maps = 0;
};

using TrapMapDataBase = TBTTrapMaps<traptest::RecordingDataBase>;
using TintTrapMapDataBase = TBTTrapMaps<traptest::TintDataBase>;

// Every trap area lies in the regions of the fill it spreads into, but
// for a strip along its outline.
template <class D>
inline void TBTExpectInside(const D& db, const GeoMapper::TGraph& graph, const std::string& what = "") {
    for (const auto& entry : db.traps) {
        const TFillRef fill = entry.first;
        const CL::Paths trap = TBTUnion(entry.second);
        // The fill of the outside also receives beyond the page: there
        // the trap may only miss the regions of other fills.
        const bool outside = fill == graph.UnboundedFill();
        const CL::Paths receiving = TBTRegions(
            graph, [&](const GeoMapper::TGraph::TRegion& r) { return (r.GetFill() == fill) != outside; });
        const double stray =
            outside ? TBTArea(TBTIntersection(trap, receiving)) : TBTArea(TBTDifference(trap, receiving));
        EXPECT_LE(stray, TBTPerimeter(trap) * 1.0) << what;
    }
}

}  // namespace trapmaps
