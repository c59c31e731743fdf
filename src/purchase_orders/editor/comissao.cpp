/*
 * Reads an adviser's commission rule from the database: whether a rate per cattle species applies,
 * what that rate is, and whether the commission is typed in. ComissaoEspecie finds the commission
 * type from the adviser's code, and aliquotaComissaoEspecie takes such a type together with a
 * species. digitaComissao stands apart and starts from the entity id, not the code.
 */
#include "comissao.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

#include <stdexcept>

using platform::db::Query;

namespace purchase_orders {

void ComissaoEspecie(const QString &codigoAssessor, TComissaoEspecie &resultado)
{
    resultado.utiliza = 0;
    resultado.permite_alterar_aliquota = 0;
    if (codigoAssessor.trimmed().isEmpty())
        return;
    Query q(framework::DataBase());
    q.setSql({"SELECT /*PRG# 3362*/ CASE WHEN T.METODO_CALCULO = 'P' AND T.TIPO_VALOR_PERCENTUAL = 'E' THEN 1 ELSE 0 END AS UTILIZA,",
              "       COALESCE(T.ALTERAR_ALIQUOTA_NEGOCIACAO, 0) AS ALTERAR_ALIQUOTA_NEGOCIACAO, T.ID_TIPO_COMISSAO",
              "  FROM XARVO_PEC.TIPO_COMISSAO T",
              "  JOIN XARVO_PEC.ASSESSOR_PECUARIO A ON A.ID_TIPO_COMISSAO = T.ID_TIPO_COMISSAO",
              "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE",
              " WHERE E.CODIGO_ENTIDADE = CAST(:codigo AS numeric)"});
    bool numero = false;
    const double codigo = codigoAssessor.trimmed().toDouble(&numero);
    // A code that is not a number is looked up as -1 instead of failing in the SQL cast.
    q.setParam(QStringLiteral("codigo"), numero ? QVariant(codigo) : QVariant(-1));
    q.open();
    // No adviser with that code, or one without a commission type: the type becomes 0, and the two
    // flags keep the 0 set at the top.
    if (q.isEmpty()) {
        resultado.idEspecieComissao = 0;
        return;
    }
    resultado.utiliza = q.fieldByName(QStringLiteral("UTILIZA")).asInteger();
    resultado.permite_alterar_aliquota = q.fieldByName(QStringLiteral("ALTERAR_ALIQUOTA_NEGOCIACAO")).asInteger();
    resultado.idEspecieComissao = q.fieldByName(QStringLiteral("ID_TIPO_COMISSAO")).asInteger();
}

double aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado)
{
    const QVariant aliquota = framework::DataBase().scalar(
        QStringLiteral("SELECT /*PRG# 3362*/ TE.ALIQUOTA_COMISSAO FROM XARVO_PEC.TIPO_COMISSAO_ESPECIE TE"
                       " WHERE TE.ID_TIPO_COMISSAO = $1 AND TE.ID_ESPECIE_GADO = $2"),
        {idTipoComissao, idEspecieGado});
    // A missing row and a stored null rate both end here, while a stored rate of 0 is valid and is
    // returned.
    if (aliquota.isNull())
        throw std::runtime_error(
            QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                           "informadas nos itens no Tipo de Comissão [%1]")
                .arg(idTipoComissao)
                .toStdString());
    return aliquota.toDouble();
}

bool digitaComissao(const QVariant &idEntidadeAssessor)
{
    if (idEntidadeAssessor.isNull())
        return false;
    const QVariant metodo = framework::DataBase().scalar(
        QStringLiteral("SELECT T.METODO_CALCULO FROM XARVO_PEC.ASSESSOR_PECUARIO A, XARVO_PEC.TIPO_COMISSAO T"
                       " WHERE A.ID_ENTIDADE = $1 AND A.ID_TIPO_COMISSAO = T.ID_TIPO_COMISSAO"),
        {idEntidadeAssessor});
    // An adviser without a row gives a null value, whose text is empty, so the answer is false.
    return metodo.toString() == QLatin1String("F");
}

} // namespace purchase_orders
