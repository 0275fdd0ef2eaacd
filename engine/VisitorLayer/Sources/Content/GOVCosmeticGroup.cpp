/*
 * Holds the heading, comment and editor state of a group entry in an action list. The state
 * travels two ways: SaveParameters and LoadParameters move all five values through a stored
 * dictionary, while the published parameters carry only name and comment. Names that are loaded or
 * applied pass through SetGroupName, which replaces an empty one by the default. The setters don't
 * touch the published parameters, so UpdateParameters has to follow them where both should agree.
 */
#include "GOVCosmeticGroup.h"

#include "GBuffer.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCosmeticGroupName = 473500;
constexpr int32_t kGOVCosmeticGroupDescription = 473501;
// These numbers are the keys in stored dictionaries: renumbering them would make saved groups load
// wrongly.
constexpr int32_t kGOVCosmeticGroupKeyCount = 0;
constexpr int32_t kGOVCosmeticGroupKeyName = 1;
constexpr int32_t kGOVCosmeticGroupKeyComment = 2;
constexpr int32_t kGOVCosmeticGroupKeyPosition = 3;
constexpr int32_t kGOVCosmeticGroupKeyExpanded = 4;
}  // namespace

GOVCosmeticGroup::GOVCosmeticGroup() : fHandler(this) {
    GStringTable::GetString(kGOVCosmeticGroupName, fName);
    SetIdentityNumber(kIdentity);
    // Has to come after fName is filled, since the current value is what gets published.
    PublishParameters();
}

// The handler is bound to the new object rather than copied, as a copied one would still refer to
// `other`.
GOVCosmeticGroup::GOVCosmeticGroup(const GOVCosmeticGroup& other)
    : GOVisitorBase(other),
      fStrategy(other.fStrategy),
      fHandler(this),
      fMemberCount(other.fMemberCount),
      fName(other.fName),
      fComment(other.fComment),
      fPosition(other.fPosition),
      fExpanded(other.fExpanded) {}

GOVCosmeticGroup::~GOVCosmeticGroup() = default;

void GOVCosmeticGroup::Register() { GOVRegistry::RegisterPrototype(new GOVCosmeticGroup()); }

void GOVCosmeticGroup::GetName(GString& out) const { GStringTable::GetString(kGOVCosmeticGroupName, out); }

void GOVCosmeticGroup::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVCosmeticGroupDescription, out);
    // The table text is a pattern that receives the group's own name, whereas GetName gives the
    // same name for all groups.
    out.Substitute(fName);
}

void GOVCosmeticGroup::SetGroupName(const GString& name) {
    if (name.IsEmpty())
        GStringTable::GetString(kGOVCosmeticGroupName, fName);
    else
        fName = name;
}

void GOVCosmeticGroup::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVCosmeticGroupKeyCount, fMemberCount);
    stored.PutString(kGOVCosmeticGroupKeyName, fName);
    stored.PutString(kGOVCosmeticGroupKeyComment, fComment);
    stored.PutLong(kGOVCosmeticGroupKeyPosition, fPosition);
    stored.PutBool(kGOVCosmeticGroupKeyExpanded, fExpanded);
}

void GOVCosmeticGroup::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, kGOVCosmeticGroupKeyCount, fMemberCount);
    GString name = fName;
    GOVDocumentSupport::TakeString(stored, kGOVCosmeticGroupKeyName, name);
    // The name goes through a local and the setter, so an empty stored name ends as the default
    // instead of a blank heading.
    SetGroupName(name);
    GOVDocumentSupport::TakeString(stored, kGOVCosmeticGroupKeyComment, fComment);
    GOVDocumentSupport::TakeLong(stored, kGOVCosmeticGroupKeyPosition, fPosition);
    GOVDocumentSupport::TakeBool(stored, kGOVCosmeticGroupKeyExpanded, fExpanded);
    // Comes last, so that the published name and comment match what was just loaded.
    UpdateParameters();
}

void GOVCosmeticGroup::PublishParameters() {
    SetParameter(GBuffer("Name"), GValue(fName));
    SetParameter(GBuffer("Comment"), GValue(fComment));
}

void GOVCosmeticGroup::UpdateParameters() {
    ReplaceParameter(GBuffer("Name"), GValue(fName));
    ReplaceParameter(GBuffer("Comment"), GValue(fComment));
}

// The reverse of UpdateParameters: edited parameter values are taken back into the fields.
void GOVCosmeticGroup::ApplyParameters() {
    GString name = fName;
    GOVDocumentSupport::ReadParameter(*this, "Name", name);
    SetGroupName(name);
    GOVDocumentSupport::ReadParameter(*this, "Comment", fComment);
}
