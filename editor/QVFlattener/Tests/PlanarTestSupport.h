#pragma once
// What the tests of the planar space share: ownership of database objects,
// their points and areas, and scripts run by Debian's Python as oracles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "KvelDB.h"
#include "OvTestSupport.h"

namespace planartest {

// Deletes the database object it holds.
struct RegionOwner {
    KvelDB::Object* object;
    explicit RegionOwner(KvelDB::Object* o) : object(o) {}
    RegionOwner(const RegionOwner&) = delete;
    RegionOwner& operator=(const RegionOwner&) = delete;
    ~RegionOwner() {
        if (object != nullptr) KvelDB::objdel(object);
    }
};

inline std::vector<std::pair<int32_t, int32_t>> PointsOf(const KvelDB::Object* path) {
    std::vector<std::pair<int32_t, int32_t>> points;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded) points.emplace_back(r, c);
    return points;
}

inline int32_t Members(const KvelDB::List* list) {
    int32_t n = 0;
    for (const KvelDB::Object* o = list->head; o != nullptr; o = o->next) ++n;
    return n;
}

// Every closed path below the object, however deep.
template <class Visit>
void ForEachPath(const KvelDB::Object* object, Visit visit) {
    std::vector<const KvelDB::Object*> pending{object};
    while (!pending.empty()) {
        const KvelDB::Object* o = pending.back();
        pending.pop_back();
        if (o == nullptr) continue;
        if (o->flags & KvelDB::kPath) {
            visit(static_cast<const KvelDB::Path*>(o));
        } else if (o->flags & KvelDB::kSequence) {
            for (const KvelDB::Object* c = static_cast<const KvelDB::List*>(o)->head; c != nullptr; c = c->next)
                pending.push_back(c);
        }
    }
}

// The signed areas summed (holes run the other way), in square units.
inline double SignedArea(const KvelDB::Object* object) {
    double twice = 0;
    ForEachPath(object, [&](const KvelDB::Path* p) { twice += KvelDB::patarea2(p); });
    return twice / 2;
}

// The area under the even-odd rule of contours that do not cross: each
// contour counts with the sign of its nesting depth.
inline double EvenOddArea(const KvelDB::Object* object) {
    std::vector<const KvelDB::Path*> paths;
    ForEachPath(object, [&](const KvelDB::Path* p) { paths.push_back(p); });
    double area = 0;
    for (const KvelDB::Path* p : paths) {
        int32_t depth = 0;
        for (const KvelDB::Path* q : paths) {
            if (q == p) continue;
            for (const auto& point : PointsOf(p)) {
                const int32_t inside = KvelDB::ptinpath(point.first, point.second, q);
                if (inside < 0) continue;
                depth += inside;
                break;
            }
        }
        area += (depth % 2 ? -1 : 1) * KvelDB::patarea(p);
    }
    return area;
}

inline double RegionArea(const KvelDB::Object* object) {
    double area = 0;
    ForEachPath(object, [&](const KvelDB::Path* p) { area += KvelDB::patarea(p); });
    return area;
}

// The standard output of a Python script; empty when it fails.
inline std::string RunPython(const std::string& script) {
    ovtest::ScratchDir dir;
    const std::string file = dir.File("oracle.py");
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return "";
    std::fwrite(script.data(), 1, script.size(), out);
    std::fclose(out);
    std::string output;
    if (ovtest::RunToolCapture({"/usr/bin/python3", file}, output) != 0) return "";
    return output;
}

}  // namespace planartest
