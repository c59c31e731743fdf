#pragma once

#include <QString>

#include <stdexcept>

namespace purchase_orders::weighing {

// A step of the weighing forms refused for a reason the user is told in
// `mensagem()`; whatever the step had written is rolled back before it is
// thrown on.
class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

} // namespace purchase_orders::weighing
