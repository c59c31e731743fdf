#include "bsCobranca.h"

#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "routines.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "digitlanes_p.h"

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

namespace {

// The weight of each of the bar code's 44 places in its check digit: 2 to 9
// from the right over the 43 digits, the check digit's own place (4) left out.
constexpr std::array<unsigned, 44> kPesosCodigoBarra = [] {
    std::array<unsigned, 44> pesos{};
    for (int q = 0; q < 44; ++q) {
        const int p = q < 4 ? q : q - 1;
        pesos[size_t(q)] = q == 4 ? 0u : unsigned(2 + (42 - p) % 8);
    }
    return pesos;
}();

// "00" to "99" as pairs of UTF-16 characters, written as one.
struct ParDigitos {
    char16_t c[2];
};
constexpr std::array<ParDigitos, 100> kParesDigitos = [] {
    std::array<ParDigitos, 100> pares{};
    for (unsigned p = 0; p < 100; ++p)
        pares[p] = {{char16_t(u'0' + p / 10), char16_t(u'0' + p % 10)}};
    return pares;
}();

// Each pair of digits times the weights of places q and q + 1.
template<int q>
constexpr std::array<unsigned char, 100> kPesosPar = [] {
    std::array<unsigned char, 100> pesos{};
    for (unsigned p = 0; p < 100; ++p)
        pesos[p] = static_cast<unsigned char>(p / 10 * kPesosCodigoBarra[q] + p % 10 * kPesosCodigoBarra[q + 1]);
    return pesos;
}();

// Writes the pair of digits p (0 to 99) at places q and q + 1 of the code
// and adds them, weighted, to sum.
template<int q>
inline void parCodigo(unsigned p, char16_t *code, unsigned &sum)
{
    std::memcpy(code + q, &kParesDigitos[p], 4);
    sum += kPesosPar<q>[p];
}

// Copies the free field's 25 characters to places 20-44 of the code and
// adds their part of the check digit's sum; false when one is not a digit.
inline bool campoLivreNoCodigo(const FieldBuffer &campoLivre, char16_t *out, unsigned &sum)
{
    const char *in = campoLivre.view().data();
#if defined(__SSE2__)
    // Two overlapping steps of sixteen (characters 1-16 and 10-25): each
    // character minus '0', less 9 with unsigned saturation, is 0 for a
    // digit; the digits widened to 16 bits are stored as they are and
    // multiplied by their weights, those of 10-16 counted once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 9));
    const __m128i zeros8 = _mm_set1_epi8('0'), nine8 = _mm_set1_epi8(9);
    const __m128i above = _mm_or_si128(_mm_subs_epu8(_mm_sub_epi8(first, zeros8), nine8),
                                       _mm_subs_epu8(_mm_sub_epi8(last, zeros8), nine8));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, zero)) != 0xffff)
        return false;
    const __m128i chars[4] = {_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero),
                              _mm_unpacklo_epi8(last, zero), _mm_unpackhi_epi8(last, zero)};
    static constexpr int at[4] = {0, 8, 9, 17};
    struct Pesos16 {
        alignas(16) std::int16_t w[4][8];
    };
    static constexpr Pesos16 pesos16 = [] {
        Pesos16 p{};
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 8; ++j)
                p.w[k][j] = std::int16_t(k == 2 && j < 7 ? 0 : kPesosCodigoBarra[size_t(19 + at[k] + j)]);
        return p;
    }();
    const __m128i zeros16 = _mm_set1_epi16('0');
    __m128i sums = zero;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at[k]), chars[k]);
        sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_sub_epi16(chars[k], zeros16),
                                                  _mm_load_si128(reinterpret_cast<const __m128i *>(pesos16.w[k]))));
    }
    sum += somaFaixas(sums);
    return true;
#else
    const unsigned *pesos = kPesosCodigoBarra.data() + 19;
    unsigned top = 0;
    for (int i = 0; i < 25; ++i) {
        const unsigned d = unsigned(static_cast<unsigned char>(in[i])) - unsigned('0');
        top = d > top ? d : top;
        out[i] = char16_t(static_cast<unsigned char>(in[i]));
        sum += d * pesos[i];
    }
    return top <= 9;
#endif
}

[[noreturn]] void recusarCampoLivre(const BankRule &rule, const FieldBuffer &campoLivre)
{
    throw BankSlipError(QStringLiteral("O campo livre do código de barras do banco %1 deve ter 25 dígitos: \"%2\"")
                            .arg(rule.CodigoBanco(), campoLivre.toString()));
}

[[noreturn]] void recusarValor(const Currency &valor, std::int64_t cents)
{
    if (cents < 0)
        throw BankSlipError(QStringLiteral("O valor do documento não pode ser negativo no código de barras"));
    throw BankSlipError(QStringLiteral("O valor do documento %1 excede o máximo de 99999999,99 do código de barras")
                            .arg(valor.toString(2)));
}

// The bank's places of a code whose bank is not three ASCII digits: the
// bank as the field formatter gives it, and the check digit by the checked
// routine over the 43 digits, which refuses what is not a digit.
[[gnu::noinline]] int bancoNaoNumerico(QStringView banco, char16_t *code)
{
    FieldBuffer digits43;
    digits43.z(banco, 3).ch('9');
    for (int q = 5; q < 44; ++q)
        digits43.ch(char(code[q]));
    for (int q = 0; q < 3; ++q)
        code[q] = char16_t(static_cast<unsigned char>(digits43[q]));
    return modulo11Digit(digits43.view(), 9);
}

} // namespace

TbsCobCodBar TbsTitulo::CodigoBarra()
{
    const QString &banco = Cedente.ContaBancaria.Banco.Codigo();
    // The title's own values and the code's text first: they do not wait
    // on the bank's rule, so their reads and the allocation overlap the
    // look-up of the rule and its free field.
    const QDate vencimento = DataVencimento;
    const Currency valor = ValorDocumento;
    QString result(44, Qt::Uninitialized);
    char16_t *code = reinterpret_cast<char16_t *>(result.data());

    const BankRule &rule = regraParaOperacao(banco, BankRule::OpGetCampoLivreCodigoBarra,
                                             Mensagens::BoletosIndisponiveis,
                                             Mensagens::CodigoBarrasIndisponivel, true);
    FieldBuffer campoLivre;
    rule.campoLivre(*this, campoLivre);
    if (campoLivre.size() != 25)
        recusarCampoLivre(rule, campoLivre);

    // Bank, currency, check digit, due-date factor, value and free field,
    // written straight into the text while the check digit's sum is taken.
    const unsigned *pesos = kPesosCodigoBarra.data();
    unsigned sum = 0;
    if (!campoLivreNoCodigo(campoLivre, code + 19, sum))
        recusarCampoLivre(rule, campoLivre);

    const std::int64_t cents = valor.roundedCents();
    if (cents < 0 || cents > 9999999999LL)
        recusarValor(valor, cents);
    const int fator = fatorVencimentoNumero(vencimento);
    if (fator < 0 || fator > 9999)
        FieldBuffer().number(fator, 4); // refuses it
    // Two digits a step; the value as four digits and six, which do not
    // wait on each other.
    parCodigo<5>(unsigned(fator) / 100, code, sum);
    parCodigo<7>(unsigned(fator) % 100, code, sum);
    const unsigned alto = unsigned(cents / 1000000), baixo = unsigned(cents % 1000000);
    parCodigo<9>(alto / 100, code, sum);
    parCodigo<11>(alto % 100, code, sum);
    parCodigo<13>(baixo / 10000, code, sum);
    parCodigo<15>(baixo / 100 % 100, code, sum);
    parCodigo<17>(baixo % 100, code, sum);
    code[3] = u'9';
    sum += 9 * pesos[3];

    int dv = -1;
    if (banco.size() == 3) {
        const char16_t *b = reinterpret_cast<const char16_t *>(banco.constData());
        const unsigned b0 = unsigned(b[0]) - u'0', b1 = unsigned(b[1]) - u'0', b2 = unsigned(b[2]) - u'0';
        if (b0 <= 9 && b1 <= 9 && b2 <= 9) {
            code[0] = b[0];
            code[1] = b[1];
            code[2] = b[2];
            sum += b0 * pesos[0] + b1 * pesos[1] + b2 * pesos[2];
            dv = 11 - int(sum % 11);
        }
    }
    if (dv < 0)
        dv = bancoNaoNumerico(banco, code);
    if (dv > 9 || dv == 0)
        dv = 1;
    code[4] = char16_t(u'0' + dv);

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
