#include "framework/login/tcf_login.h"

#include "framework/database.h"

#include "platform/db/session.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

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
    grid->addWidget(Image1, 0, 0, 3, 1);
    grid->addWidget(Label1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Edit1, 1, 2);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(Edit2, 2, 2);
    client->setMinimumSize(383, 143 - 40);
    setTabOrder(Edit1, Edit2);
}

LoginOutcome TCF_Login::provaSenha()
{
    // The typed password goes whatever happens, an error included.
    struct Clear {
        QLineEdit *edit;
        ~Clear() { edit->clear(); }
    } clear{Edit2};
    return verifyPassword(DataBase(), Edit1->text().trimmed(), Edit2->text());
}

int TCF_Login::codigoUsuario(const QString &usuario)
{
    return DataBase()
        .scalar(QStringLiteral("SELECT user_id id FROM xarvo.all_users\n"
                               "WHERE  username = $1 "),
                {usuario.trimmed().toUpper()})
        .toInt();
}

void TCF_Login::translateLabel(QLabel *target, const char *text)
{
    m_labels.push_back({target, text});
    target->setText(QCoreApplication::translate("TCF_Login", text));
}

void TCF_Login::retranslateUi()
{
    FormBase::retranslateUi();
    for (const auto &[target, text] : m_labels)
        target->setText(QCoreApplication::translate("TCF_Login", text));
}

} // namespace framework
