/*
 * Turns the XML of a SOAP answer into the caller's result block, guided by the operation's field
 * descriptors. The response method parses the envelope, checks its namespace, indexes shared
 * values by id, raises faults and then hands the result and out parameters to readField. From
 * there readField, appendItem, readObject and readFields call one another down the tree, resolving
 * references through the same index. That index holds plain pointers into the parsed envelope, so
 * the envelope must outlive the whole read.
 */
#include "envelopereader.h"

#include "remotable.h"
#include "soaperror.h"
#include "typeregistry.h"
#include "valuetext.h"
#include "xmldocument.h"
#include "xsdatetime.h"
#include "xsdecimal.h"

#include <QAnyStringView>
#include <QHash>
#include <QSet>

#include <cstring>

namespace platform::soap {

namespace {

using Ids = QHash<QString, const XmlElement *>;

QString utf8(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

const QString envNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString env12Ns = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// A SOAP 1.2 fault: Code/Value (with its Subcode values after it), the first
// Reason/Text, Node, and Detail.
[[noreturn]] void throwFault12(const XmlElement &fault)
{
    QString code;
    if (const XmlElement *c = fault.child(QStringLiteral("Code"))) {
        // Walks from Code down through nested Subcode elements, so env:Sender with the subcode
        // m:Timeout gives "env:Sender / m:Timeout". A level without a Value adds nothing.
        for (const XmlElement *level = c; level; level = level->child(QStringLiteral("Subcode"))) {
            if (const XmlElement *v = level->child(QStringLiteral("Value")))
                code += (code.isEmpty() ? QString() : QStringLiteral(" / ")) + v->text.trimmed();
        }
    }
    QString reason;
    if (const XmlElement *r = fault.child(QStringLiteral("Reason")))
        if (const XmlElement *t = r->child(QStringLiteral("Text")))
            reason = t->text.trimmed();
    const XmlElement *node = fault.child(QStringLiteral("Node"));
    const XmlElement *detail = fault.child(QStringLiteral("Detail"));
    throw SoapFault(code, reason, node ? node->text.trimmed() : QString(),
                    detail ? QString::fromUtf8(detail->toXml()) : QString());
}

// Follows href until an element without one is reached; an id that is not in the index is an
// error. The limit of 64 hops ends a ring of bare references, which would otherwise loop here
// before any ReadingGuard exists.
const XmlElement &resolve(const XmlElement &e, const Ids &ids)
{
    const XmlElement *cur = &e;
    for (int hops = 0; !cur->href.isEmpty() && hops < 64; ++hops) {
        const XmlElement *target = ids.value(cur->href);
        if (!target)
            throw SoapError(QStringLiteral("Element %1 refers to the missing value #%2").arg(cur->name, cur->href));
        cur = target;
    }
    return *cur;
}

// Indexes e and its whole subtree. If an id occurs twice, the later element in document order
// replaces the earlier one.
void collectIds(const XmlElement &e, Ids &ids)
{
    if (!e.id.isEmpty())
        ids.insert(e.id, &e);
    for (const auto &c : e.children)
        collectIds(c, ids);
}

// Walks up the base chain. A type whose elementOf is the wanted class also counts as that class. A
// null base matches nothing.
bool derivesFrom(const TypeInfo *t, const TypeInfo *base)
{
    for (; t; t = t->base)
        if (t == base || (t->elementOf && t->elementOf == base))
            return true;
    return false;
}

// Always throws, so callers must free what they own before the call.
void badValue(const XmlElement &e, const char *what)
{
    throw SoapError(QStringLiteral("Value \"%1\" of element %2 is not a valid %3").arg(e.text, e.name, QString::fromLatin1(what)));
}

Remotable *readObject(const TypeInfo *declared, const XmlElement &e, const Ids &ids);

// Gives the position of the text in type.values: with the values Red and Green, " Green " gives 1.
// Outer white space is ignored, but case counts.
int readEnum(const TypeInfo &type, const XmlElement &e)
{
    const QString text = e.text.trimmed();
    for (std::size_t i = 0; i < type.valueCount; ++i)
        if (text == utf8(type.values[i]))
            return int(i);
    throw SoapError(QStringLiteral("\"%1\" of element %2 is not a value of enumeration %3").arg(text, e.name, utf8(type.name)));
}

template <class T> void appendSimple(void *vec, Kind kind, const XmlElement &e)
{
    // A nil item still adds a zero or false value, so later items keep their positions. Reading
    // into a local also suits std::vector<bool>, whose elements have no address to read into.
    T v{};
    if (!e.nil && !ValueText::read(kind, e.text, &v))
        badValue(e, ValueText::schemaType(kind));
    static_cast<std::vector<T> *>(vec)->push_back(v);
}

void appendItem(const FieldInfo &f, void *owner, const XmlElement &raw, const Ids &ids)
{
    const XmlElement &e = resolve(raw, ids);
    switch (f.itemKind) {
    case Kind::Object:
        f.access.append(owner, e.nil ? nullptr : readObject(f.itemType, e, ids));
        return;
    case Kind::Enum:
        f.access.appendEnum(owner, readEnum(*f.itemType, e));
        return;
    case Kind::AnyType:
        static_cast<std::vector<QVariant> *>(f.access.storage(owner))
            ->push_back(e.nil ? QVariant() : ValueText::readVariant(e.typeName, e.text));
        return;
    case Kind::Text: {
        static_cast<std::vector<QString> *>(f.access.storage(owner))->push_back(e.text);
        return;
    }
    case Kind::Int16: appendSimple<qint16>(f.access.storage(owner), Kind::Int16, e); return;
    case Kind::Int32: appendSimple<qint32>(f.access.storage(owner), Kind::Int32, e); return;
    case Kind::Int64: appendSimple<qint64>(f.access.storage(owner), Kind::Int64, e); return;
    case Kind::Byte: appendSimple<quint8>(f.access.storage(owner), Kind::Byte, e); return;
    case Kind::Double: appendSimple<double>(f.access.storage(owner), Kind::Double, e); return;
    case Kind::Boolean: appendSimple<bool>(f.access.storage(owner), Kind::Boolean, e); return;
    default:
        throw SoapError(QStringLiteral("Array element %1 has items of a kind that cannot be read").arg(e.name));
    }
}

bool named(const XmlElement &e, const char *name)
{
    // compares without building a QString per field
    return QAnyStringView::compare(e.name, QUtf8StringView(name)) == 0;
}

void readFields(const TypeInfo &t, void *owner, const XmlElement &e, const Ids &ids)
{
    if (t.base)
        readFields(*t.base, owner, e, ids);
    for (std::size_t i = 0; i < t.fieldCount; ++i) {
        const FieldInfo &f = t.fields[i];
        // An unbounded array has no wrapper: its items stand directly among the owner's children,
        // such as three Item elements beside a Name. So all children are scanned, and the marker
        // is set here because appendItem does not touch it.
        if (f.kind == Kind::Array && (f.flags & Unbounded)) {
            bool any = false;
            for (const auto &c : e.children) {
                if (!named(c, f.name))
                    continue;
                any = true;
                appendItem(f, owner, c, ids);
            }
            if (any && f.access.marker)
                *f.access.marker(owner) = true;
            continue;
        }
        // For other fields the first child of that name counts and later duplicates are ignored. A
        // field without an element keeps the value it had.
        for (const auto &c : e.children) {
            if (named(c, f.name)) {
                EnvelopeReader::readField(f, owner, c, ids);
                break;
            }
        }
    }
}

// Elements whose object is being read on this thread. A shared value (href)
// that leads back into one of them describes a cycle, which a tree of data
// objects cannot hold and which would otherwise be followed without end.
thread_local QSet<const XmlElement *> t_reading;

// Marks an element as being read while the guard lives. The destructor also runs when an exception
// unwinds, so a failed read leaves no mark on the thread. Two references to one value, read one
// after the other, are fine and give two objects; only nesting is refused.
class ReadingGuard
{
public:
    explicit ReadingGuard(const XmlElement &e) : m_e(&e)
    {
        if (t_reading.contains(m_e))
            throw SoapError(QStringLiteral("Element %1 refers to a value that contains it").arg(e.name));
        t_reading.insert(m_e);
    }
    ~ReadingGuard() { t_reading.remove(m_e); }
    ReadingGuard(const ReadingGuard &) = delete;
    ReadingGuard &operator=(const ReadingGuard &) = delete;

private:
    const XmlElement *m_e;
};

Remotable *readObject(const TypeInfo *declared, const XmlElement &e, const Ids &ids)
{
    const ReadingGuard guard(e);
    const TypeInfo *t = declared;
    // The type named in the answer may narrow the declared class but not replace it: an unknown
    // name, a non-class or an unrelated class leaves the declared type in use, without an error.
    if (!e.typeName.isEmpty()) {
        const TypeInfo *named = TypeRegistry::instance().find(e.typeNs, e.typeName);
        if (named && named->category == TypeCategory::Class && derivesFrom(named, declared))
            t = named;
    }
    if (!t || !t->create)
        throw SoapError(QStringLiteral("No data class for element %1").arg(e.name));
    Remotable *obj = t->create();
    try {
        // Until the return the object belongs to this method, so a bad value deep inside frees the
        // half-filled objects on its way out.
        readFields(obj->typeInfo(), obj, e, ids);
    } catch (...) {
        delete obj;
        throw;
    }
    return obj;
}

} // namespace

void EnvelopeReader::readField(const FieldInfo &f, void *owner, const XmlElement &raw, const Ids &ids)
{
    // From here on nil, type name and text are those of the resolved value, not of the element
    // with the href.
    const XmlElement &e = resolve(raw, ids);
    switch (f.kind) {
    case Kind::Object:
        f.access.adopt(owner, e.nil ? nullptr : readObject(f.type, e, ids));
        break;
    case Kind::DateTime: {
        if (e.nil) {
            f.access.adopt(owner, nullptr);
            break;
        }
        auto *v = new XSDateTime;
        // badValue throws, so v is freed first; after a good parse the pointer goes to adopt and
        // is not freed here.
        if (!v->fromXml(e.text)) {
            delete v;
            badValue(e, "dateTime");
        }
        f.access.adopt(owner, v);
        break;
    }
    case Kind::Decimal: {
        if (e.nil) {
            f.access.adopt(owner, nullptr);
            break;
        }
        auto *v = new XSDecimal;
        if (!v->fromXml(e.text)) {
            delete v;
            badValue(e, "decimal");
        }
        f.access.adopt(owner, v);
        break;
    }
    case Kind::Array:
        // Children of the wrapper are taken as items whatever their names.
        if (!e.nil)
            for (const auto &c : e.children)
                appendItem(f, owner, c, ids);
        break;
    case Kind::Enum: {
        // A nil enum leaves the storage untouched, though the marker below is still set. The copy
        // writes a whole int, so the enum in the storage must have that size.
        if (!e.nil) {
            const int v = readEnum(*f.type, e);
            std::memcpy(f.access.storage(owner), &v, sizeof v);
        }
        break;
    }
    case Kind::AnyType: {
        // Content with child elements is kept as a string of their XML, without the surrounding
        // element; plain text is converted by its type name.
        auto &v = *static_cast<QVariant *>(f.access.storage(owner));
        if (e.nil)
            v = QVariant();
        else if (!e.children.empty()) {
            QByteArray inner;
            for (const auto &c : e.children)
                inner += c.toXml();
            v = QString::fromUtf8(inner);
        } else
            v = ValueText::readVariant(e.typeName, e.text);
        break;
    }
    case Kind::Xml: {
        auto &doc = *static_cast<std::shared_ptr<XmlDocument> *>(f.access.storage(owner));
        doc = e.nil ? nullptr : std::make_shared<XmlDocument>(e.toXml());
        break;
    }
    default:
        if (!e.nil && !ValueText::read(f.kind, e.text, f.access.storage(owner)))
            badValue(e, ValueText::schemaType(f.kind));
        break;
    }
    if (f.access.marker)
        *f.access.marker(owner) = true;
}

void EnvelopeReader::response(const OperationInfo &op, const QByteArray &response, void *out) const
{
    const XmlElement envelope = XmlElement::parse(response);
    if (envelope.name != QLatin1String("Envelope"))
        throw SoapError(QStringLiteral("Response is no SOAP envelope (root element %1)").arg(envelope.name));
    const XmlElement *body = envelope.child(QStringLiteral("Body"));
    // Only SOAP 1.1 is asked for: an answer in another envelope is never
    // taken for a result, but a SOAP 1.2 fault still tells what went wrong.
    if (envelope.ns != envNs) {
        if (envelope.ns == env12Ns && body) {
            for (const auto &c : body->children)
                if (c.name == QLatin1String("Fault") && c.ns == env12Ns)
                    throwFault12(c);
        }
        throw SoapError(QStringLiteral("Response is no SOAP 1.1 envelope: its envelope is in namespace \"%1\"%2")
                            .arg(envelope.ns,
                                 envelope.ns == env12Ns ? QStringLiteral(" (SOAP 1.2)") : QString()));
    }
    if (!body)
        throw SoapError(QStringLiteral("SOAP response has no Body"));
    // Ids are gathered before anything is read, because a reference may point forward to a value
    // after the response element.
    Ids ids;
    collectIds(*body, ids);
    const XmlElement *first = nullptr;
    for (const auto &c : body->children) {
        if (!c.id.isEmpty() && first)
            continue; // rpc multi-reference values follow the response element
        first = &c;
        break;
    }
    if (first && first->name == QLatin1String("Fault")) {
        auto text = [first](const char *n) {
            const XmlElement *c = first->child(QString::fromLatin1(n));
            return c ? c->text.trimmed() : QString();
        };
        const XmlElement *detail = first->child(QStringLiteral("detail"));
        throw SoapFault(text("faultcode"), text("faultstring"), text("faultactor"),
                        detail ? QString::fromUtf8(detail->toXml()) : QString());
    }
    if (!first) {
        // An empty body is fine for an operation without outputs; out is then left untouched.
        if (op.hasResult || op.outputCount > 0)
            throw SoapError(QStringLiteral("SOAP response body is empty"));
        return;
    }
    std::size_t next = 0;
    // With a result, outputs[0] describes it and the out parameters start at index 1; otherwise
    // they start at 0.
    if (op.hasResult) {
        const FieldInfo &r = op.outputs[0];
        next = 1;
        const XmlElement *found = nullptr;
        if (op.returnName)
            found = first->child(utf8(op.returnName), Qt::CaseInsensitive);
        if (!found) {
            if (first->children.size() == 1)
                found = &first->children.front();
            else
                for (const char *n : {"Result", "Return"})
                    if (!found)
                        found = first->child(QString::fromLatin1(n), Qt::CaseInsensitive);
        }
        if (found)
            readField(r, out, *found, ids);
        else if (r.kind != Kind::Object && r.kind != Kind::AnyType)
            throw SoapError(QStringLiteral("SOAP Response Packet: element matching function return not found, received \"%1\"")
                                .arg(QString::fromUtf8(first->toXml())));
    }
    // An out parameter without a matching child is skipped without an error and keeps its earlier
    // value.
    for (std::size_t i = next; i < op.outputCount; ++i) {
        const FieldInfo &o = op.outputs[i];
        if (const XmlElement *c = first->child(utf8(o.name), Qt::CaseInsensitive))
            readField(o, out, *c, ids);
    }
}

} // namespace platform::soap
