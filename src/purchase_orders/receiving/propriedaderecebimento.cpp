/*
 * Runs the receiving-side owner and property of the order row. Both code fields follow one path:
 * the search button or F3 picks a code, writes it to the row and calls the field's exit handler,
 * which also runs when a typed code is left. The handlers work on the row's fields rather than on
 * the widgets' text, and put a browsing order into edit before they write. The owner comes first,
 * because its handler stores the ID_ENTIDADE_PROPRIETARIO_RECEB that both the property search and
 * the property check read.
 */
#include "propriedaderecebimento.h"

#include "ordemcomprachecks.h"
#include "pesquisaeditor.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::db::Query;
using platform::ui::Messages;

namespace purchase_orders {

namespace {

// Counts null, blanks and a lone zero as empty, so a zeroed code is treated like a missing one.
// The comparison is on trimmed text: " 0 " is empty, while "00" is not.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == QLatin1String("0");
}

} // namespace

PropriedadeRecebimento::PropriedadeRecebimento(Editor editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
}

// Makes the search button and the F3 shortcut of one code field. acao points to the click method
// to call on this object. codigo is dereferenced here, so the field must be created before its
// button.
QToolButton *PropriedadeRecebimento::botaoPesquisa(const char *nome, const char *dica, QLineEdit *codigo,
                                                   void (PropriedadeRecebimento::*acao)(), QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QString::fromUtf8(dica));
    // The click leaves the focus where it is; the click methods move it to the code field
    // themselves.
    b->setFocusPolicy(Qt::NoFocus);
    platform::ui::connectGuarded(b, &QToolButton::clicked, this, [this, acao] { (this->*acao)(); });
    // F3 in the code field searches as the button does.
    auto *f3 = new QAction(codigo);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // The shortcut answers only while its own field has the focus, so the page's two F3 actions do
    // not compete.
    f3->setShortcutContext(Qt::WidgetShortcut);
    codigo->addAction(f3);
    // Going through click() keeps one path for both triggers, and a disabled button silences F3
    // too.
    platform::ui::connectGuarded(f3, &QAction::triggered, this, [b] {
        if (b->isEnabled())
            b->click();
    });
    return b;
}

// Creates the widgets, binds them to the order row and returns the page, which belongs to pai. The
// public widget pointers are null until this has run, and the click methods use them without a
// test.
QWidget *PropriedadeRecebimento::montaPagina(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("tbPropriedadeRecebimento"));
    auto *g = new QGridLayout(pagina);
    // Creates an edit bound to one column of the order row; a width of 0 sets no limit. The lambda
    // captures by reference, so it must not outlive this method.
    auto edita = [&](const char *nome, const char *campo, int largura) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(e, m_editor.ordem, QString::fromUtf8(campo));
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    auto rotulo = [&](const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), pagina);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    edtPecuaristaReceb = edita("edtPecuaristaReceb", "CODIGO_ENTIDADE_RECEB", 90);
    btnPecuaristaReceb = botaoPesquisa("btnPecuaristaReceb", "Pesquisa Proprietários", edtPecuaristaReceb,
                                       &PropriedadeRecebimento::btnPecuaristaRecebClick, pagina);
    txtPecuaristaReceb = edita("txtPecuaristaReceb", "NOME_ENTIDADE_RECEB", 0);
    framework::HabilitaEdicao(txtPecuaristaReceb, false);
    edtPropriedadeReceb = edita("edtPropriedadeReceb", "ID_PROPRIEDADE_RURAL_RECEB", 90);
    btnPropriedadeReceb = botaoPesquisa("btnPropriedadeReceb", "Pesquisa Propriedades Rurais", edtPropriedadeReceb,
                                        &PropriedadeRecebimento::btnPropriedadeRecebClick, pagina);
    txtPropriedadeSec = edita("txtPropriedadeSec", "DESC_PROPRIEDADE_RECEBIMENTO", 0);
    framework::HabilitaEdicao(txtPropriedadeSec, false);

    g->addWidget(rotulo("Pecuarista"), 0, 0);
    g->addWidget(edtPecuaristaReceb, 0, 1);
    g->addWidget(btnPecuaristaReceb, 0, 2);
    g->addWidget(txtPecuaristaReceb, 0, 3);
    g->addWidget(rotulo("Propriedade"), 1, 0);
    g->addWidget(edtPropriedadeReceb, 1, 1);
    g->addWidget(btnPropriedadeReceb, 1, 2);
    g->addWidget(txtPropriedadeSec, 1, 3);

    auto *monitoramento = new QGroupBox(QStringLiteral("Nº Monitoramento TAC"), pagina);
    monitoramento->setObjectName(QStringLiteral("pnlMonitTacReceb"));
    auto *lm = new QHBoxLayout(monitoramento);
    edtMonitTacReceb = edita("edtMonitTacReceb", "NUMERO_MONIT_TAC_RECEB", 160);
    lm->addWidget(edtMonitTacReceb);
    btnSolicitacaoReceb = new QToolButton(monitoramento);
    btnSolicitacaoReceb->setObjectName(QStringLiteral("btnSolicitacaoReceb"));
    btnSolicitacaoReceb->setText(QStringLiteral("Solicitar Monitoramento"));
    lm->addWidget(btnSolicitacaoReceb);
    lm->addStretch();
    g->addWidget(monitoramento, 2, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);

    platform::ui::ExitHandler::set(edtPecuaristaReceb, [this] { edtPecuaristaRecebExit(); });
    platform::ui::ExitHandler::set(edtPropriedadeReceb, [this] { edtPropriedadeRecebExit(); });
    return pagina;
}

// Reads the order row as it stands, including a value that define has just written: the click
// methods rely on this when they call the exit handlers.
QVariant PropriedadeRecebimento::valor(const char *campo) const
{
    return m_editor.ordem->fieldByName(QString::fromUtf8(campo)).value();
}

void PropriedadeRecebimento::define(const char *campo, const QVariant &novo)
{
    // Only a browsing query is switched to edit; one already in edit or insert is left alone, so a
    // new order stays an insert.
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    m_editor.ordem->fieldByName(QString::fromUtf8(campo)).setValue(novo);
}

void PropriedadeRecebimento::btnPecuaristaRecebClick()
{
    edtPecuaristaReceb->setFocus();
    // Offers entities registered as producers that carry the owner relationship. DISTINCT folds
    // the copies the joins can produce. The type code is the same value that the exit handler
    // checks a typed code against.
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral(" Select /*PRG# 3362*/ distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ "
                       " from xarvo_ven.v_entidade e, xarvo_ven.relacionamento_entidade r, xarvo_pec.pecuarista p "
                       " where e.id_entidade = r.id_entidade and e.id_entidade = p.id_entidade"
                       " and r.id_tipo_entidade = CAST(:tipo AS integer)"),
        {{QStringLiteral("tipo"), m_editor.tipoEntidade->fieldByName(QStringLiteral("Proprietario")).value()}});
    if (escolhido.isNull())
        return;
    define("CODIGO_ENTIDADE_RECEB", escolhido);
    edtPecuaristaRecebExit();
}

// Turns the owner's code into the internal id and the name. The order matters: look the code up,
// store the id, refuse an inactive entity, and fill in the name only once the owner relationship
// is found.
void PropriedadeRecebimento::edtPecuaristaRecebExit()
{
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    auto &db = framework::DataBase();
    const QVariant codigo = valor("CODIGO_ENTIDADE_RECEB");
    // No code means no owner: name and id are cleared together, so the id of an earlier owner does
    // not go on filtering the property search.
    if (vazio(codigo)) {
        define("NOME_ENTIDADE_RECEB", QVariant());
        define("ID_ENTIDADE_PROPRIETARIO_RECEB", QVariant());
        return;
    }
    const auto entidade = db.exec(QStringLiteral("SELECT ID_ENTIDADE, NOME FROM XARVO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = $1"),
                                  {codigo.toString().trimmed().toLongLong()});
    // An unknown code gives a null id. SQL equality with null matches no row, so the relationship
    // query below finds nothing for it.
    const QVariant id = entidade.rowCount() > 0 ? entidade.value(0, 0) : QVariant();
    define("ID_ENTIDADE_PROPRIETARIO_RECEB", id);
    if (framework::EntidadeAtiva(id.toDouble()) == 0) {
        Messages::error(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro "
                                       "de Entidades! "),
                        m_editor.janela);
        // No return follows, so the method counts on abortSilently to leave it; otherwise the
        // relationship check would run after the refusal.
        platform::ui::abortSilently();
    }
    const bool proprietario =
        !db.scalar(QStringLiteral("SELECT 1 FROM XARVO_VEN.RELACIONAMENTO_ENTIDADE WHERE ID_ENTIDADE = $1"
                                  " AND ID_TIPO_ENTIDADE = $2"),
                   {id, m_editor.tipoEntidade->fieldByName(QStringLiteral("Proprietario")).value()})
             .isNull();
    if (proprietario) {
        define("NOME_ENTIDADE_RECEB", entidade.value(0, 1));
        return;
    }
    Messages::information(QStringLiteral("O Código selecionado não é um pecuarista válido! "), m_editor.janela);
    edtPecuaristaReceb->setFocus();
    define("NOME_ENTIDADE_RECEB", QVariant());
}

void PropriedadeRecebimento::btnPropriedadeRecebClick()
{
    edtPropriedadeReceb->setFocus();
    // The search below is filtered by the owner's id, so an owner must have been entered first.
    if (vazio(valor("CODIGO_ENTIDADE_RECEB"))) {
        Messages::warning(QStringLiteral("Informe o pecuarista!!"), m_editor.janela);
        platform::ui::abortSilently();
    }
    // The newest history row decides what is listed: 'B' hides the property, and one without
    // history counts as 'L' through COALESCE and is shown.
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT /*PRG# 3362*/ A.id_propriedade_rural \"Propriedade Rural\", A.descricao \"Descrição\","
                       " A.cep \"Cep\", A.endereco || ' ' || A.numero \"Endereço\", A.telefone \"Telefone\""
                       "  FROM xarvo_pec.propriedade_rural A"
                       " WHERE A.id_entidade = CAST(:proprietario AS integer)"
                       "   AND COALESCE((SELECT h.tipo FROM xarvo_pec.historico_bloqueio_propriedade h"
                       "                  WHERE h.id_propriedade_rural = A.id_propriedade_rural"
                       "                  ORDER BY h.data DESC LIMIT 1), 'L') <> 'B'"),
        {{QStringLiteral("proprietario"), valor("ID_ENTIDADE_PROPRIETARIO_RECEB")}});
    if (escolhido.isNull())
        return;
    define("ID_PROPRIEDADE_RURAL_RECEB", escolhido);
    edtPropriedadeRecebExit();
}

// Checks the property on the row in two steps, first against the owner and then against its block
// history, and reads the description only when both have passed. A refused code stays on the row,
// with the focus back on its field for correction.
void PropriedadeRecebimento::edtPropriedadeRecebExit()
{
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    const QVariant propriedade = valor("ID_PROPRIEDADE_RURAL_RECEB");
    if (vazio(propriedade)) {
        define("DESC_PROPRIEDADE_RECEBIMENTO", QVariant());
        return;
    }
    // A refused property leaves no description behind.
    define("DESC_PROPRIEDADE_RECEBIMENTO", QVariant());
    if (!ValidaPropriedade(propriedade.toDouble(), valor("ID_ENTIDADE_PROPRIETARIO_RECEB").toDouble())) {
        edtPropriedadeReceb->setFocus();
        return;
    }
    auto &db = framework::DataBase();
    const auto bloqueio = db.exec(QStringLiteral("SELECT TIPO, SITUACAO_APROVACAO, MOTIVO FROM XARVO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE"
                                                 " WHERE ID_PROPRIEDADE_RURAL = $1 ORDER BY DATA DESC LIMIT 1"),
                                  {propriedade.toString().trimmed().toLongLong()});
    // Only the newest history row counts, and a 'B' blocks unless its approval is 'A'. So 'B' with
    // an empty approval is refused, while 'B' with 'A', an 'L' or no history at all passes.
    if (bloqueio.rowCount() > 0 && bloqueio.value(0, 0).toString() == QLatin1String("B")
        && bloqueio.value(0, 1).toString() != QLatin1String("A")) {
        platform::ui::Messages::warning(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ")
                                            + bloqueio.value(0, 2).toString(),
                                        m_editor.janela, QStringLiteral("Atenção"));
        edtPropriedadeReceb->setFocus();
        return;
    }
    define("DESC_PROPRIEDADE_RECEBIMENTO",
           db.scalar(QStringLiteral("SELECT DESCRICAO FROM XARVO_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = $1"),
                     {propriedade.toString().trimmed().toLongLong()}));
}

} // namespace purchase_orders
