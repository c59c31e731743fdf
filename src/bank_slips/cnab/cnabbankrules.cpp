/*
 * Adds remittance and return files to the rules of banks 104, 341 and 653, by forwarding to
 * separate writers and readers. Bank 104 picks between a 240 and a 400 layout, while 341 and 653
 * share one 400 writer and reader that receive the calling rule as an argument. The registration
 * function then puts one instance of each class in the registry, where the driver's lookup finds
 * it.
 */
#include "cnabbankrules.h"

#include "bankruleregistry.h"
#include "cnaberror.h"
#include "remessa240banco104.h"
#include "remessa400banco104.h"
#include "remessa400banco341.h"
#include "retorno240banco104.h"
#include "retorno400banco104.h"
#include "retorno400banco341.h"

#include <memory>
#include <mutex>

namespace bank_slips::cnab {

namespace {
constexpr auto kArquivos = BankRule::Operations_t(BankRule::OpGerarRemessa | BankRule::OpLerRetorno);
}

BankRule::Operations_t CnabBanco104::Operations() const
{
    // ORed with the base's bits, so whatever the base rule already offers stays available.
    return TbsBanco104::Operations() | kArquivos;
}

bool CnabBanco104::GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const
{
    switch (ACobranca.LayoutArquivo) {
    case laCNAB240:
        Remessa240Banco104::gerar(ACobranca, Remessa);
        return true;
    case laCNAB400:
        Remessa400Banco104::gerar(ACobranca, Remessa);
        return true;
    default:
        return false;
    }
}

bool CnabBanco104::LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const
{
    // The first line's length chooses the reader, so an empty return is refused before first() is
    // called.
    if (Retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const qsizetype tamanho = Retorno.first().size();
    if (tamanho == 240)
        Retorno240Banco104::ler(ACobranca, Retorno);
    else if (tamanho == 400)
        Retorno400Banco104::ler(*this, ACobranca, Retorno);
    else
        throw CnabError(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho), 1,
                        int(std::min<qsizetype>(tamanho, 400)) + 1);
    return true;
}

BankRule::Operations_t CnabBanco341::Operations() const
{
    return TbsBanco341::Operations() | kArquivos;
}

bool CnabBanco341::GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const
{
    Remessa400Banco341::gerar(*this, ACobranca, Remessa);
    return true;
}

bool CnabBanco341::LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const
{
    Retorno400Banco341::ler(*this, ACobranca, Retorno);
    return true;
}

BankRule::Operations_t CnabBanco653::Operations() const
{
    return TbsBanco653::Operations() | kArquivos;
}

bool CnabBanco653::GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const
{
    // Passes this rule, not a 341 one, so the shared writer works with the rule of bank 653.
    Remessa400Banco341::gerar(*this, ACobranca, Remessa);
    return true;
}

bool CnabBanco653::LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const
{
    Retorno400Banco341::ler(*this, ACobranca, Retorno);
    return true;
}

void registrarRegrasCnab()
{
    static std::once_flag once;
    // Concurrent callers wait here until all three are registered; if a registration throws, the
    // next call tries again.
    std::call_once(once, [] {
        BankRuleRegistry &registry = BankRuleRegistry::instance();
        registry.registerRule(std::make_shared<const CnabBanco104>());
        registry.registerRule(std::make_shared<const CnabBanco341>());
        registry.registerRule(std::make_shared<const CnabBanco653>());
    });
}

} // namespace bank_slips::cnab
