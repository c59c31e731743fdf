#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {
class Session;
}
namespace platform::soap {
class Transport;
}
namespace soap::U_SDMCep {
class ISDMCep;
}

namespace integrations {

// An address of the postcode service.
struct TDadosCEP {
    double IDCidade = 0;      // the ERP's city id
    QString CodigoMunicipio;
    QString CEP;              // "99999-999"
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

// Where the postcode service is and the access token it expects: settings
// of the installation (XARVO_CEP_HOST, e.g. "https://cep.example.com", and
// XARVO_CEP_TOKEN, 32 hexadecimal digits, in the environment).
struct ServicoCepConfig {
    QString host;
    QString token;
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
    QString caFile;

    static ServicoCepConfig fromEnvironment();
};

// The proxy of the postcode service. Without an address it uses the
// supplier's endpoint "/WS/ConsultaCepWS.dll/soap/ISDMCep" on the configured
// host (the WSDL form names the same endpoint: the interface is compiled in).
std::unique_ptr<soap::U_SDMCep::ISDMCep> ObtemServicoCep(bool useWSDL, const QString &addr,
                                                         const ServicoCepConfig &config);

// "SR:<server> CL:<client> DB:<database> U:<OS user> UC:<session user>" of a session.
QString InformacaoSessao(platform::db::Session &dataBase);

// The postcode look-up: the address of a postcode, copied into the ERP's
// city and postcode tables, and postcodes by address.
class TConsultaCep
{
public:
    explicit TConsultaCep(platform::db::Session &dataBase, ServicoCepConfig config = ServicoCepConfig::fromEnvironment());

    // 0 = found, -1 = not found, 9 = the call failed. Never throws.
    int Consulta(const QString &pCEP);
    void Inicializa();
    // Adds the found city and postcode to the ERP's tables when missing.
    void SincronizaTabelas();
    // The addresses the service finds for an address (postcodes with their dash).
    std::vector<TDadosCEP> ConsultaEndereco(const QString &endereco, const QString &bairro, const QString &municipio,
                                            const QString &uf, int limite);

    const TDadosCEP &Dados() const { return m_dados; }
    // Why the last call failed (empty after a success).
    QString Erro() const { return m_erro; }

private:
    platform::db::Session &FDataBase;
    ServicoCepConfig m_config;
    TDadosCEP m_dados;
    QString m_erro;
};

} // namespace integrations
