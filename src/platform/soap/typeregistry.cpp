/*
 * Holds the XML type descriptors by address and by namespace plus name, along with field
 * informations keyed by descriptor address and field name. Both type registrations end in add, and
 * reads and writes lock one mutex. Only pointers to the descriptors are stored, so a descriptor
 * has to outlive its use here.
 */
#include "typeregistry.h"

#include <QRegularExpression>

namespace platform::soap {

namespace {
QString nameKey(const QString &ns, const QString &name)
{
    return ns + QLatin1Char(' ') + name;
}
QString fieldKey(const TypeInfo &type, const char *field)
{
    return QString::number(reinterpret_cast<quintptr>(&type)) + QLatin1Char(' ') + QString::fromUtf8(field);
}
} // namespace

TypeRegistry &TypeRegistry::instance()
{
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const TypeInfo &type)
{
    std::lock_guard lock(m_mutex);
    if (m_index.contains(&type))
        return;
    // Taken before push_back, the size is the new type's position: 0 for the first.
    m_index.insert(&type, int(m_types.size()));
    m_types.push_back(&type);
    const QString key = nameKey(QString::fromUtf8(type.ns), QString::fromUtf8(type.name));
    // A second descriptor with the same name pair stays registered by address, but find keeps
    // returning the first.
    if (!m_byName.contains(key))
        m_byName.insert(key, &type);
}

void TypeRegistry::registerClass(const TypeInfo &type)
{
    add(type);
}

void TypeRegistry::registerInfo(const TypeInfo &type)
{
    add(type);
}

void TypeRegistry::registerExternalPropName(const TypeInfo &type, const char *field, const QString &info)
{
    std::lock_guard lock(m_mutex);
    const QString key = fieldKey(type, field);
    if (!m_fieldInfo.contains(key))
        m_fieldInfo.insert(key, info);
}

bool TypeRegistry::isRegistered(const TypeInfo &type) const
{
    std::lock_guard lock(m_mutex);
    return m_index.contains(&type);
}

const TypeInfo *TypeRegistry::find(const QString &ns, const QString &name) const
{
    std::lock_guard lock(m_mutex);
    return m_byName.value(nameKey(ns, name), nullptr);
}

QString TypeRegistry::externalItemName(const TypeInfo &type, const char *field) const
{
    std::lock_guard lock(m_mutex);
    // For [ArrayItemName="fields"] the capture is fields; a field without a record gives an empty
    // info, which cannot match, so the result is empty.
    const QString info = m_fieldInfo.value(fieldKey(type, field));
    static const QRegularExpression item(QStringLiteral(R"re(ArrayItemName="([^"]*)")re"));
    const auto m = item.match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::size_t TypeRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_types.size() + std::size_t(m_fieldInfo.size());
}

} // namespace platform::soap
