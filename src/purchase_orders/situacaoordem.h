#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace purchase_orders {

// The states of a purchase order (SITUACAO) and what the planner does with them.
namespace Situacao {
inline const QString Pendente = QStringLiteral("PE");
inline const QString Fechada = QStringLiteral("FE");
inline const QString Aprovada = QStringLiteral("AP");
inline const QString Cancelada = QStringLiteral("CA");
inline const QString Recebida = QStringLiteral("RE");
inline const QString Calculada = QStringLiteral("AC");
}

// "Pendente", "Fechada"...; empty for an unknown code.
QString nomeSituacao(const QString &codigo);

// The font colour of an order's planner item; nothing for an unknown state.
std::optional<QColor> corSituacao(const QString &codigo);

// One state button of the planner's bottom tool bar.
struct EstadoBotao {
    std::optional<bool> habilitado;   // nothing: left as it is
    bool desfazer = false;            // shows the undo glyph
    QString dica;                     // hint
};

// The four state buttons for an order in a state.
struct BotoesSituacao {
    EstadoBotao fechar, cancelar, calcular, aprovar;
};

// AtivaBotoes: the buttons for the current order's state; std::nullopt for
// an unknown state (no row), when nothing changes. podeAprovar: approval is
// on for the company and the session user is allowed to approve.
std::optional<BotoesSituacao> botoesSituacao(const QString &situacao, bool podeAprovar);

// VerificaSituacao: whether the current order may still be changed. Returns
// the warning to show when it may not, nothing when it may.
// modificacaoAberta: an open modification request (ID_MODIFICA_OC > 0);
// permiteInclusaoItem: the editor's item-insert rule for approved and
// received orders.
std::optional<QString> recusaAlteracao(const QString &situacao, bool modificacaoAberta, bool validarRecebimento,
                                       bool permiteInclusaoItem);

} // namespace purchase_orders
