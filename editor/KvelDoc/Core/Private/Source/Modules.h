#pragma once
// The editor's modules, each one object known by a four-character code and
// made on first request from the factory registered for it; and a registry
// where a module publishes an object under an interface's name for other
// modules to find without linking them. Both are process-wide and used from
// the user-interface thread only.
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

#include "BasicProperties.h"
#include "Uni16String.h"

namespace KvelDoc {

class Module : private boost::noncopyable {
public:
    virtual ~Module();
    virtual void GetName(KvelSys::Core::uni16string& name) const = 0;

    KvelProp::BasicProperties<long>& GetProperties() { return fProperties; }

private:
    KvelProp::BasicProperties<long> fProperties;
};

// A new module, owned by the registry.
using ModuleFactory = boost::function<Module*()>;

// False, keeping the earlier factory, when the code has one.
bool RegisterModule(int32_t code, const ModuleFactory& factory);
// The module made for the code, made now when there is none and a factory
// is registered; null without a factory (and while DestroyModules runs).
Module* GetModule(int32_t code);
// Deletes the made modules, the last made first, and forgets every factory.
void DestroyModules();

template <typename T>
std::string TypeName() {
    return typeid(T).name();
}

namespace ObjectRegistry {

class Object : private boost::noncopyable {
public:
    virtual ~Object();
};

// Objects are not owned.
using Map = std::map<std::string, Object*>;

Map& Instance();
// Replaces an earlier object under the name.
void Register(const std::string& name, Object* object);
Object* Find(const std::string& name);

// Null also when the object published under T's name is no T.
template <typename T>
T* Find() {
    return dynamic_cast<T*>(Find(TypeName<T>()));
}

}  // namespace ObjectRegistry

}  // namespace KvelDoc
