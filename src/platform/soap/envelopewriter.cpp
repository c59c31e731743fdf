/*
 * Writes request envelopes and single elements from field descriptors and the caller's data.
 * Output is built in two passes over the same data: the first fills Prefixes with the namespaces
 * it meets and its text is thrown away, the second writes with all of them declared on the root.
 * Writer walks parameters, objects, arrays and items recursively; rpc style leaves their names
 * unqualified and adds xsi:type, while document style qualifies names unless a flag says
 * otherwise. Prefixes is shared by both passes, whereas Writer, with its set of seen objects, is
 * new in each.
 */
#include "envelopewriter.h"

#include "invokableregistry.h"
#include "remotable.h"
#include "soaperror.h"
#include "typeregistry.h"
#include "valuetext.h"
#include "xmldocument.h"
#include "xsdatetime.h"
#include "xsdecimal.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>
#include <stdexcept>

namespace platform::soap {

namespace {

const QString envNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString encNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString xsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString utf8(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

// Follows elementOf one step, so that two descriptors of the same class compare equal and xsi:type
// names the class itself.
const TypeInfo &typeClassOf(const TypeInfo &t)
{
    return t.elementOf ? *t.elementOf : t;
}

// The prefixes of one envelope: every namespace is bound once, on the
// envelope's root, so no element redeclares one and every xsi:type value
// names a prefix in scope wherever it stands. A first pass over the message
// collects them (collecting), the second writes with them.
struct Prefixes
{
    QList<std::pair<QString, QString>> bound; ///< namespace, prefix, in order of first use
    bool collecting = true;

    // Gives the prefix for ns and, while collecting, binds an unknown namespace under the next
    // number: the first becomes ns1, the second ns2. The four fixed namespaces never enter bound.
    QString of(const QString &ns)
    {
        if (ns == xsdNs)
            return QStringLiteral("xsd");
        if (ns == xsiNs)
            return QStringLiteral("xsi");
        if (ns == encNs)
            return QStringLiteral("SOAP-ENC");
        if (ns == envNs)
            return QStringLiteral("SOAP-ENV");
        for (const auto &b : bound)
            if (b.first == ns)
                return b.second;
        // In the second pass the declarations are already written, so a prefix made now would be
        // undeclared in the message. This is reached only if the two passes walk different data.
        if (!collecting)
            throw std::logic_error("namespace met in the second pass only");
        bound.append({ns, QStringLiteral("ns%1").arg(bound.size() + 1)});
        return bound.last().second;
    }

    // Must run before the root element is started, so that the stream writer puts the declarations
    // on that element. SOAP-ENC is needed for the encodingStyle and array attributes of rpc.
    void declare(QXmlStreamWriter &w, bool rpc) const
    {
        w.writeNamespace(envNs, QStringLiteral("SOAP-ENV"));
        w.writeNamespace(xsdNs, QStringLiteral("xsd"));
        w.writeNamespace(xsiNs, QStringLiteral("xsi"));
        if (rpc)
            w.writeNamespace(encNs, QStringLiteral("SOAP-ENC"));
        for (const auto &b : bound)
            w.writeNamespace(b.first, b.second);
    }
};

class Writer
{
public:
    Writer(QXmlStreamWriter &w, bool rpc, const WriteOptions &options, Prefixes &prefixes)
        : m_w(w), m_rpc(rpc), m_options(options), m_registry(TypeRegistry::instance()), m_prefixes(prefixes)
    {
    }

    void field(const FieldInfo &f, const void *owner, const QString &elemNs, const QString &itemNs);
    void object(const QString &ns, const QString &name, const void *obj, const TypeInfo *declared);

private:
    void start(const QString &ns, const QString &name)
    {
        // This is how the first pass learns the namespaces of elements. An empty namespace means
        // an unqualified name and must not get a prefix.
        if (!ns.isEmpty())
            m_prefixes.of(ns);
        m_w.writeStartElement(ns, name);
    }
    void nil(const QString &ns, const QString &name);
    void simple(const QString &ns, const QString &name, const QString &text, const char *xsdType);
    void typeAttribute(const QString &ns, const QString &name);
    void fields(const TypeInfo &t, const void *owner);
    void array(const FieldInfo &f, const void *owner, const QString &elemNs, const QString &itemNs);
    void item(const FieldInfo &f, const void *owner, std::size_t i, const QString &ns, const QString &name);
    void enumValue(const QString &ns, const QString &name, const TypeInfo &type, int value);
    void checkRegistered(const TypeInfo &t);
    std::size_t simpleCount(Kind kind, const void *vec) const;

    QXmlStreamWriter &m_w;
    bool m_rpc;
    WriteOptions m_options;
    TypeRegistry &m_registry;
    // Addresses of the objects written so far in this pass. Entries are not removed, so an object
    // used in two places is refused just as a cycle is.
    QSet<const void *> m_seen;
    Prefixes &m_prefixes;
};

void Writer::checkRegistered(const TypeInfo &t)
{
    if (!m_registry.isRegistered(t))
        throw SoapError(QStringLiteral("Remotable Type %1 not registered").arg(utf8(t.cppName)));
}

void Writer::typeAttribute(const QString &ns, const QString &name)
{
    // The prefix stands inside the attribute's value, which the stream writer treats as plain
    // text, so it has to come from m_prefixes to match a declared one.
    m_w.writeAttribute(xsiNs, QStringLiteral("type"), m_prefixes.of(ns) + QLatin1Char(':') + name);
}

void Writer::nil(const QString &ns, const QString &name)
{
    // With omitEmptyElements a null value leaves no trace in the message.
    if (m_options.omitEmptyElements)
        return;
    start(ns, name);
    m_w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    m_w.writeEndElement();
}

void Writer::simple(const QString &ns, const QString &name, const QString &text, const char *xsdType)
{
    start(ns, name);
    // Only rpc states the type of simple values; in document style the receiver knows it from the
    // schema.
    if (m_rpc && xsdType)
        typeAttribute(xsdNs, QString::fromLatin1(xsdType));
    m_w.writeCharacters(text);
    m_w.writeEndElement();
}

void Writer::enumValue(const QString &ns, const QString &name, const TypeInfo &type, int value)
{
    checkRegistered(type);
    // The value is an index into type.values, so it is checked before the lookup below: with three
    // values, 0 to 2 pass while -1 and 3 throw.
    if (value < 0 || std::size_t(value) >= type.valueCount)
        throw SoapError(QStringLiteral("%1 is not a value of enumeration %2").arg(value).arg(utf8(type.name)));
    start(ns, name);
    if (m_rpc)
        typeAttribute(utf8(type.ns), utf8(type.name));
    m_w.writeCharacters(utf8(type.values[value]));
    m_w.writeEndElement();
}

void Writer::object(const QString &ns, const QString &name, const void *obj, const TypeInfo *declared)
{
    if (!obj) {
        nil(ns, name);
        return;
    }
    // The cast back from void* is valid only if the pointer was a Remotable pointer when it was
    // converted, as EnvelopeWriter::element does.
    const auto *remotable = static_cast<const Remotable *>(obj);
    const TypeInfo &t = remotable->typeInfo();
    checkRegistered(t);
    // Checked before the fields are walked, since a cycle would otherwise recurse without end.
    if (m_seen.contains(obj))
        throw SoapError(QStringLiteral("Must enable multiref output for objects when serializing a graph of objects - (%1)")
                            .arg(utf8(t.cppName)));
    m_seen.insert(obj);
    start(ns, name);
    const TypeInfo &actual = typeClassOf(t);
    // Document style names the type only when the object's class differs from the declared one,
    // such as a Circle in a Shape field, because the receiver could not tell otherwise.
    if (m_rpc || (declared && &actual != &typeClassOf(*declared)))
        typeAttribute(utf8(actual.ns), utf8(actual.name));
    fields(t, obj);
    m_w.writeEndElement();
}

void Writer::fields(const TypeInfo &t, const void *owner)
{
    // Base fields go first, the order an XML Schema extension requires. Each level uses its own
    // type's namespace, so inherited elements keep that of the base type.
    if (t.base)
        fields(*t.base, owner);
    const QString ns = utf8(t.ns);
    for (std::size_t i = 0; i < t.fieldCount; ++i) {
        const FieldInfo &f = t.fields[i];
        const QString elemNs = (m_rpc || (f.flags & Unqualified)) ? QString() : ns;
        // Array items take the namespace of the field's type if it has one, else that of the
        // field; rpc clears it again.
        QString itemNs = f.type ? utf8(f.type->ns) : elemNs;
        if (m_rpc)
            itemNs.clear();
        field(f, owner, elemNs, itemNs);
    }
}

std::size_t Writer::simpleCount(Kind kind, const void *vec) const
{
    // Missing storage counts as an empty array.
    if (!vec)
        return 0;
    switch (kind) {
    case Kind::Text: return static_cast<const std::vector<QString> *>(vec)->size();
    case Kind::Int16: return static_cast<const std::vector<qint16> *>(vec)->size();
    case Kind::Int32: return static_cast<const std::vector<qint32> *>(vec)->size();
    case Kind::Int64: return static_cast<const std::vector<qint64> *>(vec)->size();
    case Kind::Byte: return static_cast<const std::vector<quint8> *>(vec)->size();
    case Kind::Double: return static_cast<const std::vector<double> *>(vec)->size();
    case Kind::Boolean: return static_cast<const std::vector<bool> *>(vec)->size();
    case Kind::AnyType: return static_cast<const std::vector<QVariant> *>(vec)->size();
    default: return 0;
    }
}

void Writer::item(const FieldInfo &f, const void *owner, std::size_t i, const QString &ns, const QString &name)
{
    const Kind k = f.itemKind;
    // Objects and enums are fetched through accessors, because the element types of their vectors
    // are not known here.
    if (k == Kind::Object) {
        object(ns, name, f.access.itemAt(owner, i), f.itemType);
        return;
    }
    if (k == Kind::Enum) {
        enumValue(ns, name, *f.itemType, f.access.enumAt(owner, i));
        return;
    }
    const void *vec = f.access.storage(const_cast<void *>(owner));
    switch (k) {
    case Kind::Text: {
        const QString &v = (*static_cast<const std::vector<QString> *>(vec))[i];
        simple(ns, name, v, "string");
        return;
    }
    case Kind::Boolean: {
        // Copied into a bool first, since std::vector<bool> yields a proxy and ValueText::write
        // needs the address of a real value.
        const bool v = (*static_cast<const std::vector<bool> *>(vec))[i];
        simple(ns, name, ValueText::write(Kind::Boolean, &v), "boolean");
        return;
    }
    case Kind::AnyType: {
        const QVariant &v = (*static_cast<const std::vector<QVariant> *>(vec))[i];
        if (!v.isValid()) {
            nil(ns, name);
            return;
        }
        QString type;
        const QString text = ValueText::writeVariant(v, &type);
        start(ns, name);
        // Written in document style too, because the schema's anyType does not tell the receiver
        // what the text is.
        typeAttribute(xsdNs, type);
        m_w.writeCharacters(text);
        m_w.writeEndElement();
        return;
    }
    case Kind::Int16: simple(ns, name, ValueText::write(k, &(*static_cast<const std::vector<qint16> *>(vec))[i]), "short"); return;
    case Kind::Int32: simple(ns, name, ValueText::write(k, &(*static_cast<const std::vector<qint32> *>(vec))[i]), "int"); return;
    case Kind::Int64: simple(ns, name, ValueText::write(k, &(*static_cast<const std::vector<qint64> *>(vec))[i]), "long"); return;
    case Kind::Byte: simple(ns, name, ValueText::write(k, &(*static_cast<const std::vector<quint8> *>(vec))[i]), "unsignedByte"); return;
    case Kind::Double: simple(ns, name, ValueText::write(k, &(*static_cast<const std::vector<double> *>(vec))[i]), "double"); return;
    default:
        throw SoapError(QStringLiteral("Array field %1 has items of a kind that cannot be written").arg(utf8(f.name)));
    }
}

void Writer::array(const FieldInfo &f, const void *owner, const QString &elemNs, const QString &itemNs)
{
    if (f.type)
        checkRegistered(*f.type);
    const bool counted = f.itemKind == Kind::Object || f.itemKind == Kind::Enum;
    const std::size_t n = counted ? f.access.count(owner)
                                  : simpleCount(f.itemKind, f.access.storage(const_cast<void *>(owner)));
    const QString name = utf8(f.name);
    // Without a wrapper, the items carry the field's own name and namespace, and an empty array
    // writes nothing at all.
    if (f.flags & Unbounded) {
        for (std::size_t i = 0; i < n; ++i)
            item(f, owner, i, elemNs, name);
        return;
    }
    // An item name on the field takes precedence over the one on the array type.
    QString itemName = utf8(f.itemName);
    if (itemName.isEmpty() && f.type)
        itemName = utf8(f.type->itemName);
    start(elemNs, name);
    // Three 32-bit integers, for example, get the arrayType "xsd:int[3]".
    if (m_rpc) {
        m_w.writeAttribute(xsiNs, QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
        QString itemType;
        if (f.itemType) {
            itemType = m_prefixes.of(utf8(f.itemType->ns)) + QLatin1Char(':') + utf8(f.itemType->name);
        } else {
            itemType = QStringLiteral("xsd:") + QString::fromLatin1(ValueText::schemaType(f.itemKind));
        }
        m_w.writeAttribute(encNs, QStringLiteral("arrayType"), QStringLiteral("%1[%2]").arg(itemType).arg(n));
    }
    for (std::size_t i = 0; i < n; ++i)
        item(f, owner, i, itemNs, itemName);
    m_w.writeEndElement();
}

void Writer::field(const FieldInfo &f, const void *owner, const QString &elemNs, const QString &itemNs)
{
    // An Optional field is sent only when its marker exists and is true. Other fields go on even
    // when null, and nil decides whether an element appears.
    if ((f.flags & Optional) && !(f.access.marker && *f.access.marker(const_cast<void *>(owner))))
        return;
    const QString name = utf8(f.name);
    switch (f.kind) {
    case Kind::Object:
        object(elemNs, name, f.access.object(owner), f.type);
        return;
    case Kind::DateTime: {
        const auto *v = static_cast<const XSDateTime *>(f.access.object(owner));
        if (!v)
            nil(elemNs, name);
        else
            simple(elemNs, name, v->toXml(), "dateTime");
        return;
    }
    case Kind::Decimal: {
        const auto *v = static_cast<const XSDecimal *>(f.access.object(owner));
        if (!v)
            nil(elemNs, name);
        else
            simple(elemNs, name, v->toXml(), "decimal");
        return;
    }
    case Kind::Array:
        array(f, owner, elemNs, itemNs);
        return;
    case Kind::Enum: {
        int v = 0;
        // Reads the enum's bytes as an int, the counterpart of the copy in
        // EnvelopeReader::readField, so the enum must have that size.
        std::memcpy(&v, f.access.storage(const_cast<void *>(owner)), sizeof v);
        enumValue(elemNs, name, *f.type, v);
        return;
    }
    case Kind::AnyType: {
        const auto &v = *static_cast<const QVariant *>(f.access.storage(const_cast<void *>(owner)));
        if (!v.isValid()) {
            nil(elemNs, name);
            return;
        }
        QString type;
        const QString text = ValueText::writeVariant(v, &type);
        start(elemNs, name);
        typeAttribute(xsdNs, type);
        m_w.writeCharacters(text);
        m_w.writeEndElement();
        return;
    }
    case Kind::Xml: {
        const auto &doc = *static_cast<const std::shared_ptr<XmlDocument> *>(f.access.storage(const_cast<void *>(owner)));
        if (!doc) {
            nil(elemNs, name);
            return;
        }
        // The document is the element itself (a reference to a global element).
        QXmlStreamReader r(doc->xml());
        // Copied token by token, so elemNs and name are used only for a missing document. The
        // document start, end and DTD tokens are dropped because they may not stand inside the
        // envelope.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartDocument() || r.isEndDocument() || r.isDTD())
                continue;
            m_w.writeCurrentToken(r);
        }
        return;
    }
    default:
        // A simple type with its own descriptor must be registered, although its text is written
        // like that of the plain kind.
        if (f.type && f.type->category == TypeCategory::Simple)
            checkRegistered(*f.type);
        simple(elemNs, name, ValueText::write(f.kind, f.access.storage(const_cast<void *>(owner))),
               ValueText::schemaType(f.kind));
        return;
    }
}

} // namespace

QByteArray EnvelopeWriter::element(const Remotable &object, const QString &ns, const QString &name) const
{
    Prefixes prefixes;
    QByteArray out;
    // The same two passes as in request, without an envelope and in document style. The object's
    // own type is passed as the declared one, so the root gets no xsi:type.
    for (bool collecting : {true, false}) {
        out.clear();
        prefixes.collecting = collecting;
        QXmlStreamWriter w(&out);
        if (!collecting) {
            w.writeNamespace(xsiNs, QStringLiteral("xsi"));
            for (const auto &b : prefixes.bound)
                w.writeNamespace(b.first, b.second);
        }
        Writer writer(w, false, m_options, prefixes);
        writer.object(ns, name, static_cast<const void *>(&object), &object.typeInfo());
    }
    return out;
}

EnvelopeWriter::EnvelopeWriter(WriteOptions options)
    : m_options(options)
{
}

QByteArray EnvelopeWriter::request(const InterfaceInfo &iface, const OperationInfo &op, const void *in) const
{
    const auto entry = InvokableRegistry::instance().find(iface);
    if (!entry)
        throw SoapError(QStringLiteral("Interface %1 is not registered").arg(utf8(iface.name)));
    // Style and namespace come from the registry entry, not from iface.
    const bool rpc = !entry->document;
    Prefixes prefixes;
    QByteArray out;
    // Twice: the first pass finds the namespaces the message uses, the second
    // writes it with all of them bound on the envelope.
    for (bool collecting : {true, false}) {
        out.clear();
        prefixes.collecting = collecting;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        prefixes.declare(w, rpc);
        w.writeStartElement(envNs, QStringLiteral("Envelope"));
        w.writeStartElement(envNs, QStringLiteral("Body"));
        const QString ifaceNs = entry->ns;
        // A Writer kept from the first pass would count the objects as seen already and throw in
        // the second.
        Writer writer(w, rpc, m_options, prefixes);
        // The operation element below does not go through Writer::start, so its namespace is
        // registered by hand.
        if (!ifaceNs.isEmpty())
            prefixes.of(ifaceNs);
        w.writeStartElement(ifaceNs, utf8(op.name));
        if (rpc)
            w.writeAttribute(envNs, QStringLiteral("encodingStyle"), encNs);
        for (std::size_t i = 0; i < op.paramCount; ++i) {
            const FieldInfo &p = op.params[i];
            if (p.direction == Direction::Out)
                continue;
            // Parameters take the interface's namespace by default, none in rpc or when
            // Unqualified, and their own when Ref; Unqualified is tested first and wins over Ref.
            // In document style, array items use p.ns when it is set, even below an unqualified
            // parameter.
            QString elemNs = ifaceNs;
            if (rpc || (p.flags & Unqualified))
                elemNs.clear();
            else if (p.flags & Ref)
                elemNs = utf8(p.ns);
            QString itemNs = p.ns ? utf8(p.ns) : elemNs;
            if (rpc)
                itemNs.clear();
            writer.field(p, in, elemNs, itemNs);
        }
        // Closes the operation, Body and Envelope, in that order.
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    return out;
}

} // namespace platform::soap
