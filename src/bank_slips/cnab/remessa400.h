#pragma once

#include "bsCobranca.h"
#include "recordwriter.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// What the CNAB 400 remittance writers share: the header's assignor fields,
// the detail's assignor and payer fields and the trailer. Each bank places
// these fields in its own layouts and numbers its other fields from the
// ...Fim identifiers on.

enum Remessa400Header { HAgencia, HConta, HDigitoConta, HNomeCedente, HBanco, Remessa400HeaderFim };

enum Remessa400Detalhe {
    DInscricaoCedente, DCpfCnpjCedente, DAgencia, DConta, DDigitoConta, DSeuNumero, DNossoNumero,
    DInscricaoSacado, DCpfCnpjSacado, DNomeSacado, DEndereco, DBairro, DCep, DCidade, DEstado,
    DSequencia, Remessa400DetalheFim
};

// Empties the file; refuses a batch without titles.
void iniciarRemessa400(const TbsCobranca &cobranca, FileRecords &remessa);

// A title of another bank has no place in the file.
void conferirBanco400(const TbsTitulo &titulo, const QString &codigo, const QString &nome);

// Starts the header at the end of the file and sets its assignor fields,
// taken from the batch's first title.
void iniciarHeader400(RecordWriter &header, FileRecords &remessa, const TbsTitulo &primeiro);

// Starts the detail of a title at the end of the file: the assignor's
// fields, its numbers.
void iniciarDetalhe400(RecordWriter &detalhe, FileRecords &remessa, const TbsTitulo &titulo);

// Ends the detail of a title: the payer's fields and the record's sequence.
void encerrarDetalhe400(RecordWriter &detalhe, const TbsPessoa &sacado, int sequencia);

// Appends the trailer after the header and one detail per title.
void fecharRemessa400(const TbsCobranca &cobranca, FileRecords &remessa);

} // namespace bank_slips::cnab
