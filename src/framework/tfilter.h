#pragma once

#include "framework/formbase.h"

namespace framework {

// Older filter dialog frame: OK and Cancel both simply close it.
class TFilter : public FormBase {
    Q_OBJECT
public:
    explicit TFilter(QWidget *parent = nullptr);

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

protected:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
};

} // namespace framework
