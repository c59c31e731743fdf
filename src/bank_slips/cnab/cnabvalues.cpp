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
    if (tamanho > qsizetype(std::size(m_curto))) {
        m_longo = e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
        return;
    }
    char16_t *out = m_curto;
    for (const QString *parte : {&e.Rua, &e.Numero, &e.Complemento}) {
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

QStringView codigoBancoTitulo(const TbsTitulo &titulo)
{
    // The code is stored in three positions already (or empty, meaning none).
    const QString &codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    return codigo.isEmpty() ? QStringView(u"000") : QStringView(codigo);
}

} // namespace bank_slips::cnab
