#pragma once

#include "framework/tf_global_form5.h"

class QMenu;

namespace framework {

// Base of the newer single-window dialogs: an Exit button (Esc through the
// pop-up menu item Sair1), Enter to the next field (a memo keeps its Enter,
// a grid moves to its next column); resizable.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

protected:
    virtual void B_SairClick();
    void Sair1Click();
};

} // namespace framework
