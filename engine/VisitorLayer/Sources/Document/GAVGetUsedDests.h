#pragma once
// Walked over an object graph, it collects the destinations used: the
// "Dest" entry of every dictionary, and the "D" entry of GoTo and GoToR
// actions; names go into one set, strings into another.
#include <set>
#include <string>

#include "GAVisitor.h"

class GAVGetUsedDests : public GAVisitor {
public:
    void BeginDict(const GADict& dict) override;

    const std::set<std::string>& GetNames() const { return fNames; }
    const std::set<std::string>& GetStrings() const { return fStrings; }

private:
    void Add(const GAObject& value);

    std::set<std::string> fNames;
    std::set<std::string> fStrings;
};
