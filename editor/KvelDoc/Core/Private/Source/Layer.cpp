/*
 * Implements the layer object, the name shown for several layers at once, the reader that makes
 * layers from marked content, and flag changes over a subtree. LayerReader turns a sequence with a
 * title into a layer and otherwise falls back to a marked group; LayerCommon is fed objects one by
 * one and asked for the name afterwards. SetHiddenTree and SetLockedTree share one routine and
 * differ only in the accessors they hand it.
 */
#include "Layer.h"

#include "ChangeReports.h"
#include "CopyContext.h"
#include "DocumentTexts.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

Layer::Layer(const KvelSys::Core::uni16string& name) : Group(false) { SetName(name); }

Layer::Layer(const Layer& source, CopyContext& context) : Group(source, context), fPrinted(source.fPrinted) {
    SetName(source.GetName());
}

void Layer::SetPrinted(bool value) {
    // Setting the value it already has reports nothing.
    if (value == fPrinted) return;
    fPrinted = value;
    ReportLayerChanged(this);
}

bool LayerType::IsOfType(const ContentObject& object) const { return dynamic_cast<const Layer*>(&object) != nullptr; }

CommonBase* LayerType::NewCommon() const { return new LayerCommon; }

void LayerCommon::Accumulate(const ContentObject& object) {
    const auto* layer = dynamic_cast<const Layer*>(&object);
    if (layer == nullptr) return;
    if (fFirst) {
        fName = layer->GetName();
        fFirst = false;
        fSameName = true;
    } else if (layer->GetName() != fName) {
        // Nothing sets this back, so the names A, B, A end with the localised text although the
        // last equals the first. With no layer accumulated the flag is still false, with the same
        // result.
        fSameName = false;
    }
}

void LayerCommon::GetName(KvelSys::Core::uni16string& out) const {
    if (fSameName)
        out = fName;
    else
        LocalizeDoc(out, LayerType::kTypeCode, 0x436F6D6D /* 'Comm' */, "LAYER");
}

namespace {

// A title that is not UTF-8 keeps its bytes, one character each, rather
// than leaving the layer without a name.
KvelSys::Core::uni16string LayerTitle(const std::string& bytes) {
    KvelSys::Core::uni16string name;
    if (KvelSys::Core::Utf8ToUni16String(bytes, name)) return name;
    name.clear();
    // The step through unsigned char keeps 0xE9 as U+00E9; where char is signed, a direct cast
    // would give U+FFE9.
    for (const char byte : bytes) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return name;
}

}  // namespace

ContentObject* LayerReader::CreateObject() {
    const Dictionary& properties = GetProperties();
    if (!properties.HasStringValue("Title")) {
        auto* group = new MarkedGroup(GetTag());
        group->SetProperties(properties);
        return group;
    }
    auto* layer = new Layer(LayerTitle(properties.GetStringValue("Title")));
    if (properties.HasBooleanValue("Visible")) layer->SetHidden(!properties.GetBooleanValue("Visible"));
    if (properties.HasBooleanValue("Editable")) layer->SetLocked(!properties.GetBooleanValue("Editable"));
    if (properties.HasBooleanValue("Printed")) layer->SetPrinted(properties.GetBooleanValue("Printed"));
    return layer;
}

MarkReader* NewLayerReader(const std::string& tag, const Dictionary& properties) {
    return new LayerReader(tag, properties);
}

namespace {

void SetFlagTree(Selectable& object, bool value, bool (Selectable::*set)(bool), bool (Selectable::*get)() const) {
    SimpleVisitor<Selectable> visitor(
        [value, set](Selectable& visited) {
            (visited.*set)(value);
            return true;
        },
        True<Selectable>(), True<Selectable>());
    object.Accept(visitor);
    // Setting ends with the subtree; clearing goes on upwards. With the parent set, the
    // grandparent clear and the one above it set, only the parent is cleared and the topmost keeps
    // its flag.
    if (value) return;
    for (auto* parent = dynamic_cast<Selectable*>(object.GetParent()); parent != nullptr && (parent->*get)();
         parent = dynamic_cast<Selectable*>(parent->GetParent()))
        (parent->*set)(false);
}

}  // namespace

void SetHiddenTree(Selectable& object, bool hidden) {
    SetFlagTree(object, hidden, &Selectable::SetHidden, &Selectable::IsHidden);
}

void SetLockedTree(Selectable& object, bool locked) {
    SetFlagTree(object, locked, &Selectable::SetLocked, &Selectable::IsLocked);
}

}  // namespace KvelDoc
