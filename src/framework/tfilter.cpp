/*
 * Builds a dialog whose two buttons call virtual handlers that do no more than close it. Neither
 * handler records which button was pressed, so a descendant that needs the difference has to
 * override them.
 */
#include "framework/tfilter.h"

#include "platform/ui/slotguard.h"

#include <QToolButton>

namespace framework {

TFilter::TFilter(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("Filter"));
    setCaption("TFilter", "Filter");
    B_OK = addToolButton("B_OK", "TFilter", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TFilter", "&Cancela", nullptr);
    platform::ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    platform::ui::connectGuarded(B_Cancela, &QToolButton::clicked, this,
                                 [this] { B_CancelaClick(); });
    setEnterRule(EnterRule::SkipMemos);
}

void TFilter::B_OKClick()
{
    close();
}

void TFilter::B_CancelaClick()
{
    close();
}

} // namespace framework
