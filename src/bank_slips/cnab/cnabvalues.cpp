/*
 * Converts between a title's data and the forms its file records use: inscription codes, the
 * payer's address as one text, the bank code and the prefix of error messages. The functions keep
 * no state between calls. Address and bank code come back as views, so the EnderecoSacado or the
 * title behind them must outlive their use. The prefetching works across calls, over a loop that
 * passes rising indexes.
 */
#include "cnabvalues.h"

#include "routines.h"

#include <algorithm>
#include <iterator>

namespace bank_slips::cnab {

int codigoInscricao400(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return 1;
    case tiPessoaJuridica: return 2;
    default: return 3;
    }
}

// The match is on both characters: "1" without its zero gives tiOutro, as do blanks.
TTipoInscricao inscricao400(QLatin1StringView codigo)
{
    if (codigo == QLatin1StringView("01"))
        return tiPessoaFisica;
    if (codigo == QLatin1StringView("02"))
        return tiPessoaJuridica;
    return tiOutro;
}

TTipoInscricao inscricao240(QLatin1StringView codigo)
{
    if (codigo == QLatin1StringView("1"))
        return tiPessoaFisica;
    if (codigo == QLatin1StringView("2"))
        return tiPessoaJuridica;
    return tiOutro;
}

EnderecoSacado::EnderecoSacado(const TbsPessoa &sacado)
{
    const TbsEndereco &e = sacado.Endereco;
    const qsizetype tamanho = e.Rua.size() + e.Numero.size() + e.Complemento.size() + 2;
    // The size counts the two separating blanks, so a text of exactly 256 characters still fits
    // the array. m_longo left null is what tells texto() to use the array.
    if (tamanho > qsizetype(std::size(m_curto))) {
        m_longo = e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
        return;
    }
    char16_t *out = m_curto;
    for (const QString *parte : {&e.Rua, &e.Numero, &e.Complemento}) {
        // No blank is put before the first character written, so an empty street leaves none in
        // front. An empty complement leaves one behind: "Rua A", "10" and "" give "Rua A 10 ".
        if (out != m_curto)
            *out++ = u' ';
        const char16_t *in = reinterpret_cast<const char16_t *>(parte->constData());
        out = std::copy(in, in + parte->size(), out);
    }
    m_tamanho = out - m_curto;
}

QString contextoTitulo(const TbsTitulo &titulo)
{
    return QStringLiteral("Título (Nosso número: %1 / Seu número: %2)")
        .arg(titulo.NossoNumero, titulo.SeuNumero);
}

namespace {

template<typename... Fields>
inline void anteciparCampos(const Fields &...campos)
{
    (__builtin_prefetch(&campos), ...);
}

template<typename... Texts>
inline void anteciparTextos(const Texts &...textos)
{
    (__builtin_prefetch(textos.constData()), ...);
}

} // namespace

void anteciparTitulos(const TbsTituloList &titulos, int atual)
{
    // With atual at 5, this asks for the fields of title 7 and the next block for the texts of
    // title 6. The order matters because constData() reads the QString itself, which should have
    // arrived since the turn before. The bounds checks skip titles past the end of the list.
    if (atual + 2 < titulos.Count()) {
        const TbsTitulo &t = titulos[atual + 2];
        const TbsPessoa &s = t.Sacado;
        const TbsContaBancaria &conta = t.Cedente.ContaBancaria;
        anteciparCampos(t.Cedente.NumeroCPFCGC, conta.CodigoAgencia, conta.NumeroConta, conta.Banco, t.SeuNumero,
                        t.NossoNumero, t.NumeroDocumento, t.Carteira, t.DataVencimento, t.ValorDocumento,
                        t.ValorDesconto, t.ValorIOF, s.NumeroCPFCGC, s.Nome, s.Endereco.Rua,
                        s.Endereco.Complemento, s.Endereco.Cidade, s.Endereco.CEP());
    }
    if (atual + 1 < titulos.Count()) {
        const TbsTitulo &t = titulos[atual + 1];
        const TbsPessoa &s = t.Sacado;
        const TbsContaBancaria &conta = t.Cedente.ContaBancaria;
        anteciparTextos(t.Cedente.NumeroCPFCGC, conta.CodigoAgencia, conta.NumeroConta, conta.DigitoConta,
                        conta.Banco.Codigo(), t.SeuNumero, t.NossoNumero, t.NumeroDocumento, t.Carteira,
                        s.NumeroCPFCGC, s.Nome, s.Endereco.Rua, s.Endereco.Numero, s.Endereco.Complemento,
                        s.Endereco.Bairro, s.Endereco.CEP(), s.Endereco.Cidade, s.Endereco.Estado());
    }
}

QStringView codigoBancoTitulo(const TbsTitulo &titulo)
{
    // The code is stored in three positions already (or empty, meaning none).
    const QString &codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    return codigo.isEmpty() ? QStringView(u"000") : QStringView(codigo);
}

} // namespace bank_slips::cnab
