/*
 * Fills, checks and normalises the row of a payable title around its insert, edit and post,
 * working on the Query's current row and reading reference data through the application's database
 * connection. The hooks follow the life of the row: defaults on insert or a re-read of stored
 * values before an edit, then the numbered checks before the post, then the upkeep of the editor.
 * The defaults set the key, origin and species code that the checks later read. A failed check
 * throws, so the remaining steps are skipped while the values already set stay on the row. Rules
 * tied to single columns are left to aplicaRegrasDeEscrita, the last step before the post.
 */
#include "titulopagarregras.h"

#include "decimal.h"
#include "titulopagarsql.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

#include <QDateTime>

#include <optional>

#include <stdexcept>

namespace payables {

using platform::db::Query;
using platform::ui::Messages;

namespace {

QVariant valor(const Query &q, const char *campo)
{
    return q.fieldByName(QLatin1String(campo)).value();
}

QString texto(const Query &q, const char *campo)
{
    return q.fieldByName(QLatin1String(campo)).asString();
}

// The field returned by fieldByName acts on the row itself, so setting a value through the
// temporary changes the title.
void define(Query &q, const char *campo, const QVariant &v)
{
    q.fieldByName(QLatin1String(campo)).setValue(v);
}

bool vazioOuZero(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || v.toDouble() == 0.0;
}

// Marked noreturn because abortSilently leaves by throwing. Callers therefore write no return
// after it and may rely on the refused condition being false from there on.
[[noreturn]] void recusa(platform::ui::MessageType tipo, const QString &mensagem)
{
    Messages::show(tipo, mensagem, platform::ui::MessageButtons::Ok);
    platform::ui::abortSilently();
}

QVariant escalar(const QString &sql, const QVariantList &params = {})
{
    return framework::DataBase().scalar(sql, params);
}

// Relies on scalar giving a null value when no row matches. A null company matches nothing in SQL,
// so it is refused as well.
bool empresaPermitida(const QVariant &empresa)
{
    return !escalar(QStringLiteral("SELECT 1 FROM XARVO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = CAST($1 AS integer)"),
                    {empresa})
                .isNull();
}

// The user comes from the session function xarvo.usuario(), not from the caller. tituloAfterInsert
// picks its default species with the same join and user test, so that default passes this check
// unless the permission is withdrawn in between.
bool especiePermitida(const QString &codigo)
{
    return !escalar(QStringLiteral("SELECT 1 FROM XARVO_FIN.ESPECIE_TITULO E"
                                   "  JOIN XARVO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO"
                                   " WHERE E.CODIGO_ESPECIE = $1 AND UPPER(TRIM(U.USUARIO)) = xarvo.usuario()"),
                    {codigo})
                .isNull();
}

// An amount typed as a complement: "1234.56" or "1.234,56".
Decimal valorComplemento(const QString &complemento)
{
    // The comma decides the format. "1.234,56" has one, so the dots go first and the comma then
    // becomes the decimal point, giving "1234.56". In the opposite order the new decimal point
    // would be removed with the thousands dots. Text without a comma, such as "1234.56", is passed
    // on as it is.
    QString t = complemento.trimmed();
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Decimal::fromText(t);
}

} // namespace

int diasEmissaoTituloAvulso()
{
    const QVariant v = escalar(QStringLiteral("SELECT VALOR_N FROM XARVO_FIS.PARAMETRO_CONTABIL"
                                              " WHERE NOME = 'p$dias_emissao_titulo_avulso'"));
    if (v.isNull())
        return 0;
    // The narrowing keeps the low 16 bits: 30 stays 30, while 40000 becomes -25536. Callers test
    // for a value above zero, so a negative result switches the rule off just as a missing
    // parameter does.
    return static_cast<qint16>(v.toLongLong());
}

bool habilitarDataEmissao(const Query &titulo)
{
    // The state and the origin are tested first, so the parameter is queried only for a new title
    // of origin "D".
    return titulo.state() == Query::State::Insert && texto(titulo, "ORIGEM") == QLatin1String("D")
        && diasEmissaoTituloAvulso() > 0;
}

// The order matters in a few places: the company must be settled before its name and currency are
// looked up, and the place of collection before its own name.
void tituloAfterInsert(Query &titulo, int empresaDaLista)
{
    auto &db = framework::DataBase();
    // The key is taken from the sequence now rather than at the post, because tituloBeforePost
    // already passes it to its queries.
    define(titulo, "SEQUENCIAL_TITULO_PAGAR",
           static_cast<qint64>(framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_TITULO_PAGAR"))));

    // Two companies are in play. The title takes the one chosen in the list, or the session's when
    // the list gives 0; with the list at 7 and the session at 3 the title belongs to 7, but the
    // place of collection below is still looked up with 3.
    const int sessao = framework::RetornaEmpresa();
    const int empresa = empresaDaLista != 0 ? empresaDaLista : sessao;
    define(titulo, "CODIGO_EMPRESA", empresa);
    define(titulo, "RAZAO_SOCIAL_EMPRESA",
           framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("CODIGO_EMPRESA"), {}, empresa));

    const QVariant localParametro = db.scalar(
        QStringLiteral("SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM XARVO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = $1"),
        {sessao});
    // A null covers both a company without a parameter row and a parameter left blank; the
    // session's company then serves as the place of collection.
    const QVariant local = localParametro.isNull() ? QVariant(sessao) : localParametro;
    define(titulo, "CODIGO_EMPRESA_LOCAL", local);
    define(titulo, "RAZAO_SOCIAL_LOCAL",
           framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("CODIGO_EMPRESA"), {}, local));

    define(titulo, "CODIGO_USUARIO", framework::RetornaCodigoUsuario());
    // This origin makes the issue-date rules apply: habilitarDataEmissao and step 14 of
    // tituloBeforePost look only at new titles with "D".
    define(titulo, "ORIGEM", QStringLiteral("D"));
    define(titulo, "USUARIO_CRIACAO", framework::RetornaUsuario());
    define(titulo, "MODALIDADE_PAGAMENTO", QStringLiteral("00"));
    // Zero instead of null matters most for columns such as VALOR, DESCONTO, TAXA_BOLETO and
    // VALOR_CARTEIRA, which aplicaRegrasDeEscrita leaves alone and which would otherwise be
    // inserted as null when the user skips them.
    for (const char *campo : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                              "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                              "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        define(titulo, campo, 0);
    // The code and its symbol are set as a pair. The user's choice is kept in the symbol, and step
    // 13 of tituloBeforePost derives the code from it again, taking whatever is not "%" as "V".
    define(titulo, "TIPO_DESCONTO", QStringLiteral("P"));
    define(titulo, "DESC_TIPO_DESCONTO", QStringLiteral("%"));

    // Picks one species among those the user may use: DUP first, then TIT, then the lowest code. A
    // user allowed AAA and TIT gets TIT, although AAA sorts first.
    const auto especie = db.exec(
        QStringLiteral("SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO"
                       "  FROM XARVO_FIN.ESPECIE_TITULO E"
                       "  JOIN XARVO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO"
                       " WHERE UPPER(TRIM(U.USUARIO)) = xarvo.usuario()"
                       " ORDER BY CASE E.CODIGO_ESPECIE WHEN 'DUP' THEN 0 WHEN 'TIT' THEN 1 ELSE 2 END, E.CODIGO_ESPECIE"
                       " LIMIT 1"));
    if (especie.rowCount() > 0) {
        define(titulo, "SEQUENCIAL_ESPECIE_TITULO", especie.value(0, 0));
        define(titulo, "CODIGO_ESPECIE", especie.value(0, 1));
        define(titulo, "DESCRICAO_ESPECIE_TITULO", especie.value(0, 2));
    } else {
        // Without a permitted species the row still opens, but the post requires a code that is
        // registered and allowed to the user, so one has to be chosen first.
        define(titulo, "SEQUENCIAL_ESPECIE_TITULO", 0);
        define(titulo, "CODIGO_ESPECIE", QString());
    }

    // The currency follows the title's company, not the session's. The left join keeps the
    // company's row when its currency has no entry in INDICE, so the code is still set and only
    // the description is null.
    const auto moeda = db.exec(QStringLiteral("SELECT E.CODIGO_INDICE, I.DESCRICAO, I.CIFRA, I.MASCARA"
                                              "  FROM XARVO_FIS.EMPRESA E"
                                              "  LEFT JOIN XARVO_FIN.INDICE I ON I.CODIGO_INDICE = E.CODIGO_INDICE"
                                              " WHERE E.CODIGO_EMPRESA = $1"),
                               {empresa});
    if (moeda.rowCount() > 0) {
        define(titulo, "CODIGO_INDICE", moeda.value(0, 0));
        define(titulo, "DESCRICAO_INDICE", moeda.value(0, 1));
    }

    // The other amounts borrow the format of VALOR, so a change to that field's format carries
    // over to them.
    const QString mascara = titulo.fieldByName(QStringLiteral("VALOR")).displayFormat();
    for (const char *campo : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        titulo.fieldByName(QLatin1String(campo)).setDisplayFormat(mascara);

    // Midnight agrees with the date rule of aplicaRegrasDeEscrita, which would strip a time of day
    // before the post anyway.
    define(titulo, "DATA_EMISSAO", QDateTime(QDate::currentDate(), QTime(0, 0)));
}

namespace {

// The stored values that tituloBeforeEdit puts in place of the ones the row was read with; legenda
// is the text of situacao.
struct Guardado {
    QVariant situacao, vencimento, legenda;
};

// Reads the table directly instead of running the full title query again. The CASE must give the
// same texts as the SITUACAO column of sqlTituloPagar, or the wording would change when editing
// begins. An approval code outside the four gives a null text, and a title no longer stored gives
// nullopt.
std::optional<Guardado> leGuardado(const Query &titulo)
{
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT T.SITUACAO_APROVACAO, T.DATA_VENCIMENTO,"
                       "       CASE T.SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado'"
                       "            WHEN 'A' THEN 'Aprovado' WHEN 'R' THEN 'Não Aprovado' END"
                       "  FROM XARVO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = $1"),
        {titulo.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Guardado{r.value(0, 0), r.value(0, 1), r.value(0, 2)};
}

} // namespace

void tituloBeforeEdit(Query &titulo)
{
    // An empty result has no current row, and so no key to look up.
    if (titulo.currentRow() < 0)
        return;
    const auto guardado = leGuardado(titulo);
    // The title is no longer stored, so the row keeps the values it was read with.
    if (!guardado)
        return;
    // The row as read, with the stored values in place of the old ones.
    QVariantList lidos;
    // The list is positional: it gets one value for each data field, in the order of fieldNames. A
    // field left out or added twice would shift every later value into the wrong column.
    for (const QString &nome : titulo.fieldNames()) {
        const platform::db::Field f = titulo.fieldByName(nome);
        // Stopping at the first field of another kind, instead of skipping it, depends on the data
        // fields coming first in the list.
        if (f.kind() != platform::db::FieldKind::Data)
            break;
        // The comparison ignores case, so it works whichever case the database reports the names
        // in. Fields other than these three keep their old value, the one they were read with.
        if (nome.compare(QLatin1String("SITUACAO_APROVACAO"), Qt::CaseInsensitive) == 0)
            lidos << guardado->situacao;
        else if (nome.compare(QLatin1String("SITUACAO"), Qt::CaseInsensitive) == 0)
            lidos << guardado->legenda;
        else if (nome.compare(QLatin1String("DATA_VENCIMENTO"), Qt::CaseInsensitive) == 0)
            lidos << guardado->vencimento;
        else
            lidos << f.oldValue();
    }
    titulo.refreshCurrentRow(lidos);
}

void tituloAfterEdit(Query &titulo, EditorTituloPagar *editor)
{
    // A fixed format, unlike the defaults of a new title, which copy the format of VALOR.
    titulo.fieldByName(QStringLiteral("VALOR_LIQUIDO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    if (editor)
        editor->ajustaOrigens();
}

void tituloBeforePost(Query &titulo, EditorTituloPagar *editor, const QDate &hoje)
{
    using platform::ui::MessageType;
    auto &db = framework::DataBase();
    // Taken once for steps 4, 9 and 16. A new title already has its key from tituloAfterInsert.
    const QVariant chave = valor(titulo, "SEQUENCIAL_TITULO_PAGAR");

    // 1
    if (texto(titulo, "MODALIDADE_PAGAMENTO").isEmpty())
        define(titulo, "MODALIDADE_PAGAMENTO", QStringLiteral("00"));

    // 2
    if (texto(titulo, "RAZAO_SOCIAL_FORNECEDOR").isEmpty())
        recusa(MessageType::Error, QStringLiteral("Fornecedor inexistente ou inativo!"));

    // 3
    const QString codigoEspecie = texto(titulo, "CODIGO_ESPECIE");
    // The code is what the user sees and types, while the table stores the species' number. The
    // number is looked up again on each post, so it cannot lag behind an edited code.
    const QVariant especie = framework::BuscaValor(QStringLiteral("XARVO_FIN.ESPECIE_TITULO"),
                                                   QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                                                   QStringLiteral("CODIGO_ESPECIE"), {}, codigoEspecie);
    // This leaves with an ordinary exception that carries the text, not with a message box and
    // Abort as recusa does, so the caller has to present it.
    if (especie.isNull())
        throw std::runtime_error(
            QStringLiteral("\"%1\" não é uma espécie de título cadastrada.").arg(codigoEspecie).toStdString());
    define(titulo, "SEQUENCIAL_ESPECIE_TITULO", especie);

    // 4
    define(titulo, "FAVORECIDO",
           db.scalar(QStringLiteral("SELECT SUBSTR(XARVO_FIN.DESCRICAO_TITULO($1), 1, 40)"), {chave}));

    // 5
    if (texto(titulo, "ORIGEM") == QLatin1String("C")) {
        // For origin "C" the document holds an enrolment number. " 1234 " is accepted after
        // trimming; "12A" or a blank makes the flag false and stops the post before the query
        // runs.
        bool numero = false;
        const qint64 matricula = texto(titulo, "DOCUMENTO").trimmed().toLongLong(&numero);
        if (!numero)
            throw std::runtime_error(QStringLiteral("\"%1\" não é um número de matrícula válido.")
                                         .arg(texto(titulo, "DOCUMENTO"))
                                         .toStdString());
        // The company is reached through the enrolment's grade and course, so an unknown number
        // and one of another company end in the same refusal.
        const QVariant achou = db.scalar(
            QStringLiteral("SELECT 1 FROM XARVO_ACAD.MATRICULA M"
                           "  JOIN XARVO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE"
                           "  JOIN XARVO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO"
                           " WHERE M.NUMERO_MATRICULA = $1 AND C.CODIGO_EMPRESA = CAST($2 AS integer)"),
            {matricula, valor(titulo, "CODIGO_EMPRESA")});
        if (achou.isNull())
            recusa(MessageType::Error, QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"));
    }

    // 6
    if (editor && editor->linhasDistribuicaoCusto() > 0) {
        // The limit belongs to the place of collection, not to the title's company, and is checked
        // only while the editor holds cost lines.
        const QVariant limite = db.scalar(
            QStringLiteral("SELECT DIAS_VENCIMENTO_FUTURO_PAGAR FROM XARVO_FIN.PARAMETROS"
                           " WHERE CODIGO_EMPRESA = CAST($1 AS integer)"),
            {valor(titulo, "CODIGO_EMPRESA_LOCAL")});
        const QDate emissao = titulo.fieldByName(QStringLiteral("DATA_EMISSAO")).asDate();
        const QDate vencimento = titulo.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate();
        // A null, zero or negative limit means none, and a missing date skips the check. With a
        // limit of 30 and an issue date of 1 January, 31 January is 30 days away and passes; 1
        // February is 31 days away and is refused.
        if (!limite.isNull() && limite.toInt() > 0 && emissao.isValid() && vencimento.isValid()
            && emissao.daysTo(vencimento) > limite.toInt())
            recusa(MessageType::Information,
                   QStringLiteral("Data vencimento maior que %1 dias!").arg(limite.toInt()));
    }

    // 7
    const auto fornecedor = db.exec(QStringLiteral("SELECT SITUACAO, ID_ENTIDADE FROM XARVO_MAT.FORNECEDOR"
                                                   " WHERE CODIGO_FORNECEDOR = CAST($1 AS integer)"),
                                    {valor(titulo, "CODIGO_FORNECEDOR")});
    // Two separate blocks apply: the supplier's own status "I", and the registry entity behind it
    // being inactive. A supplier without an entity is judged by its status alone.
    if (fornecedor.rowCount() > 0) {
        if (fornecedor.value(0, 0).toString() == QLatin1String("I"))
            recusa(MessageType::Error, QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"));
        const QVariant entidade = fornecedor.value(0, 1);
        if (!entidade.isNull() && framework::EntidadeAtiva(entidade.toDouble()) == 0)
            recusa(MessageType::Error,
                   QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. "
                                  "Verificar o Cadastro de Entidades! "));
    }

    // 8
    if (texto(titulo, "ORIGEM") == QLatin1String("T") && titulo.fieldByName(QStringLiteral("CONTRATO_CAMBIO")).asInteger() == 0
        && vazioOuZero(valor(titulo, "ID_CONTRATO_CAMBIO"))) {
        // Reached only for origin "T" without an exchange contract, neither linked from the
        // contract's side nor named on the title; an ordinary contract is then required.
        if (vazioOuZero(valor(titulo, "ID_CONTRATO")))
            recusa(MessageType::Warning, QStringLiteral("É necessário informar o contrato !"));
        // A contract without a supplier suits any supplier. One that names a supplier must name
        // the title's, and the contract type must be one of the three listed.
        const QVariant contrato = db.scalar(
            QStringLiteral("SELECT 1 FROM XARVO_FIN.CONTRATO C"
                           "  JOIN XARVO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
                           " WHERE C.ID_CONTRATO = CAST($1 AS integer) AND TC.TIPO IN ('FO', 'DP', 'CG')"
                           "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = CAST($2 AS integer))"),
            {valor(titulo, "ID_CONTRATO"), valor(titulo, "CODIGO_FORNECEDOR")});
        if (contrato.isNull())
            recusa(MessageType::Warning, QStringLiteral("Este contrato não pertence a este fornecedor !"));
    }

    // 9
    const auto abatimentos = db.exec(
        QStringLiteral("SELECT H.COMPLEMENTO FROM XARVO_FIN.HISTORICO_OCORRENCIA H"
                       "  JOIN XARVO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
                       " WHERE H.SEQUENCIAL_TITULO_PAGAR = $1 AND O.TIPO_COMPLEMENTO = 'N'"
                       "   AND O.CAMPO_MODIFICACAO = 'A' AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1"),
        {chave});
    Decimal abatimento;
    // The rebate is the sum of the amounts written in the title's occurrences, so a figure typed
    // straight into the field is replaced. Complements "1.000,00" and "10,50" give 1010.50, and no
    // occurrences give zero.
    for (int i = 0; i < abatimentos.rowCount(); ++i)
        abatimento = abatimento + valorComplemento(abatimentos.value(i, 0).toString());
    // The field is set only when the amount differs, so an unchanged rebate is not touched. The
    // null test is separate so that an empty field also receives the computed sum when that sum is
    // zero.
    if (Decimal::fromVariant(valor(titulo, "ABATIMENTO")) != abatimento
        || titulo.fieldByName(QStringLiteral("ABATIMENTO")).isNull())
        define(titulo, "ABATIMENTO", abatimento.toVariant());

    // 10
    if (!empresaPermitida(valor(titulo, "CODIGO_EMPRESA")))
        recusa(MessageType::Error, QStringLiteral("Empresa não permitida para este usuário! "));
    // sqlTituloPagar returns only titles whose two companies are both permitted, so a title saved
    // outside that set would drop out of the user's own list.
    if (!empresaPermitida(valor(titulo, "CODIGO_EMPRESA_LOCAL")))
        recusa(MessageType::Error, QStringLiteral("Local de Cobrança não permitido para este usuário! "));

    // 11
    if (!Decimal::fromVariant(valor(titulo, "DESCONTO")).isZero()
        && titulo.fieldByName(QStringLiteral("DATA_DESCONTO")).isNull()) {
        // recusa does not return, so steps 11 and 12 show the message, move the focus to the field
        // at fault and abort by themselves, in that order.
        Messages::error(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data "
                                       "Limite do Desconto. Por favor, verifique!"));
        if (editor)
            editor->focaDataDesconto();
        platform::ui::abortSilently();
    }

    // 12
    if (!especiePermitida(codigoEspecie)) {
        Messages::error(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"));
        if (editor)
            editor->focaEspecie();
        platform::ui::abortSilently();
    }

    // 13
    define(titulo, "TIPO_DESCONTO",
           texto(titulo, "DESC_TIPO_DESCONTO") == QLatin1String("%") ? QStringLiteral("P") : QStringLiteral("V"));

    // 14
    if (titulo.state() == Query::State::Insert && texto(titulo, "ORIGEM") == QLatin1String("D")) {
        // Zero or less leaves the issue date unrestricted.
        const int dias = diasEmissaoTituloAvulso();
        if (dias > 0) {
            const QDate emissao = titulo.fieldByName(QStringLiteral("DATA_EMISSAO")).asDate();
            const QDate primeira = hoje.addDays(-dias);
            // Both ends are included. With 5 days and today 10 March, the dates from 5 to 10 March
            // pass, and an empty date is refused. Once accepted, the date is locked in the editor.
            if (emissao.isValid() && emissao >= primeira && emissao <= hoje) {
                if (editor)
                    editor->travaDataEmissao();
            } else {
                Messages::warning(QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2")
                                      .arg(primeira.toString(QStringLiteral("dd/MM/yyyy")),
                                           hoje.toString(QStringLiteral("dd/MM/yyyy"))),
                                  nullptr, QStringLiteral("Atenção"));
                platform::ui::abortSilently();
            }
        }
    }

    // 15
    const QVariant favorecido = valor(titulo, "CODIGO_FAVORECIDO");
    // Without a payee a leftover account must be cleared, or the title would keep pointing at the
    // account of a previous payee.
    if (favorecido.isNull() || favorecido.toDouble() <= 0) {
        define(titulo, "ID_CONTA_CORRENTE_ENTIDADE", QVariant());
    } else {
        // Looks for an account registered under the supplier's entity in favour of the payee's
        // entity. If there are several the lowest identifier wins, so repeated saves choose the
        // same one.
        define(titulo, "ID_CONTA_CORRENTE_ENTIDADE",
               db.scalar(QStringLiteral("SELECT C.ID_CONTA_CORRENTE_ENTIDADE FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE C"
                                        "  JOIN XARVO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE"
                                        "  JOIN XARVO_MAT.FORNECEDOR P ON P.ID_ENTIDADE = C.ID_ENTIDADE_FAVORECIDO"
                                        " WHERE F.CODIGO_FORNECEDOR = CAST($1 AS integer)"
                                        "   AND P.CODIGO_FORNECEDOR = CAST($2 AS integer)"
                                        " ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1"),
                         {valor(titulo, "CODIGO_FORNECEDOR"), favorecido}));
    }

    // 16
    if (titulo.state() == Query::State::Edit) {
        // The stored row is read again because the title may have been approved elsewhere after
        // this edit began.
        const auto guardado = db.exec(QStringLiteral("SELECT CODIGO_FAVORECIDO, SITUACAO_APROVACAO"
                                                     "  FROM XARVO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"),
                                      {chave});
        if (guardado.rowCount() > 0) {
            const QVariant antes = guardado.value(0, 0);
            const bool antesPositivo = !antes.isNull() && antes.toDouble() > 0;
            const bool novoPositivo = !favorecido.isNull() && favorecido.toDouble() > 0;
            // Null, zero and negative codes all mean no payee, so going from null to 0 is no
            // change. From 5 to 7, from null to 7 and from 5 to null are changes, and they are
            // refused once the stored title is approved.
            const bool mudou = (novoPositivo && (!antesPositivo || antes.toLongLong() != favorecido.toLongLong()))
                || (antesPositivo && !novoPositivo);
            if (mudou && guardado.value(0, 1).toString() == QLatin1String("A"))
                recusa(MessageType::Error,
                       QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso "
                                      "necessário desfaça o processo de aprovação!"));
        }
    }

    // Must stay last: it normalises the values the steps above have set, and still needs the row
    // in its insert or edit state to tell which rules apply.
    aplicaRegrasDeEscrita(titulo);
}

void tituloAfterPost(Query &titulo, EditorTituloPagar *editor)
{
    if (!editor)
        return;
    // The editor calls follow the post, when the title's values have passed the checks.
    editor->GeraCustoTituloPagar();
    // A setting that is missing or not a number converts to 0 and leaves the company open.
    if (framework::ValorConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1
        && !titulo.fieldByName(QStringLiteral("CODIGO_EMPRESA")).isNull())
        editor->travaEmpresa();
    editor->ajustaOrigens();
}

} // namespace payables
