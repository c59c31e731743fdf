/*
 * A thin wrapper over the shared dialog: the constructor picks the operator order and button
 * texts, and Open turns the caller's SQL into a statement for openLookup to run.
 */
#include "framework/search/tf_pesquisaglobal2.h"

namespace framework {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : PesquisaDialog(OperatorOrder::ContainsFirst, "B_Pesquisa", "&Pesquisar", nullptr, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QVariantMap &params)
{
    return openLookup(searchStatement(SQL), params, ResultField, DefaultField, DefaultOperator,
                      Style);
}

} // namespace framework
