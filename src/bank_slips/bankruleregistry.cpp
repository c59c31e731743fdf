/*
 * Keeps the bank rules and finds the one that serves a code. Registration files each rule by class
 * name and, where the name ends in three digits, also in two arrays indexed by that number.
 * Lookups go to the arrays for numeric codes and to the name table for others.
 * regraParaOperacaoGeral() builds on this and turns a failed lookup into a BankSlipError with the
 * caller's wording.
 */
#include "bankruleregistry.h"

#include "bankslipserror.h"
#include "routines.h"

#include "bsCob001.h"
#include "bsCob004.h"
#include "bsCob021.h"
#include "bsCob033.h"
#include "bsCob094.h"
#include "bsCob104.h"
#include "bsCob212.h"
#include "bsCob224.h"
#include "bsCob237.h"
#include "bsCob246.h"
#include "bsCob275.h"
#include "bsCob329.h"
#include "bsCob341.h"
#include "bsCob347.h"
#include "bsCob356.h"
#include "bsCob399.h"
#include "bsCob409.h"
#include "bsCob422.h"
#include "bsCob453.h"
#include "bsCob457.h"
#include "bsCob479.h"
#include "bsCob604.h"
#include "bsCob643.h"
#include "bsCob653.h"
#include "bsCob707.h"
#include "bsCob745.h"
#include "bsCob748.h"
#include "bsCob756.h"

namespace bank_slips {

namespace {

// Gives 0 to 999, or -1 for another length or any character but an ASCII digit. "041" runs through
// 0 and 4 to 41.
int threeDigitNumber(QStringView code)
{
    if (code.size() != 3)
        return -1;
    int n = 0;
    for (QChar c : code) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

const QLatin1String kPrefix("TbsBanco");

} // namespace

// Runs inside the first instance() call, so it must not call instance() itself. A bank not listed
// here has no rule until someone registers one.
BankRuleRegistry::BankRuleRegistry()
{
    registerRule(std::make_shared<TbsBanco001>());
    registerRule(std::make_shared<TbsBanco004>());
    registerRule(std::make_shared<TbsBanco021>());
    registerRule(std::make_shared<TbsBanco033>());
    registerRule(std::make_shared<TbsBanco094>());
    registerRule(std::make_shared<TbsBanco104>());
    registerRule(std::make_shared<TbsBanco212>());
    registerRule(std::make_shared<TbsBanco224>());
    registerRule(std::make_shared<TbsBanco237>());
    registerRule(std::make_shared<TbsBanco246>());
    registerRule(std::make_shared<TbsBanco275>());
    registerRule(std::make_shared<TbsBanco329>());
    registerRule(std::make_shared<TbsBanco341>());
    registerRule(std::make_shared<TbsBanco347>());
    registerRule(std::make_shared<TbsBanco356>());
    registerRule(std::make_shared<TbsBanco399>());
    registerRule(std::make_shared<TbsBanco409>());
    registerRule(std::make_shared<TbsBanco422>());
    registerRule(std::make_shared<TbsBanco453>());
    registerRule(std::make_shared<TbsBanco457>());
    registerRule(std::make_shared<TbsBanco479>());
    registerRule(std::make_shared<TbsBanco604>());
    registerRule(std::make_shared<TbsBanco643>());
    registerRule(std::make_shared<TbsBanco653>());
    registerRule(std::make_shared<TbsBanco707>());
    registerRule(std::make_shared<TbsBanco745>());
    registerRule(std::make_shared<TbsBanco748>());
    registerRule(std::make_shared<TbsBanco756>());
}

// A null rule is ignored. Registering a name again replaces the earlier rule in every table, and
// the registry gives up its share of the old one, so plain pointers obtained from find() must not
// be kept across the call.
void BankRuleRegistry::registerRule(std::shared_ptr<const BankRule> rule)
{
    if (!rule)
        return;
    const QString name = rule->ClassName();
    // A name of another form is filed in m_byName alone and stays out of reach of offering().
    if (name.startsWith(kPrefix)) {
        const int n = threeDigitNumber(QStringView(name).mid(kPrefix.size()));
        if (n >= 0 && name.size() == kPrefix.size() + 3) {
            m_byNumber[size_t(n)] = rule;
            // The plain pointer is valid because m_byNumber holds a share of the same rule at the
            // same index. Operations() is read just once, here, so its answer must not change
            // after registration.
            m_dispatch[size_t(n)] = {rule.get(), rule->Operations()};
        }
    }
    // Comes last because the move leaves rule empty, while the lines above still need it.
    m_byName.insert(name, std::move(rule));
}

// A numeric code with no rule gives null straight from the array. Any other code is looked up by
// name, so "ABC" searches for "TbsBancoABC".
const BankRule *BankRuleRegistry::find(QStringView code) const
{
    const int n = threeDigitNumber(code);
    if (n >= 0)
        return m_byNumber[size_t(n)].get();
    return findClass(kPrefix + code.toString());
}

// For a numeric code without a rule, ops becomes empty; for any other unknown code it is left as
// the caller set it.
const BankRule *BankRuleRegistry::find(QStringView code, BankRule::Operations_t &ops) const
{
    const int n = threeDigitNumber(code);
    if (n >= 0) {
        ops = m_dispatch[size_t(n)].ops;
        return m_dispatch[size_t(n)].rule;
    }
    const BankRule *rule = findClass(kPrefix + code.toString());
    if (rule)
        ops = rule->Operations();
    return rule;
}

const BankRule *BankRuleRegistry::findClass(QStringView className) const
{
    const auto it = m_byName.constFind(className.toString());
    return it == m_byName.cend() ? nullptr : it->get();
}

QStringList BankRuleRegistry::classNames() const
{
    QStringList names = m_byName.keys();
    // QHash returns its keys in no fixed order.
    names.sort();
    return names;
}

QString codigoBancoDespacho(QStringView codigo)
{
    return FormatarCampoParcial(codigo, 3, 4);
}

// The slow path behind regraParaOperacao(), taken when offering() finds nothing. It repeats the
// lookup with a formatted code and either returns a rule that has the operation or throws, so the
// reference is never to a missing rule.
const BankRule &regraParaOperacaoGeral(QStringView codigo, BankRule::Operation op, const char *noRule,
                                       const char *noOperation, bool reportar229Como237)
{
    // A three-character code is taken as it stands (the bank code of the
    // model and the code read from a file already are); others are formatted.
    QString formatted;
    QStringView code = codigo;
    if (code.size() != 3) {
        formatted = codigoBancoDespacho(codigo);
        // code now views formatted, which is declared outside this block so that it lives as long
        // as the view.
        code = formatted;
    }
    BankRule::Operations_t ops;
    const BankRule *rule = BankRuleRegistry::instance().find(code, ops);
    if (rule && ops.testFlag(op))
        return *rule;
    QString shown = code.toString();
    // Affects the message alone: the lookup above has already been made with 229.
    if (reportar229Como237 && shown == QLatin1String("229"))
        shown = QStringLiteral("237");
    // A rule found at this point lacks the operation, so its presence decides which of the two
    // texts applies.
    throw BankSlipError(QString::fromUtf8(rule ? noOperation : noRule).arg(shown));
}

} // namespace bank_slips
