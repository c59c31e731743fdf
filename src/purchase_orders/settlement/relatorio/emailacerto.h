#pragma once

// The settlement e-mail: its text from the process's templates and the
// statement's values, and its queuing in the outbox (XARVO.NOTIFICACAO and
// NOTIFICACAO_ANEXO, ENVIADO = 0). Nothing here sends mail.

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

namespace platform::db {
class Session;
}

namespace purchase_orders::settlement {

// The process's templates (XARVO.PROCESSO_NOTIFICACAO 8 and its AUTO_TEXTO).
struct ModeloEmail {
    int processo = 8;
    QString remetente; // REMETENTE_DEFAULT
    QString assunto;
    QString mensagem;
};

// What the statement's first row gives the e-mail.
struct ValoresEmail {
    QString dataAbate, nomeFantasiaEmpresa, cidadeEmpresa, ufEmpresa, pecuarista;
    QString emailComprador, emailPecuarista;
};

struct EmailAcerto {
    QString remetente, destinatario, assunto, mensagem;
};

// The e-mail, or the message that refuses it (no sender, no producer address).
std::variant<EmailAcerto, QString> montaEmailAcerto(const ModeloEmail &modelo, const ValoresEmail &valores);

struct Anexo {
    QString nomeArquivo;
    QByteArray conteudo;
};

// Queues the e-mail and every attachment in one transaction (the session's
// own, or the caller's when one is open); returns the notification's id.
// Throws DbError, and then nothing is queued.
int enfileiraEmailAcerto(platform::db::Session &session, const EmailAcerto &email, int processo, int empresa,
                         const QList<Anexo> &anexos);

} // namespace purchase_orders::settlement
