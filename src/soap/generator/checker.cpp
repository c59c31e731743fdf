/*
 * Validates a parsed model of SOAP declarations and completes it for code generation. check
 * evaluates namespace addresses, gives declarations, operations and parameters their C++ names,
 * binds references to declarations and lists what each unit reaches. The order matters: addresses
 * come before the parameters that copy them, and array items are bound before any value looks up
 * an array by its items. The first problem is thrown as an Error with its source location, which
 * leaves the model partly filled in.
 */
#include "checker.h"

#include <algorithm>
#include <functional>
#include <set>

namespace soapgen {

namespace {

const std::set<std::string> &cppKeywords()
{
    static const std::set<std::string> words = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
        // names that macros or our own generated members take
        "slots", "signals", "emit", "foreach", "forever", "errno", "assert", "NULL", "EOF", "TRUE", "FALSE",
        "typeInfo", "Meta"};
    return words;
}

// Latin-1 supplement letters (second UTF-8 byte after 0xC3) to ASCII.
char plainLetter(unsigned char second)
{
    static const char *map = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (second >= 0x80 && second <= 0xBF)
        return map[second - 0x80];
    return '_';
}

[[noreturn]] void fail(const Loc &loc, const std::string &message)
{
    throw Error{loc, message};
}

// Without a root the text stands as it is; otherwise it is appended to the root's value, with no
// separator added.
std::string evalNs(const Model &m, const NsExpr &e)
{
    if (e.root.empty())
        return e.text;
    auto it = m.roots.find(e.root);
    if (it == m.roots.end())
        fail(e.loc, "unknown namespace root " + e.root);
    return it->second + e.text;
}

// Binds a reference once and keeps the result in r.decl, so later calls return at once. An alias
// is binding: when the type is not in that namespace, no other one is tried. Without an alias the
// home namespace comes first, then all of them.
Decl *resolveRef(Model &m, TypeRef &r, Namespace *home)
{
    if (r.decl)
        return r.decl;
    if (!r.alias.empty()) {
        auto it = m.byAlias.find(r.alias);
        if (it == m.byAlias.end())
            fail(r.loc, "unknown namespace alias " + r.alias);
        auto d = it->second->byName.find(r.name);
        if (d == it->second->byName.end())
            fail(r.loc, "no type " + r.name + " in namespace " + r.alias);
        return r.decl = d->second;
    }
    // A match at home ends the search, so the same name in another namespace does not make the
    // reference ambiguous.
    if (home) {
        auto d = home->byName.find(r.name);
        if (d != home->byName.end())
            return r.decl = d->second;
    }
    std::vector<Decl *> found;
    for (const auto &ns : m.namespaces) {
        auto d = ns->byName.find(r.name);
        if (d != ns->byName.end())
            found.push_back(d->second);
    }
    if (found.empty())
        fail(r.loc, "unresolved reference to " + r.name);
    if (found.size() > 1) {
        std::string where;
        for (Decl *d : found)
            where += " " + d->ns->alias + ":" + r.name;
        // The message lists each candidate as alias:name, the form that settles the choice.
        fail(r.loc, "ambiguous reference to " + r.name + "; qualify it as one of" + where);
    }
    return r.decl = found.front();
}

// References are compared by the declaration they are bound to, not by name, so both sides must be
// resolved beforehand. For the other kinds the kind alone decides.
bool sameItem(const Decl &array, const Value &v)
{
    if (array.item.kind != v.itemKind)
        return false;
    return v.itemKind != VKind::Ref || array.item.ref.decl == v.ref.decl;
}

// Binds the references of a value and sets v.array when it is an array, whether named directly or
// described by its items. Values of other kinds need no work. A null home means that no namespace
// is preferred.
void resolveValue(Model &m, Value &v, Namespace *home, const Loc &loc)
{
    if (v.kind == VKind::Ref) {
        Decl *d = resolveRef(m, v.ref, home);
        if (d->kind == DeclKind::Array)
            v.array = d;
        return;
    }
    if (v.kind != VKind::ArrayOf)
        return;
    if (v.itemKind == VKind::Ref) {
        Decl *d = resolveRef(m, v.ref, home);
        if (d->kind == DeclKind::Array)
            fail(loc, "arrays of arrays are not supported");
        if (d->kind == DeclKind::Simple)
            fail(loc, "an array of a named simple type: use its value word");
    }
    // A name given with "as" replaces the search, but the named array must still hold the same
    // items.
    if (v.as) {
        Decl *a = resolveRef(m, *v.as, home);
        if (a->kind != DeclKind::Array)
            fail(v.as->loc, v.as->name + " is not an array type");
        if (!sameItem(*a, v))
            fail(v.as->loc, "array type " + a->name + " holds other items");
        v.array = a;
        return;
    }
    std::vector<Decl *> found;
    for (const auto &d : m.decls)
        if (d->kind == DeclKind::Array && sameItem(*d, v))
            found.push_back(d.get());
    // The narrowing counts only when it leaves exactly one. An array at home beats one in an
    // unrelated namespace, but one at home and another in the item's own namespace stay ambiguous
    // and are refused below.
    if (found.size() > 1) {
        // prefer the one in the home namespace, then the one in the item's namespace
        std::vector<Decl *> local;
        for (Decl *d : found)
            if (d->ns == home || (v.itemKind == VKind::Ref && d->ns == v.ref.decl->ns))
                local.push_back(d);
        if (local.size() == 1)
            found = local;
    }
    if (found.empty())
        fail(loc, "no array type is declared for these items; declare one or name it with \"as\"");
    if (found.size() > 1)
        fail(loc, "several array types hold these items; name one with \"as\"");
    v.array = found.front();
}

// Compares the stated totals with the counted ones, so that a declaration dropped or added by
// accident stops the run. Item names are compared for units only.
void checkCounts(const Loc &loc, const std::string &what, const Expect &e, int types, int arrays, int enums,
                 int simples, int itemnames, bool unit)
{
    auto one = [&](const char *name, int want, int have) {
        if (want != have)
            fail(loc, what + ": expected " + std::to_string(want) + " " + name + ", the files declare " + std::to_string(have));
    };
    one("types", e.types, types);
    one("arrays", e.arrays, arrays);
    one("enums", e.enums, enums);
    one("simple types", e.simples, simples);
    if (unit)
        one("item names", e.itemnames, itemnames);
}

// The map is the scope: names clash only within the map the caller passes. This is needed because
// cppIdentifier can turn different names into one, as with "a-b" and "a.b", which both become a_b.
void uniqueIn(std::map<std::string, Loc> &names, const std::string &cpp, const Loc &loc, const std::string &what)
{
    auto it = names.find(cpp);
    if (it != names.end())
        fail(loc, what + " maps to the C++ name " + cpp + ", already taken by the declaration at " + it->second.str());
    names[cpp] = loc;
}

} // namespace

// Builds a valid C++ name from UTF-8 text. Accented Latin letters lose their accent, and any other
// foreign character becomes a single underscore: "Ação" gives Acao and "a-b" gives a_b.
std::string cppIdentifier(const std::string &name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            out += char(c);
        } else if (c == 0xC3 && i + 1 < name.size()) {
            // Takes the second byte of the pair as well, so the loop does not meet it again as a
            // character of its own.
            out += plainLetter(static_cast<unsigned char>(name[++i]));
        } else if (c >= 0x80) {
            // skip the continuation bytes of any other character
            while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
                ++i;
            out += '_';
        } else {
            out += '_';
        }
    }
    // An empty name becomes "_" and "2via" becomes "_2via". The keyword test comes afterwards, on
    // the finished name: "class" becomes "class_".
    if (out.empty() || (out[0] >= '0' && out[0] <= '9'))
        out = "_" + out;
    if (cppKeywords().count(out))
        out += "_";
    return out;
}

// Gives the XML Schema word of a value kind; check uses it as the default item name of arrays of
// plain values. Kinds without a word of their own, such as references, give anyType.
const char *schemaTypeName(VKind kind)
{
    switch (kind) {
    case VKind::Text: return "string";
    case VKind::Int16: return "short";
    case VKind::Int32: return "int";
    case VKind::Int64: return "long";
    case VKind::Byte: return "unsignedByte";
    case VKind::Double: return "double";
    case VKind::Boolean: return "boolean";
    case VKind::DateTime: return "dateTime";
    case VKind::Decimal: return "decimal";
    default: return "anyType";
    }
}

void check(Model &m)
{
    // Namespaces
    std::map<std::string, Namespace *> byUri;
    std::map<std::string, Loc> nsCpp;
    for (auto &ns : m.namespaces) {
        // Addresses are compared after evaluation, so two aliases that spell the same address
        // through different roots are still caught.
        ns->uri = evalNs(m, ns->expr);
        auto it = byUri.find(ns->uri);
        if (it != byUri.end())
            fail(ns->loc, "namespace " + ns->uri + " has two aliases: " + it->second->alias + " and " + ns->alias);
        byUri[ns->uri] = ns.get();
        if (!ns->expect.given)
            fail(ns->loc, "namespace " + ns->alias + " states no expected totals (expect types .. arrays .. enums ..)");
        ns->cpp = cppIdentifier(ns->alias);
        // Refuses the alias "units" and those beginning with "unit_", in their C++ form.
        if (ns->cpp == "units" || ns->cpp.rfind("unit_", 0) == 0)
            fail(ns->loc, "namespace alias " + ns->alias + " would clash with the generated unit files");
        uniqueIn(nsCpp, ns->cpp, ns->loc, "namespace alias " + ns->alias);
    }
    // Units share the name map of the namespaces, so a unit and a namespace alias cannot have the
    // same C++ name.
    for (auto &u : m.units)
        uniqueIn(nsCpp, cppIdentifier(u->name), u->loc, "unit " + u->name);

    // Array items first: fields look arrays up by their items.
    for (auto &d : m.decls)
        if (d->kind == DeclKind::Array && d->item.kind == VKind::Ref)
            resolveRef(m, d->item.ref, d->ns);

    // Declarations: references, C++ names, totals
    for (auto &ns : m.namespaces) {
        // One map serves all kinds of declaration in the namespace. A type Order with an element
        // also takes OrderElement, so a separate declaration of that name is refused.
        std::map<std::string, Loc> names;
        int types = 0, arrays = 0, enums = 0, simples = 0;
        for (Decl *d : ns->decls) {
            d->cpp = cppIdentifier(d->name);
            uniqueIn(names, d->cpp, d->loc, "\"" + d->name + "\"");
            switch (d->kind) {
            case DeclKind::Type: {
                ++types;
                if (d->element)
                    uniqueIn(names, d->cpp + "Element", d->loc, "element class of \"" + d->name + "\"");
                if (d->base) {
                    // An unqualified base name is looked for in the type's own namespace first.
                    Decl *b = resolveRef(m, *d->base, ns.get());
                    if (b->kind != DeclKind::Type)
                        fail(d->base->loc, d->base->name + " is not a complex type");
                }
                std::map<std::string, Loc> fieldNames;
                std::map<std::string, Loc> wire;
                for (auto &f : d->fields) {
                    if (wire.count(f.name))
                        fail(f.loc, "field " + f.name + " given twice in " + d->name);
                    wire[f.name] = f.loc;
                    resolveValue(m, f.value, ns.get(), f.loc);
                    // Tested after resolveValue, because a field that names an array type is
                    // recognised only by the array set there.
                    if ((f.flags & Unbounded) && f.value.kind != VKind::ArrayOf && !f.value.array)
                        fail(f.loc, "only an array can be unbounded");
                    if (f.value.kind == VKind::Xml && !(f.flags & Ref))
                        fail(f.loc, "an xml field refers to a global element: add \"ref\"");
                    if (f.flags & (Attribute | TextContent | Any))
                        fail(f.loc, "attribute, text and any fields are not supported by the runtime");
                }
                break;
            }
            case DeclKind::Array:
                ++arrays;
                if (d->item.kind == VKind::Ref) {
                    Decl *i = resolveRef(m, d->item.ref, ns.get());
                    if (i->kind == DeclKind::Array || i->kind == DeclKind::Simple)
                        fail(d->loc, "array items must be a value word, a complex type or an enumeration");
                    // The default item name is the declared name, not its C++ form.
                    if (d->itemName.empty())
                        d->itemName = i->name;
                } else if (d->itemName.empty()) {
                    d->itemName = schemaTypeName(d->item.kind);
                }
                break;
            case DeclKind::Enum: {
                ++enums;
                if (d->values.empty())
                    fail(d->loc, "enumeration " + d->name + " has no values");
                // A negative expected number means that none was stated, and the comparison is
                // skipped.
                if (d->expected >= 0 && d->expected != int(d->values.size()))
                    fail(d->loc, "enumeration " + d->name + ": expected " + std::to_string(d->expected)
                                     + " values, found " + std::to_string(d->values.size()));
                // Values are compared exactly, so two that differ only in case are both accepted.
                std::set<std::string> seen;
                for (const auto &v : d->values)
                    if (!seen.insert(v).second)
                        fail(d->loc, "value \"" + v + "\" twice in enumeration " + d->name);
                break;
            }
            case DeclKind::Simple:
                ++simples;
                break;
            }
        }
        checkCounts(ns->expect.loc, "namespace " + ns->alias, ns->expect, types, arrays, enums, simples, 0, false);
    }
    // Base-type cycles
    for (const auto &d : m.decls) {
        // Follows at most 64 base types; a 65th step is reported as a cycle. The limit ends the
        // loop without a record of visited types, at the price of refusing a longer straight chain
        // too. It runs after all bases have been resolved.
        int depth = 0;
        for (Decl *b = d->baseDecl(); b; b = b->baseDecl())
            if (++depth > 64)
                fail(d->loc, "base types of " + d->name + " form a cycle");
    }

    // Units
    std::map<std::string, Loc> ifaceCpp;
    for (auto &u : m.units) {
        if (!u->expect.given)
            fail(u->loc, "unit " + u->name + " states no expected totals");
        std::vector<Decl *> order;
        std::set<Decl *> seen;
        // Collects a declaration and whatever it refers to, each once. Marking it as seen before
        // descending is what ends the recursion for types that refer to themselves or to each
        // other. The base is visited before the type is appended, fields and array items after it.
        // A null declaration, as for an array of plain values, is ignored.
        std::function<void(Decl *)> reach = [&](Decl *d) {
            if (!d || seen.count(d))
                return;
            seen.insert(d);
            if (d->kind == DeclKind::Type) {
                reach(d->baseDecl());
                order.push_back(d);
                for (auto &f : d->fields) {
                    if (f.value.array)
                        reach(f.value.array);
                    if (f.value.ref.decl)
                        reach(f.value.ref.decl);
                }
            } else if (d->kind == DeclKind::Array) {
                order.push_back(d);
                reach(d->item.ref.decl);
            } else {
                order.push_back(d);
            }
        };
        // Both are followed because a value described by its items refers to an array and to the
        // item type.
        auto reachValue = [&](Value &v) {
            if (v.array)
                reach(v.array);
            if (v.ref.decl)
                reach(v.ref.decl);
        };
        for (auto &i : u->interfaces) {
            i.ns = evalNs(m, i.nsExpr);
            i.action = evalNs(m, i.actionExpr);
            // This map spans all units, so interface names must differ across the whole model,
            // while operation names need to differ only within their interface.
            uniqueIn(ifaceCpp, cppIdentifier(i.name), i.loc, "interface " + i.name);
            std::map<std::string, Loc> opCpp;
            for (auto &op : i.ops) {
                op.cpp = cppIdentifier(op.name);
                uniqueIn(opCpp, op.cpp, op.loc, "operation " + op.name);
                std::map<std::string, Loc> paramCpp;
                auto param = [&](Param &p) {
                    // Parameters have no home namespace: an unqualified type name must be unique
                    // in the whole model, and only the item's namespace can settle a choice
                    // between arrays.
                    resolveValue(m, p.value, nullptr, p.loc);
                    // An explicit expression wins over an alias, and a namespace alias wins over a
                    // root of the same name. With neither given, p.ns is left as it was.
                    if (p.nsExpr)
                        p.ns = evalNs(m, *p.nsExpr);
                    else if (!p.nsAlias.empty()) {
                        auto a = m.byAlias.find(p.nsAlias);
                        if (a != m.byAlias.end())
                            p.ns = a->second->uri;
                        else if (m.roots.count(p.nsAlias))
                            p.ns = m.roots.at(p.nsAlias);
                        else
                            fail(p.loc, "unknown namespace " + p.nsAlias);
                    }
                    // Enumerations are the only references accepted here; a named simple type is
                    // refused along with complex types and arrays.
                    if (p.dir != Dir::In && (p.value.kind == VKind::Ref || p.value.kind == VKind::ArrayOf
                                             || p.value.kind == VKind::DateTime || p.value.kind == VKind::Decimal
                                             || p.value.kind == VKind::Xml)) {
                        if (!(p.value.kind == VKind::Ref && p.value.ref.decl->kind == DeclKind::Enum))
                            fail(p.loc, "var and out parameters must hold simple values");
                    }
                    if (p.value.kind == VKind::Xml)
                        fail(p.loc, "xml parameters are not supported");
                    reachValue(p.value);
                };
                for (auto &p : op.params) {
                    p.cpp = cppIdentifier(p.name);
                    uniqueIn(paramCpp, p.cpp, p.loc, "parameter " + p.name);
                    param(p);
                }
                // The result goes through the same checks as a parameter, but gets no C++ name and
                // takes no place in paramCpp.
                if (op.hasResult)
                    param(op.result);
            }
        }
        // Registered types are added even when no operation mentions them, and are looked up
        // without a home namespace.
        for (auto &r : u->registers)
            reach(resolveRef(m, r, nullptr));
        // The totals cover everything the unit reaches, in whatever namespace it is declared, so a
        // new field that pulls in another type changes them. Item names are counted on the fields
        // of reached types, not on parameters.
        int types = 0, arrays = 0, enums = 0, simples = 0, itemnames = 0;
        for (Decl *d : order) {
            switch (d->kind) {
            case DeclKind::Type:
                ++types;
                for (const auto &f : d->fields)
                    if (f.value.hasItemName)
                        ++itemnames;
                break;
            case DeclKind::Array: ++arrays; break;
            case DeclKind::Enum: ++enums; break;
            case DeclKind::Simple: ++simples; break;
            }
        }
        checkCounts(u->expect.loc, "unit " + u->name, u->expect, types, arrays, enums, simples, itemnames, true);
        // Stored in the order of the walk, and only once the totals agree.
        u->reached = order;
    }
}

} // namespace soapgen
