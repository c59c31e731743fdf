/*
 * Finds out whether a CNPJ or CPF is registered and active in a state, by plain text search in the
 * XML that the company's NF-e manager returns. ConsultaCNPJ drives a run: it clears the state,
 * checks document and UF, has ConsultaCadastro obtain the answer and turns the answer's cStat into
 * the result. ConsultaCadastro takes the XML from the cache table or over HTTP and passes its
 * first infCad block to LeBloco; for a 112 answer ConsultaCNPJ calls LeBloco again, block by
 * block. The outcome stays in m_cadastro and m_resultado until the next run.
 */
#include "consultacadastro.h"

#include "integrationerror.h"

#include "framework/textroutines.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"

#include <QRegularExpression>

namespace integrations {

namespace {

// Upper case matters: the look-up in UfValida is case-sensitive, so "sp" is refused.
const QStringList Estados = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                             "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The registry's texts come HTML-escaped.
QString decodeEntities(const QString &text)
{
    // Decodes in one pass over the original text, so decoded output is not decoded again:
    // "&amp;lt;" becomes "&lt;" and not "<". Entities outside this list stay as they are.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|amp|lt|gt|quot|apos);"));
    QString out;
    int last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else {
            // Numeric entities: "&#233;" is read as decimal and "&#xE9;" as hexadecimal, both
            // giving "é". A number too large for uint leaves ok false, and the entity is then
            // copied unchanged.
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            out += ok ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1) : m.captured(0);
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Checks the last two digits of a CPF (tamanho 11) or CNPJ (tamanho 14) by the modulus 11 rule.
// The caller must pass digits only.
bool digitosValidos(const QString &d, int tamanho)
{
    // The length test comes first because it guards the indexing that follows. One digit repeated
    // is refused explicitly since it can satisfy the arithmetic: eleven ones give the sum 54,
    // remainder 10 and check digit 1.
    if (d.size() != tamanho || d == QString(tamanho, d.at(0)))
        return false;
    // Computes the check digit that follows the first n digits. CPF weights fall from n + 1 to 2;
    // CNPJ weights run 2 to 9 from the right and start over, so n = 12 gives
    // 5,4,3,2,9,8,7,6,5,4,3,2. For the CPF 12345678909 the first sum is 210, remainder 1, digit 0;
    // the second is 255, remainder 2, digit 9.
    const auto digito = [&](int n) {
        int soma = 0;
        for (int i = 0; i < n; ++i) {
            const int peso = tamanho == 11 ? n + 1 - i : (n - i - 1) % 8 + 2;
            soma += d.at(i).digitValue() * peso;
        }
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both map to 0.
        const int resto = soma % 11;
        return resto < 2 ? 0 : 11 - resto;
    };
    return digito(tamanho - 2) == d.at(tamanho - 2).digitValue() && digito(tamanho - 1) == d.at(tamanho - 1).digitValue();
}

} // namespace

QString NomeDocumento(TTipoDocumentoConsulta tipo)
{
    switch (tipo) {
    case TTipoDocumentoConsulta::tdCNPJ:
        return QStringLiteral("CNPJ");
    case TTipoDocumentoConsulta::tdIE:
        return QStringLiteral("IE");
    case TTipoDocumentoConsulta::tdCPF:
        // Leaves the switch for the shared return below, which also gives every other value of the
        // enumeration type a result.
        break;
    }
    return QStringLiteral("CPF");
}

QString GetValueTag(const QString &sTag, const QString &sXML)
{
    // The opening tag is matched literally, so an element written with attributes is not found.
    const QString abre = QLatin1Char('<') + sTag + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + sTag + QLatin1Char('>');
    const int inicio = sXML.indexOf(abre);
    const int fim = sXML.indexOf(fecha);
    // Also gives an empty text when the first closing tag stands before the end of the first
    // opening one; the length computed below would otherwise be negative, and mid() takes a
    // negative length as "up to the end".
    if (inicio < 0 || fim < 0 || fim < inicio + abre.size())
        return {};
    return sXML.mid(inicio + abre.size(), fim - inicio - abre.size());
}

bool FindString(const QString &sSubString, const QString &sString)
{
    return sString.contains(sSubString);
}

bool DocumentoValido(const QString &documento)
{
    // Punctuation is dropped first, so a formatted document passes as well as a bare one.
    const QString d = framework::SoNumeros(documento);
    return digitosValidos(d, 14) || digitosValidos(d, 11);
}

bool UfValida(const QString &uf)
{
    return Estados.contains(uf);
}

TConsultaCadastro::TConsultaCadastro(platform::db::Session &dataBase)
    : FDataBase(dataBase)
{
}

void TConsultaCadastro::Inicializa(double codigoEmpresa)
{
    m_codigoEmpresa = codigoEmpresa;
    m_cadastro = TXMLCadastro();
    m_resultado = -1;
}

void TConsultaCadastro::progresso(const QString &texto)
{
    // Calling an empty std::function throws std::bad_function_call, so without a receiver the text
    // is simply dropped.
    if (m_progresso)
        m_progresso(texto);
}

QString TConsultaCadastro::LinhaEndereco() const
{
    return m_cadastro.Endereco + QLatin1Char(' ') + m_cadastro.Numero + QLatin1Char(' ') + m_cadastro.Bairro
        + QLatin1Char(' ') + m_cadastro.Cidade + QLatin1Char('-') + m_cadastro.UF;
}

// Fills cadastro from the cache or the service. HTTP and integration errors come back as text in
// MotivoRetorno; other exceptions, such as those of the database calls, go on to ConsultaCNPJ.
void TConsultaCadastro::ConsultaCadastro(const QString &cnpj, const QString &uf, TXMLCadastro &cadastro)
{
    // Clearing SituacaoRetorno is what makes ConsultaCNPJ report -1, as an empty code matches
    // neither 111 nor 112.
    const auto falha = [&](const QString &motivo) {
        cadastro.SituacaoCadastro.clear();
        cadastro.SituacaoRetorno.clear();
        cadastro.MotivoRetorno = motivo;
    };
    const auto parametros = FDataBase.exec(
        QStringLiteral("SELECT e.cnpj, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha"
                       "  FROM xarvo_nfe.parametros p"
                       "  JOIN xarvo_fis.empresa e ON e.codigo_empresa = p.codigo_empresa"
                       " WHERE p.codigo_empresa = xarvo.pkg_xarvo_get_empresa()"));
    if (parametros.rowCount() == 0) {
        falha(QStringLiteral("Parametros NFE não configurado para a empresa"));
        return;
    }
    const QString cgc = parametros.value(0, 0).toString();
    const QString host = parametros.value(0, 1).toString().trimmed();
    const QString porta = parametros.value(0, 2).toString();
    const QString grupo = parametros.value(0, 3).toString();
    const QString base = (host.startsWith(QLatin1String("http")) ? host : QStringLiteral("http://") + host)
        + QLatin1Char(':') + porta;

    try {
        QString xml;
        const auto cache = FDataBase.exec(
            QStringLiteral("SELECT xml FROM xarvo.cache_cadastro WHERE cnpj = $1 AND uf = $2"
                           "   AND data >= xarvo.sysdate() - interval '1 day' ORDER BY data DESC"),
            {cnpj, uf});
        // Rows come newest first, and the first one holding a cStat is used. If none does, xml
        // stays empty and the service is asked.
        for (int i = 0; i < cache.rowCount() && xml.isEmpty(); ++i)
            if (FindString(QStringLiteral("<cStat>"), cache.value(i, 0).toString()))
                xml = cache.value(i, 0).toString();

        if (xml.isEmpty()) {
            platform::http::Request request;
            request.method = "GET";
            // The values are encoded because a group name with a space or "&" would otherwise
            // break up the query string.
            request.url = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + platform::http::encodeQueryValue(grupo)
                + QStringLiteral("&cnpj=") + platform::http::encodeQueryValue(cgc)
                + QStringLiteral("&CNPJConsCad=") + platform::http::encodeQueryValue(cnpj)
                + QStringLiteral("&UF=") + platform::http::encodeQueryValue(uf);
            request.addHeader("encode", "true");
            request.addHeader("cnpj", cgc.toUtf8());
            request.addHeader("grupo", grupo.toUtf8());
            request.user = parametros.value(0, 4).toString();
            request.password = parametros.value(0, 5).toString();
            request.connectTimeoutMs = m_timeoutMs;
            request.timeoutMs = m_timeoutMs;
            const platform::http::Response response = platform::http::send(request);
            // Thrown before the cache is written, so an HTTP error is not stored; the handler
            // below turns it into MotivoRetorno.
            if (response.status < 200 || response.status > 299)
                throw IntegrationError(QStringLiteral("HTTP %1 do gerenciador de NF-e").arg(response.status));
            xml = QString::fromUtf8(response.body);
            // Only an answer with a cStat, whatever its value, and of at most 4000 characters is
            // cached. A longer one is still used for this run but fetched again next time.
            if (xml.size() <= 4000 && FindString(QStringLiteral("<cStat>"), xml)) {
                // Purging, removing the pair's earlier row and inserting the new one belong to one
                // transaction, so that the old answer is not lost without its replacement. The
                // INSERT gives no data value, so the table has to supply the time that the cache
                // query filters on.
                platform::db::Transaction transaction(FDataBase);
                FDataBase.command(QStringLiteral("DELETE FROM xarvo.cache_cadastro"
                                                 " WHERE data <= date_trunc('day', xarvo.sysdate() - interval '2 days')"));
                FDataBase.command(QStringLiteral("DELETE FROM xarvo.cache_cadastro WHERE cnpj = $1 AND uf = $2"),
                                  {cnpj, uf});
                FDataBase.command(QStringLiteral("INSERT INTO xarvo.cache_cadastro (cnpj, uf, xml) VALUES ($1, $2, $3)"),
                                  {cnpj, uf, xml});
                transaction.commit();
            }
        }
        cadastro.XML = xml;

        // The service can report its own failure as text. Both spellings are tested because this
        // search is case-sensitive.
        if (xml.contains(QLatin1String("EXCEPTION")) || xml.contains(QLatin1String("EspdManNFeException"))) {
            QString motivo = xml;
            // The longer name must go first: the removal ignores case, so taking out "EXCEPTION"
            // earlier would leave "EspdManNFe" in the message.
            for (const char *tirar : {"EspdManNFeException", "EXCEPTION", "|", ";"})
                motivo.remove(QString::fromLatin1(tirar), Qt::CaseInsensitive);
            falha(motivo);
            return;
        }
        cadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), xml);
        cadastro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), xml);
        LeBloco(GetValueTag(QStringLiteral("infCad"), xml), xml, cadastro, true);
    } catch (const platform::http::HttpError &error) {
        falha(error.message());
    } catch (const IntegrationError &error) {
        falha(error.message());
    }
}

// The values are read from bloco; xml serves only to test whether the city tags occur. A missing
// tag empties its field.
void TConsultaCadastro::LeBloco(const QString &bloco, const QString &xml, TXMLCadastro &cadastro, bool comEndereco)
{
    cadastro.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), bloco);
    cadastro.Nome = decodeEntities(GetValueTag(QStringLiteral("xNome"), bloco));
    cadastro.Fantasia = decodeEntities(GetValueTag(QStringLiteral("xFant"), bloco));
    cadastro.CNPJ = GetValueTag(QStringLiteral("CNPJ"), bloco);
    cadastro.IE = GetValueTag(QStringLiteral("IE"), bloco);
    cadastro.UF = GetValueTag(QStringLiteral("UF"), bloco);
    cadastro.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), bloco);
    cadastro.CNAE = GetValueTag(QStringLiteral("CNAE"), bloco);
    if (!comEndereco)
        return;
    cadastro.Endereco = decodeEntities(GetValueTag(QStringLiteral("xLgr"), bloco));
    const QString complemento = decodeEntities(GetValueTag(QStringLiteral("xCpl"), bloco));
    if (!complemento.isEmpty())
        cadastro.Endereco += QStringLiteral(", ") + complemento;
    cadastro.Numero = GetValueTag(QStringLiteral("nro"), bloco);
    cadastro.Bairro = decodeEntities(GetValueTag(QStringLiteral("xBairro"), bloco));
    if (FindString(QStringLiteral("<xMun>"), xml))
        cadastro.Cidade = decodeEntities(GetValueTag(QStringLiteral("xMun"), bloco));
    // An absent city or a "-" is replaced by the name stored for the IBGE municipality code. The
    // query relies on cadastro.UF, so UF has to be read before this step.
    if ((cadastro.Cidade.isEmpty() || cadastro.Cidade == QLatin1String("-")) && FindString(QStringLiteral("<cMun>"), xml)) {
        const QVariant cidade = FDataBase.scalar(
            QStringLiteral("SELECT descricao FROM xarvo_fin.cidade WHERE codigo_municipio_ibge::text = $1 AND uf = $2"
                           " ORDER BY id_cidade LIMIT 1"),
            {GetValueTag(QStringLiteral("cMun"), bloco), cadastro.UF});
        if (cidade.isValid())
            cadastro.Cidade = cidade.toString();
    }
    // Kept as bare digits here; ConsultaCNPJ inserts the hyphen, turning "12345678" into
    // "12345-678".
    cadastro.CEP = framework::SoNumeros(GetValueTag(QStringLiteral("CEP"), bloco));
}

int TConsultaCadastro::ConsultaCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf)
{
    QString codigo;
    try {
        progresso(QStringLiteral("Incializando variáveis de ambiente"));
        // Done before the checks, so that an early return does not leave the registration of the
        // previous run in place.
        Inicializa(codigoEmpresa);
        const QString documento = framework::SoNumeros(cnpj);
        if (!DocumentoValido(documento) || !UfValida(uf)) {
            m_cadastro.MotivoRetorno = !DocumentoValido(documento) ? QStringLiteral("CNPJ/CPF inválido: %1").arg(cnpj)
                                                                  : QStringLiteral("UF inválida: %1").arg(uf);
            progresso(QStringLiteral("Retorno:  - ") + m_cadastro.MotivoRetorno);
            return m_resultado = -1;
        }
        progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));
        // The answer goes to a local object first. For a code other than 111 and 112 only the XML,
        // the code and the reason reach m_cadastro.
        TXMLCadastro cadastro;
        ConsultaCadastro(documento, uf, cadastro);
        progresso(QStringLiteral("Analisando retorno"));
        m_cadastro.XML = cadastro.XML;
        m_cadastro.SituacaoRetorno = cadastro.SituacaoRetorno;
        m_cadastro.MotivoRetorno = cadastro.MotivoRetorno;
        codigo = cadastro.SituacaoRetorno;

        if (codigo == QLatin1String("111")) {
            m_cadastro = cadastro;
            if (!m_cadastro.CEP.isEmpty())
                m_cadastro.CEP.insert(5, QLatin1Char('-'));
            m_resultado = m_cadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
        } else if (codigo == QLatin1String("112")) {
            // The customer's stored state registration, digits only, helps to choose among several
            // blocks. It is empty when there is no such customer, and the loop then ignores it.
            const QString ieCliente = FDataBase
                .scalar(QStringLiteral("SELECT xarvo.so_numero(inscricao_estadual) FROM xarvo_fin.cliente"
                                       " WHERE xarvo.so_numero(cgc) = xarvo.so_numero($1)"
                                       " ORDER BY codigo_cliente LIMIT 1"),
                        {documento})
                .toString();
            QString resto = cadastro.XML;
            const QString abre = QStringLiteral("<infCad>");
            const QString fecha = QStringLiteral("</infCad>");
            // Each turn overwrites m_cadastro, and the search ends at the first block that is
            // active or whose IE is the customer's. With an inactive block followed by an active
            // one, the second is kept and the result is 0. If no block qualifies, the last one
            // read stays with result 1; with no block at all the result remains -1 from
            // Inicializa.
            while (resto.contains(abre) && resto.contains(fecha)) {
                const QString bloco = GetValueTag(QStringLiteral("infCad"), resto);
                TXMLCadastro lido = cadastro;
                LeBloco(bloco, resto, lido, FindString(QStringLiteral("<ender>"), bloco));
                m_cadastro = lido;
                if (!m_cadastro.CEP.isEmpty())
                    m_cadastro.CEP.insert(5, QLatin1Char('-'));
                m_resultado = lido.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
                if (m_resultado == 0 || (!ieCliente.isEmpty() && framework::SoNumeros(lido.IE) == ieCliente))
                    break;
                // Cuts off everything up to the end of this block, so GetValueTag finds the next
                // one and the loop is sure to end.
                resto = resto.mid(resto.indexOf(fecha) + fecha.size());
            }
        } else {
            m_resultado = -1;
        }
        progresso(QStringLiteral("Retorno: ") + codigo + QStringLiteral(" - ") + m_cadastro.MotivoRetorno);
    } catch (const std::exception &) {
        // The exception's own text is not passed on; the caller gets -1 and this progress line.
        progresso(QStringLiteral("Conexão com eDoc falhou"));
        m_resultado = -1;
    }
    return m_resultado;
}

} // namespace integrations
