#include "bsCobranca.h"

#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "routines.h"

#include <algorithm>

namespace bank_slips {

// ---- TbsEndereco ----------------------------------------------------------

void TbsEndereco::setEstado(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() > 2)
        throw BankSlipError(QStringLiteral("O estado \"%1\" deve ser a sigla de 2 letras").arg(value));
    m_Estado = v;
}

void TbsEndereco::setCEP(const QString &value)
{
    QString digits;
    digits.reserve(value.size());
    for (QChar c : value) {
        if (c == u'-' || c == u'.' || c == u' ')
            continue;
        digits += c;
    }
    bool onlyDigits = true;
    for (QChar c : digits)
        onlyDigits = onlyDigits && c >= u'0' && c <= u'9';
    if (!onlyDigits || digits.size() > 8)
        throw BankSlipError(QStringLiteral("O CEP \"%1\" deve ter no máximo 8 dígitos").arg(value));
    m_CEP = digits;
}

// ---- TbsBanco -------------------------------------------------------------

void TbsBanco::setCodigo(const QString &value)
{
    // A four-digit code keeps its last three (1234 is bank 234).
    const QString code = FormatarCampoParcial(value, 3, 4);
    if (code == QLatin1String("000"))
        m_Codigo.clear();
    else if (code != m_Codigo)
        m_Codigo = code;
}

QString TbsBanco::Digito() const
{
    return m_Codigo.isEmpty() ? QString() : Modulo11Base9(m_Codigo);
}

QString TbsBanco::Nome() const
{
    return regraParaOperacao(m_Codigo, BankRule::OpGetNomeBanco, Mensagens::BancoIndisponivel,
                             Mensagens::NomeIndisponivel)
        .GetNomeBanco();
}

// ---- TbsTitulo ------------------------------------------------------------

TbsTitulo::TbsTitulo()
    : LocalPagamento(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"))
{
}

TbsTitulo::~TbsTitulo() = default;

QString TbsTitulo::CalcularDigitoNossoNumero() const
{
    return regraParaOperacao(Cedente.ContaBancaria.Banco.Codigo(), BankRule::OpCalcularDigitoNossoNumero,
                             Mensagens::BoletosIndisponiveis, Mensagens::DigitoIndisponivel, true)
        .CalcularDigitoNossoNumero(*this);
}

TbsCobCodBar TbsTitulo::CodigoBarra()
{
    const QString &banco = Cedente.ContaBancaria.Banco.Codigo();
    const BankRule &rule = regraParaOperacao(banco, BankRule::OpGetCampoLivreCodigoBarra,
                                             Mensagens::BoletosIndisponiveis,
                                             Mensagens::CodigoBarrasIndisponivel, true);
    FieldBuffer campoLivre;
    rule.campoLivre(*this, campoLivre);
    if (campoLivre.size() != 25 || !asciiDigits(campoLivre.view()))
        throw BankSlipError(QStringLiteral("O campo livre do código de barras do banco %1 deve ter 25 dígitos: \"%2\"")
                                .arg(rule.CodigoBanco(), campoLivre.toString()));

    const std::int64_t cents = ValorDocumento.roundedCents();
    if (cents < 0)
        throw BankSlipError(QStringLiteral("O valor do documento não pode ser negativo no código de barras"));
    if (cents > 9999999999LL)
        throw BankSlipError(QStringLiteral("O valor do documento %1 excede o máximo de 99999999,99 do código de barras")
                                .arg(ValorDocumento.toString(2)));

    // Bank, currency, (check digit), factor, value, free field.
    FieldBuffer code;
    code.z(banco, 3).ch('9').ch('0');
    const int fator = fatorVencimentoNumero(DataVencimento);
    if (fator >= 0 && fator <= 9999) {
        const char digits[4] = {char('0' + fator / 1000), char('0' + fator / 100 % 10), char('0' + fator / 10 % 10),
                                char('0' + fator % 10)};
        code.literal(std::string_view(digits, 4));
    } else {
        code.number(fator, 4); // refuses it
    }
    {
        // Two digits a step, from the right.
        static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                        "8081828384858687888990919293949596979899";
        char value[10];
        std::int64_t v = cents;
        for (int i = 8; i >= 0; i -= 2, v /= 100) {
            const int pair = int(v % 100);
            value[i] = pairs[2 * pair];
            value[i + 1] = pairs[2 * pair + 1];
        }
        code.literal(std::string_view(value, 10));
    }
    code.append(campoLivre);
    if (code.size() != 44)
        throw BankSlipError(QStringLiteral("O código de barras \"%1\" deve ter 44 dígitos").arg(code.toString()));

    // The check digit is computed over the 43 other digits.
    char digits43[43];
    std::copy_n(code.view().data(), 4, digits43);
    std::copy_n(code.view().data() + 5, 39, digits43 + 4);
    // The free field has been checked, and the factor and value are digits
    // by their making: only the bank's code may hold anything else, which
    // the checked routine then refuses.
    const bool bancoEmDigitos = digits43[0] >= '0' && digits43[0] <= '9' && digits43[1] >= '0'
        && digits43[1] <= '9' && digits43[2] >= '0' && digits43[2] <= '9';
    int dv = bancoEmDigitos ? 11 - modulo11Base9RemainderOfDigits(digits43, 43)
                            : modulo11Digit(std::string_view(digits43, 43), 9);
    if (dv > 9 || dv == 0)
        dv = 1;
    char digits44[44];
    std::copy_n(code.view().data(), 44, digits44);
    digits44[4] = char('0' + dv);
    QString result = QString::fromLatin1(digits44, 44);

    if (banco.size() == 3 && banco[0] == u'0' && banco[1] == u'2' && banco[2] == u'1')
        ChaveASBACE = campoLivre.toString();
    else if (!ChaveASBACE.isEmpty())
        ChaveASBACE.clear();
    return TbsCobCodBar(std::move(result));
}

// ---- TbsTituloList --------------------------------------------------------

void TbsTituloList::checkIndex(int Index, int upper) const
{
    if (Index < 0 || Index > upper)
        throw BankSlipError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
}

int TbsTituloList::Add(const TbsTitulo &ATitulo)
{
    m_items.push_back({std::make_unique<TbsTitulo>(ATitulo)});
    return Count() - 1;
}

namespace {

// One title's source as the source of a range of one.
class FonteUnica : public TbsFonteTitulos
{
public:
    explicit FonteUnica(std::unique_ptr<const TbsFonteTitulo> fonte) : m_fonte(std::move(fonte)) {}
    std::unique_ptr<TbsTitulo> Criar(int) const override { return m_fonte->Criar(); }

private:
    std::unique_ptr<const TbsFonteTitulo> m_fonte;
};

} // namespace

int TbsTituloList::Add(std::unique_ptr<const TbsFonteTitulo> AFonte)
{
    if (!AFonte)
        throw BankSlipError(QStringLiteral("Título vazio não pode ser incluído na lista"));
    AddRange(std::make_shared<const FonteUnica>(std::move(AFonte)), 1);
    return Count() - 1;
}

void TbsTituloList::AddRange(std::shared_ptr<const TbsFonteTitulos> AFonte, int ACount)
{
    if (!AFonte)
        throw BankSlipError(QStringLiteral("Título vazio não pode ser incluído na lista"));
    if (ACount <= 0)
        return;
    const size_t needed = m_items.size() + size_t(ACount);
    if (m_items.capacity() < needed)
        m_items.reserve(std::max(needed, 2 * m_items.capacity()));
    for (int i = 0; i < ACount; ++i)
        m_items.push_back({nullptr, AFonte.get(), i});
    m_fontes.push_back(std::move(AFonte));
}

void TbsTituloList::Insert(int Index, std::unique_ptr<TbsTitulo> ATitulo)
{
    checkIndex(Index, Count());
    if (!ATitulo)
        throw BankSlipError(QStringLiteral("Título vazio não pode ser incluído na lista"));
    m_items.insert(m_items.begin() + Index, Item{std::move(ATitulo)});
}

void TbsTituloList::SetItem(int Index, std::unique_ptr<TbsTitulo> ATitulo)
{
    checkIndex(Index, Count() - 1);
    if (!ATitulo)
        throw BankSlipError(QStringLiteral("Título vazio não pode ser incluído na lista"));
    m_items[size_t(Index)] = Item{std::move(ATitulo)};
}

int TbsTituloList::Remove(const TbsTitulo *ATitulo)
{
    const int index = IndexOf(ATitulo);
    if (index >= 0)
        m_items.erase(m_items.begin() + index);
    return index;
}

int TbsTituloList::IndexOf(const TbsTitulo *ATitulo) const
{
    // A title not yet made has no address a caller could hold.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].titulo && m_items[i].titulo.get() == ATitulo)
            return int(i);
    return -1;
}

TbsTitulo &TbsTituloList::GetItem(int Index) const
{
    checkIndex(Index, Count() - 1);
    const Item &item = m_items[size_t(Index)];
    if (!item.titulo) {
        item.titulo = item.fonte->Criar(item.indice);
        item.fonte = nullptr;
    }
    return *item.titulo;
}

bool nossoNumeroValido(QStringView NossoNumero)
{
    bool nonZero = false;
    for (QChar c : NossoNumero) {
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

} // namespace bank_slips
