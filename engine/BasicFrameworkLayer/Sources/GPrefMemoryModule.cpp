/*
 * Moves settings between the live and the stored table by building a full copy and swapping it in,
 * so a failed copy changes neither.
 */
#include "GPrefMemoryModule.h"

GPrefMemoryModule::GPrefMemoryModule() : GPrefModule(nullptr) {}

GPrefMemoryModule::~GPrefMemoryModule() {}

void GPrefMemoryModule::Load() {
    GPrefTable copy(fStored);
    MutableGroups().Swap(copy);
    SetModified(false);
}

void GPrefMemoryModule::Save() {
    if (!IsModified()) return;
    GPrefTable copy(Groups());
    fStored.Swap(copy);
    SetModified(false);
}
