#include "Modules.h"

#include <utility>
#include <vector>

namespace KvelDoc {

namespace {

struct ModuleRegistry {
    std::map<int32_t, ModuleFactory> factories;
    std::map<int32_t, Module*> instances;
    std::vector<Module*> creationOrder;
    bool destroying = false;
};

ModuleRegistry& Registry() {
    static ModuleRegistry registry;
    return registry;
}

}  // namespace

Module::~Module() = default;

bool RegisterModule(int32_t code, const ModuleFactory& factory) {
    return Registry().factories.emplace(code, factory).second;
}

Module* GetModule(int32_t code) {
    ModuleRegistry& registry = Registry();
    if (registry.destroying) return nullptr;
    const auto made = registry.instances.find(code);
    if (made != registry.instances.end() && made->second) return made->second;
    const auto factory = registry.factories.find(code);
    if (factory == registry.factories.end()) return nullptr;
    // The factory may itself ask for modules: the maps are looked up again
    // afterwards.
    Module* module = factory->second();
    if (!module) return nullptr;
    registry.instances[code] = module;
    registry.creationOrder.push_back(module);
    return module;
}

void DestroyModules() {
    ModuleRegistry& registry = Registry();
    if (registry.destroying) return;
    // A module's destructor may ask for modules: it is answered null, and it
    // finds neither a deleted module nor a factory to make a new one with.
    std::vector<Module*> order;
    order.swap(registry.creationOrder);
    registry.instances.clear();
    registry.factories.clear();
    registry.destroying = true;
    for (auto module = order.rbegin(); module != order.rend(); ++module) delete *module;
    registry.destroying = false;
}

namespace ObjectRegistry {

Object::~Object() = default;

Map& Instance() {
    static Map objects;
    return objects;
}

void Register(const std::string& name, Object* object) { Instance()[name] = object; }

Object* Find(const std::string& name) {
    const Map& objects = Instance();
    const auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second;
}

}  // namespace ObjectRegistry

}  // namespace KvelDoc
