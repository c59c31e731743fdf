/*
 * Looks up Brazilian postcodes through a SOAP service and adds what it learns to the local city
 * and postcode tables. Consulta handles one postcode: it normalises the text, calls the service,
 * keeps the first result in m_dados and lets SincronizaTabelas insert missing rows; it returns 0
 * when found, -1 when there is no result and 9 on an error described in m_erro. ConsultaEndereco
 * searches by address and only returns a list, leaving m_dados and the tables alone. Both build a
 * new service object per call from m_config.
 */
#include "consultacep.h"

#include "framework/globalroutines.h"
#include "platform/db/session.h"
#include "platform/soap/soaperror.h"

#include "soap/ActionWS.h"
#include "soap/unit_U_SDMCep.h"

#include <QDir>

namespace integrations {

namespace {

// "12345678" becomes "12345-678". Texts of five characters or fewer stay unchanged, as nothing
// would follow the hyphen.
QString comTraco(QString cep)
{
    if (cep.size() >= 6 && !cep.contains(QLatin1Char('-')))
        cep.insert(5, QLatin1Char('-'));
    return cep;
}

} // namespace

ServicoCepConfig ServicoCepConfig::fromEnvironment()
{
    // Only host and token come from the environment, empty when unset; the time-outs and CA file
    // keep the defaults of the structure.
    ServicoCepConfig config;
    config.host = qEnvironmentVariable("XARVO_CEP_HOST");
    config.token = qEnvironmentVariable("XARVO_CEP_TOKEN");
    return config;
}

std::unique_ptr<soap::U_SDMCep::ISDMCep> ObtemServicoCep(bool useWSDL, const QString &addr,
                                                         const ServicoCepConfig &config)
{
    Q_UNUSED(useWSDL);
    soap::U_SDMCep::initialize();
    platform::soap::TransportOptions options;
    QString host = config.host;
    // The path added below begins with a slash, so all trailing ones are removed from the host. A
    // given addr replaces the whole endpoint, and the host is then not used.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    options.endpoint = addr.isEmpty() ? host + QStringLiteral("/WS/ConsultaCepWS.dll/soap/ISDMCep") : addr;
    options.connectTimeoutMs = config.connectTimeoutMs;
    options.totalTimeoutMs = config.totalTimeoutMs;
    options.caFile = config.caFile;
    return std::make_unique<soap::U_SDMCep::ISDMCep>(options);
}

QString InformacaoSessao(platform::db::Session &dataBase)
{
    QString osUser = qEnvironmentVariable("USER");
    if (osUser.isEmpty())
        osUser = qEnvironmentVariable("USERNAME");
    // PostgreSQL returns NULL for both addresses on a Unix-domain socket, and a NULL operand would
    // make the whole concatenation NULL; hence the 'local' fallbacks.
    return dataBase
        .scalar(QStringLiteral("SELECT 'SR:' || COALESCE(host(inet_server_addr()), 'local') ||"
                               " ' CL:' || COALESCE(host(inet_client_addr()), 'local') ||"
                               " ' DB:' || current_database() || ' U:' || $1 || ' UC:' || upper(session_user::text)"),
                {osUser})
        .toString();
}

TConsultaCep::TConsultaCep(platform::db::Session &dataBase, ServicoCepConfig config)
    : FDataBase(dataBase), m_config(std::move(config))
{
}

void TConsultaCep::Inicializa()
{
    m_dados = TDadosCEP();
}

int TConsultaCep::Consulta(const QString &pCEP)
{
    Inicializa();
    m_erro.clear();
    QString cep = pCEP;
    // Only the form "12345-678" is reduced to bare digits; any other text goes to the service as
    // typed.
    if (cep.size() == 9 && cep.at(5) == QLatin1Char('-'))
        cep.remove(5, 1);
    try {
        auto servico = ObtemServicoCep(false, {}, m_config);
        const auto resultados = servico->ConsultaCep(m_config.token, cep, InformacaoSessao(FDataBase));
        if (resultados.empty())
            return -1;
        const auto &r = *resultados.front();
        m_dados.CodigoMunicipio = r.cod_munic();
        // The hyphen must be in place before SincronizaTabelas, which both searches and stores the
        // postcode in this form.
        m_dados.CEP = comTraco(r.cep());
        m_dados.Endereco = r.endereco();
        m_dados.UF = r.uf();
        m_dados.Municipio = r.nome_munic();
        m_dados.Bairro = r.bairro();
        // Runs inside the try, so a failure here returns 9 although m_dados already holds the
        // service's answer.
        SincronizaTabelas();
        return 0;
    } catch (const std::exception &error) {
        const auto *soapError = dynamic_cast<const platform::soap::SoapError *>(&error);
        m_erro = soapError ? soapError->message() : QString::fromUtf8(error.what());
        return 9;
    }
}

// Needs m_dados filled by Consulta and sets its IDCidade, which the postcode row then refers to.
// The city comes first for that reason.
void TConsultaCep::SincronizaTabelas()
{
    const QVariant cidade = FDataBase.scalar(
        QStringLiteral("SELECT id_cidade FROM xarvo_fin.cidade WHERE uf = $1 AND descricao = $2 ORDER BY id_cidade LIMIT 1"),
        {m_dados.UF, m_dados.Municipio});
    if (cidade.isValid()) {
        m_dados.IDCidade = cidade.toDouble();
    } else {
        m_dados.IDCidade = framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_CIDADE"));
        bool numero = false;
        // A municipality code that is not a number is stored as NULL instead of 0.
        const qlonglong ibge = m_dados.CodigoMunicipio.trimmed().toLongLong(&numero);
        FDataBase.command(QStringLiteral("INSERT INTO xarvo_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge)"
                                         " VALUES ($1, $1, $2, $3, $4)"),
                          {qlonglong(m_dados.IDCidade), m_dados.Municipio, m_dados.UF,
                           numero ? QVariant(ibge) : QVariant()});
    }
    // An existing postcode row is left as it is, even when the service now gives another street or
    // district.
    if (!FDataBase.scalar(QStringLiteral("SELECT 1 FROM xarvo_fin.cep WHERE cep = $1"), {m_dados.CEP}).isValid())
        FDataBase.command(QStringLiteral("INSERT INTO xarvo_fin.cep (cep, logradouro, codigo_cidade, bairro)"
                                         " VALUES ($1, $2, $3, $4)"),
                          {m_dados.CEP, m_dados.Endereco, qlonglong(m_dados.IDCidade), m_dados.Bairro});
}

// Unlike Consulta, lets exceptions reach the caller and does not set m_erro.
std::vector<TDadosCEP> TConsultaCep::ConsultaEndereco(const QString &endereco, const QString &bairro,
                                                      const QString &municipio, const QString &uf, int limite)
{
    auto servico = ObtemServicoCep(false, {}, m_config);
    const auto resultados = servico->ConsultaEndereco(m_config.token, endereco, bairro, municipio, uf, limite,
                                                      InformacaoSessao(FDataBase));
    std::vector<TDadosCEP> lista;
    // IDCidade is 0 because no city is looked up here. The values are positional and must follow
    // the member order of TDadosCEP.
    for (const auto &r : resultados)
        lista.push_back({0, r->cod_munic(), comTraco(r->cep()), r->endereco(), r->uf(), r->nome_munic(), r->bairro()});
    return lista;
}

} // namespace integrations
