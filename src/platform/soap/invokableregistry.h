#pragma once

#include "typeinfo.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

namespace platform::soap {

/// Process-wide registry of the service interfaces: namespace, encoding,
/// SOAP-action template, document or rpc style and the method and parameter
/// informations. A client can only call an interface registered here, and the
/// message takes these registered facts. Registering again changes nothing.
class InvokableRegistry
{
public:
    struct Entry {
        QString ns;
        QString encoding;           ///< empty: none
        QString actionTemplate;     ///< "%operationName%" is replaced per call
        bool document = false;      ///< ioDocument; otherwise rpc with SOAP encoding
        int methodInfos = 0;
        int paramInfos = 0;
    };

    static InvokableRegistry &instance();

    void registerInterface(const InterfaceInfo &iface, const char *ns, const char *encoding);
    void registerDefaultSOAPAction(const InterfaceInfo &iface, const char *actionTemplate);
    void registerInvokeOptions(const InterfaceInfo &iface, bool document);
    void registerMethodInfo(const InterfaceInfo &iface, const char *method, const QString &info, unsigned flags);
    void registerParamInfo(const InterfaceInfo &iface, const char *method, const char *param,
                           const QString &info, unsigned flags);

    std::optional<Entry> find(const InterfaceInfo &iface) const;
    /// The SOAP action of an operation: the template with its name in place of
    /// every "%operationName%". Empty when the interface is not registered.
    QString soapAction(const InterfaceInfo &iface, const char *operation) const;
    std::size_t size() const;

private:
    InvokableRegistry() = default;

    mutable std::mutex m_mutex;
    QHash<const InterfaceInfo *, Entry> m_entries;
    QHash<QString, bool> m_seen; // method and parameter informations already recorded
};

} // namespace platform::soap
