#pragma once

// The contracts as read from the description files (see ../FORMAT.md).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace soapgen {

struct Loc {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

/// Reported with the place of the fault; the generator stops at the first.
struct Error {
    Loc loc;
    std::string message;
};

enum class VKind { Text, Int16, Int32, Int64, Byte, Double, Boolean, DateTime, Decimal, AnyType, Xml, Ref, ArrayOf };

enum Flags : unsigned {
    Optional = 1, Unbounded = 2, Nillable = 4, Unqualified = 8, Attribute = 16, TextContent = 32,
    Any = 64, Ref = 128, Qualified = 256
};

struct Decl;
struct Namespace;

struct TypeRef {
    std::string alias; // empty: unqualified
    std::string name;
    Loc loc;
    Decl *decl = nullptr;
};

struct Value {
    VKind kind = VKind::Text;
    TypeRef ref;             // Ref; ArrayOf: the item when itemKind == Ref
    VKind itemKind = VKind::Text;
    bool hasItemName = false;
    std::string itemName;
    std::optional<TypeRef> as;
    Decl *array = nullptr;   // resolved array type (ArrayOf, or Ref to an array)
};

struct Field {
    std::string name;
    Value value;
    unsigned flags = 0;
    Loc loc;
};

enum class DeclKind { Type, Array, Enum, Simple };

struct Decl {
    DeclKind kind = DeclKind::Type;
    std::string name;
    Namespace *ns = nullptr;
    Loc loc;
    // Type
    std::optional<TypeRef> base;
    bool element = false;
    std::vector<Field> fields;
    // Array
    Value item;              // kind, ref
    std::string itemName;    // explicit or derived
    // Enum
    std::vector<std::string> values;
    int expected = -1;
    // Simple
    VKind simpleKind = VKind::Text;
    // Derived
    std::string cpp;
    Decl *baseDecl() const { return base ? base->decl : nullptr; }
};

struct NsExpr {
    std::string root;   // empty: literal only
    std::string text;
    Loc loc;
};

struct Expect {
    bool given = false;
    int types = 0, arrays = 0, enums = 0, simples = 0, itemnames = 0;
    Loc loc;
};

struct Namespace {
    std::string alias;
    std::string uri;
    NsExpr expr;
    Loc loc;
    std::vector<Decl *> decls;
    std::map<std::string, Decl *> byName;
    Expect expect;
    std::string cpp;     // C++ namespace name
    int order = 0;
};

enum class Dir { In, Var, Out };
enum class Style { Document, Rpc, HttpGet, HttpPost };

struct Param {
    Dir dir = Dir::In;
    std::string name;
    Value value;
    unsigned flags = 0;
    std::optional<NsExpr> nsExpr;   // literal or root expression
    std::string nsAlias;            // or an alias
    std::string ns;                 // resolved "Namespace=" (empty: none)
    bool hasNs = false;
    bool hasItem = false;
    std::string item;
    Loc loc;
    std::string cpp;
};

struct Operation {
    std::string name;
    std::string external;
    std::vector<Param> params;
    bool hasResult = false;
    bool resultNamed = false;
    Param result;
    Loc loc;
    std::string cpp;
};

struct Interface {
    std::string name;
    NsExpr nsExpr;
    std::string ns;
    bool hasEncoding = false;
    std::string encoding;
    NsExpr actionExpr;
    std::string action;
    Style style = Style::Document;
    std::vector<Operation> ops;
    Loc loc;
};

struct Unit {
    std::string name;
    Loc loc;
    Expect expect;
    std::vector<TypeRef> registers;
    std::vector<Interface> interfaces;
    std::vector<Decl *> reached;   // in registration order
};

struct Model {
    std::map<std::string, std::string> roots;
    std::map<std::string, Loc> rootLocs;
    std::vector<std::unique_ptr<Namespace>> namespaces;
    std::map<std::string, Namespace *> byAlias;
    std::vector<std::unique_ptr<Decl>> decls;
    std::vector<std::unique_ptr<Unit>> units;
};

} // namespace soapgen
