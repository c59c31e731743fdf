/*
 * Builds the base login window, with user and password fields and OK and Cancel buttons, and gives
 * descendants the steps they share. The constructor connects no handlers: addOkCancelMenu ties the
 * buttons and a pop-up menu to the descendant's two functions, and clickOkCancelKey turns keys
 * into button clicks. An OK handler can call provaSenha to have the password checked, then
 * codigoUsuario for the user's number.
 */
#include "framework/login/tcf_login.h"

#include "framework/database.h"

#include "platform/db/session.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace framework {

namespace {

QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TCF_Login::TCF_Login(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("CF_Login"));
    B_Ok = addToolButton("B_Ok", "TCF_Login", "&OK", nullptr);
    B_Cancel = addToolButton("B_Cancel", "TCF_Login", "&Cancel", nullptr);

    QWidget *client = clientArea();
    Image1 = label(client, "Image1");
    Label1 = label(client, "Label1");
    Label2 = label(client, "Label2");
    Label3 = label(client, "Label3");
    Edit1 = new QLineEdit(client);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(client);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    translateLabel(Label1, "Digite o nome e a Senha do Usuário");
    translateLabel(Label2, "Usuário");
    translateLabel(Label3, "Senha");

    auto *grid = new QGridLayout(client);
    // The image fills column 0 over all three rows; Label1 spans the two columns beside it, above
    // the label and field pairs.
    grid->addWidget(Image1, 0, 0, 3, 1);
    grid->addWidget(Label1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Edit1, 1, 2);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(Edit2, 2, 2);
    client->setMinimumSize(383, 143 - 40);
    setTabOrder(Edit1, Edit2);
}

TCF_Login::OkCancelMenu TCF_Login::addOkCancelMenu(const char *context, std::function<void()> onOk,
                                                   std::function<void()> onCancel)
{
    using platform::ui::connectGuarded;
    OkCancelMenu m;
    m.menu = addPopupMenu("PopupMenu1");
    // Created without text; translateText below registers the caption, so it follows a change of
    // language.
    m.ok = m.menu->addAction(QString());
    m.ok->setObjectName(QStringLiteral("Ok1"));
    m.ok->setShortcut(QKeySequence(Qt::Key_Return));
    m.cancel = m.menu->addAction(QString());
    m.cancel->setObjectName(QStringLiteral("Cancel1"));
    m.cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    translateText(m.ok, context, "&Ok");
    translateText(m.cancel, context, "&Cancel");

    // The buttons get copies and the menu items, connected last, take the originals. Moving
    // earlier would leave the later connection with an empty function.
    connectGuarded(B_Ok, &QToolButton::clicked, this, onOk);
    connectGuarded(B_Cancel, &QToolButton::clicked, this, onCancel);
    connectGuarded(m.ok, &QAction::triggered, this, std::move(onOk));
    connectGuarded(m.cancel, &QAction::triggered, this, std::move(onCancel));
    return m;
}

bool TCF_Login::clickOkCancelKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter; both mean OK. True
    // tells the caller that the key has been used.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        B_Ok->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        B_Cancel->click();
        return true;
    }
    return false;
}

LoginOutcome TCF_Login::provaSenha()
{
    // The typed password goes whatever happens, an error included.
    struct Clear {
        QLineEdit *edit;
        ~Clear() { edit->clear(); }
    } clear{Edit2};
    // The result is complete before clear is destroyed, so the password is read first and the
    // field emptied afterwards.
    return verifyPassword(DataBase(), Edit1->text().trimmed(), Edit2->text());
}

int TCF_Login::codigoUsuario(const QString &usuario)
{
    // The name is compared in upper case without outer blanks: " ana " looks for "ANA". A null
    // result converts to 0.
    return DataBase()
        .scalar(QStringLiteral("SELECT user_id id FROM xarvo.all_users\n"
                               "WHERE  username = $1 "),
                {usuario.trimmed().toUpper()})
        .toInt();
}

void TCF_Login::translateLabel(QLabel *target, const char *text)
{
    // Remembered so that retranslateUi can set the text again from its source, not from the
    // translation now shown.
    m_labels.push_back({target, text});
    target->setText(QCoreApplication::translate("TCF_Login", text));
}

void TCF_Login::retranslateUi()
{
    // The base renews the texts registered with it; the labels are kept in m_labels and need the
    // loop below.
    FormBase::retranslateUi();
    for (const auto &[target, text] : m_labels)
        target->setText(QCoreApplication::translate("TCF_Login", text));
}

} // namespace framework
