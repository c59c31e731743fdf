/*
 * Guards the saving, closing and reopening of a cattle purchase order against the database and the
 * company's parameters. MainTableBeforePost is the main path: it walks numbered checks over the
 * row about to be posted, and the first refusal ends the post. Along the way it also fills derived
 * fields of the row and queues follow-up statements in the context's aposGravar, which are meant
 * to run in the save and not here. The recusa helpers show a message and never come back, whereas
 * the bool functions return their answer and leave the caller to stop. Some of those bool
 * functions have already shown their own warning by then, so a caller needs no second message.
 */
#include "ordemcomprachecks.h"

#include "consultacontribuinte.h"
#include "historicoaprovacao.h"
#include "ordemcomprasql.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/displayformat.h"
#include "platform/db/numeric.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include <QDateTime>

using platform::db::Query;

namespace purchase_orders {

namespace {

// Callers write no else or return after a refusal and go on to use the values it guarded, so this
// must not return. The abort is silent because the user has already read the message.
[[noreturn]] void recusa(const QString &mensagem, const QString &titulo = {})
{
    platform::ui::Messages::warning(mensagem, nullptr, titulo);
    platform::ui::abortSilently();
}

[[noreturn]] void recusaErro(const QString &mensagem)
{
    platform::ui::Messages::error(mensagem);
    platform::ui::abortSilently();
}

// Refuses after focusing a control of the editor, when one is open.
[[noreturn]] void recusaEm(ContextoChecagem &c, const char *controle, const QString &mensagem)
{
    // The message comes first and the focus after it, so the cursor ends on the control to correct
    // once the message is closed. foca is tested because the checks can also run with no editor to
    // focus.
    platform::ui::Messages::warning(mensagem);
    if (c.foca)
        c.foca(QString::fromLatin1(controle));
    platform::ui::abortSilently();
}

// Empty here means null, blank or zero, which suits codes and ids where 0 stands for "none". Text
// that is not a number converts to 0 and would count as empty too, so text fields such as SIGLA
// and NUMERO_CAR are tested with isEmpty instead.
bool vazio(const QVariant &valor)
{
    return valor.isNull() || valor.toString().trimmed().isEmpty() || valor.toDouble() == 0.0;
}

QVariant campo(const Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).value();
}

// The value the row held before the edit, where campo gives the one about to be posted. Several
// checks need both, for example to find receipts still filed under the former property.
QVariant antigo(const Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).oldValue();
}

// A change between null and a value counts, even if that value is blank text. Otherwise the two
// are compared as trimmed text, so padding from fixed-width columns does not pass for an edit.
bool mudou(const Query &q, const char *nome)
{
    const QVariant novo = campo(q, nome);
    const QVariant velho = antigo(q, nome);
    if (novo.isNull() != velho.isNull())
        return true;
    return novo.toString().trimmed() != velho.toString().trimmed();
}

// Only the newest history row counts, so an older block is overridden by any later entry. A "B"
// row refuses unless its approval state is "A"; a property with no history, or no property at all,
// passes.
void verificaPropriedadeBloqueada(const QVariant &propriedade)
{
    if (vazio(propriedade))
        return;
    Query q(framework::DataBase());
    q.setSql({"SELECT TIPO, SITUACAO_APROVACAO, MOTIVO FROM XARVO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE",
              " WHERE ID_PROPRIEDADE_RURAL = CAST(:propriedade AS numeric)",
              " ORDER BY DATA DESC LIMIT 1"});
    q.setParam(QStringLiteral("propriedade"), propriedade);
    q.open();
    if (!q.isEmpty() && q.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("B")
        && q.fieldByName(QStringLiteral("SITUACAO_APROVACAO")).asString() != QLatin1String("A"))
        recusa(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ")
                   + q.fieldByName(QStringLiteral("MOTIVO")).asString(),
               QStringLiteral("Atenção"));
}

// An empty code gives an empty name without a query, so the planner text can be built for an order
// that has no agent.
QString nomeEntidade(const QVariant &codigo)
{
    if (vazio(codigo))
        return {};
    return framework::DataBase()
        .scalar(QStringLiteral("SELECT NOME FROM XARVO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = $1"), {codigo})
        .toString();
}

// The taxpayer registry for a legal-person producer: the CNPJ must be active.
void consultaCnpj(Query &q, ContextoChecagem &c)
{
    // With no registry service available the whole check is skipped and the save goes on.
    ConsultaContribuinte *consulta = consultaContribuinte();
    if (!consulta)
        return;
    // The property's own CNPJ is preferred to the entity's, and the state comes from the city of
    // the property's postal code, else from the company. The outer joins keep the row when the
    // postal code or city is unknown; only a missing producer or property leaves no row.
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT COALESCE(PR.CNPJ, E.CPF_CNPJ) AS CNPJ, COALESCE(CI.UF, EMP.UF) AS UF, E.TIPO_ENTIDADE"
                       "  FROM XARVO_VEN.ENTIDADE E"
                       "  JOIN XARVO_PEC.PECUARISTA P ON P.ID_ENTIDADE = E.ID_ENTIDADE"
                       "  JOIN XARVO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = $1"
                       "  LEFT JOIN XARVO_FIN.CEP CEP ON CEP.CEP = PR.CEP"
                       "  LEFT JOIN XARVO_FIN.CIDADE CI ON CI.ID_CIDADE = CEP.CODIGO_CIDADE"
                       "  LEFT JOIN XARVO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = $3"
                       " WHERE P.ID_PECUARISTA = $2"),
        {campo(q, "ID_PROPRIEDADE_RURAL"), campo(q, "ID_PECUARISTA"), campo(q, "Empresa")});
    if (r.rowCount() == 0 || r.value(0, 2).toString() != QLatin1String("J"))
        return;
    // Result 1 refuses as not active and -1 refuses because the registry could not be asked, so a
    // connection failure blocks the save and does not let it through. Any other result passes.
    const int situacao = consulta->ConsultaCNPJ(r.value(0, 0).toString(), r.value(0, 1).toString(),
                                                campo(q, "Empresa").toInt());
    if (situacao == 1)
        recusaEm(c, "DBEdit2",
                 QStringLiteral("ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente."));
    if (situacao == -1)
        recusa(QStringLiteral("ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão "
                              "ocorreu. Por favor, tente novamente mais tarde."));
}

} // namespace

// The second argument is the owner's entity id, not the producer code shown on the order. The
// warning is given here, so a caller that gets false only has to stop.
bool ValidaPropriedade(double idPropriedade, double idProprietario)
{
    const QVariant existe = framework::DataBase().scalar(
        QStringLiteral("SELECT 1 FROM XARVO_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = $1 AND ID_PROPRIEDADE_RURAL = $2"),
        {idProprietario, idPropriedade});
    if (existe.isNull()) {
        platform::ui::Messages::warning(
            QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."));
        return false;
    }
    return true;
}

// True as soon as one lot of the order has a closing date. MainTableBeforePost uses it to freeze
// producer and property.
bool VerificaExisteEscalaAbate(const QVariant &ordem)
{
    return !framework::DataBase()
                .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = $1"
                                       " AND DATA_FECHAMENTO IS NOT NULL LIMIT 1"),
                        {ordem})
                .isNull();
}

// A lot by itself is not enough: it needs a weighed carcass with LIBERADO_ENTRADA = 1. This is a
// different question from the closed lots that VerificaExisteEscalaAbate looks for.
bool VerificaExisteAbate(const QVariant &ordem)
{
    return !framework::DataBase()
                .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.LOTE_ABATE L"
                                       "  JOIN XARVO_PEC.CARCACA_PESAGEM C ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
                                       " WHERE L.ID_ORDEM_COMPRA_GADO = $1 AND C.LIBERADO_ENTRADA = 1 LIMIT 1"),
                        {ordem})
                .isNull();
}

// Mind the sense: true means that no settlement exists, so the order's documents may still be
// changed. The query does not look at the settlement's state, so a cancelled one also gives false.
bool ValidaSeExistenciaAcerto(const QVariant &ordem)
{
    try {
        return framework::DataBase()
            .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = $1 LIMIT 1"), {ordem})
            .isNull();
    } catch (const std::exception &) {
        // A failed query answers as if a settlement existed, which keeps the caller from queuing
        // updates.
        return false;
    }
}

// Asks whether a receipt is filed under exactly this property and owner. It has to be called with
// the values from before the edit, because the receipts still carry those; with the new ones it
// would normally find nothing to update.
bool ValidaNecessidadeAtualizaRecebimento(const QVariant &ordem, const QVariant &propriedade,
                                          const QVariant &proprietario)
{
    try {
        return !framework::DataBase()
                    .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = $1"
                                           "   AND ID_PROPRIEDADE_RURAL = $2 AND ID_ENTIDADE_PROPRIETARIO = $3 LIMIT 1"),
                            {ordem, propriedade, proprietario})
                    .isNull();
    } catch (const std::exception &) {
        return false;
    }
}

// One invoice of the order is enough, whichever property or owner it names, unlike the receipt
// test. A failed query answers false.
bool ValidaNecessidadeAtualizaNotaFiscal(const QVariant &ordem)
{
    try {
        return !framework::DataBase()
                    .scalar(QStringLiteral("SELECT 1 FROM XARVO_MAT.NOTA_ENTRADA WHERE ID_ORDEM_COMPRA_GADO = $1 LIMIT 1"),
                            {ordem})
                    .isNull();
    } catch (const std::exception &) {
        return false;
    }
}

bool validarOCTerceiro(const QString &tipoAbate, const QVariant &codigoPecuarista)
{
    // The rule concerns type "T" only. A missing producer also passes, since that is refused by a
    // check of its own.
    if (tipoAbate != QLatin1String("T") || vazio(codigoPecuarista))
        return true;
    // The producer needs a stock with TERCEIROS = 2 that has at least one address; a stock without
    // addresses does not count.
    return !framework::DataBase()
                .scalar(QStringLiteral("SELECT 1 FROM XARVO_MAT.V_ALMOXARIFADO A"
                                       "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE_RELACIONADA"
                                       " WHERE A.TERCEIROS = 2 AND E.CODIGO_ENTIDADE = $1"
                                       "   AND EXISTS (SELECT 1 FROM XARVO_MAT.ENDERECO_ALMOXARIFADO EA"
                                       "                WHERE EA.ID_ALMOXARIFADO = A.ID_ALMOXARIFADO)"
                                       " LIMIT 1"),
                        {codigoPecuarista})
                .isNull();
}

void validaFormaPagamento(double idOrdemCompra, int codigoEmpresa, bool ativaAlcadaCompra)
{
    auto &db = framework::DataBase();
    // An order with no payment lines sums to 0, not null, and is therefore refused like any other
    // incomplete one.
    const double total = db.scalar(QStringLiteral("SELECT /*PRG# 7173*/ COALESCE(sum(PORCENTAGEM), 0) AS TOTAL_PERCENTUAL"
                                                  "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                                                  " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                                   {idOrdemCompra})
                             .toDouble();
    // Compared in cents, so binary noise in a sum such as 33.33 + 33.33 + 33.34 cannot refuse a
    // complete order, while 99.99 is still below 100.
    if (platform::db::compareCents(total, 100) < 0)
        recusaErro(QStringLiteral("Somente é permitido fazer o fechamento da ordem de compra caso o percentual de "
                                  "pagamento seja igual a 100%! \rPercentual informado na Ordem de Compra: %1%!")
                       .arg(platform::db::formatDisplay(total, QStringLiteral("0.##"))));
    if (!ativaAlcadaCompra)
        return;
    // The verdict compares the instalment with the CAIXA_DISPONIVEL stored on its own row, an
    // equal value being OK. The figure from ALCADA_COMPRA_DIARIA in the third column is only used
    // for the message, and reads 0 when the day has no entry.
    const auto parcelas = db.exec(
        QStringLiteral("SELECT P.DATA, COALESCE(P.VALOR_PARCELA, 0),"
                       "       COALESCE((SELECT A.CAIXA_DISPONIVEL FROM XARVO_PEC.ALCADA_COMPRA_DIARIA A"
                       "                  WHERE A.CODIGO_EMPRESA = $2 AND A.DATA = CAST(P.DATA AS date)), 0),"
                       "       CASE WHEN COALESCE(P.VALOR_PARCELA, 0) <= COALESCE(P.CAIXA_DISPONIVEL, 0)"
                       "            THEN 'OK' ELSE 'Excedido' END"
                       "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P"
                       " WHERE P.ID_ORDEM_COMPRA_GADO = $1"
                       " ORDER BY P.DATA, P.ID_FORMA_PAGAMEN_ORDEM_COMPRA"),
        {idOrdemCompra, codigoEmpresa});
    for (int i = 0; i < parcelas.rowCount(); ++i) {
        if (parcelas.value(i, 3).toString() != QLatin1String("Excedido"))
            continue;
        // Refuses at the first exceeding instalment in date order, so later ones are not listed.
        // The last arg call fills %3 and %4 together.
        recusa(QStringLiteral("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento "
                              "%1 excedeu o \"Caixa Disponível\" para esta data na empresa %2!\rValor Parcela: %3, "
                              "Caixa Disponível: %4")
                   .arg(parcelas.value(i, 0).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")))
                   .arg(codigoEmpresa)
                   .arg(platform::db::formatDisplay(parcelas.value(i, 1), QStringLiteral(",0.00")),
                        platform::db::formatDisplay(parcelas.value(i, 2), QStringLiteral(",0.00"))));
    }
}

// True means the order may be reopened. One transport plan with a closing date is enough to
// prevent it, and plans still open do not matter.
bool ValidaPlanejamentos(const QVariant &ordem)
{
    const int finalizados = framework::DataBase()
                                .scalar(QStringLiteral("SELECT /*PRG# 3356*/ count(*) FROM XARVO_PEC.TRANSPORTE_ANIMAL"
                                                       " WHERE ID_ORDEM_COMPRA_GADO = $1 AND DATA_ENCERRAMENTO IS NOT NULL"),
                                        {ordem})
                                .toInt();
    if (finalizados > 0) {
        platform::ui::Messages::warning(
            QStringLiteral("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de transporte "
                           "finalizado para a mesma.\rPara realizar essa operação será necessário desfazer a "
                           "finalização do(s) planejamento(s) de transporte desta ordem de compra!"));
        return false;
    }
    return true;
}

bool validarParametrizacaoAprovacaoPrecoAcimaTabela(int codigoEmpresa)
{
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT COALESCE(OC.APROVACAO_PRECO_ACIMA_WF, 0), COALESCE(OC.VALIDAR_COTA_OC, 0),"
                       "       COALESCE(P.APROVACAO_ORDEM_COMPRA, 0)"
                       "  FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO OC"
                       "  JOIN XARVO_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"
                       " WHERE OC.CODIGO_EMPRESA = $1"),
        {codigoEmpresa});
    // Only this combination is refused: automatic approval on (1), quota validation in mode 2 and
    // order approval off (0). A company without rows in both parameter tables passes, because the
    // join then returns nothing.
    if (r.rowCount() > 0 && r.value(0, 0).toInt() == 1 && r.value(0, 1).toInt() == 2 && r.value(0, 2).toInt() == 0) {
        platform::ui::Messages::warning(
            QStringLiteral("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da Tolerância. "
                           "É ncessário habilitar \"Utiliza Aprovação de Ordens de Compra\" nos Parâmetros de Compra "
                           "de Matéria-Prima"));
        return false;
    }
    return true;
}

bool ValidaProcedenciaAssinatura(Query &q)
{
    auto &db = framework::DataBase();
    // An order without an origin, or with an unknown one, finds no row; the null converts to 0 and
    // the signature check is not required.
    const int exige = db.scalar(QStringLiteral("SELECT COALESCE(EXIGE_CONFERENCIA_ASSINATURA, 0)"
                                               "  FROM XARVO_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = $1"),
                                {campo(q, "ID_DESTINO_ABATE")})
                          .toInt();
    // Only a new order or a changed origin is checked, so an order that already has such an origin
    // can still be edited in its other fields.
    const bool novo = q.state() == Query::State::Insert;
    const bool editado = q.state() == Query::State::Edit && mudou(q, "ID_DESTINO_ABATE");
    if (exige != 1 || !(novo || editado))
        return true;
    // A receipt without a signature row counts as 0 through the outer join, and the highest value
    // among the receipts decides. The GROUP BY matters: without it an order with no receipts would
    // return one null row, read as 0 and refused; with it there is no row and the order passes.
    const auto r = db.exec(QStringLiteral("SELECT max(COALESCE(A.DOCUMENTACAO_ACEITA, 0))"
                                          "  FROM XARVO_PEC.RECEBIMENTO_GADO R"
                                          "  LEFT JOIN XARVO_PEC.RECEBIMENTO_GADO_ASSINATURA A"
                                          "         ON A.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO"
                                          " WHERE R.ID_ORDEM_COMPRA_GADO = $1"
                                          " GROUP BY R.ID_ORDEM_COMPRA_GADO"),
                           {campo(q, "Número Ordem Compra")});
    if (r.rowCount() > 0 && r.value(0, 0).toInt() == 0) {
        platform::ui::Messages::warning(
            QStringLiteral("Atenção! Não é permitido informar a Procedência %1 pois a Ordem de Compra %2 possui "
                           "Recebimento sem Conferência de Assinatura ou com a Documentação Recusada.")
                .arg(campo(q, "SIGLA").toString(), campo(q, "Número Ordem Compra").toString()));
        return false;
    }
    return true;
}

// Runs the checks in a fixed order and leaves by abort at the first one that fails. The order
// counts: producer and property are known to be filled before the registry, ownership and
// third-party checks use them, and the parameter row is known to exist before the price table is
// chosen. Fields set in the row on the way are posted together with it.
void MainTableBeforePost(Query &q, ContextoChecagem &c)
{
    // Cleared before anything else, so follow-up work queued by an earlier post that was refused
    // halfway cannot run with this one.
    c.aposGravar.clear();
    // A post that only moves the order's state skips every check, and also leaves the planner
    // fields and price table as they are.
    if (c.atualizandoSituacao)
        return;
    auto &db = framework::DataBase();
    const bool editando = q.state() == Query::State::Edit;
    const bool novo = q.state() == Query::State::Insert;
    const QVariant ordem = campo(q, "Número Ordem Compra");
    const QVariant empresa = campo(q, "Empresa");
    // Restricted to edits: a new order has no earlier producer or property that lots, receipts or
    // invoices could depend on.
    const bool partesMudaram = editando && (mudou(q, "Código Pecuarista") || mudou(q, "ID_PROPRIEDADE_RURAL"));

    // 1. Closed slaughter lots fix producer and property.
    if (partesMudaram && VerificaExisteEscalaAbate(ordem))
        recusa(QStringLiteral("ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de "
                              "Compra, não será possivel alterar Pecuarista e Propriedade Rural."));

    // 2. The state was changed by someone else since the row was read.
    if (editando && situacao_ordem_compra(antigo(q, "Número Ordem Compra").toDouble())
                        != antigo(q, "Situação").toString().trimmed())
        recusa(QStringLiteral("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por "
                              "Outro processo!"));

    // 3, 4. Producer and property.
    if (vazio(campo(q, "Código Pecuarista")))
        recusaEm(c, "DBEdit2", QStringLiteral("ATENÇÃO! É necessário informar o Pecuarista!"));
    if (vazio(campo(q, "ID_PROPRIEDADE_RURAL")))
        recusaEm(c, "DBEdit3", QStringLiteral("ATENÇÃO! É necessário informar a Propriedade Rural!"));

    // 5. A receipt marked as from another supplier.
    if (editando) {
        // Only the receipt with the lowest id is examined, since the code below reads row 0 alone.
        // An order without receipts passes.
        const auto r = db.exec(QStringLiteral("SELECT R.PECUARISTA_PRINCIPAL, E.CODIGO_ENTIDADE AS \"Pecuarista\""
                                              "  FROM XARVO_PEC.RECEBIMENTO_GADO R"
                                              "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO"
                                              " WHERE R.ID_ORDEM_COMPRA_GADO = $1"
                                              " ORDER BY R.ID_RECEBIMENTO_GADO"),
                               {ordem});
        // Refuses when that receipt carries the flag and its owner is the producer now on the
        // order. Both codes are compared as text.
        if (r.rowCount() > 0 && r.value(0, 0).toInt() == 1
            && r.value(0, 1).toString() == campo(q, "Código Pecuarista").toString().trimmed())
            recusa(QStringLiteral("Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista "
                                  "e/ou Propriedade da Ordem de Compra, desmarque primeiro o flag de Fornecedor "
                                  "diferente no Recebimento!"),
                   QStringLiteral("Atenção"));
    }

    // 6. The taxpayer registry for a legal person.
    if (novo || (editando && mudou(q, "ID_PROPRIEDADE_RURAL")))
        consultaCnpj(q, c);

    // 7. Receipts and invoices follow a new producer or property (in the save).
    if (partesMudaram && ValidaSeExistenciaAcerto(ordem)
        && (ValidaNecessidadeAtualizaRecebimento(ordem, antigo(q, "ID_PROPRIEDADE_RURAL"),
                                                 antigo(q, "ID_ENTIDADE_PROPRIETARIO"))
            || ValidaNecessidadeAtualizaNotaFiscal(ordem))) {
        // Asked before anything is queued. Any answer but Yes aborts the whole post, so the order
        // cannot take the new producer while its documents keep the old one.
        if (platform::ui::Messages::confirmation(
                QStringLiteral("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e "
                               "Notas Fiscais desta Ordem de Compra. Deseja continuar?"))
            != platform::ui::mrYes)
            platform::ui::abortSilently();
        // Copied now and captured by value, because the lambda runs after this function has
        // returned and the query may by then stand on another row or hold other values.
        const QVariant propriedade = campo(q, "ID_PROPRIEDADE_RURAL");
        const QVariant proprietario = campo(q, "ID_ENTIDADE_PROPRIETARIO");
        c.aposGravar.push_back([ordem, propriedade, proprietario] {
            auto &s = framework::DataBase();
            // Moves every receipt of the order to the new property and owner, not just those that
            // matched the former pair.
            s.command(QStringLiteral("UPDATE XARVO_PEC.RECEBIMENTO_GADO SET ID_PROPRIEDADE_RURAL = $2,"
                                     " ID_ENTIDADE_PROPRIETARIO = $3 WHERE ID_ORDEM_COMPRA_GADO = $1"),
                      {ordem, propriedade, proprietario});
            s.command(QStringLiteral("UPDATE XARVO_PEC.NOTA_FISCAL_PRODUTOR SET ID_PROPRIEDADE_RURAL = $2,"
                                     " ID_ENTIDADE = $3 WHERE ID_ORDEM_COMPRA_GADO = $1"),
                      {ordem, propriedade, proprietario});
        });
    }

    // 8. The property belongs to the producer.
    if (!vazio(campo(q, "ID_ENTIDADE_PROPRIETARIO")) && !vazio(campo(q, "ID_PROPRIEDADE_RURAL"))
        && !ValidaPropriedade(campo(q, "ID_PROPRIEDADE_RURAL").toDouble(),
                              campo(q, "ID_ENTIDADE_PROPRIETARIO").toDouble()))
        platform::ui::abortSilently();

    // 9. Every lot of the order billed.
    {
        Query lotes(db);
        // A lot counts as billed (1) only with a settlement that is not cancelled and a release
        // date. A lot with no settlement, or a cancelled one, gives 0 even if it was released.
        lotes.setSql({"SELECT /*PRG# 3362*/ CASE WHEN A.ID_ACERTO IS NULL OR COALESCE(A.SITUACAO, 'A') = 'C'",
                      "                           OR COALESCE(A.CANCELADO, 0) = 1 THEN 0",
                      "            WHEN L.DATA_LIBERACAO_FAT IS NOT NULL THEN 1 ELSE 0 END AS FATURADA",
                      "  FROM XARVO_PEC.LOTE_ABATE L",
                      "  LEFT JOIN XARVO_PEC.ACERTO_LOTE AL ON AL.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
                      "  LEFT JOIN XARVO_PEC.ACERTO A ON A.ID_ACERTO = AL.ID_ACERTO",
                      " WHERE L.ID_ORDEM_COMPRA_GADO = CAST(:ordem AS numeric)",
                      " ORDER BY FATURADA"});
        lotes.setParam(QStringLiteral("ordem"), ordem);
        lotes.open();
        // Sorted ascending, the first row is the minimum: lots 1, 0, 1 come as 0, 1, 1 and pass,
        // while 1, 1 is refused. Without the ORDER BY one billed lot could refuse a partly billed
        // order. An order with no lots passes.
        if (!lotes.isEmpty() && lotes.field(0).asInteger() == 1)
            recusa(QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
    }

    // 10. The validity date of the order.
    if (campo(q, "UTILIZA_VALIDADE_OC").toInt() == 1 && editando && c.editorAberto) {
        const QVariant validade = campo(q, "DATA_VALIDADE");
        // Once the company uses validity dates, a missing one is refused as well. Only the date
        // parts are compared, so slaughter on the validity day itself is accepted at any hour.
        if (validade.isNull() || campo(q, "Data Abate").toDateTime().date() > validade.toDateTime().date())
            recusa(QStringLiteral("Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de "
                                  "Validade da Ordem de Compra!"));
    }

    // 11. Blocked properties.
    verificaPropriedadeBloqueada(campo(q, "ID_PROPRIEDADE_RURAL"));
    // The receiving property is optional; when it is empty the call returns at once.
    verificaPropriedadeBloqueada(campo(q, "ID_PROPRIEDADE_RURAL_RECEB"));

    // 12. The slaughter date within the company's window around today.
    {
        Query janela(db);
        // The window is counted from the database's date, not the workstation's. With a limit of 5
        // days, on the 10th it runs from the 5th to the 15th; a null limit counts as 0 and allows
        // only today.
        janela.setSql({"SELECT /*PRG# 3356*/ CAST(xarvo.sysdate() AS date) - COALESCE(DIAS_LIMITE_ABATE, 0) AS DATA_ABAIXO,",
                       "       CAST(xarvo.sysdate() AS date) + COALESCE(DIAS_LIMITE_ABATE, 0) AS DATA_ACIMA",
                       "  FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = CAST(:empresa AS numeric)"});
        janela.setParam(QStringLiteral("empresa"), empresa);
        janela.open();
        // Without a parameter row there are no limits to compare with, so the company is refused
        // by name here and not with an empty date range.
        if (janela.isEmpty())
            recusa(QStringLiteral("Não existe parametros de Compra de Gado configurado para a empresa %1.")
                       .arg(empresa.toString()));
        const QDate abaixo = janela.fieldByName(QStringLiteral("DATA_ABAIXO")).asDate();
        const QDate acima = janela.fieldByName(QStringLiteral("DATA_ACIMA")).asDate();
        const QDate abate = campo(q, "Data Abate").toDateTime().date();
        // Both ends of the window are allowed. The validity test comes first so that an order
        // without a slaughter date gets this message too.
        if (!abate.isValid() || abate < abaixo || abate > acima)
            recusaEm(c, "AdrockDBDateTimeEdit2",
                     QStringLiteral("A Data do Abate deve estar entre: %1 A %2")
                         .arg(abaixo.toString(QStringLiteral("dd/MM/yyyy")),
                              acima.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // 13. The planner position: after the other orders of the day of the same company and line.
    if (novo || campo(q, "Data Abate") != antigo(q, "Data Abate"))
        q.fieldByName(QStringLiteral("CAMPO_RESOURCE"))
            .setValue(posicaoNoDia(campo(q, "Data Abate"), empresa, campo(q, "ID_LINHA_PRODUCAO"), ordem));

    // 14. The planner's item text.
    if (c.editorAberto)
        q.fieldByName(QStringLiteral("NUMERO_DESCRICAO_OC"))
            .setValue(QStringLiteral("O.C: Nº %1\r\nPec: %2\r\nAss: %3\r\nCabeças: %4")
                          .arg(ordem.toString(), nomeEntidade(campo(q, "Código Pecuarista")).left(20),
                               nomeEntidade(campo(q, "Código Assessor")).left(20),
                               QString::number(campo(q, "CABECA").toLongLong())));

    // 15 to 17. Purchase-order parameters of the company and what they require.
    const auto parametros = db.exec(
        QStringLiteral("SELECT COALESCE(VALIDA_CADAST_AMBIENTAL_RURAL, 0), COALESCE(INFORMAR_COMPRADOR_OC, 0),"
                       "       COALESCE(VALIDAR_COTA_OC, 0), COALESCE(COTA_ABATE_DATA_DIGITACAO, 0)"
                       "  FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = $1"),
        {empresa});
    // Guards each read of row 0 below. The refusal for a missing row comes only after the two
    // rules that use it, so those must test this flag themselves; past that refusal it is always
    // true.
    const bool temParametros = parametros.rowCount() > 0;
    if (temParametros && parametros.value(0, 0).toInt() == 1 && campo(q, "NUMERO_CAR").toString().trimmed().isEmpty())
        recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                              "possui o Cadastro Ambiental."));
    // A buyer code of 0 counts as not informed, the same as null.
    if (temParametros && parametros.value(0, 1).toInt() == 1 && vazio(campo(q, "Código Funcionário")))
        recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                              "possui o Comprador Informado."));
    if (!temParametros)
        recusa(QStringLiteral("Não existe parametros de Ordem de Compra de Gado configurado para a empresa %1.")
                   .arg(empresa.toString()));

    // 18. Slaughter for another party needs the producer's third-party stock.
    if (!validarOCTerceiro(campo(q, "TIPO_ABATE").toString(), campo(q, "Código Pecuarista")))
        recusaEm(c, "DBEdit2",
                 QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o "
                                "Pecuarista %1 - %2")
                     .arg(campo(q, "Código Pecuarista").toString(), campo(q, "Pecuarista").toString()));

    // 19. The origin, when traced cattle or the company's export demand it.
    const bool rastreabilidade = framework::ValorConfiguracao(QStringLiteral("UTILIZA_RASTREABILIDADE")).toInt() == 1;
    // Either the order's own traced flag or the global setting is enough to demand an origin, so
    // with the setting on even untraced cattle need one.
    if ((campo(q, "RASTREADO").toInt() == 1 || rastreabilidade) && campo(q, "SIGLA").toString().trimmed().isEmpty())
        recusaEm(c, "DBEdt_Procedencia",
                 QStringLiteral("Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é "
                                "obrigatório informar a procedência para todas as compras efetuadas, mesmo não sendo "
                                "animais Rastreados!"));
    // Tests the origin's id where the rule above tests its SIGLA, and applies whether or not
    // traceability is in use.
    if (campo(q, "HABILITADO_UE").toInt() == 1 && vazio(campo(q, "ID_DESTINO_ABATE")))
        recusaEm(c, "DBEdt_Procedencia",
                 QStringLiteral("A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União "
                                "Européia\" marcado.\rÉ obrigatório informar a PROCEDÊNCIA neste caso."));

    // 20. Inactive agent or producer.
    if (!vazio(campo(q, "ID_ENTIDADE_ACESSOR"))
        && framework::EntidadeAtiva(campo(q, "ID_ENTIDADE_ACESSOR").toDouble()) == 0)
        recusaErro(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o "
                                  "Cadastro de Entidades! "));
    // The producer code decides whether to ask, but the activity is looked up by the owner's
    // entity id. Only an answer of 0 refuses.
    if (!vazio(campo(q, "Código Pecuarista"))
        && framework::EntidadeAtiva(campo(q, "ID_ENTIDADE_PROPRIETARIO").toDouble()) == 0)
        recusaErro(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro "
                                  "de Entidades! "));

    // 21. The origin against the signature checks of the receipts.
    if (!ValidaProcedenciaAssinatura(q))
        platform::ui::abortSilently();

    // 22. The price table in force.
    if (temParametros && parametros.value(0, 2).toInt() == 2) {
        // The parameter picks the day the price is judged by: the order's own date when it is 1,
        // otherwise the slaughter date. Moving the slaughter date can therefore change which table
        // is found.
        const QVariant data = parametros.value(0, 3).toInt() == 1 ? campo(q, "Data") : campo(q, "Data Abate");
        // Both ends of the validity period count. If several open tables of the company cover the
        // day, the lowest id wins, which keeps the choice stable between saves.
        const QVariant tabela = db.scalar(
            QStringLiteral("SELECT P.ID_PRECO_ORIGINACAO FROM XARVO_PEC.PRECO_ORIGINACAO P"
                           " WHERE P.CODIGO_EMPRESA = $1 AND P.SITUACAO = 'A' AND COALESCE(P.ENCERRADA, 0) = 0"
                           "   AND CAST($2 AS date) BETWEEN P.VIGENCIA_INICIAL AND P.VIGENCIA_FINAL"
                           " ORDER BY P.ID_PRECO_ORIGINACAO LIMIT 1"),
            {empresa, data});
        // A new order must find a table and is tied to it. An edited one keeps the table it
        // already has, even if its date has moved, and is only given one when it has none; finding
        // none is then no reason to refuse.
        if (novo) {
            if (tabela.isNull())
                recusaErro(QStringLiteral("Atenção! Não existe tabela de Preço vigente na data %1. Por favor verifique!")
                               .arg(data.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))));
            q.fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).setValue(tabela);
        } else if (vazio(campo(q, "ID_PRECO_ORIGINACAO")) && !tabela.isNull()) {
            q.fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).setValue(tabela);
        }
    }

    // 23. The receiving property differs from the negotiated one.
    const QVariant recebimento = campo(q, "ID_PROPRIEDADE_RURAL_RECEB");
    const QVariant negociada = novo ? campo(q, "ID_PROPRIEDADE_RURAL") : antigo(q, "ID_PROPRIEDADE_RURAL");
    // Null means that no separate receiving property was given, so it passes; tested first because
    // null would otherwise convert to 0.
    if (!recebimento.isNull() && recebimento.toDouble() == negociada.toDouble())
        recusaErro(QStringLiteral("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. "
                                  "Por favor verifique!"));

    // 24. The daily purchase balance of a modified order (in the save, after the row).
    const bool alcada = db.scalar(QStringLiteral("SELECT COALESCE(ATIVA_ALCADA_COMPRA, 0) FROM XARVO_PEC.PARAMETROS"
                                                 " WHERE CODIGO_EMPRESA = $1"),
                                  {empresa})
                            .toInt()
                        == 1;
    // Applies only with the daily limit active, in a modification, and for an order that refers to
    // the one it modifies. The recalculation is queued because it works from the stored order, so
    // calling it here would use the values from before this post. It follows any receipt updates
    // queued above.
    if (alcada && c.modifica && campo(q, "ID_MODIFICA_OC").toDouble() > 0)
        c.aposGravar.push_back([empresa, ordem] {
            framework::DataBase().exec(
                QStringLiteral("SELECT xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc($1, $2)"),
                {empresa, ordem});
        });
}

} // namespace purchase_orders
