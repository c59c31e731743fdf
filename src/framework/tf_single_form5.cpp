#include "framework/tf_single_form5.h"

#include "platform/ui/slotguard.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    B_Sair = addToolButton("B_Sair", "TF_Single_Form5", "&Sair", "Fechar a tela");
    PopupMenu3 = addPopupMenu("PopupMenu3");
    Sair1 = addMenuAction(PopupMenu3, "Sair1", "TF_Single_Form5", "&Sair",
                          QKeySequence(Qt::Key_Escape));
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connectGuarded(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setResizable(true);
    setEnterRule(EnterRule::SkipMemos);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

} // namespace framework
