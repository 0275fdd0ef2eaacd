/*
 * Tidies the optional content configurations of a document in one pass of ChangeDocument. Each
 * configuration first gets its final name, made up if empty and numbered if taken, and then loses
 * its "AS" entry and an Order tree that does not list every layer; the log texts use the final
 * name. The four settings switch these steps separately and travel through fields, published
 * parameters and stored keys. SetUpMessages has to make the message configurations before anything
 * is logged.
 */
#include "GOVChangeOptionalContent.h"

#include <set>
#include <string>

#include "GADict.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCOrderNode.h"
#include "GOOCProperties.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

namespace {

// Names are handled as UTF-8 strings so that they can sit in a std::set and take a number at the
// end; GOVOptionalContentText turns them back.
std::string GOVOptionalContentKey(const GString& name) {
    return GBufferToStdString(name.Converted(GUTF8Encoding::Instance()));
}

GString GOVOptionalContentText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

// True if the layer stands anywhere below the node. Nodes with a layer are searched too, so one
// nested under another layer counts as listed.
bool GOVOptionalContentListed(const GOOCOrderNode* node, const GOOCGroup* group) {
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        const GOOCOrderNode* child = node->GetChild(i);
        if (child->GetGroup() == group || GOVOptionalContentListed(child, group)) return true;
    }
    return false;
}

}  // namespace

// The four low bits switch the steps: 1 missing names, 2 unique names, 4 Order, 8 "AS". For
// example 5 adds missing names and removes incomplete Order trees; the prototype's 15 turns all
// four on.
GOVChangeOptionalContent::GOVChangeOptionalContent(int32_t options)
    : fAddMissingNames((options & 1) != 0),
      fMakeNamesUnique((options & 2) != 0),
      fRemoveOrder((options & 4) != 0),
      fRemoveAS((options & 8) != 0) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x10000000u);
}

void GOVChangeOptionalContent::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOptionalContent(15)); }

GOVisitorBase* GOVChangeOptionalContent::Clone() const {
    GOVChangeOptionalContent* clone = new GOVChangeOptionalContent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOptionalContent::GetName(GString& out) const { GStringTable::GetString(473820, out); }
void GOVChangeOptionalContent::GetDescription(GString& out) const { GStringTable::GetString(473820, out); }

void GOVChangeOptionalContent::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fAddMissingNames);
    stored.PutBool(2, fMakeNamesUnique);
    stored.PutBool(3, fRemoveOrder);
    stored.PutBool(4, fRemoveAS);
}

void GOVChangeOptionalContent::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, 1, fAddMissingNames);
    GOVDocumentSupport::LoadBool(stored, 2, fMakeNamesUnique);
    GOVDocumentSupport::LoadBool(stored, 3, fRemoveOrder);
    GOVDocumentSupport::LoadBool(stored, 4, fRemoveAS);
    UpdateParameters();
}

void GOVChangeOptionalContent::PublishParameters() {
    SetParameter(GBuffer("AddMissingOCCDNames"), GValue(fAddMissingNames));
    SetParameter(GBuffer("MakeOCCDNamesUnique"), GValue(fMakeNamesUnique));
    SetParameter(GBuffer("RemoveOCCDOrderArray"), GValue(fRemoveOrder));
    SetParameter(GBuffer("RemoveOCCDASEntry"), GValue(fRemoveAS));
}

void GOVChangeOptionalContent::UpdateParameters() {
    ReplaceParameter(GBuffer("AddMissingOCCDNames"), GValue(fAddMissingNames));
    ReplaceParameter(GBuffer("MakeOCCDNamesUnique"), GValue(fMakeNamesUnique));
    ReplaceParameter(GBuffer("RemoveOCCDOrderArray"), GValue(fRemoveOrder));
    ReplaceParameter(GBuffer("RemoveOCCDASEntry"), GValue(fRemoveAS));
}

void GOVChangeOptionalContent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "AddMissingOCCDNames", fAddMissingNames);
    GOVDocumentSupport::ReadParameter(*this, "MakeOCCDNamesUnique", fMakeNamesUnique);
    GOVDocumentSupport::ReadParameter(*this, "RemoveOCCDOrderArray", fRemoveOrder);
    GOVDocumentSupport::ReadParameter(*this, "RemoveOCCDASEntry", fRemoveAS);
}

void GOVChangeOptionalContent::SetUpMessages() {
    fNamed = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fNamed, 4310930);
    fRenamed = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRenamed, 4310931);
    fOrderRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fOrderRemoved, 4310932);
    fASRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fASRemoved, 4310933);
}

int32_t GOVChangeOptionalContent::ChangeDocument(GODocument* document) {
    GOOCProperties* properties = document ? document->GetOCProperties(false) : nullptr;
    if (!properties) return 0;
    GTable<GOOCConfigDict*> configs;
    properties->GetConfigs(configs);
    GTable<GOOCGroup*> groups;
    properties->GetGroups(groups);
    std::set<std::string> seen;
    int32_t counter = 0;
    bool changed = false;
    for (int32_t i = 0; i < configs.Count(); ++i) {
        GOOCConfigDict* config = configs[i];
        if (!config) continue;
        std::string name = GOVOptionalContentKey(config->GetName());
        if (fAddMissingNames && name.empty()) {
            // The counter rises only when a name is made up, so the first two are Config_0 and
            // Config_1, wherever their configurations stand. A clash with an earlier name is left
            // to the next step.
            name = "Config_" + std::to_string(counter++);
            config->SetName(GOVOptionalContentText(name));
            LogConfiguration(fNamed);
            changed = true;
        }
        if (fMakeNamesUnique && seen.count(name)) {
            std::string candidate;
            // The number starts at 1 again for each clash, and only names met earlier count.
            // Print, Print, Print1 becomes Print, Print1, Print11, as the third name is taken by
            // then. If empty names are not filled, a second empty one becomes 1.
            for (int32_t n = 1;; ++n) {
                candidate = name + std::to_string(n);
                if (!seen.count(candidate)) break;
            }
            name = candidate;
            config->SetName(GOVOptionalContentText(name));
            LogConfiguration(fRenamed);
            changed = true;
        }
        seen.insert(name);
        const GADict& dict = config->GetDict();
        if (fRemoveAS && dict.Has(GName("AS"))) {
            dict.Remove(GName("AS"));
            LogConfigurationWithText(fASRemoved, GBuffer("ConfigName"), GOVOptionalContentText(name));
            changed = true;
        }
        if (fRemoveOrder) {
            config->ReadOrder();
            // An empty tree has nothing to remove. This and the next continue skip only the Order
            // step, the last one; a step placed after it would be skipped too.
            if (config->GetChildCount() == 0) continue;
            // One layer missing from the tree is enough to drop it all. With no layers in the
            // document the tree counts as complete and is kept.
            bool complete = true;
            for (int32_t g = 0; g < groups.Count() && complete; ++g)
                complete = GOVOptionalContentListed(config, groups[g]);
            if (complete) continue;
            config->DeleteChildren();
            config->WriteOrder();
            LogConfigurationWithText(fOrderRemoved, GBuffer("ConfigName"), GOVOptionalContentText(name));
            changed = true;
        }
    }
    return changed ? 3 : 0;
}
