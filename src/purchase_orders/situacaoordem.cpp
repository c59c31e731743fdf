/*
 * Turns the state code of a purchase order into what the user sees and may do: its name, its
 * colour, the look of the four state buttons and the refusal to change it. Each function answers
 * from its arguments alone and keeps no state. Codes are compared exactly, so a lower-case or
 * unknown code falls through to the empty result, which in recusaAlteracao means that the change
 * is allowed.
 */
#include "situacaoordem.h"

namespace purchase_orders {

QString nomeSituacao(const QString &codigo)
{
    if (codigo == Situacao::Pendente)
        return QStringLiteral("Pendente");
    if (codigo == Situacao::Fechada)
        return QStringLiteral("Fechada");
    if (codigo == Situacao::Aprovada)
        return QStringLiteral("Aprovada");
    if (codigo == Situacao::Cancelada)
        return QStringLiteral("Cancelada");
    if (codigo == Situacao::Recebida)
        return QStringLiteral("Recebida");
    if (codigo == Situacao::Calculada)
        return QStringLiteral("Calculada");
    return {};
}

std::optional<QColor> corSituacao(const QString &codigo)
{
    if (codigo == Situacao::Pendente)
        return QColor(Qt::black);
    if (codigo == Situacao::Fechada)
        return QColor(Qt::red);
    if (codigo == Situacao::Recebida)
        return QColor(0, 128, 0);      // green
    if (codigo == Situacao::Aprovada)
        return QColor(Qt::blue);
    if (codigo == Situacao::Calculada)
        return QColor(128, 0, 128);    // purple
    if (codigo == Situacao::Cancelada)
        return QColor(255, 0, 255);    // fuchsia
    return std::nullopt;
}

std::optional<BotoesSituacao> botoesSituacao(const QString &situacao, bool podeAprovar)
{
    const QString dicaFechar = QStringLiteral("Fecha Ordem Compra");
    const QString dicaCancelar = QStringLiteral("Cancela Aprovação");
    const QString dicaCalcular = QStringLiteral("Calcula Ordem Compra");
    const QString dicaAprovar = QStringLiteral("Aprova Ordem Compra");
    // Starts with the four buttons off and without the undo glyph; each state below sets only what
    // differs.
    BotoesSituacao b{{false, false, dicaFechar},
                     {false, false, dicaCancelar},
                     {false, false, dicaCalcular},
                     {false, false, dicaAprovar}};
    if (situacao == Situacao::Pendente) {
        b.fechar.habilitado = true;
        b.cancelar.habilitado = true;
    } else if (situacao == Situacao::Fechada) {
        // The close button becomes its own undo, while approval opens only for a user who may
        // approve.
        b.fechar = {true, true, QStringLiteral("Desfazer fechamento")};
        b.aprovar.habilitado = podeAprovar;
    } else if (situacao == Situacao::Cancelada) {
        b.cancelar = {true, true, QStringLiteral("Desfazer cancelamento")};
    } else if (situacao == Situacao::Calculada) {
        // The empty first value leaves the button enabled or disabled as it was; only the glyph
        // and the hint change.
        b.calcular = {std::nullopt, true, QStringLiteral("Desfazer calculo de acerto")};
    } else if (situacao == Situacao::Aprovada) {
        // Without the right to approve, the undo is still shown but disabled.
        b.aprovar = {podeAprovar, true, QStringLiteral("Desfazer aprovação")};
    } else if (situacao == Situacao::Recebida) {
        b.calcular.habilitado = std::nullopt;
    } else {
        return std::nullopt;
    }
    return b;
}

std::optional<QString> recusaAlteracao(const QString &situacao, bool modificacaoAberta, bool validarRecebimento,
                                       bool permiteInclusaoItem)
{
    // An open modification request lifts the refusals below, even for a cancelled order, so it
    // must be tested first.
    if (modificacaoAberta)
        return std::nullopt;
    if (situacao == Situacao::Aprovada && !permiteInclusaoItem)
        return QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!");
    if (situacao == Situacao::Cancelada)
        return QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!");
    if (situacao == Situacao::Calculada)
        return QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!");
    // Being received is not enough to refuse: validarRecebimento must be on and
    // permiteInclusaoItem off.
    if (situacao == Situacao::Recebida && validarRecebimento && !permiteInclusaoItem)
        return QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois "
                              "já foi recebida!");
    // Pending, closed and unknown states end here and may be changed.
    return std::nullopt;
}

} // namespace purchase_orders
