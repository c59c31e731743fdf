/*
 * Shows one slaughter lot's dead-animal counts and weights in a dialog and lets the user correct
 * the sequestration count before saving. The lot's row comes from abreLote; the caller then fills
 * in weights, company and weighed heads, which the query itself returns as zero. Editors are bound
 * to that row, so leaving a count editor refreshes the total in it. Saving goes through
 * MainTableBeforePost, which runs the checks and leaves the outcome in vConfirmado for the caller.
 */
#include "U_LoteAbateQuantidadeMortos.h"

#include "validamortos.h"

#include "framework/NumEdit.h"
#include "framework/controls.h"
#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::db::Query;

namespace purchase_orders::weighing {

TF_LoteAbateQuantidadeMortos::TF_LoteAbateQuantidadeMortos(QWidget *parent)
    : TF_DetailGrid5(parent)
    , m_tabela(std::make_unique<Query>(framework::DataBase()))
{
    setObjectName(QStringLiteral("F_LoteAbateQuantidadeMortos"));
    setCaption("TF_LoteAbateQuantidadeMortos", "Quantidade Animais Mortos Lote");
    // Only a modify statement is set below, so a new row could not be stored; both ways of
    // starting one are hidden.
    setToolButtonShown(B_Novo, false);
    Novo1->setVisible(false);

    m_tabela->setObjectName(QStringLiteral("MainTable"));
    // Only the key and the two counts are stored values. The zero columns give the caller fields
    // to write into, and the numeric(15, 2) casts let the weights keep two decimals where a bare 0
    // would be an integer column.
    m_tabela->setSql({QStringLiteral("SELECT ID_LOTE_ABATE, COALESCE(QTDE_MORTOS_VIAGEM, 0) AS QTDE_MORTOS_VIAGEM,"),
                      QStringLiteral("       COALESCE(QTDE_MORTOS_SEQUESTRO, 0) AS QTDE_MORTOS_SEQUESTRO,"),
                      QStringLiteral("       COALESCE(QTDE_MORTOS_VIAGEM, 0) + COALESCE(QTDE_MORTOS_SEQUESTRO, 0) AS TOTAL_MORTOS,"),
                      QStringLiteral("       CAST(0 AS numeric(15, 2)) AS PESO_MORTOS_VIAGEM,"),
                      QStringLiteral("       CAST(0 AS numeric(15, 2)) AS PESO_MORTOS_SEQUESTRO,"),
                      QStringLiteral("       CAST(0 AS numeric(15, 2)) AS PESO_TOTAL_MORTOS,"),
                      QStringLiteral("       0 AS CODIGO_EMPRESA, 0 AS QTDE_PESADAS"),
                      QStringLiteral("  FROM XARVO_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS integer)")});
    platform::db::UpdateSql update;
    // The total, weights, company and weighed heads stay out of the table: they serve the display
    // and the checks only.
    update.modifySql = {QStringLiteral("UPDATE XARVO_PEC.LOTE_ABATE SET QTDE_MORTOS_VIAGEM = :QTDE_MORTOS_VIAGEM,"),
                        QStringLiteral("       QTDE_MORTOS_SEQUESTRO = :QTDE_MORTOS_SEQUESTRO"),
                        QStringLiteral(" WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE")};
    // The counts are read through COALESCE, so the comparison must use the same expression. A
    // stored NULL is read as 0, and in SQL a test of NULL against 0 is never true.
    update.comparedAs = {{QStringLiteral("QTDE_MORTOS_VIAGEM"), QStringLiteral("COALESCE(QTDE_MORTOS_VIAGEM, 0)")},
                         {QStringLiteral("QTDE_MORTOS_SEQUESTRO"), QStringLiteral("COALESCE(QTDE_MORTOS_SEQUESTRO, 0)")}};
    m_tabela->setUpdateSql(update);
    m_tabela->setCachedUpdates(true);
    m_tabela->events().afterOpen = [](Query &q) {
        for (const char *campo : {"PESO_MORTOS_VIAGEM", "PESO_MORTOS_SEQUESTRO", "PESO_TOTAL_MORTOS"})
            q.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    m_tabela->events().beforePost = [this](Query &) { MainTableBeforePost(); };
    // The base form works through this plain pointer, while m_tabela keeps ownership.
    MainTable = m_tabela.get();

    auto *layout = new QGridLayout(clientArea());
    auto campo = [&](const char *nome, const char *coluna, bool leitura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(120);
        platform::ui::DataLink::bind(e, m_tabela.get(), QString::fromLatin1(coluna));
        if (leitura)
            framework::HabilitaEdicao(e, false);
        return e;
    };
    auto grupo = [&](const QString &titulo, int coluna) {
        auto *g = new QGroupBox(titulo, clientArea());
        layout->addWidget(g, 0, coluna);
        return new QGridLayout(g);
    };
    QGridLayout *quantidades = grupo(tr("Quantidade Animais"), 0);
    QGridLayout *pesos = grupo(tr("Peso"), 1);
    DBEdit8 = campo("DBEdit8", "QTDE_MORTOS_VIAGEM", true);
    DBEdit9 = campo("DBEdit9", "QTDE_MORTOS_SEQUESTRO", false);
    DBEdit10 = campo("DBEdit10", "TOTAL_MORTOS", true);
    // The weights read "##,###,##0.00": numeric edits with two decimals and separators.
    auto peso = [&](const char *nome, const char *coluna) {
        // Weights are locked for every caller of this helper: they are worked out from the
        // weighings and cannot be typed here.
        auto *e = new framework::TNumEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDecimals(2);
        e->setShowSeparator(true);
        e->setMaximumWidth(120);
        platform::ui::DataLink::bind(e, m_tabela.get(), QString::fromLatin1(coluna));
        framework::HabilitaEdicao(e, false);
        return e;
    };
    DBEdit11 = peso("DBEdit11", "PESO_MORTOS_VIAGEM");
    DBEdit12 = peso("DBEdit12", "PESO_MORTOS_SEQUESTRO");
    DBEdit13 = peso("DBEdit13", "PESO_TOTAL_MORTOS");
    const char *rotulos[] = {"Mortos Viagem", "Mortos Sequestro", "Total Mortos"};
    QLineEdit *contagens[] = {DBEdit8, DBEdit9, DBEdit10};
    QLineEdit *kgs[] = {DBEdit11, DBEdit12, DBEdit13};
    // One index drives both groups so their rows line up: row 1 holds "Mortos Sequestro", DBEdit9
    // and, in the weight group, DBEdit12. The weight group has no labels of its own.
    for (int i = 0; i < 3; ++i) {
        quantidades->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i, 0);
        quantidades->addWidget(contagens[i], i, 1);
        pesos->addWidget(kgs[i], i, 0);
    }
    layout->setRowStretch(1, 1);
    for (QLineEdit *e : {DBEdit8, DBEdit9})
        platform::ui::connectGuarded(e, &QLineEdit::editingFinished, this, [this] { DBEdit9Exit(); });
    // DBEdit9 is the one editor left open for typing, so the tab order starts there.
    FirstTabField = DBEdit9;
    resize(420, 200);
}

// Defined here because the header only forward-declares Query, and unique_ptr needs the complete
// type to delete it.
TF_LoteAbateQuantidadeMortos::~TF_LoteAbateQuantidadeMortos() = default;

// Closes first so the new parameter takes effect on reopening. The returned query belongs to the
// form and must not be used after the form is gone.
Query &TF_LoteAbateQuantidadeMortos::abreLote(const QVariant &idLote)
{
    m_tabela->close();
    m_tabela->setParam(QStringLiteral("ID_LOTE_ABATE"), idLote);
    m_tabela->open();
    return *m_tabela;
}

void TF_LoteAbateQuantidadeMortos::FormShow()
{
    TF_DetailGrid5::FormShow();
    // Cleared at showing, so leaving without a save that passes the checks reads as not confirmed.
    vConfirmado = false;
    DBEdit9->setFocus();
}

// Recomputes the total from both counts, for example 3 in transit and 2 in sequestration give 5.
// In browse state no edit is under way, so there is nothing to recompute and the row is left
// untouched.
void TF_LoteAbateQuantidadeMortos::DBEdit9Exit()
{
    Query &t = *m_tabela;
    if (t.state() == Query::State::Browse)
        return;
    t.fieldByName(QStringLiteral("TOTAL_MORTOS"))
        .setValue(t.fieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).asInteger()
                  + t.fieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).asInteger());
}

void TF_LoteAbateQuantidadeMortos::B_GravaClick()
{
    // Leaving the focused editor first ends its edit, so the count just typed is in the row before
    // the save checks it.
    clearActiveControl();
    TF_DetailGrid5::B_GravaClick();
}

// Runs before the row is posted. validaMortos gets the lot's data, both counts and the weighed
// heads, and returns a message only on refusal; vConfirmado then goes back to false and the post
// is stopped.
void TF_LoteAbateQuantidadeMortos::MainTableBeforePost()
{
    vConfirmado = true;
    const Query &t = *m_tabela;
    const DadosMortos dados = leDadosMortos(t.session(), t.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value(),
                                            t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    const auto falha = validaMortos(dados, t.fieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).asInteger(),
                                    t.fieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).asInteger(),
                                    t.fieldByName(QStringLiteral("QTDE_PESADAS")).asInteger());
    if (falha) {
        vConfirmado = false;
        platform::ui::Messages::warning(*falha, this);
        // The user has already seen the reason, so the abort carries no second message.
        platform::ui::abortSilently();
    }
}

} // namespace purchase_orders::weighing
