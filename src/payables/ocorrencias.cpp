/*
 * Looks up an occurrence type of payable titles, works out the complement field that type calls
 * for, and tells whether a history entry may be deleted. Refusals come back as a kind and a
 * message, and showing them is left to the caller. An empty result means no usable type in
 * leTipoOcorrencia, but no objection in the two deletion checks. Those two cover separate grounds,
 * the user's permission and the state of the entry, and neither calls the other, so a full answer
 * needs both.
 */
#include "ocorrencias.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace payables {

std::optional<TipoOcorrencia> leTipoOcorrencia(platform::db::Session &db, const QVariant &id)
{
    if (id.isNull() || !id.isValid() || id.toString().trimmed().isEmpty())
        return std::nullopt;
    bool numero = false;
    // Only the success flag matters; the value itself is dropped. Text such as "abc" ends here as
    // an unknown type, where the CAST in the query would raise a database error.
    id.toString().trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    const auto r = db.exec(
        QStringLiteral("SELECT /*PRG #4044*/ O.DESCRICAO, O.COMPLEMENTO, O.TIPO_COMPLEMENTO, O.CAMPO_MODIFICACAO,"
                       "       O.ATUALIZA_TITULO,"
                       "       XARVO_FIN.PKG_OCORRENCIA_PAGAR_PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) AS PERMISSAO"
                       "  FROM XARVO_FIN.OCORRENCIA_PAGAR O"
                       " WHERE O.ID_OCORRENCIA_PAGAR = CAST($1 AS integer)"),
        {id.toString().trimmed()});
    if (r.rowCount() == 0)
        return std::nullopt;
    TipoOcorrencia t;
    t.descricao = r.value(0, 0).toString();
    t.pedeComplemento = r.value(0, 1).toInt() == 1;
    t.tipoComplemento = r.value(0, 2).toString();
    t.campoModificacao = r.value(0, 3).toString();
    t.atualizaTitulo = r.value(0, 4).toInt() == 1;
    // Any non-zero answer permits. A null one converts to 0 and so counts as not permitted, unlike
    // in recusaPermissaoExclusao, where a null passes.
    t.permitido = r.value(0, 5).toInt() != 0;
    return t;
}

// Starts from the defaults of CampoComplemento and changes only what the type asks for. A dot in a
// disabled field is the outcome when no complement is wanted, for "V", and for "C" with "G". "C"
// with "U" proposes the title's number and "C" with "R" its number at the bank, both leaving the
// enabled state at its default. Other letters come back with the defaults.
CampoComplemento campoComplemento(const TipoOcorrencia &tipo, const QString &numeroTitulo,
                                  const QString &numeroTituloBanco)
{
    CampoComplemento c;
    if (!tipo.pedeComplemento) {
        c.habilitado = false;
        c.texto = QStringLiteral(".");
        return c;
    }
    if (tipo.tipoComplemento == QLatin1String("D")) {
        // Typed as a date; the digits alone are kept.
        c.mascara = QStringLiteral("99/99/9999;_");
    } else if (tipo.tipoComplemento == QLatin1String("C")) {
        if (tipo.campoModificacao == QLatin1String("U")) {
            c.texto = numeroTitulo;
        } else if (tipo.campoModificacao == QLatin1String("R")) {
            c.texto = numeroTituloBanco;
        } else if (tipo.campoModificacao == QLatin1String("G")) {
            c.texto = QStringLiteral(".");
            c.habilitado = false;
        }
    } else if (tipo.tipoComplemento == QLatin1String("V")) {
        c.texto = QStringLiteral(".");
        c.habilitado = false;
    }
    return c;
}

QString mensagemTipoNaoPermitido(const QString &usuario, const QString &descricao)
{
    // Both values go in through one arg call, so a "%2" inside the user name is not mistaken for
    // the second place marker.
    return QStringLiteral("Operação não permitida! Usuário: \"%1\", não tem permissão na oocorrencia a pagar: \"%2\"."
                          "  Por favor, verifique!")
        .arg(usuario, descricao);
}

std::optional<RecusaExclusao> recusaPermissaoExclusao(platform::db::Session &db, const QVariant &idHistorico)
{
    // The history entry is read in a subselect, so the employee's row still comes back when the
    // entry does not exist, with a null permission. If several employees share the user name, the
    // one with the lowest code decides.
    const auto r = db.exec(
        QStringLiteral("SELECT /*PRG #4044*/ F.PERMITE_EXCLUIR_OCORRENCIA,"
                       "       (SELECT XARVO_FIN.PKG_OCORRENCIA_PAGAR_PERMISSAO_USUARIO(H.ID_OCORRENCIA_PAGAR)"
                       "          FROM XARVO_FIN.HISTORICO_OCORRENCIA H"
                       "         WHERE H.ID_HISTORICO_OCORRENCIA = CAST($1 AS integer)) AS PERMISSAO_USUARIO,"
                       "       xarvo.usuario() AS USUARIO"
                       "  FROM XARVO_RH.FUNCIONARIO F"
                       " WHERE F.USERNAME = TRIM(xarvo.usuario())"
                       " ORDER BY F.CODIGO_FUNCIONARIO LIMIT 1"),
        {idHistorico});
    // A user without an employee row is refused just like one whose flag is 0 or null.
    if (r.rowCount() == 0 || r.value(0, 0).toInt() == 0)
        return RecusaExclusao{RecusaExclusao::Tipo::Informacao,
                              QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !")};
    // Only an explicit 0 refuses. The null test is needed because a null would also convert to 0.
    if (!r.isNull(0, 1) && r.value(0, 1).toInt() == 0)
        return RecusaExclusao{RecusaExclusao::Tipo::Erro,
                              QStringLiteral("Operação não permitida! Usuário: \"%1\", não tem permissão na Ocorrência à"
                                             " pagar.  Por favor, verifique!")
                                  .arg(r.value(0, 2).toString())};
    return std::nullopt;
}

std::optional<RecusaExclusao> recusaExclusao(platform::db::Session &db, const QVariant &idHistorico)
{
    // The fixed-day rule's marker belongs to advance titles of an entry note:
    // the title tells both.
    const auto r = db.exec(
        QStringLiteral("SELECT /*PRG #4044*/ (SELECT MAX(L.ID_OCORRENCIA_LOGISTICA) FROM XARVO_FIN.OCORRENCIA_LOGISTICA L"
                       "         WHERE L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA) AS ID_OCORRENCIA_LOGISTICA,"
                       "       CASE WHEN H.OBSERVACAO LIKE '(CVF)%' AND T.ORIGEM = 'A'"
                       "                 AND T.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL THEN 1 ELSE 0 END AS REGRA_DIA_FIXO,"
                       "       O.ATUALIZA_TITULO,"
                       "       CASE WHEN EXISTS (SELECT 1 FROM XARVO_FIN.HISTORICO_OCORRENCIA N"
                       "                           JOIN XARVO_FIN.OCORRENCIA_PAGAR P ON P.ID_OCORRENCIA_PAGAR = N.ID_OCORRENCIA_PAGAR"
                       "                          WHERE N.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR"
                       "                            AND P.ATUALIZA_TITULO = 1"
                       "                            AND (N.DATA_CRIACAO, N.ID_HISTORICO_OCORRENCIA)"
                       "                                > (H.DATA_CRIACAO, H.ID_HISTORICO_OCORRENCIA))"
                       "            THEN 1 ELSE 0 END AS HA_POSTERIOR"
                       "  FROM XARVO_FIN.HISTORICO_OCORRENCIA H"
                       "  JOIN XARVO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
                       "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR"
                       " WHERE H.ID_HISTORICO_OCORRENCIA = CAST($1 AS integer)"),
        {idHistorico});
    // The type and the title are inner joins, so an entry that lacks either gives no row, as does
    // an unknown id, and nothing is refused.
    if (r.rowCount() == 0)
        return std::nullopt;
    // MAX over no linked rows gives null, which means the entry does not belong to a logistics
    // occurrence. This ground is told ahead of the other two, since it sends the user to another
    // screen.
    if (!r.isNull(0, 0) && r.value(0, 0).toLongLong() > 0)
        return RecusaExclusao{RecusaExclusao::Tipo::Informacao,
                              QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (%1)."
                                             " Por favor, efetue a exclusão pela tela de Ocorrência de Logística.")
                                  .arg(r.value(0, 0).toString())};
    if (r.value(0, 1).toInt() == 1)
        return RecusaExclusao{RecusaExclusao::Tipo::Erro,
                              QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra"
                                             " de Vencimento em dias Fixo. Por favor verifique.")};
    // Both must hold: the entry's own type updates the title, and a later entry of the same title
    // has such a type too. Later is judged by creation date and then by id, so of entries 10 and
    // 12 created at the same moment, 10 is refused until 12 is gone. Later entries whose types do
    // not update the title do not block.
    if (r.value(0, 2).toInt() == 1 && r.value(0, 3).toInt() == 1)
        return RecusaExclusao{
            RecusaExclusao::Tipo::Erro,
            QStringLiteral("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo"
                           " devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser"
                           " a primeira a ser excluída.")};
    return std::nullopt;
}

} // namespace payables
