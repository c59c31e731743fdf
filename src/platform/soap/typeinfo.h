#pragma once

// Descriptors of the XML types, fields and operations that the generated SOAP
// clients hand to the runtime. They are plain constant tables written by the
// generator (src/soap/generator); the envelope writer and reader walk them, so
// no per-type serialisation code exists.
//
// Storage of a field, by its Kind (the C++ member the accessors point at):
//   Text      QString                 Int16   qint16      Int32  qint32
//   Int64     qint64                  Byte    quint8      Double double
//   Boolean   bool                    AnyType QVariant (invalid = nothing)
//   Bytes     QByteArray (array of byte, base64 on the wire)
//   Enum      a scoped enum with int as underlying type (value = position)
//   DateTime  std::unique_ptr<XSDateTime> or, for parameters, const XSDateTime*
//   Decimal   std::unique_ptr<XSDecimal>  or, for parameters, const XSDecimal*
//   Object    std::unique_ptr<X>          or, for parameters, const X*
//   Xml       std::shared_ptr<XmlDocument> (released, not freed, by its owner)
//   Array     std::vector<V> of the item storage above (objects: unique_ptr),
//             for parameters a const pointer to such a vector

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::soap {

class Remotable;
class XSDateTime;
class XSDecimal;
class XmlDocument;
struct TypeInfo;

enum class Kind : unsigned char {
    Text, Int16, Int32, Int64, Byte, Double, Boolean, DateTime, Decimal,
    AnyType, Enum, Object, Array, Xml, Bytes
};

/// Occurrence bits of a field, parameter or result.
enum Flag : unsigned {
    NoFlags = 0,
    Optional = 1,     ///< written only when its specified marker is set
    Unbounded = 2,    ///< array items repeat in the parent, no wrapper
    Nillable = 4,     ///< may carry xsi:nil
    Unqualified = 8,  ///< element without namespace
    Attribute = 16,
    TextContent = 32,
    Any = 64,
    Ref = 128,        ///< refers to a global element; takes its type's namespace
    Qualified = 256
};

enum class Direction : unsigned char { In, Var, Out };

/// Accessors of one field; every pointer receives the owning object (a data
/// object, or the argument/result block of an operation). Unused entries are null.
struct FieldAccess {
    void *(*storage)(void *owner) = nullptr;               ///< plain values, simple arrays
    bool *(*marker)(void *owner) = nullptr;                ///< the _Specified marker (optional fields)
    const void *(*object)(const void *owner) = nullptr;    ///< DateTime/Decimal/Object: held object or null
    void (*adopt)(void *owner, void *object) = nullptr;    ///< takes ownership of a new object
    std::size_t (*count)(const void *owner) = nullptr;     ///< arrays of objects or enums
    const void *(*itemAt)(const void *owner, std::size_t i) = nullptr;
    void (*append)(void *owner, void *object) = nullptr;
    int (*enumAt)(const void *owner, std::size_t i) = nullptr;
    void (*appendEnum)(void *owner, int value) = nullptr;
    /// Parameters held by pointer: points the parameter at a caller's object
    /// (object or array of objects: appends to the parameter's list).
    void (*bind)(void *owner, const void *object) = nullptr;
};

/// One element of a data class, or one parameter or result of an operation.
struct FieldInfo {
    const char *name = nullptr;          ///< element name, UTF-8, as on the wire
    Kind kind = Kind::Text;
    Kind itemKind = Kind::Text;          ///< item kind of an Array
    unsigned flags = 0;
    const TypeInfo *type = nullptr;      ///< Object/Enum: its type; Array: the array type
    const TypeInfo *itemType = nullptr;  ///< Array of Object/Enum: the item type
    const char *itemName = nullptr;      ///< registered item element name, or null
    const char *ns = nullptr;            ///< parameters: registered "Namespace=", or null
    Direction direction = Direction::In;
    FieldAccess access;
};

enum class TypeCategory : unsigned char { Class, Array, Enum, Simple };

/// An XML type bound to a C++ type.
struct TypeInfo {
    TypeCategory category = TypeCategory::Class;
    const char *ns = nullptr;
    const char *name = nullptr;          ///< XML name
    const char *cppName = nullptr;       ///< for messages
    // Class
    const TypeInfo *base = nullptr;
    const FieldInfo *fields = nullptr;   ///< own fields, wire order
    std::size_t fieldCount = 0;
    Remotable *(*create)() = nullptr;
    const TypeInfo *elementOf = nullptr; ///< element class: its type class
    // Array
    Kind itemKind = Kind::Text;
    const TypeInfo *itemType = nullptr;
    const char *itemName = nullptr;
    // Enum
    const char *const *values = nullptr;
    std::size_t valueCount = 0;
    // Simple
    Kind simpleKind = Kind::Text;
};

enum class Style : unsigned char { Document, Rpc, HttpGet, HttpPost };

struct OperationInfo {
    const char *name = nullptr;
    void *(*createIn)() = nullptr;       ///< a fresh argument block (tests, tools)
    void (*destroyIn)(void *) = nullptr;
    void *(*createOut)() = nullptr;
    void (*destroyOut)(void *) = nullptr;
    const char *returnName = nullptr;    ///< registered return name, or null
    const FieldInfo *params = nullptr;   ///< in order; access works on the In block
    std::size_t paramCount = 0;
    const FieldInfo *outputs = nullptr;  ///< result first (when any), then var/out; Out block
    std::size_t outputCount = 0;
    bool hasResult = false;
    bool hasMethodInfo = false;
};

struct InterfaceInfo {
    const char *name = nullptr;
    const char *ns = nullptr;
    const char *encoding = nullptr;      ///< null: none
    const char *actionTemplate = "";
    Style style = Style::Document;
    const OperationInfo *operations = nullptr;
    std::size_t operationCount = 0;
};

namespace detail {

template <class C, class T> T memberTypeOf(T C::*);
template <class C, class T> C ownerTypeOf(T C::*);

template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type { using Elem = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Elem = T; };

template <class T> const void *toOpaque(const T *p)
{
    if constexpr (std::is_base_of_v<Remotable, T>)
        return static_cast<const void *>(static_cast<const Remotable *>(p));
    else
        return static_cast<const void *>(p);
}

template <class T> T *fromOpaque(void *p)
{
    if constexpr (std::is_base_of_v<Remotable, T>)
        return static_cast<T *>(static_cast<Remotable *>(p));
    else
        return static_cast<T *>(p);
}

// Owners that are data objects travel as Remotable* converted to void*;
// argument blocks travel as themselves.
template <auto M> auto &member(void *owner)
{
    using C = decltype(ownerTypeOf(M));
    return fromOpaque<C>(owner)->*M;
}
template <auto M> const auto &member(const void *owner)
{
    using C = decltype(ownerTypeOf(M));
    return fromOpaque<C>(const_cast<void *>(owner))->*M;
}

} // namespace detail

/// Builds the accessors of the member M (and its marker S, or nullptr) of an
/// owning class or argument block. Used by generated tables only.
template <auto M, auto S = nullptr> constexpr FieldAccess access()
{
    using T = decltype(detail::memberTypeOf(M));
    FieldAccess a;
    if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>)
        a.marker = [](void *o) -> bool * { return &detail::member<S>(o); };

    if constexpr (detail::IsUniquePtr<T>::value) {
        using E = typename detail::IsUniquePtr<T>::Elem;
        a.object = [](const void *o) -> const void * { return detail::toOpaque<E>(detail::member<M>(o).get()); };
        a.adopt = [](void *o, void *p) { detail::member<M>(o).reset(detail::fromOpaque<E>(p)); };
    } else if constexpr (std::is_pointer_v<T>) {
        using E = std::remove_const_t<std::remove_pointer_t<T>>;
        if constexpr (detail::IsVector<E>::value) {
            using V = typename detail::IsVector<E>::Elem;
            a.storage = [](void *o) -> void * { return const_cast<E *>(detail::member<M>(o)); };
            if constexpr (detail::IsUniquePtr<V>::value) {
                using I = typename detail::IsUniquePtr<V>::Elem;
                a.count = [](const void *o) -> std::size_t { auto p = detail::member<M>(o); return p ? p->size() : 0; };
                a.itemAt = [](const void *o, std::size_t i) -> const void * { return detail::toOpaque<I>((*detail::member<M>(o))[i].get()); };
            } else if constexpr (std::is_enum_v<V>) {
                a.count = [](const void *o) -> std::size_t { auto p = detail::member<M>(o); return p ? p->size() : 0; };
                a.enumAt = [](const void *o, std::size_t i) -> int { return static_cast<int>((*detail::member<M>(o))[i]); };
            }
        } else {
            a.object = [](const void *o) -> const void * { return detail::toOpaque<E>(detail::member<M>(o)); };
            a.bind = [](void *o, const void *p) {
                detail::member<M>(o) = detail::fromOpaque<E>(const_cast<void *>(p));
            };
        }
    } else if constexpr (detail::IsVector<T>::value) {
        using V = typename detail::IsVector<T>::Elem;
        a.storage = [](void *o) -> void * { return &detail::member<M>(o); };
        if constexpr (detail::IsUniquePtr<V>::value) {
            using I = typename detail::IsUniquePtr<V>::Elem;
            a.count = [](const void *o) -> std::size_t { return detail::member<M>(o).size(); };
            a.itemAt = [](const void *o, std::size_t i) -> const void * { return detail::toOpaque<I>(detail::member<M>(o)[i].get()); };
            a.append = [](void *o, void *p) { detail::member<M>(o).emplace_back(detail::fromOpaque<I>(p)); };
        } else if constexpr (std::is_pointer_v<V>) {
            // parameter lists of the caller's objects
            using I = std::remove_const_t<std::remove_pointer_t<V>>;
            a.count = [](const void *o) -> std::size_t { return detail::member<M>(o).size(); };
            a.itemAt = [](const void *o, std::size_t i) -> const void * { return detail::toOpaque<I>(detail::member<M>(o)[i]); };
            a.bind = [](void *o, const void *p) {
                detail::member<M>(o).push_back(detail::fromOpaque<I>(const_cast<void *>(p)));
            };
        } else if constexpr (std::is_enum_v<V>) {
            a.count = [](const void *o) -> std::size_t { return detail::member<M>(o).size(); };
            a.enumAt = [](const void *o, std::size_t i) -> int { return static_cast<int>(detail::member<M>(o)[i]); };
            a.appendEnum = [](void *o, int v) { detail::member<M>(o).push_back(static_cast<V>(v)); };
        }
    } else {
        static_assert(!std::is_enum_v<T> || sizeof(T) == sizeof(int), "enumerations are stored as int");
        a.storage = [](void *o) -> void * { return &detail::member<M>(o); };
    }
    return a;
}

} // namespace platform::soap
