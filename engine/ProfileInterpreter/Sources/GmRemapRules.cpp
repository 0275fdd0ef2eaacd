/*
 * Builds colour-remap tables rule by rule and turns a filled table into a fix on a visitor list.
 * The adders all go through one append and then set just the fields their kind of rule needs.
 * Making the fix empties the table, so the same object can be filled again for the next one.
 */
#include "GmRemapRules.h"

#include "GOVChangeColorRemap.h"
#include "GmCategoryBuilders.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

// The table owns a rule only once the append has succeeded, so a throwing append must delete it
// here. The returned reference ends with the next Clear.
GOVColorRemapData& GmRemapRules::Add() {
    auto* rule = new GOVColorRemapData();
    try {
        fRules.Append(rule);
    } catch (...) {
        delete rule;
        throw;
    }
    return *rule;
}

// Sets no target, so keeping the colour rests on the default target of a new rule.
void GmRemapRules::AddKeep(int32_t space) { Add().SetSourceColorSpace(space); }

void GmRemapRules::AddConvert(int32_t space, int32_t target) {
    GOVColorRemapData& rule = Add();
    rule.SetSourceColorSpace(space);
    rule.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    rule.SetTargetColorSpace(target);
}

GOVColorRemapData& GmRemapRules::AddSpecial(int32_t range, int32_t targetKind) {
    GOVColorRemapData& rule = Add();
    rule.SetSourceKind(GOVColorRemapData::kSourceSpecialRange);
    rule.SetSpecialRange(range);
    rule.SetSpecialRangeIncludesICC(true);
    rule.SetTargetKind(targetKind);
    return rule;
}

GOVColorRemapData& GmRemapRules::AddSpecialToSpace(int32_t range, int32_t target) {
    GOVColorRemapData& rule = AddSpecial(range, GOVColorRemapData::kTargetColorSpace);
    rule.SetTargetColorSpace(target);
    return rule;
}

void GmRemapRules::AddSpecialToColor(int32_t range, const GOColorSpec& color) {
    AddSpecial(range, GOVColorRemapData::kTargetSpecificColor).SetTargetColor(color);
}

void GmRemapRules::AddOthersToSpace(int32_t target) {
    GOVColorRemapData& rule = Add();
    rule.SetSourceKind(GOVColorRemapData::kSourceAllOther);
    rule.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    rule.SetTargetColorSpace(target);
}

void GmRemapRules::Clear() {
    for (int32_t i = fRules.Count() - 1; i >= 0; --i) delete fRules[i];
    fRules.RemoveAll();
}

// The empty test must come before the closing rule is added: after that the table always holds a
// rule, and a fix would be made with nothing to remap.
void GmCategoryBuilders::AddRemapFix(GmRemapRules& rules, GmVisitorList& list, bool log) {
    if (rules.IsEmpty()) return;
    list.Append(GmProfileBuild::NewSelectAll());
    rules.Add().SetSourceKind(GOVColorRemapData::kSourceAllOther);
    AddRemapFixAsIs(rules, list, log);
}

void GmCategoryBuilders::AddRemapFixAsIs(GmRemapRules& rules, GmVisitorList& list, bool log) {
    auto* fix = new GOVChangeColorRemap(rules.Table(), 2);
    fix->EnableLogging(log);
    list.Append(fix);
    rules.Clear();
}
