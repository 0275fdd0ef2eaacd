#pragma once
// An optional-content membership dictionary (OCMD): visible as its
// visibility expression ("VE", or "OCGs" with the policy "P") says under a
// table of group states.
#include "GAutoPtr.h"
#include "GOOCGroupBase.h"

class GAArray;
class GAObject;
class GOOCExpressionNode;

class GOOCMemberDict : public GOOCGroupBase {
public:
    // Builds the expression at once.
    GOOCMemberDict(GOOCProperties* owner, const GADict& dict);
    ~GOOCMemberDict() override;

    bool IsMemberDict() const override { return true; }
    void GetDisplayName(GString& out) const override;
    // Visible without an expression (also for an invalid "VE").
    bool IsVisible(const GOOCStateTable& states) const override;
    bool Contains(const GOOCGroup* group) const override;
    void CollectGroups(GTable<GOOCGroup*>& groups) const override;

    // The groups the dictionary names, in the order met.
    const GTable<GOOCGroup*>& GetGroups() const { return fGroups; }
    GOOCExpressionNode* GetExpression() const { return fExpression; }

    static bool Evaluate(const GOOCExpressionNode* node, const GOOCStateTable& states);
    static void DescribeExpression(const GOOCExpressionNode* node, bool topLevel, GString& out);

    // Nesting of "VE" arrays beyond what any real expression needs.
    static constexpr int32_t kMaxExpressionDepth = 64;
    // Elements of "VE" arrays read: arrays shared at every level (no cycle)
    // would otherwise be read once per path, 2^depth times.
    static constexpr int32_t kMaxExpressionElements = 1 << 16;

private:
    void BuildExpression();
    // Null when the array is no valid expression (also when it nests too
    // deep or contains itself).
    GAutoPtr<GOOCExpressionNode> ParseVisibilityExpression(const GAArray& array, int32_t depth,
                                                           GTable<const void*>& path, int32_t& elements);
    // Appends a group reference to the group of `object` (null when it is no
    // group dictionary) and notes the group.
    void AppendGroupOfObject(GOOCExpressionNode* node, const GAObject& object);

    void AddGroup(GOOCGroup* group, bool once);

    GTable<GOOCGroup*> fGroups;
    // The groups of fGroups, for lookups in long lists.
    GDict<GOOCGroup*, bool> fGroupSet;
    GOOCExpressionNode* fExpression = nullptr;  // owned
};
