/*
 * Fills argument blocks and data objects with sample values by walking their descriptors
 * recursively. The entry points start at depth 0, setField picks a value by the kind of the field,
 * and for an object it goes through newObject and fill back to setField one level deeper. The
 * depth limit ends types that contain themselves. Fields of an object own what is put in them,
 * while parameters merely point to it, so the filler keeps those objects in its own lists and must
 * outlive the argument block.
 */
#include "requestfiller.h"

#include "platform/soap/xmldocument.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstring>

namespace soap::testing {

using namespace platform::soap;

namespace {

// T must be exactly the element type of the vector behind the pointer, since the cast from void is
// unchecked. With n at 0 the vector stays empty.
template <class T> void pushSimple(void *vec, T value, int n)
{
    auto *v = static_cast<std::vector<T> *>(vec);
    for (int i = 0; i < n; ++i)
        v->push_back(value);
}

} // namespace

// Output parameters are skipped because they are not part of the request. Var parameters are
// filled like plain inputs.
void *RequestFiller::arguments(const OperationInfo &op)
{
    void *in = op.createIn();
    for (std::size_t i = 0; i < op.paramCount; ++i)
        if (op.params[i].direction != Direction::Out)
            setField(op.params[i], in, 0, true);
    return in;
}

std::unique_ptr<Remotable> RequestFiller::object(const TypeInfo &type)
{
    return std::unique_ptr<Remotable>(static_cast<Remotable *>(newObject(type, 0)));
}

// The pointer returned is a Remotable turned into void, so a receiver must cast it back to
// Remotable before anything else. The fields come from the descriptor the object reports about
// itself, not from the one used to create it.
void *RequestFiller::newObject(const TypeInfo &type, int depth)
{
    Remotable *obj = type.create();
    fill(obj->typeInfo(), obj, depth + 1);
    return obj;
}

void RequestFiller::fill(const TypeInfo &type, void *owner, int depth)
{
    // Base fields come first; they live in the same object, so owner and depth stay the same.
    if (type.base)
        fill(*type.base, owner, depth);
    for (std::size_t i = 0; i < type.fieldCount; ++i)
        setField(type.fields[i], owner, depth, false);
}

void RequestFiller::setField(const FieldInfo &f, void *owner, int depth, bool parameter)
{
    const bool optional = f.flags & Optional;
    // A parameter is filled even when it is optional and the minimal request is wanted, so each
    // input parameter has a value in both modes.
    if (optional && !m_options.maximal && !parameter)
        return;
    // With maxDepth 4, the fields of a parameter object have depth 1 and those three levels
    // further down have depth 4; there, no more objects are made and arrays stay empty.
    const bool deep = depth >= m_options.maxDepth;
    const int n = deep ? 0 : m_options.arrayItems;
    switch (f.kind) {
    case Kind::Text: *static_cast<QString *>(f.access.storage(owner)) = QStringLiteral("Ação 1 & <2>"); break;
    // The integer samples sit at the edge of their type or, for Int64, beyond 32 bits, so a
    // conversion through a narrower type would show.
    case Kind::Int16: *static_cast<qint16 *>(f.access.storage(owner)) = -32768; break;
    case Kind::Int32: *static_cast<qint32 *>(f.access.storage(owner)) = 2147483647; break;
    case Kind::Int64: *static_cast<qint64 *>(f.access.storage(owner)) = -9000000000LL; break;
    case Kind::Byte: *static_cast<quint8 *>(f.access.storage(owner)) = 255; break;
    case Kind::Double: *static_cast<double *>(f.access.storage(owner)) = 0.1; break;
    case Kind::Boolean: *static_cast<bool *>(f.access.storage(owner)) = true; break;
    case Kind::AnyType: *static_cast<QVariant *>(f.access.storage(owner)) = QVariant(42); break;
    // The length is given because the first byte is zero and would otherwise end the string.
    case Kind::Bytes: *static_cast<QByteArray *>(f.access.storage(owner)) = QByteArray("\x00\xff\x10", 3); break;
    case Kind::Enum: {
        // The last value of the enumeration, so three values give the ordinal 2. The copy writes
        // sizeof(int) bytes, so the field must be stored in that size.
        const int last = int(f.type->valueCount) - 1;
        std::memcpy(f.access.storage(owner), &last, sizeof last);
        break;
    }
    case Kind::DateTime: {
        // A leap day with milliseconds and an offset of -10800 seconds, which is UTC-03:00.
        auto d = std::make_unique<XSDateTime>(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 120), QTimeZone(-3 * 3600)));
        // bind leaves ownership with the filler, adopt hands it to the object; mixing them up
        // would free the value twice or not at all.
        if (parameter) {
            f.access.bind(owner, d.get());
            m_dates.push_back(std::move(d));
        } else {
            f.access.adopt(owner, d.release());
        }
        break;
    }
    case Kind::Decimal: {
        auto d = std::make_unique<XSDecimal>(QStringLiteral("-1234567890.0123"));
        if (parameter) {
            f.access.bind(owner, d.get());
            m_decimals.push_back(std::move(d));
        } else {
            f.access.adopt(owner, d.release());
        }
        break;
    }
    case Kind::Object: {
        // Returning here, not breaking, skips the marker at the end, so the optional member is
        // left out altogether.
        if (deep && optional)
            return;
        if (deep)
            break; // a required member at the depth limit goes out as nil
        void *obj = newObject(*f.type, depth);
        if (parameter) {
            f.access.bind(owner, obj);
            m_objects.emplace_back(static_cast<Remotable *>(obj));
        } else {
            f.access.adopt(owner, obj);
        }
        break;
    }
    case Kind::Xml:
        *static_cast<std::shared_ptr<XmlDocument> *>(f.access.storage(owner)) =
            std::make_shared<XmlDocument>("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
        break;
    case Kind::Array:
        switch (f.itemKind) {
        case Kind::Object:
            for (int i = 0; i < n; ++i) {
                void *obj = newObject(*f.itemType, depth);
                if (parameter) {
                    // On an array parameter, bind adds an item with each call, so it can be
                    // repeated in the loop.
                    f.access.bind(owner, obj);
                    m_objects.emplace_back(static_cast<Remotable *>(obj));
                } else {
                    f.access.append(owner, obj);
                }
            }
            break;
        case Kind::Enum:
            for (int i = 0; i < n; ++i)
                f.access.appendEnum(owner, i % int(f.itemType->valueCount));
            break;
        case Kind::Text: pushSimple<QString>(f.access.storage(owner), QStringLiteral("item"), n); break;
        case Kind::Int16: pushSimple<qint16>(f.access.storage(owner), 7, n); break;
        case Kind::Int32: pushSimple<qint32>(f.access.storage(owner), 7, n); break;
        case Kind::Int64: pushSimple<qint64>(f.access.storage(owner), 7, n); break;
        case Kind::Double: pushSimple<double>(f.access.storage(owner), 7.25, n); break;
        case Kind::Boolean: pushSimple<bool>(f.access.storage(owner), false, n); break;
        case Kind::AnyType: pushSimple<QVariant>(f.access.storage(owner), QVariant(QStringLiteral("v")), n); break;
        default: break;
        }
        break;
    }
    // The values above were written straight into storage, past the setters, so the marker that
    // makes an optional field appear on the wire has to be set by hand.
    if (optional && f.access.marker)
        *f.access.marker(owner) = true;
}

} // namespace soap::testing
