#pragma once

#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 240 return of bank 104: file header, lot header, the T segments
// of the titles (each optionally followed by its U segment), lot trailer and
// file trailer.
//
// Every T segment starts a title of its own, so nothing of one title's U
// segment reaches the next. Lines of the lot that are neither T nor U (the
// header or trailer of another lot, a segment of another kind) are skipped;
// a U segment with no T before it is refused, since its amounts would belong
// to no title. The titles are read into a new list that replaces the
// batch's only when the whole file has been read.
class Retorno240Banco104
{
public:
    static void ler(TbsCobranca &cobranca, const FileLines &retorno);
};

} // namespace bank_slips::cnab
