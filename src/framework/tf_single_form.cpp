#include "framework/tf_single_form.h"

#include "platform/ui/slotguard.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

TF_Single_Form::TF_Single_Form(QWidget *parent)
    : TF_Global_Form(parent)
{
    setObjectName(QStringLiteral("F_Single_Form"));
    const ExitControls exit = addExitControls("TF_Single_Form", "Cerra la pantalla", "&Salir");
    B_Sair = exit.B_Sair;
    PopupMenu3 = exit.PopupMenu3;
    Sair1 = exit.Sair1;
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connectGuarded(Sair1, &QAction::triggered, this, &TF_Single_Form::Sair1Click);
    setResizable(true);
    setEnterRule(EnterRule::IncludeMemos);
}

void TF_Single_Form::B_SairClick()
{
    // The older base closed once in the parent's handler and again in its
    // own; a second close of a closed window has nothing left to do, and
    // running the close handlers twice would ask their questions twice.
    TF_Global_Form::B_SairClick();
}

void TF_Single_Form::Sair1Click()
{
    B_Sair->click();
}

} // namespace framework
