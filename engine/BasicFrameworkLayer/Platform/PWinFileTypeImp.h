#pragma once
// File-type descriptions from the registry of file classes: the key
// "." + extension under the classes root names a class, and the class's key
// holds the description, each as the key's default string value.
#include "GFileTypeImp.h"

class PWinFileTypeImp : public GFileTypeImp {
public:
    bool GetDescription(const GString& extension, GString& out) override;
};
