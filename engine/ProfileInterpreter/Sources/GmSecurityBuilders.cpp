#include "GOVDocumentSecurity.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// Appends "Select all" and copies of the collected checks, when there are any.
void GmSecurityHandOver(GmVisitorList& collected, GmVisitorList& checks) {
    if (collected.IsEmpty()) return;
    checks.Append(build::NewSelectAll());
    checks.AppendCopies(collected);
}

// A permission check of the value key (0 allowed, 1 not allowed: the state
// that is a problem). `fallback` says whether an unknown value is taken as
// "allowed" (the printing builder) or builds nothing.
void GmSecurityPermission(GmProfile& profile, GmVisitorList& collected, int32_t checkKey, int32_t valueKey,
                          int32_t permission, bool fallback) {
    if (!build::ReadSwitch(profile, checkKey)) return;
    int32_t value = build::ReadInt(profile, valueKey);
    if (value != 0 && value != 1) {
        build::ClearFullyRecognised();
        if (!fallback) return;
        value = 0;
    }
    build::AddCheck(collected, profile, checkKey, new GOVCheckDocPermissions(permission, value != 0));
}

}  // namespace

void GmCategoryBuilders::BuildSecurity(GmProfile& profile, GmVisitorList& checks) {
    {
        // Security type: each type that is a problem; 5004 reports any.
        static const struct {
            int32_t key;
            int32_t type;
            bool mustBe;
        } kTypes[] = {{5001, 0, false}, {5002, 1, false}, {5003, 2, false},
                      {34000, 8, false}, {34001, 10, false}, {5004, 0, true}};
        GmVisitorList collected;
        if (build::ReadSwitch(profile, 5000))
            for (const auto& type : kTypes)
                if (build::ReadSwitch(profile, type.key))
                    build::AddCheck(collected, profile, 5000, new GOVCheckDocEncryption(type.type, GString(), type.mustBe));
        GmSecurityHandOver(collected, checks);
    }
    {
        GmVisitorList collected;
        GmSecurityPermission(profile, collected, 5005, 5006, 1, true);
        GmSecurityPermission(profile, collected, 5007, 5008, 2, true);
        GmSecurityHandOver(collected, checks);
    }
    // Editing content, copying, editing annotations, filling in forms,
    // accessibility, assembly.
    static const int32_t kPermissions[][3] = {{5013, 5014, 4}, {5009, 5010, 5}, {5015, 5016, 6},
                                              {5017, 5018, 7}, {5011, 5012, 8}, {5019, 5020, 9}};
    for (const auto& permission : kPermissions) {
        GmVisitorList collected;
        GmSecurityPermission(profile, collected, permission[0], permission[1], permission[2], false);
        GmSecurityHandOver(collected, checks);
    }
}
