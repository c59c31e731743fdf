/*
 * Looks up one record through the shared dialog: Open hands the statement to openLookup, and
 * afterSearch decides what to do with the rows found.
 */
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"

#include <QLineEdit>
#include <QToolButton>

namespace framework {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : PesquisaDialog(OperatorOrder::StartsFirst, "B_Localiza", "&Localizar", "Localiza um registro", parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    // The search needs a word.
    B_Localiza()->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza()->setEnabled(!text.isEmpty()); });
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField,
                                  const QVariantMap &params)
{
    return openLookup(searchStatement(SQL), params, ResultField, DefaultField, DefaultOperator, Style,
                      OrderField);
}

// A single row takes the same path as the user's own click on OK. With several rows the cursor
// goes to the first, and with none nothing happens, so the user can try another word.
void TF_PesquisaGlobal5::afterSearch()
{
    if (Query->recordCount() == 1)
        B_OK->click();
    else if (Query->recordCount() > 1)
        Query->first();
}

} // namespace framework
