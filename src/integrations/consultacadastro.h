#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Session;
}

namespace integrations {

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };
// "CNPJ", "IE" or "CPF".
QString NomeDocumento(TTipoDocumentoConsulta tipo);

// A registration as the state taxpayer registry answered it.
struct TXMLCadastro {
    QString XML;
    QString SituacaoRetorno;   // the answer's "cStat"
    QString MotivoRetorno;     // its "xMotivo", or an error text
    QString SituacaoCadastro;  // the registration's "cSit"; "1" = active
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

// The text between the first "<tag>" and the first "</tag>"; empty when
// either is missing.
QString GetValueTag(const QString &sTag, const QString &sXML);
bool FindString(const QString &sSubString, const QString &sString);
// True for a CNPJ (14 digits) or CPF (11 digits) whose check digits hold.
bool DocumentoValido(const QString &documento);
// True for the abbreviation of a Brazilian state.
bool UfValida(const QString &uf);

// The taxpayer-registry look-up: asks the company's NF-e manager service
// (xarvo_nfe.parametros of the session's current company) whether a CNPJ is
// registered and active in a state. Answers are cached for a day in
// xarvo.cache_cadastro. Runs in the given session (the library's).
class TConsultaCadastro
{
public:
    explicit TConsultaCadastro(platform::db::Session &dataBase);

    // 0 = active, 1 = not active, -1 = not verified (the service unreachable
    // or not configured, another answer, a document or state that fails its
    // check). codigoEmpresa is not used for the look-up: the session's
    // current company is.
    int ConsultaCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf);
    // Clears the registration and sets the result to -1.
    void Inicializa(double codigoEmpresa);

    const TXMLCadastro &XMLCadastro() const { return m_cadastro; }
    TXMLCadastro &XMLCadastro() { return m_cadastro; }
    int Resultado() const { return m_resultado; }
    // The lines the form shows: name, address line, postcode.
    QString LinhaNome() const { return m_cadastro.Nome; }
    QString LinhaEndereco() const;

    // Receives the progress texts ("Manager eDoc Consultando Sefaz"...).
    void setProgresso(std::function<void(const QString &)> progresso) { m_progresso = std::move(progresso); }
    // The read time-out of the service (12,000 ms unless set).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void ConsultaCadastro(const QString &cnpj, const QString &uf, TXMLCadastro &cadastro);
    // Fills the registration fields from one "infCad" block of the answer.
    void LeBloco(const QString &bloco, const QString &xml, TXMLCadastro &cadastro, bool comEndereco);
    void progresso(const QString &texto);

    platform::db::Session &FDataBase;
    TXMLCadastro m_cadastro;
    int m_resultado = -1;
    double m_codigoEmpresa = 0;
    int m_timeoutMs = 12000;
    std::function<void(const QString &)> m_progresso;
};

} // namespace integrations
