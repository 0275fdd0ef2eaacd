/*
 * Builds the optional-content group of a new layer and later copies a layer's name and flags into
 * that group and the catalog. WriteOptionalContent goes from the layer through its binding to the
 * marked container and on to the group dictionary, then updates the lists under "OCProperties".
 * The get-or-create helpers supply missing arrays and dictionaries on the way. The list helpers
 * compare PDF objects by identity, so writing the same layer again adds no second entry.
 */
#include "OptionalContentWriter.h"

#include "ContentClasses.h"
#include "EngineTypes.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOPropertiesResource.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// Two handles of one PDF object: the same in-memory object, or the same
// object of the file.
bool SameOcObject(const GAObject& a, const GAObject& b) {
    // An invalid handle matches nothing, not even another invalid one.
    if (!a.IsValid() || !b.IsValid()) return false;
    if (a.IsSameObject(b)) return true;
    // Number 0 is ruled out because two unrelated objects without a file number would otherwise
    // match. With numbers, 12 0 and 12 0 are the same object, while 12 0 and 12 1 are not.
    return a.GetObjectNumber() != 0 && a.GetObjectNumber() == b.GetObjectNumber() &&
           a.GetGeneration() == b.GetGeneration();
}

GAName OcName(const GADoc& document, const char* text) { return GAName(document, GBuffer(text), kGADirect); }

// The container's properties when they are an /OCG dictionary.
bool OcGroupDictionary(GOMarkedContainer& container, GADict& out) {
    GAObject properties;
    container.GetProperties(properties);
    // The container's own properties take precedence; the resource is asked when they are not
    // valid.
    if (!properties.IsValid() && container.GetPropertiesResource() != nullptr)
        properties = container.GetPropertiesResource()->GetObject();
    if (!properties.IsValid() || properties.GetType() != kGADict) return false;
    const GADict dictionary(properties);
    GAObject type;
    dictionary.Get(type, GName("Type"));
    if (!type.IsValid() || type.GetType() != kGAName) return false;
    GBuffer bytes;
    GAName(type).GetString(bytes);
    if (!(bytes == GBuffer("OCG"))) return false;
    // Assigned after the type test, so a false result leaves the caller's dictionary as it was.
    out = dictionary;
    return true;
}

// The dictionary under the key when present and a dictionary.
bool OcExistingDictionary(const GADict& holder, const char* key, GADict& out) {
    GAObject value;
    holder.Get(value, GName(key));
    if (!value.IsValid() || value.GetType() != kGADict) return false;
    out = GADict(value);
    return true;
}

}  // namespace

GOMarkedContainer* CreateOptionalContentContainer(const KvelSys::Core::uni16string& name, GODocument& document) {
    const GADoc& doc = document.GetGADoc();
    // Indirect, because the catalog's lists and the container's resource must refer to one shared
    // object, which SameOcObject can then recognise by its number.
    const GADict group(doc, kGAIndirect);
    group.Put(GName("Type"), OcName(doc, "OCG"));
    group.Put(GName("Name"), GAString(doc, KvelColor::ToEngineString(name), kGADirect));
    GOPropertiesResource* resource = GOPropertiesResource::Create(*GOObjectFactory::GetInstance(), group);
    return new GOMarkedContainer(GBuffer("OC"), resource);
}

void WriteOptionalContent(const GADict& catalog, Layer& layer) {
    const auto binding = GetPdfContentObject(layer);
    auto* container = binding ? dynamic_cast<GOMarkedContainer*>(binding->GetEngineObject()) : nullptr;
    // A layer without a binding and one bound to another kind of object both arrive here as null.
    if (container == nullptr || !(container->GetTag() == GBuffer("OC"))) return;
    GADict group;
    if (!OcGroupDictionary(*container, group)) return;
    const GADoc doc = catalog.GetDoc();
    group.Put(GName("Name"), GAString(doc, KvelColor::ToEngineString(layer.GetName()), kGADirect));

    const GADict properties = GetOrCreateSubDictionary(catalog, "OCProperties");
    AppendIfAbsent(GetOrCreateArray(properties, "OCGs", doc), group);
    const GADict defaults = GetOrCreateSubDictionary(properties, "D");
    const GAArray off = GetOrCreateArray(defaults, "OFF", doc);
    const GAArray on = GetOrCreateArray(defaults, "ON", doc);
    const bool hidden = layer.IsHidden();
    // Each branch adds the group to one list and takes it out of the other, so a layer that
    // changes from visible to hidden moves from ON to OFF.
    if (hidden) {
        RemoveFirst(on, group);
        AppendIfAbsent(off, group);
    } else {
        AppendIfAbsent(on, group);
        RemoveFirst(off, group);
    }
    GADict usage, view;
    // A view state is corrected where the group already has one, but is not added. The lookups use
    // the non-creating helper so that "Usage" and "View" do not appear as a side effect.
    if (OcExistingDictionary(group, "Usage", usage) && OcExistingDictionary(usage, "View", view) &&
        view.Has(GName("ViewState")))
        view.Put(GName("ViewState"), OcName(doc, hidden ? "OFF" : "ON"));
    AppendIfAbsent(GetOrCreateArray(defaults, "Order", doc), group);
    const GAArray locked = GetOrCreateArray(defaults, "Locked", doc);
    if (layer.IsLocked())
        AppendIfAbsent(locked, group);
    else
        RemoveFirst(locked, group);

    const bool printable = layer.IsPrinted();
    // Equal flags mean a difference, since one is the negative sense of the other: visible but not
    // printable is false == false and writes OFF, hidden but printable is true == true and writes
    // ON.
    if (printable == hidden) {
        // Printing differs from viewing: the print state must say so.
        const GADict print = GetOrCreateSubDictionary(GetOrCreateSubDictionary(group, "Usage"), "Print");
        print.Put(GName("PrintState"), OcName(doc, printable ? "ON" : "OFF"));
    } else {
        GADict print;
        // Printing follows viewing here, so no print state is added, but one left from an earlier
        // difference must be brought up to date or it would go on overriding the view.
        if (OcExistingDictionary(group, "Usage", usage) && OcExistingDictionary(usage, "Print", print) &&
            print.Has(GName("PrintState")))
            print.Put(GName("PrintState"), OcName(doc, printable ? "ON" : "OFF"));
    }
}

GAArray GetOrCreateArray(const GADict& dictionary, const char* key, const GADoc& document) {
    if (dictionary.Has(GName(key))) {
        GAArray out;
        dictionary.GetArray(out, GName(key));
        return out;
    }
    const GAArray made(document, kGADirect);
    dictionary.Put(GName(key), made);
    return made;
}

GADict GetOrCreateSubDictionary(const GADict& dictionary, const char* key) {
    GADict out;
    if (OcExistingDictionary(dictionary, key, out)) return out;
    out = GADict(dictionary.GetDoc(), kGADirect);
    dictionary.Put(GName(key), out);
    return out;
}

void AppendIfAbsent(const GAArray& array, const GAObject& object) {
    // An empty array starts the index at -1, which skips the loop and appends.
    for (int32_t index = array.GetCount() - 1; index >= 0; --index) {
        GAObject element;
        array.Get(element, index);
        if (SameOcObject(element, object)) return;
    }
    array.Append(object);
}

void RemoveFirst(const GAArray& array, const GAObject& object) {
    for (int32_t index = 0, count = array.GetCount(); index < count; ++index) {
        GAObject element;
        array.Get(element, index);
        if (SameOcObject(element, object)) {
            // Removal shifts the later elements and makes the count stale, so the method returns
            // at once.
            array.RemoveAt(index);
            return;
        }
    }
}

bool SetHiddenCallback(Group& group) {
    group.SetHidden(true);
    return true;
}

bool SetLockedCallback(Group& group) {
    group.SetLocked(true);
    return true;
}

}  // namespace KvelDoc
