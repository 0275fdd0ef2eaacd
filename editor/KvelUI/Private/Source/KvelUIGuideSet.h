#pragma once
// Alignment guides: named vertical and horizontal lines of a window that
// pane edges are attached to. A guide follows the right (bottom) edges
// attached to it and moves the left (top) edges attached to it, so a column
// of labels pushes the fields beside it past the widest label.
#include <cstdint>
#include <vector>

namespace KvelUI {

class KvelUIGuideSet;
class KvelUIPane;
class KvelUIWindow;

// Edge kinds.
constexpr int32_t kGuideLeft = 0;
constexpr int32_t kGuideRightStretches = 1;
constexpr int32_t kGuideRightMoves = 2;
constexpr int32_t kGuideTop = 3;
constexpr int32_t kGuideBottomStretches = 4;

// The edges of the window's content: left, right, top, bottom.
constexpr int32_t kContentLeftGuide = 100000;
constexpr int32_t kContentRightGuide = 100001;
constexpr int32_t kContentTopGuide = 100002;
constexpr int32_t kContentBottomGuide = 100003;
// Guides at or past this position are not placed.
constexpr int32_t kUnplacedGuidePosition = 20000;

struct KvelUIGuideAttachment {
    uint8_t mark = 0;
    int32_t kind = 0;
    KvelUIPane* pane = nullptr;
    int32_t offset = 0;
    // What the guide moved or stretched the edge by since its last reset.
    int32_t shift = 0;
};

class KvelUIGuide {
public:
    KvelUIGuide(int32_t identifier, KvelUIGuideSet* set, int32_t position, bool vertical)
        : fIdentifier(identifier), fSet(set), fPosition(position), fVertical(vertical) {}

    void Attach(int32_t kind, KvelUIPane* pane, int32_t offset);
    void MoveGuideBy(int32_t delta);
    void ResetGuide();
    void ComputeGuide();
    void ApplyGuide();
    // A pane with its right (bottom) edge here has its left (top) edge on
    // the other guide.
    bool DependsOn(const KvelUIGuide* other) const;
    // False when the guide has no attachment left.
    bool RemovePaneAttachments(const KvelUIPane* pane);

    int32_t GetIdentifier() const { return fIdentifier; }
    int32_t GetPosition() const { return fPosition; }
    bool IsVertical() const { return fVertical; }
    const std::vector<KvelUIGuideAttachment>& GetAttachments() const { return fAttachments; }

private:
    friend class KvelUIGuideSet;

    int32_t fIdentifier;
    KvelUIGuideSet* fSet;
    KvelUIGuide* fNext = nullptr;
    int32_t fPosition;
    bool fVertical;
    uint8_t fMoved = 0;
    // The position the chains are ordered by: the one held before a full
    // update took the positions back.
    int32_t fOrderPosition = 0;
    std::vector<KvelUIGuideAttachment> fAttachments;
};

class KvelUIGuideSet {
public:
    KvelUIGuideSet() = default;
    ~KvelUIGuideSet();
    KvelUIGuideSet(const KvelUIGuideSet&) = delete;
    KvelUIGuideSet& operator=(const KvelUIGuideSet&) = delete;

    void Init(KvelUIWindow* window);
    KvelUIGuide* FindGuide(int32_t identifier) const;
    KvelUIGuide* GetOrCreateGuide(int32_t identifier, int32_t position, bool vertical);
    // (guide identifier, offset) of the pane's first edge of that kind.
    bool FindTopAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const;
    bool FindBottomAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const;
    bool FindLeftAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const;
    bool FindRightAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const;
    void RemovePane(const KvelUIPane* pane);
    void UpdateAll();
    void MoveGuide(KvelUIGuide* guide, int32_t delta);
    void ClearGuides();
    bool IsUpdating() const { return fUpdating; }
    int32_t GetGuideCount() const { return static_cast<int32_t>(fGuides.size()); }

private:
    void OrderGuides();
    KvelUIGuide* OrderChain(bool vertical);
    bool FindAttachment(const KvelUIPane* pane, bool vertical, int32_t kind, int32_t alsoKind, int32_t& guide,
                        int32_t& offset) const;

    KvelUIWindow* fWindow = nullptr;
    std::vector<KvelUIGuide*> fGuides;
    KvelUIGuide* fHorizontal = nullptr;
    KvelUIGuide* fVertical = nullptr;
    bool fUpdating = true;
};

// Whether the pane counts as shown for its guides: the content of every
// tab counts, whichever tab is selected.
bool IsShownInTree(KvelUIPane* pane);

}  // namespace KvelUI
