/*
 * Reports page content picked out by a GOVSelectCloseToPageEdge. The check keeps no distances of
 * its own: the selection holds them, and publishing, saving and loading all go through
 * EdgeSelection(). LogElement then counts a hit for each object it is given.
 */
#include "GOVCheckCloseToPageEdge.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckCloseToPageEdgeName = 494370;
constexpr int32_t kGOVCheckCloseToPageEdgeMessage = 4310965;
constexpr uint32_t kGOVCheckCloseToPageEdgeCategory = 16416;

}  // namespace

GOVCheckCloseToPageEdge::GOVCheckCloseToPageEdge() : GOVCheckCloseToPageEdge(GOVPageEdgeTuple()) {}

GOVCheckCloseToPageEdge::GOVCheckCloseToPageEdge(double closeLeft, double closeRight, double closeTop,
                                                 double closeBottom, bool closeMirror, int32_t extendChoice,
                                                 double extendLeft, double extendRight, double extendTop,
                                                 double extendBottom, bool extendMirror, bool dubiousCheck) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // The selection has to be in place before PublishParameters below, which reads the values to
    // show from it.
    SetSelection(new GOVSelectCloseToPageEdge(closeLeft, closeRight, closeTop, closeBottom, closeMirror,
                                              extendChoice, extendLeft, extendRight, extendTop, extendBottom,
                                              extendMirror, dubiousCheck));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckCloseToPageEdgeCategory);
    PublishParameters();
}

// Values are passed by position: the tuple's bleed members fill the extend parameters and subPaths
// fills dubiousCheck. Numbers and bools convert silently, so the compiler would not notice two
// swapped arguments.
GOVCheckCloseToPageEdge::GOVCheckCloseToPageEdge(const GOVPageEdgeTuple& t)
    : GOVCheckCloseToPageEdge(t.closeLeft, t.closeRight, t.closeTop, t.closeBottom, t.closeMirror, t.bleedBox,
                              t.bleedLeft, t.bleedRight, t.bleedTop, t.bleedBottom, t.bleedMirror, t.subPaths) {}

GOVCheckCloseToPageEdge::GOVCheckCloseToPageEdge(const GOVCheckCloseToPageEdge& other) : GOVDefaultCheck(other) {
    PublishParameters();
}

void GOVCheckCloseToPageEdge::Register() { GOVRegistry::RegisterPrototype(new GOVCheckCloseToPageEdge()); }

void GOVCheckCloseToPageEdge::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckCloseToPageEdgeName, out);
}

void GOVCheckCloseToPageEdge::PublishParameters() {
    GOVSelectCloseToPageEdge::ShowValues(EdgeSelection(), *this, false);
}

// The last argument is true for refreshing parameters already shown, and false in
// PublishParameters, which shows them first.
void GOVCheckCloseToPageEdge::UpdateParameters() { GOVSelectCloseToPageEdge::ShowValues(EdgeSelection(), *this, true); }

void GOVCheckCloseToPageEdge::ApplyParameters() {
    // The new selection is built before it replaces the old one, so GetTuple still supplies the
    // current values to ReadValues.
    SetSelection(new GOVSelectCloseToPageEdge(GOVSelectCloseToPageEdge::ReadValues(*this, GetTuple())));
    UpdateParameters();
}

void GOVCheckCloseToPageEdge::SaveParameters(GOValueDict& stored) { EdgeSelection().SaveParameters(stored); }

void GOVCheckCloseToPageEdge::LoadParameters(const GOValueDict& stored) {
    EdgeSelection().LoadParameters(stored);
    UpdateParameters();
}

void GOVCheckCloseToPageEdge::SetUpMessages() { SetMessage(kGOVCheckCloseToPageEdgeMessage); }

// No distance is tested here; a null object is not counted.
void GOVCheckCloseToPageEdge::LogElement(GOElement* object) {
    if (object) LogHit();
}
