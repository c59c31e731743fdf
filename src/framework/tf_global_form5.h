#pragma once

#include "framework/formbase.h"

namespace framework {

// Base of the newer dialogs: the tool panel with a separator panel below it;
// captioned "<Inserir um Título>" until the descendant names itself; not
// resizable.
class TF_Global_Form5 : public FormBase {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_Separator_1 = nullptr;
};

} // namespace framework
