// The show sequence of the title editor: queries of the tabs, then control
// by control what the user may change. The steps run in their order every
// time the editor is shown; a later step overrides an earlier one, and a
// control no step touches keeps the state the previous opening left.
#include "U_Titulo_Pagar_Detalhe.h"

#include "abasdocumentos.h"

#include "U_Titulo_Pagar.h"
#include "dbradiogroup.h"
#include "dbtext.h"
#include "legendasresumo.h"

#include "framework/NumEdit.h"
#include "framework/controls.h"
#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace payables {

using platform::db::Query;

namespace {

// White when enabled, the button face when not (or the menu colour).
void pinta(QWidget *w, bool branco, QPalette::ColorRole desligado = QPalette::Button)
{
    // Changes the background colour and nothing else, so a caller that also enables or disables
    // the control must do that separately. FormShow repaints the main fields from their enabled
    // state near its end, which is why many steps before it call liga without pinta.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, branco ? QColor(Qt::white) : p.color(desligado));
    w->setPalette(p);
}

// Enabling a widget has no effect while an ancestor is disabled, and isEnabled() then stays false,
// so a container has to be opened along with its controls.
void liga(std::initializer_list<QWidget *> controles, bool ligado)
{
    for (QWidget *w : controles)
        w->setEnabled(ligado);
}

void escreve(QPlainTextEdit *memo, bool ligado)
{
    // A locked memo stays enabled and becomes read-only, so its text can still be scrolled,
    // selected and copied.
    memo->setEnabled(true);
    memo->setReadOnly(!ligado);
}

void mostraAba(QTabWidget *abas, QWidget *aba, bool visivel)
{
    abas->setTabVisible(abas->indexOf(aba), visivel);
}

} // namespace

int TF_Titulo_Pagar_Detalhe::indiceOrigem(const QString &valor) const
{
    // Positions shift with the academic entry: L is index 6 without it and 7 with it. Look an
    // origin up by its value rather than by a fixed number, except among the first five (M, T, A,
    // D, P), which do not move.
    return RG_Origem->indexOf(valor);
}

void TF_Titulo_Pagar_Detalhe::preencheOrigens()
{
    const bool academico = framework::ValorConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1;
    // Captions and stored values are parallel lists: an entry added to one must be added at the
    // same place in the other, or the group would write the wrong origin code.
    QStringList legendas{QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"),
                         QStringLiteral("Adiantamento"), QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
    QStringList valores{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                        QStringLiteral("P")};
    if (academico) {
        legendas << QStringLiteral("Acadêmico");
        valores << QStringLiteral("C");
    }
    legendas << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    valores << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem->setItems(legendas, valores);
    RG_Origem->bind(MainTable, QStringLiteral("ORIGEM"));
    // Looked up after setItems, because the index and the button come from the items just given to
    // the group.
    RG_Origem->button(indiceOrigem(QStringLiteral("A")))->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::ajustaOrigens()
{
    const bool academico = framework::ValorConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1;
    // Without the academic option the list has no C entry, so the lookup of C is tested for null
    // below; A, O and L are in the list in both cases.
    auto item = [&](const char *valor) { return RG_Origem->button(indiceOrigem(QLatin1String(valor))); };
    if (titulo().fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("O")) {
        RG_Origem->setEnabled(false);
    } else if (academico) {
        item("O")->setEnabled(false);
    } else if (QRadioButton *c = item("C")) {
        c->setEnabled(false);
    }
    // With the academic option L is closed here and C stays open; without it O is closed and L is
    // left as it was. A is closed in both cases, so an advance cannot be picked by hand.
    if (academico)
        item("L")->setEnabled(false);
    else
        item("O")->setEnabled(false);
    item("A")->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::FormShow()
{
    // The editor works on the list's own title query, not on a copy, so a value set here is set in
    // the list's current row. The local origem below is read once: when a later step fills an
    // empty ORIGEM with M, tests on origem still see the empty value, while code that reads the
    // field again sees M.
    Query &t = m_lista.Q_TituloPagar();
    MainTable = &t;
    auto campo = [&](const char *nome) { return t.fieldByName(QLatin1String(nome)); };
    auto configuracao = [](const char *coluna) { return framework::ValorConfiguracao(QLatin1String(coluna)); };
    const QString origem = campo("ORIGEM").asString();
    const QVariant chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
    const bool metodoC = configuracao("CALCULO_FATURAMENTO").toString() == QLatin1String("METODO_C");
    const bool replicacao = configuracao("utiliza_replicacao_dados").toInt() == 1;

    // 1-2
    PageControlObservacao->setCurrentWidget(tbsObservacaoPagar);
    PageControl1->setTabText(PageControl1->indexOf(TabSheet6),
                             origem == QLatin1String("A") ? QStringLiteral("Compensação") : QStringLiteral("Nota Entrada"));
    // 3-4
    sql_baixa = m_baixa->sqlText();
    if (metodoC)
        Label6->setText(QStringLiteral("Movimento"));
    // 5
    if (RG_Origem->isEnabled())
        FirstTabField = RG_Origem;
    else if (DBEdit13->isEnabled())
        FirstTabField = DBEdit13;
    else if (DBEdit20->isEnabled())
        FirstTabField = DBEdit20;
    else
        FirstTabField = DBEdit15;
    // Called once FirstTabField is chosen. That choice looks at the enabled states as they stand
    // at this point, before the steps below lock or open controls for this title.
    TF_DetailGrid2::FormShow();
    // 6-7
    plano_contas_unificado = configuracao("plano_contas_unificado").toInt();
    PageControl1->setCurrentWidget(TabSheet1);
    // The other money fields take the display mask of VALOR, so changing that one mask changes
    // them together.
    const QString mascaraValor = campo("VALOR").displayFormat();
    for (const char *nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO",
                             "DESCONTO", "DESCONTO_DIARIO"})
        campo(nome).setDisplayFormat(mascaraValor);
    // 8
    legendasDoResumo();
    // 9
    const QString indice = campo("CODIGO_INDICE").asString();
    // The day's quotation is shown just for a title in a third currency: an empty index, the
    // national currency and the first foreign currency all hide it.
    const bool cotacaoDoDia = !indice.isEmpty() && indice != configuracao("MOEDA_NACIONAL").toString()
        && indice != configuracao("MOEDA_ESTRANGEIRA1").toString();
    Label45->setVisible(cotacaoDoDia);
    DBText28->setVisible(cotacaoDoDia);
    // 10
    const QDate hoje = framework::DataHoraServidor().date();
    // The query is closed before its text and parameters are replaced. HOJE is the server's date,
    // so a workstation with a wrong clock does not change the amounts read here.
    m_baixa->close();
    m_baixa->setSqlText(sql_baixa);
    m_baixa->setParam(QStringLiteral("SEQUENCIAL"), chave);
    m_baixa->setParam(QStringLiteral("HOJE"), hoje);
    m_baixa->open();
    b_imprimir->setEnabled(!m_baixa->isEmpty());
    // With no row in m_baixa the label falls back to the title's own VALOR_ATUALIZADO; with rows
    // it shows the open amount from m_baixa. It is bound anew at each showing, since the previous
    // title may have been the other case.
    if (m_baixa->isEmpty())
        DBText11->bind(&t, QStringLiteral("VALOR_ATUALIZADO"));
    else
        DBText11->bind(m_baixa.get(), QStringLiteral("VALOR_ABERTO"));
    // 11
    abreResumo();
    m_cotacao->close();
    m_cotacao->open();
    // These four take the title key under the same parameter name. The key comes from the title's
    // row as read at the top of this method.
    for (Query *q : {m_custo.get(), m_modalidade.get(), m_ocorrencia.get(), m_aprovacao.get()}) {
        q->close();
        q->setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave);
        q->open();
    }
    m_documentos->abre(chave);
    mostraAba(PageControl1, TabSheet7, false);
    m_parametros->close();
    m_parametros->open();
    // The approval history has a tab when more than one approval is configured; with 0 or 1 it is
    // hidden.
    mostraAba(PageControl1, tbsHistoricoAprovacao,
              m_parametros->fieldByName(QStringLiteral("QTDE_APROVACAO_FINANCEIRA")).asInteger() > 1);
    // 12
    if (editando() && campo("ORIGEM").asString().isEmpty())
        campo("ORIGEM").setValue(QStringLiteral("M"));
    // 13
    if (framework::DataBase()
            .scalar(QStringLiteral("SELECT PEDIDO_CHEQUE FROM XARVO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"),
                    {chave})
            .toInt()
        == 1)
        platform::ui::Messages::information(
            QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"), this);
    // 14
    const QString situacao = campo("SITUACAO_APROVACAO").asString();
    const bool vistoOuAprovado = situacao == QLatin1String("A") || situacao == QLatin1String("V");
    // With data replication on, the company is locked twice, disabled and read-only, so a later
    // step that enables DBEdit20 must also clear the read-only flag to make it editable.
    auto empresaPorReplicacao = [&] {
        DBEdit20->setEnabled(!replicacao);
        b_Empresa->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
    };
    auto notaVisivel = [&] {
        // Read from the field and not from origem, so a title whose empty origin was just set to M
        // gets its entry-note tab.
        const QString o = campo("ORIGEM").asString();
        const bool nota = o == QLatin1String("M") || o == QLatin1String("T") || o == QLatin1String("A");
        mostraAba(PageControl1, TabSheet6, nota);
        Label32->setVisible(nota);
        Label32->buddy()->setVisible(nota);
    };
    auto direitoDistribuicao = [&] {
        const auto r = framework::DataBase().exec(
            QStringLiteral("SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM XARVO_RH.FUNCIONARIO"
                           " WHERE USERNAME = xarvo.usuario() LIMIT 1"));
        // A user without an employee row leaves the buttons and altera_distribuicao as they were.
        // With a row, the flag is kept for AtivaDesativaControle, which runs later and closes the
        // three buttons when it is false.
        if (r.rowCount() == 0)
            return;
        const bool pode = r.value(0, 0).toInt() != 0;
        liga({b_adiciona, b_modifica, b_exclui}, pode);
        altera_distribuicao = pode;
    };
    // A new title opens its fields whatever the approval setting. For a stored title these rules
    // apply when payments need approval; without approval this step changes nothing.
    // AtivaDesativaControle runs afterwards and overrides the controls both touch, such as DBEdit4
    // and b_indice.
    if (t.state() == Query::State::Insert) {
        liga({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
              DBEdit7, DBEdit2, b_Fornecedor},
             true);
        notaVisivel();
    } else if (configuracao("APROVACAO_PAGAMENTO").toInt() == 1) {
        if (!vistoOuAprovado) {
            liga({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7,
                  DBEdit2, b_Fornecedor, AdrockDBCalcEdit4, DBComboBox1, DBDateEdit4},
                 true);
            pinta(DBComboBox1, true);
            empresaPorReplicacao();
            notaVisivel();
        } else if (origem != QLatin1String("P")) {
            // An approved or vistoed title that is not a forecast has its value, dates and
            // supplier locked here, but the title number field DBEdit1, both notes and the
            // entry-note tab stay open, and the distribution depends on the user's right.
            liga({DBEdit13, B_Local, RG_Origem, DBEdit15, B_Especie, DBDateEdit1, DBDateEdit2, DBDateEdit3, DBEdit4,
                  b_indice, DBEdit7, DBEdit2, b_Fornecedor, AdrockDBCalcEdit4, DBComboBox1, DBDateEdit4},
                 false);
            pinta(DBComboBox1, false, QPalette::Window);
            DBEdit1->setEnabled(true);
            escreve(edmObservacao, true);
            escreve(edmObservacaoPagFor, true);
            mostraAba(PageControl1, TabSheet6, true);
            empresaPorReplicacao();
            direitoDistribuicao();
        } else {
            // An approved or vistoed forecast keeps its main fields open, has no entry-note tab,
            // and still asks for the user's right to change the distribution.
            liga({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7}, true);
            mostraAba(PageControl1, TabSheet6, false);
            empresaPorReplicacao();
            direitoDistribuicao();
        }
    }
    // 15
    if (!campo("DATA_INTEGRACAO").isNull() && campo("NUMERO_RECNO_DATAFLEX").asInteger() != 0)
        RG_Origem->setEnabled(true);
    // 16-17
    gerou_parcela = 0;
    // Must follow the approval step: it reads the altera_distribuicao that step may have set, and
    // its own settings replace the earlier ones.
    AtivaDesativaControle();
    // 18-19
    if (metodoC) {
        // The record number and the approval state come from the stored row, while the due date is
        // the one in the title query, so DIAS follows an original due date changed but not yet
        // saved.
        const auto guardado = framework::DataBase().exec(
            QStringLiteral("SELECT NUMERO_RECNO_DATAFLEX, SITUACAO_APROVACAO,"
                           "       CAST(CAST($2 AS timestamp) AS date) - CURRENT_DATE AS DIAS"
                           "  FROM XARVO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"),
            {chave, campo("DATA_VENCIMENTO_ORIGINAL").value()});
        // Any record number counts here, even 0, while the step that reopens RG_Origem above asks
        // for one other than 0.
        const bool temRecno = guardado.rowCount() > 0 && !guardado.value(0, 0).isNull();
        if (temRecno) {
            liga({DBEdit13, B_Local, DBEdit2, b_Fornecedor}, true);
            pinta(DBEdit2, true);
        }
        if (editando()) {
            if (temRecno) {
                liga({DBEdit13, B_Local}, true);
            } else if (t.state() == Query::State::Edit) {
                // Due the 10th and today the 9th gives 1 and locks the field; due the 11th gives 2
                // and opens it. A missing row or an empty due date counts as 0 and locks.
                const int dias = guardado.rowCount() > 0 ? guardado.value(0, 2).toInt() : 0;
                liga({DBEdit13, B_Local}, dias > 1);
            }
            if (t.state() == Query::State::Edit) {
                // These two tests come after the day count so that they win: the stored state N,
                // or m_lista.titulo being set, opens the field even for a title due today.
                if (m_lista.titulo)
                    liga({DBEdit13, B_Local}, true);
                if (guardado.rowCount() > 0 && guardado.value(0, 1).toString() == QLatin1String("N"))
                    liga({DBEdit13, B_Local}, true);
            }
        }
    }
    // 20
    if (DBEdit4->isEnabled()) {
        // Once there are payments, the value and its currency are fixed. The step runs when
        // DBEdit4 is still enabled, so it can close what earlier steps opened but does not open a
        // field they closed.
        const bool pagamentos = !m_baixa->isEmpty();
        liga({DBEdit4, b_indice}, !pagamentos);
        pinta(DBEdit4, !pagamentos);
    }
    // 21-22
    if (t.state() == Query::State::Insert) {
        // A new title needs a company, so this undoes the replication lock that
        // AtivaDesativaControle has just applied, including the read-only flag.
        liga({DBEdit20, b_Empresa}, true);
        DBEdit20->setReadOnly(false);
    }
    DefineLocalCobranca();
    // 23
    Panel12->setVisible(plano_contas_unificado == 1);
    m_custo->fieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .setDisplayLabel(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // 24
    if (origem == QLatin1String("O"))
        RG_Origem->setEnabled(false);
    else
        RG_Origem->button(indiceOrigem(QStringLiteral("O")))->setEnabled(false);
    // Closes single options and leaves the group usable, unlike the branch for origin O, which
    // disables the whole group.
    if (editando())
        RG_Origem->button(indiceOrigem(QStringLiteral("L")))->setEnabled(false);
    // 25
    if (origem == QLatin1String("L")) {
        liga({DBEdit20, b_Empresa, DBEdit13, B_Local, DBEdit15, B_Especie, DBEdit1, DBEdit2, b_Fornecedor, DBEdit18,
              B_Contrato, dbdtDocumento, b_Matricula, DBDateEdit1, DBDateEdit2, DBDateEdit3, DBDateEdit4,
              AdrockDBCalcEdit4, DBComboBox1, DBEdit16, RG_Origem},
             false);
        // Disabled outright here, not just read-only, while the second note stays writable for
        // titles of origin L.
        edmObservacao->setEnabled(false);
        escreve(edmObservacaoPagFor, true);
    }
    // 26
    AtualizaFechamentoCambio();
    // Closes A again after the steps above; for a title that already is an advance, the origin,
    // the supplier and the instalment button are locked as well.
    RG_Origem->button(indiceOrigem(QStringLiteral("A")))->setEnabled(false);
    if (origem == QLatin1String("A"))
        liga({RG_Origem, DBEdit2, b_Fornecedor, b_parcela}, false);
    // 27
    if (!campo("SEQUENCIAL_TRIBUTACAO_ENTRADA").isNull()) {
        // Everything is shut first and the exceptions are opened after it; in the other order the
        // blanket call would undo them. Distribution lines can be changed but not added or
        // removed, and TabSheet5 is opened itself because its children stay disabled while it is.
        framework::HabilitaControles(clientArea(), false);
        liga({b_modifica, SpeedButton2, SpeedButton3}, true);
        liga({b_adiciona, b_exclui, b_parcela}, false);
        escreve(edmObservacao, true);
        escreve(edmObservacaoPagFor, true);
        liga({TabSheet5, b_add_ocorrencia, b_del_ocorrencia, DBGrid4}, true);
    }
    // 28
    habilita_origem_previsao();
    // 29
    const QVariant conversao = framework::DataBase().scalar(
        QStringLiteral("SELECT SEQUENCIAL_CONVERSAO FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR"
                       " WHERE SEQUENCIAL_TITULO_ORIGEM = CAST($1 AS integer) OR SEQUENCIAL_TITULO_DESTINO = CAST($1 AS integer)"
                       " ORDER BY ID_ITEM_CONVERSAO_PAGAR LIMIT 1"),
        {chave});
    // The tab needs a conversion that includes this title, as origin or destination, and at least
    // one destination title in that conversion. Without a conversion the second query is not sent.
    mostraAba(PageControl1, tbs_Conversao,
              !conversao.isNull()
                  && !framework::DataBase()
                          .scalar(QStringLiteral("SELECT 1 FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR WHERE SEQUENCIAL_CONVERSAO = $1"
                                                 " AND SEQUENCIAL_TITULO_DESTINO IS NOT NULL LIMIT 1"),
                                  {conversao})
                          .isNull());
    // 30: no advance title paid this one yet (the tab shows them once there are).
    mostraAba(PageControl1, tabTitulosAdiantamento, false);
    // 31
    if (origem == QLatin1String("T")) {
        // A contract title offers no way to start a new one: the button, the menu action and its
        // shortcut all go. This has to come after AtivaDesativaControle, which shows B_Novo and
        // enables Novo1 when AtivaOuDesativa is 1.
        setToolButtonShown(B_Novo, false);
        B_Novo->setEnabled(false);
        Novo1->setVisible(false);
        Novo1->setEnabled(false);
        Novo1->setShortcut(QKeySequence());
    }
    // 32
    if (origem == QLatin1String("M"))
        liga({DBEdit20, b_Empresa, DBEdit2, b_Fornecedor}, false);
    // 33
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit20, DBEdit15, DBEdit1, DBDateEdit1, DBDateEdit2,
                                                      DBDateEdit3, DBEdit7, DBEdit2, DBEdit4})
        pinta(w, w->isEnabled());
    // 34
    HabilitaDataEmissao();
    // What the caller locks on top of the title's own rules.
    if (AposMostrar)
        AposMostrar();
}

// Reads the currencies the title was paid in, sets the captions of the summary from them and keeps
// the first two foreign codes in m_moedaPagamento1 and m_moedaPagamento2. abreResumo passes those
// codes as parameters, so this must run before it.
void TF_Titulo_Pagar_Detalhe::legendasDoResumo()
{
    Query &t = titulo();
    // One row brings the configured symbols and up to two payment currencies other than the
    // national one, ordered by the lowest bank movement number of each. A payment without a
    // currency fails the comparison and is not listed.
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT /*PRG #4044*/"
                       "       (SELECT I.CIFRA FROM XARVO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL),"
                       "       (SELECT I.CIFRA FROM XARVO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1),"
                       "       C.CONTA_MOEDA_INTERNACIONAL,"
                       "       ARRAY_TO_STRING(ARRAY(SELECT X.CIFRA || ':' || X.MOEDA_PAGAMENTO"
                       "                               FROM (SELECT I.CIFRA, P.MOEDA_PAGAMENTO,"
                       "                                            MIN(P.SEQUENCIAL_MOVIMENTO_BANCARIO) AS PRIMEIRO"
                       "                               FROM XARVO_FIN.PAGAMENTO_TITULO P"
                       "                               JOIN XARVO_FIN.INDICE I ON I.CODIGO_INDICE = P.MOEDA_PAGAMENTO"
                       "                              WHERE P.SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"
                       "                                AND P.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL"
                       "                              GROUP BY I.CIFRA, P.MOEDA_PAGAMENTO) X"
                       "                              ORDER BY X.PRIMEIRO LIMIT 2), '|')"
                       "  FROM XARVO.CONFIG_XARVO C LIMIT 1"),
        {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
    MoedasDoTitulo moedas;
    moedas.cifraTitulo = t.fieldByName(QStringLiteral("CIFRA")).asString();
    if (r.rowCount() > 0) {
        moedas.cifraNacional = r.value(0, 0).toString();
        moedas.cifraEstrangeira1 = r.value(0, 1).toString();
        moedas.contaMoedaInternacional = r.value(0, 2).toInt() == 1;
        // Each currency paid in as "symbol:code", in the order of the bank movements.
        const QStringList pagas = r.value(0, 3).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // The split is at the last colon, so a symbol may contain one: "US$:2" gives "US$" and 2,
        // "A:B:7" gives "A:B" and 7. With a single currency the second symbol is empty and the
        // second code null.
        const auto cifra = [&](int i) { return pagas.value(i).section(QLatin1Char(':'), 0, -2); };
        const auto codigo = [&](int i) {
            return i < pagas.size() ? QVariant(pagas.at(i).section(QLatin1Char(':'), -1).toInt()) : QVariant();
        };
        moedas.cifraPagamento1 = cifra(0);
        moedas.cifraPagamento2 = cifra(1);
        m_moedaPagamento1 = codigo(0);
        m_moedaPagamento2 = codigo(1);
    } else {
        // Without this reset the summary would be opened with the currencies of the title shown
        // before.
        m_moedaPagamento1 = m_moedaPagamento2 = QVariant();
    }
    const LegendasResumo legendas = legendasResumo(moedas);
    ArrumaPaineisMoeda(tituloEmMoedaEstrangeira());
    lbMoedaNacional->setText(legendas.moedaNacional);
    lbMoedaEstrangeira->setText(legendas.moedaEstrangeira);
    QLabel *linhas[] = {LbEstrangeira1, LbEstrangeira2};
    DBText *valores[] = {DBTextLiquidado1, DBTextLiquidado2};
    // Shows as many foreign lines as there are captions, from none to two. A hidden line keeps its
    // old text, so its caption means something only while it is shown.
    for (int i = 0; i < 2; ++i) {
        linhas[i]->setVisible(i < legendas.liquidadoEstrangeiro.size());
        valores[i]->setVisible(i < legendas.liquidadoEstrangeiro.size());
        if (i < legendas.liquidadoEstrangeiro.size())
            linhas[i]->setText(legendas.liquidadoEstrangeiro.at(i));
    }
}

void TF_Titulo_Pagar_Detalhe::abreResumo()
{
    // Closed and reopened so that the new key and currencies take effect; the display formats are
    // then set on the fields of the opened result, and the labels are refreshed to show it.
    m_resumo->close();
    m_resumo->setParam(QStringLiteral("SEQUENCIAL"), titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_resumo->setParam(QStringLiteral("MOEDA_INTERNACIONAL1"), m_moedaPagamento1);
    m_resumo->setParam(QStringLiteral("MOEDA_INTERNACIONAL2"), m_moedaPagamento2);
    m_resumo->open();
    for (const char *nome : {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"})
        m_resumo->fieldByName(QLatin1String(nome)).setDisplayFormat(QStringLiteral(",0.00"));
    for (DBText *t : {DBText22, DBTextLiquidado1, DBTextLiquidado2})
        t->refresh();
}

ResumoImpresso TF_Titulo_Pagar_Detalhe::resumoImpresso() const
{
    ResumoImpresso r;
    // With the query closed or empty both amounts stay null, but captions and visibility are still
    // taken from the screen.
    if (m_resumo->isActive() && !m_resumo->isEmpty()) {
        r.nacional = m_resumo->fieldByName(QStringLiteral("VALOR_LIQUIDADO_N")).value();
        r.estrangeiro = m_resumo->fieldByName(QStringLiteral("VALOR_LIQUIDADO1_E")).value();
    }
    r.rotuloNacional = LbNacional->text();
    r.rotuloEstrangeiro = LbEstrangeira1->text();
    // isHidden() tells whether the widget itself was hidden; isVisible() would also be false when
    // its tab or window is not showing, and the line would drop out of the print. A line counts as
    // shown if its caption or its amount is.
    r.mostraNacional = !LbNacional->isHidden() || !DBText22->isHidden();
    r.mostraEstrangeiro = !LbEstrangeira1->isHidden() || !DBTextLiquidado1->isHidden();
    return r;
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    const bool replicacao = framework::ValorConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
    // Used on both paths below, so the replication lock on the company holds whichever way
    // AtivaOuDesativa points.
    auto empresa = [&] {
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
        b_Empresa->setEnabled(!replicacao);
    };
    // With 1 the editor is opened for change and the method ends here. With another value the
    // amounts and actions are closed, and what stays open depends on the distribution right and on
    // the company's setting.
    if (AtivaOuDesativa == 1) {
        empresa();
        liga({DBEdit13, B_Local, RG_Origem, B_Novo, b_parcela, b_adiciona, b_modifica, b_exclui, DBEdit4,
              dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9, DBEdit16, DBEdit10, DBEdit5, DBEdit11, b_indice,
              b_Banco, b_add_ocorrencia, b_del_ocorrencia, DBEdit1, b_Matricula, dbEdtTaxaBoleto,
              cxGridAnexos},
             true);
        RG_Origem->setReadOnly(false);
        setToolButtonShown(B_Novo, true);
        for (QAction *a : {Novo1, Adiciona1, Modifica1, Exclui1})
            a->setEnabled(true);
        escreve(edmObservacao, true);
        escreve(edmObservacaoPagFor, true);
        return;
    }
    liga({DBEdit13, B_Local, B_Novo, DBEdit4, dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9, DBEdit16,
          DBEdit10, DBEdit5, DBEdit11, dbEdtTaxaBoleto, b_indice, b_Banco},
         false);
    RG_Origem->setReadOnly(true);
    for (QAction *a : {Novo1, Adiciona1, Modifica1, Exclui1})
        a->setEnabled(false);
    // When the user has the distribution right the buttons keep their state, although the matching
    // menu actions have just been disabled.
    if (!altera_distribuicao)
        liga({b_adiciona, b_modifica, b_exclui}, false);
    b_parcela->setEnabled(true);
    empresa();
    Query &t = titulo();
    // Asked anew for each title because the answer belongs to its company. No row for the company
    // counts as not allowed, the same as a 0.
    m_lista.Q_BloqueiaAlteracaoTitulo().close();
    m_lista.Q_BloqueiaAlteracaoTitulo().setParam(QStringLiteral("CODIGO_EMPRESA"),
                                                 t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    m_lista.Q_BloqueiaAlteracaoTitulo().open();
    const bool alteraTitulo = !m_lista.Q_BloqueiaAlteracaoTitulo().isEmpty()
        && m_lista.Q_BloqueiaAlteracaoTitulo().fieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).asInteger() != 0;
    liga({DBEdit15, B_Especie, DBEdit2, b_Fornecedor, DBDateEdit2, DBDateEdit3, DBEdit7, AdrockDBCalcEdit4,
          DBComboBox1, DBDateEdit4, DBEdit1, b_Matricula},
         alteraTitulo);
    // When the company allows changes the first note can be written but the second stays
    // read-only; otherwise both are read-only and the issue date is closed too. FormShow settles
    // the issue date later through HabilitaDataEmissao.
    if (alteraTitulo) {
        pinta(DBComboBox1, true);
        escreve(edmObservacao, true);
        escreve(edmObservacaoPagFor, false);
    } else {
        DBDateEdit1->setEnabled(false);
        pinta(DBComboBox1, false, QPalette::Window);
        escreve(edmObservacao, false);
        escreve(edmObservacaoPagFor, false);
    }
}

// Reopens a forecast so that it can be turned into a real expense. It acts on a title in edit
// state whose selected origin is P and whose approval state is N or V, and otherwise leaves the
// controls alone. It comes late in FormShow because it overrides the earlier locks.
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    Query &t = titulo();
    const QString situacao = t.fieldByName(QStringLiteral("SITUACAO_APROVACAO")).asString();
    if (t.state() != Query::State::Edit || RG_Origem->value(RG_Origem->itemIndex()) != QLatin1String("P")
        || (situacao != QLatin1String("N") && situacao != QLatin1String("V")))
        return;
    liga({DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15, B_Especie}, true);
    for (QWidget *w : std::initializer_list<QWidget *>{DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15})
        pinta(w, true);
    escreve(edmObservacao, true);
    escreve(edmObservacaoPagFor, true);
    liga({b_adiciona, b_modifica, b_exclui}, true);
    RG_Origem->setEnabled(true);
    RG_Origem->setReadOnly(false);
    // Index 3 is D, "Outras Despesas", with or without the academic entry, so that is the one
    // origin left to choose. The loop stops at seven buttons; with the academic entry L is the
    // eighth and is not touched, but FormShow closes it while editing.
    for (int i = 0; i < 7 && i < RG_Origem->count(); ++i)
        RG_Origem->button(i)->setEnabled(i == 3);
}

void TF_Titulo_Pagar_Detalhe::HabilitaDataEmissao()
{
    // Sets the state and colour of the issue date together. As the last of the title's own steps
    // in FormShow, it replaces whatever the earlier ones decided for DBDateEdit1; AposMostrar
    // alone comes after it.
    const bool pode = habilitarDataEmissao(titulo());
    DBDateEdit1->setEnabled(pode);
    pinta(DBDateEdit1, pode);
}

} // namespace payables
