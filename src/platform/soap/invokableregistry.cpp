/*
 * Keeps the SOAP facts of each service interface, keyed by the descriptor's address, so equal
 * descriptors at different addresses count as separate interfaces. registerInterface has to come
 * first: the other register calls look up its entry and do nothing when there is none. Reads and
 * writes share one mutex, and find hands out a copy, so callers use the result without the lock.
 */
#include "invokableregistry.h"

namespace platform::soap {

namespace {
// Joins the address and the names with spaces; a null param leaves the last part empty, which is
// the form method keys take.
QString infoKey(const InterfaceInfo &iface, const char *method, const char *param)
{
    return QString::number(reinterpret_cast<quintptr>(&iface)) + QLatin1Char(' ')
        + QString::fromUtf8(method) + QLatin1Char(' ') + QString::fromUtf8(param ? param : "");
}
} // namespace

InvokableRegistry &InvokableRegistry::instance()
{
    static InvokableRegistry registry;
    return registry;
}

void InvokableRegistry::registerInterface(const InterfaceInfo &iface, const char *ns, const char *encoding)
{
    std::lock_guard lock(m_mutex);
    // The first registration wins; inserting again would reset the template, style and counters
    // set since.
    if (m_entries.contains(&iface))
        return;
    Entry e;
    e.ns = QString::fromUtf8(ns);
    e.encoding = QString::fromUtf8(encoding ? encoding : "");
    m_entries.insert(&iface, e);
}

void InvokableRegistry::registerDefaultSOAPAction(const InterfaceInfo &iface, const char *actionTemplate)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(&iface);
    if (it != m_entries.end())
        it->actionTemplate = QString::fromUtf8(actionTemplate);
}

void InvokableRegistry::registerInvokeOptions(const InterfaceInfo &iface, bool document)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(&iface);
    if (it != m_entries.end())
        it->document = document;
}

void InvokableRegistry::registerMethodInfo(const InterfaceInfo &iface, const char *method, const QString &, unsigned)
{
    std::lock_guard lock(m_mutex);
    const QString key = infoKey(iface, method, nullptr);
    auto it = m_entries.find(&iface);
    // An unknown interface leaves no key behind, so the same call still counts once the interface
    // is registered.
    if (it == m_entries.end() || m_seen.contains(key))
        return;
    m_seen.insert(key, true);
    ++it->methodInfos;
}

void InvokableRegistry::registerParamInfo(const InterfaceInfo &iface, const char *method, const char *param,
                                          const QString &, unsigned)
{
    std::lock_guard lock(m_mutex);
    const QString key = infoKey(iface, method, param);
    auto it = m_entries.find(&iface);
    if (it == m_entries.end() || m_seen.contains(key))
        return;
    m_seen.insert(key, true);
    ++it->paramInfos;
}

std::optional<InvokableRegistry::Entry> InvokableRegistry::find(const InterfaceInfo &iface) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(&iface);
    if (it == m_entries.end())
        return std::nullopt;
    return *it;
}

QString InvokableRegistry::soapAction(const InterfaceInfo &iface, const char *operation) const
{
    // find locks the mutex itself; holding it here as well would deadlock, since std::mutex is not
    // recursive.
    const auto e = find(iface);
    if (!e)
        return QString();
    QString action = e->actionTemplate;
    action.replace(QStringLiteral("%operationName%"), QString::fromUtf8(operation));
    return action;
}

std::size_t InvokableRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return std::size_t(m_entries.size() + m_seen.size());
}

} // namespace platform::soap
