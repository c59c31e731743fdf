#pragma once

#include "framework/tf_global_form.h"

class QMenu;

namespace framework {

// Base of the older single-window dialogs: an Exit button (Esc through
// Sair1), Enter to the next field in memos too; resizable.
class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

protected:
    void B_SairClick() override;
    void Sair1Click();
};

} // namespace framework
