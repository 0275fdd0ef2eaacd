#include "ObjectTypes.h"

#include <algorithm>

#include "ContentClasses.h"
#include "DocumentTexts.h"
#include "ObjectUpgrader.h"
#include "Segments.h"

namespace KvelDoc {

namespace {

constexpr uint32_t kObjectCommonTextCode = 0x436F6D6D;  // 'Comm'

std::vector<std::shared_ptr<ObjectType>>& ObjectTypeRegistry() {
    static std::vector<std::shared_ptr<ObjectType>> types;
    return types;
}

UnknownObjectType& DefaultObjectTypeInstance() {
    static UnknownObjectType type;
    return type;
}

// Parents walked up to the content's root.
bool ObjectIsInClippingPath(const ContentObject& object) {
    for (const ContentObject* at = &object; at != nullptr; at = at->GetParent())
        if ((at->flags & kClippingPath) != 0) return true;
    return false;
}

enum PathSurveyOrientation { kSurveyNotOriented = 0, kSurveyOriented = 1, kSurveyOrientationMixed = 2 };

// One path's outline survey.
struct PathSurvey {
    int32_t outlines = 0;
    int32_t points = 0;
    int32_t orientation = kSurveyNotOriented;
    bool allOpen = true;
    bool allClosed = true;
};

PathSurvey SurveyPath(Path& path) {
    PathSurvey survey;
    bool first = true;
    for (Path::OutlineIterator at = path.OutlinesBegin(), end = path.OutlinesEnd(); at != end; ++at) {
        const KvelObj::Outline* outline = *at;
        const bool open = (outline->flags & KvelDB::kOpen) != 0;
        ++survey.outlines;
        survey.points += KvelObj::SegmentCount(outline) + (open ? 1 : 0);
        const int32_t orientation = outline->GetOrientation() ? kSurveyOriented : kSurveyNotOriented;
        if (first)
            survey.orientation = orientation;
        else if (survey.orientation != orientation)
            survey.orientation = kSurveyOrientationMixed;
        first = false;
        if (open)
            survey.allClosed = false;
        else
            survey.allOpen = false;
    }
    return survey;
}

}  // namespace

CommonBase::~CommonBase() = default;
ObjectType::~ObjectType() = default;
ContentObject* ObjectType::NewObject(KvelObj::Compound*) const { return nullptr; }
ContentObject* ObjectType::Upgrade(ContentObject&) const { return nullptr; }

bool GroupType::IsOfType(const ContentObject& object) const { return dynamic_cast<const Group*>(&object) != nullptr; }
CommonBase* GroupType::NewCommon() const { return new GroupCommon; }

bool PathType::IsOfType(const ContentObject& object) const { return dynamic_cast<const Path*>(&object) != nullptr; }
ContentObject* PathType::NewObject(KvelObj::Compound* geometry) const { return new Path(geometry); }
CommonBase* PathType::NewCommon() const { return new PathCommon; }

CommonBase* UnknownObjectType::NewCommon() const { return new UnknownObjectCommon; }

void GroupCommon::GetName(KvelSys::Core::uni16string& out) const {
    LocalizeDoc(out, kGroupTypeCode, kObjectCommonTextCode, "GROUP");
}

void UnknownObjectCommon::GetName(KvelSys::Core::uni16string& out) const {
    LocalizeDoc(out, kUnknownTypeCode, kObjectCommonTextCode, "UNKNOWN OBJECT");
}

void PathCommon::GetName(KvelSys::Core::uni16string& out) const {
    LocalizeDoc(out, kPathTypeCode, kObjectCommonTextCode, "PATH");
}

void PathCommon::Accumulate(const ContentObject& object) {
    auto* path = dynamic_cast<Path*>(const_cast<ContentObject*>(&object));
    if (path == nullptr) return;
    const PathSurvey survey = SurveyPath(*path);
    const bool oneClosedness = survey.allOpen != survey.allClosed;
    if (fEmpty) {
        fEmpty = false;
        fOutlineCount = survey.outlines;
        fPointCount = survey.points;
        fFillRule = path->GetFillRule();
        fFillRuleCommon = true;
        fOrientationCommon = survey.orientation != kSurveyOrientationMixed;
        fOrientation = survey.orientation == kSurveyOriented;
        fClosednessCommon = oneClosedness;
        fAllOpen = survey.allOpen;
        return;
    }
    fOutlineCount += survey.outlines;
    fPointCount += survey.points;
    if (fFillRuleCommon && path->GetFillRule() != fFillRule) fFillRuleCommon = false;
    if (fOrientationCommon &&
        (survey.orientation == kSurveyOrientationMixed || (survey.orientation == kSurveyOriented) != fOrientation))
        fOrientationCommon = false;
    if (fClosednessCommon && (!oneClosedness || survey.allOpen != fAllOpen)) fClosednessCommon = false;
}

void RegisterObjectType(ObjectType* type) { RegisterObjectType(std::shared_ptr<ObjectType>(type)); }

void RegisterObjectType(const std::shared_ptr<ObjectType>& type) {
    if (!type) return;
    auto& types = ObjectTypeRegistry();
    const uint32_t code = type->GetTypeCode();
    types.erase(std::remove_if(types.begin(), types.end(),
                               [code](const std::shared_ptr<ObjectType>& held) { return held->GetTypeCode() == code; }),
                types.end());
    types.push_back(type);
}

void ClearObjectTypes() { ObjectTypeRegistry().clear(); }

ObjectType& GetDefaultObjectType() { return DefaultObjectTypeInstance(); }

ObjectType& FindObjectType(uint32_t code) {
    for (const auto& type : ObjectTypeRegistry())
        if (type->GetTypeCode() == code) return *type;
    return DefaultObjectTypeInstance();
}

ObjectType& FindObjectTypeFor(const ContentObject& object) {
    const auto& types = ObjectTypeRegistry();
    for (auto at = types.rbegin(); at != types.rend(); ++at)
        if ((*at)->IsOfType(object)) return **at;
    return DefaultObjectTypeInstance();
}

std::vector<std::shared_ptr<ObjectType>> ObjectTypesNewestFirst() {
    const auto& types = ObjectTypeRegistry();
    return std::vector<std::shared_ptr<ObjectType>>(types.rbegin(), types.rend());
}

CommonBase* NewCommonFor(const ContentObject& object) {
    std::unique_ptr<CommonBase> common(FindObjectTypeFor(object).NewCommon());
    if (common) common->Accumulate(object);
    return common.release();
}

ContentObject* NewObjectFromGeometry(KvelObj::Compound* geometry) {
    // A copy of the list: a type may register others while it builds.
    for (const auto& type : ObjectTypesNewestFirst()) {
        if (ContentObject* made = type->NewObject(geometry)) {
            MarkUpToDate(*made);
            return made;
        }
    }
    return nullptr;
}

bool ContentObjectNotGroupVisitor::VisitContentObject(ContentObject& object) {
    if (fPredicate(object)) fAction(object);
    return false;
}

ObjectCommon::~ObjectCommon() { delete fCommon; }

void ObjectCommon::Reset() {
    fTypeCode = kNoTypeCode;
    delete fCommon;
    fCommon = nullptr;
    fSameClipState = false;
    fInClip = false;
}

void ObjectCommon::Collect(Visitable& source) {
    Reset();
    ContentObjectNotGroupVisitor visitor([this](const ContentObject& object) { Add(object); },
                                         [](const ContentObject& object) {
                                             const auto* selectable = dynamic_cast<const Selectable*>(&object);
                                             return selectable != nullptr && selectable->IsSelected() &&
                                                    !selectable->IsHidden() && !selectable->IsLocked();
                                         });
    source.Accept(visitor);
}

void ObjectCommon::Add(const ContentObject& object) {
    const bool inClip = ObjectIsInClippingPath(object);
    if (fTypeCode == kNoTypeCode) {
        fSameClipState = true;
        fInClip = inClip;
    } else if (fInClip && !inClip) {
        // What clipping objects gave is dropped and the survey starts again
        // with this object; the clear flag tells of the mix.
        Reset();
    } else if (!fInClip && inClip) {
        fSameClipState = false;
        return;
    }
    if (fTypeCode == kNoTypeCode) {
        ObjectType& type = FindObjectTypeFor(object);
        fTypeCode = type.GetTypeCode();
        fCommon = type.NewCommon();
    } else {
        if (fCommon == nullptr) return;
        if (FindObjectTypeFor(object).GetTypeCode() != fTypeCode) {
            delete fCommon;
            fCommon = nullptr;
            return;
        }
    }
    if (fCommon != nullptr) fCommon->Accumulate(object);
}

}  // namespace KvelDoc
