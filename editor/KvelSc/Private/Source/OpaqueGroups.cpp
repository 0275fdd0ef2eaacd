#include "OpaqueGroups.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "ObjectInfos.h"
#include "Paint.h"
#include "PaintGetter.h"
#include "ScanConverterImpl.h"
#include "Transparency.h"

namespace KvelSc {

namespace {

// Deeper chains are rare and not worth the walk: such members keep their group.
constexpr int32_t kClipLevelsSearched = 32;

// Whether the member's clip lies within the group's: the group's clip or
// one of its descendants, so that cutting the member by both changes nothing.
bool ClipWithinGroupClip(const std::shared_ptr<Clip>& member, const std::shared_ptr<Clip>& group) {
    if (!HasClipping(group)) return true;
    const Clip* c = member.get();
    for (int32_t level = 0; c != nullptr && level < kClipLevelsSearched; ++level, c = c->Parent().get())
        if (c == group.get()) return true;
    return false;
}

// The group composites as its own colour: Normal, fully opaque, no mask and
// no shape other than its box.
bool IsOpaqueNormalGroup(const GroupObjectInfo& group) {
    if (group.maskContent || group.coverageOutlines != nullptr || !group.children || group.children->children.empty())
        return false;
    const KvelBlend::Transparency* t = group.transparency.get();
    if (t == nullptr) return true;
    const float opacity = group.UsesSecondOpacity ? t->GetStrokeOpacity() : t->GetFillOpacity();
    return t->GetKind() == KvelBlend::Transparency::Plain && t->GetBlendMode() == KvelBlend::Normal && opacity == 1.0f;
}

// Both sides of a member's extent lie within the group's, or the
// converter's edge cuts the two alike.
bool WithinGroup(const ObjectInfo::Box& m, const ObjectInfo::Box& g, const DeviceRectangle& r,
                 const ConverterSettings& s) {
    // Lines are sampled where both the box and the rectangle hold them.
    const double top = std::max(g.y0, static_cast<double>(r.y0)), bottom = std::min(g.y1, static_cast<double>(r.y1));
    return (m.x0 >= r.x0 || r.x0 <= s.left) && (m.x1 <= r.x1 || r.x1 >= s.right) && (m.y0 >= top || top <= s.top) &&
           (m.y1 <= bottom || bottom >= s.bottom);
}

// A member that paints every colourant it covers with one opaque flat
// colour in Normal mode, and nothing a highlight or a trap would single out.
bool IsOpaqueFlatMember(const ObjectInfo& info, const GroupObjectInfo& group, const DeviceRectangle& rectangle,
                        const ConverterSettings& settings, std::vector<int32_t>& mask) {
    const auto* fill = dynamic_cast<const FillableObjectInfo*>(&info);
    if (fill == nullptr || fill->maskContent || fill->IsTrap) return false;
    if (OpaqueState(fill->transparency.get(), fill->UsesSecondOpacity != 0) != 0) return false;
    if (KvelPaint::GetType(fill->paint) != KvelPaint::Paint::Flat) return false;
    const auto* flat = dynamic_cast<const KvelPaint::FlatPaint*>(fill->paint.get());
    if (flat == nullptr) return false;
    if (BuildSeparationMask(mask, settings.colourants, flat->GetColor(), settings.options.rgbMode)) return false;
    return ClipWithinGroupClip(fill->clip, group.clip) &&
           WithinGroup(fill->boundingBox, group.boundingBox, rectangle, settings);
}

bool PaintsAsItsMembers(const GroupObjectInfo& group, const ConverterSettings& settings, std::vector<int32_t>& mask) {
    if (!IsOpaqueNormalGroup(group)) return false;
    const DeviceRectangle rectangle = GroupRectangleOf(group.boundingBox, settings);
    if (rectangle.x0 >= rectangle.x1 || rectangle.y0 >= rectangle.y1) return false;
    for (const auto& member : group.children->children)
        if (!member || !IsOpaqueFlatMember(*member, group, rectangle, settings, mask)) return false;
    return true;
}

}  // namespace

void PaintOpaqueGroupsInOrder(ObjectInfoContainer& container, const ConverterSettings& settings) {
    if (container.knockout || settings.options.zeroPaint) return;
    std::vector<int32_t> mask;
    std::vector<std::shared_ptr<ObjectInfo>>& children = container.children;
    size_t i = 0;
    for (; i < children.size(); ++i) {
        const auto* group = dynamic_cast<const GroupObjectInfo*>(children[i].get());
        if (group != nullptr && PaintsAsItsMembers(*group, settings, mask)) break;
    }
    if (i == children.size()) return;
    std::vector<std::shared_ptr<ObjectInfo>> painted(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(i));
    painted.reserve(children.size() + 8);
    for (; i < children.size(); ++i) {
        auto* group = dynamic_cast<GroupObjectInfo*>(children[i].get());
        if (group != nullptr && PaintsAsItsMembers(*group, settings, mask)) {
            // Taken, as a nested converter would consume them.
            auto& members = group->children->children;
            painted.insert(painted.end(), std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
            members.clear();
        } else {
            painted.push_back(std::move(children[i]));
        }
    }
    children.swap(painted);
}

}  // namespace KvelSc
