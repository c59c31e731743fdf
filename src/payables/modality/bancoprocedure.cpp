/*
 * Edits one field of a bank row, the name of the procedure that prints slips, in a small dialog.
 * The edit box is bound to the row by DataLink, and both buttons first commit the typed text to
 * it. Ok then also posts the row and reopens it for editing, while Cancela does neither.
 */
#include "bancoprocedure.h"

#include "platform/db/query.h"
#include "platform/ui/datalink.h"
#include "platform/ui/slotguard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(Query &banco, QWidget *parent)
    : QDialog(parent), m_banco(banco)
{
    setObjectName(QStringLiteral("F_BancoNomeProcedureBoleto"));
    setWindowTitle(QStringLiteral("Impressão de Boletos"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Nome do procedimento que imprimirá os Boletos"), this));
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMinimumWidth(320);
    DataLink::bind(DBEdit1, &banco, QStringLiteral("PROCEDURE_IMPRIME_BOLETO"));
    v->addWidget(DBEdit1);
    B_Ok = new QToolButton(this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->setText(QStringLiteral("&Ok"));
    B_Cancela = new QToolButton(this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Cancela->setText(QStringLiteral("&Cancela"));
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(B_Ok);
    h->addWidget(B_Cancela);
    v->addLayout(h);
    platform::ui::connectGuarded(B_Ok, &QToolButton::clicked, this, [this] { B_OkClick(); });
    platform::ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] {
        DataLink::of(DBEdit1)->commit();
        reject();
    });
}

void TF_BancoNomeProcedureBoleto::B_OkClick()
{
    DataLink::of(DBEdit1)->commit();
    // Posting is done only in Edit or Insert. A row in another state skips it, yet edit() still
    // runs, so Ok leaves the row in edit in both cases.
    if (m_banco.state() == Query::State::Edit || m_banco.state() == Query::State::Insert)
        m_banco.post();
    m_banco.edit();
    accept();
}

} // namespace modalidade
