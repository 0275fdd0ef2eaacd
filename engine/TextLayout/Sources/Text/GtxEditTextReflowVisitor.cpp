/*
 * Replays recorded glyph moves on page objects while a walk runs over the content. For each text
 * part it meets, the visitor goes to the owner object, looks up the glyph that the editable text
 * ties to that part, and uses the glyph's address as the key into the shared command map. Each
 * translation found there is run on the object as a matrix change. The map must therefore still
 * hold the glyphs' addresses when the walk starts.
 */
#include "GtxEditTextReflowVisitor.h"

#include "GMatrixBase.h"
#include "GOObject.h"
#include "GOPage.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVChangeMatrix.h"
#include "GString.h"
#include "GStringTable.h"
#include "GtxEditText.h"
#include "GtxEditTextGlyph.h"

namespace {

constexpr int32_t kGtxReflowName = 410150;
constexpr uint32_t kGtxReflowCertifyFlags = 0x4000;
// Content containers and clipping objects.
constexpr int32_t kGtxReflowContentContainers = 7;
constexpr int32_t kGtxReflowClippingObjects = 47;

}  // namespace

GtxEditTextReflowVisitor::GtxEditTextReflowVisitor(GtxEditText& text, const GtxReflowCommandMapHolder& commands)
    : fText(text), fCommands(commands) {
    GetStrategy().AddTypes(GOTypeSet(kGtxReflowContentContainers));
    GetStrategy().AddTypes(GOTypeSet(kGtxReflowClippingObjects));
    SetCertifyCategory(kGtxReflowCertifyFlags);
}

// The copy holds the same command map, so commands consumed through one of the two are gone for
// the other.
GtxEditTextReflowVisitor::GtxEditTextReflowVisitor(const GtxEditTextReflowVisitor& other)
    : GOVDefaultChange(other), fText(other.fText), fCommands(other.fCommands) {}

GtxEditTextReflowVisitor::~GtxEditTextReflowVisitor() = default;

void GtxEditTextReflowVisitor::GetName(GString& out) const { GStringTable::GetString(kGtxReflowName, out); }

int32_t GtxEditTextReflowVisitor::ChangeTextBase(GOTextBase* part) {
    return part ? ApplyCommands(part->GetOwnerObject()) : 0;
}

int32_t GtxEditTextReflowVisitor::ApplyCommands(GOObject* object) {
    GOTextBase* part = dynamic_cast<GOTextBase*>(object);
    const GtxEditTextGlyphBase* glyph = part ? fText.GlyphOfTextPart(part) : nullptr;
    if (!glyph || !fCommands) return 0;
    const GtxReflowCommandList* list = fCommands->Find(glyph);
    if (!list) return 0;
    int32_t answer = 0;
    for (const auto& command : *list) {
        // Other command types are passed over here, yet they are dropped with the rest of the
        // glyph's list below.
        if (!command || command->Type() != GtxTranslateCommand::kType) continue;
        const auto& move = static_cast<const GtxTranslateCommand&>(*command);
        // A pure translation, so successive commands add up: moves of (5, 0) and (0, -12) leave
        // the object shifted by (5, -12).
        GOVChangeMatrix change(GOVChangeMatrix::Matrix(1, 0, 0, 1, move.dx, move.dy), false, GOPage::kCropBox,
                               GOVChangeMatrix::kIdentity);
        change.SetLogElementBoxes(GetLogElementBoxes());
        object->Accept(change);
        answer = 3;
    }
    // Must come after the loop, because erasing the entry destroys the list being iterated.
    fCommands->Remove(glyph);
    return answer;
}
