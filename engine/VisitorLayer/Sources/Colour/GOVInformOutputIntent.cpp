/*
 * Walks a document's output intents in order and logs one hit per non-null entry, followed by
 * facts on its subtype, keys, values and absent required keys. The loop stores the position in
 * fIntentIndex before each entry is handled, and MakeObjectID reads that member to give the entry
 * an id of its own. Key names are carried as string-table numbers, while the texts found in the
 * document are carried as strings.
 */
#include "GOVInformOutputIntent.h"

#include "GAName.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GrUniqueObjectID.h"
#include "GrValueBuffer.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"

namespace {

constexpr int32_t kGOVInformOutputIntentName = 433195;
constexpr int32_t kGOVInformOutputIntentMessage = 4309916;
// The words of the keys.
constexpr int32_t kGOVIOIWordSubtype = 4309702;
constexpr int32_t kGOVIOIWordCondition = 4309703;
constexpr int32_t kGOVIOIWordIdentifier = 4309704;
constexpr int32_t kGOVIOIWordRegistry = 4309705;
constexpr int32_t kGOVIOIWordInfo = 4309706;
constexpr int32_t kGOVIOIWordProfile = 4309707;

void GOVInformOutputIntentRegister() { GOVRegistry::RegisterPrototype(new GOVInformOutputIntent()); }

// Wraps each number as a string-id value, in the order given; an empty list yields an empty table.
GAutoPtr<GrValue> GOVIOIWords(const GTable<int32_t>& words) {
    GAutoPtr<GrValue> table(new GrValueTable());
    for (int32_t i = 0; i < words.Count(); ++i)
        static_cast<GrValueTable*>(table.Get())->Append(GAutoPtr<GrValue>(new GrValueStringID(words[i])));
    return table;
}

}  // namespace

GOVInformOutputIntent::GOVInformOutputIntent() { SetIdentityNumber(kIdentity); }

void GOVInformOutputIntent::GetName(GString& out) const { GStringTable::GetString(kGOVInformOutputIntentName, out); }
void GOVInformOutputIntent::GetDescription(GString& out) const { GetName(out); }

void GOVInformOutputIntent::SetUpMessages() { SetMessage(kGOVInformOutputIntentMessage); }

// The inherited id is wrapped with fIntentIndex, so two intents of one document get different ids.
// It depends on InformDocument having set the index before the hit is logged.
void GOVInformOutputIntent::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVInformLogWhenRun::MakeObjectID(inner);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fIntentIndex));
}

GOVRegistrationBlock* GOVInformOutputIntent::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformOutputIntentRegister, nullptr);
}

void GOVInformOutputIntent::InformDocument(GODocument* object) {
    GTable<GOOutputIntent*> intents;
    object->GetOutputIntents(intents);
    fIntentIndex = 0;
    for (int32_t i = 0; i < intents.Count(); ++i) {
        // The index counts null entries too: for a table of intent, null, intent the ids use 0 and
        // 2.
        fIntentIndex = i;
        if (intents[i]) InformIntent(*intents[i]);
    }
}

GString GOVInformOutputIntent::ProfileDescription(const GOOutputIntent& intent) {
    GString description;
    try {
        GAObject profile;
        intent.GetDestOutputProfile(profile);
        if (profile.GetType() != kGAStream) return description;
        GICCProfileReader reader(GAStream(profile).GetInStream(true), true);
        reader.GetDescription(description);
    } catch (const GException&) {
        // Drops whatever the reader may have written before it threw, so a failure looks the same
        // as having no description.
        description.Clear();
    }
    return description;
}

// The subtype and the identifier are treated as required and go to the missing list when absent;
// the condition, registry, info and profile description are just left out.
void GOVInformOutputIntent::InformIntent(const GOOutputIntent& intent) {
    GTable<int32_t> words, missing;
    GAutoPtr<GrValue> values(new GrValueTable());
    // Words and values grow together, so entry n of "Keys" names entry n of "Values". With just an
    // identifier and an info text, both tables have two entries.
    auto add = [&](int32_t word, const GString& text) {
        words.Append(word);
        static_cast<GrValueTable*>(values.Get())->Append(GAutoPtr<GrValue>(new GrValueString(text)));
    };
    LogHit();
    GAObject subtype;
    intent.GetDict().Get(subtype, GName("S"));
    if (subtype.GetType() == kGAName) {
        GBuffer bytes;
        GAName(subtype).GetString(bytes);
        LogFact("SubType", GAutoPtr<GrValue>(new GrValueBuffer(bytes)));
    } else {
        // The fact is logged even without a name under "S", as an empty string, so that each
        // record has a "SubType".
        LogFact("SubType", GAutoPtr<GrValue>(new GrValueString(GString())));
        missing.Append(kGOVIOIWordSubtype);
    }
    SetFound();
    GString text;
    if (intent.GetOutputCondition(text)) add(kGOVIOIWordCondition, text);
    if (intent.GetOutputConditionIdentifier(text))
        add(kGOVIOIWordIdentifier, text);
    else
        missing.Append(kGOVIOIWordIdentifier);
    if (intent.GetRegistryName(text)) add(kGOVIOIWordRegistry, text);
    if (intent.GetInfo(text)) add(kGOVIOIWordInfo, text);
    const GString description = ProfileDescription(intent);
    if (!description.IsEmpty()) add(kGOVIOIWordProfile, description);
    LogFact("Keys", GOVIOIWords(words));
    LogFact("Values", values);
    // The shape of the value follows the count: an empty string for none, a single string id for
    // one, a table for two.
    if (missing.IsEmpty())
        LogFact("RequiredEmptyKeys", GAutoPtr<GrValue>(new GrValueString(GString())));
    else if (missing.Count() == 1)
        LogFact("RequiredEmptyKeys", GAutoPtr<GrValue>(new GrValueStringID(missing[0])));
    else
        LogFact("RequiredEmptyKeys", GOVIOIWords(missing));
}
