#pragma once

#include "framework/formbase.h"

namespace framework {

// Base of the older dialogs: the tool panel; captioned "<Inserir um Título>"
// until the descendant names itself; not resizable.
class TF_Global_Form : public FormBase {
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget *parent = nullptr);

protected:
    virtual void B_SairClick();
};

} // namespace framework
