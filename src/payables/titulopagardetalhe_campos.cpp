// The header and "Documento" fields of the title editor: bindings, the
// look-ups behind the code fields, and the rules that run when a field is
// left.
#include "U_Titulo_Pagar_Detalhe.h"

#include "U_Titulo_Pagar.h"
#include "dbradiogroup.h"
#include "regrasvalor.h"

#include "framework/NumEdit.h"
#include "framework/controls.h"
#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::DataLink;
using platform::ui::ExitHandler;
using platform::ui::Messages;

namespace {

// Sets only the Base role, the background of an edit. When branco is false the colour comes from
// the widget's own palette, so it follows the theme; callers choose Window instead of Button to
// blend a locked field into the form.
void pinta(QWidget *w, bool branco, QPalette::ColorRole desligado = QPalette::Button)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, branco ? QColor(Qt::white) : p.color(desligado));
    w->setPalette(p);
}

// A widget can take the focus only when all three conditions hold. DBDateEdit2Exit also uses the
// answer to decide whether the due date may be filled in.
bool podeFocar(QWidget *w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// A rate typed beside an amount (fine, daily interest) gives that amount on
// the title's value; a rate of 0 leaves the amount as it is.
void aplicaPercentualDoValor(Query &t, const QString &campoPercentual, const QString &campoValor)
{
    const Decimal percentual = Decimal::fromVariant(t.fieldByName(campoPercentual).value());
    // A negative rate is treated like 0. VALOR is read at the moment of the call, which is why
    // DBEdit7Exit applies the rates again after the title's value has been left.
    if (percentual > 0)
        t.fieldByName(campoValor)
            .setValue(percentualDe(percentual, Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR")).value()))
                          .toVariant());
}

// The company and the local company share this list. It is limited by the same empresas_permitidas
// that VerificaEmpresaPermitida checks, so the search does not offer a company that the exit would
// refuse.
const QString kEmpresas = QStringLiteral(
    "select /*PRG #4044*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from xarvo_fis.empresa"
    " where codigo_empresa in (select codigo_empresa from xarvo.empresas_permitidas)");

} // namespace

// Binds the widgets to their fields, gives them their exit rules and connects the look-ups,
// buttons and origin group. It works from MainTable and from widgets that must already exist.
void TF_Titulo_Pagar_Detalhe::ligaCampos()
{
    Query *t = MainTable;
    const std::pair<QWidget *, const char *> campos[] = {
        {DBEdit20, "CODIGO_EMPRESA"}, {DBEdit13, "CODIGO_EMPRESA_LOCAL"}, {DBEdit15, "CODIGO_ESPECIE"},
        {DBEdit1, "NUMERO_TITULO"}, {DBEdit2, "CODIGO_FORNECEDOR"}, {DBEdit18, "ID_CONTRATO"},
        {dbdtDocumento, "DOCUMENTO"}, {DBDateEdit1, "DATA_EMISSAO"}, {DBDateEdit2, "DATA_VENCIMENTO_ORIGINAL"},
        {DBDateEdit3, "DATA_VENCIMENTO"}, {DBDateEdit4, "DATA_DESCONTO"}, {DBEdit7, "VALOR"},
        {DBEdit4, "CODIGO_INDICE"}, {DBEdit8, "MULTA"}, {dbMultaPerc, "JUROS_MULTA"}, {DBEdit9, "MORA_DIARIA"},
        {dbMoraPerc, "JUROS_MORA"}, {DBEdit12, "VALOR_JUROS"}, {AdrockDBCalcEdit4, "DESCONTO"},
        {DBComboBox1, "DESC_TIPO_DESCONTO"}, {DBEdit16, "DESCONTO_DIARIO"}, {DBEdit11, "DESPESAS"},
        {DBEdit14, "ABATIMENTO"}, {dbEdtTaxaBoleto, "TAXA_BOLETO"}, {DBEdit10, "CODIGO_BANCO"},
        {DBEdit5, "NUMERO_TITULO_BANCO"}, {DBDateEdit5, "DATA_FECHAMENTO_CAMBIO"},
        {DBEdit3, "VALOR_FECHAMENTO_CAMBIO"}, {edmObservacao, "OBSERVACAO"},
        {edmObservacaoPagFor, "OBSERVACAO_PAGFOR"},
    };
    for (const auto &[w, campo] : campos)
        DataLink::bind(w, t, QLatin1String(campo));

    // Some widgets share a rule: the discount date runs the exit of the fine, because both end in
    // the date check and the net value, and the exchange closing value runs that of the title's
    // value. DBEdit9 needs only the recalculation.
    const std::pair<QWidget *, void (TF_Titulo_Pagar_Detalhe::*)()> saidas[] = {
        {DBEdit20, &TF_Titulo_Pagar_Detalhe::DBEdit20Exit},
        {DBEdit13, &TF_Titulo_Pagar_Detalhe::DBEdit13Exit},
        {DBEdit15, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit},
        {DBEdit2, &TF_Titulo_Pagar_Detalhe::DBEdit2Exit},
        {DBEdit10, &TF_Titulo_Pagar_Detalhe::DBEdit10Exit},
        {DBEdit4, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit},
        {DBDateEdit2, &TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit},
        {DBEdit8, &TF_Titulo_Pagar_Detalhe::DBEdit8Exit},
        {DBDateEdit4, &TF_Titulo_Pagar_Detalhe::DBEdit8Exit},
        {dbMultaPerc, &TF_Titulo_Pagar_Detalhe::dbMultaPercExit},
        {dbMoraPerc, &TF_Titulo_Pagar_Detalhe::dbMoraPercExit},
        {DBEdit9, &TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido},
        {DBEdit12, &TF_Titulo_Pagar_Detalhe::DBEdit12Exit},
        {AdrockDBCalcEdit4, &TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit},
        {DBEdit16, &TF_Titulo_Pagar_Detalhe::DBEdit16Exit},
        {DBEdit1, &TF_Titulo_Pagar_Detalhe::DBEdit1Exit},
        {DBEdit7, &TF_Titulo_Pagar_Detalhe::DBEdit7Exit},
        {DBEdit3, &TF_Titulo_Pagar_Detalhe::DBEdit7Exit},
        {dbEdtTaxaBoleto, &TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit},
        {DBComboBox1, &TF_Titulo_Pagar_Detalhe::DBComboBox1Exit},
        {DBDateEdit3, &TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit},
    };
    // The init-capture copies the method pointer into the lambda. The copy is needed because the
    // array is local to this method while the handlers run long after it has returned.
    for (const auto &[w, metodo] : saidas)
        ExitHandler::set(w, [this, metodo = metodo] { (this->*metodo)(); });

    // The look-ups; F3 in the edit clicks its button.
    auto busca = [this](QLineEdit *e, QToolButton *b, std::function<void()> f) {
        connectGuarded(b, &QToolButton::clicked, this, std::move(f));
        auto *f3 = new QAction(e);
        f3->setShortcut(QKeySequence(Qt::Key_F3));
        // With the widget context F3 answers only in the edit that has the focus. Several edits of
        // this window carry the same key, and a wider context would make it ambiguous.
        f3->setShortcutContext(Qt::WidgetShortcut);
        e->addAction(f3);
        connect(f3, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    // The number after the SQL is the position of the result column. kEmpresas lists the code
    // first, hence 1; the other look-ups list a name or description first and the code second,
    // hence 2.
    busca(DBEdit20, b_Empresa, [this] { pesquisa(DBEdit20, QStringLiteral("CODIGO_EMPRESA"), kEmpresas, 1, true, true); });
    busca(DBEdit13, B_Local,
          [this] { pesquisa(DBEdit13, QStringLiteral("CODIGO_EMPRESA_LOCAL"), kEmpresas, 1, true, true); });
    // Only suppliers in situation A that have an entity are listed. Whether that entity is active
    // and the supplier not blocked is checked afterwards by DBEdit2Exit, which pesquisa runs on
    // the chosen code.
    busca(DBEdit2, b_Fornecedor, [this] {
        pesquisa(DBEdit2, QStringLiteral("CODIGO_FORNECEDOR"),
                 QStringLiteral("SELECT /*PRG #4044*/ F.razao_social \"Nome\", F.codigo_fornecedor \"Código\","
                                " F.cgc \"CNPJ\", F.nome_fantasia \"Nome Fantasia\""
                                " FROM XARVO_MAT.Fornecedor F JOIN xarvo_ven.entidade e ON F.id_entidade = e.id_entidade"
                                " WHERE F.situacao = 'A'"),
                 2, true, true);
    });
    // The EXISTS clause limits the list to the kinds granted to the database user. DBEdit15Exit
    // repeats the condition for typed codes, so the two must be changed together.
    busca(DBEdit15, B_Especie, [this] {
        pesquisa(DBEdit15, QStringLiteral("CODIGO_ESPECIE"),
                 QStringLiteral("SELECT /*PRG #4044*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\""
                                "  FROM XARVO_FIN.ESPECIE_TITULO E WHERE EXISTS (SELECT 1 FROM xarvo_fin.especie_titulo_usuario U"
                                " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND UPPER(TRIM(U.USUARIO)) = xarvo.usuario())"
                                " ORDER BY E.DESCRICAO"),
                 2, false, false);
    });
    // This SQL contains the :wordsearch parameter, so the word search flag has to be true. The
    // other two look-ups that use the same search form have no such parameter and pass false.
    busca(DBEdit10, b_Banco, [this] {
        pesquisa(DBEdit10, QStringLiteral("CODIGO_BANCO"),
                 QStringLiteral("SELECT /*PRG #4044*/ NOME \"Banco\", CODIGO_BANCO \"Código\" FROM XARVO_FIN.Banco"
                                " WHERE nome like :wordsearch ORDER BY NOME"),
                 2, false, true);
    });
    busca(DBEdit4, b_indice, [this] {
        pesquisa(DBEdit4, QStringLiteral("CODIGO_INDICE"),
                 QStringLiteral("SELECT /*PRG #4044*/ DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\""
                                " FROM XARVO_FIN.Indice ORDER BY DESCRICAO"),
                 2, false, false);
    });

    connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connectGuarded(b_parcela, &QToolButton::clicked, this, [this] { b_parcelaClick(); });
    connectGuarded(MenuItem1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // The menu item and the double click on the grid call the handler directly, so both repeat the
    // test of the button's enabled state.
    connectGuarded(MenuItem2, &QAction::triggered, this, [this] {
        if (SpeedButton2->isEnabled())
            SpeedButton2Click();
    });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connectGuarded(MenuItem3, &QAction::triggered, this, [this] { SpeedButton3Click(); });
    connect(DBGridModalidade, &QAbstractItemView::doubleClicked, this, [this] {
        if (SpeedButton2->isEnabled())
            platform::ui::guarded([this] { SpeedButton2Click(); });
    });
    // The origin group has two handlers: the index change adjusts only what is visible, while the
    // click applies the user's choice to the data and may ask for confirmation.
    connect(RG_Origem, &DBRadioGroup::itemIndexChanged, this,
            [this] { platform::ui::guarded([this] { RG_OrigemChange(); }); });
    connect(RG_Origem, &DBRadioGroup::clicked, this,
            [this](int i) { platform::ui::guarded([this, i] { RG_OrigemClick(i); }); });
    // A button emits pressed before its checked state changes, so RG_OrigemEnter still sees the
    // previous origin. RG_OrigemClick needs it to undo a refused change.
    for (int i = 0; i < RG_Origem->count(); ++i)
        connect(RG_Origem->button(i), &QRadioButton::pressed, this, [this] { RG_OrigemEnter(); });
}

// Opens one of the two search forms, writes the chosen code to the field and then runs the edit's
// exit rule, so a picked code is checked and described just like a typed one. A missing search
// form or a null choice leaves the title untouched.
void TF_Titulo_Pagar_Detalhe::pesquisa(QLineEdit *e, const QString &campo, const QString &sql, int coluna,
                                      bool global5, bool palavra)
{
    e->setFocus(Qt::OtherFocusReason);
    QVariant escolha;
    if (global5) {
        if (!framework::F_PesquisaGlobal5)
            return;
        escolha = framework::F_PesquisaGlobal5->Open(sql, coluna, 1, 0,
                                                     palavra ? framework::pgWordSearch : framework::pgSingle);
    } else {
        if (!framework::F_PesquisaGlobal)
            return;
        framework::F_PesquisaGlobal->Query->setSqlText(sql);
        framework::F_PesquisaGlobal->ResultField = coluna;
        framework::F_PesquisaGlobal->WordSearch = palavra;
        escolha = framework::F_PesquisaGlobal->Open();
    }
    if (escolha.isNull() || !escolha.isValid())
        return;
    // The title has to be in Edit before the exit rule runs, as well as for the write itself: most
    // exit rules return at once when the title is not being edited, and the description would stay
    // out of date.
    if (titulo().state() == Query::State::Browse)
        titulo().edit();
    titulo().fieldByName(campo).setValue(escolha);
    // An edit without an exit handler gets only the code written to its field.
    if (auto *h = ExitHandler::of(e))
        h->run();
}

// --- helpers used by other tabs ------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const QVariant &empresa, QWidget *sender)
{
    // No row for the company gives a null result, which means it is not permitted. The exception
    // ends the calling exit rule, so nothing after the check runs. The focus is set before the
    // throw, and only when a sender was given.
    const QVariant ok = framework::DataBase().scalar(
        QStringLiteral("select 1 from xarvo.empresas_permitidas where codigo_empresa = CAST($1 AS integer)"), {empresa});
    if (ok.isNull()) {
        if (sender)
            sender->setFocus(Qt::OtherFocusReason);
        throw std::runtime_error("Empresa não permitida!");
    }
}

// For titles of origin M, applies the local company set up for this user and company. Other
// origins return at once, leaving the field and its button as they were, so CODIGO_EMPRESA and
// ORIGEM must be filled before the call.
void TF_Titulo_Pagar_Detalhe::DefineLocalCobranca()
{
    Query &t = titulo();
    if (t.fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("M"))
        return;
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT p.codigo_empresa_local, e.razao_social"
                       "  FROM xarvo_fin.parametro_local_cobranca p"
                       "  JOIN xarvo_fis.empresa e ON e.codigo_empresa = p.codigo_empresa_local"
                       "   AND p.codigo_empresa = CAST($1 AS integer)"
                       "   AND upper(p.usuario) = xarvo.usuario()"),
        {t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()});
    if (r.rowCount() > 0) {
        // The default fills a new title or one whose local company is 0. A stored title with local
        // company 5 keeps it even when the parameter says 7.
        if (t.state() == Query::State::Insert || t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).asInteger() == 0) {
            if (t.state() == Query::State::Browse)
                t.edit();
            t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).setValue(r.value(0, 0));
            t.fieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).setValue(r.value(0, 1));
        }
        // The field is locked whenever a parameter row exists, even if the title kept a different
        // value. Without a row the branch below unlocks it again, undoing the lock left by another
        // company.
        DBEdit13->setEnabled(false);
        pinta(DBEdit13, false, QPalette::Window);
        B_Local->setEnabled(false);
    } else {
        DBEdit13->setEnabled(true);
        pinta(DBEdit13, true);
        B_Local->setEnabled(true);
    }
}

// An unknown currency gives an empty string, since a null result converts to one.
QString TF_Titulo_Pagar_Detalhe::CifraIndice(const QVariant &indice)
{
    return framework::DataBase()
        .scalar(QStringLiteral("SELECT CIFRA FROM XARVO_FIN.INDICE WHERE CODIGO_INDICE = CAST($1 AS integer)"), {indice})
        .toString();
}

// Takes the rate for the server's date, not the workstation's. Without a rate it returns 1, so a
// caller that multiplies by it keeps the amount unchanged.
Decimal TF_Titulo_Pagar_Detalhe::ValorIndiceHoje(const QVariant &indice)
{
    const QVariant v = framework::DataBase().scalar(
        QStringLiteral("SELECT XARVO_FIN.VALOR_INDICE(CAST($1 AS numeric), CAST($2 AS timestamp))"),
        {indice, framework::DataHoraServidor().date()});
    return v.isNull() ? Decimal(1) : Decimal::fromVariant(v);
}

// Shows the exchange closing panel when the title's currency differs from the national one, and
// empties its two fields when the panel is hidden. A failed read of the configuration hides the
// panel; a result without rows leaves its visibility as it was.
void TF_Titulo_Pagar_Detalhe::AtualizaFechamentoCambio()
{
    Query &t = titulo();
    try {
        const auto r = framework::DataBase().exec(
            QStringLiteral("SELECT /*PRG #4044*/ moeda_nacional FROM xarvo.config_xarvo"));
        if (r.rowCount() > 0)
            pnlFechamentoCambio->setVisible(t.fieldByName(QStringLiteral("CODIGO_INDICE")).asString()
                                            != r.value(0, 0).toString());
    } catch (const std::exception &) {
        pnlFechamentoCambio->setVisible(false);
    }
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
    // parent, such as another tab page, is not on screen, and the values would then be cleared by
    // mistake.
    if (pnlFechamentoCambio->isHidden()) {
        if (t.state() == Query::State::Browse)
            t.edit();
        if (!t.fieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO")).isNull())
            t.fieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO")).clear();
        // A null value is replaced by 0 and so is a value such as 12.5; a value that is already 0
        // is not written again.
        if (t.fieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO")).isNull()
            || t.fieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO")).asDouble() != 0)
            t.fieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO")).setValue(0);
    }
}

// Collects the amounts and dates from the title's current fields, including unsaved edits, and
// passes them to valorLiquidoCalculado with today's date. It writes nothing; Calcula_Valor_Liquido
// stores the result.
Decimal TF_Titulo_Pagar_Detalhe::ValorLiquidoCalculado() const
{
    const Query &t = titulo();
    auto d = [&](const char *c) { return Decimal::fromVariant(t.fieldByName(QLatin1String(c)).value()); };
    DadosValorLiquido dados;
    // The title counts as settled as soon as it has a settlement date, whatever its amounts are.
    dados.baixado = !t.fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
    dados.valor = d("VALOR");
    dados.abatimento = d("ABATIMENTO");
    dados.multa = d("MULTA");
    dados.moraDiaria = d("MORA_DIARIA");
    dados.valorJuros = d("VALOR_JUROS");
    dados.desconto = d("DESCONTO");
    dados.descontoDiario = d("DESCONTO_DIARIO");
    dados.taxaBoleto = d("TAXA_BOLETO");
    // Only the exact text % makes the discount a percentage; another or an empty type makes it an
    // amount.
    dados.descontoPercentual = t.fieldByName(QStringLiteral("DESC_TIPO_DESCONTO")).asString() == QLatin1String("%");
    // The dates are read as dates, never as text.
    dados.vencimentoOriginal = t.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).asDate();
    dados.dataDesconto = t.fieldByName(QStringLiteral("DATA_DESCONTO")).asDate();
    return valorLiquidoCalculado(dados, QDate::currentDate());
}

// Most exits of amounts and rates end here. VALOR_ATUALIZADO comes from a database function that
// receives only the key and the date, so it does not see unsaved edits, while VALOR_LIQUIDO is
// calculated from the fields on screen. Outside editing neither is touched.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    Query &t = titulo();
    if (!editando())
        return;
    const QVariant atualizado = framework::DataBase().scalar(
        QStringLiteral("select /* PRG #4044 */ XARVO_FIN.PKG_TITULO_PAGAR_VALOR_ATUALIZADO(CAST($1 AS numeric),"
                       " CAST(xarvo.sysdate() AS date)) AS valor_atualizado"),
        {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
    t.fieldByName(QStringLiteral("VALOR_ATUALIZADO")).setValue(atualizado);
    t.fieldByName(QStringLiteral("VALOR_LIQUIDO")).setValue(ValorLiquidoCalculado().toVariant());
}

// Adds up the approved settlements that belong to no payment modality. It reopens m_baixa with a
// filter and leaves it that way, so the payment history shows the filtered rows until the query is
// loaded again.
Decimal TF_Titulo_Pagar_Detalhe::ValorBaixadoSemModalidade()
{
    m_baixa->close();
    m_baixa->setSqlText(sql_baixa.isEmpty() ? m_baixa->sqlText() : sql_baixa);
    for (QString &linha : m_baixa->sql())
        linha.replace(QStringLiteral("/*FILTRO*/"), QStringLiteral("AND P.ID_TITULO_PAGAR_MODALIDADE IS NULL"));
    m_baixa->setParam(QStringLiteral("SEQUENCIAL"), titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_baixa->setParam(QStringLiteral("HOJE"), framework::DataHoraServidor().date());
    m_baixa->open();
    Decimal soma;
    const int posicao = m_baixa->currentRow();
    for (int i = 0; i < m_baixa->recordCount(); ++i) {
        const Decimal bruto = Decimal::fromVariant(m_baixa->valueAt(i, m_baixa->fieldIndex(QStringLiteral("VALOR_BRUTO"))));
        const bool estorno = m_baixa->valueAt(i, m_baixa->fieldIndex(QStringLiteral("ESTORNO"))).toInt() != 0;
        // Settlements still awaiting approval paid nothing yet.
        if (m_baixa->valueAt(i, m_baixa->fieldIndex(QStringLiteral("SITUACAO"))).toString() != QLatin1String("Aprovado"))
            continue;
        // Reversals are subtracted. An approved 100, an approved reversal of 30 and a pending 50
        // give 100 - 30 = 70, the pending row being skipped above.
        soma = estorno ? soma - bruto : soma + bruto;
    }
    // The sum reads rows by index; the current row is then set back to where the open had left it.
    // A negative position, meaning no current row, is not restored.
    if (posicao >= 0)
        m_baixa->setCurrentRow(posicao);
    return soma;
}

// --- exits of the header ----------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit()
{
    Query &t = titulo();
    if (DBEdit20->text().trimmed().isEmpty() || !editando())
        return;
    // The permission check comes first because it throws: a refused company neither sets the local
    // company nor replaces the name shown. DefineLocalCobranca then looks up its parameter by the
    // company just accepted.
    VerificaEmpresaPermitida(t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(), DBEdit20);
    DefineLocalCobranca();
    t.fieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        .setValue(framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                        QStringLiteral("codigo_empresa"), {},
                                        t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()));
}

// Same check and name look-up as for the main company, without applying the default local company,
// which depends on CODIGO_EMPRESA alone.
void TF_Titulo_Pagar_Detalhe::DBEdit13Exit()
{
    Query &t = titulo();
    if (DBEdit13->text().trimmed().isEmpty() || !editando())
        return;
    VerificaEmpresaPermitida(t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).value(), DBEdit13);
    t.fieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL"))
        .setValue(framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                        QStringLiteral("codigo_empresa"), {},
                                        t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).value()));
}

// The kind of title is mandatory. An empty edit and a code not granted to the user both leave
// descricao null and are refused with the same message.
void TF_Titulo_Pagar_Detalhe::DBEdit15Exit()
{
    Query &t = titulo();
    QVariant descricao;
    if (!DBEdit15->text().trimmed().isEmpty() && editando())
        descricao = framework::DataBase().scalar(
            QStringLiteral("SELECT E.DESCRICAO FROM XARVO_FIN.ESPECIE_TITULO E WHERE E.CODIGO_ESPECIE = $1"
                           "   AND EXISTS (SELECT 1 FROM xarvo_fin.especie_titulo_usuario U"
                           "                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO"
                           "                  AND UPPER(TRIM(U.USUARIO)) = xarvo.usuario())"),
            {t.fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString()});
    if (descricao.isNull() || descricao.toString().isEmpty()) {
        Messages::information(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), this);
        DBEdit15->clear();
        // Clearing the edit alone would leave the refused code in the title, and the description
        // of the earlier kind beside it, so both fields are cleared too.
        if (editando()) {
            t.fieldByName(QStringLiteral("CODIGO_ESPECIE")).clear();
            t.fieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO")).clear();
        }
        platform::ui::abortSilently();
    }
    t.fieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO")).setValue(descricao);
}

// Fills the supplier's name, tax number and person type, then stops the exit if the supplier's
// entity is inactive or the supplier is blocked.
void TF_Titulo_Pagar_Detalhe::DBEdit2Exit()
{
    Query &t = titulo();
    if (DBEdit2->text().trimmed().isEmpty() || !editando())
        return;
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT razao_social, cgc, tipo_pessoa, id_entidade, XARVO_MAT.SITUACAO_FORNECEDOR(codigo_fornecedor)"
                       "  FROM xarvo_mat.fornecedor WHERE codigo_fornecedor = CAST($1 AS integer) and situacao = 'A'"),
        {t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value()});
    // A code that matches no supplier in situation A clears the name without a message and skips
    // the checks below.
    if (r.rowCount() == 0) {
        t.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).clear();
        return;
    }
    t.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(r.value(0, 0));
    t.fieldByName(QStringLiteral("CGC_FORNECEDOR")).setValue(r.value(0, 1));
    t.fieldByName(QStringLiteral("TIPO_PESSOA_FORNECEDOR")).setValue(r.value(0, 2));
    // A supplier without an entity skips this check. A result of 0 means that the entity is
    // inactive.
    if (!r.value(0, 3).isNull() && framework::EntidadeAtiva(r.value(0, 3).toDouble()) == 0) {
        Messages::error(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                                       "Cadastro de Entidades! "),
                        this);
        platform::ui::abortSilently();
    }
    if (r.value(0, 4).toString() == QLatin1String("B")) {
        Messages::warning(QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"), this,
                          QStringLiteral("Fornecedor bloqueado"));
        DBEdit2->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit()
{
    Query &t = titulo();
    if (DBEdit10->text().trimmed().isEmpty() || !editando())
        return;
    t.fieldByName(QStringLiteral("NOME_BANCO"))
        .setValue(framework::BuscaValor(QStringLiteral("XARVO_FIN.Banco"), QStringLiteral("Nome"),
                                        QStringLiteral("Codigo_Banco"), {},
                                        t.fieldByName(QStringLiteral("CODIGO_BANCO")).value()));
}

// Looks up the currency's name and refreshes whatever depends on the currency: display formats,
// the day's quote, the exchange closing panel and the currency panels. The visibility steps at the
// end run even when the title is not being edited.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit()
{
    Query &t = titulo();
    if (editando()) {
        if (!DBEdit4->text().trimmed().isEmpty()) {
            t.fieldByName(QStringLiteral("DESCRICAO_INDICE"))
                .setValue(framework::BuscaValor(QStringLiteral("XARVO_FIN.indice"), QStringLiteral("Descricao"),
                                                QStringLiteral("codigo_indice"), {},
                                                t.fieldByName(QStringLiteral("CODIGO_INDICE")).value()));
        } else {
            Messages::warning(QStringLiteral("Moeda Inválida"), this);
            DBEdit4->setFocus(Qt::OtherFocusReason);
        }
        // The other amounts copy the display format of VALOR, so that they show the same decimals
        // as the title's value.
        const QString mascara = t.fieldByName(QStringLiteral("VALOR")).displayFormat();
        for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            t.fieldByName(QLatin1String(c)).setDisplayFormat(mascara);
    }
    const QString indice = t.fieldByName(QStringLiteral("CODIGO_INDICE")).asString();
    // The quote appears only for a currency that is neither of the two configured ones. If those
    // were 1 and 2, code 3 would show it, while 1, 2 and an empty code would not.
    const bool cotacao = !indice.isEmpty()
        && indice != framework::ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toString()
        && indice != framework::ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1")).toString();
    if (cotacao && editando()) {
        // The text joins the current date and the rate, always with three decimals: a rate of 5.25
        // reads 5.250 and 0.5 reads 0.500.
        t.fieldByName(QStringLiteral("COTACAO_DIA"))
            .setValue(framework::DataBase().scalar(
                QStringLiteral("SELECT /*PRG #4044*/ to_char(CURRENT_DATE, 'DD/MM/YYYY') || ' - ' ||"
                               " TO_CHAR(xarvo_fin.valor_indice(CAST($1 AS numeric), CURRENT_DATE), 'FM9999999990.000')"),
                {indice}));
    }
    Label45->setVisible(cotacao);
    DBText28->setVisible(cotacao);
    AtualizaFechamentoCambio();
    ArrumaPaineisMoeda(tituloEmMoedaEstrangeira());
}

// The original due date is copied to the due date only while that is empty and its edit can be
// used, so a date already entered is not overwritten.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit()
{
    Query &t = titulo();
    if (podeFocar(DBDateEdit3) && t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).isNull()) {
        const QVariant original = t.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).value();
        if (original.isValid() && !original.isNull() && editando())
            t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(original);
    }
}

void TF_Titulo_Pagar_Detalhe::DBEdit8Exit()
{
    Query &t = titulo();
    const QDate vencimento = t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate();
    const QDate desconto = t.fieldByName(QStringLiteral("DATA_DESCONTO")).asDate();
    // The discount may end on the due date itself; one day later is refused and cleared. When
    // either date is missing there is nothing to compare.
    if (vencimento.isValid() && desconto.isValid() && vencimento < desconto) {
        Messages::information(QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de "
                                             "Vencimento do Título!"),
                              this);
        if (editando())
            t.fieldByName(QStringLiteral("DATA_DESCONTO")).clear();
        if (podeFocar(DBDateEdit4))
            DBDateEdit4->setFocus(Qt::OtherFocusReason);
    }
    // Comes after the date check, so that the net value is calculated without a discount date that
    // has just been cleared.
    Calcula_Valor_Liquido();
}

// The rate is applied before the recalculation because the net value reads MULTA, not the rate.
// DBEdit7Exit also calls this when the title's value is left.
void TF_Titulo_Pagar_Detalhe::dbMultaPercExit()
{
    Query &t = titulo();
    if (editando())
        aplicaPercentualDoValor(t, QStringLiteral("JUROS_MULTA"), QStringLiteral("MULTA"));
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit()
{
    Query &t = titulo();
    if (editando()) {
        aplicaPercentualDoValor(t, QStringLiteral("JUROS_MORA"), QStringLiteral("MORA_DIARIA"));
        // Daily interest and a fixed interest amount exclude each other. Once there is a daily
        // amount the fixed one is set to 0; DBEdit12Exit applies the rule the other way round.
        if (!Decimal::fromVariant(t.fieldByName(QStringLiteral("MORA_DIARIA")).value()).isZero()
            && !Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR_JUROS")).value()).isZero())
            t.fieldByName(QStringLiteral("VALOR_JUROS")).setValue(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit()
{
    Query &t = titulo();
    if (editando() && !Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR_JUROS")).value()).isZero()
        && !Decimal::fromVariant(t.fieldByName(QStringLiteral("MORA_DIARIA")).value()).isZero()) {
        // The rate has to go together with the daily amount. If JUROS_MORA stayed, the next
        // dbMoraPercExit, which DBEdit7Exit also calls, would work out MORA_DIARIA again and set
        // the fixed interest back to 0.
        t.fieldByName(QStringLiteral("MORA_DIARIA")).setValue(0);
        t.fieldByName(QStringLiteral("JUROS_MORA")).setValue(0);
    }
    Calcula_Valor_Liquido();
}

// A fixed discount needs a type and a limit date, so a nonzero value enables both and sends the
// focus to the type. Zero clears the date, locks both and moves on to the daily discount.
void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit()
{
    Query &t = titulo();
    if (editando()) {
        if (!Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO")).value()).isZero()) {
            // The widgets are enabled before the focus is set, since a disabled widget cannot
            // receive it.
            DBDateEdit4->setEnabled(true);
            DBComboBox1->setEnabled(true);
            pinta(DBComboBox1, true);
            DBComboBox1->setFocus(Qt::OtherFocusReason);
            // A fixed and a daily discount exclude each other, and the one just entered stays.
            // DBEdit16Exit does the reverse when a daily discount is entered.
            if (!Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).value()).isZero())
                t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).setValue(0);
        } else {
            t.fieldByName(QStringLiteral("DATA_DESCONTO")).clear();
            DBDateEdit4->setEnabled(false);
            DBComboBox1->setEnabled(false);
            pinta(DBComboBox1, false, QPalette::Window);
            DBEdit16->setFocus(Qt::OtherFocusReason);
        }
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit()
{
    Query &t = titulo();
    // Only when both discounts are above 0 is the fixed one dropped, along with its limit date,
    // which has no use without it.
    if (editando() && Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).value()) > 0
        && Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO")).value()) > 0) {
        t.fieldByName(QStringLiteral("DESCONTO")).setValue(0);
        t.fieldByName(QStringLiteral("DATA_DESCONTO")).clear();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit()
{
    if (!editando())
        return;
    Query &t = titulo();
    // The number is cleaned from the text in the edit and written back to the field, so the title
    // stores the cleaned form and not what was typed.
    t.fieldByName(QStringLiteral("NUMERO_TITULO")).setValue(limpaNumeroTitulo(DBEdit1->text()));
}

// Runs when the title's value or the exchange closing value is left. Costs, fine and daily
// interest follow the new value in every state; the totals further down are filled in only for a
// title being inserted.
void TF_Titulo_Pagar_Detalhe::DBEdit7Exit()
{
    Query &t = titulo();
    GeraCustoTituloPagar();
    dbMultaPercExit();
    dbMoraPercExit();
    if (t.state() != Query::State::Insert)
        return;
    // Closing and reopening makes the query read the quotes again instead of reusing rows from an
    // earlier exit.
    m_cotacao->close();
    m_cotacao->open();
    const QVariant indice = t.fieldByName(QStringLiteral("CODIGO_INDICE")).value();
    const Decimal taxa = ValorIndiceHoje(indice);
    const Decimal valor = Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR")).value());
    // The currency code decides which field takes the converted amount. With VALOR 100 and a rate
    // of 5, a code other than 1 gives VALOR_TOTAL 100 and VALOR_TITULO 500; code 1 gives
    // VALOR_TOTAL 500 and VALOR_TITULO 100. Conversions are rounded to two decimals: 33.33 at
    // 5.255 becomes 175.15.
    if (indice.toInt() != 1) {
        t.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(valor.toVariant());
        t.fieldByName(QStringLiteral("VALOR_TITULO")).setValue((valor * taxa).rounded(2).toVariant());
    } else {
        t.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue((valor * taxa).rounded(2).toVariant());
        t.fieldByName(QStringLiteral("VALOR_TITULO")).setValue(valor.toVariant());
    }
    t.fieldByName(QStringLiteral("VALOR_ATUALIZADO")).setValue((valor * taxa).rounded(2).toVariant());
    t.fieldByName(QStringLiteral("VALOR_ABERTO")).setValue(valor.toVariant());
    // Without a quote row the two exchange fields keep what they had.
    if (!m_cotacao->isEmpty()) {
        t.fieldByName(QStringLiteral("VALOR_CAMBIO")).setValue(m_cotacao->fieldByName(QStringLiteral("VALOR_CAMBIO")).value());
        t.fieldByName(QStringLiteral("COTACAO_HOJE")).setValue(m_cotacao->fieldByName(QStringLiteral("COTACAO_HOJE")).value());
    }
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit()
{
    if (editando() && !Decimal::fromVariant(titulo().fieldByName(QStringLiteral("TAXA_BOLETO")).value()).isZero())
        Calcula_Valor_Liquido();
}

// Leaving the discount type continues the path begun in AdrockDBCalcEdit4Exit: with a discount the
// focus goes on to its limit date, without one the date is cleared and locked and the daily
// discount is next.
void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit()
{
    Query &t = titulo();
    if (!editando())
        return;
    if (!Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO")).value()).isZero()) {
        DBDateEdit4->setEnabled(true);
        DBDateEdit4->setFocus(Qt::OtherFocusReason);
        if (!Decimal::fromVariant(t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).value()).isZero())
            t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).setValue(0);
    } else {
        t.fieldByName(QStringLiteral("DATA_DESCONTO")).clear();
        DBDateEdit4->setEnabled(false);
        DBEdit16->setFocus(Qt::OtherFocusReason);
    }
    Calcula_Valor_Liquido();
}

// A due date is mandatory, and the exit stops when it is missing. The discount limit is then
// compared from this side as well, since moving the due date earlier can leave a limit behind that
// DBEdit8Exit had accepted.
void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit()
{
    Query &t = titulo();
    if (t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).isNull()) {
        Messages::information(QStringLiteral("Atenção! Informe a data de vencimento! "), this);
        DBDateEdit3->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
    const QDate desconto = t.fieldByName(QStringLiteral("DATA_DESCONTO")).asDate();
    if (desconto.isValid() && desconto > t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate()) {
        Messages::information(QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de "
                                             "Vencimento do Título!"),
                              this);
        if (editando())
            t.fieldByName(QStringLiteral("DATA_DESCONTO")).clear();
        if (podeFocar(DBDateEdit4))
            DBDateEdit4->setFocus(Qt::OtherFocusReason);
    }
}

// --- origin -----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter()
{
    // Holds the position of the origin before the click, or a negative value when none was chosen.
    oldOrigem = RG_Origem->itemIndex();
}

// Shows only the controls that suit the chosen origin and changes no field. It can run before a
// title is loaded, so the table is tested before it is read.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange()
{
    const QString v = RG_Origem->value(RG_Origem->itemIndex());
    const bool nota = v == QLatin1String("M") || v == QLatin1String("T") || v == QLatin1String("A");
    Label32->setVisible(nota);
    // Label32 must have a buddy widget, because it is used here without a test. The two are shown
    // and hidden together.
    Label32->buddy()->setVisible(nota);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), nota);
    // The contract controls need origin T and a CONTRATO_CAMBIO of 0. The tests of the table stand
    // before the field read so that the short circuit protects it.
    const bool contrato = v == QLatin1String("T") && MainTable && MainTable->isActive() && MainTable->currentRow() >= 0
        && titulo().fieldByName(QStringLiteral("CONTRATO_CAMBIO")).asInteger() == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label40, DBEdit18, B_Contrato})
        w->setVisible(contrato);
    const bool academico = v == QLatin1String("C");
    for (QWidget *w : std::initializer_list<QWidget *>{lblDocumento, dbdtDocumento, b_Matricula})
        w->setVisible(academico);
}

// Applies an origin chosen by the user: the tab and company edit first, then the replication lock,
// the colours and the default local company, and last the question about linked notes.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(int index)
{
    Query &t = titulo();
    const QString v = RG_Origem->value(index);
    const int aba = PageControl1->indexOf(TabSheet6);
    if (v == QLatin1String("M")) {
        PageControl1->setTabVisible(aba, true);
        DBEdit20->setEnabled(false);
        // The origin has to be in the field before DefineLocalCobranca is called below, because
        // that method returns unless ORIGEM is M.
        if (editando())
            t.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("M"));
    } else if (v == QLatin1String("P")) {
        PageControl1->setTabVisible(aba, false);
        DBEdit20->setEnabled(true);
    } else if (v == QLatin1String("T") || v == QLatin1String("A")) {
        PageControl1->setTabVisible(aba, true);
        DBEdit20->setEnabled(false);
    } else {
        PageControl1->setTabVisible(aba, false);
        DBEdit20->setEnabled(true);
    }
    // With data replication in use, the company of an existing title stays locked whatever the
    // origin. This comes after the origin branches because some of them enable the edit.
    if (t.state() == Query::State::Edit) {
        const bool replicacao = framework::ValorConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
        if (replicacao) {
            DBEdit20->setEnabled(false);
            b_Empresa->setEnabled(false);
        }
    }
    // The colours are set after all the enabling above, so they match the final state of both
    // edits.
    pinta(DBEdit2, DBEdit2->isEnabled());
    pinta(DBEdit20, DBEdit20->isEnabled());
    DefineLocalCobranca();
    // The test uses the position in the group, not the letter: it holds from the fourth option on.
    // Reordering the options changes which origins ask about the notes.
    if (index > 2) {
        // The link is read from the table, not from the title on screen. Without a linked note
        // there is nothing to confirm and the new origin stands.
        const QVariant nota = framework::DataBase().scalar(
            QStringLiteral("SELECT SEQUENCIAL_NOTA_ENTRADA FROM XARVO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"),
            {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
        if (nota.isNull())
            return;
        if (Messages::show(platform::ui::MessageType::Warning,
                           QStringLiteral("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?"),
                           platform::ui::MessageButtons::YesNo, this)
            == platform::ui::mrYes) {
            // The notes are unlinked at once, outside the title's own save.
            framework::DataBase().command(
                QStringLiteral("UPDATE XARVO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL"
                               " WHERE SEQUENCIAL_TITULO_PAGAR = $1"),
                {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
        } else {
            // Any answer but yes returns the group to the origin remembered by RG_OrigemEnter and
            // writes it back to the field. A negative oldOrigem means there was no origin before,
            // so the field is left alone.
            RG_Origem->setItemIndex(oldOrigem);
            if (editando() && oldOrigem >= 0)
                t.fieldByName(QStringLiteral("ORIGEM")).setValue(RG_Origem->value(oldOrigem));
            RG_Origem->setFocus(Qt::OtherFocusReason);
        }
    }
}

// --- new title ----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::B_NovoClick()
{
    GeraCustoTituloPagar();
    m_distribuicao->Verifica_Rateio();
    if (!editando())
        titulo().edit();
    TF_DetailGrid2::B_NovoClick();
    b_parcela->setEnabled(true);
    if (B_Novo->isEnabled())
        RG_Origem->setFocus(Qt::OtherFocusReason);
    // The new title starts with the company and discount fields usable again, since the previous
    // one may have left them locked: RG_OrigemClick disables the company for some origins, and
    // AdrockDBCalcEdit4Exit disables the limit date when there is no discount.
    DBEdit20->setEnabled(true);
    DBEdit20->setReadOnly(false);
    pinta(DBEdit20, true);
    b_Empresa->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{AdrockDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagFor})
        w->setEnabled(true);
}

} // namespace payables
