/*
 * Creates or opens the payable title of the advance line that is current in the advances tab.
 * executa picks the path by the line's title key: none leads to gera, which checks the line, fills
 * a new title and runs its editor, while an existing key leads to abre. The link between the two
 * records is written by vinculaTituloAdiantamento, which gera hooks into the title's save so that
 * both are stored together. Both paths build a temporary title list that owns the editor's data
 * and must outlive the editor's run.
 */
#include "tituloadiantamento.h"

#include "adiantamentos.h"
#include "regrasadiantamento.h"

#include "U_OrdemCompraDetalhe.h"

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "dbradiogroup.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

#include "NumEdit.h"

#include <memory>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

// Expects to run inside the transaction that saves the title, since it commits nothing itself and
// relies on its exception to stop that save.
void vinculaTituloAdiantamento(const QVariant &adiantamento, const QVariant &titulo)
{
    auto &db = framework::DataBase();
    // The condition accepts a line with no title or with this same title, so repeating the save is
    // harmless. A line that another user has linked to a different title, or deleted, matches no
    // row.
    const qint64 gravados = db.command(
        QStringLiteral("UPDATE XARVO_PEC.ADIANTAMENTO_COMPRA_GADO SET SEQUENCIAL_TITULO_PAGAR = CAST($2 AS integer)"
                       " WHERE ID_ADIANTAMENTO_COMPRA_GADO = CAST($1 AS integer)"
                       "   AND (SEQUENCIAL_TITULO_PAGAR IS NULL OR SEQUENCIAL_TITULO_PAGAR = CAST($2 AS integer))"),
        {adiantamento, titulo});
    // Without this check the title would be stored with no advance pointing to it.
    if (gravados != 1)
        throw platform::db::DbError(platform::db::ErrorCode::RecordChanged,
                                    QStringLiteral("O adiantamento foi alterado ou excluído por outro usuário."));
    // When a supplier advance exists for the title, the title gets its key back as well; the
    // lowest key is taken if there are several. Finding none is normal and leaves the title as it
    // is.
    const QVariant fornecedor = db.scalar(
        QStringLiteral("SELECT /*PRG# 3362*/ id_adiantamento_fornecedor FROM XARVO_FIN.ADIANTAMENTO_FORNECEDOR"
                       " WHERE sequencial_titulo_pagar = CAST($1 AS integer) ORDER BY id_adiantamento_fornecedor LIMIT 1"),
        {titulo});
    if (!fornecedor.isNull())
        db.command(QStringLiteral("UPDATE xarvo_fin.titulo_pagar SET id_adiantamento_fornecedor = CAST($1 AS integer)"
                                  " WHERE sequencial_titulo_pagar = CAST($2 AS integer)"),
                   {fornecedor, titulo});
}

void TituloAdiantamento::executa()
{
    const QVariant titulo = m_aba.Q_Adiantamento().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    if (titulo.isNull())
        gera();
    else
        abre(titulo);
}

// Nothing is inserted until the permission and line checks pass. The advance's key is read at the
// start because the save callback and the final query need it after the editor has run.
void TituloAdiantamento::gera()
{
    Query &a = m_aba.Q_Adiantamento();
    auto &db = framework::DataBase();
    auto linha = [&](const char *campo) { return a.fieldByName(QString::fromUtf8(campo)).value(); };
    const QVariant idAdiantamento = linha("ID_ADIANTAMENTO_COMPRA_GADO");
    const QVariant especie = linha("SEQUENCIAL_ESPECIE_TITULO");

    // Everything that could refuse the key afterwards is checked first.
    const QVariant fornecedor = db.scalar(QStringLiteral("SELECT /*PRG# 3362*/ CODIGO_FORNECEDOR FROM XARVO_MAT.FORNECEDOR"
                                                         " WHERE ID_ENTIDADE = CAST($1 AS integer)"
                                                         " ORDER BY CODIGO_FORNECEDOR LIMIT 1"),
                                          {m_aba.ordem("ID_ENTIDADE_PROPRIETARIO")});
    // An owner with no supplier record gives a null that converts to 0, and the title then starts
    // without a supplier code.
    const int codigoFornecedor = fornecedor.toInt();
    // The user name is trimmed and upper-cased to match the form compared in the table. A missing
    // row means the user may not use this title kind.
    if (db.scalar(QStringLiteral("SELECT 1 FROM XARVO_FIN.ESPECIE_TITULO_USUARIO E"
                                 " WHERE E.USUARIO = $1 AND E.ID_ESPECIE_TITULO = CAST($2 AS integer)"),
                  {framework::RetornaUsuario().trimmed().toUpper(), especie})
            .isNull()) {
        Messages::warning(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
                          &m_aba.detalhe());
        return;
    }
    // The line is checked again although it is already stored, since the settlement, the ledger
    // account or the bank may have changed since then.
    if (const auto recusa = checaAdiantamento(db, a, m_aba.contexto())) {
        Messages::show(recusa->tipo, recusa->texto, platform::ui::MessageButtons::Ok, &m_aba.detalhe());
        return;
    }

    // The form has a Qt parent, but the unique_ptr destroys it first on every way out, and a
    // destroyed QObject removes itself from its parent, so it is not deleted twice.
    auto lista = std::make_unique<payables::TF_Titulo_Pagar>(&m_aba.detalhe());
    // The title's payment modalities are added and changed in their own editor.
    modalidade::InstalaEditorModalidade(*lista);
    Query &t = lista->Q_TituloPagar();
    // The list opens on no title: only the row inserted here can be saved.
    lista->carregaTitulo(-1);
    lista->titulo = true;
    t.insert();
    auto define = [&](const char *campo, const QVariant &v) { t.fieldByName(QString::fromUtf8(campo)).setValue(v); };
    const QVariant empresa = m_aba.ordem("Empresa");
    define("CODIGO_EMPRESA", empresa);
    define("CODIGO_EMPRESA_LOCAL", linha("CODIGO_EMPRESA_LOCAL"));
    if (codigoFornecedor != 0) {
        define("CODIGO_FORNECEDOR", codigoFornecedor);
        define("RAZAO_SOCIAL_FORNECEDOR",
               framework::BuscaValor(QStringLiteral("XARVO_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                     QStringLiteral("CODIGO_FORNECEDOR"), QString(), codigoFornecedor));
    }
    define("DATA_EMISSAO", framework::DataHoraServidor());
    // Both due dates start from the advance's payment date, so original and current due date agree
    // on a new title.
    define("DATA_VENCIMENTO_ORIGINAL", linha("Data Pagamento"));
    define("DATA_VENCIMENTO", linha("Data Pagamento"));
    define("CODIGO_INDICE", 1);
    define("ORIGEM", QStringLiteral("A"));
    define("VALOR", linha("Valor"));
    define("NUMERO_TITULO", m_aba.ordem("Número Ordem Compra").toString());
    define("NUMERO_TITULO_BANCO", QStringLiteral("."));
    define("CODIGO_EMPENHO", linha("CODIGO_EMPENHO"));
    define("SEQUENCIAL_ESPECIE_TITULO", especie);
    // With the parameters closed or empty the setting counts as 0, meaning no approval is
    // required. The title is then marked approved with 1; a setting of 1 marks it 0.
    Query &parametros = m_aba.detalhe().Q_Parametros();
    const int aprovacao = parametros.isActive() && !parametros.isEmpty()
                              ? parametros.fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger()
                              : 0;
    define("COMPRA_GADO_APROVADA", aprovacao != 1 ? 1 : 0);
    // The description and code are display values looked up by key; if the kind has no row they
    // are left unset and the title still carries the key.
    const auto especieTitulo = db.exec(QStringLiteral("SELECT /*PRG# 3362*/ descricao, codigo_especie"
                                                      "  FROM XARVO_FIN.ESPECIE_TITULO"
                                                      " WHERE sequencial_especie_titulo = CAST($1 AS integer)"),
                                       {especie});
    if (especieTitulo.rowCount() > 0) {
        define("DESCRICAO_ESPECIE_TITULO", especieTitulo.value(0, 0));
        define("CODIGO_ESPECIE", especieTitulo.value(0, 1));
    }
    define("RAZAO_SOCIAL_FORNECEDOR",
           framework::BuscaValor(QStringLiteral("XARVO_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("CODIGO_FORNECEDOR"), QString(),
                                 t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value()));

    payables::TF_Titulo_Pagar_Detalhe &editor = lista->editor();
    editor.AtivaOuDesativa = 1;
    // Runs after the editor is shown and locks what comes from the advance, along with the actions
    // for starting another title, which would have no advance behind it. The reference stays valid
    // because the list, and the editor with it, lives until the reset below.
    editor.AposMostrar = [&editor] {
        editor.RG_Origem->setReadOnly(true);
        editor.RG_Origem->setEnabled(false);
        editor.DBEdit2->setEnabled(false);
        editor.b_Fornecedor->setEnabled(false);
        editor.B_Novo->setEnabled(false);
        editor.Novo1->setEnabled(false);
        framework::HabilitaEdicao(editor.DBEdit7, false);
    };
    // The key goes into the advance in the title's own save transaction.
    const QVariant chave = t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    // The keys are captured by value, so the link does not depend on which row is current when the
    // save happens. Other action codes do not touch the advance.
    editor.OnCommit = [idAdiantamento, chave](int acao) {
        if (acao == 0)
            vinculaTituloAdiantamento(idAdiantamento, chave);
    };
    platform::ui::ModalRunner::run(editor);

    // Whether the title was saved is read from the database, not from how the editor closed: the
    // advance holds this key only if the linking went through. A cancelled editor finds no row.
    const bool gravado = db.scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.ADIANTAMENTO_COMPRA_GADO"
                                                  " WHERE ID_ADIANTAMENTO_COMPRA_GADO = CAST($1 AS integer)"
                                                  "   AND SEQUENCIAL_TITULO_PAGAR = CAST($2 AS integer)"),
                                   {idAdiantamento, chave})
                             .isNull()
                         == false;
    // The temporary form is released before the tab reloads. The reload brings the new key into
    // the row, so the next executa opens this title instead of creating another.
    lista.reset();
    if (gravado)
        m_aba.Ativa_Adiantamento();
}

// The title is loaded by its key, and an empty result is reported as a lack of rights, with no
// editor opened.
void TituloAdiantamento::abre(const QVariant &titulo)
{
    auto lista = std::make_unique<payables::TF_Titulo_Pagar>(&m_aba.detalhe());
    modalidade::InstalaEditorModalidade(*lista);
    lista->carregaTitulo(titulo.toLongLong());
    if (lista->Q_TituloPagar().isEmpty()) {
        Messages::information(QStringLiteral("Usuário não possui direitos para alterar este vencimento !"),
                              &m_aba.detalhe());
        return;
    }
    payables::TF_Titulo_Pagar_Detalhe &editor = lista->editor();
    // Must be set before B_AlteraClick below, which starts the editing. Here the actions for a new
    // title are hidden as well as disabled, and the origin is read-only.
    editor.AposMostrar = [&editor] {
        editor.setToolButtonShown(editor.B_Novo, false);
        editor.B_Novo->setText(QString());
        editor.Novo1->setVisible(false);
        editor.Novo1->setEnabled(false);
        editor.RG_Origem->setReadOnly(true);
    };
    lista->B_AlteraClick();
}

} // namespace purchase_orders
