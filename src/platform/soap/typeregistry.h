#pragma once

#include "typeinfo.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <vector>

namespace platform::soap {

/// Process-wide registry of the XML types the clients use (data classes,
/// arrays, enumerations, named simple types). The runtime refuses to write a
/// value whose type is not registered. A lookup by namespace and XML name
/// returns the FIRST registration of that pair, so a type class registered
/// before its element class is what a response creates. Registering a
/// descriptor again changes nothing. Thread-safe.
class TypeRegistry
{
public:
    static TypeRegistry &instance();

    /// Binds a data class to its XML type.
    void registerClass(const TypeInfo &type);
    /// Binds an array, enumeration or named simple type to its XML name.
    void registerInfo(const TypeInfo &type);
    /// Records the information of a field, e.g. "[ArrayItemName=\"fields\"]".
    void registerExternalPropName(const TypeInfo &type, const char *field, const QString &info);

    bool isRegistered(const TypeInfo &type) const;
    const TypeInfo *find(const QString &ns, const QString &name) const;
    /// The item name registered for an array field, or an empty string.
    QString externalItemName(const TypeInfo &type, const char *field) const;
    /// Number of registered descriptors and field informations.
    std::size_t size() const;

private:
    TypeRegistry() = default;
    void add(const TypeInfo &type);

    mutable std::mutex m_mutex;
    std::vector<const TypeInfo *> m_types;
    QHash<const TypeInfo *, int> m_index;
    QHash<QString, const TypeInfo *> m_byName;   // "ns name" -> first registration
    QHash<QString, QString> m_fieldInfo;         // "ptr field" -> info
};

} // namespace platform::soap
