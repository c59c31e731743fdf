#pragma once

// The rules of one bank: its name, the check digit of a title's our-number,
// the 25-digit free field of its bar code, its slip texts and its remittance
// and return files.
//
// A rule holds no state: the registry keeps one instance per bank and every
// call may run on it (all methods are const). A rule need not offer every
// operation; Operations() says which it has, and the dispatch of
// bankruleregistry.h reports a missing one with the caller's message
// instead of calling it. A derived class that adds an operation (the CNAB
// file writers and readers, say) overrides it, adds its bit to Operations()
// and registers itself under the same class name, replacing the base rule.

#include "fieldbuffer.h"
#include "filelines.h"
#include "filerecords.h"

#include <QFlags>
#include <QString>
#include <QStringList>

namespace bank_slips {

class TbsTitulo;
class TbsCobranca;

class BankRule
{
public:
    enum Operation {
        OpGetNomeBanco = 0x01,
        OpCalcularDigitoNossoNumero = 0x02,
        OpGetCampoLivreCodigoBarra = 0x04,
        OpFormatarBoleto = 0x08,
        OpGerarRemessa = 0x10,
        OpLerRetorno = 0x20,
    };
    Q_DECLARE_FLAGS(Operations_t, Operation)

    virtual ~BankRule() = default;

    // "TbsBanco" followed by the bank's three-digit code.
    virtual QString ClassName() const = 0;
    // The three-digit code the rule serves (the end of ClassName()).
    QString CodigoBanco() const { return ClassName().right(3); }
    virtual Operations_t Operations() const;
    bool Offers(Operation op) const { return Operations().testFlag(op); }

    // The bank's display name.
    virtual QString GetNomeBanco() const = 0;
    // The check digit of ATitulo.NossoNumero under this bank's rule.
    QString CalcularDigitoNossoNumero(const TbsTitulo &ATitulo) const;
    // The 25 digits of bar-code positions 20-44.
    QString GetCampoLivreCodigoBarra(const TbsTitulo &ATitulo) const;
    // On entry the five texts hold the slip's defaults; on return what the
    // slip prints in the agency/assignor-code, our-number, portfolio,
    // document-kind and bank-use boxes. The base leaves them untouched.
    virtual void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente,
                                QString &ANossoNumero, QString &ACarteira,
                                QString &AEspecieDocumento, QString &AUsoBanco) const;
    // Appends the remittance file's records for all titles of ACobranca to
    // Remessa (empty on entry); true = the records are to be saved. The base
    // answers as arquivos() says: raises "Geração de arquivo remessa não está
    // disponível para o banco ...", or writes nothing and returns false.
    virtual bool GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const;
    // Reads the return file's lines into ACobranca (whose Titulos the caller
    // has emptied). The base answers as arquivos() says: raises
    // "Processamento de arquivo retorno não está disponível para o banco ...",
    // or reads nothing.
    virtual bool LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const;

    // The fast forms of the check digit and the free field, writing into a
    // stack buffer. These are what a bank overrides.
    virtual void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const = 0;
    virtual void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const = 0;

protected:
    // What the base file operations do for this bank.
    enum class Arquivos {
        Recusados,                  // both raise, naming the bank
        Nenhum,                     // nothing is written (false) and nothing is read
        RetornoRecusadoComoRemessa, // both raise, the return with the remittance text
    };
    virtual Arquivos arquivos() const { return Arquivos::Recusados; }
    // The code that the file operations' refusals name.
    virtual QString codigoMensagemArquivo() const { return CodigoBanco(); }
    [[noreturn]] void recusarRemessa() const;
    [[noreturn]] void recusarRetorno(bool comTextoRemessa = false) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BankRule::Operations_t)

} // namespace bank_slips
