#pragma once
// The document model's double dispatch: every visitable thing accepts a
// visitor, which has one begin and one end visit per class. A visit that a
// visitor leaves alone forwards to the visit of the class's base, so a
// visitor written for a base class also sees every class below it. Classes
// of other modules are seen as themselves through Visitor<E>, else as their
// nearest base here.
#include <boost/function.hpp>
#include <type_traits>
#include <utility>

namespace KvelDoc {

class VisitorBase;
class ContentObject;
class Selectable;
class Transformable;
class Clippable;
class Blendable;
class Fillable;
class Strokable;
class Shape;
class Path;
class Text;
class Group;
class Layer;
class Form;
class MarkedGroup;
class Content;
class FormContent;
class PageContent;
class Page;
class Document;

class Visitable {
public:
    virtual ~Visitable() = default;
    // The begin visit of the object's class, its children when that
    // answered true, then the end visit whatever it answered.
    virtual void Accept(VisitorBase& visitor) = 0;
    // Accept on each child in order; nothing for leaves.
    virtual void AcceptChildren(VisitorBase& visitor);
};

// A begin visit answers whether to descend into the object's children.
class VisitorBase {
public:
    virtual ~VisitorBase() = 0;

    virtual bool VisitForm(Form& object);
    virtual bool VisitLayer(Layer& object);
    virtual bool VisitMarkedGroup(MarkedGroup& object);
    virtual bool VisitGroup(Group& object);
    virtual bool VisitText(Text& object);
    virtual bool VisitPath(Path& object);
    virtual bool VisitShape(Shape& object);
    virtual bool VisitStrokable(Strokable& object);
    virtual bool VisitFillable(Fillable& object);
    virtual bool VisitBlendable(Blendable& object);
    virtual bool VisitClippable(Clippable& object);
    virtual bool VisitTransformable(Transformable& object);
    virtual bool VisitSelectable(Selectable& object);
    virtual bool VisitContentObject(ContentObject& object);
    virtual bool VisitFormContent(FormContent& object);
    virtual bool VisitPageContent(PageContent& object);
    virtual bool VisitContent(Content& object);
    virtual bool VisitPage(Page& object);
    virtual bool VisitDocument(Document& object);

    virtual void LeaveForm(Form& object);
    virtual void LeaveLayer(Layer& object);
    virtual void LeaveMarkedGroup(MarkedGroup& object);
    virtual void LeaveGroup(Group& object);
    virtual void LeaveText(Text& object);
    virtual void LeavePath(Path& object);
    virtual void LeaveShape(Shape& object);
    virtual void LeaveStrokable(Strokable& object);
    virtual void LeaveFillable(Fillable& object);
    virtual void LeaveBlendable(Blendable& object);
    virtual void LeaveClippable(Clippable& object);
    virtual void LeaveTransformable(Transformable& object);
    virtual void LeaveSelectable(Selectable& object);
    virtual void LeaveContentObject(ContentObject& object);
    virtual void LeaveFormContent(FormContent& object);
    virtual void LeavePageContent(PageContent& object);
    virtual void LeaveContent(Content& object);
    virtual void LeavePage(Page& object);
    virtual void LeaveDocument(Document& object);
};

// The visits of a class T of another module, for a visitor that wants to see
// T as itself.
template <typename T>
class Visitor {
public:
    virtual bool Visit(T& object) = 0;
    virtual void EndVisit(T&) {}
    virtual ~Visitor() = default;
};

// The two visits of each class that has its own; undefined for the others.
template <typename T>
struct VisitSlots;

#define KVELDOC_VISIT_SLOTS(T)                                                                   \
    template <>                                                                                  \
    struct VisitSlots<T> {                                                                       \
        static bool Begin(VisitorBase& visitor, T& object) { return visitor.Visit##T(object); } \
        static void End(VisitorBase& visitor, T& object) { visitor.Leave##T(object); }          \
        class Override : public VisitorBase {                                                    \
        public:                                                                                  \
            bool Visit##T(T& object) override { return Begin(object); }                         \
                                                                                                 \
        protected:                                                                               \
            virtual bool Begin(T& object) = 0;                                                   \
        };                                                                                       \
    };
KVELDOC_VISIT_SLOTS(Form)
KVELDOC_VISIT_SLOTS(Layer)
KVELDOC_VISIT_SLOTS(MarkedGroup)
KVELDOC_VISIT_SLOTS(Group)
KVELDOC_VISIT_SLOTS(Text)
KVELDOC_VISIT_SLOTS(Path)
KVELDOC_VISIT_SLOTS(Shape)
KVELDOC_VISIT_SLOTS(Strokable)
KVELDOC_VISIT_SLOTS(Fillable)
KVELDOC_VISIT_SLOTS(Blendable)
KVELDOC_VISIT_SLOTS(Clippable)
KVELDOC_VISIT_SLOTS(Transformable)
KVELDOC_VISIT_SLOTS(Selectable)
KVELDOC_VISIT_SLOTS(ContentObject)
KVELDOC_VISIT_SLOTS(FormContent)
KVELDOC_VISIT_SLOTS(PageContent)
KVELDOC_VISIT_SLOTS(Content)
KVELDOC_VISIT_SLOTS(Page)
KVELDOC_VISIT_SLOTS(Document)
#undef KVELDOC_VISIT_SLOTS

template <typename T, typename = void>
struct HasOwnVisits : std::false_type {};
template <typename T>
struct HasOwnVisits<T, std::void_t<decltype(&VisitSlots<T>::Begin)>> : std::true_type {};

// Accept of a class that has its own visits.
template <typename T>
void AcceptAs(T& object, VisitorBase& visitor) {
    if (VisitSlots<T>::Begin(visitor, object)) object.AcceptChildren(visitor);
    VisitSlots<T>::End(visitor, object);
}

// Accept of a class E of another module deriving from Base: through
// Visitor<E> when the visitor has it (and nothing else is called), else
// exactly as Base.
template <typename E, typename Base>
void AcceptExtension(E& object, VisitorBase& visitor) {
    if (auto* own = dynamic_cast<Visitor<E>*>(&visitor)) {
        if (own->Visit(object)) object.AcceptChildren(visitor);
        own->EndVisit(object);
        return;
    }
    object.Base::Accept(visitor);
}

// A predicate or callback that holds for every object.
template <typename T>
struct True {
    bool operator()(T&) const { return true; }
};

template <typename T>
using VisitCallback = boost::function<bool(T&)>;

// The visit of a T made of callbacks: the action's result when the predicate
// holds, else the otherwise callback's. An empty callback raises
// boost::bad_function_call when it is called.
template <typename T>
class SimpleVisitorCallbacks {
public:
    SimpleVisitorCallbacks(VisitCallback<T> action, VisitCallback<T> predicate, VisitCallback<T> otherwise)
        : fAction(std::move(action)), fPredicate(std::move(predicate)), fOtherwise(std::move(otherwise)) {}

protected:
    bool Decide(T& object) { return fPredicate(object) ? fAction(object) : fOtherwise(object); }

private:
    VisitCallback<T> fAction;
    VisitCallback<T> fPredicate;
    VisitCallback<T> fOtherwise;
};

template <typename T, bool OwnVisits>
class SimpleVisitorBase;

// T's own begin visit is the only one overridden.
template <typename T>
class SimpleVisitorBase<T, true> : public VisitSlots<T>::Override, public SimpleVisitorCallbacks<T> {
public:
    using SimpleVisitorCallbacks<T>::SimpleVisitorCallbacks;

protected:
    bool Begin(T& object) override { return this->Decide(object); }
};

// A class of another module, seen through Visitor<T>.
template <typename T>
class SimpleVisitorBase<T, false> : public VisitorBase, public Visitor<T>, public SimpleVisitorCallbacks<T> {
public:
    using SimpleVisitorCallbacks<T>::SimpleVisitorCallbacks;
    bool Visit(T& object) override { return this->Decide(object); }
};

// Moving a callback made of a lambda without captures copies the whole of
// boost::function's small buffer, of which the lambda wrote no byte: g++
// takes the copy for a use of uninitialised memory, which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <typename T>
class SimpleVisitor : public SimpleVisitorBase<T, HasOwnVisits<T>::value> {
public:
    SimpleVisitor(VisitCallback<T> action, VisitCallback<T> predicate, VisitCallback<T> otherwise)
        : SimpleVisitorBase<T, HasOwnVisits<T>::value>(std::move(action), std::move(predicate),
                                                        std::move(otherwise)) {}
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace KvelDoc
