// libFuzzer target: any bytes as a return file, through the driver and
// straight into each bank's reader. A refusal is a BankSlipError; anything
// else (a crash, a hang, a sanitizer report, another exception) is a fault.

#include "bankslipserror.h"
#include "bsCobranca.h"
#include "cnabbankrules.h"
#include "cnabdriver.h"
#include "relatoriocobranca.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace bank_slips;
using namespace bank_slips::cnab;

namespace {

QStringList linesOf(const uint8_t *data, size_t size)
{
    QStringList lines = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size))
                            .split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void tryRead(const BankRule *rule, const QStringList &lines)
{
    TbsCobranca batch;
    batch.NomeArquivo = QStringLiteral("fuzz.ret");
    try {
        const bool read = rule ? rule->LerRetorno(batch, lines) : CnabDriver::lerRetorno(batch, lines);
        if (read)
            RelatorioCobranca::gerar(batch);
    } catch (const BankSlipError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CnabBanco104 b104;
    static const CnabBanco341 b341;
    static const CnabBanco653 b653;
    const QStringList lines = linesOf(data, size);
    tryRead(nullptr, lines);
    tryRead(&b104, lines);
    tryRead(&b341, lines);
    tryRead(&b653, lines);
    return 0;
}
