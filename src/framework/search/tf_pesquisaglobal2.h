#pragma once

#include "framework/search/pesquisadialog.h"

#include <QVariantMap>

namespace framework {

// The older twin of TF_PesquisaGlobal5: its operator list starts with
// "Contendo", it has no order field and a search never chooses by itself.
class TF_PesquisaGlobal2 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QToolButton *B_Pesquisa() const { return searchButton(); }

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QVariantMap &params = {});
};

} // namespace framework
