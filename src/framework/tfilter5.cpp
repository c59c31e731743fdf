/*
 * Ends the dialog with a result code that tells a modal caller which button was pressed.
 */
#include "framework/tfilter5.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QToolButton>

namespace framework {

TFilter5::TFilter5(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setCaption("TFilter5", "Filter5");
    SpeedButton2 = addToolButton("SpeedButton2", "TFilter5", "&OK", nullptr);
    SpeedButton1 = addToolButton("SpeedButton1", "TFilter5", "&Cancela", nullptr);
    platform::ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this,
                                 [this] { SpeedButton2Click(); });
    platform::ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                                 [this] { SpeedButton1Click(); });
    setResizable(true);
    setEnterRule(EnterRule::WhenFocused);
}

void TFilter5::SpeedButton2Click()
{
    // Must come before done(), so that the last field holds its typed text when the caller reads
    // it.
    clearActiveControl();
    done(platform::ui::mrOk);
}

void TFilter5::SpeedButton1Click()
{
    // Cancel commits as well, so the fields may have changed even when the result is mrCancel.
    clearActiveControl();
    done(platform::ui::mrCancel);
}

} // namespace framework
