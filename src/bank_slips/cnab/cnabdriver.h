#pragma once

#include "bsCobranca.h"
#include "filelines.h"

#include <QStringList>

namespace bank_slips::cnab {

// What is common to every bank when a batch is exchanged with it: checking
// the batch or the file, recognising the layout and the bank of a return
// file, handing the work to the bank's rule, and the file on disk.
//
// Both operations leave the batch as it was when they fail. A remittance is
// written through a temporary file that replaces NomeArquivo only once it is
// complete. A return file is read into a scratch batch and its titles and
// file data are taken over only when the bank's reader has read every line;
// a refusal names the line and column at fault.
class CnabDriver
{
public:
    // Writes the remittance file NomeArquivo for the batch's titles through
    // the rule of the first title's bank; true when the rule produced a file.
    // Switches TipoMovimento to tmRemessa unless it is tmRemessa or
    // tmRemessaTeste.
    static bool gerarRemessa(TbsCobranca &cobranca);

    // Reads the return file NomeArquivo into the batch; false, with the
    // batch untouched, when the file has fewer than three lines.
    static bool lerRetorno(TbsCobranca &cobranca);

    // The same recognition and dispatch for lines already in memory (the
    // file's name only appears in messages). A file holds one byte per
    // character: a line with a character beyond U+00FF is refused, naming
    // its line and column.
    static bool lerRetorno(TbsCobranca &cobranca, const QStringList &linhas);
    static bool lerRetorno(TbsCobranca &cobranca, const FileLines &linhas);
};

} // namespace bank_slips::cnab
