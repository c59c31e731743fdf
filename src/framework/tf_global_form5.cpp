/*
 * Extends the inherited tool panel with a thin separator panel.
 */
#include "framework/tf_global_form5.h"

#include <QFrame>
#include <QVBoxLayout>

namespace framework {

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setCaption("TF_Global_Form5", "<Inserir um Título>");
    Panel_Separator_1 = new QFrame(Panel_ToolBar);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(4);
    // The panel must already have a layout from FormBase; the separator goes to its end.
    Panel_ToolBar->layout()->addWidget(Panel_Separator_1);
}

} // namespace framework
