/*
 * Turns the hits of a check into records of the current report database. PrepareConfiguration
 * makes the constants and the message context for that database and has to run before the logger's
 * own configuration can be found; GetConfiguration then looks it up by context, constants, level
 * and sign-off flag. RecordForCurrentPlace picks the slice from the walk's stacks, and LogValue
 * adds the value with an object identifier and a box. Level 1 switches logging off. Pointers into
 * the database's store are kept with its generation and ignored once that no longer matches.
 */
#include "GrDefaultLogging.h"

#include <atomic>

#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPathBase.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GString.h"
#include "GrAnnotationID.h"
#include "GrAnyObjectID.h"
#include "GrAreaID.h"
#include "GrContentObjectID.h"
#include "GrDocumentID.h"
#include "GrFallbackID.h"
#include "GrPageID.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrUniqueObjectID.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"

namespace {

// Objects placed by forms that report nothing themselves are told apart by
// this process-wide count.
int32_t GrLoggingNextAnyObject() {
    // Only distinct numbers are needed, with no ordering against other memory, so a relaxed
    // increment is enough.
    static std::atomic<int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
T* GrLoggingTop(const GTable<T*>& stack) {
    // Null for an empty stack lets callers test for a current page or annotation in the same step.
    return stack.IsEmpty() ? nullptr : stack[stack.Count() - 1];
}

// The form stack starts with a null entry for "no form".
int32_t GrLoggingFormDepth() {
    // Three entries mean a depth of 2; an empty stack and one with just the null entry both mean
    // 0.
    const int32_t count = GOContext::FormStack().Count();
    return count > 1 ? count - 1 : 0;
}

// Where the walk is inside content that is not the page's own: inside a
// form placed on the page, `form` is that form; inside a tiling pattern
// cell, Type 3 glyph procedure or soft mask used on the page (or in a form
// that such content places), `user` is the page's object that uses it. The
// objects of those contents are no objects of the page, so a hit recorded
// for them could not be found on the page again.
struct GrLoggingStandIn {
    bool nested = false;
    GOForm* form = nullptr;
    GOContentObject* user = nullptr;
};

GrLoggingStandIn GrLoggingFindStandIn() {
    GrLoggingStandIn found;
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    int32_t outermost = -1;
    // Looks from the outside in and stops at the first pattern-like content; entry 0 is not
    // examined. Without such content `outermost` stays -1.
    if (GOContext::PatternLikeCount() > 0)
        for (int32_t i = 1; i < contents.Count() && outermost < 0; ++i)
            if (contents[i] && contents[i]->GetTypeSet().Intersects(GOTypeSet(GOTypeSet::kPatternLikeContent)))
                outermost = i;
    // Entry 1 is the outermost form, the one placed first.
    GOForm* form = GrLoggingFormDepth() >= 1 ? GOContext::FormStack()[1] : nullptr;
    // The outer form stands when its content encloses the pattern-like one.
    bool formOutside = form && outermost < 0;
    // With contents {page, form, pattern} `outermost` is 2 and entry 1 belongs to the form, so the
    // form stands. With {page, pattern, form} `outermost` is 1, the loop does not run, and the
    // object using the pattern stands instead.
    for (int32_t i = 1; i < outermost && form && !formOutside; ++i)
        formOutside = contents[i] && contents[i]->GetOwner() == static_cast<GOContainer*>(form);
    // This can be true with neither a form nor a user found; MakeObjectID then falls back to a
    // plain number.
    found.nested = outermost >= 0 || GrLoggingFormDepth() >= 1;
    if (formOutside) {
        found.form = form;
    } else if (outermost >= 0) {
        found.user = GOContext::CurrentElementOutsidePatterns();
        // A form's own soft mask: the form is the user and stands as above.
        if (form && found.user == static_cast<GOContentObject*>(form)) {
            found.form = form;
            found.user = nullptr;
        }
    }
    return found;
}

void GrLoggingSetConstants(GrRecordConstants* constants, int32_t category, int32_t action) {
    constants->SetOwnedValue(GName("Category"),
                             GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
    constants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(action)));
}

}  // namespace

GrDefaultLogging::~GrDefaultLogging() = default;

int32_t GrDefaultLogging::GetLevel() const { return fLevel; }

int32_t GrDefaultLogging::SetLevel(int32_t level) {
    // The level is part of what a configuration is looked up by, so a change drops the cached one
    // and the next GetConfiguration finds another.
    if (level != fLevel) {
        fLevel = level;
        fConfiguration = nullptr;
    }
    return level;
}

void GrDefaultLogging::SetFailureLevel(int32_t level) { fFailureLevel = level; }

int32_t GrDefaultLogging::GetFailureLevel() const { return fFailureLevel; }

void GrDefaultLogging::SetAllowSignOff(bool allow) {
    // The flag also selects the configuration, so the cached one goes when it changes.
    if (allow != fAllowSignOff) {
        fAllowSignOff = allow;
        fConfiguration = nullptr;
    }
}

bool GrDefaultLogging::GetAllowSignOff() const { return fAllowSignOff; }

bool GrDefaultLogging::IsCurrentGeneration(uint64_t generation) const {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // Generation 0 never counts as current, and without a current database nothing does.
    return database && generation != 0 && database->GetGeneration() == generation;
}

GrRecordContext* GrDefaultLogging::GetRecordContext() const {
    // Gives null instead of a context that belongs to another database generation.
    return IsCurrentGeneration(fPreparedGeneration) ? fContext : nullptr;
}

void GrDefaultLogging::PrepareConfiguration() {
    // Preparation is left out only when both levels are 1; a failure level other than 1 needs the
    // context even if the check's own level is 1.
    if (GetLevel() == 1 && GetFailureLevel() == 1) return;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // A context for the current generation means the work is done, so repeated calls do nothing.
    if (!database || GetRecordContext()) return;
    GrRecordConfigStore& store = database->GetConfigurationStore();
    fConstants = store.NewConstants();
    GrLoggingSetConstants(fConstants, GetCategory(), GetActionID());
    fContext = store.NewContext();
    // Has to be set before SetUpMessages: SetMessageID reaches the context through
    // GetRecordContext, which returns null until the generation matches.
    fPreparedGeneration = database->GetGeneration();
    fConfiguration = nullptr;
    SetUpMessages();
}

void GrDefaultLogging::FinishLogging() {}

bool GrDefaultLogging::LogsSelectedObjectsOnly() const { return false; }

void GrDefaultLogging::SetMessageID(int32_t id) {
    if (GrRecordContext* context = GetRecordContext()) context->SetStringID(id);
}

// Called at the end of PrepareConfiguration, when the context can already take a message.
void GrDefaultLogging::SetUpMessages() {}

void GrDefaultLogging::EnableLogging(bool on) {
    if (on) {
        // Switching on moves only level 1, to 2; a logger already at another level keeps it.
        if (GetLevel() == 1) SetLevel(2);
    } else {
        SetLevel(1);
    }
    // Sign-off is withdrawn both when switching on and when switching off.
    SetAllowSignOff(false);
}

bool GrDefaultLogging::ShouldLog(const GrRecordConfiguration* configuration) const {
    return configuration && GetLevel() != 1 && GrReportDatabase::GetCurrent();
}

bool GrDefaultLogging::IsLoggingActive() {
    // Unlike ShouldLog, which tests a configuration it is given, this asks for the logger's own
    // and may create it in the store.
    return GetLevel() != 1 && GrReportDatabase::GetCurrent() && GetConfiguration();
}

GrRecordConfiguration* GrDefaultLogging::GetConfiguration() {
    // An override wins even when it is null, so a scope around a null configuration keeps the
    // logger from recording.
    if (fOverride) return fOverrideConfiguration;
    if (fConfiguration && IsCurrentGeneration(fConfigurationGeneration)) return fConfiguration;
    fConfiguration = nullptr;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    GrRecordContext* context = GetRecordContext();
    // Without PrepareConfiguration for this database there is no context, and the callers record
    // nothing.
    if (!database || !context || !fConstants) return nullptr;
    fConfiguration = database->GetConfigurationStore().GetOrCreate(context, fConstants, GetLevel(), GetAllowSignOff());
    fConfigurationGeneration = database->GetGeneration();
    return fConfiguration;
}

GrRecordConfiguration* GrDefaultLogging::CreateConfiguration(int32_t level, int32_t category) {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return nullptr;
    // The new configuration has constants of its own, so its category can differ from the
    // logger's; its message is set separately, by SetConfigurationMessage or SetConfigurationText.
    GrRecordConfiguration* configuration =
        database->GetConfigurationStore().CreateConfiguration(level, GetAllowSignOff());
    GrLoggingSetConstants(configuration->GetConstants(), category, GetActionID());
    return configuration;
}

GrRecordConfiguration* GrDefaultLogging::CreateConfiguration(int32_t level) {
    return CreateConfiguration(level, GetCategory());
}

void GrDefaultLogging::SetConfigurationMessage(GrRecordConfiguration* configuration, int32_t id) {
    if (configuration) configuration->GetContext()->SetStringID(id);
}

void GrDefaultLogging::SetConfigurationText(GrRecordConfiguration* configuration, const GBuffer& language,
                                            const GString& text) {
    if (configuration) configuration->GetContext()->SetText(language, text);
}

bool GrDefaultLogging::UsesVariable(const GName& name) {
    // Level 1 answers false before any configuration is looked up. Callers use this to avoid
    // building values that the message does not show.
    if (GetLevel() == 1) return false;
    GrRecordConfiguration* configuration = GetConfiguration();
    return configuration && configuration->GetContext()->HasVariable(name);
}

GrDefaultLogging::ConfigurationScope::ConfigurationScope(GrDefaultLogging& logger,
                                                         GrRecordConfiguration* configuration)
    : fLogger(logger) {
    fLogger.fOverride = true;
    fLogger.fOverrideConfiguration = configuration;
}

GrDefaultLogging::ConfigurationScope::ConfigurationScope(GrDefaultLogging& logger, GrDefaultLogging& source)
    : fLogger(logger) {
    // Resolved before the override is set, so it also works when both references name the same
    // logger.
    GrRecordConfiguration* configuration =
        source.fOverride ? source.fOverrideConfiguration : source.GetConfiguration();
    fLogger.fOverride = true;
    fLogger.fOverrideConfiguration = configuration;
}

GrDefaultLogging::ConfigurationScope::~ConfigurationScope() {
    // Clears the override without restoring an earlier one: once an inner scope ends, an outer
    // scope on the same logger no longer applies.
    fLogger.fOverride = false;
    fLogger.fOverrideConfiguration = nullptr;
}

// Files the record as narrowly as the walk allows: with the current page, else with the document,
// else with the database itself. Null means there is no database or no configuration.
GrRecord* GrDefaultLogging::RecordForCurrentPlace() {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return nullptr;
    GrRecordConfiguration* configuration = GetConfiguration();
    if (!configuration) return nullptr;
    GODocument* document = GOContext::CurrentDocument();
    if (!document) return database->AddRecord(configuration);
    GrRDBSliceDoc* slice = database->FindOrCreateDocSlice(document->GetGADoc());
    if (GOPage* page = GrLoggingTop(GOContext::PageStack()))
        return slice->GetOrCreatePageSlice(*page)->AddRecord(configuration);
    return slice->AddRecord(configuration);
}

GOObject* GrDefaultLogging::ReportingObject(bool& skip) const {
    skip = false;
    const GrLoggingStandIn standIn = GrLoggingFindStandIn();
    // Outside forms and pattern-like content the current element reports itself; this is null when
    // the walk is at no element.
    if (!standIn.nested) return GOContext::CurrentElement();
    if (standIn.user) return standIn.user;
    // Inside forms the form placed on the page stands for what it draws.
    GOObject* form = standIn.form;
    // `skip` tells the caller to record nothing, because the form was not selected and this check
    // looks at selected objects only.
    if (form && !form->IsSelected() && LogsSelectedObjectsOnly()) skip = true;
    return form;
}

// Leaves the box in its default state for null and for an object of none of the three types.
void GrDefaultLogging::ObjectBox(GOObject* object, GRectBase<double>& out) {
    out = GRectBase<double>();
    if (!object) return;
    if (GOElement* element = dynamic_cast<GOElement*>(object))
        element->GetBoundingBox(out);
    else if (GOPathBase* path = dynamic_cast<GOPathBase*>(object))
        path->GetBoundingBox(out);
    else if (GOTextBase* text = dynamic_cast<GOTextBase*>(object))
        text->GetBoundingBox(out);
}

bool GrDefaultLogging::LogValue(const GName& name, GAutoPtr<GrValue> value) {
    GrRecord* record = RecordForCurrentPlace();
    if (!record) return false;
    bool skip = false;
    GOObject* object = ReportingObject(skip);
    // A skipped object counts as handled, so the result is true; false is kept for a missing
    // database or configuration.
    if (skip) return true;
    GAutoPtr<GrObjectID> id;
    // Only these types give a box through ObjectBox. For anything else, a null object included,
    // the current annotation's rectangle is used if there is one.
    const bool boxed = object && (dynamic_cast<GOElement*>(object) || dynamic_cast<GOPathBase*>(object) ||
                                  dynamic_cast<GOTextBase*>(object));
    GRectBase<double> box;
    if (boxed) {
        // The box only places the record. An object whose box cannot be read
        // (a form with an unreadable BBox standing for what it draws) is
        // recorded without one: recording the failure of that very read must
        // not fail again and end the walk the failure was caught in.
        try {
            ObjectBox(object, box);
        } catch (const GMemoryException&) {
            // Running out of memory and an abort still have to end the walk. Handlers are tried in
            // order, so these two stand before the general one.
            throw;
        } catch (const GAbortException&) {
            throw;
        } catch (const GException&) {
            box = GRectBase<double>();
        }
    } else if (GOAnnotation* annotation = GrLoggingTop(GOContext::AnnotationStack())) {
        GrAnnotationRect(*annotation, box);
    }
    MakeObjectID(id);
    // With no usable box the value is still recorded, just without a place.
    if (box.IsEmpty())
        record->AddValue(name, value, id);
    else
        record->AddValueWithBox(name, value, id, box);
    return true;
}

bool GrDefaultLogging::LogInstance() {
    // At level 1 there is nothing to log and that is a success; a missing database or
    // configuration gives false.
    if (GetLevel() == 1) return true;
    if (!GrReportDatabase::GetCurrent() || !GetConfiguration()) return false;
    return LogValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(0)));
}

void GrDefaultLogging::LogConfiguration(GrRecordConfiguration* configuration) {
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    // While the scope lives, GetConfiguration returns the given configuration, so the ordinary
    // logging methods below it write there.
    ConfigurationScope scope(*this, configuration);
    LogInstance();
}

void GrDefaultLogging::LogConfigurationWithText(GrRecordConfiguration* configuration, const GBuffer& name,
                                                const GString& text) {
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    ConfigurationScope scope(*this, configuration);
    LogHitWithText(name, text);
}

void GrDefaultLogging::LogConfigurationWithTextId(GrRecordConfiguration* configuration, const GBuffer& name,
                                                  int32_t id) {
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    ConfigurationScope scope(*this, configuration);
    // The text identifier is added only when the hit itself was logged, and without asking whether
    // the message uses the variable.
    if (LogHit()) LogValue(GName(name), GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::LogHitWithText(const GBuffer& name, const GString& text) {
    if (!LogHit()) return false;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueString(text)));
}

bool GrDefaultLogging::LogHitWithTextId(const GBuffer& name, int32_t id) {
    if (!LogHit()) return false;
    // The hit is already recorded here, so leaving out a value the message does not show is still
    // a success.
    if (!UsesVariable(GName(name))) return true;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::LogHitWithTextIdList(const GBuffer& name, const GTable<int32_t>& ids) {
    if (!LogHit()) return false;
    GAutoPtr<GrValueTable> table(new GrValueTable());
    // The list is built and logged whether or not the message uses the variable, unlike in
    // LogHitWithTextList.
    for (int32_t i = 0; i < ids.Count(); ++i) table->Append(GAutoPtr<GrValue>(new GrValueStringID(ids[i])));
    return LogValue(GName(name), GAutoPtr<GrValue>(table.Release()));
}

bool GrDefaultLogging::LogHitWithTextList(const GBuffer& name, const GTable<GBuffer>& texts) {
    if (!LogHit()) return false;
    if (!UsesVariable(GName(name))) return true;
    GAutoPtr<GrValueTable> table(new GrValueTable());
    for (int32_t i = 0; i < texts.Count(); ++i)
        table->Append(GAutoPtr<GrValue>(new GrValueString(GString(texts[i].CString()))));
    return LogValue(GName(name), GAutoPtr<GrValue>(table.Release()));
}

bool GrDefaultLogging::LogHitWithValue(const GBuffer& name, GAutoPtr<GrValue> value) {
    if (!LogHit()) return false;
    // No value is no error: the hit stands on its own.
    if (!value.Get()) return true;
    return LogValue(GName(name), value);
}

bool GrDefaultLogging::LogHitWithValue(const GBuffer& name, GOColorSpaceResource* space) {
    GAutoPtr<GrValue> value;
    if (space) {
        GAutoPtr<GrValueColorSpace> made(new GrValueColorSpace());
        made->SetColorSpace(space);
        value = GAutoPtr<GrValue>(made.Release());
    }
    // A null colour space leaves `value` empty, so the other overload logs the hit alone.
    return LogHitWithValue(name, value);
}

bool GrDefaultLogging::LogHitWithNumber(const GBuffer& name, const int32_t& number) {
    // Level 1 has to be tested here because LogInstance would return true for it.
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent() || !GetConfiguration()) return false;
    if (!LogInstance()) return false;
    // False here does not mean that the hit was lost: the instance is logged by now, and only the
    // number is left out.
    if (!UsesVariable(GName(name))) return false;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueNumber(number)));
}

// Leaves the value pending on the configuration instead of adding it to a record. It is dropped,
// with false as the result, when the message has no such variable.
bool GrDefaultLogging::SetRunValue(const GBuffer& name, GAutoPtr<GrValue> value) {
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return false;
    GrRecordConfiguration* configuration = GetConfiguration();
    if (!configuration || !configuration->GetContext()->HasVariable(GName(name))) return false;
    configuration->SetPendingValue(GName(name), value);
    return true;
}

bool GrDefaultLogging::SetRecordValue(const GBuffer& name, const int32_t& id) {
    return SetRunValue(name, GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::SetRecordText(const GBuffer& name, const GString& text) {
    return SetRunValue(name, GAutoPtr<GrValue>(new GrValueString(text)));
}

bool GrDefaultLogging::SetRecordTextIdList(const GBuffer& name, const GTable<int32_t>& ids) {
    GAutoPtr<GrValueTable> table(new GrValueTable());
    for (int32_t i = 0; i < ids.Count(); ++i) table->Append(GAutoPtr<GrValue>(new GrValueStringID(ids[i])));
    return SetRunValue(name, GAutoPtr<GrValue>(table.Release()));
}

bool GrDefaultLogging::SetRecordNumber(const GBuffer& name, int32_t number) {
    return SetRunValue(name, GAutoPtr<GrValue>(new GrValueNumber(number)));
}

void GrDefaultLogging::SetConfigurationValue(GrRecordConfiguration* configuration, const GBuffer& name,
                                             const int32_t& id) {
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    // SetRunValue takes its configuration from GetConfiguration, so the scope is what directs the
    // value to this one.
    ConfigurationScope scope(*this, configuration);
    SetRecordValue(name, id);
}

bool GrDefaultLogging::LogObjectInfo() {
    if (GetLevel() == 1) return true;
    if (!GrReportDatabase::GetCurrent() || !GetConfiguration()) return false;
    bool skip = false;
    GOObject* object = ReportingObject(skip);
    if (skip) return true;
    GRectBase<double> box;
    // The box comes from the narrowest thing at hand: the reporting object, then the annotation,
    // then the page's media box.
    if (object) {
        ObjectBox(object, box);
    } else if (GOAnnotation* annotation = GrLoggingTop(GOContext::AnnotationStack())) {
        GrAnnotationRect(*annotation, box);
    } else if (GOPage* page = GrLoggingTop(GOContext::PageStack())) {
        box = page->GetBox(GOPage::kMediaBox, false);
    }
    // Here the box is the logged value itself; LogValue works out the record's own place
    // separately.
    return LogValue(GName("ObjectInfo"), GAutoPtr<GrValue>(new GrValueObjectInfo(box)));
}

void GrDefaultLogging::LogObjectInfoWith(GrRecordConfiguration* configuration) {
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    ConfigurationScope scope(*this, configuration);
    LogObjectInfo();
}

void GrDefaultLogging::NoteCurrentObject(GOContentObject* current) {
    // The serial number is compared too, since a new object can reuse the address of a freed one.
    // Only a change from the last object counts: A, A, B, A raises the count three times.
    if (!current || (current == fLastObject && current->GetSerial() == fLastSerial)) return;
    fLastObject = current;
    fLastSerial = current->GetSerial();
    ++fUnique;
}

GAutoPtr<GrObjectID> GrDefaultLogging::ContentObjectID(GOObject* object) {
    GAutoPtr<GrObjectID> id(new GrContentObjectID(object));
    if (!fFallbackIdentifiers) return id;
    GRectBase<double> box;
    ObjectBox(object, box);
    // With fallback identifiers on, the area is added only if there is a box to make it from;
    // otherwise the plain identifier serves.
    if (box.IsEmpty()) return id;
    return GAutoPtr<GrObjectID>(new GrFallbackID(true, id.Release(), true, new GrAreaID(box)));
}

void GrDefaultLogging::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOContentObject* current = GOContext::CurrentElement();
    // An annotation takes precedence over the content being walked. Objects within it share its
    // identifier, so the running count is added to tell them apart.
    if (GOAnnotation* annotation = GrLoggingTop(GOContext::AnnotationStack())) {
        out = GAutoPtr<GrObjectID>(new GrAnnotationID(annotation));
        if (current) {
            NoteCurrentObject(current);
            out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fUnique));
        }
        return;
    }
    if (!GrLoggingFindStandIn().nested) {
        // In the page's own content the identifier names the element, else the page, else the
        // whole document.
        if (current)
            out = ContentObjectID(current);
        else if (GOPage* page = GrLoggingTop(GOContext::PageStack()))
            out = GAutoPtr<GrObjectID>(new GrPageID(page));
        else
            out = GAutoPtr<GrObjectID>(new GrDocumentID());
        return;
    }
    bool skip = false;
    if (GOObject* reporting = ReportingObject(skip)) {
        // Must come before fUnique is read. Three different objects drawn one after another by one
        // form share the form's identifier but get three counts, so their hits stay separate.
        NoteCurrentObject(current);
        out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, ContentObjectID(reporting).Release(), fUnique));
        return;
    }
    // Nothing on the page stands for this content, so each call takes a fresh number; two values
    // logged for the same object get different identifiers.
    out = GAutoPtr<GrObjectID>(new GrAnyObjectID(GrLoggingNextAnyObject()));
}
