#pragma once

#include "platform/soap/xmlelement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace soap::testing {

/// Reads the body's operation element of a written request.
inline platform::soap::XmlElement operationElement(const QByteArray &envelope)
{
    const auto root = platform::soap::XmlElement::parse(envelope);
    const auto *body = root.child(QStringLiteral("Body"));
    return body && !body->children.empty() ? body->children.front() : platform::soap::XmlElement();
}

/// Local names of the element children, in order.
inline QStringList childNames(const platform::soap::XmlElement &e)
{
    QStringList names;
    for (const auto &c : e.children)
        names << c.name;
    return names;
}

/// Follows a path of local names ("smp/Veiculos"), first match at each step.
inline const platform::soap::XmlElement *at(platform::soap::XmlElement &&, const QString &) = delete;
inline const platform::soap::XmlElement *at(const platform::soap::XmlElement &e, const QString &path)
{
    const platform::soap::XmlElement *cur = &e;
    for (const auto &step : path.split(QLatin1Char('/'))) {
        cur = cur->child(step);
        if (!cur)
            return nullptr;
    }
    return cur;
}

} // namespace soap::testing
