/*
 * Adds the exit controls and gives them one way out: the menu action clicks the button, and the
 * button calls the virtual B_SairClick, so an override covers both.
 */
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
    const ExitControls exit = addExitControls("TF_Single_Form5", "Fechar a tela", "&Sair");
    B_Sair = exit.B_Sair;
    PopupMenu3 = exit.PopupMenu3;
    Sair1 = exit.Sair1;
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
    // click() does nothing on a disabled button, so disabling B_Sair blocks the menu action too.
    B_Sair->click();
}

} // namespace framework
