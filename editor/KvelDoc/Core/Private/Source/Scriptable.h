#pragma once
// Named, typed properties of contents and content objects, by which modules
// attach their own data to document objects, and the object's name. A copy
// carries its own clones of the values; the program-wide copy hooks then
// decide what else goes over.
#include <boost/function.hpp>
#include <vector>

#include "BasicProperties.h"
#include "Uni16String.h"

namespace KvelDoc {

class Scriptable : public KvelProp::BasicProperties<KvelSys::Core::uni16string> {
public:
    // Called with (source, new copy).
    using CopyHook = boost::function<void(const Scriptable&, Scriptable&)>;

    Scriptable() = default;
    // Deep copy of the values and the name, then every copy hook; an empty
    // hook raises boost::bad_function_call and no copy is made.
    Scriptable(const Scriptable& source);
    Scriptable& operator=(const Scriptable&) = default;
    ~Scriptable() override;

    const KvelSys::Core::uni16string& GetName() const { return fName; }
    // An equal name changes nothing.
    void SetName(const KvelSys::Core::uni16string& name);

    // Applies from the next copy on, also when registered by a hook during
    // a copy.
    static void RegisterCopyHook(const CopyHook& hook);
    static void RunCopyHooks(const Scriptable& source, Scriptable& target);

private:
    static std::vector<CopyHook>& CopyHooks();

    KvelSys::Core::uni16string fName;
};

}  // namespace KvelDoc
