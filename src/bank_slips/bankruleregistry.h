#pragma once

// The process-wide registry of bank rules and the dispatch that every
// caller goes through: the bank's code is formatted to three digits, the
// rule named "TbsBanco" + those digits is looked up, and a missing rule or
// a missing operation is reported with the caller's own message.

#include "bankrule.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>

namespace bank_slips {

class BankRuleRegistry
{
public:
    // The registry, holding the rules of all 28 banks from its first use on.
    static BankRuleRegistry &instance()
    {
        static BankRuleRegistry registry;
        return registry;
    }

    // Registers a rule under its ClassName(), replacing any rule of that name.
    // Meant for start-up: lookups do not lock, so no rule may be registered
    // while another thread dispatches.
    void registerRule(std::shared_ptr<const BankRule> rule);
    // The rule registered as "TbsBanco" + code (three characters), or null.
    const BankRule *find(QStringView code) const;
    // The same, with the rule's Operations() as registered: the dispatch
    // needs no virtual call to know whether the rule offers an operation.
    const BankRule *find(QStringView code, BankRule::Operations_t &ops) const;
    const BankRule *findClass(QStringView className) const;
    // The rule of a code of three ASCII digits when it offers the
    // operation, else null: the dispatch's short way, with no call.
    const BankRule *offering(QStringView code, BankRule::Operation op) const
    {
        if (code.size() != 3)
            return nullptr;
        const unsigned a = code[0].unicode() - u'0', b = code[1].unicode() - u'0', c = code[2].unicode() - u'0';
        if (a > 9 || b > 9 || c > 9)
            return nullptr;
        const Dispatch &d = m_dispatch[a * 100 + b * 10 + c];
        return d.ops.testFlag(op) ? d.rule : nullptr;
    }
    QStringList classNames() const;

private:
    BankRuleRegistry();
    std::array<std::shared_ptr<const BankRule>, 1000> m_byNumber;
    // Beside it, for the dispatch: the rule and its operations.
    struct Dispatch {
        const BankRule *rule = nullptr;
        BankRule::Operations_t ops;
    };
    std::array<Dispatch, 1000> m_dispatch;
    QHash<QString, std::shared_ptr<const BankRule>> m_byName;
};

// The bank code as the dispatch uses it: the last three of at most four
// digits, zero-filled (41 is 041, 1234 is 234); an empty code becomes "000".
QString codigoBancoDespacho(QStringView codigo);

// The rule for a title's bank for the operation, or the caller's messages:
// noRule and noOperation are formats with one %1 for the three-digit code.
// The title getters name code 229 as 237 in their messages.
const BankRule &regraParaOperacaoGeral(QStringView codigo, BankRule::Operation op, const char *noRule,
                                       const char *noOperation, bool reportar229Como237);
inline const BankRule &regraParaOperacao(QStringView codigo, BankRule::Operation op,
                                         const char *noRule, const char *noOperation,
                                         bool reportar229Como237 = false)
{
    if (const BankRule *rule = BankRuleRegistry::instance().offering(codigo, op))
        return *rule;
    return regraParaOperacaoGeral(codigo, op, noRule, noOperation, reportar229Como237);
}

namespace Mensagens {
inline constexpr const char *BancoIndisponivel = "O banco %1 não está disponível";
inline constexpr const char *NomeIndisponivel = "O nome do banco %1 não está disponível";
inline constexpr const char *BoletosIndisponiveis = "Os boletos para o banco %1 não estão disponíveis";
inline constexpr const char *DigitoIndisponivel =
    "O cálculo do dígito do nosso número para o banco %1 não está disponível";
inline constexpr const char *CodigoBarrasIndisponivel =
    "A geração de código de barras para títulos do banco %1 não está disponível";
inline constexpr const char *ArquivosIndisponiveis =
    "Processamento de arquivos remessa / retorno para o banco %1 não está disponível";
inline constexpr const char *RemessaIndisponivel =
    "A geração de arquivo remessa para o banco %1 não está disponível";
inline constexpr const char *RetornoIndisponivel =
    "O processamento de arquivo retorno do banco %1 não está disponível";
} // namespace Mensagens

} // namespace bank_slips
