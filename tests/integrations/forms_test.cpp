// The taxpayer-registry and postcode windows, driven without a display
// against the scripted peers: the interactive look-up with its postcode
// comparison, and the address search.

#include "httppeer.h"
#include "integrationdb.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include "U_CEP.h"
#include "U_SEFAZ.h"

#include "platform/ui/modalresult.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace integrations;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

// Shared by both postcode operations; the routes tell them apart by the request body.
const char *const CepPath = "/WS/ConsultaCepWS.dll/soap/ISDMCep";

// Builds the SOAP reply of either operation, whose name appears in both the opening and closing
// response tags. A null cep leaves the return element empty, which stands for nothing found, and
// endereco is then not read.
std::string cepResponse(const char *operacao, const char *cep, const char *endereco)
{
    std::string itens;
    if (cep)
        itens = std::string("<item><cod_munic>5002704</cod_munic><cep>") + cep + "</cep><endereco>" + endereco
            + "</endereco><uf>MS</uf><nome_munic>Campo Grande</nome_munic><bairro>Centro</bairro></item>";
    return std::string("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                       "<SOAP-ENV:Body><NS1:") + operacao + "Response xmlns:NS1=\"urn:U_SDM-ISDMCep\"><return>" + itens
        + "</return></NS1:" + operacao + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Builds a registry answer with one registration. The cep argument decides the outcome of the
// postcode comparison, because the window looks that postcode up after reading the answer.
std::string registro(const char *cSit, const char *cep)
{
    return std::string("<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>28777111</IE>"
                       "<CNPJ>55597971000152</CNPJ><UF>MS</UF><cSit>") + cSit + "</cSit><xNome>Santa Fe</xNome>"
        "<ender><xLgr>Rua Velha</xLgr><nro>10</nro><xBairro>Centro</xBairro><xMun>Campo Grande</xMun><CEP>" + cep
        + "</CEP></ender></infCad></infCons></retConsCad>";
}

// Both services are played by the one peer: the registry is reached through the host and port
// stored in the database, the postcode service through the configuration handed to the windows.
class RegistryWindows : public itest::IntegrationTest<RegistryWindows> {
public:
    static constexpr const char *DatabaseName = "integrations_windows";

protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        // Emptying the cache keeps an answer stored by one test from replacing the request of the
        // next, and emptying the parameters lets company 1 be inserted again.
        m_admin->execScript("DELETE FROM xarvo.cache_cadastro; DELETE FROM xarvo_nfe.parametros;");
        m_admin->exec("INSERT INTO xarvo_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario,"
                      " edoc_senha) VALUES (1, '127.0.0.1', $1, 'g', 'u', 'p')",
                      {m_peer.port()});
        // Order matters, as the first matching route answers. Registry requests for MS and MT get
        // a registration with different postcodes, and other states fall to status 259. Of the
        // postcode requests, an address search and a look-up of 79002000 find an address; other
        // postcodes, such as the 01001000 returned for MT, get the empty reply.
        m_peer.setRoutes(json::array({
            {{"path", "/ManagerAPIWeb/nfe/conscad"}, {"query_contains", "UF=MS"}, {"body", registro("1", "79002000")}},
            {{"path", "/ManagerAPIWeb/nfe/conscad"}, {"query_contains", "UF=MT"}, {"body", registro("1", "01001000")}},
            {{"path", "/ManagerAPIWeb/nfe/conscad"}, {"body", "<retConsCad><cStat>259</cStat></retConsCad>"}},
            {{"path", CepPath}, {"body_contains", "ConsultaEndereco"},
             {"body", cepResponse("ConsultaEndereco", "79002000", "Rua 14 de Julho")}},
            {{"path", CepPath}, {"body_contains", ">79002000<"}, {"body", cepResponse("ConsultaCep", "79002000", "Rua 14 de Julho")}},
            {{"path", CepPath}, {"body", cepResponse("ConsultaCep", nullptr, nullptr)}},
        }));
        m_cep.host = m_peer.baseUrl();
        m_cep.token = "00000000000000000000000000000000";
    }

    HttpPeer m_peer;
    ServicoCepConfig m_cep;
};

// Takes the path where both addresses are found and the user prefers the second.
TEST_F(RegistryWindows, the_postcode_address_can_replace_the_registrys)
{
    uitest::ScriptedModalRunner runner;
    TF_SEFAZ form(*m_session, nullptr, m_cep);
    // The steps are only queued here and run once ConsultaNovoCNPJ opens the dialog, so they must
    // be set up before that call. They capture the form by reference.
    runner.then([&](QDialog &) {
        EXPECT_EQ(form.lblDocumento->text(), "CNPJ: 55597971000152");
        // Confirming is blocked until a look-up has filled in the addresses.
        EXPECT_FALSE(form.btnConfirmar->isEnabled());
        form.cmbUF->setCurrentText("MS");
        form.btnProsseguir->click();
        EXPECT_EQ(form.LProgresso->text(), "Escolha o endereço e clique em \"Confirmar\".");
        EXPECT_EQ(form.L_nome->text(), "Santa Fe");
        EXPECT_EQ(form.R_endereco1->text(), "Rua Velha 10 Centro Campo Grande-MS");
        // The postcode service returns no house number, so the 10 of the registry's address is
        // absent from this one.
        EXPECT_EQ(form.R_endereco2->text(), "Rua 14 de Julho Centro Campo Grande-MS");
        EXPECT_TRUE(form.btnConfirmar->isEnabled());
        form.R_endereco2->setChecked(true);
        form.btnConfirmar->click();
    });
    EXPECT_EQ(form.ConsultaNovoCNPJ(1, "55597971000152"), 0);
    EXPECT_EQ(form.result(), platform::ui::mrOk);
    // The chosen address replaces the registry's as a whole: the street changes and the number is
    // emptied, not left at 10.
    EXPECT_EQ(form.XMLCadastro().Endereco, "Rua 14 de Julho");
    EXPECT_EQ(form.XMLCadastro().Numero, "");
}

// Runs two look-ups in one dialog: one with a registration whose postcode is unknown, then one
// without a registration.
TEST_F(RegistryWindows, an_unknown_postcode_and_an_unverified_answer)
{
    uitest::ScriptedModalRunner runner;
    uitest::ScriptedMessages messages;
    // The reply to the question box is queued in advance, because the box opens in the middle of
    // the scripted steps.
    messages.answer(platform::ui::mrNo);
    TF_SEFAZ form(*m_session, nullptr, m_cep);
    runner.then([&](QDialog &) {
        form.cmbUF->setCurrentText("MT");
        form.btnProsseguir->click();
        // The MT registration carries 01001000, which the peer does not know. The registry's
        // address is still shown, but the second choice is disabled.
        EXPECT_EQ(form.Resultado(), 3);
        EXPECT_EQ(form.R_endereco2->text(), "CEP não encontrado!");
        EXPECT_FALSE(form.R_endereco2->isEnabled());
        form.cmbUF->setCurrentText("SP");
        form.btnProsseguir->click();   // another answer: asks for a new look-up, No closes
    });
    // Declining the new look-up ends the dialog as cancelled, and the caller sees -1 instead of
    // the 0 of a confirmed address.
    EXPECT_EQ(form.ConsultaNovoCNPJ(1, "55597971000152"), -1);
    EXPECT_EQ(form.result(), platform::ui::mrCancel);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Deseja efetuar nova consulta?");
}

// Opens the same window twice, first choosing a row and then leaving without one.
TEST_F(RegistryWindows, the_address_search_returns_the_chosen_postcode)
{
    uitest::ScriptedModalRunner runner;
    TF_CEP form(*m_session, nullptr, m_cep);
    EXPECT_EQ(form.edtLimite->value(), 30);
    runner.then([&](QDialog &) {
        form.edtEndereco->setText("Rua 14 de Julho");
        form.edtUF->setText("MS");
        form.btnLocalizar->click();
        // The cell is read next, so the row count is asserted; inside the lambda a failed ASSERT
        // leaves the lambda alone, not the test.
        ASSERT_EQ(form.grdCEP->rowCount(), 1);
        // The service sends eight digits, while the grid and the returned data show them with the
        // hyphen.
        EXPECT_EQ(form.grdCEP->item(0, 0)->text(), "79002-000");
        form.SpeedButton2->click();
    });
    EXPECT_EQ(form.Pesquisa(), 0);
    EXPECT_EQ(form.Dados().CEP, "79002-000");
    // A second set of steps is queued for the second opening. Leaving through this button gives
    // -2, so callers can tell it from the 0 of a choice.
    runner.then([&](QDialog &) { form.SpeedButton1->click(); });
    EXPECT_EQ(form.Pesquisa(), -2);
}

} // namespace
