// Reloading the title row after the database changed it (an occurrence that
// updates the title): the editor shows the stored values and keeps no
// change of its own, and nothing is written.
#include "U_Titulo_Pagar_Detalhe.h"

#include "framework/database.h"

#include "platform/db/query.h"

#include <QLabel>
#include <QLineEdit>
#include <QDateEdit>
#include <QTabWidget>
#include <QToolButton>

#include "framework/NumEdit.h"
#include "dbradiogroup.h"

namespace payables {

using platform::db::Query;

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    Query &t = titulo();
    if (!t.isActive() || t.isEmpty() || t.state() == Query::State::Insert)
        return;
    const QVariant chave = t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    // The row as stored, read with the statement and values the title data
    // set was opened with.
    Query guardado(framework::DataBase());
    guardado.setSqlText(t.sqlText());
    for (const QString &nome : t.paramNames())
        guardado.setParam(nome, t.paramByName(nome).value());
    guardado.open();
    if (guardado.locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave)) {
        // What the editor had pending is dropped, not applied: the stored
        // values replace it.
        if (t.state() == Query::State::Edit)
            t.cancel();
        if (t.updateStatus() != Query::UpdateStatus::Unmodified)
            t.revertRecord();
        t.refreshCurrentRowFrom(guardado);
        t.edit();
    }
    m_custo->close();
    m_custo->setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave);
    m_custo->open();
    // An occurrence may have changed these; they stay as the database says.
    for (QWidget *w : std::initializer_list<QWidget *>{RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1,
                                                       DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2,
                                                       b_Fornecedor})
        w->setEnabled(false);
    const QString origem = t.fieldByName(QStringLiteral("ORIGEM")).asString();
    const bool nota = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    Label32->setVisible(nota);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), nota);
}

} // namespace payables
