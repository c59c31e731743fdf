#pragma once

#include "framework/print/tf_relatorio_default5.h"

namespace framework {

// The same standard page for the older forms.
class TF_Relatorio_Default : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *parent = nullptr);

    void F_Relatorio_DefaultBeforePrint() { QuickRepBeforePrint(); }
};

} // namespace framework
