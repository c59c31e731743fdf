#include "cnabvalues.h"

#include "routines.h"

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

QString enderecoSacado(const TbsPessoa &sacado)
{
    return sacado.Endereco.Rua + u' ' + sacado.Endereco.Numero + u' ' + sacado.Endereco.Complemento;
}

QString contextoTitulo(const TbsTitulo &titulo)
{
    return QStringLiteral("Título (Nosso número: %1 / Seu número: %2)")
        .arg(titulo.NossoNumero, titulo.SeuNumero);
}

QString codigoBancoTitulo(const TbsTitulo &titulo)
{
    // The code is stored in three positions already (or empty, meaning none).
    const QString &codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    return codigo.isEmpty() ? QStringLiteral("000") : codigo;
}

} // namespace bank_slips::cnab
