#include "cppwriter.h"

#include "checker.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

namespace soapgen {

namespace {

const char *const P = "::platform::soap::";

// Namespaces in name order, so includes do not depend on addresses.
struct NsLess {
    bool operator()(const Namespace *a, const Namespace *b) const { return a->cpp < b->cpp; }
};
using NsSet = std::set<const Namespace *, NsLess>;

std::string qualified(const Decl *d)
{
    return "::soap::" + d->ns->cpp + "::" + d->cpp;
}

std::string typeInfoName(const Decl *d)
{
    return "::soap::" + d->ns->cpp + "::typeInfo_" + d->cpp;
}

std::string simpleStorage(VKind k)
{
    switch (k) {
    case VKind::Text: return "QString";
    case VKind::Int16: return "qint16";
    case VKind::Int32: return "qint32";
    case VKind::Int64: return "qint64";
    case VKind::Byte: return "quint8";
    case VKind::Double: return "double";
    case VKind::Boolean: return "bool";
    case VKind::DateTime: return "std::unique_ptr<::platform::soap::XSDateTime>";
    case VKind::Decimal: return "std::unique_ptr<::platform::soap::XSDecimal>";
    case VKind::AnyType: return "QVariant";
    case VKind::Xml: return "std::shared_ptr<::platform::soap::XmlDocument>";
    default: return "?";
    }
}

std::string kindName(VKind k)
{
    switch (k) {
    case VKind::Text: return "Text";
    case VKind::Int16: return "Int16";
    case VKind::Int32: return "Int32";
    case VKind::Int64: return "Int64";
    case VKind::Byte: return "Byte";
    case VKind::Double: return "Double";
    case VKind::Boolean: return "Boolean";
    case VKind::DateTime: return "DateTime";
    case VKind::Decimal: return "Decimal";
    case VKind::AnyType: return "AnyType";
    case VKind::Xml: return "Xml";
    default: return "?";
    }
}

/// What a value is, in the runtime's terms.
struct Shape {
    std::string kind;          // runtime Kind
    std::string itemKind = "Text";
    const Decl *type = nullptr;     // TypeInfo of the value (object, enum, simple, array)
    const Decl *itemType = nullptr; // array items: object or enum
    VKind simple = VKind::Text;     // simple kinds (also of a named simple type)
    VKind itemSimple = VKind::Text;
    bool array = false, object = false, enumeration = false, bytes = false, objectItems = false, enumItems = false;
};

Shape shapeOf(const Value &v)
{
    Shape s;
    const Decl *array = v.array;
    if (array) {
        s.type = array;
        if (array->item.kind == VKind::Byte) {
            s.kind = "Bytes";
            s.bytes = true;
            return s;
        }
        s.kind = "Array";
        s.array = true;
        if (array->item.kind == VKind::Ref) {
            s.itemType = array->item.ref.decl;
            if (s.itemType->kind == DeclKind::Enum) {
                s.itemKind = "Enum";
                s.enumItems = true;
            } else {
                s.itemKind = "Object";
                s.objectItems = true;
            }
        } else {
            s.itemKind = kindName(array->item.kind);
            s.itemSimple = array->item.kind;
        }
        return s;
    }
    if (v.kind == VKind::Ref) {
        const Decl *d = v.ref.decl;
        s.type = d;
        if (d->kind == DeclKind::Type) {
            s.kind = "Object";
            s.object = true;
        } else if (d->kind == DeclKind::Enum) {
            s.kind = "Enum";
            s.enumeration = true;
        } else {
            s.kind = kindName(d->simpleKind);
            s.simple = d->simpleKind;
        }
        return s;
    }
    s.kind = kindName(v.kind);
    s.simple = v.kind;
    return s;
}

std::string itemStorage(const Shape &s)
{
    if (s.objectItems)
        return "std::unique_ptr<" + qualified(s.itemType) + ">";
    if (s.enumItems)
        return qualified(s.itemType);
    return simpleStorage(s.itemSimple);
}

/// Member type in a data class or result block.
std::string storageType(const Shape &s)
{
    if (s.bytes)
        return "QByteArray";
    if (s.array)
        return "std::vector<" + itemStorage(s) + ">";
    if (s.object)
        return "std::unique_ptr<" + qualified(s.type) + ">";
    if (s.enumeration)
        return qualified(s.type);
    return simpleStorage(s.simple);
}

/// Member type in an argument block.
std::string inType(const Shape &s)
{
    if (s.array && s.objectItems)
        return "std::vector<const " + qualified(s.itemType) + " *>";
    if (s.object)
        return "const " + qualified(s.type) + " *";
    if (!s.array && !s.bytes && s.simple == VKind::DateTime && !s.enumeration)
        return "const ::platform::soap::XSDateTime *";
    if (!s.array && !s.bytes && s.simple == VKind::Decimal && !s.enumeration)
        return "const ::platform::soap::XSDecimal *";
    return storageType(s);
}

bool isObjectLike(const Shape &s)
{
    return s.object || (!s.array && !s.bytes && !s.enumeration && (s.simple == VKind::DateTime || s.simple == VKind::Decimal));
}

/// Type of an input parameter of a typed method.
std::string methodParamType(const Shape &s)
{
    if (s.array && s.objectItems)
        return "const std::vector<std::unique_ptr<" + qualified(s.itemType) + ">> &";
    if (isObjectLike(s))
        return inType(s);
    if (s.array || s.bytes || (!s.enumeration && !s.object && (s.simple == VKind::Text || s.simple == VKind::AnyType)))
        return "const " + storageType(s) + " &";
    return storageType(s) + " ";
}

/// Getter declaration body for a data-class field.
std::string getter(const Shape &s, const std::string &name, const std::string &member)
{
    if (isObjectLike(s)) {
        std::string t = s.object ? qualified(s.type) : (s.simple == VKind::DateTime ? "::platform::soap::XSDateTime" : "::platform::soap::XSDecimal");
        return t + " *" + name + "() const { return " + member + ".get(); }";
    }
    if (s.array || s.bytes || s.simple == VKind::Text || s.simple == VKind::AnyType || s.simple == VKind::Xml)
        if (!s.enumeration)
            return "const " + storageType(s) + " &" + name + "() const { return " + member + "; }";
    return storageType(s) + " " + name + "() const { return " + member + "; }";
}

std::string setterParam(const Shape &s)
{
    if (isObjectLike(s) || s.array || s.simple == VKind::Xml)
        if (!s.enumeration && !s.bytes)
            return storageType(s) + " value";
    if (!s.enumeration && (s.bytes || s.simple == VKind::Text || s.simple == VKind::AnyType))
        return "const " + storageType(s) + " &value";
    return storageType(s) + " value";
}

bool movesValue(const Shape &s)
{
    return !s.enumeration && !s.bytes && (isObjectLike(s) || s.array || s.simple == VKind::Xml);
}

std::string upperFirst(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

std::string fieldCpp(const Decl &owner, const Field &f)
{
    std::string c = cppIdentifier(f.name);
    if (c == owner.cpp || c == owner.cpp + "Element")
        c += "_";
    return c;
}

std::string fieldInfo(const std::string &name, const Shape &s, unsigned flags, const std::string &itemName,
                      bool hasItem, const std::string &ns, bool hasNs, const std::string &dir,
                      const std::string &accessExpr)
{
    std::ostringstream o;
    o << "{ .name = " << cppString(name) << ", .kind = " << P << "Kind::" << s.kind
      << ", .itemKind = " << P << "Kind::" << s.itemKind << ", .flags = " << flags << "u";
    if (s.type)
        o << ", .type = &" << typeInfoName(s.type);
    if (s.itemType)
        o << ", .itemType = &" << typeInfoName(s.itemType);
    if (hasItem)
        o << ", .itemName = " << cppString(itemName);
    if (hasNs)
        o << ", .ns = " << cppString(ns);
    o << ", .direction = " << P << "Direction::" << dir << ", .access = " << accessExpr << " }";
    return o.str();
}

void collectRefs(const Value &v, NsSet &nss)
{
    if (v.array) {
        nss.insert(v.array->ns);
        if (v.array->item.ref.decl)
            nss.insert(v.array->item.ref.decl->ns);
    }
    if (v.ref.decl)
        nss.insert(v.ref.decl->ns);
}

std::string fileName(const Namespace *ns)
{
    return ns->cpp;
}

void writeForward(const Namespace &ns, Output &out)
{
    std::ostringstream h;
    h << "// Generated from the service descriptions; do not edit.\n#pragma once\n\n"
      << "#include \"platform/soap/typeinfo.h\"\n\n#include <QByteArray>\n#include <QString>\n#include <QVariant>\n\n"
      << "#include <memory>\n#include <vector>\n\n";
    // arrays of other namespaces' items need their forward declarations
    NsSet others;
    for (const Decl *d : ns.decls)
        if (d->kind == DeclKind::Array && d->item.ref.decl && d->item.ref.decl->ns != &ns)
            others.insert(d->item.ref.decl->ns);
    for (const Namespace *o : others)
        h << "#include \"soap/" << fileName(o) << "_fwd.h\"\n";
    h << "\nnamespace soap::" << ns.cpp << " {\n\n";
    for (const Decl *d : ns.decls) {
        if (d->kind == DeclKind::Type) {
            h << "class " << d->cpp << ";\n";
            if (d->element)
                h << "class " << d->cpp << "Element;\n";
        } else if (d->kind == DeclKind::Enum) {
            h << "enum class " << d->cpp << " : int;\n";
        }
    }
    h << "\n";
    for (const Decl *d : ns.decls) {
        if (d->kind == DeclKind::Array) {
            Value v;
            v.array = const_cast<Decl *>(d);
            h << "using " << d->cpp << " = " << storageType(shapeOf(v)) << ";\n";
        } else if (d->kind == DeclKind::Simple) {
            h << "using " << d->cpp << " = " << simpleStorage(d->simpleKind) << ";\n";
        }
    }
    h << "\n";
    for (const Decl *d : ns.decls) {
        h << "extern const " << P << "TypeInfo typeInfo_" << d->cpp << ";\n";
        if (d->kind == DeclKind::Type && d->element)
            h << "extern const " << P << "TypeInfo typeInfo_" << d->cpp << "Element;\n";
    }
    h << "\n} // namespace soap::" << ns.cpp << "\n";
    out.file("soap/" + fileName(&ns) + "_fwd.h") = h.str();
}

void writeNamespace(const Namespace &ns, Output &out)
{
    writeForward(ns, out);
    NsSet refs, bases;
    for (const Decl *d : ns.decls) {
        if (d->kind == DeclKind::Type) {
            if (d->baseDecl())
                bases.insert(d->baseDecl()->ns);
            for (const auto &f : d->fields)
                collectRefs(f.value, refs);
        } else if (d->kind == DeclKind::Array && d->item.ref.decl) {
            refs.insert(d->item.ref.decl->ns);
        }
    }
    bases.erase(&ns);
    refs.erase(&ns);

    std::ostringstream h;
    h << "// Generated from the service descriptions; do not edit.\n#pragma once\n\n"
      << "#include \"soap/" << fileName(&ns) << "_fwd.h\"\n";
    for (const Namespace *o : refs)
        h << "#include \"soap/" << fileName(o) << "_fwd.h\"\n";
    for (const Namespace *o : bases)
        h << "#include \"soap/" << fileName(o) << ".h\"\n";
    h << "#include \"platform/soap/remotable.h\"\n#include \"platform/soap/xmldocument.h\"\n"
      << "#include \"platform/soap/xsdatetime.h\"\n#include \"platform/soap/xsdecimal.h\"\n\n"
      << "namespace soap::" << ns.cpp << " {\n\n";

    // Enumerations first: classes hold them by value.
    for (const Decl *d : ns.decls) {
        if (d->kind != DeclKind::Enum)
            continue;
        h << "/// XML enumeration " << d->name << "; the wire carries the value's name.\n";
        h << "enum class " << d->cpp << " : int {\n";
        std::set<std::string> used;
        for (size_t i = 0; i < d->values.size(); ++i) {
            std::string e = cppIdentifier(d->values[i]);
            while (used.count(e))
                e += "_";
            used.insert(e);
            h << "    " << e << " = " << i << ",\n";
        }
        h << "};\n\n";
    }

    // Classes in an order where each base precedes its derived classes.
    std::vector<const Decl *> ordered;
    std::set<const Decl *> done;
    std::function<void(const Decl *)> place = [&](const Decl *d) {
        if (done.count(d))
            return;
        if (d->baseDecl() && d->baseDecl()->ns == &ns)
            place(d->baseDecl());
        done.insert(d);
        ordered.push_back(d);
    };
    for (const Decl *d : ns.decls)
        if (d->kind == DeclKind::Type)
            place(d);

    std::ostringstream c;
    c << "// Generated from the service descriptions; do not edit.\n"
      << "#include \"soap/" << fileName(&ns) << ".h\"\n";
    for (const Namespace *o : refs)
        c << "#include \"soap/" << fileName(o) << ".h\"\n";
    c << "\nnamespace soap::" << ns.cpp << " {\n\n";

    for (const Decl *d : ordered) {
        const std::string base = d->baseDecl() ? qualified(d->baseDecl()) : std::string(P) + "Remotable";
        h << "/// XML type " << d->name << ".\n";
        h << "class " << d->cpp << " : public " << base << "\n{\npublic:\n";
        h << "    " << d->cpp << "();\n    ~" << d->cpp << "() override;\n";
        h << "    const " << P << "TypeInfo &typeInfo() const override;\n";
        std::ostringstream priv;
        std::ostringstream dtor;
        std::ostringstream dtorObjects;
        std::set<std::string> names;
        for (const auto &f : d->fields) {
            const Shape s = shapeOf(f.value);
            const std::string name = fieldCpp(*d, f);
            const std::string member = "m_" + name;
            const std::string setter = "set" + upperFirst(name);
            for (const auto &n : {name, setter, name + "_Specified"})
                if (!names.insert(n).second)
                    throw Error{f.loc, "field " + f.name + " gives the C++ name " + n + " twice in " + d->name};
            h << "\n    " << getter(s, name, member) << "\n";
            h << "    void " << setter << "(" << setterParam(s) << ");\n";
            c << "void " << d->cpp << "::" << setter << "(" << setterParam(s) << ")\n{\n    " << member << " = "
              << (movesValue(s) ? "std::move(value)" : "value") << ";\n";
            if (f.flags & Optional)
                c << "    " << member << "_Specified = true;\n";
            c << "}\n\n";
            priv << "    " << storageType(s) << " " << member << "{};\n";
            if (f.flags & Optional) {
                h << "    bool " << name << "_Specified() const { return " << member << "_Specified; }\n";
                priv << "    bool " << member << "_Specified = false;\n";
            }
            if (s.array && s.objectItems)
                dtor << "    " << member << ".clear();\n";
            else if (isObjectLike(s) || (!s.array && s.simple == VKind::Xml && !s.enumeration && !s.bytes))
                dtorObjects << "    " << member << ".reset();\n";
        }
        h << "\n    struct Meta;\n\nprivate:\n" << priv.str() << "};\n\n";
        if (d->element) {
            h << "/// The global element " << d->name << " (same XML name, no fields of its own).\n";
            h << "class " << d->cpp << "Element : public " << d->cpp << "\n{\npublic:\n"
              << "    const " << P << "TypeInfo &typeInfo() const override;\n};\n\n";
        }
        // source: ctor, dtor, descriptors
        c << d->cpp << "::" << d->cpp << "() = default;\n\n";
        c << "// Arrays of objects first, each item freed and the array emptied, then the\n"
          << "// member objects; the base class runs afterwards.\n";
        c << d->cpp << "::~" << d->cpp << "()\n{\n" << dtor.str() << dtorObjects.str() << "}\n\n";
        c << "struct " << d->cpp << "::Meta {\n";
        if (!d->fields.empty()) {
            c << "    static constexpr " << P << "FieldInfo fields[] = {\n";
            for (const auto &f : d->fields) {
                const Shape s = shapeOf(f.value);
                const std::string name = fieldCpp(*d, f);
                std::string access = std::string(P) + "access<&" + d->cpp + "::m_" + name;
                if (f.flags & Optional)
                    access += ", &" + d->cpp + "::m_" + name + "_Specified";
                access += ">()";
                c << "        " << fieldInfo(f.name, s, f.flags, f.value.itemName, f.value.hasItemName, "", false, "In", access)
                  << ",\n";
            }
            c << "    };\n";
        }
        c << "    static " << P << "Remotable *create() { return new " << d->cpp << "; }\n";
        c << "};\n\n";
        auto typeInfo = [&](const std::string &cls, const std::string &create, bool element) {
            c << "const " << P << "TypeInfo typeInfo_" << cls << " = {\n"
              << "    .category = " << P << "TypeCategory::Class,\n"
              << "    .ns = " << cppString(ns.uri) << ",\n"
              << "    .name = " << cppString(d->name) << ",\n"
              << "    .cppName = " << cppString(cls) << ",\n";
            if (element)
                c << "    .base = &typeInfo_" << d->cpp << ",\n";
            else if (d->baseDecl())
                c << "    .base = &" << typeInfoName(d->baseDecl()) << ",\n";
            if (!element && !d->fields.empty())
                c << "    .fields = " << d->cpp << "::Meta::fields,\n    .fieldCount = " << d->fields.size() << ",\n";
            c << "    .create = " << create << ",\n";
            if (element)
                c << "    .elementOf = &typeInfo_" << d->cpp << ",\n";
            c << "};\n\n";
            c << "const " << P << "TypeInfo &" << cls << "::typeInfo() const\n{\n    return typeInfo_" << cls << ";\n}\n\n";
        };
        typeInfo(d->cpp, d->cpp + "::Meta::create", false);
        if (d->element)
            typeInfo(d->cpp + "Element", "[]() -> " + std::string(P) + "Remotable * { return new " + d->cpp + "Element; }", true);
    }

    for (const Decl *d : ns.decls) {
        if (d->kind == DeclKind::Array) {
            Value v;
            v.array = const_cast<Decl *>(d);
            const Shape s = shapeOf(v);
            c << "const " << P << "TypeInfo typeInfo_" << d->cpp << " = {\n"
              << "    .category = " << P << "TypeCategory::Array,\n"
              << "    .ns = " << cppString(ns.uri) << ",\n    .name = " << cppString(d->name) << ",\n"
              << "    .cppName = " << cppString(d->cpp) << ",\n"
              << "    .itemKind = " << P << "Kind::" << (s.bytes ? "Byte" : s.itemKind) << ",\n";
            if (s.itemType)
                c << "    .itemType = &" << typeInfoName(s.itemType) << ",\n";
            c << "    .itemName = " << cppString(d->itemName) << ",\n};\n\n";
        } else if (d->kind == DeclKind::Enum) {
            c << "static const char *const values_" << d->cpp << "[] = {\n";
            for (const auto &v : d->values)
                c << "    " << cppString(v) << ",\n";
            c << "};\n\n";
            c << "const " << P << "TypeInfo typeInfo_" << d->cpp << " = {\n"
              << "    .category = " << P << "TypeCategory::Enum,\n"
              << "    .ns = " << cppString(ns.uri) << ",\n    .name = " << cppString(d->name) << ",\n"
              << "    .cppName = " << cppString(d->cpp) << ",\n"
              << "    .values = values_" << d->cpp << ",\n    .valueCount = " << d->values.size() << ",\n};\n\n";
        } else if (d->kind == DeclKind::Simple) {
            c << "const " << P << "TypeInfo typeInfo_" << d->cpp << " = {\n"
              << "    .category = " << P << "TypeCategory::Simple,\n"
              << "    .ns = " << cppString(ns.uri) << ",\n    .name = " << cppString(d->name) << ",\n"
              << "    .cppName = " << cppString(d->cpp) << ",\n"
              << "    .simpleKind = " << P << "Kind::" << kindName(d->simpleKind) << ",\n};\n\n";
        }
    }

    h << "} // namespace soap::" << ns.cpp << "\n";
    c << "} // namespace soap::" << ns.cpp << "\n";
    out.file("soap/" + fileName(&ns) + ".h") = h.str();
    out.file("soap/" + fileName(&ns) + ".cpp") = c.str();
}

bool hasInfo(const Param &p)
{
    return p.flags != 0 || p.hasNs || p.hasItem;
}

std::string infoString(const Param &p, bool result, const Operation &op)
{
    std::vector<std::string> parts;
    if (result && op.resultNamed)
        parts.push_back("ReturnName=\"" + p.name + "\"");
    if (p.hasNs && !p.ns.empty())
        parts.push_back("Namespace=\"" + p.ns + "\"");
    if (p.hasItem)
        parts.push_back("ArrayItemName=\"" + p.item + "\"");
    std::string s;
    for (const auto &x : parts)
        s += (s.empty() ? "" : ",") + x;
    return s.empty() ? "" : "[" + s + "]";
}

const char *styleName(Style s)
{
    switch (s) {
    case Style::Document: return "Document";
    case Style::Rpc: return "Rpc";
    case Style::HttpGet: return "HttpGet";
    case Style::HttpPost: return "HttpPost";
    }
    return "Document";
}

void writeUnit(const Model &, const Unit &u, Output &out)
{
    const std::string ucpp = cppIdentifier(u.name);
    NsSet nss;
    for (const auto &i : u.interfaces)
        for (const auto &op : i.ops) {
            for (const auto &p : op.params)
                collectRefs(p.value, nss);
            if (op.hasResult)
                collectRefs(op.result.value, nss);
        }
    for (const Decl *d : u.reached)
        nss.insert(d->ns);

    std::ostringstream h;
    h << "// Generated from the service descriptions; do not edit.\n#pragma once\n\n";
    for (const Namespace *n : nss)
        h << "#include \"soap/" << fileName(n) << "_fwd.h\"\n";
    h << "#include \"platform/soap/client.h\"\n#include \"platform/soap/xsdatetime.h\"\n"
      << "#include \"platform/soap/xsdecimal.h\"\n\n#include <memory>\n#include <vector>\n\n"
      << "namespace soap::" << ucpp << " {\n\n"
      << "/// Registers the unit's interfaces and types with the SOAP runtime; runs once\n"
      << "/// (a second call finds the counter below zero and returns).\nvoid initialize();\n"
      << "/// Only gives the counter back; registrations stay for the process's lifetime.\nvoid finalize();\n\n";

    std::ostringstream c;
    c << "// Generated from the service descriptions; do not edit.\n"
      << "#include \"soap/unit_" << ucpp << ".h\"\n\n";
    for (const Namespace *n : nss)
        c << "#include \"soap/" << fileName(n) << ".h\"\n";
    c << "#include \"platform/soap/invokableregistry.h\"\n#include \"platform/soap/typeregistry.h\"\n\n"
      << "#include <atomic>\n\nnamespace soap::" << ucpp << " {\n\nnamespace {\n\n";

    std::ostringstream methods;
    std::ostringstream reg;
    for (const auto &i : u.interfaces) {
        const std::string icpp = cppIdentifier(i.name);
        h << "extern const " << P << "InterfaceInfo interfaceInfo_" << icpp << ";\n\n";
        h << "/// Client of the interface " << i.name << "; the caller supplies the endpoint.\n";
        h << "class " << icpp << "\n{\npublic:\n    explicit " << icpp << "(" << P << "TransportOptions options, std::shared_ptr<"
          << P << "Transport> transport = nullptr,\n        " << P << "WriteOptions writeOptions = {});\n"
          << "    static const " << P << "InterfaceInfo &info() { return interfaceInfo_" << icpp << "; }\n\n";
        for (size_t k = 0; k < i.ops.size(); ++k) {
            const Operation &op = i.ops[k];
            const std::string blk = icpp + "_" + op.cpp;
            // argument block
            c << "struct " << blk << "_In {\n";
            for (const auto &p : op.params)
                c << "    " << inType(shapeOf(p.value)) << " p_" << p.cpp << "{};\n";
            c << "};\n\nstruct " << blk << "_Out {\n";
            if (op.hasResult)
                c << "    " << storageType(shapeOf(op.result.value)) << " result{};\n";
            for (const auto &p : op.params)
                if (p.dir != Dir::In)
                    c << "    " << storageType(shapeOf(p.value)) << " p_" << p.cpp << "{};\n";
            c << "};\n\n";
            if (!op.params.empty()) {
                c << "constexpr " << P << "FieldInfo params_" << blk << "[] = {\n";
                for (const auto &p : op.params) {
                    const char *dir = p.dir == Dir::In ? "In" : p.dir == Dir::Var ? "Var" : "Out";
                    c << "    " << fieldInfo(p.name, shapeOf(p.value), p.flags, p.item, p.hasItem, p.ns, p.hasNs && !p.ns.empty(), dir,
                                             std::string(P) + "access<&" + blk + "_In::p_" + p.cpp + ">()")
                      << ",\n";
                }
                c << "};\n\n";
            }
            bool outputs = op.hasResult;
            for (const auto &p : op.params)
                outputs = outputs || p.dir != Dir::In;
            if (outputs) {
                c << "constexpr " << P << "FieldInfo outputs_" << blk << "[] = {\n";
                if (op.hasResult)
                    c << "    " << fieldInfo(op.result.name.empty() ? op.name + "Result" : op.result.name, shapeOf(op.result.value),
                                             op.result.flags, op.result.item, op.result.hasItem, op.result.ns,
                                             op.result.hasNs && !op.result.ns.empty(), "Out",
                                             std::string(P) + "access<&" + blk + "_Out::result>()")
                      << ",\n";
                for (const auto &p : op.params)
                    if (p.dir != Dir::In) {
                        const char *dir = p.dir == Dir::Var ? "Var" : "Out";
                        c << "    " << fieldInfo(p.name, shapeOf(p.value), p.flags, p.item, p.hasItem, p.ns, p.hasNs && !p.ns.empty(),
                                                 dir, std::string(P) + "access<&" + blk + "_Out::p_" + p.cpp + ">()")
                          << ",\n";
                    }
                c << "};\n\n";
            }
            // typed method
            const std::string ret = op.hasResult ? storageType(shapeOf(op.result.value)) : "void";
            std::ostringstream sig;
            bool first = true;
            for (const auto &p : op.params) {
                const Shape s = shapeOf(p.value);
                sig << (first ? "" : ", ");
                first = false;
                if (p.dir == Dir::In)
                    sig << methodParamType(s) << p.cpp;
                else
                    sig << storageType(s) << " &" << p.cpp;
            }
            h << "    " << ret << " " << op.cpp << "(" << sig.str() << ");\n";
            methods << ret << " " << icpp << "::" << op.cpp << "(" << sig.str() << ")\n{\n"
                    << "    " << blk << "_In in;\n";
            for (const auto &p : op.params) {
                if (p.dir == Dir::Out)
                    continue;
                const Shape s = shapeOf(p.value);
                if (s.array && s.objectItems)
                    methods << "    for (const auto &item : " << p.cpp << ")\n        in.p_" << p.cpp << ".push_back(item.get());\n";
                else
                    methods << "    in.p_" << p.cpp << " = " << p.cpp << ";\n";
            }
            methods << "    " << blk << "_Out out;\n"
                    << "    m_client.invoke(interfaceInfo_" << icpp << ", interfaceInfo_" << icpp << ".operations[" << k
                    << "], &in, &out);\n";
            for (const auto &p : op.params)
                if (p.dir != Dir::In)
                    methods << "    " << p.cpp << " = std::move(out.p_" << p.cpp << ");\n";
            if (op.hasResult)
                methods << "    return std::move(out.result);\n";
            methods << "}\n\n";
        }
        h << "\nprivate:\n    " << P << "Client m_client;\n};\n\n";
        // operations table
        c << "constexpr " << P << "OperationInfo operations_" << icpp << "[] = {\n";
        for (const auto &op : i.ops) {
            const std::string blk = icpp + "_" + op.cpp;
            bool outputs = op.hasResult;
            size_t outputCount = op.hasResult ? 1 : 0;
            for (const auto &p : op.params)
                if (p.dir != Dir::In) {
                    outputs = true;
                    ++outputCount;
                }
            bool info = op.resultNamed;
            for (const auto &p : op.params)
                info = info || hasInfo(p);
            if (op.hasResult)
                info = info || hasInfo(op.result);
            c << "    { .name = " << cppString(op.external.empty() ? op.name : op.external)
              << ",\n      .createIn = []() -> void * { return new " << blk << "_In; }"
              << ",\n      .destroyIn = [](void *p) { delete static_cast<" << blk << "_In *>(p); }"
              << ",\n      .createOut = []() -> void * { return new " << blk << "_Out; }"
              << ",\n      .destroyOut = [](void *p) { delete static_cast<" << blk << "_Out *>(p); }";
            if (op.resultNamed)
                c << ",\n      .returnName = " << cppString(op.result.name);
            if (!op.params.empty())
                c << ",\n      .params = params_" << blk << ", .paramCount = " << op.params.size();
            if (outputs)
                c << ",\n      .outputs = outputs_" << blk << ", .outputCount = " << outputCount;
            c << ",\n      .hasResult = " << (op.hasResult ? "true" : "false") << ", .hasMethodInfo = " << (info ? "true" : "false")
              << " },\n";
        }
        c << "};\n\n";

        // registration of this interface
        reg << "    invokables.registerInterface(interfaceInfo_" << icpp << ", " << cppString(i.ns) << ", "
            << (i.hasEncoding ? cppString(i.encoding) : "nullptr") << ");\n";
        reg << "    invokables.registerDefaultSOAPAction(interfaceInfo_" << icpp << ", " << cppString(i.action) << ");\n";
        if (i.style == Style::Document)
            reg << "    invokables.registerInvokeOptions(interfaceInfo_" << icpp << ", true);\n";
    }
    for (const auto &i : u.interfaces) {
        const std::string icpp = cppIdentifier(i.name);
        for (const auto &op : i.ops) {
            bool info = op.resultNamed;
            for (const auto &p : op.params)
                info = info || hasInfo(p);
            if (op.hasResult)
                info = info || hasInfo(op.result);
            if (!info)
                continue;
            reg << "    invokables.registerMethodInfo(interfaceInfo_" << icpp << ", " << cppString(op.name) << ", QString::fromUtf8("
                << cppString(op.resultNamed ? "[ReturnName=\"" + op.result.name + "\"]" : "") << "), "
                << (op.hasResult ? op.result.flags : 0u) << "u);\n";
            for (const auto &p : op.params)
                if (hasInfo(p))
                    reg << "    invokables.registerParamInfo(interfaceInfo_" << icpp << ", " << cppString(op.name) << ", "
                        << cppString(p.name) << ", QString::fromUtf8(" << cppString(infoString(p, false, op)) << "), " << p.flags
                        << "u);\n";
            if (op.hasResult && op.resultNamed && hasInfo(op.result))
                reg << "    invokables.registerParamInfo(interfaceInfo_" << icpp << ", " << cppString(op.name) << ", "
                    << cppString(op.result.name) << ", QString::fromUtf8(" << cppString(infoString(op.result, false, op))
                    << "), " << (op.result.flags & ~unsigned(Optional)) << "u);\n";
        }
    }
    for (const Decl *d : u.reached) {
        if (d->kind == DeclKind::Type) {
            reg << "    types.registerClass(" << typeInfoName(d) << ");\n";
            if (d->element)
                reg << "    types.registerClass(" << typeInfoName(d) << "Element);\n";
            for (const auto &f : d->fields)
                if (f.value.hasItemName)
                    reg << "    types.registerExternalPropName(" << typeInfoName(d) << ", " << cppString(f.name)
                        << ", QString::fromUtf8(" << cppString("[ArrayItemName=\"" + f.value.itemName + "\"]") << "));\n";
        } else {
            reg << "    types.registerInfo(" << typeInfoName(d) << ");\n";
        }
    }

    c << "std::atomic<int> s_initCount{0};\n\n} // namespace\n\n";
    for (const auto &i : u.interfaces) {
        const std::string icpp = cppIdentifier(i.name);
        c << "const " << P << "InterfaceInfo interfaceInfo_" << icpp << " = {\n"
          << "    .name = " << cppString(i.name) << ",\n    .ns = " << cppString(i.ns) << ",\n"
          << "    .encoding = " << (i.hasEncoding ? cppString(i.encoding) : "nullptr") << ",\n"
          << "    .actionTemplate = " << cppString(i.action) << ",\n"
          << "    .style = " << P << "Style::" << styleName(i.style) << ",\n"
          << "    .operations = operations_" << icpp << ",\n    .operationCount = " << i.ops.size() << ",\n};\n\n";
        c << icpp << "::" << icpp << "(" << P << "TransportOptions options, std::shared_ptr<" << P
          << "Transport> transport,\n    " << P << "WriteOptions writeOptions)\n"
          << "    : m_client(std::move(options), std::move(transport), writeOptions)\n{\n    initialize();\n}\n\n";
    }
    c << methods.str();
    // Many registrations go into routines of a bounded size, called in order,
    // which keeps each function small enough for the compiler to handle well.
    std::vector<std::string> statements;
    {
        std::istringstream lines(reg.str());
        std::string line;
        while (std::getline(lines, line))
            statements.push_back(line);
    }
    const size_t chunk = 200;
    const size_t routines = (statements.size() + chunk - 1) / chunk;
    c << "namespace {\n\n";
    for (size_t r = 0; r < routines; ++r) {
        c << "void registrations" << r + 1 << "(" << P << "InvokableRegistry &invokables, " << P
          << "TypeRegistry &types)\n{\n    (void)invokables;\n    (void)types;\n";
        for (size_t k = r * chunk; k < std::min(statements.size(), (r + 1) * chunk); ++k)
            c << statements[k] << "\n";
        c << "}\n\n";
    }
    c << "} // namespace\n\n";
    c << "void initialize()\n{\n    if (s_initCount.fetch_sub(1) != 0)\n        return;\n";
    if (routines > 0)
        c << "    auto &invokables = " << P << "InvokableRegistry::instance();\n"
          << "    auto &types = " << P << "TypeRegistry::instance();\n";
    for (size_t r = 0; r < routines; ++r)
        c << "    registrations" << r + 1 << "(invokables, types);\n";
    c << "}\n\nvoid finalize()\n{\n    s_initCount.fetch_add(1);\n}\n\n";
    c << "} // namespace soap::" << ucpp << "\n";
    h << "} // namespace soap::" << ucpp << "\n";
    out.file("soap/unit_" + ucpp + ".h") = h.str();
    out.file("soap/unit_" + ucpp + ".cpp") = c.str();
}

} // namespace

void writeCpp(const Model &model, Output &out)
{
    for (const auto &ns : model.namespaces)
        writeNamespace(*ns, out);
    std::vector<std::string> units;
    for (const auto &u : model.units) {
        writeUnit(model, *u, out);
        units.push_back(cppIdentifier(u->name));
    }
    std::sort(units.begin(), units.end());
    std::ostringstream h, c;
    h << "// Generated from the service descriptions; do not edit.\n#pragma once\n\nnamespace soap {\n\n"
      << "/// Runs the initialization of every client unit (the library's load sequence).\nvoid initializeUnits();\n"
      << "/// Runs every unit's finalization (the library's unload sequence).\nvoid finalizeUnits();\n\n} // namespace soap\n";
    c << "// Generated from the service descriptions; do not edit.\n#include \"soap/units.h\"\n\n";
    for (const auto &u : units)
        c << "#include \"soap/unit_" << u << ".h\"\n";
    c << "\nnamespace soap {\n\nvoid initializeUnits()\n{\n";
    for (const auto &u : units)
        c << "    " << u << "::initialize();\n";
    c << "}\n\nvoid finalizeUnits()\n{\n";
    for (const auto &u : units)
        c << "    " << u << "::finalize();\n";
    c << "}\n\n} // namespace soap\n";
    out.file("soap/units.h") = h.str();
    out.file("soap/units.cpp") = c.str();
}

} // namespace soapgen
