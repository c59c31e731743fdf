#include "ordemcomprachecks.h"

#include "ordemcomprasql.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

#include <QDateTime>

using platform::db::Query;

namespace purchase_orders {

namespace {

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

bool vazio(const QVariant &valor)
{
    return valor.isNull() || valor.toString().trimmed().isEmpty() || valor.toDouble() == 0.0;
}

QVariant campo(Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).value();
}

QVariant antigo(Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).oldValue();
}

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

} // namespace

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

void MainTableBeforePost(Query &q, const ContextoChecagem &contexto)
{
    if (contexto.atualizandoSituacao)
        return;
    auto &db = framework::DataBase();
    const bool editando = q.state() == Query::State::Edit;
    const bool novo = q.state() == Query::State::Insert;
    const QVariant ordem = campo(q, "Número Ordem Compra");
    const QVariant empresa = campo(q, "Empresa");

    // The state was changed by someone else since the row was read.
    if (editando) {
        const QVariant atual =
            db.scalar(QStringLiteral("SELECT SITUACAO FROM XARVO_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = $1"),
                      {antigo(q, "Número Ordem Compra")});
        if (atual.toString() != antigo(q, "Situação").toString())
            recusa(QStringLiteral("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por "
                                  "Outro processo!"));
    }
    if (vazio(campo(q, "Código Pecuarista")) && vazio(campo(q, "ID_ENTIDADE_PROPRIETARIO")))
        recusa(QStringLiteral("ATENÇÃO! É necessário informar o Pecuarista!"));
    if (vazio(campo(q, "ID_PROPRIEDADE_RURAL")))
        recusa(QStringLiteral("ATENÇÃO! É necessário informar a Propriedade Rural!"));
    if (!vazio(campo(q, "ID_ENTIDADE_PROPRIETARIO")) && !vazio(campo(q, "ID_PROPRIEDADE_RURAL"))
        && !ValidaPropriedade(campo(q, "ID_PROPRIEDADE_RURAL").toDouble(),
                              campo(q, "ID_ENTIDADE_PROPRIETARIO").toDouble()))
        platform::ui::abortSilently();

    // Every lot of the order billed.
    {
        Query lotes(db);
        lotes.setSql({"SELECT /*PRG# 3362*/ CASE WHEN A.ID_ACERTO IS NULL OR COALESCE(A.SITUACAO, 'A') = 'C' THEN 0",
                      "            WHEN L.DATA_LIBERACAO_FAT IS NOT NULL THEN 1 ELSE 0 END AS FATURADA",
                      "  FROM XARVO_PEC.LOTE_ABATE L",
                      "  LEFT JOIN XARVO_PEC.ACERTO_LOTE AL ON AL.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
                      "  LEFT JOIN XARVO_PEC.ACERTO A ON A.ID_ACERTO = AL.ID_ACERTO",
                      " WHERE L.ID_ORDEM_COMPRA_GADO = CAST(:ordem AS numeric)",
                      " ORDER BY FATURADA"});
        lotes.setParam(QStringLiteral("ordem"), ordem);
        lotes.open();
        if (!lotes.isEmpty() && lotes.field(0).asInteger() == 1)
            recusa(QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
    }

    verificaPropriedadeBloqueada(campo(q, "ID_PROPRIEDADE_RURAL"));
    verificaPropriedadeBloqueada(campo(q, "ID_PROPRIEDADE_RURAL_RECEB"));

    // The slaughter date within the company's window around today.
    {
        Query janela(db);
        janela.setSql({"SELECT /*PRG# 3356*/ CAST(xarvo.sysdate() AS date) - COALESCE(DIAS_LIMITE_ABATE, 0) AS DATA_ABAIXO,",
                       "       CAST(xarvo.sysdate() AS date) + COALESCE(DIAS_LIMITE_ABATE, 0) AS DATA_ACIMA",
                       "  FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = CAST(:empresa AS numeric)"});
        janela.setParam(QStringLiteral("empresa"), empresa);
        janela.open();
        if (janela.isEmpty())
            recusa(QStringLiteral("Não existe parametros de Compra de Gado configurado para a empresa %1.")
                       .arg(empresa.toString()));
        const QDate abaixo = janela.fieldByName(QStringLiteral("DATA_ABAIXO")).asDate();
        const QDate acima = janela.fieldByName(QStringLiteral("DATA_ACIMA")).asDate();
        const QDate abate = campo(q, "Data Abate").toDateTime().date();
        if (!abate.isValid() || abate < abaixo || abate > acima)
            recusa(QStringLiteral("A Data do Abate deve estar entre: %1 A %2")
                       .arg(abaixo.toString(QStringLiteral("dd/MM/yyyy")), acima.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // The planner position: after the other orders of the day of the same company and line.
    if (novo || campo(q, "Data Abate") != antigo(q, "Data Abate"))
        q.fieldByName(QStringLiteral("CAMPO_RESOURCE"))
            .setValue(posicaoNoDia(campo(q, "Data Abate"), empresa, campo(q, "ID_LINHA_PRODUCAO"), ordem));

    // Purchase-order parameters of the company and what they require.
    {
        Query parametros(db);
        parametros.setSql({"SELECT COALESCE(VALIDA_CADAST_AMBIENTAL_RURAL, 0) AS VALIDA_CAR,",
                           "       COALESCE(INFORMAR_COMPRADOR_OC, 0) AS INFORMAR_COMPRADOR",
                           "  FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = CAST(:empresa AS numeric)"});
        parametros.setParam(QStringLiteral("empresa"), empresa);
        parametros.open();
        if (parametros.isEmpty())
            recusa(QStringLiteral("Não existe parametros de Ordem de Compra de Gado configurado para a empresa %1.")
                       .arg(empresa.toString()));
        if (parametros.fieldByName(QStringLiteral("VALIDA_CAR")).asInteger() == 1
            && campo(q, "NUMERO_CAR").toString().trimmed().isEmpty())
            recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                                  "possui o Cadastro Ambiental."));
        if (parametros.fieldByName(QStringLiteral("INFORMAR_COMPRADOR")).asInteger() == 1
            && vazio(campo(q, "Código Funcionário")))
            recusa(QStringLiteral("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não "
                                  "possui o Comprador Informado."));
    }

    // Slaughter by another party: the producer needs a warehouse of stock held on his behalf.
    if (campo(q, "TIPO_ABATE").toString() == QLatin1String("T") && !vazio(campo(q, "Código Pecuarista"))) {
        const QVariant almoxarifado = db.scalar(
            QStringLiteral("SELECT 1 FROM XARVO_MAT.V_ALMOXARIFADO A"
                           "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE_RELACIONADA"
                           " WHERE A.TERCEIROS = 2 AND E.CODIGO_ENTIDADE = $1"
                           "   AND EXISTS (SELECT 1 FROM XARVO_MAT.ENDERECO_ALMOXARIFADO EA"
                           "                WHERE EA.ID_ALMOXARIFADO = A.ID_ALMOXARIFADO)"
                           " LIMIT 1"),
            {campo(q, "Código Pecuarista")});
        if (almoxarifado.isNull())
            recusa(QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o "
                                  "Pecuarista %1 - %2")
                       .arg(campo(q, "Código Pecuarista").toString(), campo(q, "Pecuarista").toString()));
    }

    // The origin, where traceability or the export flag require it.
    if ((campo(q, "RASTREADO").toInt() == 1
         || framework::ValorConfiguracao(QStringLiteral("UTILIZA_RASTREABILIDADE")).toInt() == 1)
        && campo(q, "SIGLA").toString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é "
                              "obrigatório informar a procedência para todas as compras efetuadas, mesmo não sendo "
                              "animais Rastreados!"));
    if (campo(q, "HABILITADO_UE").toInt() == 1 && vazio(campo(q, "ID_DESTINO_ABATE")))
        recusa(QStringLiteral("A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União "
                              "Européia\" marcado.\rÉ obrigatório informar a PROCEDÊNCIA neste caso."));

    // Inactive agent or producer.
    if (!vazio(campo(q, "ID_ENTIDADE_ACESSOR"))
        && framework::EntidadeAtiva(campo(q, "ID_ENTIDADE_ACESSOR").toDouble()) == 0)
        recusaErro(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o "
                                  "Cadastro de Entidades! "));
    if (!vazio(campo(q, "ID_ENTIDADE_PROPRIETARIO"))
        && framework::EntidadeAtiva(campo(q, "ID_ENTIDADE_PROPRIETARIO").toDouble()) == 0)
        recusaErro(QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro "
                                  "de Entidades! "));

    // The receiving property differs from the negotiated one.
    const QVariant recebimento = campo(q, "ID_PROPRIEDADE_RURAL_RECEB");
    const QVariant negociada = novo ? campo(q, "ID_PROPRIEDADE_RURAL") : antigo(q, "ID_PROPRIEDADE_RURAL");
    if (!recebimento.isNull() && recebimento.toDouble() == negociada.toDouble())
        recusaErro(QStringLiteral("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. "
                                  "Por favor verifique!"));
}

} // namespace purchase_orders
