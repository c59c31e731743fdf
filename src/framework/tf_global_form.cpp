/*
 * Gives the older dialogs their starting object name and caption, and closes them on exit.
 */
#include "framework/tf_global_form.h"

namespace framework {

TF_Global_Form::TF_Global_Form(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("F_Global_Form"));
    setCaption("TF_Global_Form", "<Inserir um Título>");
}

void TF_Global_Form::B_SairClick()
{
    close();
}

} // namespace framework
