// The header and parties of the order editor: what entering, leaving and
// searching each code field does, the slaughter type, freight and
// negotiation radios, the signature card, the commission and Funrural of the
// order, and the request to modify an approved order.
#include "U_OrdemCompraDetalhe.h"

#include "abalotes.h"

#include "U_LoginOrdemCompra.h"
#include "U_DisponibilidadeCaixaDetalhe.h"
#include "cartaoassinatura.h"
#include "gruporadio.h"
#include "pesquisaeditor.h"

#include "U_OrdemCompra.h"
#include "historicoaprovacao.h"
#include "ordemcomprachecks.h"
#include "relelinhaordem.h"
#include "situacaoordem.h"

#include "controls.h"
#include "database.h"
#include "globalforms.h"
#include "globalroutines.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

using platform::db::Query;
using platform::ui::Messages;

namespace purchase_orders {

namespace {

// Counts a null, a blank text and a plain zero as no code. The test is on text, so " 0 " is empty
// while "00" or "0.0" is not. The exit handlers use it to decide between clearing the dependent
// fields and looking the code up.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == QLatin1String("0");
}

// Turns the entity code the user types into the internal id that the other tables join on. Text
// that isn't a number converts to 0 and is looked up as code 0. Callers that go on with the result
// take null to mean that no entity has this code.
QVariant idEntidade(const QVariant &codigo)
{
    return framework::DataBase().scalar(
        QStringLiteral("SELECT ID_ENTIDADE FROM XARVO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = $1"),
        {codigo.toString().trimmed().toLongLong()});
}

// Tests whether the entity is registered with the given type. The query selects the constant 1, so
// a null scalar can only mean that no row matched. A null entity gives false as well, because an
// SQL comparison with null matches nothing.
bool relacionada(const QVariant &entidade, const QVariant &tipo)
{
    return !framework::DataBase()
                .scalar(QStringLiteral("SELECT 1 FROM XARVO_VEN.RELACIONAMENTO_ENTIDADE"
                                       " WHERE ID_ENTIDADE = $1 AND ID_TIPO_ENTIDADE = $2"),
                        {entidade, tipo})
                .isNull();
}

} // namespace

void TF_OrdemCompraDetalhe::AtivaEntidade(double codigo_entidade)
{
    Q_UNUSED(codigo_entidade);
}

// --- buyer --------------------------------------------------------------------

void TF_OrdemCompraDetalhe::pesquisaComprador()
{
    // Picks a buyer among the employees without a dismissal date, then hands the code to
    // DBEdit7Exit. The LEFT JOIN keeps employees who have no entity.
    DBEdit7->setFocus();
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT /*PRG #1754*/ f.nome \"Nome\", f.codigo_funcionario \"Código\""
                       "  FROM xarvo_rh.funcionario f LEFT JOIN xarvo_ven.v_entidade e ON e.id_entidade = f.id_entidade"
                       " WHERE f.data_demissao IS NULL"),
        {}, 2);
    // Null means nothing was chosen, and the code already in the row stays as it was. The other
    // searches below follow the same rule.
    if (escolhido.isNull())
        return;
    define("Código Funcionário", escolhido);
    // The exit handler is called directly, so a code picked from the search goes through the same
    // checks and fills the same fields as a typed one.
    DBEdit7Exit();
}

// Resolves the buyer's code to a name. Outside editing it returns at once, so moving through the
// fields of an order being viewed changes nothing. Its failures end in abortSilently, which must
// not return: the lines after each failed check count on a valid buyer.
void TF_OrdemCompraDetalhe::DBEdit7Exit()
{
    if (!emEdicaoOrdem())
        return;
    const QVariant codigo = valor("Código Funcionário");
    // A cleared code is accepted. It takes the name with it, so the row doesn't show a buyer that
    // it no longer refers to.
    if (vazio(codigo)) {
        define("Comprador Ordem Compra", QVariant());
        return;
    }
    const auto f = framework::DataBase().exec(
        QStringLiteral("SELECT NOME, ID_ENTIDADE FROM XARVO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = $1"),
        {codigo.toString().trimmed().toLongLong()});
    if (f.rowCount() == 0) {
        // Code and name are wiped before the message, so the row is already consistent when the
        // user reads it. The focus then goes back to the field and the action that caused the exit
        // is stopped.
        define("Código Funcionário", QVariant());
        define("Comprador Ordem Compra", QVariant());
        Messages::information(QStringLiteral("O Código selecionado não é um Funcionário Comprador válido! "), this);
        focaControle(QStringLiteral("DBEdit7"));
        platform::ui::abortSilently();
    }
    define("Comprador Ordem Compra", f.value(0, 0));
    // The activity check needs an entity. An employee without one skips it and is accepted, which
    // the null test in front ensures by short-circuit.
    if (!f.value(0, 1).isNull() && framework::EntidadeAtiva(f.value(0, 1).toDouble()) == 0) {
        Messages::error(QStringLiteral("Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro "
                                       "de Entidades! "),
                        this);
        platform::ui::abortSilently();
    }
}

// --- adviser ----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::pesquisaAssessor()
{
    // Searches entities registered with the adviser type, whose id comes from m_tipoEntidade. An
    // entity may have several relationship rows, hence the DISTINCT.
    DBEdit1->setFocus();
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral(" Select /*PRG# 3362*/ distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ "
                       " from xarvo_ven.v_entidade e, xarvo_ven.relacionamento_entidade r "
                       " where e.id_entidade = r.id_entidade and r.id_tipo_entidade = CAST(:tipo AS integer)"),
        {{QStringLiteral("tipo"), m_tipoEntidade->fieldByName(QStringLiteral("Assessor")).value()}});
    if (escolhido.isNull())
        return;
    define("Código Assessor", escolhido);
    DBEdit1Exit();
}

// Resolves the adviser and then brings the commission into line with it. The order matters: the
// entity id is found first, the activity and type checks follow, and only then are the name and
// digita_comissao set, which the two calls at the end depend on.
void TF_OrdemCompraDetalhe::DBEdit1Exit()
{
    garanteEdicao();
    // Reset before any check, so a cleared or refused adviser can't inherit the permission of the
    // previous one. Only an adviser that passes both checks gets it back from digitaComissao.
    digita_comissao = false;
    const QVariant codigo = valor("Código Assessor");
    const QVariant entidade = vazio(codigo) ? QVariant() : idEntidade(codigo);
    define("ID_ENTIDADE_ACESSOR", entidade);
    if (vazio(codigo)) {
        define("Assessor Pecuário", QVariant());
    } else {
        if (framework::EntidadeAtiva(entidade.toDouble()) == 0) {
            Messages::error(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar "
                                           "o Cadastro de Entidades! "),
                            this);
            platform::ui::abortSilently();
        }
        // Being an active entity isn't enough, since the code could belong to a producer or a
        // carrier. Without the adviser relationship the code, the id and the name are all cleared,
        // so that nothing of the refused entity stays in the row.
        if (!relacionada(entidade, m_tipoEntidade->fieldByName(QStringLiteral("Assessor")).value())) {
            define("Código Assessor", QVariant());
            define("ID_ENTIDADE_ACESSOR", QVariant());
            define("Assessor Pecuário", QVariant());
            Messages::information(QStringLiteral("O Código selecionado não é um assessor valido! "), this);
            focaControle(QStringLiteral("DBEdit1"));
            platform::ui::abortSilently();
        }
        define("Assessor Pecuário",
               framework::DataBase().scalar(QStringLiteral("SELECT NOME FROM XARVO_VEN.ENTIDADE WHERE ID_ENTIDADE = $1"),
                                            {entidade}));
        digita_comissao = digitaComissao(entidade);
    }
    // These two calls also run for an empty code: the commission field is then hidden, because
    // digita_comissao is false, and the items are reconsidered without an adviser. A refused
    // adviser doesn't get this far.
    DigitaValorComissao();
    AtualizaComissaoItens();
}

// Shows or hides the commission column for the current adviser and, where the order's state allows
// it, rewrites the rate of each item. The column is set before the early returns, so it is right
// even for an order whose rates must stay as they are.
void TF_OrdemCompraDetalhe::AtualizaComissaoItens()
{
    TComissaoEspecie comissao;
    ComissaoEspecie(valor("Código Assessor").toString(), comissao);
    const int coluna = DBGrid13->queryModel()->columnOf(QStringLiteral("ALIQUOTA_COMISSAO"));
    // A negative position means that the grid's model has no such column, and there is nothing to
    // hide.
    if (coluna >= 0)
        DBGrid13->setColumnHidden(coluna, comissao.utiliza != 1);
    // A closed order with a modification id is under modification. It skips the restrictions
    // below, so a new adviser's rates reach the items even though the order isn't pending.
    const bool modificacao = valor("Situação").toString() == Situacao::Fechada && valor("ID_MODIFICA_OC").toDouble() > 0;
    if (!modificacao) {
        const bool especie = m_parametros->isActive() && !m_parametros->isEmpty()
                             && m_parametros->fieldByName(QStringLiteral("VALIDAR_ESPECIE_NEGOCIADA_OC")).asInteger() == 1;
        // With no modification under way, a pending order always goes on. In another state the
        // items are recalculated only if they may still be included and the company parameter is
        // off: with VALIDAR_ESPECIE_NEGOCIADA_OC at 1, a closed order stops here even when
        // inclusion is allowed.
        if (!habilitaBotaoInclui() || especie)
            if (valor("Situação").toString() != Situacao::Pendente)
                return;
    }
    const int codigo = valor("Código Assessor").toInt();
    // Leaving the field without changing the adviser must not rewrite the rates. The code is
    // remembered only after this test, so an adviser chosen while there are no items isn't marked
    // as done, and the first call that finds items still applies the rates.
    if (codigo == vAssessorAnterior || !m_itens->isActive() || m_itens->isEmpty())
        return;
    vAssessorAnterior = codigo;
    // The rates go with the order's save.
    for (int row = 0; row < m_itens->recordCount(); ++row) {
        // Edit and field access work on the current row, so the cursor has to move before each
        // change.
        m_itens->setCurrentRow(row);
        m_itens->edit();
        // The rate depends on both the adviser's commission and the item's species code. When the
        // adviser's commission isn't of this kind, the rate becomes 0 instead of keeping that of
        // the previous adviser.
        m_itens->fieldByName(QStringLiteral("ALIQUOTA_COMISSAO"))
            .setValue(comissao.utiliza == 1
                          ? QVariant(aliquotaComissaoEspecie(comissao.idEspecieComissao,
                                                             m_itens->fieldByName(QStringLiteral("Código")).asInteger()))
                          : QVariant(0));
        m_itens->post();
    }
    // The loop leaves the cursor on the last item. It goes back to the first one, whichever row
    // was current before.
    m_itens->first();
}

void TF_OrdemCompraDetalhe::DigitaValorComissao()
{
    // The commission value lives on the lots page.
    if (!m_lotes || !m_lotes->DBE_Comissao)
        return;
    // Follows digita_comissao as DBEdit1Exit left it, so it must be called after that flag is
    // decided.
    m_lotes->DBE_Comissao->setVisible(digita_comissao);
    // The label is found by its object name within the page. Renaming it there would leave it
    // visible beside a hidden field, without any error.
    if (auto *rotulo = m_lotes->pagina->findChild<QLabel *>(QStringLiteral("lblValorComissao")))
        rotulo->setVisible(digita_comissao);
}

// Enables or disables the commission value, but only when the adviser allows it to be typed.
// Otherwise the field is hidden by DigitaValorComissao and its state is left alone.
void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool habilita)
{
    if (!m_lotes || !m_lotes->DBE_Comissao || !digita_comissao)
        return;
    framework::HabilitaEdicao(m_lotes->DBE_Comissao, habilita);
}

// --- producer -------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::pesquisaPecuarista()
{
    // The join with pecuarista narrows the search to owners who also have a producer record, from
    // which DBEdit2Exit takes ID_PECUARISTA and the Funrural data.
    DBEdit2->setFocus();
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral(" Select /*PRG# 3362*/ distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ "
                       " from xarvo_ven.v_entidade e, xarvo_ven.relacionamento_entidade r, xarvo_pec.pecuarista p "
                       " where e.id_entidade = r.id_entidade and e.id_entidade = p.id_entidade"
                       " and r.id_tipo_entidade = CAST(:tipo AS integer)"),
        {{QStringLiteral("tipo"), m_tipoEntidade->fieldByName(QStringLiteral("Proprietario")).value()}});
    if (escolhido.isNull())
        return;
    define("Código Pecuarista", escolhido);
    DBEdit2Exit();
}

// Resolves the producer and all that hangs on it: ids, signature card, name, Funrural and the
// party responsible for the slaughter. Each refused check leaves by abortSilently, so the
// responsible party is updated only for an empty or fully accepted code.
void TF_OrdemCompraDetalhe::DBEdit2Exit()
{
    garanteEdicao();
    auto &db = framework::DataBase();
    const QVariant codigo = valor("Código Pecuarista");
    // Tells a real change of producer from merely passing through the field. On a new order it is
    // always true. On a stored one the texts are compared: stored 120 and typed 120 give false,
    // typed 121 gives true. It protects the user's Funrural choice further down.
    const bool mudou = MainTable->state() == Query::State::Insert
                       || MainTable->fieldByName(QStringLiteral("Código Pecuarista")).oldValue().toString()
                              != codigo.toString();
    if (!vazio(codigo)) {
        const QVariant entidade = idEntidade(codigo);
        // Both ids go into the row before the card is checked, because VerificaCartaoAssinatura
        // takes no arguments and reads them from there. Called earlier, it would show the card of
        // the previous producer.
        define("ID_ENTIDADE_PROPRIETARIO", entidade);
        define("ID_PECUARISTA", db.scalar(QStringLiteral("SELECT ID_PECUARISTA FROM XARVO_PEC.PECUARISTA WHERE ID_ENTIDADE = $1"),
                                          {entidade}));
        VerificaCartaoAssinatura();
    }
    if (vazio(codigo)) {
        define("Pecuarista", QVariant());
    } else {
        const QVariant entidade = valor("ID_ENTIDADE_PROPRIETARIO");
        if (framework::EntidadeAtiva(entidade.toDouble()) == 0) {
            Messages::error(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o "
                                           "Cadastro de Entidades! "),
                            this);
            platform::ui::abortSilently();
        }
        // The entity must also be registered as an owner, the same condition the search applies. A
        // typed code hasn't been through that search.
        if (!relacionada(entidade, m_tipoEntidade->fieldByName(QStringLiteral("Proprietario")).value())) {
            define("Pecuarista", QVariant());
            Messages::information(QStringLiteral("O Código selecionado não é um pecuarista válido! "), this);
            focaControle(QStringLiteral("DBEdit2"));
            platform::ui::abortSilently();
        }
        const auto e = db.exec(QStringLiteral("SELECT NOME, TIPO_ENTIDADE, CPF_CNPJ FROM XARVO_VEN.ENTIDADE WHERE ID_ENTIDADE = $1"),
                               {entidade});
        define("Pecuarista", e.value(0, 0));
        define("TIPO_ENTIDADE", e.value(0, 1));
        const auto p = db.exec(QStringLiteral("SELECT CASE PREVIDENCIA_CONTRIBUICAO WHEN 'I' THEN 'Contribuinte Individual'"
                                              " WHEN 'S' THEN 'Segurado Especial' ELSE 'Não Informado' END,"
                                              " DESTACA_FUNRURAL, TIPO_PESSOA FROM XARVO_PEC.PECUARISTA WHERE ID_ENTIDADE = $1"),
                               {entidade});
        // Without a producer record the Funrural box and flag stay as they are, since there is
        // nothing to derive them from.
        if (p.rowCount() > 0) {
            define("PREVIDENCIA", p.value(0, 0));
            // This producer has no Funrural to withhold, so the choice is hidden and the flag goes
            // to 0. A null in the column converts to 0 and ends up here too.
            if (p.value(0, 1).toInt() != 1) {
                DBCheckBox4->setVisible(false);
                define("Funrural", 0);
            } else {
                DBCheckBox4->setVisible(true);
                // The default is set only for a new producer, so passing through the field of a
                // stored order keeps what the user ticked. Person type F gives 0 and others give
                // 1, and with 1 atualizaAliquotaFunrural brings the rate down to 0.
                if (mudou)
                    define("Funrural", p.value(0, 2).toString() != QLatin1String("F") ? 1 : 0);
            }
        }
        // Comes after the name is set, because the warning quotes it. The outcome depends on the
        // slaughter type together with the producer, so tipoAbateClick repeats the check when the
        // type changes instead.
        if (!validarOCTerceiro(valor("TIPO_ABATE").toString(), codigo)) {
            Messages::warning(QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para "
                                             "o Pecuarista %1 - %2")
                                  .arg(codigo.toString(), valor("Pecuarista").toString()),
                              this);
            focaControle(QStringLiteral("DBEdit2"));
            platform::ui::abortSilently();
        }
    }
    // Also reached with an empty code, so that the panel still follows the slaughter type.
    AtualizaResponsavelAbate(valor("TIPO_ABATE").toString());
}

// The gentler check for when an order is shown. It reports an invalid producer and returns false,
// but neither aborts nor moves the focus, so the order can still be opened. An order without a
// producer counts as valid.
bool TF_OrdemCompraDetalhe::ConferePecuaristaAoMostrar()
{
    const QVariant codigo = valor("Código Pecuarista");
    if (vazio(codigo))
        return true;
    auto &db = framework::DataBase();
    const QVariant entidade = idEntidade(codigo);
    const bool valido = !entidade.isNull()
                        && relacionada(entidade, m_tipoEntidade->fieldByName(QStringLiteral("Proprietario")).value());
    if (!valido) {
        Messages::information(QStringLiteral("O Código selecionado não é um pecuarista válido! "), this);
        // Fields are written only when the value really differs. Showing an order whose name is up
        // to date therefore doesn't touch the name in the row.
        if (!valor("Pecuarista").isNull())
            define("Pecuarista", QVariant());
    } else {
        // The name is read again from the entity's record, so a producer renamed since the order
        // was saved appears under the current name.
        const QVariant nome = db.scalar(QStringLiteral("SELECT NOME FROM XARVO_VEN.ENTIDADE WHERE ID_ENTIDADE = $1"),
                                        {entidade});
        if (valor("Pecuarista").toString() != nome.toString())
            define("Pecuarista", nome);
    }
    const QVariant destaca = db.scalar(
        QStringLiteral("SELECT DESTACA_FUNRURAL FROM XARVO_PEC.PECUARISTA WHERE ID_ENTIDADE = $1"), {entidade});
    // Null means there is no producer record or no setting in it, and the box keeps its present
    // visibility. Only the visibility is adjusted here; unlike DBEdit2Exit, the flag itself isn't
    // changed.
    if (!destaca.isNull())
        DBCheckBox4->setVisible(destaca.toInt() == 1);
    return valido;
}

// --- property ---------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::pesquisaPropriedade()
{
    DBEdit3->setFocus();
    // Despite their names, these hold the text of the property field, not a state. With both
    // emptied, the text that DBEdit3Exit stores next differs from the empty one, so the items'
    // tax-table values are fetched again even if the same property is picked.
    GuardaEntradaUF.clear();
    GuardaSaidaUF.clear();
    // Offers only the owner's properties, without those whose latest block record is of type B. A
    // property with no record at all counts as L and is offered.
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT /*PRG# 3362*/ p.id_propriedade_rural \"Propriedade Rural\", p.descricao \"Descrição\","
                       " p.cep \"Cep\", p.endereco || ' ' || p.numero \"Endereço\", p.telefone \"Telefone\""
                       "  FROM xarvo_pec.propriedade_rural p"
                       " WHERE p.id_entidade = CAST(:proprietario AS integer)"
                       "   AND COALESCE((SELECT h.tipo FROM xarvo_pec.historico_bloqueio_propriedade h"
                       "                  WHERE h.id_propriedade_rural = p.id_propriedade_rural"
                       "                  ORDER BY h.data DESC LIMIT 1), 'L') <> 'B'"),
        {{QStringLiteral("proprietario"), valor("ID_ENTIDADE_PROPRIETARIO")}});
    if (escolhido.isNull())
        return;
    define("ID_PROPRIEDADE_RURAL", escolhido);
    DBEdit3Exit();
}

// Checks the property, copies its data into the row, refreshes the items' tax-table values when
// the property has changed, and works out the distances. Later steps read what earlier ones
// stored, such as the UF used for the items, so the order must be kept.
void TF_OrdemCompraDetalhe::DBEdit3Exit()
{
    garanteEdicao();
    auto &db = framework::DataBase();
    const QVariant propriedade = valor("ID_PROPRIEDADE_RURAL");
    if (vazio(propriedade)) {
        for (const char *campo : {"Propriedade Rural", "Cidade", "UF", "Distância Asfalto", "Distância Terra",
                                  "Distância Total"})
            define(campo, QVariant());
    } else {
        // The property is checked against the owner in the row, so the producer has to be resolved
        // before this field is left.
        if (!ValidaPropriedade(propriedade.toDouble(), valor("ID_ENTIDADE_PROPRIETARIO").toDouble())) {
            focaControle(QStringLiteral("DBEdit3"));
            platform::ui::abortSilently();
        }
        const auto bloqueio = db.exec(QStringLiteral("SELECT TIPO, SITUACAO_APROVACAO, MOTIVO FROM XARVO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE"
                                                     " WHERE ID_PROPRIEDADE_RURAL = $1 ORDER BY DATA DESC LIMIT 1"),
                                      {propriedade});
        // Only the latest record decides. Type B with approval A lets the property through, while
        // B with any other approval, a null one included, stops it and shows the reason. An older
        // B followed by another type has no effect.
        if (bloqueio.rowCount() > 0 && bloqueio.value(0, 0).toString() == QLatin1String("B")
            && bloqueio.value(0, 1).toString() != QLatin1String("A")) {
            Messages::warning(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ") + bloqueio.value(0, 2).toString(),
                              this);
            focaControle(QStringLiteral("DBEdit3"));
            platform::ui::abortSilently();
        }
        // The city comes through the postal code. The LEFT JOINs keep the property when that chain
        // is broken, and the city and state are then null.
        const auto p = db.exec(QStringLiteral("SELECT /*PRG# 3362*/ P.DESCRICAO, C.DESCRICAO AS \"Cidade\", P.NUMERO_CAR,"
                                              "       P.LATITUDE, P.LONGITUDE, C.UF"
                                              "  FROM XARVO_PEC.PROPRIEDADE_RURAL P"
                                              "  LEFT JOIN XARVO_FIN.CEP CEP ON CEP.CEP = P.CEP"
                                              "  LEFT JOIN XARVO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE"
                                              " WHERE P.ID_PROPRIEDADE_RURAL = $1"),
                               {propriedade});
        define("Propriedade Rural", p.value(0, 0));
        define("Cidade", p.value(0, 1));
        define("NUMERO_CAR", p.value(0, 2));
        define("LATITUDE", p.value(0, 3));
        define("LONGITUDE", p.value(0, 4));
        define("UF", p.value(0, 5));
        // Taken here for the comparison below. Reading it only on this path means that an empty
        // property leaves the last text in place.
        GuardaSaidaUF = DBEdit3->text();
        // The property's data set is opened again with the new id, so that whatever is bound to it
        // shows this property and not the one before.
        m_propriedadeRural->close();
        m_propriedadeRural->setParam(QStringLiteral("ID_PROPRIEDADE_RURAL"), propriedade);
        m_propriedadeRural->open();
    }
    // Another property: the items take its state's tax-table values (saved with the order).
    if (GuardaEntradaUF != GuardaSaidaUF && m_itens->isActive() && !m_itens->isEmpty()) {
        for (int row = 0; row < m_itens->recordCount(); ++row) {
            m_itens->setCurrentRow(row);
            // The value is looked up by the order's state and the item's species, so each item
            // needs its own query. A pair without an entry gives null, which is stored as 0 below
            // rather than keeping the value of the previous state.
            const QVariant pauta = db.scalar(
                QStringLiteral("SELECT DISTINCT C.VALOR FROM XARVO_PEC.PAUTA_COMPRA_GADO C"
                               "  JOIN XARVO_MAT.ESTADO E ON E.UF = C.UF"
                               "  JOIN XARVO_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                               " WHERE C.UF = $1 AND C.ID_ESPECIE_GADO = $2"),
                {valor("UF"), m_itens->fieldByName(QStringLiteral("Código")).value()});
            m_itens->edit();
            m_itens->fieldByName(QStringLiteral("Valor Pauta")).setValue(pauta.isNull() ? QVariant(0) : pauta);
            m_itens->post();
        }
        m_itens->first();
        // Recorded only once the items have been updated. With no items the two texts stay
        // different, so a later exit that does find items still fills in their values.
        GuardaEntradaUF = GuardaSaidaUF;
    }
    // Asks the database for the distances between the property and the order's company, once as T
    // for dirt road and once as A for asphalt. A null part counts as 0 in the total: 12.5 and 30
    // give 42.5, and null and 30 give 30.
    if (emEdicaoOrdem() && !vazio(propriedade)) {
        const auto d = db.exec(QStringLiteral("SELECT xarvo_pec.pkg_propriedade_rural_distanc_distancia_propriedade_rural($1, $2, 'T'),"
                                              "       xarvo_pec.pkg_propriedade_rural_distanc_distancia_propriedade_rural($1, $2, 'A')"),
                               {propriedade, valor("Empresa")});
        define("Distância Terra", d.value(0, 0));
        define("Distância Asfalto", d.value(0, 1));
        define("Distância Total", d.value(0, 0).toDouble() + d.value(0, 1).toDouble());
    }
}

// --- destination, responsible, currency, carrier -----------------------------------------

void TF_OrdemCompraDetalhe::pesquisaDestino()
{
    DBEdt_Procedencia->setFocus();
    // A destination whose ATIVO is null counts as active. DBEdt_ProcedenciaExit applies the same
    // conditions, so what is offered here is also accepted there.
    const QVariant escolhido = pesquisaGlobal(QStringLiteral(
        " SELECT D.SIGLA \"Sigla\", D.DESCRICAO \"Descrição\" FROM XARVO_PEC.DESTINO_ABATE D "
        " WHERE TIPO_DESTINO = 'P' AND COALESCE(ATIVO, 1) = 1 "));
    if (escolhido.isNull())
        return;
    define("SIGLA", escolhido);
    DBEdt_ProcedenciaExit();
}

// Resolves the destination's abbreviation. Besides the description it brings
// EXIGE_CONFERENCIA_ASSINATURA, which decides whether the signature card panel appears, so each
// path through the lookup ends by refreshing that panel.
void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit()
{
    if (!emEdicaoOrdem())
        return;
    const QString sigla = valor("SIGLA").toString().trimmed();
    if (!sigla.isEmpty()) {
        const auto d = framework::DataBase().exec(
            QStringLiteral("SELECT SIGLA, RASTREADO, DESCRICAO, ID_DESTINO_ABATE, EXIGE_CONFERENCIA_ASSINATURA"
                           "  FROM XARVO_PEC.DESTINO_ABATE WHERE SIGLA = $1 AND TIPO_DESTINO = 'P' AND COALESCE(ATIVO, 1) = 1"),
            {sigla});
        if (d.rowCount() > 0) {
            define("RASTREADO", d.value(0, 1));
            define("DESCRICAO_DESTINO_ABATE", d.value(0, 2));
            define("ID_DESTINO_ABATE", d.value(0, 3));
            define("EXIGE_CONFERENCIA_ASSINATURA", d.value(0, 4));
        } else {
            define("DESCRICAO_DESTINO_ABATE", QVariant());
            define("SIGLA", QVariant());
            // An unknown destination can't demand a signature check. With 0 here, the refresh a
            // few lines down hides the card panel.
            define("EXIGE_CONFERENCIA_ASSINATURA", 0);
            Messages::warning(QStringLiteral("Sigla não cadastrada ou inativa!!"), this);
            focaControle(QStringLiteral("DBEdt_Procedencia"));
            // Has to be called before the abort, because the call at the end of the method isn't
            // reached from here.
            VerificaCartaoAssinatura();
            platform::ui::abortSilently();
        }
    } else {
        for (const char *campo : {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
            define(campo, QVariant());
    }
    VerificaCartaoAssinatura();
}

void TF_OrdemCompraDetalhe::pesquisaResponsavel()
{
    DBEDT_ResponsavelAbate->setFocus();
    // Any active entity may be responsible for the slaughter, so no relationship type is asked
    // for.
    const QVariant escolhido = pesquisaGlobal(QStringLiteral(
        " Select /*PRG# 3362*/ distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ "
        " from xarvo_ven.entidade e where e.ativa = 1"));
    if (escolhido.isNull())
        return;
    define("CODIGO_RESPONSAVEL_ABATE", escolhido);
    DBEDT_ResponsavelAbateExit();
}

// Resolves the responsible party's code to an id and a name. An unknown code clears all three
// fields, warns and aborts, so the row holds either a complete party or none.
void TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit()
{
    garanteEdicao();
    const QVariant codigo = valor("CODIGO_RESPONSAVEL_ABATE");
    // Only blank text counts as empty here. A typed 0 goes on to the lookup, unlike in the
    // handlers that use vazio.
    if (codigo.toString().trimmed().isEmpty()) {
        define("ID_ENTIDADE_RESPONSAVEL_ABATE", QVariant());
        define("RESPONSAVEL_ABATE", QVariant());
        return;
    }
    const QVariant entidade = idEntidade(codigo);
    define("ID_ENTIDADE_RESPONSAVEL_ABATE", entidade.isNull() ? QVariant(0) : entidade);
    if (entidade.isNull()) {
        define("RESPONSAVEL_ABATE", QVariant());
        define("CODIGO_RESPONSAVEL_ABATE", QVariant());
        define("ID_ENTIDADE_RESPONSAVEL_ABATE", QVariant());
        Messages::warning(QStringLiteral("Responsável não encontrado, ou não cadastrado"), this);
        focaControle(QStringLiteral("DBEDT_ResponsavelAbate"));
        platform::ui::abortSilently();
    }
    if (framework::EntidadeAtiva(valor("ID_ENTIDADE_PROPRIETARIO").toDouble()) == 0) {
        Messages::error(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro "
                                       "de Entidades! "),
                        this);
        platform::ui::abortSilently();
    }
    define("RESPONSAVEL_ABATE",
           framework::DataBase().scalar(QStringLiteral("SELECT NOME FROM XARVO_VEN.ENTIDADE WHERE ID_ENTIDADE = $1"), {entidade}));
}

// Keeps the panel and the responsible party in step with the slaughter type. Only type T has such
// a party; for other types the fields are emptied, so a party entered earlier isn't saved with an
// order that doesn't use it.
void TF_OrdemCompraDetalhe::AtualizaResponsavelAbate(const QString &TipoAbate)
{
    if (TipoAbate != QLatin1String("T")) {
        pnlResponsavelAbate->setVisible(false);
        // Writes only when there is something to clear, which spares the row needless changes each
        // time this is called for another type.
        if (!valor("ID_ENTIDADE_RESPONSAVEL_ABATE").isNull() || !valor("CODIGO_RESPONSAVEL_ABATE").isNull()) {
            define("ID_ENTIDADE_RESPONSAVEL_ABATE", QVariant());
            define("CODIGO_RESPONSAVEL_ABATE", QVariant());
            define("RESPONSAVEL_ABATE", QVariant());
        }
        return;
    }
    pnlResponsavelAbate->setVisible(true);
    // Proposes the producer as the responsible party, but only while the field can be edited, no
    // party is set and the producer is known. A party the user has already chosen is therefore not
    // replaced when the producer changes.
    if (DBEDT_ResponsavelAbate->isEnabled() && !DBEDT_ResponsavelAbate->isReadOnly()
        && vazio(valor("ID_ENTIDADE_RESPONSAVEL_ABATE")) && !vazio(valor("ID_PECUARISTA"))) {
        define("ID_ENTIDADE_RESPONSAVEL_ABATE", valor("ID_ENTIDADE_PROPRIETARIO"));
        define("CODIGO_RESPONSAVEL_ABATE", valor("Código Pecuarista"));
        define("RESPONSAVEL_ABATE", valor("Pecuarista"));
    }
}

// Reacts to the slaughter type radio. On a new order the responsible party follows the type at
// once; on a stored order under editing only the panel's visibility does.
void TF_OrdemCompraDetalhe::tipoAbateClick(const QVariant &tipo)
{
    if (!emEdicaoOrdem())
        return;
    if (MainTable->state() == Query::State::Insert)
        AtualizaResponsavelAbate(tipo.toString());
    pnlResponsavelAbate->setVisible(tipo.toString() == QLatin1String("T"));
    if (!validarOCTerceiro(tipo.toString(), valor("Código Pecuarista"))) {
        // The type is put back to P and the radio is redrawn from the row, since the click has
        // already moved its mark. The panel is hidden again before the message, and the abort
        // stops what the click began.
        define("TIPO_ABATE", QStringLiteral("P"));
        cxDBRadioGroup1->atualiza();
        pnlResponsavelAbate->setVisible(false);
        Messages::warning(QStringLiteral("É Necessário Cadastrar um Almoxarifado do Tipo \"Estoque de Terceiro\" para o "
                                         "Pecuarista %1 - %2")
                              .arg(valor("Código Pecuarista").toString(), valor("Pecuarista").toString()),
                          this);
        platform::ui::abortSilently();
    }
}

void TF_OrdemCompraDetalhe::negociacaoClick(const QVariant &pesoMorto)
{
    // The second price tab, at index 1, is for negotiations other than dead weight. A null value
    // converts to 0 and so shows the tab, while 1 hides it.
    PageControlPrecosLote->setTabVisible(1, pesoMorto.toInt() == 0);
}

// With freight type P the carrier doesn't apply: its field and search button are disabled. The
// controls follow the type even when the order is only being viewed.
void TF_OrdemCompraDetalhe::freteClick(const QVariant &tipo)
{
    const bool produtor = tipo.toString() == QLatin1String("P");
    framework::HabilitaEdicao(DBEdit6, !produtor);
    b_transportadora->setEnabled(!produtor);
    // The carrier is cleared only while editing and only if something is filled in, so displaying
    // a stored order with this freight type doesn't alter its row.
    if (produtor && emEdicaoOrdem()
        && (!valor("Código Transportadora").isNull() || !valor("Razão Social Transportadora").isNull())) {
        define("Código Transportadora", QVariant());
        define("Razão Social Transportadora", QVariant());
    }
}

void TF_OrdemCompraDetalhe::pesquisaMoeda()
{
    DBEdit4->setFocus();
    // The choice is limited to the three currencies in the system's configuration, the national
    // one and two foreign ones. DBEdit4Exit holds a typed code to the same three.
    const QVariant escolhido = pesquisaGlobal(QStringLiteral(
        "SELECT i.codigo_indice \"Código\", i.descricao \"Descrição\" FROM xarvo_fin.indice i, xarvo.config_xarvo c"
        " WHERE i.codigo_indice IN (c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2)"
        " ORDER BY i.codigo_indice"));
    if (escolhido.isNull())
        return;
    define("Código Moeda", escolhido);
    DBEdit4Exit();
}

// Looks up the currency's description. A code that is empty, not a number or outside the
// configured currencies matches no row, so the description becomes null. No message is shown and
// nothing is aborted.
void TF_OrdemCompraDetalhe::DBEdit4Exit()
{
    if (!emEdicaoOrdem())
        return;
    define("Descrição Moeda",
           framework::DataBase().scalar(
               QStringLiteral("SELECT i.descricao FROM xarvo_fin.indice i, xarvo.config_xarvo c WHERE i.codigo_indice = $1"
                              "   AND i.codigo_indice IN (c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2)"),
               {valor("Código Moeda").toString().trimmed().toLongLong()}));
}

void TF_OrdemCompraDetalhe::pesquisaTransportadora()
{
    DBEdit6->setFocus();
    const QVariant escolhido = pesquisaGlobal(QStringLiteral(
        " Select /*PRG# 3362*/ sequencial_transportadora \"Código\", razao_social \"Razão Social\"    from xarvo_ven.transportadora "));
    if (escolhido.isNull())
        return;
    define("Código Transportadora", escolhido);
    DBEdit6Exit();
}

// Looks up the carrier's name for the code. As with the currency, a code without a match just
// empties the name, and the user isn't stopped.
void TF_OrdemCompraDetalhe::DBEdit6Exit()
{
    if (!emEdicaoOrdem())
        return;
    define("Razão Social Transportadora",
           framework::DataBase().scalar(QStringLiteral("SELECT razao_social FROM xarvo_ven.transportadora"
                                                       " WHERE sequencial_transportadora = $1"),
                                        {valor("Código Transportadora").toString().trimmed().toLongLong()}));
}

// --- Funrural ------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::atualizaAliquotaFunrural()
{
    // Finds the Funrural rate of the order's producer and puts it on the lots page.
    // v_aliquota_funrural_determinada says whether a rate was really found, which a rate of 0
    // alone couldn't tell. It starts as false and only a branch that finds a rate sets it.
    v_aliquota_funrural_determinada = false;
    const auto p = framework::DataBase().exec(
        QStringLiteral("SELECT DESTACA_FUNRURAL, TIPO_PESSOA, COALESCE(INCIDENCIA_FUNRURAL, 'R'),"
                       "       COALESCE(ALIQUOTA_FUNRURAL, 0) FROM xarvo_pec.pecuarista p WHERE ID_ENTIDADE = $1"),
        {valor("ID_ENTIDADE_PROPRIETARIO")});
    if (p.rowCount() > 0 && p.value(0, 0).toInt() == 1) {
        const bool parametros = m_parametros->isActive() && !m_parametros->isEmpty();
        // Incidence R, also assumed when the column is null, takes the company's rate for a
        // natural or a legal person. Incidence F takes the rate in the producer's own record.
        if (p.value(0, 2).toString() == QLatin1String("R") && parametros) {
            const platform::db::Field taxa = m_parametros->fieldByName(
                p.value(0, 1).toString() == QLatin1String("F") ? QStringLiteral("FUNRURAL_PESSOA_FISICA")
                                                               : QStringLiteral("FUNRURAL_PESSOA_JURIDICA"));
            v_aliquota_funrural = taxa.asDouble();
            // A parameter left blank reads as 0, so the flag is taken from the null test: 0 then
            // means not configured instead of a real zero rate.
            v_aliquota_funrural_determinada = !taxa.isNull();
        } else if (p.value(0, 2).toString() == QLatin1String("F")) {
            v_aliquota_funrural = p.value(0, 3).toDouble();
            v_aliquota_funrural_determinada = true;
        }
    }
    // A Funrural of 1 overrides whatever rate was found. The flag stays as it is, so it still
    // tells whether the producer has a rate.
    if (valor("Funrural").toInt() == 1)
        v_aliquota_funrural = 0;
    if (!m_lotes)
        return;
    // The label shows the rate to the cent; the number it shows is kept
    // beside it for the statement (none when the order waives Funrural).
    const bool isento = valor("Funrural").toInt() == 1;
    // The rate passes through text so that the stored number equals the one displayed. A rate of
    // 1.234 becomes "1.23" and then 1.23, and the label reads "1,23 %".
    m_lotes->aliquotaFunruralDoRotulo = isento ? 0 : QString::number(v_aliquota_funrural, 'f', 2).toDouble();
    if (m_lotes->lblAliquotaFunrural)
        m_lotes->lblAliquotaFunrural->setText(
            isento ? QString()
                   : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_lotes->aliquotaFunruralDoRotulo, 'f', 2)
                         + QStringLiteral(" %"));
}

// --- signature card --------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::VerificaCartaoAssinatura()
{
    // Decides whether the signature card panel appears and what it says, from the destination's
    // requirement and the producer's latest card. The view button is hidden first, so the early
    // return can't leave it offering a card that doesn't apply.
    setToolButtonShown(bVisualizarCartaoAssinatura, false);
    const bool exige = valor("EXIGE_CONFERENCIA_ASSINATURA").toInt() == 1;
    pnlCartaoAssinatura->setVisible(exige);
    if (!exige || vazio(valor("ID_PECUARISTA")))
        return;
    // A producer may have several cards. The one included last counts, and
    // bVisualizarCartaoAssinaturaClick picks by the same order, so the card described here is the
    // one that opens.
    const auto cartao = framework::DataBase().exec(
        QStringLiteral("SELECT A.DATA_VIGENCIA FROM XARVO_PEC.PECUARISTA_ASSINATURA A"
                       "  JOIN XARVO_PEC.PECUARISTA P ON P.ID_PECUARISTA = A.ID_PECUARISTA"
                       " WHERE P.ID_ENTIDADE = $1 ORDER BY A.DATA_INCLUSAO DESC LIMIT 1"),
        {valor("ID_ENTIDADE_PROPRIETARIO")});
    auto cor = [this](const QColor &c) {
        QPalette paleta = pnlCartaoAssinatura->palette();
        paleta.setColor(QPalette::Window, c);
        pnlCartaoAssinatura->setPalette(paleta);
    };
    // Stays empty both without a card and with a card that has no validity date. For that reason
    // situacaoCartao is also told whether a row was found.
    std::optional<QDate> vigencia;
    if (cartao.rowCount() > 0 && !cartao.value(0, 0).isNull())
        vigencia = cartao.value(0, 0).toDateTime().date();
    // The card is judged by the server's date, so a wrong clock on the workstation doesn't change
    // the result.
    const SituacaoCartao situacao = situacaoCartao(cartao.rowCount() > 0, vigencia, framework::DataHoraServidor().date());
    cor(situacao.anexado ? QColor(0x00, 0xB9, 0x00) : QColor(Qt::red));
    lblCartaoAssinatura->setText(situacao.texto);
    setToolButtonShown(bVisualizarCartaoAssinatura, situacao.anexado);
}

// Writes the producer's latest card to a temporary folder and opens it in the desktop's viewer.
// Failures on the way are raised as exceptions and end in a single message, so the editor carries
// on.
void TF_OrdemCompraDetalhe::bVisualizarCartaoAssinaturaClick()
{
    const auto cartao = framework::DataBase().exec(
        QStringLiteral("SELECT A.CARTAO_ASSINATURA_NOME, A.CARTAO_ASSINATURA_ARQUIVO FROM XARVO_PEC.PECUARISTA_ASSINATURA A"
                       "  JOIN XARVO_PEC.PECUARISTA P ON P.ID_PECUARISTA = A.ID_PECUARISTA"
                       " WHERE P.ID_ENTIDADE = $1 ORDER BY A.DATA_INCLUSAO DESC LIMIT 1"),
        {valor("ID_ENTIDADE_PROPRIETARIO")});
    const QString gravado = cartao.rowCount() > 0 ? cartao.value(0, 0).toString() : QString();
    if (gravado.trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Cartão de Assinatura não Anexado! Verifique."), this);
        return;
    }
    // Only the base name of what the database holds, and no type the desktop would run.
    const QString nome = nomeArquivoCartao(gravado);
    try {
        // An empty name is how nomeArquivoCartao refuses a file, and nothing has been written to
        // disk at this point.
        if (nome.isEmpty())
            throw std::runtime_error(" Tipo de arquivo não permitido.");
        QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        if (base.isEmpty())
            base = QDir::tempPath();
        const QString pasta = QDir(base).filePath(QStringLiteral("CORVANTA"));
        // mkpath also succeeds when the folder already exists, so only a real failure to create it
        // ends here.
        if (!QDir().mkpath(pasta))
            throw std::runtime_error("não foi possível criar a pasta temporária");
        const QString caminho = QDir(pasta).filePath(nome);
        QFile arquivo(caminho);
        // Truncating replaces an earlier copy with the same name; without it, the tail of a longer
        // old file could remain after the new content.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(arquivo.errorString().toStdString());
        arquivo.write(cartao.value(0, 1).toByteArray());
        // Closed before the viewer is called, so that buffered content is on disk when the other
        // program reads it. The copy isn't deleted afterwards, as the viewer may still be using it
        // once this method has returned.
        arquivo.close();
        // The desktop's viewer gets the file as a URL: no command shell reads it.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)))
            throw std::runtime_error("nenhum visualizador disponível");
    } catch (const std::exception &erro) {
        Messages::error(QStringLiteral("Erro ao Carregar o Cartão de Assinatura!") + QString::fromUtf8(erro.what()), this);
    }
}

// --- negotiation changes and the modification request --------------------------------------------

bool TF_OrdemCompraDetalhe::ValidaAlteracaoNegociacao()
{
    // Gate for changing the negotiated value and term. It returns true or leaves by abortSilently,
    // never false, so callers needn't test the result. A settlement that isn't cancelled rules the
    // change out, and this is checked before the user is asked to log in.
    auto &db = framework::DataBase();
    if (!db.scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_pec.acerto "
                                  " where id_ordem_compra_gado = $1 and cancelado = 0 LIMIT 1"),
                   {ordem()})
             .isNull()) {
        Messages::warning(QStringLiteral("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de "
                                         "Compra!"),
                          this);
        platform::ui::abortSilently();
    }
    TF_LoginOrdemCompra login(this);
    platform::ui::ModalRunner::run(login);
    // Closing the login without connecting ends the action with no further message.
    if (!login.conectou)
        platform::ui::abortSilently();
    const QString usuario = framework::RetornaUsuario();
    // The session user's own right, and the login must be that same user.
    const bool permitido = !db.scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_rh.funcionario"
                                                     "  where alterar_valor_negociado = 1 and usuario = $1"),
                                      {usuario})
                                .isNull();
    // Both conditions are needed: the session's user holds the right, and the person who has just
    // logged in is that same user. Another user's login isn't accepted, even if that user has the
    // right. The names are compared without regard to case.
    if (!permitido || login.current_user.compare(usuario, Qt::CaseInsensitive) != 0) {
        Messages::warning(QStringLiteral("Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as "
                                         "permissões no cadastro de funcionário."),
                          this);
        platform::ui::abortSilently();
    }
    return true;
}

// Opens an order for modification: it saves pending edits, refuses an order with cattle already
// received, asks for authorisation, then records the request in the database and puts the row back
// into editing. An approved order also returns to closed.
void TF_OrdemCompraDetalhe::btnModificarClick()
{
    if (emEdicaoOrdem()) {
        // The database functions below work on the stored order, so what is on the screen has to
        // be saved first. The row is then put back into editing, where the user had it.
        gravaOrdem();
        MainTable->edit();
    }
    auto &db = framework::DataBase();
    if (!db.scalar(QStringLiteral("select 1 from xarvo_pec.recebimento_gado R where R.id_ordem_compra_gado = $1 LIMIT 1"),
                   {ordem()})
             .isNull()) {
        Messages::error(QStringLiteral("Operação não permitida. A ordem de compra já possui recebimento, exclua o "
                                       "recebimento para modificar!"),
                        this);
        return;
    }
    // The result isn't tested because a refusal leaves by exception. It stands before the
    // transaction, so nothing has been recorded when the user is turned away.
    ValidaAlteracaoNegociacao();
    try {
        // The request and, for an approved order, its return to closed (today,
        // by this user) are the database's, together: the row takes both as
        // read, not as an edit of ours.
        bool reaberta = false;
        {
            // The block ends the transaction before the row is read again and saved, so those
            // later steps work on committed data. The log and the reopening are committed together
            // or not at all.
            platform::db::Transaction transacao(db);
            db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_gera_log_modificao_oc($1)"), {ordem()});
            if (situacao_ordem_compra(ordem().toDouble()) == Situacao::Aprovada) {
                db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_reabrir_modificacao($1)"), {ordem()});
                reaberta = true;
            }
            transacao.commit();
        }
        v_modifica = true;
        // Brings the new state and modification data into the row in memory. Without it, the save
        // below would work from the values read before the request.
        releLinhaOrdem(*MainTable);
        garanteEdicao();
        if (reaberta) {
            {
                // The save after the state change: the checks before a post
                // are not for it.
                struct Marca {
                    bool &a, &b;
                    // The destructor clears both flags even when the save throws. If they stayed
                    // set, later saves would skip the checks as well.
                    ~Marca() { a = b = false; }
                } marca{v_atualizando_situacao, m_checagem->atualizandoSituacao};
                // Two flags are set because the form and its checking object each keep their own,
                // and both must know that this save only follows a change of state.
                v_atualizando_situacao = m_checagem->atualizandoSituacao = true;
                gravaOrdem();
            }
            // The save takes the row out of editing, so it is opened again for the modification
            // the user asked for.
            MainTable->edit();
            InsereLog(QStringLiteral("CA"), ordem().toDouble());
            AtivaBotoes(*MainTable);
        }
    } catch (const platform::ui::Abort &) {
        // An Abort is a deliberate stop, whose message, if any, has already been shown. It is
        // passed on unchanged so that the handler below can't report it as a failed modification.
        throw;
    } catch (const std::exception &) {
        Messages::error(QStringLiteral("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."), this);
        platform::ui::abortSilently();
    }
}

// --- cash availability ------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::btnDisponibilidadeCaixaClick()
{
    // Opens the cash availability window for the order's company, with its search already run.
    TF_DisponibilidadeCaixaDetalhe janela(this);
    janela.vCodigoEmpresa = valor("Empresa").toDouble();
    // The base date is that of the current payment row. Without payment rows, or with a blank
    // date, none is set and the window keeps its own.
    const QVariant data = m_formaPagamento->isActive() && !m_formaPagamento->isEmpty()
                              ? m_formaPagamento->fieldByName(QStringLiteral("Data")).value()
                              : QVariant();
    if (!data.isNull())
        janela.defineDataBase(data.toDateTime().date());
    // The search must follow the company and the date, which it needs, and come before the modal
    // run, so that the window opens with its results.
    janela.B_LocalizaClick();
    platform::ui::ModalRunner::run(janela);
}

} // namespace purchase_orders
