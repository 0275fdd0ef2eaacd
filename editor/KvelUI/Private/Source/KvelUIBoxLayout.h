#pragma once
// A row (orientation 0) or a column (1) of child layouts, each with a
// stretch weight: weight-0 children keep their minimum in the box's
// direction, weighted ones share what is left in proportion.
#include <memory>
#include <vector>

#include "KvelUILayout.h"

namespace KvelUI {

class KvelUIPane;

class KvelUIBoxLayout : public KvelUIContainingLayout {
public:
    KvelUIBoxLayout(int32_t orientation, int32_t margin, int32_t spacing);
    ~KvelUIBoxLayout() override;

    // Owned; null is ignored; a weight below 0 counts as 0.
    void AddLayout(KvelUILayout* layout, int32_t weight);
    // The pane in a new pane leaf of those policies.
    void AddPane(KvelUIPane* pane, int32_t weight, int32_t horizontalPolicy, int32_t verticalPolicy);

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    int32_t GetOrientation() const { return fOrientation; }
    size_t GetCount() const { return fChildren.size(); }
    KvelUILayout* GetChild(size_t index) const { return fChildren.at(index).get(); }
    int32_t GetTotalWeight() const { return fTotalWeight; }

private:
    bool IsRow() const { return fOrientation == 0; }
    void ReadMinimums(std::vector<int32_t>& mw, std::vector<int32_t>& mh);
    // The box's extent in its direction for the children's primary sizes.
    int32_t PrimaryExtent(const std::vector<int32_t>& primary);
    // The room that weight-0 children, gaps and margins take.
    int32_t FixedExtent(const std::vector<int32_t>& mw, const std::vector<int32_t>& mh);

    int32_t fOrientation;
    std::vector<std::unique_ptr<KvelUILayout>> fChildren;
    std::vector<int32_t> fWeights;
    int32_t fTotalWeight = 0;
};

}  // namespace KvelUI
