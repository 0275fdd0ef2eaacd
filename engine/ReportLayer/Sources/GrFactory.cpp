/*
 * Turns persisted objects back into values, object identifiers and groups. Scalars are chosen by
 * their object type; dictionaries by the name under "Type", which is mapped to a kind and then to
 * a new instance that reads itself from the dictionary. That Read may call back into the factory
 * for nested objects, so the dictionary paths open a ReadScope first, and the scopes of one thread
 * share a single depth and re-read count. The outer functions replace a null result with a default
 * object, while the FromDict functions pass the null on.
 */
#include "GrFactory.h"

#include <map>
#include <utility>

#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GrAnnotationID.h"
#include "GrAnyObjectID.h"
#include "GrAreaID.h"
#include "GrContentObjectID.h"
#include "GrDocumentID.h"
#include "GrGroupAll.h"
#include "GrGroupEmpty.h"
#include "GrGroupInstances.h"
#include "GrGroupOne.h"
#include "GrGroupRange.h"
#include "GrObjectID.h"
#include "GrPageID.h"
#include "GrRemovedContentObjectID.h"
#include "GrUniqueObjectID.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueComparator.h"
#include "GrValueEmpty.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueRect.h"
#include "GrValueReportItemString.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "GrValueViewingMode.h"
#include "GrValueWithUnit.h"

namespace {

// The state of the outermost read on this thread: its nesting depth and how
// often each indirect object was entered.
struct GrFactoryReadState {
    int32_t depth = 0;
    std::map<std::pair<const void*, uint32_t>, int32_t> entered;
};

// Kept per thread, so that reads running in parallel neither add to each other's depth nor clear
// each other's counts.
thread_local GrFactoryReadState gGrFactoryReadState;

// The name under "Type", or false when it is no name.
bool GrFactoryTypeName(const GADict& dict, GBuffer& out) {
    static const GName key("Type");
    GAObject type;
    dict.Get(type, key);
    // An absent key ends here too; `out` is then left untouched.
    if (type.GetType() != kGAName) return false;
    GAName(type).GetString(out);
    return true;
}

// Makes a blank instance that ReadValueFromDict fills through Read. Kinds persisted as plain
// booleans, numbers, names or strings have no case here and give null, because ReadValue makes
// those itself.
GrValue* GrFactoryNewValue(int32_t kind) {
    switch (kind) {
        case GrValue::kStringID: return new GrValueStringID(0);
        case GrValue::kRect: return new GrValueRect();
        case GrValue::kComparator: return new GrValueComparator(1);
        case GrValue::kTable: return new GrValueTable();
        case GrValue::kSize: return new GrValueSize();
        case GrValue::kColorSpace: return new GrValueColorSpace();
        case GrValue::kObjectInfo: return new GrValueObjectInfo();
        case GrValue::kFileInfo: return new GrValueFileInfo();
        case GrValue::kWithUnit: return new GrValueWithUnit();
        case GrValue::kReportItemString: return new GrValueReportItemString();
        case GrValue::kViewingMode: return new GrValueViewingMode();
        default: return nullptr;
    }
}

// Fallback identifiers have no case: GrFallbackID writes itself as its primary or its area and is
// read back as that. Content identifiers come from a number, in ReadObjectID.
GrObjectID* GrFactoryNewObjectID(int32_t kind) {
    switch (kind) {
        case GrObjectID::kAnyObject: return new GrAnyObjectID();
        case GrObjectID::kAnnotation: return new GrAnnotationID();
        case GrObjectID::kPage: return new GrPageID();
        case GrObjectID::kDocument: return new GrDocumentID();
        case GrObjectID::kRemovedContentObject: return new GrRemovedContentObjectID(GRectBase<double>(), 0);
        case GrObjectID::kUnique: return new GrUniqueObjectID();
        case GrObjectID::kArea: return new GrAreaID(GTable<GRectBase<double>>(), 0);
        default: return nullptr;
    }
}

// The position of a name is the code GrFactoryNewGroup switches on: "GroupOne" stands at 3 and
// case 3 makes a GrGroupOne. Keep both in the same order, and the count passed in ReadGroup in
// step.
const char* const kGrFactoryGroupNames[] = {"GroupEmpty", "GroupAll", "GroupInstances", "GroupOne", "GroupRange"};

GrValueGroup* GrFactoryNewGroup(int32_t code) {
    switch (code) {
        case 1: return new GrGroupAll();
        case 2: return new GrGroupInstances();
        case 3: return new GrGroupOne();
        case 4: return new GrGroupRange();
        // Code 0, "GroupEmpty", also lands here; ReadGroup then supplies the GrGroupEmpty.
        default: return nullptr;
    }
}

}  // namespace

GrFactory::ReadScope::ReadScope(const GAObject& object) {
    GrFactoryReadState& state = gGrFactoryReadState;
    // With 256 scopes open the next one throws. Both checks come before the depth is raised, since
    // a constructor that throws gets no destructor call to lower it again.
    if (state.depth >= kMaxDepth) throw GAExWrongObjectType();
    if (object.IsValid() && object.IsIndirect()) {
        // Object numbers are unique only within one document, so the document is part of the key.
        // Direct objects are not counted; the depth limit alone bounds them.
        const std::pair<const void*, uint32_t> key(object.GetDoc().GetObjectImp(), object.GetObjectNumber());
        // Counts entries, not open scopes: leaving a nested scope does not lower the number.
        // Within one outermost read an object can be entered 64 times, and the 65th throws.
        if (++state.entered[key] > kMaxRereads) {
            if (state.depth == 0) state.entered.clear();
            throw GAExWrongObjectType();
        }
    }
    ++state.depth;
}

GrFactory::ReadScope::~ReadScope() {
    GrFactoryReadState& state = gGrFactoryReadState;
    // Only the end of the outermost read forgets the counts, so the next one starts afresh.
    if (--state.depth == 0) state.entered.clear();
}

GrFactory& GrFactory::GetInstance() {
    static GrFactory instance;
    return instance;
}

GAutoPtr<GrValue> GrFactory::ReadValue(const GAObject& object) {
    GAutoPtr<GrValue> value;
    switch (object.GetType()) {
        case kGABool: value = GAutoPtr<GrValue>(new GrValueBool()); break;
        case kGANumber: value = GAutoPtr<GrValue>(new GrValueNumber()); break;
        case kGAName: value = GAutoPtr<GrValue>(new GrValueBuffer()); break;
        case kGAString: value = GAutoPtr<GrValue>(new GrValueString()); break;
        case kGADict: value = ReadValueFromDict(GADict(object)); break;
        default: break;
    }
    if (!value.Get()) return GAutoPtr<GrValue>(new GrValueEmpty());
    // A dictionary was already read inside ReadValueFromDict, under its scope; the scalars made
    // above are still blank.
    if (object.GetType() != kGADict) value->Read(object);
    return value;
}

GAutoPtr<GrValue> GrFactory::ReadValueFromDict(const GADict& dict) {
    GBuffer type;
    if (!GrFactoryTypeName(dict, type)) return GAutoPtr<GrValue>();
    GAutoPtr<GrValue> value(GrFactoryNewValue(GrValue::KindOfName(type)));
    if (!value.Get()) return value;
    // Opened only once the type is known, so a dictionary of unknown type gives null without
    // counting as an entry. If the scope or Read throws, `value` still owns the instance and
    // deletes it.
    ReadScope scope(dict);
    value->Read(dict);
    return value;
}

GAutoPtr<GrObjectID> GrFactory::ReadObjectID(const GAObject& object) {
    GAutoPtr<GrObjectID> id;
    if (object.GetType() == kGANumber) {
        id = GAutoPtr<GrObjectID>(new GrContentObjectID(-1));
        id->Read(object);
    } else if (object.GetType() == kGADict) {
        id = ReadObjectIDFromDict(GADict(object));
    }
    // Catches both objects of another type and dictionaries for which ReadObjectIDFromDict gave
    // null.
    if (!id.Get()) id = GAutoPtr<GrObjectID>(new GrAnyObjectID(0));
    return id;
}

GAutoPtr<GrObjectID> GrFactory::ReadObjectIDFromDict(const GADict& dict) {
    GBuffer type;
    if (!GrFactoryTypeName(dict, type)) return GAutoPtr<GrObjectID>();
    GAutoPtr<GrObjectID> id(GrFactoryNewObjectID(GrObjectID::KindOfName(type)));
    if (!id.Get()) return id;
    ReadScope scope(dict);
    id->Read(dict);
    return id;
}

GAutoPtr<GrValueGroup> GrFactory::ReadGroup(const GAObject& object) {
    GAutoPtr<GrValueGroup> group;
    GBuffer type;
    if (object.GetType() == kGADict && GrFactoryTypeName(GADict(object), type)) {
        group = GAutoPtr<GrValueGroup>(GrFactoryNewGroup(GrIndexOfName(type, kGrFactoryGroupNames, 5)));
        if (group.Get()) {
            ReadScope scope(object);
            group->Read(object);
        }
    }
    if (!group.Get()) group = GAutoPtr<GrValueGroup>(new GrGroupEmpty());
    return group;
}

GAutoPtr<GrValue> GrReadOptionalValue(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    // Only null means "no value". An array under the key, for example, is present but unreadable
    // and comes back as an Empty value.
    if (value.GetType() == kGANull) return GAutoPtr<GrValue>();
    return GrFactory::GetInstance().ReadValue(value);
}
