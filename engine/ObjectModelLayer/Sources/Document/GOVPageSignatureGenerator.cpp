/*
 * Turns a walk over a page into a flat list of signature entries, each made of a code, a value and
 * an object. Visits of elements that can carry a clip go through EmitClip first, which compares
 * the clip with fCurrentClip and writes nothing, a no-clip entry, a reference or the clip itself.
 * Writing a clip re-enters this visitor through Accept and ends in EmitClipObject, where fWritten
 * maps each clipping object to the index of its first entry. The result depends on visit order,
 * and this state lasts as long as the generator.
 */
#include "GOVPageSignatureGenerator.h"

#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOEndCompatibility.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPageSignature.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOUnknownObject.h"

namespace {

typedef GOPageSignature GOVPSGCode;

// Page and form contents, sub-paths, marked-container contents and colour
// retouch layers: what the walk must enter beyond the default.
const GOTypeSet& GOVPSGKinds() {
    static const GOTypeSet kinds = [] {
        GOTypeSet set;
        for (int32_t kind : {6, 7, 17, 55, 56}) set |= GOTypeSet(kind);
        return set;
    }();
    return kinds;
}

}  // namespace

GOVPageSignatureGenerator::GOVPageSignatureGenerator(GOPageSignature& signature) : fSignature(signature) {
    // The indexes kept in fWritten are positions in the signature, so it has to start empty
    // together with the map.
    fSignature.Clear();
    fWritten.reserve(7);
    // The added kinds matter to the result: VisitSubPath, for example, relies on the walk entering
    // kind 17, the sub-paths.
    fStrategy.AddTypes(GOVPSGKinds());
}

GOVPageSignatureGenerator::~GOVPageSignatureGenerator() = default;

void GOVPageSignatureGenerator::Add(int32_t code, int32_t value, GOObject* object) {
    fSignature.AddEntry(code, value, object);
}

void GOVPageSignatureGenerator::EmitClip(GOElement* element) {
    GOClippingObject* clip = element ? element->GetClip() : nullptr;
    // The comparison is by pointer, so two equal but distinct clips count as a change.
    // fCurrentClip starts as null, so unclipped elements at the start write no entry.
    if (clip == fCurrentClip) return;
    if (!clip) {
        Add(GOVPSGCode::kNoClip, -1, nullptr);
    } else {
        auto written = fWritten.find(clip);
        if (written != fWritten.end())
            Add(GOVPSGCode::kClipReference, written->second, nullptr);
        else
            clip->Accept(*this);
    }
    // Set whichever way the clip was written, so following elements under the same clip add no
    // clip entry. It is not reset at the end of a form: the next element is compared with the last
    // clip met inside.
    fCurrentClip = clip;
}

bool GOVPageSignatureGenerator::EmitClipObject(int32_t code, int32_t value, GOObject* object) {
    auto written = fWritten.find(object);
    if (written != fWritten.end()) {
        Add(GOVPSGCode::kClipReference, written->second, nullptr);
        return false;
    }
    // The index is taken before Add, so it is the position the new entry will get. For a clip path
    // with 3 sub-paths at entries 10 to 12, the count is 13 and the stored index is 13 - 3 = 10.
    int32_t index = fSignature.GetCount();
    // A clip path is found again at its first sub-path entry, written just before it.
    if (code == GOVPSGCode::kClipPath && value > 0) index -= value;
    fWritten.emplace(object, index);
    Add(code, value, object);
    return true;
}

void GOVPageSignatureGenerator::EmitGroupBegin(int32_t code, int32_t value, GOObject* object) {
    // Only a group whose own begin entry was written is pushed. EmitGroupEnd checks the top of
    // this stack to decide whether an end entry is due, which keeps begins and ends paired when
    // groups nest.
    if (EmitClipObject(code, value, object)) fOpenGroups.push_back(object);
}

void GOVPageSignatureGenerator::EmitGroupEnd(int32_t code, GOObject* object) {
    // The end of a group written as a reference writes nothing.
    if (fOpenGroups.empty() || fOpenGroups.back() != object) return;
    fOpenGroups.pop_back();
    Add(code, -1, nullptr);
}

void GOVPageSignatureGenerator::BeginClippingGroup(GOClippingGroup* object) {
    EmitGroupBegin(GOVPSGCode::kBeginClippingGroup, object->GetCount(), object);
}

void GOVPageSignatureGenerator::EndClippingGroup(GOClippingGroup* object) {
    EmitGroupEnd(GOVPSGCode::kEndClippingGroup, object);
}

void GOVPageSignatureGenerator::BeginTextClippingGroup(GOTextClippingGroup* object) {
    EmitGroupBegin(GOVPSGCode::kBeginTextClippingGroup, object->GetCount(), object);
}

void GOVPageSignatureGenerator::EndTextClippingGroup(GOTextClippingGroup* object) {
    EmitGroupEnd(GOVPSGCode::kEndTextClippingGroup, object);
}

void GOVPageSignatureGenerator::BeginMarkedClipSequence(GOMarkedClipSequence* object) {
    EmitGroupBegin(GOVPSGCode::kBeginMarkedClipSequence, object->GetCount(), object);
}

void GOVPageSignatureGenerator::EndMarkedClipSequence(GOMarkedClipSequence* object) {
    EmitGroupEnd(GOVPSGCode::kEndMarkedClipSequence, object);
}

void GOVPageSignatureGenerator::VisitClipPath(GOClipPath* object) {
    EmitClipObject(GOVPSGCode::kClipPath, object->GetSubPathCount(), object);
}

void GOVPageSignatureGenerator::VisitClipText(GOClipText* object) {
    EmitClipObject(GOVPSGCode::kClipText, object->GetGlyphCount(), object);
}

void GOVPageSignatureGenerator::VisitXObject(GOXObject* object) {
    EmitClip(object);
    Add(GOVPSGCode::kXObject, -1, object);
}

void GOVPageSignatureGenerator::BeginForm(GOForm* object) {
    // The clip comes before the begin entry, so it stands outside the form's bracket. The same
    // order holds for the other clipped elements.
    EmitClip(object);
    Add(GOVPSGCode::kBeginForm, -1, object);
}

void GOVPageSignatureGenerator::EndForm(GOForm*) { Add(GOVPSGCode::kEndForm, -1, nullptr); }

void GOVPageSignatureGenerator::BeginFormContent(GOFormContent* object) {
    Add(GOVPSGCode::kBeginFormContent, -1, object);
}

void GOVPageSignatureGenerator::EndFormContent(GOFormContent*) { Add(GOVPSGCode::kEndFormContent, -1, nullptr); }

// The page index is the entry's value, so the same content on another page gives a different
// entry.
void GOVPageSignatureGenerator::BeginPage(GOPage* object) { Add(GOVPSGCode::kBeginPage, object->GetIndex(), object); }

void GOVPageSignatureGenerator::EndPage(GOPage*) { Add(GOVPSGCode::kEndPage, -1, nullptr); }

void GOVPageSignatureGenerator::BeginPageContent(GOPageContent* object) {
    Add(GOVPSGCode::kBeginPageContent, -1, object);
}

void GOVPageSignatureGenerator::EndPageContent(GOPageContent*) { Add(GOVPSGCode::kEndPageContent, -1, nullptr); }

void GOVPageSignatureGenerator::VisitPath(GOPath* object) {
    // The sub-paths of a painted path are visited before the path, and the first of them has
    // already written the clip. A path none of whose sub-paths was visited still gets its clip
    // here.
    if (fClipWrittenFor != object) EmitClip(object);
    // Cleared so that a later visit of the same path checks its clip again.
    fClipWrittenFor = nullptr;
    Add(GOVPSGCode::kPath, object->GetSubPathCount(), object);
}

void GOVPageSignatureGenerator::VisitPSXObject(GOPSXObject* object) {
    EmitClip(object);
    Add(GOVPSGCode::kPSXObject, -1, object);
}

// Sub-paths serve both clips and painted paths, and the owner decides. One without a painted or
// clip path as owner gets a plain sub-path entry and no clip.
void GOVPageSignatureGenerator::VisitSubPath(GOSubPath* object) {
    GOPathBase* owner = object->GetOwner();
    if (owner && owner->GetTypeSet().Intersects(GOTypeSet(GOClipPath::kKind))) {
        // The sub-paths of a clip path met again are covered by its reference.
        const GOClipPath* clip = dynamic_cast<const GOClipPath*>(owner);
        // A clip path enters fWritten after its sub-paths, in VisitClipPath. On the first meeting
        // the lookup therefore fails for each sub-path and all are written; on a later one it
        // succeeds and they are skipped.
        if (fWritten.find(clip) == fWritten.end()) Add(GOVPSGCode::kClipSubPath, -1, object);
        return;
    }
    GOPath* path = dynamic_cast<GOPath*>(owner);
    if (path && fClipWrittenFor != path) {
        fClipWrittenFor = path;
        // The clip must precede the first sub-path entry, because waiting for VisitPath would
        // place it between the sub-paths and their path.
        EmitClip(path);
    }
    Add(GOVPSGCode::kSubPath, -1, object);
}

void GOVPageSignatureGenerator::VisitText(GOText* object) {
    EmitClip(object);
    Add(GOVPSGCode::kText, object->GetGlyphCount(), object);
}

void GOVPageSignatureGenerator::VisitImage(GOImage* object) {
    EmitClip(object);
    Add(GOVPSGCode::kImage, -1, static_cast<GOXObject*>(object));
}

void GOVPageSignatureGenerator::VisitInlineImage(GOInlineImage* object) {
    EmitClip(object);
    Add(GOVPSGCode::kInlineImage, -1, object);
}

void GOVPageSignatureGenerator::VisitMark(GOMark* object) { Add(GOVPSGCode::kMark, -1, object); }

void GOVPageSignatureGenerator::BeginMarkedContainer(GOMarkedContainer* object) {
    Add(GOVPSGCode::kBeginMarkedContainer, -1, static_cast<GOMark*>(object));
}

void GOVPageSignatureGenerator::EndMarkedContainer(GOMarkedContainer*) {
    Add(GOVPSGCode::kEndMarkedContainer, -1, nullptr);
}

void GOVPageSignatureGenerator::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    Add(GOVPSGCode::kBeginMarkedContainerContent, -1, object);
}

void GOVPageSignatureGenerator::EndMarkedContainerContent(GOMarkedContainerContent*) {
    Add(GOVPSGCode::kEndMarkedContainerContent, -1, nullptr);
}

void GOVPageSignatureGenerator::VisitBeginCompatibility(GOBeginCompatibility* object) {
    Add(GOVPSGCode::kBeginCompatibility, -1, object);
}

void GOVPageSignatureGenerator::VisitEndCompatibility(GOEndCompatibility* object) {
    Add(GOVPSGCode::kEndCompatibility, -1, object);
}

void GOVPageSignatureGenerator::VisitShading(GOShading* object) {
    EmitClip(object);
    Add(GOVPSGCode::kShading, -1, object);
}

void GOVPageSignatureGenerator::VisitUnknownObject(GOUnknownObject* object) {
    Add(GOVPSGCode::kUnknownObject, -1, object);
}

void GOVPageSignatureGenerator::VisitInlinePS(GOInlinePS* object) { Add(GOVPSGCode::kInlinePS, -1, object); }
