/*
 * Sends one message over SMTP in a blocking libcurl transfer. sendMail() composes the full message
 * first, so an address that is refused throws before a connection is opened, then sets the
 * envelope, TLS and login on a new handle. While curl_easy_perform() runs, le() feeds it the
 * composed bytes from a Leitura, which remembers how far the reading has come.
 */
#include "platform/mail/smtpclient.h"

#include "platform/mail/mailerror.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace platform::mail {

namespace {

// The composed message and the read position, which stays between 0 and the size of dados.
struct Leitura {
    QByteArray dados;
    qsizetype posicao = 0;
};

// Returning 0 tells curl that the message is complete: 100 bytes with a 64-byte buffer go out as
// 64, 36 and then 0.
size_t le(char *buffer, size_t size, size_t nitems, void *userdata)
{
    auto *leitura = static_cast<Leitura *>(userdata);
    const size_t resta = size_t(leitura->dados.size() - leitura->posicao);
    const size_t n = std::min(resta, size * nitems);
    std::memcpy(buffer, leitura->dados.constData() + leitura->posicao, n);
    leitura->posicao += qsizetype(n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

void sendMail(const SmtpSettings &settings, const MailMessage &message)
{
    Leitura leitura{composeMessage(message), 0};
    // The host is pasted into a URL below, where a slash or an at sign would change which part is
    // read as the host.
    if (settings.host.isEmpty() || settings.host.contains(QLatin1Char('/')) || settings.host.contains(QLatin1Char('@')))
        throw MailError(QStringLiteral("Servidor de e-mail (SMTP) não configurado."));

    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(iniciado);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError(QStringLiteral("Não foi possível iniciar o envio do e-mail."));
    CURL *c = curl.get();

    const QByteArray esquema = settings.security == SmtpSettings::Security::Tls ? "smtps://" : "smtp://";
    const QByteArray url = esquema + settings.host.toUtf8() + ':' + QByteArray::number(settings.port);
    // composeMessage() has already checked these addresses, so they hold no angle bracket that
    // would close the envelope form early.
    const QByteArray de = '<' + message.from.toUtf8() + '>';
    std::unique_ptr<curl_slist, ListDeleter> destinatarios;
    for (const QString &a : message.to) {
        const QByteArray r = '<' + a.toUtf8() + '>';
        // release() gives up the list before reset() takes the returned head; otherwise reset()
        // would free the entries just extended. curl copies the text, so r may go out of scope.
        destinatarios.reset(curl_slist_append(destinatarios.release(), r.constData()));
    }
    const QByteArray usuario = settings.user.toUtf8();
    const QByteArray senha = settings.password.toUtf8();
    const QByteArray ca = settings.caFile.toLocal8Bit();

    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Restricts the handle to mail protocols, whatever else this libcurl supports.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(settings.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(settings.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of
    // continuing in clear text.
    if (settings.security == SmtpSettings::Security::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!settings.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, le);
    // curl keeps this pointer, so leitura has to outlive the transfer.
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // curl may leave the error buffer empty; the generic text for the code then stands in.
        const QString detalhe = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
        throw MailError(QStringLiteral("Problemas no envio do e-mail: %1").arg(detalhe));
    }
}

} // namespace platform::mail
