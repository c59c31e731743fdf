#pragma once

// The reference lookups of the bank tabs: bank names, the bar-code types of
// a bank and the social-security payment codes, each a small query of its
// own on the session database.

#include <QString>
#include <QVariant>

namespace modalidade {

// The name of a bank; null when the code is empty or the bank unknown.
QVariant NomeBanco(const QVariant &codigo);
// The bank's default bar-code type (0: none).
int TipoCodBarPadrao(int banco);
// The description of a bar-code type of a bank ("" when there is none).
QString DescricaoTipoCodBar(const QVariant &tipo, const QVariant &banco);

struct CodigoPagamento {
    bool achou = false;
    QVariant id;
    QString descricao;
};
// A social-security payment code by its number.
CodigoPagamento ConsultaCodigoPagamento(const QVariant &codigo);

// The search dialogs: the chosen value, null when the user cancels.
QVariant PesquisaBanco(bool soPagamentoEletronico = false);
QVariant PesquisaTipoCodBar(const QVariant &banco);
QVariant PesquisaCodigoPagamento();
// The Citibank branches (a fixed list); the chosen code.
QVariant PesquisaFilialCitibank();

} // namespace modalidade
