#pragma once

#include "bsCobranca.h"

#include <QString>

namespace bank_slips::cnab {

// Small conversions that several file layouts share.

// "01" individual, "02" company, "03" other: the CNAB 400 inscription codes.
int codigoInscricao400(TTipoInscricao tipo);
// Inscription type read from a CNAB 400 record ("01", "02", anything else other).
TTipoInscricao inscricao400(QLatin1StringView codigo);
// Inscription type read from a CNAB 240 record ("1", "2", anything else other).
TTipoInscricao inscricao240(QLatin1StringView codigo);

// The payer's street, number and complement as one text, blank-separated;
// on the stack when it is as short as addresses are.
class EnderecoSacado
{
public:
    explicit EnderecoSacado(const TbsPessoa &sacado);
    QStringView texto() const { return m_longo.isNull() ? QStringView(m_curto, m_tamanho) : QStringView(m_longo); }

private:
    char16_t m_curto[256];
    qsizetype m_tamanho = 0;
    QString m_longo;
};

// An amount in hundredths as the files carry it (half a cent away from zero).
inline qint64 centavos(Currency valor) { return valor.roundedCents(); }
inline Currency valorDeCentavos(qint64 cents) { return Currency::fromCents(cents); }

// "Título (Nosso número: 123 / Seu número: ABC)", the prefix of a writer's
// error so the user knows which title to mend.
QString contextoTitulo(const TbsTitulo &titulo);

// Asks for the memory the remittance writers read of the titles after the
// current one, so that the titles' scattered fields and texts are at hand
// when their turn comes: the fields of the title after next, and what the
// texts of the next one point to (its fields were asked for the turn
// before). Only a hint; nothing is read that could fail.
void anteciparTitulos(const TbsTituloList &titulos, int atual);

// The bank code of the title's assignor account, three digits; a view of
// the title's own code, valid while the title is.
QStringView codigoBancoTitulo(const TbsTitulo &titulo);

} // namespace bank_slips::cnab
