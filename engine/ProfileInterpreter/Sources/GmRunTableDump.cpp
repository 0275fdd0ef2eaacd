#include "GmRunTableDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "GOVDeclaredVisitor.h"
#include "GOVSelectOperator.h"
#include "GOVSetReportContext.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"

namespace {

std::string GmDumpClassName(const GOVisitorBase& visitor) {
    if (const auto* declared = dynamic_cast<const GOVDeclaredVisitor*>(&visitor)) return declared->GetClassName();
    const char* mangled = typeid(visitor).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

std::string GmDumpArguments(const GOVisitorBase& visitor) {
    if (const auto* declared = dynamic_cast<const GOVDeclaredVisitor*>(&visitor)) return declared->DescribeArguments();
    if (const auto* select = dynamic_cast<const GOVSelectOperator*>(&visitor))
        return "(" + std::to_string(select->GetCode()) + ")";
    if (const auto* context = dynamic_cast<const GOVSetReportContext*>(&visitor))
        return "(" + std::to_string(context->GetContextMessage()) + ")";
    return "()";
}

}  // namespace

std::string GmDumpVisitor(const GOVisitorBase& visitor) {
    return GmDumpClassName(visitor) + " " + std::to_string(visitor.GetIdentityCode()) + " " +
           GmDumpArguments(visitor) + " level=" + std::to_string(visitor.GetLevel()) +
           " signoff=" + (visitor.GetAllowSignOff() ? "1" : "0");
}

std::string GmDumpRunTable(const GOVTable& table) {
    std::string out;
    const GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    for (int32_t i = 0; i < visitors.Count(); ++i) out += std::to_string(i + 1) + " " + GmDumpVisitor(*visitors[i]) + "\n";
    return out;
}
