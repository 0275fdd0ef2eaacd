#pragma once
// The classes of the document model that have visits of their own, in their
// base chain: contents and content objects are visitable and scriptable;
// pages and documents are visitable. Each class accepts a visitor through its
// own visits; its children are the concern of AcceptChildren.
#include "Scriptable.h"
#include "Visitor.h"

namespace KvelDoc {

class ContentObject : public Visitable, public Scriptable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Selectable : public ContentObject {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Transformable : public Selectable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Clippable : public Transformable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Blendable : public Clippable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Fillable : public Blendable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Strokable : public Fillable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Shape : public Strokable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Path : public Shape {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Text : public Strokable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Group : public Blendable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Form : public Group {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Layer : public Group {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class MarkedGroup : public Group {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Content : public Visitable, public Scriptable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class FormContent : public Content {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class PageContent : public Content {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Page : public Visitable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

class Document : public Visitable {
public:
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
};

}  // namespace KvelDoc
