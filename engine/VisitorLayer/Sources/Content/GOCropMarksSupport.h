#pragma once
// Recognition of printers' crop marks: the short horizontal and vertical
// hairlines drawn in a page's margin at the four corners of the trim (or
// bleed) rectangle. From the paths of a page it keeps those painted in a
// mark colour, finds straight bars of mark length, groups them by length
// and pairs them into corners and sets of four corners; the largest set and
// a set nested inside it give the bleed and the trim rectangle.
#include <cstdint>
#include <map>
#include <vector>

#include "GOColorSpec.h"
#include "GOMarkColors.h"
#include "GORegistrationMarksSupport.h"
#include "GOVCollectVisitors.h"
#include "GRectBase.h"

class GOPath;

class GOCropMarksSupport : public GOMarkColors {
public:
    typedef GRectBase<double> Rect;

    // The bar record of the registration-mark recognition; the segment is
    // the number of the bar inside its sub-path.
    typedef GORegistrationMarksSupport::Bar Bar;

    // Four corners, each a horizontal and a vertical bar, in the order
    // bottom left, bottom right, top left, top right.
    struct Candidate {
        bool crossing = false;
        Bar bars[8];

        bool SameAs(const Candidate& other) const;
    };

    // No page has more bars than this looked at, and the corner search
    // stops after this many corner tests, so hostile pages end quickly.
    static constexpr int32_t kMaxBars = 20000;
    static constexpr int64_t kMaxCornerTests = 20000000;
    static constexpr size_t kMaxCandidates = 1000;
    // Every bar is tested against the circles: a page keeps this many.
    static constexpr size_t kMaxCircles = 1000;

    GOCropMarksSupport();
    // Copies the settings; the page's tables start empty.
    GOCropMarksSupport(const GOCropMarksSupport& other);
    GOCropMarksSupport& operator=(const GOCropMarksSupport& other);
    virtual ~GOCropMarksSupport();

    // The tolerance t, the bucket width t + 0.002 and the largest corner
    // offset 10 t + 25.
    void SetTolerance(double tolerance);
    double GetTolerance() const { return fTolerance; }
    double GetBucketWidth() const { return fBucketWidth; }
    double GetMaxOffset() const { return fMaxOffset; }

    // Sets the flag and, when it is on, copies the colour.
    void SetCustomColor(bool enabled, const GOColorSpec& color);

    // Bars must have an end in it (callers pass the media box).
    void SetSearchRect(const Rect& rect) { fSearchRect = rect; }
    // Forgets the previous page.
    void Reset();
    void CollectMarks(const GTable<GOVPathRecord>& paths);
    void FindCandidates();
    // 0: no usable set; 1: one set, in `inner`; 2: a nested set in `inner`
    // inside the largest set in `outer`.
    int32_t SelectResult(Candidate& inner, Candidate& outer) const;
    static Rect GetCandidateBox(const Candidate& candidate);

    bool IsCropColor(const GOColorSpec& color) const;
    const std::vector<Candidate>& GetCandidates() const { return fCandidates; }
    const std::vector<Rect>& GetCircles() const { return fCircles; }

private:
    // Circles of registration targets among the closed sub-paths.
    void CollectCircles(const GOVPathRecord& entry);
    void CollectBars(const GOVPathRecord& entry, bool stroked);
    // The two long sides of a filled L-shaped outline of six sides.
    void CollectOutlineCorner(const GOVPathRecord& entry, int32_t index,
                              std::vector<GORegistrationMarksSupport::Segment> sides);
    void FileBar(const Bar& bar);
    void SearchBucket(const std::vector<Bar>& bucket);

    double fTolerance = 0;
    double fBucketWidth = 0.002;
    double fMaxOffset = 25;
    bool fAllowCrossing = true;
    std::map<int64_t, std::vector<Bar>> fBuckets;
    std::vector<Rect> fCircles;
    std::vector<Candidate> fCandidates;
    Rect fSearchRect;
    int32_t fBarCount = 0;
    int64_t fCornerTests = 0;
};
