#include "GOVDeclaredVisitor.h"

#include <algorithm>
#include <cstdio>

#include "GException.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVDeclaredVisitors.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

void GOVDeclaredRegister() {
    std::vector<GOVisitorBase*> prototypes = GOVDeclaredVisitors::MakePrototypes();
    for (GOVisitorBase* graphics : GOVDeclaredVisitors::MakeGraphicsPrototypes()) prototypes.push_back(graphics);
    for (GOVisitorBase* more : GOVDeclaredVisitors::MakeColorManagementPrototypes()) prototypes.push_back(more);
    for (GOVisitorBase* content : GOVDeclaredVisitors::MakeLineArtAndContentPrototypes()) prototypes.push_back(content);
    for (GOVisitorBase* compliance : GOVDeclaredVisitors::MakeCompliancePrototypes()) prototypes.push_back(compliance);
    size_t next = 0;
    try {
        for (; next < prototypes.size(); ++next) GOVRegistry::RegisterPrototype(prototypes[next]);
    } catch (...) {
        // The registry deleted the one it refused; the rest are still ours.
        for (++next; next < prototypes.size(); ++next) delete prototypes[next];
        throw;
    }
}

}  // namespace

GOVDeclaredArgument::GOVDeclaredArgument(const GTable<int32_t>& value) : fKind(kList) {
    for (int32_t i = 0; i < value.Count(); ++i) fList.push_back(value[i]);
}

GOVDeclaredArgument GOVDeclaredArgument::None() { return GOVDeclaredArgument(); }

std::string GOVDeclaredArgument::Describe() const {
    switch (fKind) {
        case kInteger: return std::to_string(fInteger);
        case kReal: {
            char text[40];
            std::snprintf(text, sizeof(text), "%g", fReal);
            return text;
        }
        case kText: return "\"" + fText.ToStdString(GUTF8Encoding::Instance()) + "\"";
        case kList: {
            std::string out = "[";
            for (size_t i = 0; i < fList.size(); ++i) out += (i ? ", " : "") + std::to_string(fList[i]);
            return out + "]";
        }
        default: return "none";
    }
}

void GOVDeclaredArgument::Save(GOValueDict& stored, int32_t key) const {
    switch (fKind) {
        case kInteger: stored.PutLong(key, fInteger); break;
        case kReal: stored.PutDouble(key, fReal); break;
        case kText: stored.PutString(key, fText); break;
        case kList: {
            GTable<int32_t> list;
            for (int32_t value : fList) list.Append(value);
            stored.PutLongTable(key, list);
            break;
        }
        default: break;
    }
}

void GOVDeclaredArgument::Load(const GOValueDict& stored, int32_t key) {
    switch (fKind) {
        case kInteger: stored.GetLong(key, fInteger); break;
        case kReal: stored.GetDouble(key, fReal); break;
        case kText: stored.GetString(key, fText); break;
        case kList: {
            GTable<int32_t> list;
            if (!stored.GetLongTable(key, list)) break;
            fList.clear();
            for (int32_t i = 0; i < list.Count(); ++i) fList.push_back(list[i]);
            break;
        }
        default: break;
    }
}

GOVDeclaredVisitor::GOVDeclaredVisitor(const char* className, int32_t family, int32_t identity,
                                       std::initializer_list<GOVDeclaredArgument> arguments)
    : fClassName(className), fFamily(family), fArguments(arguments), fHandler(this) {
    // The document only: the action fails before any content is opened.
    fStrategy.AddTypes(GOTypeSet(GODocument::kKind));
    SetIdentityNumber(identity);
    SetGroupingClass(kGroupAnywhere);
}

GOVDeclaredVisitor::GOVDeclaredVisitor(const GOVDeclaredVisitor& other)
    : GOVisitorBase(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fClassName(other.fClassName),
      fOptionsOn(other.fOptionsOn),
      fFamily(other.fFamily),
      fArguments(other.fArguments),
      fStrategy(other.fStrategy),
      fHandler(this) {}

GOVDeclaredVisitor::~GOVDeclaredVisitor() = default;

int32_t GOVDeclaredVisitor::GetCategory() const { return fFamily == kFamilyCheck ? 3 : 2; }

void GOVDeclaredVisitor::GetName(GString& out) const {
    GOVisitorBase::GetName(out);
    out.Append(GString(" ("));
    out.Append(GString(fClassName));
    out.Append(GString(")"));
}

void GOVDeclaredVisitor::SaveParameters(GOValueDict& stored) {
    for (size_t i = 0; i < fArguments.size(); ++i) fArguments[i].Save(stored, static_cast<int32_t>(i));
}

void GOVDeclaredVisitor::LoadParameters(const GOValueDict& stored) {
    for (size_t i = 0; i < fArguments.size(); ++i) fArguments[i].Load(stored, static_cast<int32_t>(i));
}

void GOVDeclaredVisitor::VisitDocument(GODocument*) {
    // What it would have judged counts as failed for its category.
    SetFailed();
    GString text(fClassName);
    text.Append(GString(" cannot run in this version of the program"));
    throw GCustomException(kNotAvailableMessage, text);
}

std::string GOVDeclaredVisitor::DescribeArguments() const {
    std::string out = "(";
    for (size_t i = 0; i < fArguments.size(); ++i) out += (i ? ", " : "") + fArguments[i].Describe();
    out += ")";
    for (const std::string& option : fOptionsOn) out += " " + option;
    return out;
}

void GOVDeclaredVisitor::SetOption(const char* name, bool on) {
    const auto found = std::find(fOptionsOn.begin(), fOptionsOn.end(), name);
    if (on && found == fOptionsOn.end()) fOptionsOn.push_back(name);
    if (!on && found != fOptionsOn.end()) fOptionsOn.erase(found);
}

bool GOVDeclaredVisitor::GetOption(const char* name) const {
    return std::find(fOptionsOn.begin(), fOptionsOn.end(), name) != fOptionsOn.end();
}

GOVRegistrationBlock* GOVDeclaredVisitor::MakeRegistration() {
    return new GOVRegistrationBlock(GOVDeclaredRegister, nullptr);
}
