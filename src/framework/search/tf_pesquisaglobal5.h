#pragma once

#include "framework/search/pesquisadialog.h"

#include <QVariantMap>

namespace framework {

// The look-up of the purchase-order forms. Open shows the rows of the
// caller's SELECT and returns the chosen row's value of one column (null
// when cancelled). A word search that finds exactly one row chooses it at
// once. The caller's statement may use :name parameters, given in params.
class TF_PesquisaGlobal5 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    QToolButton *B_Localiza() const { return searchButton(); }

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField = {}, const QVariantMap &params = {});

protected:
    void afterSearch() override;
};

} // namespace framework
