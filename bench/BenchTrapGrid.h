#pragma once
// A k by k grid of squares for the trap engine's benchmarks, each square an
// element of its own, at a pitch of 100 units: squares of side 100 abut,
// larger ones overlap so that every overlap is a fill of its own.
#include <memory>
#include <vector>

#include "TAttribute.h"
#include "TCollapsion.h"

struct BenchTrapGrid {
    BenchTrapGrid(int k, int32_t side) : attributes(size_t(k) * k) {
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(&attributes[size_t(i) * k + j]);
                path->fillRule = 11;
                const int32_t x = i * 100, y = j * 100;
                path->MoveTo(x, y);
                path->LineTo(x + side, y);
                path->LineTo(x + side, y + side);
                path->LineTo(x, y + side);
            }
        graph.reset(new GeoMapper::TGraph(stack));
        Trapper::TMapBoundaries it(*graph);
        Trapper::TBoundary b;
        while (it.Next(b)) boundaries.push_back(b);
    }
    std::vector<GeoMapper::TTransparentElementAttribute> attributes;
    GeoMapper::Input::TStack stack;
    std::unique_ptr<GeoMapper::TGraph> graph;
    std::vector<Trapper::TBoundary> boundaries;
};
