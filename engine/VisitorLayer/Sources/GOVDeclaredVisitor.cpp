/*
 * Gives a declared action its shared behaviour: the constructor records name, family, identity and
 * integer arguments, the parameter methods store and reload those arguments, and visiting the
 * document ends in an exception. Registration is separate: a block carries the function that makes
 * the prototypes and passes them to the registry one by one.
 */
#include "GOVDeclaredVisitor.h"

#include "GException.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVDeclaredVisitors.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

void GOVDeclaredRegister() {
    const std::vector<GOVisitorBase*> prototypes = GOVDeclaredVisitors::MakePrototypes();
    // Declared outside the try so that the handler knows where registration stopped. If the entry
    // at index 3 is refused, deletion starts at index 4.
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

// The class name is kept as a pointer, not copied, so it must outlive the visitor; string literals
// do.
GOVDeclaredVisitor::GOVDeclaredVisitor(const char* className, int32_t family, int32_t identity,
                                       std::initializer_list<int32_t> arguments)
    : fClassName(className), fFamily(family), fHandler(this) {
    for (int32_t argument : arguments) fArguments.Append(argument);
    // The document only: the action fails before any content is opened.
    fStrategy.AddTypes(GOTypeSet(GODocument::kKind));
    SetIdentityNumber(identity);
    SetGroupingClass(kGroupAnywhere);
}

// The handler is built anew because it must refer to the copy, not to the source.
GOVDeclaredVisitor::GOVDeclaredVisitor(const GOVDeclaredVisitor& other)
    : GOVisitorBase(other),
      fClassName(other.fClassName),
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
    for (int32_t i = 0; i < fArguments.Count(); ++i) stored.PutLong(i, fArguments[i]);
}

// The constructor fixes the number of arguments, so stored keys beyond it are not read.
void GOVDeclaredVisitor::LoadParameters(const GOValueDict& stored) {
    for (int32_t i = 0; i < fArguments.Count(); ++i) stored.GetLong(i, fArguments[i]);
}

void GOVDeclaredVisitor::VisitDocument(GODocument*) {
    GString text(fClassName);
    text.Append(GString(" cannot run in this version of the program"));
    throw GCustomException(kNotAvailableMessage, text);
}

// Arguments 7 and 3 give "(7, 3)"; an empty table gives "()".
std::string GOVDeclaredVisitor::DescribeArguments() const {
    std::string out = "(";
    for (int32_t i = 0; i < fArguments.Count(); ++i) out += (i ? ", " : "") + std::to_string(fArguments[i]);
    return out + ")";
}

GOVRegistrationBlock* GOVDeclaredVisitor::MakeRegistration() {
    return new GOVRegistrationBlock(GOVDeclaredRegister, nullptr);
}
