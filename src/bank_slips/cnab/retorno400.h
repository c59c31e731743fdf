#pragma once

#include "bankrule.h"
#include "bsCobranca.h"
#include "recordlayout.h"
#include "recordreader.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// What the CNAB 400 return readers share: the checks on the file as a whole
// and the loop that reads its detail lines into titles. Each bank gives its
// own record layouts (the fields below at its own positions) and codes.

// Identifiers of the header fields every CNAB 400 return layout lists.
enum Retorno400Header { RHNomeCedente, RHData, RHNumero, Retorno400HeaderFim };

// Identifiers of the detail fields every CNAB 400 return layout lists;
// REspecie is optional (a layout without it leaves the kind of document as
// it is). A bank's own fields take identifiers from Retorno400DetalheFim on.
enum Retorno400Detalhe {
    RInscricao, RCpfCnpj, RAgencia, RConta, RDigitoConta, RSeuNumero, RNossoNumero, RCarteira,
    ROcorrencia, RValor, REspecie, RDespesa, RIof, RAbatimento, RDesconto, RJuros, ROutrosCreditos,
    RDataCredito, RNomeSacado, Retorno400DetalheFim
};

struct Retorno400Layout
{
    const RecordLayout &header;
    const RecordLayout &detail;
    TTipoOcorrencia (*ocorrencia)(qint64 codigo);
    // The kind of document by its code; used when the detail has REspecie.
    TEspecieDocumento (*especie)(qint64 codigo) = nullptr;
    // What the bank adds to a title once its fields have been read.
    void (*completar)(const RecordReader &detalhe, TbsTitulo &titulo) = nullptr;
};

// Checks shared by the CNAB 400 return readers: a file with a header and a
// trailer, the header's identification and the bank code at 77-79.
void conferirRetorno400(const BankRule &banco, const TbsCobranca &cobranca,
                        const FileLines &retorno);

// Reads the header and every detail line (type "1") between it and the
// trailer into a new list of titles of bank `codigoBanco`. The batch takes
// the titles and the file's date and number only when every line has been
// read, so a file that fails halfway leaves the batch as it was. The file
// must have passed conferirRetorno400().
void lerRetorno400(const Retorno400Layout &layout, const QString &codigoBanco, TbsCobranca &cobranca,
                   const FileLines &retorno);

} // namespace bank_slips::cnab
