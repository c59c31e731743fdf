/*
 * Turns a message template and the statement's values into a finished e-mail or a refusal text,
 * and stores a finished e-mail in the outbox tables. montaEmailAcerto only computes. Its caller
 * tests which alternative the variant holds and passes an EmailAcerto on to enfileiraEmailAcerto,
 * which does the database work. The two share no state, so a refused e-mail leaves no trace in the
 * database.
 */
#include "emailacerto.h"

#include "framework/sqltext.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace purchase_orders::settlement {

std::variant<EmailAcerto, QString> montaEmailAcerto(const ModeloEmail &modelo, const ValoresEmail &v)
{
    // Each replacement works on the result of the one before, so the values go in one after
    // another. With comPecuarista false, as for the subject, a <NOME_PECUARISTA> tag stays in the
    // text as written.
    auto substitui = [&v](QString texto, bool comPecuarista) {
        if (comPecuarista)
            texto = framework::SubstituiTexto(texto, QStringLiteral("<NOME_PECUARISTA>"), v.pecuarista);
        texto = framework::SubstituiTexto(texto, QStringLiteral("<DATA_ABATE>"), v.dataAbate);
        texto = framework::SubstituiTexto(texto, QStringLiteral("<NOME_FANTASIA_EMPRESA>"), v.nomeFantasiaEmpresa);
        texto = framework::SubstituiTexto(texto, QStringLiteral("<CIDADE_EMPRESA>"), v.cidadeEmpresa);
        return framework::SubstituiTexto(texto, QStringLiteral("<UF_EMPRESA>"), v.ufEmpresa);
    };
    EmailAcerto email;
    email.assunto = substitui(modelo.assunto, false);
    email.mensagem = substitui(modelo.mensagem, true);
    // The template's sender wins over the buyer's address, and a sender made of blanks counts as
    // missing. The sender is checked before the recipient, so when both are missing the user is
    // told about the sender first.
    email.remetente = modelo.remetente.trimmed().isEmpty() ? v.emailComprador.trimmed() : modelo.remetente.trimmed();
    if (email.remetente.isEmpty())
        return QStringLiteral("É necessário configurar o e-mail do Setor de Compras. (Cadastro Empresa -> Parâmetros "
                              "Internet ->  E-Mail Setor Compras)");
    if (v.emailPecuarista.trimmed().isEmpty())
        return QStringLiteral("Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail "
                              "configurado\r\nnos Dados Gerais da Entidade ou então e-mail do tipo \"Pessoal\" na "
                              "relação de e-mails\r\ncadastrados.");
    email.destinatario = v.emailPecuarista.trimmed();
    if (email.assunto.isEmpty())
        email.assunto = QStringLiteral("Falha envio/estrutura Integração Safe Trace");
    return email;
}

int enfileiraEmailAcerto(platform::db::Session &session, const EmailAcerto &email, int processo, int empresa,
                         const QList<Anexo> &anexos)
{
    platform::db::Transaction transacao(session);
    // The id is drawn before the inserts because the notification row and its attachment rows all
    // carry it.
    const int id = session.scalar(QStringLiteral("SELECT nextval('xarvo.sq_notificacao')")).toInt();
    session.exec(QStringLiteral("INSERT INTO XARVO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO,"
                                " USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA,"
                                " CHAVE, CODIGO_EMPRESA)"
                                " VALUES ($1, $2, CAST(xarvo.sysdate() AS date), TRIM(xarvo.usuario()), 'E', $3, $4, $5,"
                                " $6, 0, 'XARVO_PEC.LOTE_ABATE', 0, $7)"),
                 {id, processo, email.remetente, email.destinatario, email.assunto, email.mensagem, empresa});
    // Attachment rows take their own ids from a second sequence and point back through $1. An
    // empty list queues the message alone.
    for (const Anexo &a : anexos)
        session.exec(QStringLiteral("INSERT INTO XARVO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO,"
                                    " NOME_ARQUIVO) VALUES (nextval('xarvo.sq_notificacao_anexo'), $1, $2, $3)"),
                     {id, a.conteudo, a.nomeArquivo});
    transacao.commit();
    return id;
}

} // namespace purchase_orders::settlement
