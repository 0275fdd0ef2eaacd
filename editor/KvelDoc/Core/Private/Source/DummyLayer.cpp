/*
 * Marks a layer as the holder of unlayered objects by the mere presence of one property, so
 * renaming or translating the layer does not affect recognition.
 */
#include "DummyLayer.h"

#include <memory>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "DocumentTexts.h"

namespace KvelDoc {

namespace {
constexpr uint32_t kUnlayeredKind = 0x496E7075;      // 'Inpu'
constexpr uint32_t kUnlayeredCategory = 0x44754C61;  // 'DuLa'
}  // namespace

bool IsCurrentDocument(const Document* document) {
    return ChangesNotifier::Instance().GetCurrentDocument() == document;
}

const KvelSys::Core::uni16string& GetDummyLayerPropertyName() {
    static const KvelSys::Core::uni16string name = u"DummyLayer";
    return name;
}

bool IsDummyLayer(const Group& group) { return group.Has(GetDummyLayerPropertyName()); }

Layer* CreateDummyLayer() {
    // Held by the smart pointer until the end, so the layer is not leaked if the lookup or a
    // setter throws.
    std::unique_ptr<Layer> layer(new Layer);
    KvelSys::Core::uni16string name;
    LocalizeDoc(name, kUnlayeredKind, kUnlayeredCategory, "UNLAYERED ART");
    layer->SetName(name);
    layer->SetBool(GetDummyLayerPropertyName(), true);
    return layer.release();
}

}  // namespace KvelDoc
