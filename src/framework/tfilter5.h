#pragma once

#include "framework/formbase.h"

namespace framework {

// Newer filter dialog frame: OK (SpeedButton2) and Cancel (SpeedButton1)
// first commit the field being typed, then end with mrOk or mrCancel.
class TFilter5 : public FormBase {
    Q_OBJECT
public:
    explicit TFilter5(QWidget *parent = nullptr);

    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
};

} // namespace framework
